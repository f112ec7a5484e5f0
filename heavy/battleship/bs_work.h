// The battleship fields that the unit record has no place for, and the
// battleship names of shared record fields (docs/battleship.md). One BsWork
// per unit slot, beside PlayerWork; the set-up clears it, so nothing of a ship
// survives into the next one.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_work.h"

constexpr std::size_t kBsTypeWorkSize = 1024;   // the largest: type 0x34's

struct BsWork {
    s8 layout;            // turret layout chosen by the type's set-up
    s8 react_timer;
    u8 damage_sub;        // second damage byte of the last hit
    u8 _03;
    s16 voice_pause;      // frames before the next hit voice line
    s16 _06;
    f32 sink_time;        // sinking: frames left
    f32 mark_wait;        // frames to the next explosion
    f32 mark_sound;       // explosions to the next explosion sound
    u32 _14[3];
    alignas(16) u8 type_work[kBsTypeWorkSize];   // the type's own block (bs_work)
};

extern BsWork BsWorkTbl[kPlayerWorkCount];

inline BsWork* bs_work(PlWork* u) { return &BsWorkTbl[u->cfg.slot % kPlayerWorkCount]; }
// The type's own state block.
template <class T>
inline T* bs_type_work(PlWork* u) {
    static_assert(sizeof(T) <= kBsTypeWorkSize && alignof(T) <= 16, "does not fit the type block");
    return reinterpret_cast<T*>(bs_work(u)->type_work);
}

// The scenario of a ship (-1: a prop of a stand-by scene).
inline s8 bs_scenario(const PlWork* u) { return s8(u->obj.type); }
inline s32 bs_index(const PlWork* u) { return s32(u->cfg.unit_type) - kShipFirst; }
// track_pt: the current waypoint, or the ship's offset from the area centre.
inline f32* track_pt(PlWork* u) { return u->em.t_point; }
inline s32& spin_x(PlWork* u) { return u->obj.turn[0]; }
inline s32& spin_y(PlWork* u) { return u->obj.turn[1]; }
inline s32& spin_z(PlWork* u) { return u->obj.turn[2]; }
// A node's rotation, in the order Z, Y, X.
inline s32& node_ang_z(PlWork* u, s32 n) { return u->node_ang[n][0]; }
inline s32& node_ang_y(PlWork* u, s32 n) { return u->node_ang[n][1]; }
inline s32& node_ang_x(PlWork* u, s32 n) { return u->node_ang[n][2]; }
