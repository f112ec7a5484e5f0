// Brontar damage reactions: guarded hits, the plain hits of the kinds that
// do not react, and the slide and knock-back of kinds 0x21 and 0x29.
#include "heavy/brontar/ma_damage.h"

#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"

namespace {

// Turns one received hit into a state that later updates play out. MaDamageSet sorts the hit into
// death, absorbed or reacting; for a reacting hit it stores 0 or 1 in dmg_kind, which picks both
// the set-up routine and, in MaDamageL, the routine run on later updates. The knock-back steps
// through act_l.phase: 0 in the air, 2 sliding after landing, 1 falling again when that slide
// loses its floor. A plain slide that loses its floor rewrites dmg_kind to 1 and carries on as a
// knock-back.
constexpr AtckRow kNoRow{};

bool is_unit(const ObjWork* w) { return w && w->pool == -1 && w->kind < 3; }

s32 power_index(const AtckRow* row) { return row->push_power & 7; }

void smoke(PlWork* u) { PlSmokeSet(u, u->obj.pos); }

void end_down(PlWork* u, f32 accel) {
    u->act_l.phase = 2;
    u->obj.accel = accel;
    DamageDownSet(u);
    smoke(u);
}

}  // namespace

namespace brontar {
const MaDamageSetFn damageL_set_tbl[2] = {ma_zuri_set, ma_butt_set};
const MaDamageMovFn damageL_mov_tbl[2] = {ma_zuri_mov, ma_butt_mov};
const MaDamageMovFn ma_butt_mov_jmp[3] = {ma_butt_mov00, ma_butt_mov01, ma_butt_mov02};
}  // namespace brontar

void MaDamageReset(PlWork* u) {
    u->obj.stagger = u->armor_max;
    u->obj.recover_timer = 0;
    u->obj.combo_count = 0;
    u->hit_window = u->hit_window2 = 0.0f;
}

void MaDamageSet(PlWork* u, ObjWork* attacker) {
    ObjWork& o = u->obj;
    const AtckRow* row = recv_row_of(&o);
    if (!row) row = &kNoRow;
    // Reaction bits 0 and 1 give index 0, the slide; 2 and 3 give index 1, the knock-back (3 >> 1
    // = 1). A nonzero air_state forces the knock-back.
    s32 r = (row->reaction & 3) >> 1;
    if (u->air_state) r = 1;

    const u8 stop = row->hit_stop ? row->hit_stop : 1;
    o.hit_stop = stop;
    // Hit-stop frames are a field of the unit records only: an attacking
    // shell or small enemy has none.
    if (is_unit(attacker)) attacker->hit_stop = stop;
    if (attacker && (attacker->atck_mask & 1) && is_unit(attacker->root)) attacker->root->hit_stop = stop;

    if (o.vital <= 0) {
        o.dmg_kind = DMG_DEAD;
        ma_work(u)->step_side = 0;
        MaDieSet(u);
        return;
    }
    // Stagger above zero absorbs the hit; at zero or below the hit breaks through and stagger
    // refills for the next one.
    const bool guarded = o.stagger > 0;
    if (guarded) {
        r = 15;
        pi_voice_set(&o, 17);
    } else {
        o.stagger = u->armor_max;
        o.recover_timer = 0;
    }
    const u8 type = u->cfg.unit_type;
    if (o.kind != OBJ_BRONTAR || (type != 0x21 && type != 0x29)) {
        if (!guarded) VibReq(u->cfg.slot, 6);
        // Reached by absorbed hits as well, so these kinds meet the next hit with full stagger.
        MaDamageReset(u);
        return;
    }
    if (guarded) return;

    ma_work(u)->step_side = 0;
    const ObjWork* root = attacker ? attacker->root : nullptr;
    pi_voice_set(&o, root && root != &o && root->team == o.team ? 15 : 9);
    if (o.combo_count >= 5) {
        o.combo_count = -1;
        o.hit_off = 0x80;
        u->invul_time = 2.0f;
        r = 1;
    }
    o.dmg_kind = u8(r);
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000);
    u->lock_on_sw = 0;
    // The windows stay at 40 while bit 0x1000 of act_flags is set, because counter_tail counts
    // them down only without it.
    u->hit_window = u->hit_window2 = 40.0f;
    MaActSetL(u, 32);
    MaActSetU(u, 32);
    CamModeSet(u, 1);
    DamageVibReq(u, row);
    KX_TRACE("ma damage slot %d reaction %d", u->cfg.slot, r);
    brontar::damageL_set_tbl[r](u, row);
}

void ma_zuri_set(PlWork* u, const AtckRow* row) {
    const s32 q = DamageDirCalc(u, 1, 0);
    u->move_kind = 2;
    DamageZuriRateSet(u, row);
    MaMotSet(u, 0, 16 + q, 0, 0.0f);
}

void ma_butt_set(PlWork* u, const AtckRow* row) {
    const s32 q = DamageDirCalc(u, 1, 0);
    DamageJumpSet(u);
    DamageButtRateSet(u, row);
    MaMotSet(u, 0, 16 + q, 0, 0.0f);
}

void MaDamageL(PlWork* u) {
    const u8 k = u->obj.dmg_kind;
    if (k < 2) brontar::damageL_mov_tbl[k](u);
}

void ma_zuri_mov(PlWork* u) {
    ObjWork& o = u->obj;
    MaMotMove(u);
    if (u->mot_l.key_time < 40.0f) {
        DamageZuriRateMov(u);
        if (DamageFloorCheck(u) == 1) {
            u->act_l.phase = 0;
            o.accel = 0.0f;
            speed_y(u) = -0.0595f;
            // The next MaDamageL call enters ma_butt_mov at phase 0; the running motion is not
            // restarted.
            o.dmg_kind = 1;
            DamageJumpSet(u);
            return;
        }
    }
    const AtckRow* row = recv_row_of(&o);
    const s32 p = row ? power_index(row) : 0;
    // The lowest speed of the slide: a table value of 16 would give 0.41 * 16 / 32 = 0.205, and
    // powers 4 to 7 give 0.41. Without a row the power is 0.
    const f32 m = p < 4 ? 0.41f * zuri_pow_tbl[p] / 32.0f : 0.41f;
    if (o.speed <= m) {
        o.speed = m;
        o.accel = 0.0f;
    }
    if (u->mot_l.status != 0) MaSetNormal(u, 11);
}

void ma_butt_mov(PlWork* u) {
    // Renewed on each call, since counter_tail runs invul_time down and clears hit_off at zero.
    u->obj.hit_off = 0x80;
    u->invul_time = 2.0f;
    const u8 sub = u->act_l.phase;
    if (sub < 3) brontar::ma_butt_mov_jmp[sub](u);
}

void ma_butt_mov00(PlWork* u) {
    DamageButtRateMov(u);
    if (DamageLandCheck(u)) {
        end_down(u, -0.02975f);
        return;
    }
    // Past key 6 the motion holds its pose while the unit still rises, and resumes once it falls.
    if (u->mot_l.key_time <= 6.0f || speed_y(u) < 0.0f) MaMotMove(u);
}

void ma_butt_mov01(PlWork* u) {
    MaMotMove(u);
    DamageButtRateMov(u);
    if (DamageLandCheck(u)) end_down(u, -0.085f);
}

void ma_butt_mov02(PlWork* u) {
    ObjWork& o = u->obj;
    DamageZuriRateMov(u);
    const bool ended = MaMotMove(u) != 0;
    bool stopped = false;
    // Braking keeps speed and accel opposite in sign, so a product of zero or more means the slide
    // has stopped or turned: -0.01 * -0.02975 is positive. Both are then zeroed, which keeps this
    // true while the motion finishes.
    if (o.speed * o.accel >= 0.0f) {
        o.speed = o.accel = 0.0f;
        stopped = true;
    }
    if (ended && stopped) {
        u->invul_time = 50.0f;
        ma_work(u)->knock_timer = 12.0f;
        o.combo_count = 0;
        u->hit_window = u->hit_window2 = 0.0f;
        MaSetNormal(u, 11);
        return;
    }
    if (DamageFloorCheck(u)) {
        u->act_l.phase = 1;
        o.accel = 0.0f;
        speed_y(u) = -0.119f;
        DamageJumpSet(u);
    }
}
