// Brontar kind 0x27's electric net (family 0x13), its sixteen net pieces
// (effect 0x2d) and their lightning bolts (effect 0x3a). The net falls out of
// the Brontar's body, drifts toward the target while sinking and, floating
// at the right height near a target on the ground, spreads: the pieces
// unfold around it, each throws one bolt at a moment drawn from a shuffled
// list, and the net strikes everything under it every 20 frames. Then it
// folds, falls and bursts. The Brontar keeps the net's state in word 8 of
// its scratch block (`Ma27Scratch::remote_out`): 1 launched, 2 spread, 4
// used up, and the net clears it to 0 when it ends.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

constexpr u8 kNetFamily = 0x13;
constexpr int kNetPieces = 16;

// Steps of the net's main phase.
enum : u8 { kNetFallOut, kNetDrift, kNetSpread, kNetElectric, kNetFallAfter };

struct NetWork {
    f32 stuck_timer;   // counts down while the net is blocked
    f32 life_timer;    // counts down while it drifts
    s32 sound;         // 1 while its loop sound plays
};
inline NetWork* net_of(ObjWork* w) { return family_of<NetWork>(w); }
inline const NetWork* net_of(const ObjWork* w) { return family_of<NetWork>(w); }

// The hit lists of collision group 0: the drifting net's body, the electric
// net's strike.
constexpr s32 kNetDriftList = 61, kNetStrikeList = 58;

extern const f32 eff2d_offset[kNetPieces][4];
extern const s16 efct3a_time[kNetPieces];
struct BoltFrame {
    s16 ang[3];        // X, Y, Z
    f32 start[4];
};
extern const BoltFrame efct3a_tbl[5];
extern const f32 efct3a_ofs[5][4];
extern const f32 efct3a_scale[5];
extern const f32 efct3a_size[5][2];
extern const f32 efct3a_center[5][2];
extern const u16 efct3a_uv[5][4];
extern const f32 shl13_die_vec[4][4];

// The net's spawner: null when pool 1 is empty.
ObjWork* Shl13Set(PlWork* brontar);
void shl13_move(ObjWork* w);
void shl13_trans(ObjWork* w);
// A net piece and a bolt.
ObjWork* Efct2dSet(ObjWork* net, s32 piece, s32 bolt_slot);
void VoraxLeaderEfct(ObjWork* piece, s32 bolt_slot);
void efct2d_move(ObjWork* w);
void efct2d_trans(ObjWork* w);
void efct3a_move(ObjWork* w);
void efct3a_trans(ObjWork* w);

// The piece's growth curve at counter t: scale Y and scale Z.
f32 efct2d_scale_y(f32 t);
f32 efct2d_scale_z(f32 t);

// The per-update trace line of a net (the battle-update harness).
bool net_trace_line(const ObjWork* w);
