// The key-frame motion player of the small-enemy figures and the demo set
// pieces: key lists of 48-byte keys from the enemy motion file (file 52).
#pragma once
#include "platform/types.h"

struct ObjWork;

// One key of a key list.
struct EmMotKey {
    s16 frame;            // frame of the key; after the last key: -1 hold, -2 loop to key 0
    s16 ang[5][3];        // five parts, x, y, z
    f32 pos[4];           // position offset
};
static_assert(sizeof(EmMotKey) == 48);

// The player's state in the record's family area.
struct EmKfWork {
    f32 kf_pos[4];
    s16 kf_ang[5][3];
    s8 kf_key;
    s8 kf_next;
    u32 kf_set;           // relocated offset table (console address)
    u32 kf_keys;          // key list of the current motion (console address)
    f32 kf_frame;
    f32 kf_step;
    f32 kf_len;
    s8 kf_end;
};

// Where the key-frame state of a record lives (start of the family area).
EmKfWork* em_kf(ObjWork* w);

// The motion file's load area: relocation and key walks stay inside it.
constexpr u32 kEmMotionBytes = 0x4000;
constexpr u32 kEmMotions = 4;   // the figures play motions 0 to 3
void EmMotInit(u32 address);
void EmMotSet(ObjWork* w, s32 motion, s32 key);
void EmMotMove(ObjWork* w);
