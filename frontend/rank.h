// The ranking screens of the attract loop: the score table of the eight best
// pilots (two pages of four sliding across) and the faction share (bar and
// circle graph of the battles each side has won, a comment band). Both are
// cockpit elements (kind 20, number 2) on move list 4 reading RankWork.
#pragma once
#include "engine/draw_pass.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr s32 kRankList = 4;

// The score table: types 0 (background, title, frame) and 1 (the entries).
void RankScoreSet();
// The faction share: types 2 (background), 3 (graphs) and 4 (comment band).
void RankEarthSet();

// Builds the circle-graph fan of one side (0 or 1) for this frame's parity,
// percent 1 to 100; null for 0.
const CockMdlRecord* Make_RankCircleGraph(s32 side, s32 percent, u32 depth);

// Chain flags of the faction share and the rounded shares of side 0 and 1.
extern s16 type03_disp_flag, type04_disp_flag;
extern s16 auren_timer, ostrum_timer;

// The elements' own fields (family area).
struct Cock02Work {
    f32 fade[3];
    f32 share_a, share_b;
    f32 speed_a, speed_b;
    f32 shown_a, shown_b;
    s16 pct_a, pct_b;
    s16 cur_a, cur_b;
    s16 digits_a, digits_b;
    s32 slide_x;
    s32 hold;
    s16 ready;
    s16 comment;    // type 4: the comment picture chosen
};
inline Cock02Work* cock02_work(ObjWork* w) { return family_of<Cock02Work>(w); }

// The console-memory area of the ranking's models and circle-graph vertex
// buffers (the tail of the cockpit model area, which the battle HUD's
// models, rebuilt at every battle set-up, leave free).
constexpr u32 EE_RANK_MODELS = 0x00B4C000;
constexpr u32 kRankModelBytes = 0x3FC0;
