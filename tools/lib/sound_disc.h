// The test disc's sound files: sound packs for every pack number the sound
// layer loads and short ADX tones in the streamed-audio archive for the music
// numbers and a few voice lines.
//
// A sound pack as loaded: eight u32 (offset and size of the three parts the
// driver takes, then offset and size of the 16-byte sound records), each part
// on a 16-byte boundary. The parts hold bytes made from the file number, so a
// test can tell which pack reached which bank.
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

constexpr s32 kSoundDiscFirstPack = 415;   // common sounds
constexpr s32 kSoundDiscLastPack = 465;    // the last battleship type
constexpr int kSoundDiscPackSounds = 12;   // sound records per pack

// The pack of file_no, as loaded.
std::vector<u8> sound_pack(s32 file_no);

struct SoundDiscStream {
    s32 index;       // file index in the streamed-audio archive
    int channels;
    int rate;        // Hz
    int frames;      // samples per channel
    double freq;     // Hz of the tone
    double amplitude;   // peak, 0 to 1
    const char* what;
};
// Every stream of the test disc, by rising index.
const std::vector<SoundDiscStream>& sound_disc_streams();
// The stream of that index, or null.
const SoundDiscStream* sound_disc_stream(s32 index);
std::vector<u8> sound_disc_stream_bytes(const SoundDiscStream& s);

// Adds the packs and streams to a disc's table.
void sound_disc_add(DiscSpec* spec);
