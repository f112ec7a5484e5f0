// Unit type 0x12's hand weapons: the volley of five beams from the hand on
// the target's side (from the upper body, standing with a turn, in a jump
// and in the boost situation) and the launch of that hand as a remote
// weapon, whose route the held directions choose.
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl12 {

// PlShotMotCk with -2 names the preferred side: 0 asks for hand 0, any other result for hand 1.
// When the preferred hand is away the other index is taken unchecked, and the final mask test
// turns it into -1 if that one is away too. With side 0, mask 2 gives h = 1 and returns 1, while
// mask 0 also gives h = 1 but returns -1.
s32 pl12_shot_hand(PlWork* u, Pl12Area* a) {
    const s32 side = PlShotMotCk(u, -2);
    const s32 h = side == 0 ? ((a->hand_mask & 1) ? 0 : 1) : ((a->hand_mask & 2) ? 1 : 0);
    return (a->hand_mask & (1 << h)) ? h : -1;
}

namespace {

using Fam = void (*)(PlWork*, Pl12Area*);
using pl_common::to_fall;
using pl_common::to_footwork;
constexpr s32 kShotGroup = 3;
constexpr s32 kAimBlend = 12;

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
void upper(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, kShotGroup, entry, blend, 0.0f); }

// The volley as the aim motion ends: the phase moves on; five beams from
// hand h's rows with the main block holding 5 rounds, else the empty click
// and nothing fired (false).
bool volley(PlWork* u, s32 h, u8& phase) {
    // `phase` refers to the caller's upper or lower phase byte. It advances before the rounds are
    // tested, so the aim step is left on the empty path as well.
    phase++;
    ObjWork* o = &u->obj;
    // All or nothing: with 4 rounds left no beam is tried and the 4 rounds are not touched here.
    if (u->weapon[0].rounds < kVolley) {
        CpSnd_tamagire(o);
        KX_TRACE("pl12 volley slot %d hand %d empty rounds %d", u->cfg.slot, h, u->weapon[0].rounds);
        return false;
    }
    s32 fired = 0;
    for (s32 i = 0; i < kVolley; i++) {
        // Each beam must also pass its own check. A refused beam is skipped with its row, so
        // `fired` can end below 5 and the volley still counts as fired.
        if (PlWeaponCheck(u, 0) != 1) continue;
        // Each hand owns five consecutive rows. Hand 1 with i = 2 uses flash 81 + 5 + 2 = 88 and
        // shell 18 + 5 + 2 = 25.
        MuzzleFlashSet(o, kBeamFlash + 5 * h + i);
        Shl01Set(o, kBeamShell + 5 * h + i);
        KX_TRACE("pl12 beam slot %d hand %d flash %d shell %d", u->cfg.slot, h, kBeamFlash + 5 * h + i,
                 kBeamShell + 5 * h + i);
        fired++;
    }
    // One light for the whole volley, 1 for hand 0 and 2 for hand 1.
    cpEntryPlight3(h + 1, u->cfg.slot);
    KX_TRACE("pl12 volley slot %d hand %d fired %d light %d", u->cfg.slot, h, fired, h + 1);
    return true;
}
// The hand of a volley about to start, or -1; `shot_hand` keeps it.
s32 take_hand(PlWork* u, Pl12Area* a) {
    u->gun_aim = 0;
    const s32 h = pl12_shot_hand(u, a);
    KX_TRACE("pl12 hand slot %d hand %d mask %d", u->cfg.slot, h, a->hand_mask);
    // The later phases read `shot_hand` instead of choosing again, so motions and beam rows stay
    // with one hand even if the target changes sides. -1 is not stored, since the u8 would turn it
    // into 255.
    if (h >= 0) a->shot_hand = u8(h);
    return h;
}
// Shared by the empty volley and the finished one. The boost family calls PlSetUsyncL directly and
// so leaves `lower_again` alone.
void upper_end(PlWork* u) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, 24);
}

// ---- from the upper body ----------------------------------------------------------------------

void norm_beam_init(PlWork* u, Pl12Area* a) {
    uphase(u)++;
    const s32 h = take_hand(u, a);
    // With no hand at home the attack ends before any motion is set, passing 0 where a played
    // attack passes 24.
    if (h < 0) return PlSetUsyncL(u, 0);
    upper(u, kVolleyFirst + h, kAimBlend);
}
void norm_beam_wait(PlWork* u, Pl12Area* a) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    PlShotMotCk(u, -1);
    upper(u, kVolleyAim + a->shot_hand, kAimBlend);
}
void norm_beam_main(PlWork* u, Pl12Area* a) {
    const s32 h = a->shot_hand;
    PlMotMoveUpper(u);
    // The aim pose is made up again in each update after the motion step; the beams wait for the
    // motion to end.
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, h, 1);
        return;
    }
    if (!volley(u, h, uphase(u))) return upper_end(u);
    // The after-shot motion starts in the same update as the beams with a blend of 0, and the pose
    // is then made up on top of it.
    upper(u, kVolleyAfter + h, 0);
    PlShotTurnSet(u, 4);
    PlMakeUpCHG_NU(u, h, 0);
}
void norm_beam_term(PlWork* u, Pl12Area* a) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return PlSyncShotMotion(u, 4, a->shot_hand);
    upper_end(u);
}
// The phase byte indexes this table and the steps advance it by one, so the order of the entries
// is the order of play.
const Fam norm_beam_jmp[] = {norm_beam_init, norm_beam_wait, norm_beam_main, norm_beam_term};

void boost_beam_init(PlWork* u, Pl12Area* a) {
    uphase(u)++;
    const s32 h = take_hand(u, a);
    // Unlike the normal family, a missing hand here leads to a fall.
    if (h < 0) return pl_common::plain_fall(u);
    upper(u, kBoostFirst + h, kAimBlend);
}
void boost_beam_wait(PlWork* u, Pl12Area* a) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    upper(u, kBoostAim + a->shot_hand, kAimBlend);
}
void boost_beam_main(PlWork* u, Pl12Area* a) {
    const s32 h = a->shot_hand;
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlShotMotCk(u, -1);
        PlMakeUpCHG_NU(u, h, 1);
        return;
    }
    if (!volley(u, h, uphase(u))) return PlSetUsyncL(u, 24);
    PlShotMotCk(u, -1);
    upper(u, kBoostAfter + h, 0);
    PlMakeUpCHG_NU(u, h, 0);
}
void boost_beam_term(PlWork* u, Pl12Area*) {
    PlMotMoveUpper(u);
    if (upper_ended(u)) PlSetUsyncL(u, 24);
}
const Fam boost_beam_jmp[] = {boost_beam_init, boost_beam_wait, boost_beam_main, boost_beam_term};

// ---- with the whole body ----------------------------------------------------------------------

// The end of a jump volley: the fall in the air, footwork on the ground.
void jump_end(PlWork* u) {
    // `air_state` is read at the end of the attack, not remembered from its start, so the exit
    // fits where the unit is now.
    if (u->air_state) to_fall(u, 24);
    else to_footwork(u, 24);
}
void turn_beam_init(PlWork* u, Pl12Area* a) {
    lphase(u)++;
    // Cleared ahead of the hand test, so the unit stops accelerating even when no hand is at home.
    u->obj.accel = 0.0f;
    const s32 h = take_hand(u, a);
    if (h < 0) return to_footwork(u, 0);
    u->shot_pose = 0;
    upper(u, kVolleyFirst + h, kAimBlend);
    PlMotSetLower(u, u->weapon_in_hand, 1, 10, 0.0f);
}
void jump_beam_init(PlWork* u, Pl12Area* a) {
    lphase(u)++;
    const s32 h = take_hand(u, a);
    if (h < 0) return pl_common::plain_fall(u);
    u->shot_pose = 0;
    upper(u, kVolleyFirst + h, kAimBlend);
    // The air pose is set only while airborne; otherwise the legs keep the motion they had.
    if (u->air_state) PlMotSetLower(u, 0, 6, 10, 0.0f);
}
// The turn toward the target (0x0c00 a frame) with both channels stepped.
void body_turn(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
}
void turn_beam_wait(PlWork* u, Pl12Area* a) {
    body_turn(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    upper(u, kVolleyAim + a->shot_hand, kAimBlend);
    PlMotSetLower(u, 0, 0, 10, 0.0f);
}
// Unlike the standing wait, this sets no new lower motion, so the pose from the init step carries
// on.
void jump_beam_wait(PlWork* u, Pl12Area* a) {
    body_turn(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    upper(u, kVolleyAim + a->shot_hand, kAimBlend);
}
// The aim; at its end the volley and the after-volley motion (`jump` the
// jump's, on the upper channel with the air pose below), or the empty end.
void body_main(PlWork* u, Pl12Area* a, bool jump) {
    const s32 h = a->shot_hand;
    body_turn(u);
    if (!upper_ended(u)) return PlMakeUpCHG_NU(u, h, 1);
    // volley() has already moved `lphase` on; a false result leaves here before an after-shot
    // motion is set.
    if (!volley(u, h, lphase(u))) return jump ? jump_end(u) : to_footwork(u, 24);
    if (jump) {
        upper(u, kVolleyAfter + h, 0);
        // Tested again because the unit may have come down since the init step.
        if (u->air_state) PlMotSetLower(u, 0, 6, 0, 0.0f);
    } else {
        // Standing, the after-shot motion takes both halves, replacing the lower motion set by the
        // wait step.
        PlMotSetAll(u, kShotGroup, kVolleyAfter + h, 0, 0.0f);
    }
    PlMakeUpCHG_NU(u, h, 0);
}
void turn_beam_main(PlWork* u, Pl12Area* a) { body_main(u, a, false); }
void jump_beam_main(PlWork* u, Pl12Area* a) { body_main(u, a, true); }
void turn_beam_term(PlWork* u, Pl12Area*) {
    PlMotMoveAll(u);
    if (upper_ended(u)) to_footwork(u, 24);
}
void jump_beam_term(PlWork* u, Pl12Area*) {
    PlMotMoveAll(u);
    if (upper_ended(u)) jump_end(u);
}
const Fam turn_beam_jmp[] = {turn_beam_init, turn_beam_wait, turn_beam_main, turn_beam_term};
const Fam jump_beam_jmp[] = {jump_beam_init, jump_beam_wait, jump_beam_main, jump_beam_term};

// ---- hand launch ------------------------------------------------------------------------------

// The route by the held directions: left, else right, else up, else back.
u8 route_of(u16 held) {
    // The first match wins: left and up together give kLeft. With nothing held the result is
    // kBack, the same as for down.
    if (held & SW_LEFT) return kLeft;
    if (held & SW_RIGHT) return kRight;
    if (held & SW_UP) return kFront;
    return kBack;
}
void sshl_init(PlWork* u, Pl12Area* a, s32 base) {
    uphase(u)++;
    const s32 h = pl12_shot_hand(u, a);
    // The two timers carry the hand and the route from here to sshl_main, so directions pressed
    // during the motion no longer change the route.
    u->obj.timer[0] = s16(h);
    if (h < 0) return PlSetUsyncL(u, 0);
    u->obj.timer[1] = route_of(u->pad.held);
    KX_TRACE("pl12 launch slot %d hand %d route %d", u->cfg.slot, h, u->obj.timer[1]);
    upper(u, base + h, 0);
}
void norm_sshl_init(PlWork* u, Pl12Area* a) { sshl_init(u, a, kLaunch); }
void boost_sshl_init(PlWork* u, Pl12Area* a) { sshl_init(u, a, kBoostLaunch); }
// At the motion's end the hand leaves: its bit cleared, its launch byte set.
void sshl_main(PlWork* u, Pl12Area* a) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    // The mask keeps the index at 0 or 1 for the shift and the launch byte.
    const s32 h = u->obj.timer[0] & 1;
    // With both hands home, launching hand 1 turns mask 3 into 1. pl12_shot_hand then passes over
    // that hand until its bit is set again.
    a->hand_mask = u8(a->hand_mask & ~(1 << h));
    // The route sits in the low bits under the fly flag: kRight gives 3 | 0x10 = 0x13.
    a->hand_launch[h] = u8(u->obj.timer[1] | kLaunchFly);
    KX_TRACE("pl12 launched slot %d hand %d byte %d mask %d", u->cfg.slot, h, a->hand_launch[h], a->hand_mask);
    PlSetUsyncL(u, 24);
}
// Nothing is left to do, as sshl_main has already asked for the sync; the entry gives the phase
// value it leaves behind a step to land on.
void sshl_term(PlWork*, Pl12Area*) {}
const Fam norm_sshl_jmp[] = {norm_sshl_init, sshl_main, sshl_term};
const Fam boost_sshl_jmp[] = {boost_sshl_init, sshl_main, sshl_term};

// ---- family tables ----------------------------------------------------------------------------

Pl12Area* area(PlWork* u) { return type_area_of<Pl12Area>(u); }
// N is deduced from the table, so tables of three and four steps share this one runner.
template <std::size_t N>
void run_upper(PlWork* u, const char* name, const Fam (&t)[N]) {
    pl_dispatch(u, PlHalf::kUpper, name, s8(uphase(u)), pl_level(t), area(u));
}
template <std::size_t N>
void run_lower(PlWork* u, const char* name, const Fam (&t)[N]) {
    pl_dispatch(u, PlHalf::kLower, name, s8(lphase(u)), pl_level(t), area(u));
}
using Phase = void (*)(PlWork*);
void norm_beam(PlWork* u) { run_upper(u, "norm_beam phase", norm_beam_jmp); }
void boost_beam(PlWork* u) { run_upper(u, "boost_beam phase", boost_beam_jmp); }
// Movement and foot smoke run ahead of the phase step in every update, whichever phase is current.
void turn_beam(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    PlSetFootSmoke(u);
    run_lower(u, "turn_beam phase", turn_beam_jmp);
}
void jump_beam(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (u->air_state) {
        // A landing clears the acceleration and the vertical speed but leaves the phase alone, so
        // the volley goes on to its end on the ground.
        if (PlLandCheck(u, 1)) {
            u->obj.accel = 0.0f;
            u->obj.vec[1] = 0.0f;
        }
    } else {
        PlSetFootSmoke(u);
    }
    run_lower(u, "jump_beam phase", jump_beam_jmp);
}
void norm_sshl(PlWork* u) { run_upper(u, "norm_sshl phase", norm_sshl_jmp); }
void boost_sshl(PlWork* u) { run_upper(u, "boost_sshl phase", boost_sshl_jmp); }

const Phase atck_mshlU_00_jmp[] = {norm_beam, norm_beam, norm_beam, boost_beam};
// Only action 2 is the jump volley; 0, 1 and 3 share the standing one.
const Phase atck_mshlL_00_jmp[] = {turn_beam, turn_beam, jump_beam, turn_beam};
const Phase atck_sshl_jmp[] = {norm_sshl, boost_sshl};

}  // namespace
}  // namespace pl12

// Two levels of dispatch: the action picks the family here, then the family's runner picks the
// step by the phase byte.
void pl12U_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl12U_atck_mshl action", s8(u->act_u.action), pl_level(pl12::atck_mshlU_00_jmp));
}
void pl12L_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl12L_atck_mshl action", s8(u->act_l.action), pl_level(pl12::atck_mshlL_00_jmp));
}
void pl12U_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl12U_atck_sshl action", s8(u->act_u.action), pl_level(pl12::atck_sshl_jmp));
}
