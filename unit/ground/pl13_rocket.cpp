// Unit type 0x13's rocket launcher (weapon kind 4): each firing motion
// launches two rockets from two successive tubes of six, a fire request
// during it repeats the pair; aimed by the chest alone. The tube that fires
// next lives in the type area and goes on from shot to shot.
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
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl13 {
namespace {

using Phase = void (*)(PlWork*);

constexpr s32 kTubes = 6, kFlashBase = 100, kMissileBase = 48, kVib = 14, kLight = 5;
constexpr s32 kDraw = 0, kReady = 1, kFire = 2, kRecover = 3, kAirReady = 4, kAirFire = 5, kAirRecover = 6;
constexpr f32 kTurnTime = 15.0f, kSecondFrame = 6.0f, kRepeatTo = 17.0f;

u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }

// One rocket from the next tube; false, after the click, with the launcher empty.
bool pl13_mshl04_shot_check(PlWork* u) {
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, kMainMag)) {
        CpSnd_tamagire(o);
        KX_TRACE("pl13 rocket slot %d empty", u->cfg.slot);
        return false;
    }
    Pl13Area* a = area(u);
    const s32 tube = a->rocket_tube >= 0 && a->rocket_tube < kTubes ? a->rocket_tube : 0;
    MuzzleFlashSet(o, kFlashBase + tube);
    Shl1dSet(o, kMissileBase + tube);
    pi_voice_set(o, 0);
    VibReq(u->cfg.slot, kVib);
    a->rocket_tube = s8((tube + 1) % kTubes);
    cpEntryPlight3(kLight, u->cfg.slot);
    KX_TRACE("pl13 rocket slot %d tube %d flash %d shell %d light %d rounds %d", u->cfg.slot, tube, kFlashBase + tube,
             kMissileBase + tube, kLight, u->weapon[kMainMag].rounds);
    return true;
}
// The chest aims alone (no chest yaw); channel 1 turning and aiming, 0 firing.
void aim_step(PlWork* u, s32 c) {
    PlChestDir(u, c);
    u->chest_yaw = 0;
    PlHandIKAdj(u, 1, c);
    PlGripAdj(u, 1, c);
}

// The ground and the jump family differ in their turn, their motions in the
// air and their ends.
struct Body {
    s32 (*turn)(PlWork* u, s32 selector);
    bool jump;
};
constexpr Body kNorm = {PlMoveDirY, false}, kJump = {PlJumpDirY, true};
bool in_air(const PlWork* u, const Body& b) { return b.jump && u->air_state; }
s32 fire_mot(const PlWork* u, const Body& b) { return in_air(u, b) ? kAirFire : kFire; }
void ready(PlWork* u, const Body& b) {
    lphase(u) = 1;
    u->act_timer = kTurnTime;
    if (in_air(u, b)) PlMotSetAll(u, MOT_SHOT, kAirReady, 9, 0.0f);
    else PlMotSetAll(u, MOT_SHOT, kReady, 3, 0.0f);
}
// The end when the launcher was empty at the first rocket or the draw found
// no target, and at the end of the recovery.
void empty_end(PlWork* u, const Body& b) {
    if (in_air(u, b)) pl_common::to_fall(u, 7);
    else pl_common::to_footwork(u, 5);
}
void face(PlWork* u, const Body& b) {
    GetTargetDir2(u);
    b.turn(u, 1);
    PlMotMoveAll(u);
}

template <const Body& B>
void rocket_init(PlWork* u) {
    if (!B.jump) u->obj.speed = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    u->gun_aim = 0;
    if (u->weapon_in_hand == 1) return ready(u, B);
    lphase(u) = 5;
    draw_start(u);
    if (in_air(u, B)) {
        PlMotSetUpper(u, MOT_SHOT, kDraw, 5, 0.0f);
        PlMotSetLower(u, MOT_SHOT, kAirRecover, 8, 0.0f);
    } else {
        PlMotSetAll(u, MOT_SHOT, kDraw, 5, 0.0f);
    }
}
template <const Body& B>
void rocket_turn(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (B.turn(u, 1) == 1 || u->act_timer <= 0.0f) lphase(u) = 2;
    aim_step(u, 1);
}
template <const Body& B>
void rocket_main(PlWork* u) {
    face(u, B);
    if (!u->mot_u.status) return aim_step(u, 1);
    aim_step(u, 0);
    PlMotSetAll(u, MOT_SHOT, fire_mot(u, B), 0, 0.0f);
    if (!pl13_mshl04_shot_check(u)) return empty_end(u, B);
    lphase(u) = 3;
    count(u) = 0;
}
template <const Body& B>
void rocket_shot(PlWork* u) {
    count(u) = s16(count(u) + PlComboSwCk(u, 1, 0.0f, kRepeatTo, 2));
    face(u, B);
    if (!u->mot_u.status) {
        if (PlTime2CkU(u, kSecondFrame)) pl13_mshl04_shot_check(u);
        return aim_step(u, 0);
    }
    if (count(u) != 0) {
        aim_step(u, 0);
        count(u) = 0;
        if (pl13_mshl04_shot_check(u)) return PlMotSetAll(u, MOT_SHOT, fire_mot(u, B), 0, 0.0f);
    }
    lphase(u) = 4;
    PlMotSetAll(u, MOT_SHOT, in_air(u, B) ? kAirRecover : kRecover, 0, 0.0f);
}
template <const Body& B>
void rocket_term(PlWork* u) {
    if (!PlMotMoveAll(u)) return;
    if (in_air(u, B)) pl_common::to_fall(u, 15);
    else pl_common::to_footwork(u, 10);
}
template <const Body& B>
void rocket_xchg(PlWork* u) {
    face(u, B);
    if (PlTime2CkU(u, 4.0f)) draw_frame(u);
    if (!u->mot_u.status) return;
    if (u->lock_target) return ready(u, B);
    empty_end(u, B);
}

template <const Body& B>
void rocket_family(PlWork* u) {
    static constexpr Phase jmp[] = {rocket_init<B>, rocket_turn<B>, rocket_main<B>, rocket_shot<B>,
                                    rocket_term<B>, rocket_xchg<B>};
    pl_dispatch(u, PlHalf::kLower, B.jump ? "jump_rocket phase" : "norm_rocket phase", s8(lphase(u)), pl_level(jmp));
}
void norm_rocket(PlWork* u) { rocket_family<kNorm>(u); }
void jump_rocket(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) pl_common::land_stop(u);
    }
    rocket_family<kJump>(u);
}
const Phase atck_mshlL_04_jmp[] = {norm_rocket, jump_rocket};

}  // namespace

void atck_mshlL_04(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_04 action", s8(u->act_l.action), pl_level(atck_mshlL_04_jmp));
}

}  // namespace pl13
