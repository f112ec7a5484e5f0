// The test disc's sound files: sound packs for every pack number the sound
// layer loads and short ADX tones in the streamed-audio archive for the music
// numbers and a few voice lines.
//
// A sound pack as loaded: eight u32 (offset and size of the three parts the
// driver takes, then offset and size of the 16-byte sound records), each part
// on a 16-byte boundary. The parts hold bytes made from the file number, so a
// test can tell which pack reached which bank. The common pack holds a record
// for every sound number a bank can hold, and its second part holds each
// sound's sample: a short ADX tone of its own pitch, named by its record.
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

constexpr s32 kSoundDiscFirstPack = 415;   // common sounds
constexpr s32 kSoundDiscLastPack = 465;    // the last battleship type
constexpr int kSoundDiscPackSounds = 12;   // sound records of the other packs
constexpr int kSoundDiscCommonSounds = 128;   // sound records of the common pack: every number a bank holds

// Sound records in the pack of file_no.
int sound_pack_sounds(s32 file_no);
// The pack of file_no, as loaded.
std::vector<u8> sound_pack(s32 file_no);

// Where a record names its sample (bytes the program does not read): bytes
// 8-11 the offset in the pack's second part, bytes 12-13 the size; 0 for a
// sound without one (the packs other than the common one).
constexpr int kSoundRecSampleOffset = 8;
constexpr int kSoundRecSampleSize = 12;
// The common pack's samples: mono ADX tones at this rate and length, sound n
// at kSoundDiscSampleBaseHz + n * kSoundDiscSampleStepHz.
constexpr int kSoundDiscSampleRate = 8000;
constexpr int kSoundDiscSampleFrames = 320;   // 40 ms
constexpr double kSoundDiscSampleBaseHz = 200.0;
constexpr double kSoundDiscSampleStepHz = 25.0;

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
