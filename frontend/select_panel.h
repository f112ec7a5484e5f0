// The selection screens' panel elements (panel family 1): pool-0 records of
// kind 22 on move list 6, created per screen by Pset01Set from a type list and
// kept across the following screens. Each reads SelectWork and SystemWork2
// every frame and answers only through the hand-shake bytes: the screen phase
// (the first element of the stage and unit select raises it), the caption
// count (the caption raises it once its window has opened).
//
// Types: 0 side backdrop, 1 side bands, 2 targeting reticle, 3 side emblems,
// 5 caption window, 6 stage picture strip, 7 name plate, 8 unit plate, 9 flat
// unit display, 10 unit model, 11 weapon list.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPset01Types = 12;
constexpr int kPset01Variants = 5;

// Variant 0 team select, 1 stage select, 2 name select, 3 unit select, 4 the
// unit select of a joining pad.
void Pset01Set(s32 variant);
void pset01_move(ObjWork* w);
void pset01_trans(ObjWork* w);

extern const s8 pset01_type_tbl[kPset01Variants][6];
// Caption windows: left x, top y, end width, middle width, height.
extern const s16 pset01_flame_tbl05[3][5];
// Caption runs per language and kind: first sprite, count, window.
extern const s8 pset01_tex_cnt05[5][4][3];
extern const s8 pset01_team_tbl[22];
// Model number, eye strips 1 and 2, colour set, per unit type 0 to 21.
extern const s8 pset01_model_para0a[22][4];
// The unit model's resting position per unit type (side 0; side 1 mirrors x).
extern const f32 pset01_mobile_float0a[22][3];
// Five colour sets of three keys, each two RGB colours.
extern const u8 pset01_col_tbl0a[5][3][6];
extern const s8 pset01_weap_data09[6];
struct Pset01WeapList {
    s16 x[4];
    s8 count, first;
};
extern const Pset01WeapList pset01_data_tbl0b[6];
// The weapon group of a unit type, -1 none.
s32 pset01_weap_group(s32 type);

// Per-type fields, laid over the element's family bytes.
struct Pset01Area {
    s16 counter, timer;     // caption: progress code at creation; plates: blink counter, wait timer
    u8 kind, k;             // caption kind; the lead pad's unit index the element follows
    u8 alpha[8];            // per type: side alphas, band alphas (P S G per side), text alphas
    f32 f[3];               // caption open factors; band slide; plate x, y
    f32 p[2], q[2], t[2];   // reticle: ring P, anchor Q, target T
    f32 scale, l0, l1;      // reticle scale and line alphas
    s32 heading;            // reticle heading, 16-bit angle
    // unit model
    f32 pos[3], vel[3], target[3];
    s32 ang, ang_target, ang_step;
    s8 shown_type, stage, model, eye[2], colour_set;
    s16 move_timer, colour_counter;
    u8 colour[6];
    f32 level, unit_level[2], aura;   // flat display
    s32 pulse;
    f32 open, fade;                   // weapon list
};

// The texel cell of character i of row r of the name texture.
void pset01_name_cell(s32 row, s32 i, s16* u0, s16* v0, s16* u1, s16* v1);
