// Unit type 0x14's hooks and tables: the set-up of its parts, the upkeep of
// the stowed-gun and magazine signals, the action slots, the attack entries
// and the motion lists of its two gun kinds.
#include "world/pose.h"
#include "world/set_parts.h"
#include "engine/trace.h"
#include "unit/ground/pl14.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shl00.h"

namespace pl14 {
const GunConsts kGun = {143, 138, 16, 16, true, true, pl14_mshl00_spcl_dat, pl14_mshl00_turn_dat};
}  // namespace pl14

// ---- hooks ------------------------------------------------------------------------------------

void Pl14_SetUp(PlWork* u) {
    for (s32 flame : pl14::kFlames) BoostSet(u, flame);
    Set05Set(u, pl14::kShieldKind);
    Shl00Set(&u->obj, &u->obj, pl14::kBladeKind);
    Set0bSet(u);
    if (u->cfg.variant == 1) {
        Set0cSet(u, 0);
        Set0cSet(u, 1);
    }
}
void Pl14_Init(PlWork*) {}
void Pl14_EffMoveBefore(PlWork*) {}
// A melee broken off before its swap shows as a gun draw, and a reload
// broken off with the magazine in hand puts it away.
void Pl14_EffMoveAfter(PlWork* u) {
    Pl14Area* a = pl14::area(u);
    const bool idle = (u->act_flags & 0x3) == 0;
    if (idle && a->stow_state == pl14::kStowAway) a->stow_state = pl14::kStowDraw;
    if (u->cfg.variant == 1 && idle && a->mag_in_hand == 1) a->mag_in_hand = 0;
    // The stowed gun's mount slides out while the gun is put away or drawn.
    type_area_of<OptSlideWork>(u)->trigger = a->stow_state != 0 ? 1 : 0;
    if (pl_type_trace_on)
        KX_TRACE("t14 %d stow %d mag %d shield %d row %d presses %d face %d head %d %d clock %.2f", u->cfg.slot,
                 a->stow_state, a->mag_in_hand, u->shield_pos, u->atk_row, u->obj.type, u->face_mode, u->head_x,
                 u->head_y, double(u->act_clock));
}
// The hands show the gun exactly when it is in hand.
void Pl14_DamageInit(PlWork* u) {
    pl14::area(u)->mag_in_hand = 0;
    const u8 blade = u->weapon_in_hand == 0 ? 1 : 0;
    u->weapon_set = blade;
    u->glow_state = blade;
    if (pl_type_trace_on) KX_TRACE("pl14 damage slot %d blade %d", u->cfg.slot, blade);
}

// ---- action slots -----------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl14U_jmp_tbl[16] = {FU, pl14U_atck_mshl, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl14L_jmp_tbl[16] = {pl14L_atck_norm, pl14L_atck_mshl, pl14L_atck_sshl, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

void pl14U_atck_mshl(PlWork* u) {
    static constexpr PlActFn kinds[] = {pl14::atck_mshlU_01, pl14::atck_mshlU_00};
    pl_dispatch(u, PlHalf::kUpper, "pl14 weapon kind", u->cfg.variant, pl_level(kinds));
}
void pl14L_atck_mshl(PlWork* u) {
    static constexpr PlActFn kinds[] = {pl14::atck_mshlL_01, pl14::atck_mshlL_00};
    pl_dispatch(u, PlHalf::kLower, "pl14 weapon kind", u->cfg.variant, pl_level(kinds));
}
void pl14L_atck_sshl(PlWork* u) {
    static constexpr PlActFn phases[] = {pl14::sshl_init, pl14::sshl_main};
    pl_dispatch(u, PlHalf::kLower, "pl14 sub phase", u->act_l.phase, pl_level(phases));
}

// ---- attack tables ----------------------------------------------------------------------------

namespace {

using pl_common::all5;
using pl_common::AtckRow;
using pl_common::body;
using pl_common::kAtckNone;

constexpr PlAtckTable norm() {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) {
        PlAtckEntry e = body(0, 48, 0);
        if (r == 3 || r == 7 || r == 10 || r == 13) e = body(7, 48, 1);
        else if (r == 8 || r == 12) e = body(0, 48, 2);
        else if (r == 6) e = body(0, 48, 3);
        else if (r == 11) e = body(0, 48, 4);
        else if (r == 9) e = body(0, 48, 5);
        rows[r] = all5(e);
    }
    return pl_common::atck_table(rows);
}
// Columns 0, 1, 2 and 4 the upper body, column 3 (the target behind) the
// turning shot, the jump shot in rows 3 and 13; the machine gun's row 5 the
// reload.
constexpr PlAtckTable mshl(bool machine_gun) {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) {
        const bool air = r == 3 || r == 13;
        rows[r] = pl_common::shot_row(pl_common::upper(49), air ? 7 : 0, air ? 2 : 1);
    }
    if (machine_gun) rows[5] = all5(body(0, 49, 3));
    return pl_common::atck_table(rows);
}
constexpr PlAtckTable sshl() {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++)
        rows[r] = (r == 3 || r == 7 || r == 10 || r == 13) ? all5(kAtckNone) : all5(body(0, 50, 0));
    return pl_common::atck_table(rows);
}

}  // namespace

const PlAtckTable Pl14_Atck_Norm_Dat = norm();
const PlAtckTable Pl14_Atck_Mshl_Dat = mshl(true);
const PlAtckTable Pl14R_Atck_Mshl_Dat = mshl(false);
const PlAtckTable Pl14_Atck_Sshl_Dat = sshl();
const PlAtckEntry pl14_mshl00_spcl_dat[5] = {body(0, 49, 4), body(0, 49, 4), body(0, 49, 4), body(0, 49, 4),
                                             body(0, 49, 4)};
const PlAtckEntry pl14_mshl00_turn_dat[5] = {pl_common::upper(49), body(0, 49, 1), body(0, 49, 1), body(0, 49, 1),
                                             body(0, 49, 1)};

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr s8 kKeepHand = 2;
constexpr s32 kBasic = 29;

// Group 2's strikes and their hit lists (collision group 1 of the type's
// block): the two standing strikes, the two lunging swings, the late lunge,
// the jump strike, the two step strikes and the swing that steps back.
constexpr u8 hit_of(int n) {
    constexpr u8 kHits[12] = {kNoHit, kNoHit, 1, 2, 3, 4, 5, 6, kNoHit, 7, 8, 9};
    return n < 12 ? kHits[n] : kNoHit;
}
template <int N>
struct List {
    PlMotEntry e[N];
};
constexpr List<32> melee() {
    List<32> l{};
    for (int n = 0; n < 32; n++) {
        l.e[n] = pl_common::plain_mot(kMeleeFile, u8(n), hit_of(n), kKeepHand);
        l.e[n].shield = 0;
    }
    return l;
}
// Group 3: 0 the draw, 1 the ready motion, 2 + aim the aims, 5 + aim the
// fire motions, 8 the reload, 16 the sub action; the rifle holds the shield
// part at position 1 in entries 0 to 7.
constexpr List<32> shots(bool rifle) {
    List<32> l{};
    for (int n = 0; n < 32; n++) {
        l.e[n] = pl_common::plain_mot(kShotFile, u8(n), kNoHit, kKeepHand);
        l.e[n].shield = s8(rifle && n <= 7 ? 1 : 0);
    }
    return l;
}
constexpr List<32> kMelee2 = melee();
constexpr List<32> kShot3 = shots(false);
constexpr List<32> kShot3R = shots(true);

// Groups 0 and 1: the common entries with the shield part's position: 0,
// but 1 in the rifle's gun-in-hand stand, run and steps (1, 0, 12 to 15).
List<kBasic> basic(bool rifle_gun) {
    List<kBasic> b{};
    for (s32 i = 0; i < kBasic; i++) {
        b.e[i] = Plmot_common.entry[i < Plmot_common.count ? i : 0];
        b.e[i].shield = s8(rifle_gun && (i <= 1 || (i >= 12 && i <= 15)) ? 1 : 0);
    }
    return b;
}
const List<kBasic> kBasic0 = basic(false);
const List<kBasic> kBasic1R = basic(true);

}  // namespace

// Group 4 is empty (the common damage motions serve).
const PlMotGroupTbl Pl14_Mot_Tbl = {
    {{kBasic0.e, kBasic}, {kBasic0.e, kBasic}, {kMelee2.e, 32}, {kShot3.e, 32}, {nullptr, 0}}};
const PlMotGroupTbl Pl14R_Mot_Tbl = {
    {{kBasic0.e, kBasic}, {kBasic1R.e, kBasic}, {kMelee2.e, 32}, {kShot3R.e, 32}, {nullptr, 0}}};
