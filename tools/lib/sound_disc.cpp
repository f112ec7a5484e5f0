/*
 * Builds the sound side of the test disc from synthetic data: sound packs laid out as a header,
 * three parts and a table of sound records, and ADX-encoded tones for the streams. Adding to the
 * disc spec only registers names, places and callbacks; the bytes are made when a callback runs.
 * Nothing depends on time or outside input, so the same file number gives the same bytes on each
 * build. Only the first pack carries real encoded samples, while the others hold filler in their
 * second part.
 */
#include "tools/lib/sound_disc.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/lib/adx_encode.h"

namespace {

// Where the program reads the packs: the common and grunt packs at start-up
// to one place (below the packed-data staging area), the others one behind the
// other from the unit-pack staging address up to the end of main memory.
constexpr u32 kCommonStage = 0xC13800;
// Leaves 0x180000 bytes for either pack that is staged here.
constexpr u32 kCommonStageEnd = 0xD93800;
constexpr u32 kUnitStage = 0x1AC8C00;
constexpr u32 kMemoryEnd = 0x2000000;

// Little-endian, whatever the host; the caller must have sized b to hold at + 4 bytes.
void put32(std::vector<u8>& b, std::size_t at, u32 v) {
    for (int i = 0; i < 4; i++) b[at + std::size_t(i)] = u8(v >> (8 * i));
}

std::size_t align16(std::size_t n) { return (n + 15) & ~std::size_t(15); }

// The tests run in ascending order, so each range relies on the ones before it: 441 gives type
// 0x20 and 452 gives type 0x30.
std::string pack_name(s32 no) {
    if (no == 415) return "common sound pack";
    if (no == 416) return "stand-by scene sound pack";
    if (no == 417) return "selection screen sound pack";
    if (no == 418) return "opening sound pack";
    if (no == 419) return "grunt sound pack";
    char m[64];
    if (no <= 440) std::snprintf(m, sizeof m, "sound pack of mech type 0x%02x", no - 420);
    else if (no <= 451) std::snprintf(m, sizeof m, "sound pack of Brontar type 0x%02x", 0x20 + no - 441);
    else std::snprintf(m, sizeof m, "sound pack of battleship type 0x%02x", 0x30 + no - 452);
    return m;
}

std::vector<SoundDiscStream> make_streams() {
    std::vector<SoundDiscStream> v;
    // Music: the files of the music table, each a stereo tone of its own pitch.
    const s32 music[] = {507, 508, 509, 894, 1574, 1902, 1903, 2025, 2026, 2027, 2028, 2029, 2030};
    int k = 0;
    // The pitch climbs 30 Hz per entry in table order, from 330 Hz for file 507 to 690 Hz for file
    // 2030.
    for (s32 f : music) v.push_back({f, 2, 32000, 16000, 330.0 + 30.0 * k++, 0.5, "music tone"});
    // Voice lines: mono tones.
    for (s32 f = 0; f < 3; f++) v.push_back({f, 1, 24000, 6000, 600.0 + 100.0 * f, 0.5, "voice line tone"});
    // The voice files 0 to 2 are pushed last but come first by index.
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.index < b.index; });
    return v;
}

}  // namespace

int sound_pack_sounds(s32 file_no) { return file_no == kSoundDiscFirstPack ? kSoundDiscCommonSounds : kSoundDiscPackSounds; }

std::vector<u8> sound_pack(s32 file_no) {
    const int sounds = sound_pack_sounds(file_no);
    const bool samples = file_no == kSoundDiscFirstPack;
    // The common pack's samples, one behind the other on 16-byte boundaries.
    std::vector<std::vector<u8>> tones;
    std::vector<std::size_t> tone_at;
    std::size_t tone_bytes = 0;
    if (samples) {
        for (int i = 0; i < sounds; i++) {
            tones.push_back(adx_encode(adx_tone(kSoundDiscSampleRate, kSoundDiscSampleFrames, 1,
                                                {kSoundDiscSampleBaseHz + kSoundDiscSampleStepHz * i}, 0.5),
                                       1, kSoundDiscSampleRate));
            // Counted from the start of the second part, not of the file; the copy below and the
            // records both rely on that.
            tone_at.push_back(tone_bytes);
            tone_bytes = align16(tone_bytes + tones.back().size());
        }
    }
    // Part sizes differ from pack to pack; the second is the big one.
    std::size_t sizes[3] = {std::size_t(32 + 16 * (file_no % 3)),
                            samples ? tone_bytes : std::size_t(256 + 16 * (file_no % 8)), 48};
    // The header is four offset and size pairs, 32 bytes. File 416 has parts of 64, 256 and 48
    // bytes, so they start at 32, 96 and 352 and its records at 400.
    std::size_t at = 32;
    std::size_t offs[4];
    for (int p = 0; p < 3; p++) {
        offs[p] = at;
        at = align16(at + sizes[p]);
    }
    offs[3] = at;
    // Zero-filled, so alignment gaps and record bytes not set below stay 0.
    std::vector<u8> b(at + 16 * std::size_t(sounds));
    for (int p = 0; p < 3; p++) {
        put32(b, 8 * std::size_t(p), u32(offs[p]));
        put32(b, 8 * std::size_t(p) + 4, u32(sizes[p]));
        if (p == 1 && samples) {
            for (int i = 0; i < sounds; i++)
                std::copy(tones[std::size_t(i)].begin(), tones[std::size_t(i)].end(), b.begin() + long(offs[1] + tone_at[std::size_t(i)]));
            // The filler below would overwrite the tones.
            continue;
        }
        // Seeded by file number and part, so that packs and parts differ in content yet repeat
        // exactly.
        u32 x = u32(file_no) * 2654435761u + u32(p) * 40503u + 1;
        for (std::size_t i = 0; i < sizes[p]; i++) {
            x = x * 1103515245u + 12345u;
            b[offs[p] + i] = u8(x >> 16);
        }
    }
    put32(b, 24, u32(offs[3]));
    put32(b, 28, u32(16 * sounds));
    for (int i = 0; i < sounds; i++) {
        u8* r = &b[offs[3] + 16 * std::size_t(i)];
        r[0] = u8(i);
        // Record 3 gets 0x80 | 40, which is 0xA8.
        r[4] = i % 4 == 3 ? u8(0x80 | (16 + 8 * i)) : 0;   // pan: fixed or by screen column
        // Volume; past the twelfth record one of 48 to 127.
        r[5] = i < kSoundDiscPackSounds ? u8(64 + (file_no % 32) + 8 * i) : u8(48 + (37 * i) % 80);
        r[14] = i % 4 == 2 ? u8(i) : 255;   // voice base
        if (samples) {
            const u32 o = u32(tone_at[std::size_t(i)]), n = u32(tones[std::size_t(i)].size());
            for (int k = 0; k < 4; k++) r[kSoundRecSampleOffset + k] = u8(o >> (8 * k));
            r[kSoundRecSampleSize] = u8(n);
            // The size field has 16 bits, so an encoded sample must stay below 65536 bytes.
            r[kSoundRecSampleSize + 1] = u8(n >> 8);
        }
    }
    return b;
}

const std::vector<SoundDiscStream>& sound_disc_streams() {
    // Built once and never changed, so pointers and references to its elements stay valid.
    static const std::vector<SoundDiscStream> v = make_streams();
    return v;
}

const SoundDiscStream* sound_disc_stream(s32 index) {
    for (auto& s : sound_disc_streams())
        if (s.index == index) return &s;
    return nullptr;
}

std::vector<u8> sound_disc_stream_bytes(const SoundDiscStream& s) {
    return adx_encode(adx_tone(s.rate, s.frames, s.channels, {s.freq}, s.amplitude), s.channels, s.rate);
}

void sound_disc_add(DiscSpec* spec) {
    for (s32 no = kSoundDiscFirstPack; no <= kSoundDiscLastPack; no++) {
        bool common = no == 415 || no == 419;
        spec->files.push_back({no, DiscKind::raw, common ? kCommonStage : kUnitStage,
                               common ? kCommonStageEnd : kMemoryEnd, pack_name(no), [no](int) {
                                   DiscContent c;
                                   c.bytes = sound_pack(no);
                                   return c;
                               }});
    }
    // The callbacks keep references to elements of the static list, which outlive this loop; the
    // pack callbacks above copy their number instead, since the loop variable does not.
    for (auto& s : sound_disc_streams())
        spec->streams.push_back({s.index, std::string(s.what) + " " + std::to_string(int(s.freq)) + " Hz",
                                 [&s] { return sound_disc_stream_bytes(s); }});
}
