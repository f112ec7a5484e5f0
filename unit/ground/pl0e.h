// Unit type 0x0e: a keyframed mech with four thruster flames, seven melee
// families on lower slot 0 (three-hit combo, single strike, step attack,
// leap attack, jump attack, dash attack, turning strike), a beam fired from
// the hand on the target's side (standing, turning, jumping, swimming and
// under water) and bursts of up to six bullets (standing, jumping,
// swimming). No weapon swap. The families run on a constants record, so that
// a sibling type can run them with its own rows.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "unit/ground/pl_common.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl0e_Atck_Norm_Dat;
extern const PlAtckTable Pl0e_Atck_Mshl_Dat;
extern const PlAtckTable Pl0e_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0e_Mot_Tbl;

// Slot routines: lower slot 0 the melee, lower slots 1 and 2 the whole-body
// shots and bursts, upper slots 1 and 2 the upper-body shots and bursts.
void pl0eL_norm_atck(PlWork* unit);
void pl0eU_main_shot(PlWork* unit);
void pl0eL_main_shot(PlWork* unit);
void pl0eU_sub_shot(PlWork* unit);
void pl0eL_sub_shot(PlWork* unit);

namespace pl0e {

// ---- tables both types build on ----

namespace rows {
using pl_common::AtckRow;
using pl_common::all5;
using pl_common::body;
constexpr AtckRow melee(s16 act, s8 action) { return all5(body(act, 48, action)); }
constexpr AtckRow kCombo = melee(0, 0), kSingle = melee(0, 1), kStep = melee(0, 2), kLeap = melee(0, 3),
                  kJump = melee(7, 4), kDash = melee(7, 5);
// The beam: from the upper body in columns 0, 1, 2 and 4 (the swimming shot
// in the water row), the whole body in column 3.
constexpr PlAtckEntry kUpperShot = {-1, 0x1, 49, 0, -1, 0}, kSwimShot = {-1, 0x1, 49, 3, -1, 0};
constexpr AtckRow kShotG = pl_common::shot_row(kUpperShot, 0, 1), kShotA = pl_common::shot_row(kUpperShot, 7, 2),
                  kShotW = [] {
                      AtckRow r = all5(kSwimShot);
                      r.e[3] = body(7, 49, 4);
                      return r;
                  }();
constexpr AtckRow kBurstG = all5(body(0, 50, 0)), kBurstA = all5(body(7, 50, 1)),
                  kBurstW = all5({-1, 0x1, 50, 2, -1, 0});
// Rows: 0 ground, 1 and 2 alike, 3 air, 4 stance, 5 jump command, 6 after a
// knock-down, 7 air dash, 8 melee with jump, 9 landing, 10 water, 11 step,
// 12 step with jump, 13 air with jump.
constexpr PlAtckTable kMshl = pl_common::atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                     kShotG, kShotG, kShotW, kShotG, kShotG, kShotA});
constexpr PlAtckTable kSshl = pl_common::atck_table({kBurstG, kBurstG, kBurstG, kBurstA, kBurstG, kBurstG, kBurstG,
                                                     kBurstA, kBurstG, kBurstG, kBurstW, kBurstG, kBurstG, kBurstA});
}  // namespace rows

// A list of 32 motion entries (groups 2 and 3).
struct MotList32 {
    PlMotEntry e[32];
};
constexpr u8 kNoHit = 0x80;
// Group 2 of a type: melee entry n of file 2 registers hit list hit[n] (none
// 0x80) and event camera cam[n] (none 0) for the first `n` entries, nothing
// after; every melee motion puts the weapon-in-hand byte to 0.
template <std::size_t N>
constexpr MotList32 melee_mots(const u8 (&hit)[N], const u8 (&cam)[N]) {
    static_assert(N <= 32);
    MotList32 l{};
    for (u8 n = 0; n < 32; n++) {
        l.e[n] = pl_common::plain_mot(2, n, n < N ? hit[n] : kNoHit, 0);
        l.e[n].ex_cam = n < N ? cam[n] : 0;
    }
    return l;
}
// Group 3, the same for both types: 0 and 1 the beam's aim by hand, 2 and 3
// its firing, 4 to 6 the standing burst (aim, firing, end), 7 to 9 the jump
// burst, 10 and 11 the swimming aim, 12 and 13 the swimming lock.
extern const MotList32 shot_mots;

// The thruster flames of the set-up, in this order.
constexpr s32 kBoostIds[4] = {52, 53, 54, 55};

// What the families read of their type: the rows in which a sibling type
// differs from type 0x0e.
struct Consts;
using Phase = void (*)(PlWork*, Pl0eArea*, const Consts&);
struct Consts {
    const PlKfRow* norm_atck02;   // third hit's keyframes
    s32 melee_shift;              // group-2 entries from 5 on are shifted by this
    s32 beam_row;                 // Shl01Set row of hand 0
    s32 bullet_row;               // Shl02Set row of a burst's first bullet
    bool exit_follows_always;     // the standing shot's exit follows the aim in every update
    Phase norm_atck10_main;       // the single strike's hit
    Phase norm_atck11_main;       // the single strike's follow-up (null: none)
    const PlKfRow* norm_atck11;   // the follow-up's two tracks (null: none)
};
extern const Consts kPl0e;

// The keyframe tables (segment distances).
extern const PlKfRow norm_atck00_param[];
extern const PlKfRow norm_atck01_param[];
extern const PlKfRow norm_atck02_param[];
extern const PlKfRow norm_atck10_param[];
extern const PlKfRow step_atck00_param[];
extern const PlKfRow tame_atck00_param[];

void atck_param_set(PlWork* unit, Pl0eArea* area, const PlKfRow* table);
void atck_param_inc(PlWork* unit, Pl0eArea* area);
// Steps the keyframes when the lower motion reaches the segment's end.
void step_keys(PlWork* unit, Pl0eArea* area);
// A hit's update: turned to the target, moved along `move_dir`, both
// channels played.
void face_and_move(PlWork* unit);
// Adds a melee press in the lower window [from, to) to the press counter;
// true when frame `to` is crossed with a press counted.
bool combo_branch(PlWork* unit, Pl0eArea* area, f32 from, f32 to);
// Type 0x0e's single strike: turned to the target, moving by its keyframes,
// ending with blend 7.
void norm_atck10_main(PlWork* unit, Pl0eArea* area, const Consts& c);

// Muzzle rows of the beam (54 + hand) and of a burst (56 + count).
constexpr s32 kBeamMuzzle = 54, kBulletMuzzle = 56;
// Keyframe leap: take-off flight budget, height offset, clamp and arc.
constexpr f32 kLeapAim = 10.0f, kLeapMaxRise = 25.0f, kLeapArc = 45.6f;
// Dash attack: boost frame, time, speed, drag, climb offset and limit, cost.
constexpr f32 kDashBoostFrame = 6.0f, kDashBoostTime = 40.0f, kDashBoostSpeed = 2.0f, kDashDrag = -0.001f,
              kDashClimbAim = 10.0f, kDashClimbMax = 0.3f;
constexpr s32 kDashBoostCost = 3;
// The dash attack's climb toward a target `dy` above and `l` away across the
// ground: aimed 10 below the target point over l / 2 updates, at most 0.3
// per update; with the target (almost) straight above or below the full
// climb by the sign of dy - 10, none when it is 0.
f32 dash_climb(f32 dy, f32 l);

// The families; each type's slot routines pass its own constants record.
void norm_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void norm_atck10(PlWork* unit, Pl0eArea* area, const Consts& c);
void step_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void tame_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void jump_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void dash_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void turn_atck00(PlWork* unit, Pl0eArea* area, const Consts& c);
void norm_main00(PlWork* unit, Pl0eArea* area, const Consts& c);
void turn_main00(PlWork* unit, Pl0eArea* area, const Consts& c);
void jump_main00(PlWork* unit, Pl0eArea* area, const Consts& c);
void swim_main00(PlWork* unit, Pl0eArea* area, const Consts& c);
void aqua_main00(PlWork* unit, Pl0eArea* area, const Consts& c);
void norm_sub00(PlWork* unit, Pl0eArea* area, const Consts& c);
void jump_sub00(PlWork* unit, Pl0eArea* area, const Consts& c);
void swim_sub00(PlWork* unit, Pl0eArea* area, const Consts& c);

// The slot routines of a type on its constants record `c`: lower slot 0
// (the melee families by the lower action) and the shot slots of either
// half (by that half's action); `level` names the table in a fault's log line.
void norm_atck_slot(PlWork* unit, const char* level, const Consts& c);
void main_shot_slot(PlWork* unit, PlHalf half, const char* level, const Consts& c);
void sub_shot_slot(PlWork* unit, PlHalf half, const char* level, const Consts& c);

// The end of a whole-body hit: footwork blended by `blend` on both halves.
void hit_end(PlWork* unit, s32 blend);
// The trace line of the type's state (while the unit-type trace is on).
void trace_line(PlWork* unit);

}  // namespace pl0e
