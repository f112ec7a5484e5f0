// Unit type 0x13's sub weapon: a rapid-fire gun of the upper body alone. The
// first round leaves 14 frames after the request, each further one 4 frames
// later while the sub weapon is requested again or held, six at most; the
// upper body keeps in step with whatever the legs play.
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl13.h"
#include "unit/pl_act.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl13 {

namespace {
constexpr s32 kPoseStand = 16, kPoseWalk = 17, kAhead = 10;
// Remembers the upper motion, then the leg motion, as group and number. Each is narrowed to s8, so
// a value beyond 127 would no longer match in the comparison with the legs.
void memo_set(Pl13Area* a, s32 gu, s32 nu, s32 gl, s32 nl) {
    a->sub_mot_memo[0] = s8(gu);
    a->sub_mot_memo[1] = s8(nu);
    a->sub_mot_memo[2] = s8(gl);
    a->sub_mot_memo[3] = s8(nl);
}
}  // namespace

// Legs standing or walking give the upper body a firing pose, unless a bazooka or rocket launcher
// is in hand; in other cases the upper body copies the leg motion.
void pl13_sshl_motck(PlWork* u, Pl13Area* a) {
    const PlMotChannel& l = u->mot_l;
    const bool held_gun = (u->cfg.variant == kBazooka || u->cfg.variant == kRocket) && u->weapon_in_hand != 0;
    if (!held_gun && l.group < 2 && (l.motion == 0 || l.motion == 1)) {
        const s32 pose = l.motion == 0 ? kPoseStand : kPoseWalk;
        // Without this return the pose would be started again in every update.
        if (u->mot_u.group == MOT_SHOT && u->mot_u.motion == pose) return;
        memo_set(a, MOT_SHOT, pose, l.group, l.motion);
        // Blend and key time both move on by 10: legs at blend 5 and time 3 give the pose blend 15
        // and time 13.
        PlMotSetUpper(u, MOT_SHOT, pose, l.blend + kAhead, l.key_time + f32(kAhead));
        return;
    }
    // Copies only when the legs have changed since the last memo, so a running copy is not
    // restarted.
    if (a->sub_mot_memo[2] == l.group && a->sub_mot_memo[3] == l.motion) return;
    memo_set(a, l.group, l.motion, l.group, l.motion);
    PlMotSetUpper(u, l.group, l.motion, l.blend, l.key_time);
}

namespace {

using Phase = void (*)(PlWork*, Pl13Area*);
// The two waits add up for the first round: at rate 1 the clock runs out in update 10, then the
// interval's 4 make it update 14.
constexpr f32 kFirstWait = 10.0f, kInterval = 4.0f;
constexpr s16 kRounds = 6;
constexpr s32 kFlash = 95, kShell = 144, kVoice = 1, kSound = 4, kLight = 0, kVib = 12, kEnd = 10;
constexpr u32 kCmdSubHeld = 0x400;

s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& count2(PlWork* u) { return u->obj.timer[1]; }

void round(PlWork* u) {
    ObjWork* o = &u->obj;
    MuzzleFlashSet(o, kFlash);
    Shl02Set(o, kShell);
    pi_voice_set(o, kVoice);
    CpSnd_pl_vo(o, kSound);
    cpEntryPlight3(kLight, u->cfg.slot);
    VibReq(u->cfg.slot, kVib);
    KX_TRACE("pl13 vulcan slot %d flash %d shell %d sound %d light %d rounds %d legs %d/%d pose %d/%d", u->cfg.slot,
             kFlash, kShell, kSound, kLight, u->weapon[kSubMag].rounds, u->mot_l.group, u->mot_l.motion,
             u->mot_u.group, u->mot_u.motion);
}

void vulcan_main(PlWork* u, Pl13Area* a) {
    PlMotMoveUpper(u);
    pl13_sshl_motck(u, a);
    // The clock runs by the motion rate, so at rate 0.5 the wait takes twice as many updates.
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) return;
    u->act_u.phase = 2;
    u->act_clock = kInterval;
    count(u) = kRounds;
    count2(u) = 0;
}
void vulcan_init(PlWork* u, Pl13Area* a) {
    u->act_u.phase = 1;
    u->act_clock = kFirstWait;
    memo_set(a, u->mot_u.group, u->mot_u.motion, u->mot_l.group, u->mot_l.motion);
    // The first update already counts towards the wait. The memo must be set before, as the motion
    // check compares against it.
    vulcan_main(u, a);
}
void vulcan_term(PlWork* u, Pl13Area* a) {
    PlMotMoveUpper(u);
    pl13_sshl_motck(u, a);
    // Presses count in any update, the held button only when a round is due.
    if (u->cmd & kCmdSub) count2(u)++;
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) return;
    if (u->cmd & kCmdSubHeld) count2(u)++;
    if (!PlWeaponCheck(u, kSubMag)) {
        CpSnd_tamagire(&u->obj);
        KX_TRACE("pl13 vulcan slot %d empty", u->cfg.slot);
        return PlSetUsyncL(u, kEnd);
    }
    round(u);
    // The sixth round ends the burst, as does an interval without a request, so a single tap fires
    // one round.
    if (--count(u) == 0 || count2(u) == 0) return PlSetUsyncL(u, kEnd);
    u->act_clock = kInterval;
    count2(u) = 0;
}
const Phase pl13U_atck_sshl_jmp[] = {vulcan_init, vulcan_main, vulcan_term};

}  // namespace

void sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl13U_atck_sshl phase", s8(u->act_u.phase), pl_level(pl13U_atck_sshl_jmp), area(u));
}

}  // namespace pl13
