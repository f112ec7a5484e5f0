// Brontar kind 0x22: set-up of the four gun pods and the three order-writing
// attack states.
#include "heavy/brontar/kinds/ma22.h"

#include "engine/trace.h"
#include "heavy/brontar/ma_states.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "world/hit_set.h"

namespace {

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry upper(s8 mode) { return {-1, 0x0001, mode, 0, 0, 0}; }
const PlAtckEntry norm_rows[2][5] = {ROW5(upper(0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(upper(1)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(upper(2)), ROW5(kEmpty)};
const PlAtckEntry sp_norm_rows[2][5] = {ROW5(upper(3)), ROW5(kEmpty)};
const PlAtckEntry sp_mshl_rows[2][5] = {ROW5(upper(4)), ROW5(kEmpty)};
const PlAtckEntry sp_sshl_rows[2][5] = {ROW5(upper(5)), ROW5(kEmpty)};
#undef ROW5

constexpr u16 kLeverLeft = 0x800, kLeverRight = 0x400, kLeverUp = 0x2000;
constexpr f32 kShotDelay = 24.0f;

u8& phase(PlWork* u) { return u->act_u.phase; }
bool working(const Ma22Parts* m, s32 i) { return m->state[i] == kPodWorking; }

// Phase 0 of both weapons: the delay and the pilot's voice.
void shot_init(PlWork* u, s32 voice) {
    phase(u) = 1;
    u->act_timer = kShotDelay;
    pi_voice_set(&u->obj, voice);
}

// Phase 1 of both weapons: once the delay has run out, every working pod
// whose order is `from` gets `to` (when weapon block 0 has a round left; the
// pods take the rounds as they fire), else the empty click.
void shot_main(PlWork* u, u8 from, u8 to, const char* what) {
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer >= 0.0f) return;
    Ma22Parts* m = ma22_parts(u);
    if (u->weapon[0].rounds != 0) {
        s32 n = 0;
        for (s32 i = 0; i < kParts; i++)
            if (working(m, i) && m->command[i] == from) m->command[i] = to, n++;
        KX_TRACE("ma22 %s slot %d orders %d", what, u->cfg.slot, n);
    } else {
        CpSnd_tamagire(&u->obj);
        KX_TRACE("ma22 %s slot %d empty", what, u->cfg.slot);
    }
    MaSetNormalU(u, 64);
}

void atck_mshl_init(PlWork* u) { shot_init(u, 0); }
void atck_mshl_main(PlWork* u) { shot_main(u, kPodIdle, kPodVolley, "volley"); }
void atck_sshl_init(PlWork* u) { shot_init(u, 1); }
void atck_sshl_main(PlWork* u) { shot_main(u, kPodTurret, kPodTurretFire, "turret fire"); }

using Fn = void (*)(PlWork*);
const Fn atck_mshl_jmp[2] = {atck_mshl_init, atck_mshl_main};
const Fn atck_sshl_jmp[2] = {atck_sshl_init, atck_sshl_main};

void run_phase(PlWork* u, const Fn (&jmp)[2]) {
    if (phase(u) < 2) jmp[phase(u)](u);
    else KX_TRACE("ma22 slot %d phase %d is not run", u->cfg.slot, phase(u));
}

}  // namespace

const MaAtckDat Ma22_Atck_Norm_Dat = {norm_rows, 2}, Ma22_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma22_Atck_Sshl_Dat = {sshl_rows, 2};
const MaAtckDat SpMa22_Atck_Norm_Dat = {sp_norm_rows, 2}, SpMa22_Atck_Mshl_Dat = {sp_mshl_rows, 2},
                SpMa22_Atck_Sshl_Dat = {sp_sshl_rows, 2};

s32 ma22_pod_of_lever(u16 held) {
    if (held & kLeverLeft) return 2;
    if (held & kLeverRight) return 3;
    if (held & kLeverUp) return 0;
    return 1;
}

// Once per record: the pods are made here and mount themselves (state 1) on
// their first update; they follow the carrier's lives on their own.
void Ma22_SetUp(PlWork* u) {
    Ma22Parts* m = ma22_parts(u);
    for (s32 i = 0; i < kParts; i++) {
        Shl12Set(u, i);
        m->state[i] = kPodNone;
        m->command[i] = kPodIdle;
    }
    for (s32 id = 84; id <= 103; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 2);
}
void Ma22_Init(PlWork*) {}
void Ma22_EffMoveBefore(PlWork*) {}
void Ma22_EffMoveAfter(PlWork*) {}
void Ma22_DamageInit(PlWork*) {}

void ma22_atck_norm(PlWork* u) {
    Ma22Parts* m = ma22_parts(u);
    const s32 k = ma22_pod_of_lever(u->pad.held);
    if (working(m, k)) {
        if (m->command[k] == kPodIdle) m->command[k] = kPodTurret;
        else if (m->command[k] == kPodTurret) m->command[k] = kPodReturn;
    }
    KX_TRACE("ma22 close slot %d pod %d state %02x order %02x", u->cfg.slot, k, m->state[k], m->command[k]);
    MaSetNormalU(u, 48);
}

void ma22_atck_mshl(PlWork* u) { run_phase(u, atck_mshl_jmp); }
void ma22_atck_sshl(PlWork* u) { run_phase(u, atck_sshl_jmp); }
