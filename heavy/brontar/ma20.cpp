// Brontar kind 0x20: hooks, the remote-weapon launcher and hatches, the
// close attack and sub weapon (orders to the remote weapons) and the beam gun.
#include "heavy/brontar/ma20.h"

#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_states.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

Ma20Scratch* ma20_scratch(PlWork* u) { return type_area_of<Ma20Scratch>(u); }

namespace {
constexpr u8 kNone = 0xff;
constexpr s32 kPitchStep = 768, kPitchLo = -0x800, kPitchHi = 0x4000;
constexpr u16 kLeft = 0x800, kRight = 0x400, kUp = 0x2000;

// A ready remote weapon without an order.
bool free_bit(const Ma20Scratch* s, int i) { return s->bit_state[i] == 1 && s->bit_order[i] == 0; }

// Gives the mount 12 frames of motion time to aim before the shot.
void atck_mshl_init(PlWork* u) {
    u->act_u.phase = 1;
    u->act_timer = 12.0f;
    pi_voice_set(&u->obj, 0);
}
// Keeps aiming while the timer runs, then spends two rounds in one update. With fewer than two
// left it clicks and fires neither beam.
void atck_mshl_main(PlWork* u) {
    ma20_cannon_angle(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) return;
    ObjWork& o = u->obj;
    if (u->weapon[0].rounds < 2) {
        CpSnd_tamagire(&o);
        MaSetNormalU(u, 24);
        return;
    }
    // A random bit picks which of rows 31 and 32 goes first: s = 1 gives 32, then 31.
    const s32 s = Rnd() & 1;
    if (PlWeaponCheck(u, 0)) Shl01Set(&o, 31 + s);
    if (PlWeaponCheck(u, 0)) Shl01Set(&o, 31 + (1 - s));
    KX_TRACE("ma20 beams slot %d first %d", u->cfg.slot, 31 + s);
    CpSnd_ma_vo(&o, 5);
    MaSetNormalU(u, 48);
}
using Fn = void (*)(PlWork*);
const Fn atck_mshl_jmp[2] = {atck_mshl_init, atck_mshl_main};
}  // namespace

void Ma20_SetUp(PlWork* u) {
    for (s32 id = 75; id <= 80; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 0);
}

// Marks all eight slots as empty with no wait, which lets Ma20_EffMoveAfter launch from its next
// run on.
void Ma20_Init(PlWork* u) {
    Ma20Scratch* s = ma20_scratch(u);
    std::memset(s->bit_state, kNone, sizeof s->bit_state);
    std::memset(s->bit_order, kNone, sizeof s->bit_order);
    std::memset(s->relaunch_wait, 0, sizeof s->relaunch_wait);
    s->hatch_busy[0] = s->hatch_busy[1] = 0;
    s->bits_out = 0;
    s->next_hatch = 0;
    CpSnd_pl_vo_loop_start(&u->obj, 9, 0);
}

void Ma20_EffMoveBefore(PlWork*) {}
void Ma20_DamageInit(PlWork*) {}

// Refills empty slots, then sets the hatch part bits from hatch_busy. None of this runs once the
// unit has reached PHASE_DIE.
void Ma20_EffMoveAfter(PlWork* u) {
    if (u->obj.phase >= PHASE_DIE) return;
    Ma20Scratch* s = ma20_scratch(u);
    if (s->bits_out < 8) {
        for (int i = 0; i < 8; i++) {
            if (s->bit_state[i] != kNone) continue;
            // A waiting slot is skipped so that later slots can still launch. Its wait counts down
            // only here, so it stands still while eight are out or when an earlier slot breaks off
            // the loop.
            if (s->relaunch_wait[i]) {
                s->relaunch_wait[i]--;
                continue;
            }
            if (!Shl11Set(u, i, s->next_hatch)) break;   // pool full: the same slot next frame
            KX_TRACE("ma20 launch slot %d bit %d hatch %d", u->cfg.slot, i, s->next_hatch);
            s->bit_state[i] = 0;
            s->bit_order[i] = kNone;
            s->relaunch_wait[i] = 0;
            // Launches within one frame alternate too: from next_hatch 0, three launches use
            // hatches 0, 1, 0.
            s->next_hatch ^= 1;
            s->bits_out++;
        }
    }
    if (s->hatch_busy[0] == 1) u->part_bits &= ~kMa20Hatch0Parts;
    else u->part_bits |= kMa20Hatch0Parts;
    if (s->hatch_busy[1] == 1) u->part_bits &= ~kMa20Hatch1Parts;
    else u->part_bits |= kMa20Hatch1Parts;
}

// Orders only the lowest-numbered free weapon per call. Left wins over right and right over up, so
// left and up together give 0x11.
void ma20_atck_norm(PlWork* u) {
    Ma20Scratch* s = ma20_scratch(u);
    for (int i = 0; i < 8; i++) {
        if (!free_bit(s, i)) continue;
        const u16 held = u->pad.held;
        s->bit_order[i] = (held & kLeft) ? 0x11 : (held & kRight) ? 0x13 : (held & kUp) ? 0x12 : 0x10;
        KX_TRACE("ma20 order slot %d bit %d order 0x%x", u->cfg.slot, i, s->bit_order[i]);
        break;
    }
    MaSetNormalU(u, 10);
}

// Orders every free weapon at once, numbered without gaps: if slots 1, 4 and 6 are free, they get
// 0x20, 0x21 and 0x22.
void ma20_atck_sshl(PlWork* u) {
    Ma20Scratch* s = ma20_scratch(u);
    u8 k = 0;
    for (int i = 0; i < 8; i++)
        if (free_bit(s, i)) s->bit_order[i] = u8(0x20 + k++);
    pi_voice_set(&u->obj, 1);
    MaSetNormalU(u, 10);
}

void ma20_atck_mshl(PlWork* u) {
    if (u->act_u.phase < 2) atck_mshl_jmp[u->act_u.phase](u);
}

void ma20_cannon_angle(PlWork* u) {
    MaMakeMatNow(u);
    sceVu0FMATRIX m;
    std::memcpy(m, u->parts_mtx[23], sizeof m);
    // Moves the origin midway between nodes 23 and 24 but keeps node 23's axes, so the pitch is
    // measured from the middle of the two.
    for (int i = 0; i < 3; i++) m[3][i] = 0.5f * (u->parts_mtx[23][3][i] + u->parts_mtx[24][3][i]);
    f32 p[4];
    CalcLocalPoint(m, u->lock_point, p);
    const s32 a = s16(gArcTan2(p[1], p[2]));
    // The angle is added as a remaining error, at most 768 a call: an error of 1000 adds 768, one
    // of 200 is closed at once.
    if (a >= -kPitchStep && a <= kPitchStep) u->cannon_elev += a;
    else u->cannon_elev += a > 0 ? kPitchStep : -kPitchStep;
    if (u->cannon_elev < kPitchLo) u->cannon_elev = kPitchLo;
    if (u->cannon_elev > kPitchHi) u->cannon_elev = kPitchHi;
}
