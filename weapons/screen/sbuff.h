// The full-screen copy: every frame the scene is drawn into a scratch frame
// buffer (FBP 210) and copied to the frame buffer by a textured strip of 22
// vertices. The copy gives the under-water wobble, a zoom, a fixed-alpha
// blend over the previous image (feedback trails, copy kind 2) and bilinear
// filtering; `sbuff_move` chooses them once per frame from the requested
// mode. Beside it the negative flash (never switched on) and `init_screen`.
//
// Each `sbuff_trans` pass writes one GS packet into its slot of
// Sbuff_Packet_Buff (parity + 2 x pass) and queues it on channel 1; the frame
// loop (engine/game_task.cpp) calls the passes around the scene.
#pragma once
#include "engine/dma_queue.h"
#include "platform/types.h"

struct ScratchbuffWork {
    u16 kind;       // 1 plain copy, 2 feedback blend; the frame loop copies while nonzero
    u16 filter;     // nonzero: bilinear in passes 0 and 1
    u16 alpha;      // FIX of the pass-1 blend of kind 2 (128: the new image only)
    u16 _06;
    f32 zoom;       // of the copied rectangle about the screen centre
    s32 ofs_x;      // pixels
    s32 ofs_y;
    u8 mode;        // requested mode 0 to 5
    u8 step;        // modes 2 and 5
    s16 timer;      // modes 2 and 5
};
extern ScratchbuffWork Scratchbuff_work;

constexpr int kYuragiVertices = 22;
struct YuragiWork {
    s16 on;                            // the wobble switch
    s16 _02;
    f32 amplitude[kYuragiVertices];    // pixels
    f32 speed[kYuragiVertices];        // radians per frame
    f32 phase[kYuragiVertices];        // radians
};
extern YuragiWork Yuragi_work;
// Amplitude before halving, phase speed; one row per strip vertex.
extern const f32 yuragi_param_tbl[kYuragiVertices][2];

struct NegaWork {
    s16 on;
};
extern NegaWork Nega_work;

// Sbuff_Packet_Buff: ten 1,536-byte packet slots (EE_SBUFF_PKT, engine/dma_queue.h).
inline u32 sbuff_packet_slot(u32 slot) { return EE_SBUFF_PKT + slot * kSbuffPktSize; }

void init_screen();
void sbuff_init();
void yuragi_init();
void nega_init();
// Requests a mode for the next sbuff_move; the death effect (mode 2) is
// refused on a split screen (0). Returns 1 when taken.
s32 sbuff_request(s32 mode);
// The death effect of the local player's unit: mode 2 unless the screen is
// split. Returns 1.
s32 die_effect_call();
void sbuff_move();
void sbuff_move00();
void sbuff_move01();
void sbuff_move02();
void sbuff_move03();
void sbuff_move04();
void sbuff_move05();
// Builds and queues the packet of copy pass 0, 1 or 2.
void sbuff_trans(s32 pass);
void nega_trans();
