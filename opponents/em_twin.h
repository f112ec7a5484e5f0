// The routines the ground and the space CPU pilot share. Where the two differ
// only in a call or a constant, the shared routine takes the difference from
// an `EmTwin`: `kEmGround` (em_move.cpp) or the space pilot's own.
#pragma once
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "unit/pl_work.h"

struct EmTwin {
    void (*follow_set)(PlWork*);
    s32 (*at_wall_ck)(PlWork*, ObjWork*);
    void (*tar_lev_sub)(PlWork*);
    // The enemy search round the unit: EmAtRangeCheck or SEmAtRangeCheck.
    ObjWork* (*range_check)(ObjWork*, s32, s32, f32);
    s32 step_arc;    // the arc an attack out of a step looks in
    s32 rev_arc;     // the arc of the reversal out of a knock-down
    bool dash_kind;  // move kind 14 counts as an air dash (ground only)
    // The space lock rules: a far candidate that is not the target is taken
    // at once, and a held lock on another target is always renewed (the
    // ground renews it only inside the weapon's reach).
    bool far_lock;
    // The unit's facing against its camera (16-bit angle).
    s32 (*facing)(const PlWork*);
    void (*tuijuu_sub)(PlWork*);
    // The lever that backs away from the unit's facing.
    u16 (*back_lever)(const PlWork*);
    // The follow movement of states 1 to 3; false when it stopped the update.
    bool (*move)(PlWork* u, bool fire, bool* no_attack);
    void (*at_ck_sub)(PlWork*);
    // A type 0 of variant 2 and up attacks its lock only inside 45.0 (ground only).
    bool gun_reach;
    // The Brontar AI: the mech CPU pilot that drives kinds 0x21 and 0x29, the
    // routines of kinds 0x20 to 0x2a (11 entries), the retreat that follows
    // them and the wait step with its tracking point.
    void (*pilot)(PlWork*);
    void (*const* ma_kinds)(PlWork*);
    void (*ma_escape)(PlWork*);
    void (*ma_wait2)(PlWork*, s8 factor, f32 scale);
};

extern const EmTwin kEmGround;
namespace em_space {
extern const EmTwin kSpace;
}

namespace em_twin {

inline bool in_action(const PlWork* u) { return (u->act_flags & kActAttack) != 0; }
inline bool airborne(const PlWork* u) { return (u->act_flags & kActAir) != 0; }
inline void press(PlWork* u, u16 bits) { u->pad.held |= bits; }
inline s32 row(const PlWork* u) { return u->em.ai_type >= 0 && u->em.ai_type < kAiTypes ? u->em.ai_type : 0; }
inline s8 main_time(const PlWork* u) { return EmMainWpTimeTbl[row(u)][u->cfg.variant < 2 ? u->cfg.variant : 2]; }
inline s8 sub_time(const PlWork* u) { return EmSubWpTimeTbl[row(u)][u->cfg.sub_kind == 1 ? 1 : 0]; }
inline u16 sub_chord(const PlWork* u) { return u->cfg.unit_type == 0x11 ? kEmMelee : kEmSubWeapon; }
inline bool campaign() { return Sys2->game_kind == 2; }
inline s32 kind_limit() { return campaign() ? 2 : 1; }

// Reach of the attacks out of a step: entry 11 (12 for type 0x0b) of the
// type's near-attack row; the two Brontar kinds take their kind's reach.
f32 step_reach(const PlWork* u);
// The combo continuation: each new attack row that lands on a living enemy
// unit earns one more melee press.
void combo(PlWork* u);
void step_with(PlWork* u, u16 lever);
// The evasive step out of an incoming attack (`air`: the jump step): `check`
// chooses the step lever; a grounded step needs the unit out of its attacks.
s32 step_ck(PlWork* u, bool air, s32 (*check)(PlWork*, bool));

// The state routines (states 5 to 11 and 13) of both pilots.
void shot_jump(PlWork* u);
void follow_at(PlWork* u, const EmTwin& t);
void fight_at(PlWork* u, const EmTwin& t);
void weapon_attack(PlWork* u, bool main);
void step(PlWork* u, const EmTwin& t);
void step_j(PlWork* u, const EmTwin& t);
void step_s(PlWork* u, const EmTwin& t);
void step_at(PlWork* u);
void s_time_at(PlWork* u, const EmTwin& t);
void damage(PlWork* u, const EmTwin& t);
// The human-piloted unit: the last live record of the five with no CPU pilot.
PlWork* human_unit();
// The evasion levers, ground and air alike. Out of an incoming attack shape
// at camera angle `r`: a step across its path, the side chosen by `lo` (on
// the ground the way the shape drifts, in space the half of the evasion arc
// it comes through). Out of the attacker at camera angle `r`: a step
// straight away when `close` (a grounded unit near it), else one of twelve
// sectors.
u16 shape_lever(s32 r, bool lo);
u16 attacker_lever(s32 r, bool close);
// The removal of a retreating unit: the die phase and the death actions.
void remove_unit(PlWork* u);
// A push by a friend: a random step across the facing.
void push_hit(PlWork* u, const EmTwin& t);
// The attack decision of the follow state.
void attack_ck(PlWork* u, const EmTwin& t);
// The lock upkeep.
void tar_sub(PlWork* u, const EmTwin& t);

using StateFn = void (*)(PlWork*);
// The update of a CPU pilot up to its state routine: the cleared pad, the
// team tactics (`retrack` renews the tracking point on a change), the hit
// reaction, the held timers, the reflex delay, `tar_sub` and the state
// routine of `states` (14 entries). False when the unit is not in its main
// phase and nothing ran.
bool update(PlWork* u, const StateFn* states, void (*retrack)(PlWork*), void (*tar_sub)(PlWork*));

}  // namespace em_twin
