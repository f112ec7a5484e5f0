// The Brontar key-frame motion tables: the motion entries of every kind
// (MaMotionTable, SpMaMotionTable), the node each angle track drives
// (MaRotSaveWorkNo), the node of the root translation (MaTrnSaveWorkNo) and the
// first angle track (MaRotDataStartNo). The test-disc builder reads the same
// tables to make the motion packs, so every (file, index) named here exists.
#pragma once
#include "platform/types.h"

constexpr int kMaMotTypes = 12;      // unit types 0x20 to 0x2b (0x2b: the demo unit)
constexpr int kMaMotGroups = 3;
constexpr int kMaAngTracks = 32;     // room of an angle-track row
constexpr s8 kMaTrackEnd = -1, kMaTrackSkip = -2;

// One motion entry: eight bytes.
struct MaMotEntry {
    u8 file;        // file number in the kind's pack
    u8 index;       // motion index in the file
    u8 loop;        // nonzero loops
    u8 unused;
    u8 se;          // lower sound-event list, 0xff none
    s8 hand;        // hand-weapon byte, 2 leaves it
    s8 foot;        // foot-fall marker (kind 0x26's walk steps: 1, 2)
    u8 cam;         // event camera, 0 none
};
static_assert(sizeof(MaMotEntry) == 8);

// A kind's three groups: entry lists and their lengths.
struct MaMotGroupTbl {
    const MaMotEntry* group[kMaMotGroups];
    s16 count[kMaMotGroups];
};

extern const MaMotGroupTbl* const MaMotionTable[kMaMotTypes];
extern const MaMotGroupTbl* const SpMaMotionTable[kMaMotTypes];
extern const s8 MaRotSaveWorkNo[kMaMotTypes][kMaAngTracks];
extern const u8 MaTrnSaveWorkNo[kMaMotTypes];
extern const u8 MaRotDataStartNo[kMaMotTypes];

// The number of angle tracks of a row (the tracks before the end mark).
constexpr int ma_track_count(const s8* row) {
    int n = 0;
    while (n < kMaAngTracks && row[n] != kMaTrackEnd) n++;
    return n;
}
