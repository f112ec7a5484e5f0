// Unit types 0x09 and 0x0a: a mech whose melee weapon is held by a part of
// its own (the held-weapon part, which reads `grip_req` of the type area in
// its own update), six keyframed melee families, a main gun from the upper
// or the whole body and a spinning guard on the sub weapon button. Type
// 0x0a runs the same families through its own constants record (motions,
// windows, blends, shells, keyframe tables), with its own second and third
// hit, its own step follow-up and a dash attack in place of the jump attack
// of the air-dash row.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_common.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

constexpr u32 kPl09HideBit = 1u << 20;   // part_bits: the held-weapon part not shown (gun in hand)
constexpr u32 kPl09RankBit = 1u << 22;   // part_bits: set by Init for a strong pilot

// grip_req values: bits 0-1 the hand, bits 2-4 the grip position, bit 5 spinning.
enum : s8 {
    kGripAway = 0x00,
    kGripReady = 0x05,        // hand 0, position 0
    kGripHand0Mid = 0x09,     // hand 0, position 1
    kGripHand0High = 0x11,    // hand 0, position 2
    kGripHand1High = 0x12,    // hand 1, position 2
    kGripHand0Spin = 0x29,    // hand 0, position 1, spinning
    kGripHand1Spin = 0x2a,    // hand 1, position 1, spinning
};

extern const PlAtckTable Pl09_Atck_Norm_Dat;
extern const PlAtckTable Pl09_Atck_Mshl_Dat;
extern const PlAtckTable Pl09_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl09_Mot_Tbl;
extern const PlAtckTable Pl0a_Atck_Norm_Dat;
extern const PlAtckTable Pl0a_Atck_Mshl_Dat;
extern const PlAtckTable Pl0a_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0a_Mot_Tbl;

// The attack rows both types build their tables of.
namespace pl09::rows {
using pl_common::AtckRow;
constexpr AtckRow melee(s16 act, s8 action) { return pl_common::all5(pl_common::body(act, 48, action)); }
constexpr AtckRow kCombo = melee(0, 0), kStep = melee(0, 1), kSpin = melee(0, 2), kLand = melee(0, 3),
                  kRevs = melee(0, 4), kJump = melee(7, 5);
// The main shot from the upper body; column 3 (aim point behind) turns the
// whole body, or shoots from a jump in the air rows.
constexpr AtckRow kShotG = pl_common::shot_row(pl_common::upper(49), 0, 1),
                  kShotA = pl_common::shot_row(pl_common::upper(49), 7, 2);
constexpr AtckRow kGuardG = pl_common::all5(pl_common::body(0, 50, 0)),
                  kGuardA = pl_common::all5(pl_common::body(7, 50, 1));
// The guard on the sub weapon button, the same for both types.
constexpr PlAtckTable kGuardTable = pl_common::atck_table({kGuardG, kGuardG, kGuardG, kGuardA, kGuardG, kGuardG,
                                                           kGuardG, kGuardA, kGuardG, kGuardG, kGuardA, kGuardG,
                                                           kGuardG, kGuardA});
}  // namespace pl09::rows

// Group 3, the shot motions, the same for both types.
namespace pl09 {
extern const PlMotEntry shot_mots[8];
}

// Slot routines: lower slot 0 the melee, lower slot 1 the turn and jump
// shots, lower slot 2 the guard, upper slot 1 the main shot.
void pl09L_norm_atck(PlWork* unit);
void pl09L_main_shot(PlWork* unit);
void pl09L_sub_atck(PlWork* unit);
void pl09U_main_shot(PlWork* unit);
void pl0aL_norm_atck(PlWork* unit);
void pl0aL_main_shot(PlWork* unit);
void pl0aL_sub_atck(PlWork* unit);
void pl0aU_main_shot(PlWork* unit);

namespace pl09 {

using Phase = void (*)(PlWork*, Pl09Area*);

// What the two types' shared families read of their type: every place in
// which type 0x0a's families differ from type 0x09's, and the phases that
// type 0x0a writes itself.
struct Consts {
    s32 first_end_blend;                  // first hit of the combo
    f32 second_window_from, second_branch;
    s32 second_end_blend, third_end_blend;
    s32 step_entry;                       // step attack's first hit: entry, start frame
    f32 step_start;
    f32 step_window_from, step_branch;
    s32 step_follow_entry;
    s32 revs_entry;                       // spinning strike
    s32 jump_entry;                       // jump attack
    s32 norm_main_no_target_blend;        // standing shot: draw ended without a target
    s32 shell_row;                        // Shl01Set row of the main shot families
    bool turn_shot_upper_blend;           // turning shot ends the upper body with PlSetFWorkU2 (else PlSetFWorkU)
    s32 guard_entry, guard_end_entry;
    s32 air_guard_entry, air_guard_end_entry;
    const PlKfRow* norm_atck01;           // keyframes of the second and third hit and the step attack
    const PlKfRow* norm_atck02;
    const PlKfRow* step_atck00;
    const PlKfRow* step_atck01;
    Phase norm_atck01_main;               // the combo's second and third hit, the step follow-up
    Phase norm_atck02_main;
    Phase step_atck01_main;
    bool step_follow_brakes;              // the step follow-up loses 0.02 per update
};
extern const Consts kPl09;
extern const Consts kPl0a;

// The keyframe tables both types share (segment distances).
extern const PlKfRow norm_atck00_param[];
extern const PlKfRow tame_atck00_param[];
extern const PlKfRow land_atck00_param[];
extern const PlKfRow revs_atck00_param[];
extern const PlKfRow norm_sub00_param[];
// Type 0x09's own.
extern const PlKfRow norm_atck01_param[];
extern const PlKfRow norm_atck02_param[];
extern const PlKfRow step_atck00_param[];
extern const PlKfRow step_atck01_param[];

void atck_param_set(PlWork* unit, Pl09Area* area, const PlKfRow* table);
void atck_param_inc(PlWork* unit, Pl09Area* area);
// Steps the keyframes when the lower motion reaches the segment's end.
void step_keys(PlWork* unit, Pl09Area* area);
// The number of a keyframe table in the trace (-1 none).
s32 kf_table_index(const PlKfRow* table);
// The blade drawn at lower frames 5 and 9 of the melee draw, the gun drawn
// at upper frame 5 of the gun draw.
void blade_draw_steps(PlWork* unit, Pl09Area* area);
void gun_draw(PlWork* unit, Pl09Area* area);

// The shared hooks (type 0x0a's are the same but for its SetUp and Init).
void set_up(PlWork* unit, s32 blade_a, s32 blade_b);
void damage_init(PlWork* unit);
// The spin's hit bit (hit_mode bit 2) cleared while no attack runs (the after-move hooks).
void spin_bit_off(PlWork* unit);
void trace_line(PlWork* unit);

// The families; each type's slot routines pass its own constants record.
using Family = void (*)(PlWork*, Pl09Area*, const Consts&);
void norm_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void step_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void tame_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void land_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void revs_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void jump_atck00(PlWork* unit, Pl09Area* area, const Consts& c);
void norm_main00(PlWork* unit, Pl09Area* area, const Consts& c);
void turn_main00(PlWork* unit, Pl09Area* area, const Consts& c);
void jump_main00(PlWork* unit, Pl09Area* area, const Consts& c);
void norm_sub00(PlWork* unit, Pl09Area* area, const Consts& c);
void jump_sub00(PlWork* unit, Pl09Area* area, const Consts& c);
// The landing phase of the air guard (type 0x0a's dash attack ends with it).
void jump_sub00_land(PlWork* unit, Pl09Area* area);

// Type 0x09's own phases of the combo and the step attack.
void norm_atck01_main(PlWork* unit, Pl09Area* area);
void norm_atck02_main(PlWork* unit, Pl09Area* area);
void step_atck01_main(PlWork* unit, Pl09Area* area);
// The end of a whole-body hit: footwork on the lower body blended by
// `blend`, the upper body by the same blend.
void hit_end(PlWork* unit, s32 blend);
// Face the target (GetTargetDir, PlMoveDirY 0), move and step the motion.
void face_and_move(PlWork* unit);
// The turn of the spin and of type 0x0a's third hit: rot_speed_y x rate
// while the lower frame is below act_timer2.
void spin_step(PlWork* unit);
// The common hit update: face the target, move, step the motion and the
// keyframes.
void hit_update(PlWork* unit, Pl09Area* area);
// The combo window of a hit: presses counted over [from, to) of the lower
// motion; true when the branch frame `to` is crossed with a press counted.
bool combo_branch(PlWork* unit, Pl09Area* area, f32 from, f32 to);
// Footwork on one half: the idle entries of the shot tables.
void footwork_u(PlWork* unit, Pl09Area* area);
void footwork_l(PlWork* unit, Pl09Area* area);
// Runs the phase of a slot's family table that the half's action byte names;
// `level` names the table in the log line of an action beyond it.
template <std::size_t N>
void run_action(PlWork* unit, PlHalf half, const char* level, const Phase (&table)[N]) {
    const s8 action = s8(half == PlHalf::kUpper ? unit->act_u.action : unit->act_l.action);
    pl_dispatch(unit, half, level, action, pl_level(table), type_area_of<Pl09Area>(unit));
}

}  // namespace pl09

namespace pl0a {
extern const PlKfRow norm_atck01_param[];
extern const PlKfRow norm_atck02_param[];
extern const PlKfRow step_atck00_param[];
extern const PlKfRow step_atck01_param[];
void norm_atck01_main(PlWork* unit, Pl09Area* area);
void norm_atck02_main(PlWork* unit, Pl09Area* area);
void step_atck01_main(PlWork* unit, Pl09Area* area);
// The dash attack (action 6 of the melee slot).
void pl0a_dash_atck00(PlWork* unit, Pl09Area* area);
}  // namespace pl0a
