// Brontar kind 0x2a: hooks, the missile pair, the bullet burst and the water
// hold.
#include "heavy/brontar/kinds/ma2a.h"

#include "engine/light.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

namespace {

// Fills the five columns of a row with one entry, so the column makes no difference to the attack
// chosen.
#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry upper(s8 mode) { return {-1, 0x0001, mode, 0, 0, 0}; }
const PlAtckEntry norm_rows[2][5] = {ROW5(upper(0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(upper(1)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(kEmpty), ROW5(kEmpty)};
#undef ROW5

s16& timer0(PlWork* u) { return u->obj.timer[0]; }
s16& timer1(PlWork* u) { return u->obj.timer[1]; }

}  // namespace

const MaAtckDat Ma2a_Atck_Norm_Dat = {norm_rows, 2}, Ma2a_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma2a_Atck_Sshl_Dat = {sshl_rows, 2};
// The space tables reuse the ground rows, so a change to a row changes both.
const MaAtckDat SpMa2a_Atck_Norm_Dat = {norm_rows, 2}, SpMa2a_Atck_Mshl_Dat = {mshl_rows, 2},
                SpMa2a_Atck_Sshl_Dat = {sshl_rows, 2};

void Ma2a_SetUp(PlWork* u) {
    for (s32 id = 147; id <= 150; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 10);
}
void Ma2a_Init(PlWork*) {}
void Ma2a_EffMoveBefore(PlWork*) {}
void Ma2a_EffMoveAfter(PlWork* u) { ma_water_hold(u); }
void Ma2a_DamageInit(PlWork*) {}

// Fires both missiles in one update and goes straight back to the normal upper state. With fewer
// than two rounds it only clicks, so a single leftover round is not fired.
void ma2a_atck_norm(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->weapon[1].rounds < 2) {
        CpSnd_tamagire(&o);
    } else {
        for (s32 k = 0; k < 2; k++) {
            if (!PlWeaponCheck(u, 1)) continue;
            // Round k uses shell row 0x4e + 3k and flash row 0x6f + 3k: 0x4e and 0x6f, then 0x51
            // and 0x72.
            Shl1dSet(&o, 0x4e + 3 * k);
            cpEntryPlight3(1, u->cfg.slot);
            MuzzleFlashSet(&o, 0x6f + 3 * k);
        }
        KX_TRACE("ma2a missiles slot %d", u->cfg.slot);
        pi_voice_set(&o, 1);
        CpSnd_ma_vo(&o, 1);
        VibReq(u->cfg.slot, 13);
    }
    MaSetNormalU(u, 30);
}

// timer0 counts the updates to the next bullet and timer1 the bullets left. The first call falls
// through and fires at once.
void ma2a_atck_mshl(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        timer0(u) = 0;
        timer1(u) = 4;
        if (u->weapon[0].rounds != 0) {
            pi_voice_set(&o, 0);
            CpSnd_ma_vo(&o, 2);
        }
    }
    if (timer0(u) != 0) {
        timer0(u)--;
        return;
    }
    // Three waiting updates follow a bullet, so a full burst fires on updates 1, 5, 9 and 13.
    timer0(u) = 3;
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(&o);
        MaSetNormalU(u, 30);
        return;
    }
    // timer1 runs 4, 3, 2, 1, which picks guns 0, 1, 0, 1.
    const s32 g = timer1(u) % 2;
    Shl02Set(&o, 0x91 + g);
    KX_TRACE("ma2a bullet slot %d gun %d", u->cfg.slot, g);
    VibReq(u->cfg.slot, 12);
    cpEntryPlight3(0, u->cfg.slot);
    MuzzleFlashSet(&o, 0x6d + g);
    if (--timer1(u) == 0) MaSetNormalU(u, 30);
}
