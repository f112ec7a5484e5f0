// The now-loading indicator: while a flow loads and sets the now-loading byte
// of SystemWork, a full-screen loading picture covers layer 3 (only the text
// layer lies above it). Four loading files are shown in rotation; the next
// one is loaded in the background after each loading period.
//
// A loading file (68 + n, Meltw-packed) unpacks to a texture pack at
// kLoadingPictureBuffer: picture 0 is 512 x 256 (the left 512 x 224 of the
// screen, and in its bottom 32 rows the upper 128 x 128 of the right-hand
// column as four 128 x 32 strips), picture 1 is 128 x 96 (the rest of the
// right-hand column). Every loading file must have the first one's layout:
// the texture records are built once and name places in the buffer.
#pragma once
#include "engine/ee_map.h"
#include "engine/vram.h"
#include "platform/types.h"

constexpr u32 kLoadingPictureBuffer = 0x00B52000;
constexpr int kLoadingRecords = 2;

struct LoadingWorkRec {
    s8 state;   // the now-loading byte seen in the last frame, 0 when idle
    s8 index;   // the loading file shown next, 0 to 3
};
extern LoadingWorkRec LoadingWork;

// The texture records of the loading picture (named by console address).
constexpr u32 EE_WP_VRAM_CTRL = EE_WIN_GAME + 0x1F0000;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_WP_VRAM_CTRL, kLoadingRecords * sizeof(VramW));
VramW* wp_vram_ctrl();

extern const u64 gs_linear_off_tbl[1 * 2];

void NowLoadingInit();
s32 NowLoadingCk();
void NowLoadingTexLoad();
// Builds the texture records from the pack at `pack`: pictures placed one
// after another in the VRAM scratch area from block 8,960.
void wp_ptx_vram_info(u32 pack);
void draw_loading();
