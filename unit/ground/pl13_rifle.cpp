// Unit type 0x13's rifle (weapon kind 0) and bazooka (kind 2): one round per
// shot from the upper body, with the whole body turning to the target, and
// in the air. The two sets share their families; the table below holds
// where they differ.
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl13 {
namespace {

using Phase = void (*)(PlWork*);

// One row of differences between the two guns. The families take a row as a template reference, so
// each gun gets its own phase tables, and a new difference belongs here as a field, not as a test
// for the gun inside a phase.
struct Gun {
    const char* name;
    s32 flash;
    ObjWork* (*shell)(ObjWork* o, s32 row);
    s32 row;
    s32 vib;               // 0: no shake
    s32 light;
    u8 gun_aim;
    s32 blend;             // ready and aim
    bool shield_at_draw;   // the draw frame puts the shield to position 0
    bool norm_draw_end_footwork;   // the upper shot's draw without a target ends both halves
    s32 turn_draw_blend;
    bool turn_legs_by_hand;        // the turning shot's legs in group weapon_in_hand (else 0)
    bool turn_step_first;          // the turn phase steps the motion before turning
    s32 air_legs_blend;
};
constexpr Gun kRifleGun = {"rifle", 97, Shl01Set, 137, 0, 1, 0, 8, true, false, 8, true, false, 10};
constexpr Gun kBazookaGun = {"bazooka", 98, Shl05Set, 5, 14, 3, 1, 10, false, true, 4, false, true, 18};

// Motion numbers in MOT_SHOT. Aims start at 2 and fire motions at 5, and aim() is added to either:
// an offset of 1 plays motion 3, then 6. The offset is asked for again at the shot, so the fire
// motion follows the aim of that moment.
constexpr s32 kDraw = 0, kReady = 1, kAim = 2, kFire = 5;
constexpr s32 kEmptyEnd = 12, kShotEnd = 24, kDrawBlend = 8, kAirDrawBlend = 5;

// uphase and lphase return references, so assigning to them changes the phase byte that the next
// dispatch reads. The upper family owns the one in act_u, the whole-body families the one in
// act_l.
u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s32 aim(PlWork* u) { return PlShotMotCk(u, -1); }
void shot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }

// The round, after the weapon check took it; false, after the click, with
// the weapon empty.
bool shot(PlWork* u, const Gun& g) {
    ObjWork* o = &u->obj;
    // The check comes before all effects, so an empty weapon gives only the click: no flash,
    // shell, shake or light.
    if (!PlWeaponCheck(u, kMainMag)) {
        CpSnd_tamagire(o);
        KX_TRACE("pl13 %s slot %d empty", g.name, u->cfg.slot);
        return false;
    }
    MuzzleFlashSet(o, g.flash);
    g.shell(o, g.row);
    pi_voice_set(o, 0);
    if (g.vib) VibReq(u->cfg.slot, g.vib);
    cpEntryPlight3(g.light, u->cfg.slot);
    KX_TRACE("pl13 %s slot %d flash %d shell %d light %d rounds %d", g.name, u->cfg.slot, g.flash, g.row, g.light,
             u->weapon[kMainMag].rounds);
    return true;
}
// Called in each update of a draw, after the motion step, and acts only when the upper motion's
// time check for frame 4 answers.
void draw_step(PlWork* u, const Gun& g) {
    if (!PlTime2CkU(u, 4.0f)) return;
    draw_frame(u);
    if (g.shield_at_draw) u->shield_pos = 0;
}
// Takes turn_shot over into lower_again before the upper half is handed back. Both the empty shot
// and the finished one end here; a draw that finds no target does not.
void upper_end(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}
// Ready (or draw) on the upper body; the next phases.
void ready_or_draw(PlWork* u, const Gun& g, u8& phase, s32 draw_blend) {
    // Set on both paths, so a shot that has to draw first has the same gun_aim value as one that
    // starts with the gun in hand.
    u->gun_aim = g.gun_aim;
    if (u->weapon_in_hand == 0) {
        // 4 and 1 are positions in the caller's jmp table: the draw, and the wait or turn on the
        // ready motion. The phase is passed by reference because the upper family keeps it in
        // act_u and the others in act_l.
        phase = 4;
        draw_start(u);
        shot_u(u, kDraw, draw_blend);
    } else {
        phase = 1;
        shot_u(u, kReady, g.blend);
    }
}

// ---- from the upper body ----------------------------------------------------------------------

template <const Gun& G>
void norm_init(PlWork* u) { ready_or_draw(u, G, uphase(u), kDrawBlend); }
template <const Gun& G>
void norm_wait(PlWork* u) {
    // Stays on the ready motion until the step reports its end, and only then picks the aim.
    if (!PlMotMoveUpper(u)) return;
    uphase(u) = 2;
    shot_u(u, kAim + aim(u), G.blend);
}
template <const Gun& G>
void norm_main(PlWork* u) {
    PlMotMoveUpper(u);
    // While the aim motion runs, the turn request and the make-up call are repeated every update;
    // the round leaves in the update in which the motion ends.
    if (!u->mot_u.status) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // An empty weapon leaves from here without a fire motion, by the short blend of 12 instead of
    // 24.
    if (!shot(u, G)) return upper_end(u, kEmptyEnd);
    uphase(u) = 3;
    // Blend 0 starts the fire motion at once, in the same update as the round.
    shot_u(u, kFire + aim(u), 0);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
template <const Gun& G>
void norm_term(PlWork* u) {
    PlMotMoveUpper(u);
    if (u->mot_u.status) return upper_end(u, kShotEnd);
    // Runs in every update until the fire motion ends, not just once after the shot.
    PlSyncShotMotion(u, 5, 1);
}
template <const Gun& G>
void norm_xchg(PlWork* u) {
    PlMotMoveUpper(u);
    draw_step(u, G);
    if (!u->mot_u.status) return;
    // With a target the draw goes straight to phase 2; the ready motion of phase 1 is skipped.
    if (u->lock_target) {
        uphase(u) = 2;
        return shot_u(u, kAim + aim(u), G.blend);
    }
    if (G.norm_draw_end_footwork) pl_common::to_footwork(u, kEmptyEnd);
    else PlSetUsyncL(u, kEmptyEnd);
}
template <const Gun& G>
void norm_gun(PlWork* u) {
    // The position in this table is the phase number that the phases write themselves, so
    // reordering it means changing those numbers too.
    static constexpr Phase jmp[] = {norm_init<G>, norm_wait<G>, norm_main<G>, norm_term<G>, norm_xchg<G>};
    pl_dispatch(u, PlHalf::kUpper, "norm_gun phase", s8(uphase(u)), pl_level(jmp));
}

// ---- with the whole body -----------------------------------------------------------------------

void legs_after_turn(PlWork* u, const Gun& g) {
    // The rifle uses weapon_in_hand itself as the motion group, so 1 plays motion 0 of group 1;
    // the bazooka stays in MOT_COMMON.
    PlMotSetLower(u, g.turn_legs_by_hand ? u->weapon_in_hand : s32(MOT_COMMON), 0, 10, 0.0f);
}
template <const Gun& G>
void turn_init(PlWork* u) {
    ready_or_draw(u, G, lphase(u), G.turn_draw_blend);
    // Only the legs get the turning motion; the upper body keeps the ready or draw motion set just
    // before.
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
}
template <const Gun& G>
void turn_turn(PlWork* u) {
    // The bazooka steps its motion before the turn, the rifle after it. Exactly one of the two
    // calls runs, so the motion never advances twice in an update.
    if (G.turn_step_first) PlMotMoveAll(u);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    if (!G.turn_step_first) PlMotMoveAll(u);
    if (!u->mot_u.status) return;
    lphase(u) = 2;
    shot_u(u, kAim + aim(u), G.blend);
    legs_after_turn(u, G);
}
// The aim ended: the shot; `air` ends an empty one by the fall in the air.
template <const Gun& G>
void body_fire(PlWork* u, s32 (*turn)(PlWork*, s32), bool air) {
    // Shared by ground and air, which pass their own turn function. The body goes on turning
    // through the aim, including the update in which the round leaves.
    GetTargetDir2(u);
    turn(u, 1);
    PlMotMoveAll(u);
    if (!u->mot_u.status) return PlMakeUpCHG_NU(u, 1, 1);
    if (!shot(u, G)) return pl_common::body_end(u, kEmptyEnd, air);
    lphase(u) = 3;
    shot_u(u, kFire + aim(u), 0);
    PlMakeUpCHG_NU(u, 1, 0);
}
template <const Gun& G>
void turn_main(PlWork* u) { body_fire<G>(u, PlMoveDirY, false); }
template <const Gun& G>
void turn_term(PlWork* u) {
    PlMotMoveAll(u);
    if (u->mot_u.status) pl_common::to_footwork(u, kShotEnd);
}
template <const Gun& G>
void turn_xchg(PlWork* u) {
    GetTargetDir2(u);
    // The draw turns by PlJumpDirY here too, unlike the turn and aim phases of this family.
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    draw_step(u, G);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return pl_common::to_footwork(u, kEmptyEnd);
    lphase(u) = 2;
    shot_u(u, kAim + aim(u), G.blend);
    // The legs are still on the turning motion from turn_init, so they are changed together with
    // the aim.
    legs_after_turn(u, G);
}
template <const Gun& G>
void turn_gun(PlWork* u) {
    static constexpr Phase jmp[] = {turn_init<G>, turn_turn<G>, turn_main<G>, turn_term<G>, turn_xchg<G>};
    pl_dispatch(u, PlHalf::kLower, "turn_gun phase", s8(lphase(u)), pl_level(jmp));
}

template <const Gun& G>
void jump_init(PlWork* u) {
    ready_or_draw(u, G, lphase(u), kAirDrawBlend);
    // Legs get the air motion only while air_state is set; otherwise they keep what they play.
    if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, G.air_legs_blend, 0.0f);
}
template <const Gun& G>
void jump_turn(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (!u->mot_u.status) return;
    lphase(u) = 2;
    // No new leg motion here, unlike turn_turn: the legs keep the one they have.
    shot_u(u, kAim + aim(u), G.blend);
}
template <const Gun& G>
void jump_main(PlWork* u) { body_fire<G>(u, PlJumpDirY, true); }
template <const Gun& G>
void jump_term(PlWork* u) {
    PlMotMoveAll(u);
    if (u->mot_u.status) pl_common::body_end(u, kShotEnd, true);
}
template <const Gun& G>
void jump_xchg(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    draw_step(u, G);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return pl_common::body_end(u, kEmptyEnd, true);
    lphase(u) = 2;
    shot_u(u, kAim + aim(u), G.blend);
}
template <const Gun& G>
void jump_gun(PlWork* u) {
    static constexpr Phase jmp[] = {jump_init<G>, jump_turn<G>, jump_main<G>, jump_term<G>, jump_xchg<G>};
    // Movement and landing come before the phase. A landing does not end the shot: land_stop runs
    // and the current phase is still dispatched in the same update.
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) pl_common::land_stop(u);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_gun phase", s8(lphase(u)), pl_level(jmp));
}

const Phase atck_mshlU_01_jmp[] = {norm_gun<kRifleGun>, norm_gun<kRifleGun>, norm_gun<kRifleGun>};
// Indexed by the action byte: 0 and 1 turn the whole body, 2 is the shot in the air. The upper
// table has the same family in all three places.
const Phase atck_mshlL_01_jmp[] = {turn_gun<kRifleGun>, turn_gun<kRifleGun>, jump_gun<kRifleGun>};
const Phase atck_mshlU_02_jmp[] = {norm_gun<kBazookaGun>, norm_gun<kBazookaGun>, norm_gun<kBazookaGun>};
const Phase atck_mshlL_02_jmp[] = {turn_gun<kBazookaGun>, turn_gun<kBazookaGun>, jump_gun<kBazookaGun>};

}  // namespace

// Dispatch has two levels: the action byte picks the family here, then the family picks the phase.
// The upper entries read act_u, the lower ones act_l.
void atck_mshlU_01(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_mshlU_01 action", s8(u->act_u.action), pl_level(atck_mshlU_01_jmp));
}
void atck_mshlL_01(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_01 action", s8(u->act_l.action), pl_level(atck_mshlL_01_jmp));
}
void atck_mshlU_02(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_mshlU_02 action", s8(u->act_u.action), pl_level(atck_mshlU_02_jmp));
}
void atck_mshlL_02(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_02 action", s8(u->act_l.action), pl_level(atck_mshlL_02_jmp));
}

}  // namespace pl13
