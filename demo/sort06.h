// The ending's set-piece family (routine bytes 5 and 6): 24 element types
// that show the space backdrop and ships, the sun's flares, the credits,
// picture cards, banner, end titles and the voice timeline.
//
// Field use (the header names of the set-piece record): timer[0] is timer A,
// timer[1] timer B, turn[0..2] the three per-type counters, speed the
// per-type amplitude, scale the offset added to a base position, old_pos the
// base vector (type 0x15: its colour words), old_pos2 the rest vector,
// work2.f the alpha word and vec2 the second velocity.
#pragma once
#include "engine/draw_pass.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kSort06Types = 24;
constexpr int kSort06List = 16;

// One animated layer of a flare type.
struct FlareLayer {
    u8 visible;
    u8 scale_phase;
    u8 ramp_phase;
    u8 mesh;
    s32 scale_frames;
    s32 ramp_frames;
    f32 sx, sy;
    s32 angle;
    f32 fade;
    s16 block;   // current block of the layer's table
    s16 last;    // its last block
};

struct Sort06Work {
    const u8* line;      // text types: the line (or the director's next record)
    s32 align;           // type 5: style row
    f32 font_scale;
    f32 font_x;
    f32 width;
    s32 skip;
    CockMdlRecord desc;  // the draw descriptor of the text and card types
    u8 layer_count;
    u8 _35[3];
    FlareLayer layer[6];
};
Sort06Work& sort06_work(ObjWork* w);

// Tables other code and the tests read.
struct FontRow {
    s32 align;
    f32 scale;
    f32 x;
};
extern const FontRow type05_font_tbl[21];
extern const f32 type15_pos[41][2];
extern const f32 type13_pos[31][2];
extern const f32 type15_pos_tbl[11][4];
extern const s16 t0b_uv_tbl[9][4];   // left, top, right, bottom (texels)
struct VoiceRow {
    s32 delay, code, line;
};
extern const VoiceRow type17_voice[32];
struct BackdropVoice {
    s32 frame, speaker, line;
};
extern const BackdropVoice type0c_voice[6];
extern const u8 type05_fhosei_no[80];
extern const f32 type05_fhosei_tbl[6][2];

// Credit and title tables (25-byte records).
extern const u8 type15_string_tbl[];
extern const u8 type05_string_tbl[];
extern const u8 type0d_string_tbl[];
extern const u8 type16_string_tbl[];
extern const int type15_string_records;
extern const int type05_string_records;

// Display-time factor of a line's end (1 to 4).
s32 end_line_factor(const u8* line);

// The sprite key-frame block of the flare types.
struct FlareBlock {
    s16 s_start, s_end;
    f32 s0[2], s1[2];
    s16 r_start, r_end;
    union {
        s32 i;
        f32 f;
    } r0, r1;
};
extern const FlareBlock type06_tbl[5], type07_tbl[6], type08_tbl[3], type0a_tbl[9];

extern f32 ranch_pos[4];
// Writes the flares' strip meshes into console memory.
void sort06_meshes_setup();
