// The space Brontar's damage reactions: death, guarded hits, the plain hits of
// the kinds that do not react, and for kinds 0x21 and 0x29 the braked drift
// along the push direction and the tumbling knock-back.
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "unit/sp_die.h"
#include "unit/sp_move.h"
#include "world/camera.h"

namespace {

// Replaces a missing attack row, so a hit without one reads as reaction 0 with no hit stop of its
// own.
constexpr AtckRow kNoRow{};
// A full turn is 65536 units: 3 * 65536 / 103 is about 1908.8 for each update.
constexpr f32 kTumbleStep = -1908.8156f;   // three turns over 103 updates
constexpr f32 kTumbleTime = 103.0f;

bool is_unit(const ObjWork* w) { return w && w->pool == -1 && w->kind < 3; }
f32* knock_vec(PlWork* u) { return u->obj.space_hit_vec; }
// The time is short, so the reaction code calls this again on each update that must stay
// protected.
void protect(PlWork* u) {
    u->obj.hit_off = 0x80;
    u->invul_time = 2.0f;
}

}  // namespace

namespace brontar_sp {
using SetFn = void (*)(PlWork*, const AtckRow*);
// Both tables are indexed by dmg_kind and must keep the same order: 0 is the drift, 1 the tumble.
const SetFn damageL_set_tbl[2] = {ma_zuri_set, ma_butt_set};
const MaFn damageL_mov_tbl[2] = {ma_zuri_mov, ma_butt_mov};
}  // namespace brontar_sp

void SpMaDamageReset(PlWork* u) {
    u->obj.stagger = u->armor_max;
    u->obj.recover_timer = 0;
    u->obj.combo_count = 0;
    u->hit_window = u->hit_window2 = 0.0f;
}

void SpMaDamageSet(PlWork* u, ObjWork* attacker) {
    ObjWork& o = u->obj;
    const AtckRow* row = recv_row_of(&o);
    if (!row) row = &kNoRow;
    // Reaction values 0 and 1 give the drift, 2 and 3 the tumble. A unit in the air always
    // tumbles.
    s32 r = (row->reaction & 3) >> 1;
    if (u->air_state) r = 1;
    // At least 1 is stored for victim and attacker alike. When the attacker has bit 0 of atck_mask
    // set, its root unit is stopped for the same count.
    const u8 stop = row->hit_stop ? row->hit_stop : 1;
    o.hit_stop = stop;
    if (is_unit(attacker)) attacker->hit_stop = stop;
    if (attacker && (attacker->atck_mask & 1) && is_unit(attacker->root)) attacker->root->hit_stop = stop;
    // Death is settled before the stagger test, so remaining stagger cannot hold off a killing
    // hit.
    if (o.vital <= 0) {
        o.dmg_kind = DMG_DEAD;
        MaDieSet(u);
        return;
    }
    const bool guarded = o.stagger > 0;
    if (guarded) {
        r = 15;
        pi_voice_set(&o, 17);
    } else {
        o.stagger = u->armor_max;
        o.recover_timer = 0;
    }
    const u8 type = u->cfg.unit_type;
    // These kinds never enter the damage action. Each hit they survive refills stagger and clears
    // the combo, guarded or not.
    if (o.kind != OBJ_BRONTAR || (type != 0x21 && type != 0x29)) {
        if (!guarded) VibReq(u->cfg.slot, 6);
        SpMaDamageReset(u);
        return;
    }
    if (guarded) return;
    const ObjWork* root = attacker ? attacker->root : nullptr;
    pi_voice_set(&o, root && root != &o && root->team == o.team ? 15 : 9);
    // From a count of 5 the hit becomes the last of its combo: -1 marks it, the unit is protected
    // at once and it is forced to tumble. ma_butt_mov reads the mark to keep that protection up.
    if (o.combo_count >= 5) {
        o.combo_count = -1;
        protect(u);
        r = 1;
    }
    o.dmg_kind = u8(r);
    // Drops both busy bits and the attack flags: 0x0203 becomes 0x1200.
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000);
    u->lock_on_sw = 0;
    u->push_hold = 0;
    u->hit_window = u->hit_window2 = 40.0f;
    MaActSetL(u, 32);
    MaActSetU(u, 32);
    CamModeSet(u, 1);
    DamageVibReq(u, row);
    KX_TRACE("space ma damage slot %d reaction %d count %d", u->cfg.slot, r, o.combo_count);
    brontar_sp::damageL_set_tbl[r](u, row);
}

void SpMaDamageL(PlWork* u) {
    const u8 k = u->obj.dmg_kind;
    // The bound keeps kinds without an entry, such as the 15 of a guarded hit, out of the
    // two-entry table.
    if (k < 2) brontar_sp::damageL_mov_tbl[k](u);
}

namespace brontar_sp {

void ma_zuri_set(PlWork* u, const AtckRow* row) {
    const s32 q = SpDamageDirCalc(u, 1, 0);
    ma_work(u)->damage_dir_flag = q == 2 ? 1 : 0;
    u->move_kind = 2;
    SpDamageZuriRate(u, row, 0.85f, -0.085f);
    MaMotSet(u, 0, 16 + q, 0, 0.0f);
}

void ma_zuri_mov(PlWork* u) {
    ObjWork& o = u->obj;
    Sp_Rate_G(u, knock_vec(u));
    MaMotMove(u);
    const AtckRow* row = recv_row_of(&o);
    const s32 p = row ? row->push_power & 7 : 4;
    // This is the lowest drift speed. Push 4 and above, or no row, gives 0.41; below 4 the table
    // scales it, so an entry of 16 would give 0.205. Braking stops there and the unit creeps on
    // until its motion ends.
    const f32 m = p < 4 ? 0.41f * zuri_pow_tbl[p] / 32.0f : 0.41f;
    if (o.speed <= m) {
        o.speed = m;
        o.accel = 0.0f;
    }
    if (u->mot_l.status != 0) MaSetNormal(u, 11);
}

void ma_butt_set(PlWork* u, const AtckRow* row) {
    static const s8 side[4] = {0, 2, 1, 4};
    // The mask keeps q inside the four entries of side. Directions 1 and 3 get flags 2 and 4,
    // which tumble about lean_x; 0 and 2 tumble about lean_z.
    const s32 q = SpDamageDirCalc(u, 1, 0) & 3;
    ma_work(u)->damage_dir_flag = side[q];
    mv_work(u, 0) = kTumbleStep;
    u->obj.timer[0] = 0;
    mv_work(u, 1) = kTumbleTime;
    SpDamageJumpSet(u);
    SpDamageButtRate(u, row, 1.36f, 0.0f);
    MaMotSet(u, 0, 16 + q, 0, 0.0f);
}

void ma_butt_mov(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    if (o.combo_count == -1) protect(u);
    if (u->act_l.phase == 0) {
        Sp_Rate(u, knock_vec(u));
        // Counting by the motion rate makes a hit stop slow the tumble as well; at rate 1 it lasts
        // 103 updates.
        mv_work(u, 1) -= u->mot_l.rate;
        if (mv_work(u, 1) <= 0.0f) {
            u->act_l.phase = 1;
            // Truncated steps do not add up to exactly three turns, so the leans are set to 0
            // here. The braking then takes the speed to zero in about 32 updates.
            lean_x(u) = lean_z(u) = 0;
            o.accel = -o.speed / 32.0f;
            thrust_set(u, 7, 0, 7);
            return;
        }
        // The open window: dmg_count - 1 clamped to the table, none for the thrown hit.
        s32 i = o.combo_count - 1;
        if (i < 0) i = 0;
        if (i > 4) i = 4;
        const f32 n = o.combo_count == -1 ? 0.0f : dm_hit_nuki_tbl[i];
        // With n = 0 protection starts 25 updates in, at 78 left; a larger n keeps the unit open
        // to hits for longer.
        if (mv_work(u, 1) <= kTumbleTime - (25.0f + n)) protect(u);
        // timer[0] is a latch, so the down call happens once, on update 48 at rate 1.
        if (o.timer[0] == 0 && mv_work(u, 1) < 56.0f) {
            o.timer[0] = 1;
            SpDamageDownSet(u);
        }
        if (mv_work(u, 1) <= 26.0f) protect(u);
        const s32 turn = s32(mv_work(u, 0) * u->mot_l.rate);
        if (w->damage_dir_flag & (2 | 4)) lean_x(u) += turn;
        else lean_z(u) += turn;
        return;
    }
    protect(u);
    Sp_Rate_G(u, knock_vec(u));
    if (MaMotMove(u)) {
        // Set after protect, so the longer time replaces its 2. Clearing combo_count also removes
        // the -1 mark, so the next hit starts a new combo.
        u->invul_time = 50.0f;
        w->knock_timer = 12.0f;
        o.combo_count = 0;
        u->hit_window = u->hit_window2 = 0.0f;
        MaSetNormal(u, 1);
    }
}

}  // namespace brontar_sp
