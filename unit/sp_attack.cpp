// Space attack selection: the kind checks (sub weapon, main weapon, melee)
// with their held-back requests, the lever-directed and the aim-directed
// choice of the row and column, and the cell that starts the attack.
#include <cmath>

#include "engine/gmath.h"
#include "unit/pl_attack.h"
#include "unit/pl_input.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_attack.h"
#include "unit/sp_move.h"
#include "unit/sp_aim.h"
#include "unit/space/sp_type.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl0c.h"
#include "unit/ground/pl0d.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl0f.h"
#include "unit/ground/pl10.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl14.h"

namespace {


// Decides whether the button commands start an attack in space, and puts the unit into it.
// Cksp_ToAttack tries sub weapon, main weapon and melee in that order; kind_check holds a request
// back or passes it to a chooser, at_type_check0 by lever or at_type_check1 by aim. The chooser
// turns move_kind into a table row and a direction into a column, and AttackNumSet applies that
// cell to the action words. Its result is handed back up: 0 is no attack, 1 a cell that left the
// lower mode alone, 2 a change of the lower mode.
bool melee_jump(const PlWork* u) { return u->atk_kind == 0 && (u->cmd & kCmdMeleeJump); }
bool main_jump(const PlWork* u) { return u->atk_kind == 1 && (u->cmd & kCmdShotJump); }

// The three fields a chooser overwrites on trial. The row, the column and lever_ang are not kept,
// so they stay changed after a refusal.
struct Saved {
    s32 rel, rel8, turn;
};
Saved save_and_clear(PlWork* u) {
    const Saved s = {u->target_dir, u->target_octant, u->obj.turn[1]};
    u->atk_row = 0;
    u->atk_col = 0;
    u->lever_ang = 0;
    u->obj.turn[1] = 0;
    u->target_octant = 0;
    u->target_dir = 0;
    return s;
}
void restore(PlWork* u, const Saved& s) {
    u->target_dir = s.rel;
    u->target_octant = s.rel8;
    u->obj.turn[1] = s.turn;
}

const PlAtckEntry& cell(const PlAtckTable* t, s32 row, s32 col) { return t->entry[row][col]; }

}  // namespace

// Types 0x00 to 0x05, 0x07 to 0x0b, 0x11 and 0x12 take their space files'
// tables; types 0x06, 0x0c to 0x10, 0x13 and 0x14 fight in space with their
// ground families and take their ground tables.
const PlAtckTable* const SpAtDat_Normal[kMechTypes] = {
    &Sp00_Atck_Norm_Dat, &Sp01_Atck_Norm_Dat, &Sp02_Atck_Norm_Dat, &Sp03_Atck_Norm_Dat, &Sp04_Atck_Norm_Dat,
    &Sp05_Atck_Norm_Dat, &Pl06_Atck_Norm_Dat, &Sp07_Atck_Norm_Dat, &Sp07_Atck_Norm_Dat, &Sp09_Atck_Norm_Dat,
    &Sp0a_Atck_Norm_Dat, &Sp0b_Atck_Norm_Dat, &Pl0c_Atck_Norm_Dat, &Pl0d_Atck_Norm_Dat, &Pl0e_Atck_Norm_Dat,
    &Pl0f_Atck_Norm_Dat, &Pl10_Atck_Norm_Dat, &Sp11_Atck_Norm_Dat, &Sp12_Atck_Norm_Dat, &Pl13_Atck_Norm_Dat,
    &Pl14_Atck_Norm_Dat,
};
const PlAtckTable* const SpAtDat_Sshl[kMechTypes] = {
    &Sp00_Atck_Sshl_Dat, &Sp01_Atck_Sshl_Dat, &Sp02_Atck_Sshl_Dat, &Sp03_Atck_Sshl_Dat, &Sp04_Atck_Sshl_Dat,
    &Sp05_Atck_Sshl_Dat, &Pl06_Atck_Sshl_Dat, &Sp07_Atck_Sshl_Dat, &Sp07_Atck_Sshl_Dat, &Sp09_Atck_Sshl_Dat,
    &Sp0a_Atck_Sshl_Dat, &Sp0b_Atck_Sshl_Dat, &Pl0c_Atck_Sshl_Dat, &Pl0d_Atck_Sshl_Dat, &Pl0e_Atck_Sshl_Dat,
    &Pl0f_Atck_Sshl_Dat, &Pl10_Atck_Sshl_Dat, &Sp11_Atck_Sshl_Dat, &Sp12_Atck_Sshl_Dat, &Pl13_Atck_Sshl_Dat,
    &Pl14_Atck_Sshl_Dat,
};
// Types 0x13 and 0x14 take their main weapon tables of kinds 0 and 1 the
// other way round in space: the machine gun's for kind 0, the rifle's for 1.
#define S7 &Sp07_Atck_Mshl_Dat, &Sp07_Atck_Mshl_Dat, &Sp07_Atck_Mshl_Dat, &Sp07_Atck_Mshl_Dat, &Sp07_Atck_Mshl_Dat
#define ALL5(t) &t, &t, &t, &t, &t
// Five entries to a type, indexed type * kVariants + variant: type 0x03 with variant 1 is entry
// 16, Sp03B_Atck_Mshl_Dat. A type with one table repeats its pointer, so the index needs no
// special case.
const PlAtckTable* const SpAtDat_Mshl_tbl[kMechTypes * kVariants] = {
    &Sp00_Atck_Mshl_Dat, &Sp00B_Atck_Mshl_Dat, &Sp00H_Atck_Mshl_Dat, &Sp00H_Atck_Mshl_Dat, &Sp00_Atck_Mshl_Dat,
    &Sp01_Atck_Mshl_Dat, &Sp01_Atck_Mshl_Dat, &Sp01_Atck_Mshl_Dat, &Sp01_Atck_Mshl_Dat, &Sp01_Atck_Mshl_Dat,
    &Sp02_Atck_Mshl_Dat, &Sp02_Atck_Mshl_Dat, &Sp02_Atck_Mshl_Dat, &Sp02_Atck_Mshl_Dat, &Sp02_Atck_Mshl_Dat,
    &Sp03_Atck_Mshl_Dat, &Sp03B_Atck_Mshl_Dat, &Sp03_Atck_Mshl_Dat, &Sp03_Atck_Mshl_Dat, &Sp03_Atck_Mshl_Dat,
    &Sp04_Atck_Mshl_Dat, &Sp04B_Atck_Mshl_Dat, &Sp04S_Atck_Mshl_Dat, &Sp04_Atck_Mshl_Dat, &Sp04_Atck_Mshl_Dat,
    &Sp05_Atck_Mshl_Dat, &Sp05B_Atck_Mshl_Dat, &Sp05_Atck_Mshl_Dat, &Sp05_Atck_Mshl_Dat, &Sp05_Atck_Mshl_Dat,
    ALL5(Pl06_Atck_Mshl_Dat), S7, S7, ALL5(Sp09_Atck_Mshl_Dat), ALL5(Sp0a_Atck_Mshl_Dat), ALL5(Sp0b_Atck_Mshl_Dat),
    ALL5(Pl0c_Atck_Mshl_Dat), ALL5(Pl0d_Atck_Mshl_Dat), ALL5(Pl0e_Atck_Mshl_Dat), ALL5(Pl0f_Atck_Mshl_Dat),
    ALL5(Pl10_Atck_Mshl_Dat), ALL5(Sp11_Atck_Mshl_Dat), ALL5(Sp12_Atck_Mshl_Dat),
    &Pl13_Atck_Mshl_Dat, &Pl13R_Atck_Mshl_Dat, &Pl13B_Atck_Mshl_Dat, &Pl13C_Atck_Mshl_Dat, &Pl13L_Atck_Mshl_Dat,
    &Pl14_Atck_Mshl_Dat, &Pl14R_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat,
};
#undef S7
#undef ALL5
const PlAtckTable* const (&SpAtDat_Mshl)[kMechTypes * kVariants] = SpAtDat_Mshl_tbl;

// at_type_check0 copies one pair into dash_speed and dash_time. Type 0x00 gets 1.9 for 23 frames
// while air_state is 0, else 2.25 for 15; the all-zero rows give no dash speed.
const f32 SpAtckDashData[kMechTypes][4] = {
    {1.9f, 23, 2.25f, 15},   {1.4f, 23, 1.78f, 15}, {1.6f, 23, 2.047f, 15}, {1.48f, 23, 2.25f, 15},
    {1.4f, 25, 2.047f, 15},  {1.4f, 25, 2.047f, 15}, {0, 0, 0, 0},          {0, 0, 0, 0},
    {1.435f, 30, 2.136f, 15}, {1.7f, 30, 2.2072f, 15}, {1.7f, 30, 2.2072f, 15}, {1.98f, 27, 2.25f, 15},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0},
};

// ---- the cell ---------------------------------------------------------------------------------------

namespace {
// A rifle unit (weapon kind 0) of type 0x13 or 0x14 fights in space from the
// machine gun's table, whose row 5 asks the rifle's lower dispatcher for the
// reload it has not: that row is no attack.
bool rifle_reload_row(const PlWork* u, const PlAtckTable* t) {
    const s32 type = u->cfg.unit_type;
    return (type == 0x13 || type == 0x14) && u->cfg.variant == 0 && u->atk_row == 5 &&
           t == SpAtDat_Mshl[type * kVariants];
}
}  // namespace

// The bounds are tested before the table is read, and an empty cell returns 0 before anything is
// written. A mode of -1, or one equal to the current mode, leaves that half's action word alone,
// so a running mode is not restarted.
s32 space::AttackNumSet(PlWork* u, const PlAtckTable* t) {
    if (u->atk_row >= kAtckSituations || u->atk_col < 0 || u->atk_col >= kAtckDirections) return 0;
    if (rifle_reload_row(u, t)) return 0;
    const PlAtckEntry& e = cell(t, u->atk_row, u->atk_col);
    if (e.flags == kAtckEmpty) return 0;
    u->act_flags |= e.flags;
    if (e.act != -1) u->act = e.act;
    if (e.mode_u != u->mode_u && e.mode_u != -1) {
        u->mode_u = e.mode_u;
        u->act_u = PlActWord{};
        u->act_u.action = u8(e.action_u);
        u->upper_sync = 0;
        u->atk_hold = 0;
    }
    if (e.mode_l == u->mode_l || e.mode_l == -1) return 1;
    u->mode_l = e.mode_l;
    u->act_l = PlActWord{};
    u->act_l.action = u8(e.action_l);
    u->obj.boost_count = 0;
    u->air_dash = 0;
    return 2;
}

// Bits 0 and 1 are cleared first, so the new cell's attack bits replace the old ones, where
// AttackNumSet only adds. atk_col is written even if the cell proves empty and 0 is returned.
s32 SpacePlAttackSet(PlWork* u, const PlAtckEntry* row, s32 column) {
    u->atk_col = s8(column);
    const PlAtckEntry& e = row[column];
    if (e.flags == kAtckEmpty) return 0;
    u->act_flags = u16((u->act_flags & ~0x3) | e.flags);
    if (e.act != -1) u->act = e.act;
    if (e.mode_u != -1) {
        u->mode_u = e.mode_u;
        u->act_u = PlActWord{};
        u->act_u.action = u8(e.action_u);
        u->upper_sync = 0;
        u->atk_hold = 0;
    }
    if (e.mode_l == -1) return 1;
    u->mode_l = e.mode_l;
    u->act_l = PlActWord{};
    u->act_l.action = u8(e.action_l);
    u->obj.boost_count = 0;
    u->air_dash = 0;
    return 2;
}

// The lever's column from the signed yaw of the lever in the unit's frame
// (+X its left), by eighths of a turn: ahead and ahead-left 1, left and
// behind-left 2, behind and behind-right 3, right and ahead-right 4.
void SpaceAttackDirSet(PlWork* u) {
    // The lever is a world vector, so it is dotted with the body's X and Z rows. Without a lever
    // atk_col stays as the caller left it.
    if (PlCalcLeverDir(u, u->pad.held)) {
        const f32(*m)[4] = u->base_mat;
        const f32* v = u->lever_vec;
        const f32 x = v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2];
        const f32 z = v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2];
        const s32 yaw = gArcTan2(x, z) & 0xffff;
        // Adding 0x1000 centres each eighth on its direction: a lever to the right is 0xc000,
        // 0xd000 >> 13 is 6, and 6 / 2 + 1 gives column 4.
        const s32 octant = ((yaw + 0x1000) & 0xffff) >> 13;
        u->atk_col = s8(octant / 2 + 1);
    }
    u->lock_state = 3;
    GetTargetDir(u);
}

// ---- the two choosers ----------------------------------------------------------------------------------

s32 space::at_type_check0(PlWork* u, const PlAtckTable* t) {
    // Bit 0x20 is the shooting stance, set by plspL_sht_bgn; only at_type_check1 has a row for it.
    if (u->atk_hold || (u->act_flags & 0x20)) return 0;
    const Saved s = save_and_clear(u);
    switch (u->move_kind) {
    case 6:
        SpaceAttackDirSet(u);
        u->atk_row = melee_jump(u) ? 8 : 3;
        break;
    case 7: case 8: case 10: case 11: case 12:
        // air_dash is nonzero during a forward boost and for a few frames of its end, which gives
        // such an attack row 7 instead of 3.
        u->atk_row = melee_jump(u) ? 13 : u->air_dash ? 7 : 3;
        SpaceAttackDirSet(u);
        break;
    case 9:
        // plspL_step_bgn holds the speed at 0 until the burst, so an attack before that falls
        // through to the standing rows.
        if (u->step_guard && u->obj.speed > 0.01f) {
            if (melee_jump(u)) {
                SpaceAttackDirSet(u);
                u->atk_row = 12;
            } else {
                u->atk_row = 11;
                u->atk_col = 1;
                // The empty cell is looked up before SpaceAttackDirSet runs, because restore does
                // not undo the lock_state of 3 written there.
                if (cell(t, 11, 1).flags == kAtckEmpty) {
                    restore(u, s);
                    return 0;
                }
                SpaceAttackDirSet(u);
                u->atk_col = 1;
            }
            break;
        }
        [[fallthrough]];
    default:
        SpaceAttackDirSet(u);
        u->atk_row = u->wake_time > 0.0f ? 6 : melee_jump(u) ? 8 : 0;
        break;
    }
    const s32 r = space::AttackNumSet(u, t);
    // The dash is set up only when the lower mode changed; after 0 and 1 the old target direction
    // and turn are put back. The search must come before the copies, as it fills near_target,
    // near_hit and near_pos.
    if (r == 2) {
        SpMergePlMoveVec(u);
        SpSearchNearRange(u);
        u->lock_target = u->near_target;
        u->obj.target = u->obj.target2 = u->near_hit;
        for (int i = 0; i < 4; i++) u->lock_point[i] = u->near_pos[i];
        const f32* d = SpAtckDashData[u->cfg.unit_type];
        u->dash_speed = u->air_state ? d[2] : d[0];
        u->dash_time = u->air_state ? d[3] : d[1];
    } else {
        restore(u, s);
    }
    return r;
}

s32 space::at_type_check1(PlWork* u, const PlAtckTable* t) {
    if (u->atk_hold) return 0;
    const Saved s = save_and_clear(u);
    bool column = true;
    if (u->act_flags & 0x20) {
        u->atk_row = 4;
        column = false;
    } else {
        switch (u->move_kind) {
        case 6: u->atk_row = main_jump(u) ? 5 : 3; break;
        case 7: case 8: case 12: u->atk_row = main_jump(u) ? 13 : 3; break;
        case 10: case 11:
            u->atk_row = (u->cfg.unit_type == 0x00 && u->cfg.variant >= 2 && main_jump(u)) ? 13 : 7;
            break;
        case 9: u->atk_row = main_jump(u) ? 5 : 11; break;
        default: u->atk_row = main_jump(u) ? 5 : (u->pad.held & kPadLeverBits) ? 2 : 0; break;
        }
    }
    if (column) {
        // The sign of the code gives the side: 2 goes to column 2, -3 to column 4, and 0 or an
        // unlisted code to column 0.
        const s32 code = SpShotMotCk(u, 1);
        u->atk_col = code == -4 || code == -3 ? 4 : code == -2 || code == -1 ? 3 : code == 1 ? 1 : code == 2 ? 2 : 0;
    }
    // Column 1 is tested whatever column the aim gave, so an empty one shuts the whole row.
    // Returning here leaves shot_rerun and hand_aim_pos untouched.
    if (u->atk_row == 11 && cell(t, 11, 1).flags == kAtckEmpty) {
        restore(u, s);
        return 0;
    }
    u->shot_rerun = 0;
    u->hand_aim_pos[0] = u->hand_aim_pos[1] = u->hand_aim_pos[2] = 0.0f;
    const s32 r = space::AttackNumSet(u, t);
    if (r == 2) SpMergePlMoveVec(u);
    else restore(u, s);
    return r;
}

// ---- the kind checks -------------------------------------------------------------------------------------

namespace {

// request holds the cmd bits that start the kind, hold the bits remembered while it is held back.
// The main weapon's hold is wider, 0x12 against 0x02, so bit 0x10 is remembered but cannot start a
// shot alone.
struct Kind {
    u8 refuse_bit, request, hold, value;
    s8 PlConfig::*sel;
};
constexpr Kind kMelee = {1, 0x09, 0x09, 0, &PlConfig::melee_sel};
constexpr Kind kMain = {2, 0x02, 0x12, 1, &PlConfig::main_sel};
constexpr Kind kSub = {4, 0x04, 0x04, 2, &PlConfig::sub_sel};

s32 kind_check(PlWork* u, const Kind& k, const PlAtckTable* t) {
    if (u->attack_lock & k.refuse_bit) return 0;
    const s8 sel = u->cfg.*k.sel;
    if (u->lock_on_sw) {
        // While lock_on_sw is set, a kind with sel 1 is parked. Clearing the six request bits
        // keeps the kinds tried after it from starting in the same pass. A cmd of 0x12 becomes
        // pending_req 0x12 and returns to cmd once lock_on_sw is 0.
        if (sel == 1) {
            if (!u->pending_req && (u->cmd & k.request)) {
                u->pending_req = u8(u->cmd & k.hold);
                u->cmd &= ~0x3fu;
            }
            return 0;
        }
        if (u->pending_req) return 0;
    }
    if (u->pending_req & k.request) u->cmd |= u->pending_req;
    else if (!(u->cmd & k.request)) return 0;
    u->pending_req = 0;
    // Written before the chooser is called, because melee_jump and main_jump test atk_kind.
    u->atk_kind = k.value;
    return sel == 0 ? space::at_type_check0(u, t) : space::at_type_check1(u, t);
}

}  // namespace

s32 Cksp_ToAttack(PlWork* u) {
    if ((u->act_flags & 3) || u->auto_pilot) return 0;
    if (!(u->cmd & 0x3f) && !u->pending_req) return 0;
    const s32 type = u->cfg.unit_type;
    const s32 kind = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    if (kind_check(u, kSub, SpAtDat_Sshl[type])) return 1;
    if (kind_check(u, kMain, SpAtDat_Mshl[type * kVariants + kind])) return 1;
    return kind_check(u, kMelee, SpAtDat_Normal[type]) ? 1 : 0;
}
