// A hanging chain of links: integrated with gravity and damping, pulled toward
// its neighbours and then corrected so that every segment lies between 0.7
// and 1.05 link lengths. Link 0 is pinned to a root the caller moves; the
// last link is pinned to an end point or free. One chain per unit slot; the
// positions are written to the slot's vertex list for the caller to draw.
#pragma once
#include "platform/types.h"

constexpr int kChainSlots = 5;
constexpr int kChainLinks = 25;

struct alignas(16) ChainLink {
    f32 pos[4];
    f32 old_pos[4];
    f32 vel[4];
    f32 (*vertex)[4];   // link 0: where the positions are written
    f32 length;         // link 0: rest length L of a segment
    s32 spare;          // link 0: 0
    u8 count;           // link 0: links in use, 2 to 25
    u8 index;           // 0 to count - 1
};

extern ChainLink chainwork[kChainSlots][kChainLinks];
extern f32 vertex[kChainSlots][kChainLinks][4];

// Rows: 0 ground stages, 1 space stages; columns: gravity, damping, -, -, -,
// forward weight of the tension pass, its gain, the free-end factor, -.
extern const f32 chain_prm[2][9];

// Stores the count, the vertex list and L and numbers the links; with a root
// the chain is laid out from it (pos_init), without one the links keep their
// positions. A count outside 2 to 25 is held to it.
void Chain_init(ChainLink* chain, f32 (*vertex_list)[4], s32 count, const f32* root, f32 length);
// One step; the last vertex when the end is free or the pinned end was out of
// reach (the chain then lies straight), null when the pinned end was reached.
f32* Chain_move(ChainLink* chain, const f32* root, const f32* end, s32 row);

// The segment correction: d becomes the overshoot beyond `max` or the
// shortfall below `min` along d (0 inside the range); the result is 0 only
// for a zero-length d.
f32 tension_calc(f32* d, f32 max, f32 min);
// b = a + r x the unit vector of d; a zero d points down (0, -1, 0).
void pos_adj(const f32* d, const f32* a, f32* b, f32 r);
void pos_adj_x(const f32* d, const f32* a, f32* b, f32 r);
// The chain folded in two under the root, both halves hanging straight down.
void pos_init(ChainLink* chain, const f32* root);
