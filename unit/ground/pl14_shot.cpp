// Unit type 0x14's shots and sub action: with weapon kind 1 the machine gun
// (bursts from the upper body, turning and in the air, and the reload by hand
// that an empty magazine or the jump command starts), with kind 0 the rifle
// (single shots, the same three ways); in lower slot 2 the pose that brings
// the head back to the front. Every shot begun with the blade out draws the
// gun first.
#include "engine/light.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl14.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_init.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl14 {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::body_end;
using pl_common::to_footwork;

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& aim_code(PlWork* u) { return u->obj.timer[1]; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
bool gun_in_hand(const PlWork* u) { return u->weapon_in_hand == 1; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
s32 aim(PlWork* u) { return PlShotMotCk(u, -1); }
void shot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void shot_all(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_SHOT, entry, blend, 0.0f); }
// The upper half lets go (the lower half runs again for a turning shot).
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}
// The gun draw begins: the blade goes out and the stowed gun shows it.
void draw_start(PlWork* u) {
    u->glow_state = 0;
    area(u)->stow_state = kStowDraw;
}
// The gun reaches the hand at upper frame 4 of the draw.
void draw_at4(PlWork* u, bool rifle) {
    if (!PlTime2CkU(u, 4.0f)) return;
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    area(u)->stow_state = kStowNone;
    if (rifle) u->shield_pos = 0;
    else u->glow_state = 0;
}
// The air families' move: drifting while airborne, stopped on landing.
void air_move(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) pl_common::land_stop(u);
}
template <const auto& Table>
void lower_family(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl14 shot phase", u->act_l.phase, pl_level(Table));
}
template <const auto& Table>
void air_family(PlWork* u) {
    air_move(u);
    lower_family<Table>(u);
}
template <const auto& Table>
void upper_family(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl14 shot phase", u->act_u.phase, pl_level(Table));
}

// ---- machine gun ------------------------------------------------------------------------------

constexpr s16 kBurst = 5;
constexpr f32 kInterval = 6.0f;

ObjWork* bullet_shell(ObjWork* o, s32 row) { return Shl02Set(o, row); }
bool bullet(PlWork* u, bool first) {
    const pl_common::GunRound g = {kBulletMuzzle, bullet_shell, kGun.bullet_row, kBulletVib, kBulletLight};
    if (pl_type_trace_on) KX_TRACE("pl14 bullet slot %d row %d", u->cfg.slot, kGun.bullet_row);
    return pl_common::fire_round(u, g, first);
}
bool later_bullet(PlWork* u) { return bullet(u, false); }
const pl_common::Burst kBurstRule = {0x2, 0x200, kInterval, false, later_bullet};

// The first bullet of a burst with its interval; false (after the click)
// with the magazine empty.
bool first_bullet(PlWork* u, f32& clock) {
    if (!bullet(u, true)) return false;
    pl_common::burst_start(u, clock, kBurstRule, kBurst - 1);
    aim_code(u) = s16(aim(u));
    return true;
}
// The draw (phase `xchg`) or the ready motion (phase `ready`) on the upper half.
void gun_up(PlWork* u, u8& ph, u8 xchg, u8 ready, s32 draw_blend) {
    if (!gun_in_hand(u)) {
        ph = xchg;
        draw_start(u);
        shot_u(u, 0, draw_blend);
    } else {
        ph = ready;
        shot_u(u, 1, 8);
    }
}

void norm_machine_init(PlWork* u) {
    if (!u->air_state && pl14_mshl00_magazine(u)) return;
    u->gun_aim = 1;
    gun_up(u, uphase(u), 4, 1, 8);
}
void norm_machine_wait(PlWork* u) {
    if (!PlMotMoveUpper(u)) return;
    uphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
}
void norm_machine_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!first_bullet(u, u->act_clock)) return hand_back(u, 8);
    uphase(u) = 3;
    shot_u(u, 5 + aim_code(u), 0);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_machine_term(PlWork* u) {
    if (count(u) == 0) return PlSetUsyncL(u, 16);
    PlMotMoveUpper(u);
    PlSyncShotMotion(u, 5, 1);
    const pl_common::BurstStep r = pl_common::burst_step(u, u->act_clock, kBurstRule);
    if (r == pl_common::BurstStep::kStop) return hand_back(u, 16);
    if (r == pl_common::BurstStep::kEmpty) return hand_back(u, 8);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_machine_xchg(PlWork* u) {
    PlMotMoveUpper(u);
    draw_at4(u, false);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return PlSetUsyncL(u, kGun.upper_draw_end);
    uphase(u) = 1;
    if (kGun.draw_then_aim) shot_u(u, 2 + aim(u), 8);
    else shot_u(u, 1, 8);
}
const Phase norm_machine_jmp[] = {norm_machine_init, norm_machine_wait, norm_machine_main, norm_machine_term,
                                  norm_machine_xchg};

using Turn = s32 (*)(PlWork*, s32);
// The whole-body shots: the turn toward the target with `t`, both halves
// stepped; true once the upper motion ended.
bool turn_step(PlWork* u, Turn t) {
    GetTargetDir2(u);
    t(u, 1);
    PlMotMoveAll(u);
    return upper_ended(u);
}
// The first bullet of a whole-body burst, the fire motion on both halves or
// on the upper half alone; `empty` ends the family.
void body_fire(PlWork* u, Turn t, bool upper_only, void (*empty)(PlWork*)) {
    if (!turn_step(u, t)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!first_bullet(u, u->act_timer)) return empty(u);
    lphase(u) = 3;
    if (upper_only) shot_u(u, 5 + aim_code(u), 0);
    else shot_all(u, 5 + aim_code(u), 0);
    PlMakeUpCHG_NU(u, 1, 0);
}

void turn_machine_init(PlWork* u) {
    if (pl14_mshl00_magazine(u)) return;
    u->gun_aim = 1;
    gun_up(u, lphase(u), 4, 1, 8);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
}
void turn_machine_turn(PlWork* u) {
    if (!turn_step(u, PlMoveDirY)) return;
    lphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
    PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void ground_empty(PlWork* u) { to_footwork(u, 8); }
void turn_machine_main(PlWork* u) { body_fire(u, PlMoveDirY, false, ground_empty); }
void turn_machine_term(PlWork* u) { pl_common::body_burst(u, kBurstRule, 5, 1, false, false); }
void turn_machine_xchg(PlWork* u) {
    const bool ended = turn_step(u, PlMoveDirY);
    draw_at4(u, false);
    if (!ended) return;
    if (!has_target(u)) return to_footwork(u, kGun.turn_draw_end);
    lphase(u) = 1;
    shot_u(u, 1, 8);
}
const Phase turn_machine_jmp[] = {turn_machine_init, turn_machine_turn, turn_machine_main, turn_machine_term,
                                  turn_machine_xchg};

void jump_machine_init(PlWork* u) {
    u->gun_aim = 1;
    gun_up(u, lphase(u), 4, 1, 8);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void jump_machine_turn(PlWork* u) {
    if (!turn_step(u, PlJumpDirY)) return;
    lphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
}
void air_empty8(PlWork* u) { body_end(u, 8, true); }
void jump_machine_main(PlWork* u) { body_fire(u, PlJumpDirY, true, air_empty8); }
void jump_machine_term(PlWork* u) { pl_common::body_burst(u, kBurstRule, 5, 1, false, true); }
void jump_machine_xchg(PlWork* u) {
    const bool ended = turn_step(u, PlJumpDirY);
    draw_at4(u, false);
    if (!ended) return;
    if (!has_target(u)) return air_empty8(u);
    lphase(u) = 1;
    shot_u(u, 1, 8);
}
const Phase jump_machine_jmp[] = {jump_machine_init, jump_machine_turn, jump_machine_main, jump_machine_term,
                                  jump_machine_xchg};

// ---- the reload -------------------------------------------------------------------------------

constexpr u32 kHeldMain = 0x200;

// The magazine filled to the capacity of the unit's weapon record (the
// campaign's by weapon level); in link play a block without reload keeps its
// rounds. Only the rounds are written.
void refill(PlWork* u) {
    const s32 index = u->cfg.unit_type * kVariants + (u->cfg.variant < kVariants ? u->cfg.variant : 0);
    PlWeaponWork& w = u->weapon[0];
    if (Sys2->game_kind == 2) {
        const s32 level = u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0;
        w.rounds = PlWeaponParam1[index][level].main_capacity;
    } else if (!(Sys2->game_kind == 4 && w.kind == 2)) {
        w.rounds = PlWeaponParam[index]->main_capacity;
    }
    if (pl_type_trace_on) KX_TRACE("pl14 refill slot %d rounds %d", u->cfg.slot, w.rounds);
}
void spcl_machine_init(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    count(u) = 0;
    refill(u);
    if (!gun_in_hand(u)) {
        lphase(u) = 2;
        draw_start(u);
        shot_all(u, 0, 8);
    } else {
        lphase(u) = 1;
        shot_all(u, kReloadMotion, 8);
    }
}
void spcl_machine_xchg(PlWork* u) {
    turn_step(u, kGun.reload_air_turn ? PlJumpDirY : PlMoveDirY);
    draw_at4(u, false);
    if (!upper_ended(u)) return;
    lphase(u) = 1;
    shot_all(u, kReloadMotion, 8);
}
// The fresh magazine in hand between upper frames 7 and 25; a reload begun
// by an empty magazine counts main-weapon requests from frame 4, and any
// request (or the button held at the end) flows into a burst.
void spcl_machine_main(PlWork* u) {
    if (u->act_l.action == 4 && u->mot_u.key_time >= 4.0f)
        count(u) = s16(count(u) + PlComboSwCk(u, 0, 0.0f, 32.0f, 2));
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 7.0f)) area(u)->mag_in_hand = 1;
    if (PlTime2CkU(u, 25.0f)) area(u)->mag_in_hand = 0;
    if (!upper_ended(u)) return;
    if (u->cmd & kHeldMain) count(u)++;
    if (count(u) == 0) return to_footwork(u, 8);
    u->lower_again = 1;
    if (PlShotMotCk(u, 1) >= 0) {
        PlAttackSet(u, kGun.turn_dat, 1);
    } else {
        PlAttackSet(u, kGun.turn_dat, 0);
        PlSetFWorkL(u, 8);
    }
}
const Phase spcl_machine_jmp[] = {spcl_machine_init, spcl_machine_main, spcl_machine_xchg};

// ---- rifle ------------------------------------------------------------------------------------

// One rifle shot: false, after the click, with no round left.
bool rifle_shot(PlWork* u) {
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        return false;
    }
    if (pl_type_trace_on) KX_TRACE("pl14 rifle slot %d row %d", u->cfg.slot, kGun.rifle_row);
    MuzzleFlashSet(o, kRifleMuzzle);
    Shl01Set(o, kGun.rifle_row);
    pi_voice_set(o, 0);
    cpEntryPlight3(kRifleLight, u->cfg.slot);
    return true;
}

void norm_rifle_init(PlWork* u) {
    u->gun_aim = 0;
    gun_up(u, uphase(u), 4, 1, 8);
}
void norm_rifle_wait(PlWork* u) { norm_machine_wait(u); }
void norm_rifle_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!rifle_shot(u)) return hand_back(u, 12);
    uphase(u) = 3;
    shot_u(u, 5 + aim(u), 0);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_rifle_term(PlWork* u) {
    if (PlMotMoveUpper(u)) return hand_back(u, 24);
    PlSyncShotMotion(u, 5, 1);
}
void norm_rifle_xchg(PlWork* u) {
    PlMotMoveUpper(u);
    draw_at4(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return PlSetUsyncL(u, 12);
    uphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
}
const Phase norm_rifle_jmp[] = {norm_rifle_init, norm_rifle_wait, norm_rifle_main, norm_rifle_term, norm_rifle_xchg};

// The end of a whole-body rifle shot: in the air the fall (jump shot), else
// footwork.
template <bool Air>
void rifle_end(PlWork* u, s32 blend) {
    body_end(u, blend, Air);
}
template <bool Air>
void rifle_main(PlWork* u, Turn t) {
    if (!turn_step(u, t)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!rifle_shot(u)) return rifle_end<Air>(u, 12);
    lphase(u) = 3;
    shot_u(u, 5 + aim(u), 0);
    PlMakeUpCHG_NU(u, 1, 0);
}
template <bool Air>
void rifle_term(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) rifle_end<Air>(u, 24);
}

void turn_rifle_init(PlWork* u) {
    u->gun_aim = 0;
    gun_up(u, lphase(u), 4, 1, 8);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
}
void turn_rifle_aim(PlWork* u) {
    lphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
    PlMotSetLower(u, u->weapon_in_hand, 0, 10, 0.0f);
}
void turn_rifle_turn(PlWork* u) {
    if (turn_step(u, PlMoveDirY)) turn_rifle_aim(u);
}
void turn_rifle_main(PlWork* u) { rifle_main<false>(u, PlMoveDirY); }
void turn_rifle_xchg(PlWork* u) {
    const bool ended = turn_step(u, PlJumpDirY);
    draw_at4(u, true);
    if (!ended) return;
    if (!has_target(u)) return to_footwork(u, 12);
    turn_rifle_aim(u);
}
const Phase turn_rifle_jmp[] = {turn_rifle_init, turn_rifle_turn, turn_rifle_main, rifle_term<false>,
                                turn_rifle_xchg};

void jump_rifle_init(PlWork* u) {
    u->gun_aim = 0;
    gun_up(u, lphase(u), 4, 1, 5);
    if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 10, 0.0f);
}
void jump_rifle_turn(PlWork* u) {
    if (!turn_step(u, PlJumpDirY)) return;
    lphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
}
void jump_rifle_main(PlWork* u) { rifle_main<true>(u, PlJumpDirY); }
void jump_rifle_xchg(PlWork* u) {
    const bool ended = turn_step(u, PlJumpDirY);
    draw_at4(u, true);
    if (!ended) return;
    if (!has_target(u)) return rifle_end<true>(u, 12);
    lphase(u) = 2;
    shot_u(u, 2 + aim(u), 8);
}
const Phase jump_rifle_jmp[] = {jump_rifle_init, jump_rifle_turn, jump_rifle_main, rifle_term<true>,
                                jump_rifle_xchg};

// ---- weapon dispatch --------------------------------------------------------------------------

const Phase mshlU_00_jmp[] = {upper_family<norm_machine_jmp>, upper_family<norm_machine_jmp>,
                              upper_family<norm_machine_jmp>, upper_family<norm_machine_jmp>,
                              upper_family<norm_machine_jmp>};
const Phase mshlL_00_jmp[] = {lower_family<turn_machine_jmp>, lower_family<turn_machine_jmp>,
                              air_family<jump_machine_jmp>, lower_family<spcl_machine_jmp>,
                              lower_family<spcl_machine_jmp>};
const Phase mshlU_01_jmp[] = {upper_family<norm_rifle_jmp>, upper_family<norm_rifle_jmp>,
                              upper_family<norm_rifle_jmp>};
const Phase mshlL_01_jmp[] = {lower_family<turn_rifle_jmp>, lower_family<turn_rifle_jmp>,
                              air_family<jump_rifle_jmp>};

}  // namespace

s32 pl14_mshl00_magazine(PlWork* u) {
    if (u->weapon[0].rounds != 0) return 0;
    u->lower_again = 1;
    PlAttackSet(u, kGun.spcl_dat, 0);
    if (pl_type_trace_on) KX_TRACE("pl14 magazine empty slot %d", u->cfg.slot);
    return 1;
}

void atck_mshlU_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl14 machine gun action", u->act_u.action, pl_level(mshlU_00_jmp));
}
void atck_mshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl14 machine gun action", u->act_l.action, pl_level(mshlL_00_jmp));
}
void atck_mshlU_01(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl14 rifle action", u->act_u.action, pl_level(mshlU_01_jmp));
}
// A rifle has no reload: action 3 (the machine gun's reload row, which the
// rifle meets in space) runs footwork through the bounded dispatch.
void atck_mshlL_01(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl14 rifle action", u->act_l.action, pl_level(mshlL_01_jmp));
}

// ---- the sub action ---------------------------------------------------------------------------

constexpr f32 kHeadEase = 0.9f;

void sshl_init(PlWork* u) {
    u->act_l.phase = 1;
    u->face_mode = -1;
    PlMotSetAll(u, MOT_SHOT, kSubMotion, 4, 0.0f);
}
// The head eased back to the front while the pose plays.
void sshl_main(PlWork* u) {
    if (PlMotMoveAll(u)) {
        u->face_mode = 0;
        PlSetFWorkL(u, u->weapon_in_hand == 1 ? 6 : 4);
        PlSetFWorkU(u);
        return;
    }
    u->head_x = s32(f32(u->head_x) * kHeadEase);
    u->head_y = s32(f32(u->head_y) * kHeadEase);
}

}  // namespace pl14
