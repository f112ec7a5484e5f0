/*
 * Runs the hand gun and cracker attacks as step machines: each update an entry routine reads the
 * upper or lower step number, calls the matching routine from a table, and that routine may store
 * the next step. The gun goes from draw or raise through an aimed pose to the shot and its recoil,
 * with a `SpGun` giving the motions, shell and flags that differ. During a burst `combo` holds the
 * rounds left and a clock in the unit the interval, so both have to survive between updates.
 * `burst_gun` is shared by all units and is valid only for the burst step it was set for.
 */
#include "unit/space/sp_gun.h"

#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

using namespace sptype;

namespace {

constexpr u32 kCmdMainNew = 0x2, kCmdMainHeld = 0x200;
constexpr f32 kBurstInterval = 6.0f;
constexpr s16 kBurstRounds = 5;

bool upper_end(const PlWork* u) { return u->mot_u.status == 2; }

// Does not look at the rounds itself: callers get a pass from `PlWeaponCheck` first. `voice` is
// set for a single shot and a burst's first round only, so the pilot speaks once per burst.
void fire(PlWork* u, const SpGun& g, bool voice) {
    KX_TRACE("%s muzzle %d row %d light %d vib %d voice %d", g.tag, g.muzzle, g.row, g.light, g.vibration,
             voice ? 1 : 0);
    MuzzleFlashSet(&u->obj, g.muzzle);
    g.shell(&u->obj, g.row);
    if (voice) pi_voice_set(&u->obj, 0);
    VibReq(u->cfg.slot, g.vibration);
    cpEntryPlight3(g.light, u->cfg.slot);
}

// The burst's rounds after the first go through the ground types' counter,
// whose round call has no room for the gun: the gun of the running step.
const SpGun* burst_gun = nullptr;
// Called back from `burst_step`, so `burst_goes_on` must have set `burst_gun` before. The burst's
// first round does not come this way; `burst_first` fires it directly.
bool burst_round(PlWork* u) {
    if (!PlWeaponCheck(u, 0)) {
        burst_gun->click(u);
        return false;
    }
    fire(u, *burst_gun, false);
    return true;
}
constexpr pl_common::Burst kBurst = {kCmdMainNew, kCmdMainHeld, kBurstInterval, false, burst_round};
// The first round of a burst: the interval starts, five rounds left less this one.
void burst_first(PlWork* u, const SpGun& g, f32& interval) {
    // With five rounds to a burst `combo` stands at 4 after this. The recoil steps end the burst
    // when they find it at 0.
    pl_common::burst_start(u, interval, kBurst, kBurstRounds);
    fire(u, g, true);
    combo(u) = s16(kBurstRounds - 1);
}
// One update of a running burst: false once it stopped (no request, or the gun dry).
bool burst_goes_on(PlWork* u, const SpGun& g, f32& interval) {
    // Set again at each step because one pointer serves all units; left over from another unit, it
    // would fire this round with that unit's gun.
    burst_gun = &g;
    const pl_common::BurstStep r = pl_common::burst_step(u, interval, kBurst);
    return r != pl_common::BurstStep::kStop && r != pl_common::BurstStep::kEmpty;
}

// The draw passes upper 1: the gun is in the hand.
void draw_done(PlWork* u) {
    // Sets the three fields that `saber_out` sets, to the opposite values.
    if (!PlTime2CkU(u, 1.0f)) return;
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->glow_state = 0;
}
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}

// ---- the upper forms --------------------------------------------------------------------------

struct Form {
    const SpGun& g;
    bool boost;
    s32 aim() const { return boost ? 10 : 4; }
    // The variant is added to these bases: a boosting aim of variant 2 is entry 12 and its shot
    // 15. With `shot_rerun` set, the boosting form takes the standing shots instead, so the same
    // variant gives 9.
    s32 shot(const PlWork* u) const { return boost && !u->shot_rerun ? 13 : 7; }
};

void aimed_pose(PlWork* u, const Form& f) {
    stepU(u) = 3;
    shot_mot_u(u, f.aim() + aim_variant(u), f.g.blend);
}
// With the gun already in hand the draw is skipped and the raise motion played; both ways meet in
// `aimed_pose`, which sets step 3.
void up_init(PlWork* u, const Form& f) {
    u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        stepU(u) = 1;
        shot_mot_u(u, f.g.draw[f.boost], f.g.draw_blend);
    } else {
        stepU(u) = 2;
        shot_mot_u(u, f.g.raise[f.boost], f.g.blend);
    }
}
void up_xchg(PlWork* u, const Form& f) {
    const bool end = ended(PlMotMoveUpper(u));
    // The swap is normally still tried on the update that ends the draw. A boosting gun with
    // `boost_swap_running` leaves that update out. It must come before the returns below, which
    // leave this step.
    if (!(end && f.boost && f.g.boost_swap_running)) draw_done(u);
    if (!end) return;
    if (!u->lock_target) PlSetUsyncL(u, f.g.dry_end);
    else aimed_pose(u, f);
}
void up_base(PlWork* u, const Form& f) {
    if (ended(PlMotMoveUpper(u))) aimed_pose(u, f);
}
// While the aiming motion runs, the variant and the turn are renewed each update, so the shot
// starts from a current aim. When it ends, the round is checked before anything is fired; a dry
// gun clicks and hands back without reaching step 4.
void up_shot(PlWork* u, const Form& f) {
    if (!ended(PlMotMoveUpper(u))) {
        aim_variant(u);
        SpShotTurnSet(u, 4);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        f.g.click(u);
        hand_back(u, f.g.dry_end);
        return;
    }
    stepU(u) = 4;
    if (f.g.burst) burst_first(u, f.g, u->act_clock);
    else fire(u, f.g, true);
    aim_variant(u);
    // `SpShotTurnSet` is called once either way. The flag decides whether it runs while the aiming
    // motion is still set or after the shot motion has replaced it.
    const bool turn_first = f.g.turn_first[f.boost];
    if (turn_first) SpShotTurnSet(u, 7);
    shot_mot_u(u, f.shot(u) + u->shot_pose, 0);
    if (!turn_first) SpShotTurnSet(u, 7);
    SpMakeUpCHG(u, 1, 0);
}
// The upper families' recoil keeps its variant with the ground re-sync (ground
// aim test and hand aiming), not the space one: the three gun types are built
// that way, unlike the space rifle's term.
void up_term(PlWork* u, const Form& f) {
    if (!f.g.burst) {
        if (!ended(PlMotMoveUpper(u))) PlSyncShotMotion(u, 7, 1);
        else hand_back(u, 10);
        return;
    }
    // Tested before the burst is stepped, so after the last round the form ends on a later update
    // and no sixth round is asked for.
    if (combo(u) == 0) {
        PlSetUsyncL(u, 16);
        return;
    }
    PlMotMoveUpper(u);
    PlSyncShotMotion(u, 7, 1);
    if (!burst_goes_on(u, f.g, u->act_clock)) {
        hand_back(u, 16);
        return;
    }
    SpShotTurnSet(u, 7);
    SpMakeUpCHG(u, 1, 0);
}

using UpStep = void (*)(PlWork*, const Form&);
constexpr UpStep kUpper[] = {up_init, up_xchg, up_base, up_shot, up_term};

// ---- the turning form -------------------------------------------------------------------------

void steer(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void turn_aimed_pose(PlWork* u, const SpGun& g, u8 step) {
    stepL(u) = step;
    shot_mot_u(u, 4 + aim_variant(u), g.blend);
}
void tn_init(PlWork* u, const SpGun& g) {
    brake(u, 128.0f);
    u->gun_aim = 1;
    if (g.burst) steer(u);
    if (u->weapon_in_hand == 0) {
        stepL(u) = 1;
        shot_mot_u(u, g.draw[0], g.turn_draw_blend);
    } else {
        stepL(u) = 2;
        shot_mot_u(u, g.turn_raise, g.blend);
    }
    PlMotSetLower(u, MOT_SHOT, 0, 10, 0.0f);
}
// The burst aims at once after the draw; the single shot passes the turn
// step, so its aimed pose plays twice.
void tn_xchg(PlWork* u, const SpGun& g) {
    steer(u);
    PlMotMoveAll(u);
    // A burst gun, or one with `turn_swap_running`, may swap only while the draw runs; the others
    // may also swap on the update that ends it.
    if (!(g.burst || g.turn_swap_running) || !upper_end(u)) draw_done(u);
    if (!upper_end(u)) return;
    if (!u->lock_target) end_whole(u, g.dry_end);
    else turn_aimed_pose(u, g, g.burst ? 3 : 2);
}
void tn_turn(PlWork* u, const SpGun& g) {
    steer(u);
    PlMotMoveAll(u);
    if (upper_end(u)) turn_aimed_pose(u, g, 3);
}
void tn_shot(PlWork* u, const SpGun& g) {
    steer(u);
    PlMotMoveAll(u);
    if (!upper_end(u)) {
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        g.click(u);
        end_whole(u, g.dry_end);
        return;
    }
    stepL(u) = 4;
    if (g.burst) {
        // The turning form keeps the interval in `act_timer`, where the upper form uses
        // `act_clock`; `tn_term` has to pass the same one. `timer[1]` remembers the variant the
        // shot motion starts with, so that `tn_term` can see a change.
        burst_first(u, g, u->act_timer);
        u->obj.timer[1] = s16(aim_variant(u));
    } else {
        fire(u, g, true);
        aim_variant(u);
    }
    shot_mot_u(u, 7 + u->shot_pose, 0);
    PlMotSetLower(u, MOT_COMMON, 0, 18, 0.0f);
    SpMakeUpCHG(u, 1, 0);
}
void tn_term(PlWork* u, const SpGun& g) {
    if (!g.burst) {
        PlMotMoveAll(u);
        if (upper_end(u)) end_whole(u, 10);
        return;
    }
    if (combo(u) == 0) {
        end_whole(u, 16);
        return;
    }
    steer(u);
    PlMotMoveAll(u);
    // The shot motion follows the aim variant at the same frame.
    const s32 k = SpShotMotCk(u, 1);
    // A negative result means no variant fits, and the running motion is kept. A change from 0 to
    // 2 at key time 4 sets entry 9 at key time 4 without a blend, so the recoil goes on instead of
    // starting over.
    if (k >= 0 && k != u->obj.timer[1]) {
        u->obj.timer[1] = s16(k);
        u->shot_pose = s8(k);
        PlMotSetUpper(u, MOT_SHOT, 7 + k, 0, u->mot_u.key_time);
    }
    if (!burst_goes_on(u, g, u->act_timer)) {
        end_whole(u, 16);
        return;
    }
    SpMakeUpCHG(u, 1, 0);
}

using TurnStep = void (*)(PlWork*, const SpGun&);
constexpr TurnStep kTurn[] = {tn_init, tn_xchg, tn_turn, tn_shot, tn_term};

// ---- the cracker ------------------------------------------------------------------------------

struct Thrower {
    const char* tag;
    void (*click)(PlWork*);
};
// The count is only read here; the round is taken at the release, so an empty slot starts no
// motion and creates no cracker. `release` is cleared before the cracker is created, or a 1 left
// from the last throw would let it go at once.
void norm_cracker_init(PlWork* u, u8& release, const Thrower& t) {
    if (u->weapon[1].rounds == 0) {
        end_whole(u, 9);
        t.click(u);
        return;
    }
    steer(u);
    coast(u);
    stepL(u) = 1;
    brake(u, 32.0f);
    PlMotSetAll(u, MOT_SHOT, 16, 4, 0.0f);
    release = 0;
    Shl07Set(&u->obj);
}
void norm_cracker_main(PlWork* u, u8& release, const Thrower& t) {
    steer(u);
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 9);
        return;
    }
    if (!PlTime2CkU(u, 19.0f)) return;
    // The result is not needed, since the init step has already turned away an empty slot; the
    // call is made to count the round off.
    PlWeaponCheck(u, 1);
    pi_voice_set(&u->obj, 1);
    release = 1;
    KX_TRACE("%s cracker release voice 1 left %d", t.tag, u->weapon[1].rounds);
}
using CrackerStep = void (*)(PlWork*, u8&, const Thrower&);
constexpr CrackerStep sshl_cracker_jmp[] = {norm_cracker_init, norm_cracker_main};

}  // namespace

namespace spgun {

// A step past the end of the table is only traced, so the unit keeps its state. The `Form` refers
// to `g` without copying it and lasts for this one call.
void upper(PlWork* u, const SpGun& g, bool boost) {
    const u8 s = stepU(u);
    if (s < std::size(kUpper)) kUpper[s](u, Form{g, boost});
    else run_missing(u, boost ? "bost gun" : "norm gun", s);
}

void turn(PlWork* u, const SpGun& g) {
    // The move comes before the step, so the braking that `tn_init` sets first takes effect on the
    // next update.
    coast(u);
    const u8 s = stepL(u);
    if (s < std::size(kTurn)) kTurn[s](u, g);
    else run_missing(u, "turn gun", s);
}

void cracker(PlWork* u, const char* tag, void (*click)(PlWork*)) {
    const u8 s = stepL(u);
    if (s < std::size(sshl_cracker_jmp)) sshl_cracker_jmp[s](u, CrackerRelease(u), Thrower{tag, click});
    else run_missing(u, "cracker", s);
}

}  // namespace spgun
