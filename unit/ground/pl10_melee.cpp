// Unit type 0x10: hooks and the body blows of lower slot 0: the ground and
// step strikes (with the hover sound loop), the jump strike, the strike in
// water, and action 3, which only refreshes the lock-on.
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl10.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_input.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl10_SetUp(PlWork* u) {
    for (s32 id : pl10::kBoostIds) BoostSet(u, id);
}
void Pl10_Init(PlWork*) {}
void Pl10_EffMoveBefore(PlWork*) {}
// The hover sound loop stops once nothing has kept hover_hold up for two
// updates.
void Pl10_EffMoveAfter(PlWork* u) {
    if (u->hover_hold == 0) return;
    if (--u->hover_hold <= 0) {
        if (pl_type_trace_on) KX_TRACE("pl10 loop stop slot %d", u->cfg.slot);
        CpSnd_pl_vo_loop_stop(&u->obj, pl10::kHoverLoop, 0);
    }
}
void Pl10_DamageInit(PlWork*) {}

namespace pl10 {
namespace {

using Phase = void (*)(PlWork*);

u8& phase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void keep_loop(PlWork* u) { u->hover_hold = kHoverHold; }
void turn(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
}
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
void step(PlWork* u) { PlMotMoveAll(u); }
// The touch-down check of the air strikes: dash smoke and move state 2 on the
// floor (not in water).
void touch(PlWork* u, bool water) {
    if (Ckpl_TouchDown2(u) && !water) {
        PlSetFootSmoke(u);
        u->obj.boost_count = 2;
    }
}
void fly(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    touch(u, false);
}
void fall(PlWork* u) {
    PlSetFallL(u);
    PlSetFallU(u);
}
// The end of a strike in water: swimming on with the lever held, else the fall.
void water_end(PlWork* u) {
    if (PlGetLever(u->pad.held) != 0) return PlSetAquaMove(u);
    fall(u);
}
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
void loop_start(PlWork* u) {
    if (pl_type_trace_on) KX_TRACE("pl10 loop start slot %d", u->cfg.slot);
    CpSnd_pl_vo_loop_start(&u->obj, kHoverLoop, 0);
}
void loop_stop(PlWork* u) {
    if (pl_type_trace_on) KX_TRACE("pl10 loop stop slot %d", u->cfg.slot);
    CpSnd_pl_vo_loop_stop(&u->obj, kHoverLoop, 0);
}

constexpr s32 kApproach = 0, kStrike = 1, kStepStrike = 2, kWaterStart = 23;
constexpr f32 kTurnTime = 20.0f, kStrikeRange = 18.0f, kStepMoveFrame = 7.0f;
constexpr f32 kStrikeSpeed = 1.0f / 3.0f, kStepSpeed = 0.8f;
constexpr f32 kHoldRange = 20.0f, kWaterHoldRange = 35.0f, kHitRange = 10.0f, kStrikeFrame = 20.0f;
constexpr f32 kBoostTime = 10.0f;

// ---- ground and step strikes ------------------------------------------------------------------

void strike_start(PlWork* u, bool step_strike) {
    phase(u) = 3;
    u->obj.given_hit = 0;
    voice(u);
    if (step_strike) {
        u->obj.speed = kStepSpeed;
        PlMotSetAll(u, MOT_MELEE, kStepStrike, 4, 0.0f);
    } else {
        u->obj.speed = kStrikeSpeed;
        count(u) = 0;
        PlMotSetAll(u, MOT_MELEE, kStrike, 4, 0.0f);
    }
}
bool in_reach(PlWork* u) { return TargetLengthCk(u, kStrikeRange) == 1; }

void ground_init(PlWork* u) {
    phase(u) = 1;
    u->obj.accel = 0.0f;
    u->obj.speed = 0.0f;
    PlMotSetAll(u, MOT_MELEE, kApproach, 0, 0.0f);
    u->act_timer = kTurnTime;
    keep_loop(u);
    loop_start(u);
}
void ground_turn(PlWork* u, bool step_strike) {
    keep_loop(u);
    const s32 aimed = GetTargetDir(u);
    step(u);
    u->act_timer -= u->mot_l.rate;
    if (PlMoveDirY(u, 0) != 1 && u->act_timer >= 0.0f) return;
    phase(u) = 2;
    u->obj.speed = u->dash_speed;
    u->act_timer = u->dash_time;
    if (!aimed || in_reach(u)) strike_start(u, step_strike);
}
void norm00_turn(PlWork* u) { ground_turn(u, false); }
void step00_turn(PlWork* u) { ground_turn(u, true); }
// The dash until the target is in reach or the dash time is out; the step
// strike's dash moves only from upper frame 7 of the approach.
void ground_dash(PlWork* u, bool step_strike) {
    keep_loop(u);
    turn(u);
    step(u);
    if (!step_strike || u->mot_u.key_time >= kStepMoveFrame) {
        move(u);
        u->act_timer -= u->mot_l.rate;
        PlSetFootSmoke(u);
    }
    if (in_reach(u) || u->act_timer < 0.0f) strike_start(u, step_strike);
}
void norm00_dash(PlWork* u) { ground_dash(u, false); }
void step00_dash(PlWork* u) { ground_dash(u, true); }
void norm00_main(PlWork* u) {
    keep_loop(u);
    turn(u);
    move(u);
    step(u);
    if (upper_ended(u)) {
        loop_stop(u);
        end_both(u, 14);
        return;
    }
    const RateRow& row = rate_chg_tbl[count(u)];
    if (row.frame > 0.0f && PlTime2CkU(u, row.frame)) {
        u->obj.speed = row.speed;
        count(u)++;
    }
    if (u->obj.speed != 0.0f) PlSetFootSmoke(u);
}
void step00_main(PlWork* u) {
    keep_loop(u);
    turn(u);
    move(u);
    step(u);
    if (upper_ended(u)) {
        loop_stop(u);
        end_both(u, 11);
        return;
    }
    if (u->obj.speed != 0.0f) PlSetFootSmoke(u);
}
const Phase atck_norm00_jmp[] = {ground_init, norm00_turn, norm00_dash, norm00_main};
const Phase atck_step00_jmp[] = {ground_init, step00_turn, step00_dash, step00_main};

// ---- jump strike and strike in water ----------------------------------------------------------

// Facing the target: the homing boost (`boost`), or without a target the
// strike (`strike`) at once; the strike motion on the upper body either way.
void air_facing(PlWork* u, bool aimed, u8 boost, u8 strike) {
    phase(u) = boost;
    u->act_timer = kBoostTime;
    if (aimed) {
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    } else {
        phase(u) = strike;
        voice(u);
    }
    PlMotSetUpper(u, MOT_MELEE, kStrike, 0, 0.0f);
}
// The homing boost; true once the strike began (phase `strike`, braked).
bool air_boost(PlWork* u, f32 hold_range, u8 strike) {
    turn(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    u->act_timer -= u->mot_l.rate;
    const s32 r = TargetLengthCk(u, hold_range);
    if (r == 0 || r == 1 || u->act_timer < 0.0f) step(u);
    if (PlTime2CkU(u, kStrikeFrame) || TargetLengthCk(u, kHitRange) == 1) {
        phase(u) = strike;
        voice(u);
        u->obj.speed /= 4.0f;
        u->obj.accel = 0.0f;
        u->obj.vec[1] = -0.5f;
        return true;
    }
    return false;
}

// The jump strike and the under-water strike: their drift, their end, the
// hold range of their boost, the phase of the strike and the touch-down kind.
struct AirStrike {
    void (*drift)(PlWork* u);
    void (*end)(PlWork* u);
    f32 hold_range;
    u8 strike;
    bool water;
};
// The strike: drifting until the motion ends.
void strike_term(PlWork* u, const AirStrike& k) {
    k.drift(u);
    step(u);
    if (upper_ended(u)) k.end(u);
}
// The boosted approach, the strike once it began.
void strike_move(PlWork* u, const AirStrike& k) {
    if (air_boost(u, k.hold_range, k.strike)) return strike_term(u, k);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch(u, k.water);
    if (upper_ended(u)) k.end(u);
}

constexpr AirStrike kJumpStrike = {fly, fall, kHoldRange, 3, false};
void jump00_init(PlWork* u) {
    step(u);
    phase(u) = 1;
    fly(u);
}
void jump00_main(PlWork* u) {
    const s32 aimed = GetTargetDir(u);
    step(u);
    fly(u);
    if (PlJumpDirY(u, 0) == 1) air_facing(u, aimed != 0, 2, 3);
}
void jump00_term(PlWork* u) { strike_term(u, kJumpStrike); }
void jump00_move(PlWork* u) { strike_move(u, kJumpStrike); }
const Phase atck_jump00_jmp[] = {jump00_init, jump00_main, jump00_move, jump00_term};

void water_move(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    Ckpl_TouchDown2(u);
}
constexpr AirStrike kWaterStrike = {water_move, water_end, kWaterHoldRange, 4, true};
void aqua00_init(PlWork* u) {
    phase(u) = 1;
    water_move(u);
    PlMotSetAll(u, MOT_COMMON, kWaterStart, 30, 0.0f);
}
void aqua00_hokan(PlWork* u) {
    step(u);
    water_move(u);
    if (upper_ended(u)) phase(u) = 2;
}
void aqua00_main(PlWork* u) {
    step(u);
    water_move(u);
    const s32 aimed = GetTargetDir(u);
    if (PlJumpDirY(u, 0) == 1) air_facing(u, aimed != 0, 3, 4);
}
void aqua00_term(PlWork* u) { strike_term(u, kWaterStrike); }
void aqua00_move(PlWork* u) { strike_move(u, kWaterStrike); }
const Phase atck_aqua00_jmp[] = {aqua00_init, aqua00_hokan, aqua00_main, aqua00_move, aqua00_term};

// Action 3: the lock-on refreshed, the action over at once.
void atck_revs00(PlWork* u) {
    SetLockOnTarget(u);
    end_both(u, 7);
}

#define KX_FAMILY(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kLower, #name " phase", s8(phase(u)), pl_level(table)); }
KX_FAMILY(atck_norm00, atck_norm00_jmp)
KX_FAMILY(atck_jump00, atck_jump00_jmp)
KX_FAMILY(atck_step00, atck_step00_jmp)
KX_FAMILY(atck_aqua00, atck_aqua00_jmp)
#undef KX_FAMILY

const Phase atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_revs00, atck_aqua00};

}  // namespace
}  // namespace pl10

void pl10L_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl10L_atck_norm action", s8(u->act_l.action), pl_level(pl10::atck_norm_jmp));
}
