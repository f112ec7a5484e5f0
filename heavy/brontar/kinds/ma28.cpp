// Brontar kind 0x28: hooks, the missile arm, the twin beam and the water hold.
#include "heavy/brontar/kinds/ma28.h"

#include "engine/light.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

namespace {

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry upper(s8 mode) { return {-1, 0x0001, mode, 0, 0, 0}; }
const PlAtckEntry norm_rows[2][5] = {ROW5(upper(0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(upper(1)), ROW5(kEmpty)};
// This kind has no third attack: both rows are empty. The Sp tables below reuse the same rows as
// the others.
const PlAtckEntry sshl_rows[2][5] = {ROW5(kEmpty), ROW5(kEmpty)};
#undef ROW5

constexpr s32 kQuarter = 0x4000;
constexpr f32 kArmFrames = 15.0f;

u8& phase(PlWork* u) { return u->act_u.phase; }
s16& timer0(PlWork* u) { return u->obj.timer[0]; }
s16& timer1(PlWork* u) { return u->obj.timer[1]; }

void norm_atck_init(PlWork* u) {
    phase(u) = 1;
    u->act_timer = kArmFrames;
}
void norm_atck_turn(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) {
        // The arm rises as the count falls: at t = 10 the angle is 60 degrees, which leaves 30 of
        // the quarter turn.
        ma28_arm(u) = kQuarter - ma28_arm_angle(u->act_timer);
        return;
    }
    phase(u) = 2;
    u->act_u.sub = 0;
    u->act_timer = 0.0f;
    // The first missile waits 8 frames, the second 20 more. `timer0` counts the shots left and
    // `timer1` marks that the voice has been played.
    u->act_timer2 = 8.0f;
    timer0(u) = 2;
    timer1(u) = 0;
    ma28_arm(u) = kQuarter;
    // With no rounds the firing phase set just above is replaced by the lowering phase, so the arm
    // still comes down in the normal way.
    if (u->weapon[1].rounds == 0) {
        phase(u) = 3;
        u->act_timer = kArmFrames;
        CpSnd_tamagire(&u->obj);
    }
}
void norm_atck_main(PlWork* u) {
    ObjWork& o = u->obj;
    u->act_timer -= u->mot_u.rate;
    if (timer1(u) == 0) {
        timer1(u) = 1;
        pi_voice_set(&o, 1);
    }
    u->act_timer2 -= u->mot_u.rate;
    if (u->act_timer2 > 0.0f) return;
    // Going down from 2, the count gives rows 0x2e and 0x2f; on the third pass it is below 0 and
    // the arm is lowered.
    timer0(u)--;
    if (timer0(u) < 0) {
        phase(u) = 3;
        u->act_timer = kArmFrames;
        return;
    }
    u->act_timer2 = 20.0f;
    // The count has already gone down, so a refused shot uses up its turn and is not repeated.
    if (!PlWeaponCheck(u, 1)) return;
    Shl1dSet(&o, 0x2f - timer0(u));
    KX_TRACE("ma28 missile slot %d row 0x%x", u->cfg.slot, 0x2f - timer0(u));
    CpSnd_zako_se(&o, 3);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(1, u->cfg.slot);
}
void norm_atck_term(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) {
        ma28_arm(u) = ma28_arm_angle(u->act_timer);
        return;
    }
    // Set outright, so that no remainder of the count leaves the arm slightly raised.
    ma28_arm(u) = 0;
    MaSetNormalU(u, 30);
}

using Fn = void (*)(PlWork*);
const Fn atck_norm_jmp[4] = {norm_atck_init, norm_atck_turn, norm_atck_main, norm_atck_term};

}  // namespace

const MaAtckDat Ma28_Atck_Norm_Dat = {norm_rows, 2}, Ma28_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma28_Atck_Sshl_Dat = {sshl_rows, 2};
const MaAtckDat SpMa28_Atck_Norm_Dat = {norm_rows, 2}, SpMa28_Atck_Mshl_Dat = {mshl_rows, 2},
                SpMa28_Atck_Sshl_Dat = {sshl_rows, 2};

s32 ma28_arm_angle(f32 t) {
    // Cut to whole degrees before the conversion to 0x10000 per turn, so the arm moves in steps: t
    // = 7 gives 42 degrees, or 7646, and t = 7.1 gives the same.
    const s32 deg = s32(90.0f * t / kArmFrames);
    return s32(0.5f + 65536.0f * f32(deg) / 360.0f) & 0xffff;
}

s32& ma28_arm(PlWork* u) { return u->node_ang[kMa28ArmNode][0]; }

void ma_water_hold(PlWork* u) {
    if (Sys->space_stage || Sys->class_flag) return;
    if (WaterInCheck(u->obj.pos)) u->obj.pos[1] = 0.0f;
}

void Ma28_SetUp(PlWork* u) {
    for (s32 id = 115; id <= 118; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 8);
}
void Ma28_Init(PlWork*) {}
void Ma28_EffMoveBefore(PlWork*) {}
void Ma28_EffMoveAfter(PlWork* u) {
    // Runs only when no low action flag is set, because the attack writes the same angle itself.
    // Truncation brings the arm fully to 0.
    if ((u->act_flags & 3) == 0 && ma28_arm(u) != 0) ma28_arm(u) = s32(f32(ma28_arm(u)) * 0.9f);
    ma_water_hold(u);
}
// Damage can cut the attack short before norm_atck_term lowers the arm, so it is put down at once
// here.
void Ma28_DamageInit(PlWork* u) { ma28_arm(u) = 0; }

void ma28_atck_norm(PlWork* u) {
    if (phase(u) < 4) atck_norm_jmp[phase(u)](u);
}

// The whole attack is one update. Fewer than two rounds give just the click; otherwise rows 0x4e
// and 0x4f are fired, with voice and sound played once for the pair.
void ma28_atck_mshl(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->weapon[0].rounds < 2) {
        CpSnd_tamagire(&o);
    } else {
        for (s32 k = 0; k < 2; k++) {
            if (!PlWeaponCheck(u, 0)) continue;
            Shl01Set(&o, 0x4e + k);
            cpEntryPlight3(0, u->cfg.slot);
        }
        KX_TRACE("ma28 beams slot %d", u->cfg.slot);
        pi_voice_set(&o, 0);
        CpSnd_ma_vo(&o, 1);
    }
    MaSetNormalU(u, 48);
}
