// Unit type 0x00: hooks and the dispatch of the main weapon on the weapon set.
#include "battle/one_work.h"
#include "world/set_parts.h"
#include "engine/system_work.h"
#include "unit/ground/pl00.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/hammer.h"
#include "weapons/shells/shl00.h"

namespace {

// Gate for the mission-specific set-ups below: a player's unit, or a unit in another game kind,
// keeps the normal shield, parts and hand models.
bool campaign_cpu(const PlWork* u) { return Sys2->game_kind == 2 && u->cfg.cpu_pilot; }
// Faction and number are compared together, since a number alone does not pick the mission: number
// 1 counts below for faction 1 only.
bool mission(s8 faction, s16 no) { return OneWork.faction == faction && OneWork.mission_no == no; }
// Bit 0x2 is cleared when the legs finish an attack and bit 0x1 when the upper half does, so this
// stays true until both halves are done.
bool attacking(const PlWork* u) { return (u->act_flags & 0x3) != 0; }
// The second blade goes back: the normal hand, its light off, the hand part shown.
void second_blade_away(PlWork* u) {
    // Without this test the calls made outside an attack would overwrite whatever other hand model
    // is set.
    if (u->hand_model[0] != 6 && !(u->glow_state & 0x10)) return;
    u->hand_model[0] = 1;
    u->glow_state &= ~0x10;
    u->part_bits |= kPl00HandBit;
}

}  // namespace

void Pl00_SetUp(PlWork* u) {
    for (s32 flame = 0; flame < 6; flame++) BoostSet(u, flame);
    Shl00Set(&u->obj, &u->obj, 0);
    Shl00Set(&u->obj, &u->obj, 1);
    // Variant 2 passes 0 and variant 3 passes 1; hammer_obj is not assigned for variants 0 and 1.
    if (u->cfg.variant >= 2) pl00_private(u)->hammer_obj = Shl15Set(u, u->cfg.variant - 2);
    const bool no_shield = campaign_cpu(u) && (mission(0, 104) || mission(0, 72) || mission(1, 1) || mission(1, 92));
    if (!no_shield) Set05Set(u, 0);
}

// The three resets apply to each unit of this type; what follows the early return is for campaign
// CPU units in four particular missions.
void Pl00_Init(PlWork* u) {
    Pl00Private* p = pl00_private(u);
    pl_head(u)->scripted_lie = 0;
    p->hammer_cmd = 0;
    p->shield_lost = 0;
    if (!campaign_cpu(u)) return;
    if (mission(0, 104) || mission(1, 92)) {
        u->part_bits = 0x7ff704;
        // This is a different bit from kPl00HammerRefuse (0x02), so the clearing in
        // Pl00_EffMoveAfter leaves it standing.
        u->attack_lock |= 0x04;
    } else if (mission(0, 72)) {
        u->part_bits = 0xffff04;
    } else if (mission(1, 1)) {
        // The lie and its length are the damage reaction's scripted-lie
        // fields, which the get-up reaction counts down.
        pl_head(u)->scripted_lie = 1;
        pl_head(u)->lie_timer = 2310.0f;
        u->obj.hit_off = 1;
        u->invul_time = 10.0f;
        u->obj.dmg_kind = 13;
        // The mask keeps bits 9, 10, 11 and 15 and drops the two low attack bits, so attacking()
        // is false while the unit lies there.
        u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000);
        u->hand_model[0] = 1;
        u->hand_model[1] = 4;
        u->weapon[0].kind = 2;
        u->weapon[0].rounds = 0;
        PlActSetL(u, 48);
        PlActSetU(u, 48);
        PlMotSetAll(u, MOT_DAMAGE, 58, 0, 0.0f);
        PlMotSetAll(u, MOT_DAMAGE, 58, 120, 0.0f);
        u->floor_mode = 0;
    }
}

void Pl00_EffMoveBefore(PlWork*) {}

void Pl00_EffMoveAfter(PlWork* u) {
    // catch_test and hammer_after also lift this refusal, but an attack cut short reaches neither;
    // here it goes as soon as the command is back to 0.
    if (pl00_private(u)->hammer_cmd == 0) u->attack_lock &= ~kPl00HammerRefuse;
    if (!attacking(u)) {
        u->obj.defence_mask &= ~kPl00SpinHit;
        second_blade_away(u);
    }
    if (campaign_cpu(u) && mission(1, 1) && !Sys->space_stage && u->weapon_in_hand == 1) {
        u->hand_model[0] = 1;
        u->hand_model[1] = 4;
    }
}

// A hit can break off an attack at any phase, so the spin's hit flag and the second blade are
// taken away here instead of by the attack's own ending.
void Pl00_DamageInit(PlWork* u) {
    u->obj.defence_mask &= ~kPl00SpinHit;
    second_blade_away(u);
    // weapon_in_hand 0 is the blade: it gives weapon_set 1 and glow_state 1, while a gun or hammer
    // in hand gives 0 for both. The whole glow state is replaced, not just one bit.
    const u8 blade = u->weapon_in_hand == 0 ? 1 : 0;
    u->weapon_set = blade;
    u->glow_state = blade;
}

// ---- dispatch ---------------------------------------------------------------------------------

void pl00_refuse_lower(PlWork* u) {
    if (u->air_state) {
        PlSetFallL(u);
        PlSetFallU(u);
    } else {
        PlSetFWorkL(u, 8);
        PlSetFWorkU(u);
    }
}
void pl00_refuse_upper(PlWork* u) { PlSetUsyncL(u, 8); }

namespace {

using Fn = void (*)(PlWork*);
constexpr Fn kNo = nullptr;
// By weapon set (kind 4 takes the rifle's), then by the action byte.
const Fn atck_mshlU_00[5] = {norm_rifle, norm_rifle, norm_rifle, kNo, kNo};
// The shot rows in pl00_data.cpp use action 1 for the turning shot and 2 for the air and swimming
// shots, which select these entries.
const Fn atck_mshlL_00[5] = {turn_rifle, turn_rifle, jump_rifle, kNo, kNo};
const Fn atck_mshlU_01[5] = {norm_bazooka, norm_bazooka, norm_bazooka, kNo, kNo};
const Fn atck_mshlL_01[5] = {turn_bazooka, turn_bazooka, jump_bazooka, kNo, kNo};
// Actions 0 and 1 are the ground and air throw, 2 and 3 the ground and air spin; 4 is set by the
// hammer code itself when the legs finish first.
const Fn atck_mshlU_02[5] = {norm_hammer, jump_hammer, norm_hammer, jump_hammer, hammer_after};
const Fn atck_mshlL_02[5] = {norm_hammer, jump_hammer, norm_hammer, jump_hammer, hammer_after};
const Fn* const atck_mshlU_jmp[5] = {atck_mshlU_00, atck_mshlU_01, atck_mshlU_02, atck_mshlU_02, atck_mshlU_00};
const Fn* const atck_mshlL_jmp[5] = {atck_mshlL_00, atck_mshlL_01, atck_mshlL_02, atck_mshlL_02, atck_mshlL_00};

// Both indices are checked before the tables are read: variant 5 or action 5 gives null, which the
// callers treat like an empty slot and answer with the refusal.
Fn pick(const Fn* const (&set)[5], u8 kind, u8 action) {
    if (kind >= 5 || action >= 5) return kNo;
    return set[kind][action];
}

}  // namespace

void pl00U_atck_mshl(PlWork* u) {
    const Fn f = pick(atck_mshlU_jmp, u->cfg.variant, u->act_u.action);
    if (f) f(u);
    else pl00_refuse_upper(u);
}
void pl00L_atck_mshl(PlWork* u) {
    const Fn f = pick(atck_mshlL_jmp, u->cfg.variant, u->act_l.action);
    if (f) f(u);
    else pl00_refuse_lower(u);
}
