// Unit type 0x13's hooks, action slots, dispatch by weapon kind, attack
// entries and motion lists; the change-over signals, the magazine check and
// the machine gun's reload.
#include "world/set_parts.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "unit/pl_change.h"
#include "unit/pl_common.h"
#include "unit/pl_init.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "world/pose.h"
#include "weapons/shells/shl00.h"

static_assert(sizeof(OptSlideWork) <= offsetof(Pl13Area, sub_mot_memo), "the sliding part overlaps type 0x13's bytes");

namespace pl13 {

Pl13Area* area(PlWork* u) { return type_area_of<Pl13Area>(u); }

void draw_frame(PlWork* u) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    area(u)->stow_state = 0;
}
void draw_start(PlWork* u) {
    u->glow_state = 0;
    area(u)->stow_state = s8(kStowDraw);
}

}  // namespace pl13

// ---- hooks ------------------------------------------------------------------------------------

namespace {
constexpr s32 kFlames[2] = {137, 138};
constexpr s8 kShieldPart = 5;
constexpr s32 kBladeShell = 14;
}  // namespace

void Pl13_SetUp(PlWork* u) {
    for (s32 f : kFlames) BoostSet(u, f);
    Set05Set(u, kShieldPart);
    Shl00Set(&u->obj, &u->obj, kBladeShell);
    Set0bSet(u);
    if (u->cfg.variant == pl13::kMachine) {
        Set0cSet(u, 0);
        Set0cSet(u, 1);
    }
}
void Pl13_Init(PlWork*) {}
void Pl13_EffMoveBefore(PlWork*) {}
// A melee cut off before its exchange frame tells the stowed-gun part to
// draw; a reload cut off lets go of the magazine.
void Pl13_EffMoveAfter(PlWork* u) {
    Pl13Area* a = pl13::area(u);
    const bool attacking = (u->act_flags & 0x3) != 0;
    if (!attacking && a->stow_state == pl13::kStowMelee) a->stow_state = s8(pl13::kStowDraw);
    if (u->cfg.variant == pl13::kMachine && !attacking && a->mag_in_hand == 1) a->mag_in_hand = 0;
    // The stowed gun's mount slides out while the gun is put away or drawn.
    type_area_of<OptSlideWork>(u)->trigger = a->stow_state != 0 ? 1 : 0;
    if (pl_type_trace_on)
        KX_TRACE("t13 %d stow %d mag %d tube %d hand %d set %d lit %d pitch %d", u->cfg.slot, a->stow_state,
                 a->mag_in_hand, a->rocket_tube, u->weapon_in_hand, u->weapon_set, u->glow_state, u->chest_pitch);
}
void Pl13_DamageInit(PlWork* u) {
    pl13::area(u)->mag_in_hand = 0;
    const u8 blade = u->weapon_in_hand == 0 ? 1 : 0;
    u->weapon_set = blade;
    u->glow_state = blade;
}

// The stance begin's gun step: the gun draw on both channels, then 1 once
// its motion ends (at once with the gun already in hand).
s32 Pl13_NicelyExchage(PlWork* u) {
    u8& step = u->act_l.phase;
    switch (step) {
    case 0:
        if (u->weapon_in_hand == 1) return 1;
        step = 1;
        pl13::draw_start(u);
        PlMotSetAll(u, MOT_SHOT, 0, 5, 0.0f);
        return 0;
    case 1:
        PlMotMoveAll(u);
        if (PlTime2CkU(u, 4.0f)) pl13::draw_frame(u);
        return u->mot_u.status != 0 ? 1 : 0;
    default:
        return 0;
    }
}

// ---- action slots -----------------------------------------------------------------------------

namespace {
using Slot = void (*)(PlWork*);
// By weapon kind: rifle, machine gun, bazooka, cannon, rocket launcher (whose
// upper slot is the machine gun's).
const Slot atck_mshlU_jmp[5] = {pl13::atck_mshlU_01, pl13::atck_mshlU_00, pl13::atck_mshlU_02, pl13::atck_mshlU_03,
                                pl13::atck_mshlU_00};
const Slot atck_mshlL_jmp[5] = {pl13::atck_mshlL_01, pl13::atck_mshlL_00, pl13::atck_mshlL_02, pl13::atck_mshlL_03,
                                pl13::atck_mshlL_04};
}  // namespace

void pl13L_atck_norm(PlWork* u) { pl13::atck_norm(u); }
void pl13U_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl13U_atck_mshl kind", s32(u->cfg.variant), pl_level(atck_mshlU_jmp));
}
void pl13L_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl13L_atck_mshl kind", s32(u->cfg.variant), pl_level(atck_mshlL_jmp));
}
void pl13U_atck_sshl(PlWork* u) { pl13::sshl(u); }
void pl13L_nicely(PlWork* u) { pl13::nicely(u); }
void pl13L_nicely_set(PlWork* u) { pl_common::nicely_set(u); }

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl13U_jmp_tbl[16] = {FU, pl13U_atck_mshl, pl13U_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl13L_jmp_tbl[16] = {pl13L_atck_norm, pl13L_atck_mshl, FL, pl13L_nicely, pl13L_nicely_set,
                                          FL, platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

// ---- magazine and reload ----------------------------------------------------------------------

namespace pl13 {

namespace {
constexpr PlAtckEntry kReloadEntry = {0, 0x3, -2, 0, 49, 4};
constexpr PlAtckEntry kUpperShot = {-1, 0x1, 49, 0, -1, 0};
constexpr PlAtckEntry kTurnShot = {0, 0x3, -2, 0, 49, 1};
}  // namespace

const PlAtckEntry pl13_mshl00_spcl_dat[5] = {kReloadEntry, kReloadEntry, kReloadEntry, kReloadEntry, kReloadEntry};
const PlAtckEntry pl13_mshl00_turn_dat[5] = {kUpperShot, kTurnShot, kTurnShot, kTurnShot, kTurnShot};

s32 pl13_mshl00_magazine(PlWork* u) {
    if (u->weapon[kMainMag].rounds != 0) return 0;
    u->lower_again = 1;
    PlAttackSet(u, pl13_mshl00_spcl_dat, 0);
    KX_TRACE("pl13 magazine slot %d empty: reload", u->cfg.slot);
    return 1;
}

namespace {

using Phase = void (*)(PlWork*);
constexpr s32 kReloadMot = 8, kReloadBlend = 8;
constexpr f32 kMagIn = 7.0f, kMagOut = 25.0f, kCountFrom = 4.0f, kCountTo = 32.0f;
constexpr u32 kCmdShotHeld = 0x200;
constexpr s8 kGameCampaign = 2, kGameLink = 4;
constexpr s16 kNoRefillKind = 2;

u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }

// The magazine refilled to its capacity (campaign rows by weapon level).
void refill(PlWork* u) {
    const s32 type = u->cfg.unit_type, kind = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    PlWeaponWork& w = u->weapon[kMainMag];
    if (Sys2->game_kind == kGameCampaign) {
        const s32 level = u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0;
        w.rounds = PlWeaponParam1[type * kVariants + kind][level].main_capacity;
    } else if (!(Sys2->game_kind == kGameLink && w.kind == kNoRefillKind)) {
        w.rounds = PlWeaponParam[type * kVariants + kind]->main_capacity;
    }
    KX_TRACE("pl13 reload slot %d rounds %d", u->cfg.slot, w.rounds);
}

void reload_motion(PlWork* u) {
    lphase(u) = 1;
    PlMotSetAll(u, MOT_SHOT, kReloadMot, kReloadBlend, 0.0f);
}

void spcl_machine_init(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    count(u) = 0;
    refill(u);
    if (u->weapon_in_hand == 0) {
        lphase(u) = 2;
        draw_start(u);
        PlMotSetAll(u, MOT_SHOT, 0, 8, 0.0f);
    } else {
        reload_motion(u);
    }
}
void spcl_machine_main(PlWork* u) {
    if (u->act_l.action == 4 && u->mot_u.key_time >= kCountFrom)
        count(u) = s16(count(u) + PlComboSwCk(u, 0, 0.0f, kCountTo, 2));
    PlMotMoveAll(u);
    if (PlTime2CkU(u, kMagIn)) area(u)->mag_in_hand = 1;
    if (PlTime2CkU(u, kMagOut)) area(u)->mag_in_hand = 0;
    if (!u->mot_u.status) return;
    if (u->cmd & kCmdShotHeld) count(u)++;
    if (count(u) == 0) return pl_common::to_footwork(u, 8);
    // Requests during the reload: the shot follows in this update.
    u->lower_again = 1;
    if (PlShotMotCk(u, 1) >= 0) {
        PlAttackSet(u, pl13_mshl00_turn_dat, 1);
    } else {
        PlAttackSet(u, pl13_mshl00_turn_dat, 0);
        PlSetFWorkL(u, 8);
    }
}
void spcl_machine_xchg(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 4.0f)) {
        draw_frame(u);
        u->glow_state = 0;
    }
    if (u->mot_u.status) reload_motion(u);
}
const Phase spcl_machine_jmp[] = {spcl_machine_init, spcl_machine_main, spcl_machine_xchg};

}  // namespace

void spcl_machine(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "spcl_machine phase", s8(lphase(u)), pl_level(spcl_machine_jmp));
}

}  // namespace pl13

// ---- attack tables ----------------------------------------------------------------------------

namespace {

using pl_common::AtckRow;
using pl_common::all5;
using pl_common::body;
constexpr PlAtckEntry kUpper49 = {-1, 0x1, 49, 0, -1, 0};
constexpr bool air_row(int r) { return r == 3 || r == 13; }

constexpr PlAtckTable norm_table() {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) {
        PlAtckEntry e = body(0, 48, 0);
        if (r == 3 || r == 5 || r == 10 || r == 13) e = body(7, 48, 1);
        if (r == 6) e = body(0, 48, 4);
        if (r == 7) e = body(7, 48, 5);
        if (r == 8 || r == 12) e = body(0, 48, 2);
        if (r == 9) e = body(0, 48, 3);
        if (r == 11) e = body(0, 48, 6);
        rows[r] = all5(e);
    }
    return pl_common::atck_table(rows);
}
// The rifle and the bazooka (and the machine gun with `machine`): the upper
// body's shot in columns 0, 1, 2 and 4, the turning shot behind, the jump
// shot behind in the air rows; the machine gun's row 5 the reload.
constexpr PlAtckTable gun_table(bool machine) {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) {
        const bool jump = air_row(r) || (machine && r >= 7 && r <= 10);
        rows[r] = pl_common::shot_row(kUpper49, jump ? 7 : 0, jump ? 2 : 1);
    }
    if (machine) rows[5] = all5(body(0, 49, 3));
    return pl_common::atck_table(rows);
}
// The cannon and the rocket launcher: whole-body shots, the jump shot in the
// air rows; the cannon's row 4 the stance shot.
constexpr PlAtckTable heavy_table(bool cannon) {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) {
        const bool jump = r == 3 || r == 7 || r == 10 || r == 13;
        rows[r] = all5(body(jump ? 7 : 0, 49, jump ? 1 : 0));
    }
    if (cannon) rows[4] = all5(body(-1, 51, 0));
    return pl_common::atck_table(rows);
}
constexpr PlAtckTable sshl_table() {
    AtckRow rows[14] = {};
    for (int r = 0; r < 14; r++) rows[r] = all5({-1, 0x1, 50, 0, -1, 0});
    return pl_common::atck_table(rows);
}

}  // namespace

const PlAtckTable Pl13_Atck_Norm_Dat = norm_table();
const PlAtckTable Pl13R_Atck_Mshl_Dat = gun_table(false);
const PlAtckTable Pl13_Atck_Mshl_Dat = gun_table(true);
const PlAtckTable Pl13B_Atck_Mshl_Dat = gun_table(false);
const PlAtckTable Pl13C_Atck_Mshl_Dat = heavy_table(true);
const PlAtckTable Pl13L_Atck_Mshl_Dat = heavy_table(false);
const PlAtckTable Pl13_Atck_Sshl_Dat = sshl_table();

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr s8 kKeep = 2;
constexpr s32 kBasic = 40, kOwn = 32;

template <int N>
struct List {
    PlMotEntry e[N];
};
// Groups 0 and 1: the common entries, the rest of the 40 standing.
constexpr List<kBasic> basic_list() {
    List<kBasic> l{};
    for (s32 i = 0; i < kBasic; i++) l.e[i] = Plmot_common.entry[i < Plmot_common.count ? i : 0];
    return l;
}
const List<kBasic> plmot_tbl00 = basic_list();

// Group 2, the melee: entries 2 to 6, 9 to 11 and 13 carry hit lists 0 to 8;
// entries 3 to 6 and 9 to 11 put the gun away.
constexpr List<kOwn> melee_list() {
    List<kOwn> l{};
    u8 hit = 0;
    for (u8 n = 0; n < kOwn; n++) {
        const bool hits = (n >= 2 && n <= 6) || (n >= 9 && n <= 11) || n == 13;
        const bool stow = (n >= 3 && n <= 6) || (n >= 9 && n <= 11);
        l.e[n] = pl_common::plain_mot(kMeleeFile, n, hits ? hit++ : kNoHit, stow ? 0 : kKeep);
    }
    return l;
}
constexpr List<kOwn> plmot_tbl02 = melee_list();
// Group 3 of each set: entries 1 to `last_gun` put the gun in hand.
constexpr List<kOwn> shot_list(u8 last_gun) {
    List<kOwn> l{};
    for (u8 n = 0; n < kOwn; n++)
        l.e[n] = pl_common::plain_mot(kShotFile, n, kNoHit, n >= 1 && n <= last_gun ? 1 : kKeep);
    return l;
}
constexpr List<kOwn> plmot_tbl03 = shot_list(8), plmot_tbl03r = shot_list(7), plmot_tbl03b = shot_list(8),
                     plmot_tbl03c = shot_list(0), plmot_tbl03l = shot_list(0);

constexpr PlMotGroupTbl set_of(const List<kOwn>& shots) {
    return {{{plmot_tbl00.e, kBasic}, {plmot_tbl00.e, kBasic}, {plmot_tbl02.e, kOwn}, {shots.e, kOwn}, {nullptr, 0}}};
}

}  // namespace

// Group 4 is empty: the common damage motions serve.
const PlMotGroupTbl Pl13R_Mot_Tbl = set_of(plmot_tbl03r);
const PlMotGroupTbl Pl13_Mot_Tbl = set_of(plmot_tbl03);
const PlMotGroupTbl Pl13B_Mot_Tbl = set_of(plmot_tbl03b);
const PlMotGroupTbl Pl13C_Mot_Tbl = set_of(plmot_tbl03c);
const PlMotGroupTbl Pl13L_Mot_Tbl = set_of(plmot_tbl03l);
