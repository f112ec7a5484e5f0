// The hit reactions of a space mech: whether a hit causes a reaction
// (guards, armour, clashes), which of the reaction kinds plays, the hit stop
// of both sides, the push, and the per-frame movers of the reactions down to
// the knock-down, the recovery roll and the get-up.
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_damage.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_die.h"
#include "unit/sp_move.h"
#include "world/camera.h"

// Turns a landed hit into a numbered reaction and then plays it frame by frame. SpDamageSet reads
// the hit result, settles hit stop, death, guard and armour, and stores a kind in dmg_kind;
// damageL_set_tbl then starts that kind with a speed and a motion. SpDamageL runs the mover at the
// same index of damageL_mov_tbl, and some movers hand over to another kind: a knock-down leads to
// roll 12 or get-up 13, and a roll leads to 13. Setters and movers share act_timer, act_timer2,
// obj.timer and act_l.phase, whose meaning depends on the current kind.
const f32 sp_zuri_pow_tbl[8] = {10, 16, 22, 28, 64, 56, 88, 100};
// Both power tables are divided by 32 where they are used, so an entry of 32 gives exactly the
// caller's multiplier as the speed.
const f32 sp_butt_pow_tbl[8] = {10, 16, 22, 28, 32, 38, 44, 50};

// Indexed by knock-down motion minus 17, the value butt() leaves in obj.timer[0]. Spins are angle
// units per frame at motion rate 1, with 65536 to a full turn, so 655.36 is a hundredth of a turn.
const SpMotLink sp_mot_link[20] = {
    {0, 37, 0, 43, 0, 1},           {655.36f, 39, -655.36f, 46, 0, 0}, {0, 38, 0, 45, 0, 0},
    {-655.36f, 40, 655.36f, 44, 0, 0}, {0, 38, 0, 45, 0, 0},           {0, 37, 0, 43, 0, 1},
    {0, 37, 0, 43, 0, 1},           {655.36f, 39, -655.36f, 46, 0, 0}, {0, 38, 0, 45, 0, 0},
    {-655.36f, 40, 655.36f, 44, 0, 0}, {0, 38, 0, 45, 0, 0},           {0, 37, 0, 43, 0, 1},
    {1310.72f, 41, -655.36f, 44, 1, 1}, {-1310.72f, 42, 655.36f, 46, 1, 1}, {-1310.72f, 40, 655.36f, 44, 0, 0},
    {1310.72f, 39, -655.36f, 46, 0, 0}, {0, 38, 0, 43, 0, 1},           {655.36f, 41, -655.36f, 46, 0, 1},
    {0, 37, 0, 45, 0, 0},           {-655.36f, 42, 655.36f, 44, 0, 1},
};
// Added to 47 in roll_oki_set. The row comes from roll_row of the knock-down's link entry, the
// column from the quarter the lever points to.
const s8 roll_oki_hf[2][4] = {{0, 2, 1, 3}, {0, 4, 1, 5}};

namespace space {
namespace {

// One bit per bone number. The outer set lies wholly inside the side set, which bone_extra relies
// on.
constexpr u32 kLowSet = 0x7f003, kSideSet = 0x7e7f8, kOuterSet = 0x70780;
constexpr f32 kButtThreshold[6] = {0, 55, 45, 30, 10, 0};   // by hitCount 0 to 5

// The range test comes first because shifting a 32-bit value by 32 or more is undefined.
bool in_set(u8 bone, u32 set) { return bone < 32 && ((set >> bone) & 1); }
const AtckRow* row_of(const PlWork* u) { return recv_row_of(&u->obj); }
f32* hit_dir(PlWork* u) { return u->obj.space_hit_vec; }
bool airborne(const PlWork* u) { return (u->act_flags & 0x08) || u->move_kind == 7 || u->air_state; }

void footwork(PlWork* u, s32 blend) {
    SpSetFWorkL(u, blend);
    SpSetFWorkU(u);
}
// The time granted is short, so movers that need longer cover call this again on each frame.
void protect(PlWork* u) {
    u->obj.hit_off = 0x80;
    u->invul_time = 2.0f;
}
// The speed never drops below m times the row's slide power (rows 0-3), or m.
void least_speed(PlWork* u, f32 m) {
    const AtckRow* row = row_of(u);
    const u8 p = row ? row->push_power : 4;
    // With push power 2 and m 0.41 the floor is 0.41 * 22 / 32, about 0.28. A missing row counts
    // as power 4 and so gets the plain m.
    const f32 least = p < 4 ? m * sp_zuri_pow_tbl[p] / 32.0f : m;
    if (u->obj.speed <= least) {
        u->obj.speed = least;
        u->obj.accel = 0.0f;
    }
}
// Advances the motion as well as testing it, so a mover must call it once per frame, and before it
// reads this frame's key time or blend.
bool ended(PlWork* u) {
    PlMotMoveAll(u);
    return u->mot_l.status != 0;
}
// Splits the circle into quarters centred on the axes: 2 is around angle 0, 3 around +0x4000, 0
// around the half turn and 1 around -0x4000. For example 0 + 0xA000 shifted by 14 gives 2, and
// -0x2000 is the first angle in that quarter.
s32 q(s32 a) { return ((a + 0xA000) >> 14) & 3; }
s32 h(s32 a) { return (a >= -0x4000 && a <= 0x3fff) ? 1 : 0; }
s32 qY(const PlWork* u) { return q(u->obj.hit_yaw); }
s32 qX(const PlWork* u) { return q(u->obj.hit_pitch); }
s32 frontY(const PlWork* u) { return h(u->obj.hit_yaw); }
// +2 in the outer set, or in the side set but not the outer set at random.
s32 bone_extra(const PlWork* u, s32 add) {
    const u8 b = u->obj.hit_part;
    // Outer bones get the addition every time; the remaining side bones get it on about half of
    // the hits, which varies the motion.
    if (in_set(b, kOuterSet) || (in_set(b, kSideSet) && (Rnd() & 1))) return add;
    return 0;
}

void slide(PlWork* u, const AtckRow* row, s32 motion, u8 foot, bool speed) {
    u->move_kind = foot;
    // Without speed, the old speed and accel stay as they were and the hit vector is not turned by
    // the row's offsets; dm_zuri_mov then only raises the speed to its floor.
    if (speed) SpDamageZuriRate(u, row, 0.85f, -0.085f);
    PlMotSetAll(u, 4, motion, 0, 0.0f);
}
void butt(PlWork* u, const AtckRow* row, s32 motion) {
    u->obj.timer[0] = s16(motion - 17);
    // Must come before SpDamageButtRate: SpDamageRateSet adds the combo count to the power only
    // for an airborne unit, and this call makes it one.
    SpDamageJumpSet(u);
    SpDamageButtRate(u, row, 1.36f, 0.0f);
    PlMotSetAll(u, 4, motion, 0, 0.0f);
}

void zuri_hnm_set(PlWork* u, const AtckRow* row) { slide(u, row, qX(u) == 3 ? 4 : qY(u), 2, true); }
void zuri_hax_set(PlWork* u, const AtckRow* row) { slide(u, row, 9 + frontY(u) + bone_extra(u, 2), 2, true); }
void zuri_lnm_set(PlWork* u, const AtckRow* row) { slide(u, row, 5 + qY(u), 2, true); }
void zuri_lax_set(PlWork* u, const AtckRow* row) { slide(u, row, 13 + qY(u), 5, false); }
void butt_hnm_set(PlWork* u, const AtckRow* row) { butt(u, row, qX(u) == 3 ? 21 : 17 + qY(u)); }
void butt_hax_set(PlWork* u, const AtckRow* row) { butt(u, row, 29 + 2 * frontY(u) + bone_extra(u, 1)); }
void butt_lnm_set(PlWork* u, const AtckRow* row) {
    butt(u, row, qX(u) == 3 ? 27 : qX(u) == 1 ? 28 : 23 + qY(u));
}
void butt_lax_set(PlWork* u, const AtckRow* row) { butt(u, row, 33 + qY(u)); }

void sgrd_dmg_set(PlWork* u, const AtckRow* row) {
    const u8 t = u->cfg.unit_type;
    // The reversed hit vector makes the unit face the blow. The types picked out below face along
    // the push instead, and type 0x0b with nothing in hand adds a quarter turn. This happens
    // before SpDamageZuriRate, which may rotate the hit vector.
    f32 d[4] = {-hit_dir(u)[0], -hit_dir(u)[1], -hit_dir(u)[2], 0.0f};
    const bool along = t == 0x09 || t == 0x0a || (t == 0x0b && u->weapon_in_hand == 0);
    if (along)
        for (int i = 0; i < 3; i++) d[i] = -d[i];
    SpPlTurnToVectorRate(u, d, 1.0f);
    if (t == 0x0b && u->weapon_in_hand == 0) SpPlTurnAY(u, 0x4000);
    u->obj.boost_mask = 7;
    u->obj.boost_dir = u->obj.boost_big = 0;
    u->move_kind = 2;
    SpDamageZuriRate(u, row, 0.41f, 0.0f);
    PlMotSetAll(u, u->weapon_in_hand, 25, 0, 0.0f);
}

void zuri_sbo_set(PlWork* u, const AtckRow* row) {
    u->move_kind = 2;
    // A point one hit vector back from the unit, so turning to it faces where the push came from.
    const f32 p[4] = {u->obj.pos[0] - hit_dir(u)[0], u->obj.pos[1] - hit_dir(u)[1], u->obj.pos[2] - hit_dir(u)[2], 1};
    SpPlTurnToPointRate(u, p, 1.0f);
    SpDamageZuriRate(u, row, 0.5f, -0.025f);
    PlMotSetAll(u, 0, 26, 0, 0.0f);
}

void zuri_ext_set(PlWork* u, const AtckRow* row) {
    u->move_kind = 2;
    SpDamageZuriRate(u, row, 0.85f, -0.085f);
    PlMotSetAll(u, 0, u->obj.dmg_kind == 16 ? 31 : 27 + qY(u), 0, 0.0f);
}

void butt_ext_set(PlWork* u, const AtckRow* row) {
    const s32 qy = qY(u);
    // Spin for phase 1 of dm_extb_mov, which casts it to 682 per call; over 96 calls at motion
    // rate 1 that is 65472, almost one full turn of 65536. The sign follows the quarter the hit
    // came in.
    u->act_timer2 = (qy == 1 || qy == 2) ? 682.667f : -682.667f;
    u->act_timer = 96.0f;
    u->obj.timer[0] = s16(27 + qy);
    SpDamageButtRate(u, row, 1.36f, 0.0f);
    PlMotSetAll(u, 0, 27 + qy, 0, 0.0f);
}

using SetFn = void (*)(PlWork*, const AtckRow*);
// Indexed by dmg_kind and must stay in step with damageL_mov_tbl. Kinds 0 to 7 are the bits from
// SpDamageSetSub: 1 picks a butt setter over a zuri one, 2 an ax over an nm, 4 an l over an h.
const SetFn damageL_set_tbl[22] = {
    zuri_hnm_set, butt_hnm_set, zuri_hax_set, butt_hax_set, zuri_lnm_set, butt_lnm_set, zuri_lax_set, butt_lax_set,
    zuri_hnm_set, zuri_hnm_set, sgrd_dmg_set, zuri_hnm_set, zuri_hnm_set, zuri_hnm_set, zuri_hnm_set, zuri_hnm_set,
    zuri_ext_set, zuri_ext_set, butt_ext_set, zuri_sbo_set, zuri_hnm_set, zuri_hnm_set,
};

// ---- get-up and roll ---------------------------------------------------------------------------------

void roll_oki_set(PlWork* u);

void down_oki_set(PlWork* u) {
    u->obj.boost_mask = 7;
    u->obj.boost_dir = u->obj.boost_big = 0;
    // Kind 12 means the roll itself has just ended. It goes straight to the get-up, so a held
    // lever cannot chain one roll into the next.
    if (u->obj.dmg_kind != 12 && PlCalcLeverDir(u, u->pad.held)) {
        space::roll_oki_set(u);
        return;
    }
    const SpMotLink& l = sp_mot_link[u->obj.timer[0] >= 0 && u->obj.timer[0] < 20 ? u->obj.timer[0] : 0];
    // Has to be read before dmg_kind is overwritten with 13 below.
    const bool rolled = u->obj.dmg_kind == 12;
    const s32 motion = rolled ? 43 : l.getup_motion;
    u->obj.dmg_kind = 13;
    u->act_l.phase = u->act_l.sub = 0;
    protect(u);
    // Sized to use up the remaining speed in 32 steps; dm_xoki_mov stops it at zero.
    u->obj.accel = -u->obj.speed / 32.0f;
    u->act_timer = rolled ? 0.0f : l.getup_spin;
    PlMotSetAll(u, 4, motion, 20, 0.0f);
}

void roll_oki_set(PlWork* u) {
    const f32(*m)[4] = u->base_mat;
    const f32* v = u->lever_vec;
    // The lever vector is projected onto rows 0 and 2 of the unit's matrix, so the roll motion is
    // chosen relative to the body and not to the world.
    const f32 x = v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2];
    const f32 z = v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2];
    // Adding 0x2000 centres the quarters on the axes: 0 and 2 lie along row 2, 1 and 3 along row
    // 0. Quarter 1 with roll_row 0 gives motion 47 + 2 = 49, with roll_row 1 it gives 51.
    const s32 s = ((gArcTan2(x, z) + 0x2000) & 0xffff) >> 14;
    if (s == 1 || s == 3)
        for (int i = 0; i < 3; i++) u->move_vec[i] = m[0][i];
    const SpMotLink& l = sp_mot_link[u->obj.timer[0] >= 0 && u->obj.timer[0] < 20 ? u->obj.timer[0] : 0];
    const s32 motion = 47 + roll_oki_hf[l.roll_row & 1][s];
    u->obj.dmg_kind = 12;
    u->act_l.phase = u->act_l.sub = 0;
    u->obj.speed = 1.6f;
    u->obj.accel = 0.0f;
    protect(u);
    u->act_timer = 102.0f;
    u->act_timer2 = 16.0f;
    // Remembers the lever bits that started the roll, so dm_roll_mov can tell when the player
    // changes them.
    u->obj.timer[1] = s16(u->pad.held & kPadLeverBits);
    PlMotSetAll(u, 4, motion, 16, 0.0f);
}

// ---- movers ------------------------------------------------------------------------------------------------

void velk_syn_set(PlWork* u, f32 frames) {
    PlMotSetAll(u, u->weapon_in_hand, 0, s32(frames), 0.0f);
    u->obj.dmg_kind_prev = u->obj.dmg_kind;
    u->obj.dmg_kind = 21;
    u->act_timer = frames;
    u->act_timer2 = 16384.0f / frames;
    PlSetStNormal(u);
}

void dm_zuri_mov(PlWork* u) {
    Sp_Rate_G(u, hit_dir(u));
    const bool end = ended(u);
    // Runs after the move so that the deceleration from the setter levels off at the floor and the
    // unit keeps drifting until the motion ends.
    least_speed(u, 0.41f);
    if (!end) return;
    if (u->cfg.unit_type == 0x0b) space::velk_syn_set(u, 11.0f);
    else footwork(u, 21);
}

// Phase 0 loads the spin and falls into phase 1 on the same call. Phase 1 flies and spins through
// the hit motion; phase 2 plays the follow-up motion, marks the unit as down and leads to the
// get-up or roll.
void dm_butt_mov(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.combo_count == -1) protect(u);
    if (u->act_l.phase == 0) {
        const SpMotLink& l = sp_mot_link[o.timer[0] >= 0 && o.timer[0] < 20 ? o.timer[0] : 0];
        u->act_l.phase = 1;
        u->act_timer = l.spin;
        u->obj.butt_side = l.side;
    }
    if (u->act_l.phase == 1) {
        Sp_Rate_G(u, hit_dir(u));
        const bool end = ended(u);
        if (u->mot_l.key_time >= 6.0f) o.accel = -0.034f;
        if (end) {
            const SpMotLink& l = sp_mot_link[o.timer[0] >= 0 && o.timer[0] < 20 ? o.timer[0] : 0];
            u->act_l.phase = 2;
            o.accel = 0.0f;
            PlMotSetAll(u, 4, l.next_motion, 25, 0.0f);
        } else {
            SpPlTurnAY(u, s32(u->act_timer * u->mot_l.rate));
        }
        return;
    }
    // Eases the body 2% of the remaining angle per frame toward facing against the push, or along
    // it when butt_side is set.
    f32 d[4] = {-hit_dir(u)[0], -hit_dir(u)[1], -hit_dir(u)[2], 0.0f};
    if (o.butt_side)
        for (int i = 0; i < 3; i++) d[i] = -d[i];
    SpPlTurnToVectorRate(u, d, 0.02f);
    Sp_Rate(u, hit_dir(u));
    const bool end = ended(u);
    // A combo count of -1, the mark of a cut-off chain, counts as 5. The more hits taken, the
    // earlier protection starts: elapsed 55 for one hit, 10 for four, at once for five.
    const s32 n = o.combo_count < 0 ? 5 : o.combo_count > 5 ? 5 : o.combo_count;
    if (u->mot_l.elapsed >= kButtThreshold[n]) protect(u);
    if (u->mot_l.blend) SpDamageDownSet(u);
    // The get-up starts at lower time 56, or when the follow-up motion
    // stops before it (the unit would lie there for good).
    if (PlTime2CkL(u, 56.0f) || u->mot_l.status == 2 || (end && u->mot_l.key_time < 56.0f)) {
        o.boost_count = 2;
        space::down_oki_set(u);
    } else if (u->mot_l.key_time >= 30.0f) {
        protect(u);
    }
}

void dm_sgrd_mov(PlWork* u) {
    Sp_Rate(u, hit_dir(u));
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (ended(u)) {
        footwork(u, u->cfg.unit_type == 0x0b ? 0 : 11);
    } else if (PlTime2CkL(u, 10.0f)) {
        u->obj.boost_big = 7;
        u->obj.boost_count = 20;
        // Until time 10 the unit slides at constant speed; from there this takes the speed to zero
        // in 20 steps, and the test above keeps it from running backwards.
        u->obj.accel = -u->obj.speed / 20.0f;
    }
}

void dm_roll_mov(PlWork* u) {
    u->obj.boost_count = 2;
    u->obj.boost_big = 7;
    protect(u);
    PlMotMoveAll(u);
    // Movement waits until the blend into the roll motion has finished.
    if (u->mot_l.blend == 0) Sp_Rate(u, u->lever_vec);
    u->act_timer -= u->mot_l.rate;
    // The timer starts at 102, so the roll lasts at least 50 units before a changed lever can end
    // it. The u16 cast undoes the sign that s16 storage may have given the saved bits.
    if (u->act_timer <= 0.0f || (u->act_timer <= 52.0f && (u->pad.held & kPadLeverBits) != u16(u->obj.timer[1])))
        space::down_oki_set(u);
}

void dm_xoki_mov(PlWork* u) {
    const bool end = ended(u);
    if (u->mot_l.blend) SpPlTurnAY(u, s32(u->act_timer * u->mot_l.rate));
    Sp_Rate(u, hit_dir(u));
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    protect(u);
    if (u->mot_l.key_time >= 9.0f && u->mot_l.key_time < 19.0f) {
        u->obj.boost_count = 2;
        u->obj.boost_big = 7;
    }
    if (!end) return;
    // Set after protect() above, which would otherwise leave only its short time.
    u->invul_time = 50.0f;
    u->wake_time = 12.0f;
    u->move_kind = 0;
    // Clears the reaction bits, which lets SpDamageL turn a combo count of -1 back to 0 in the
    // same call.
    u->act_flags &= ~0x3000;
    u->obj.contact &= 0x0f;
    if (u->cfg.unit_type == 0x0b) space::velk_syn_set(u, 21.0f);
    else footwork(u, 21);
}

void dm_sboz_mov(PlWork* u) {
    Sp_Rate(u, hit_dir(u));
    least_speed(u, 0.5f);
    if (ended(u)) footwork(u, 12);
}

void dm_velk_mov(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer <= 0.0f) {
        u->obj.dmg_kind = u->obj.dmg_kind_prev;
        SpSetFWorkL(u, 0);
        // With bit 0 of act_flags set, only the lower body returns to footwork.
        if (!(u->act_flags & 1)) SpSetFWorkU(u);
        return;
    }
    const s32 a = s32(u->act_timer2 * u->mot_l.rate);
    SpPlTurnAY(u, u->weapon_in_hand ? a : -a);
}

void dm_extz_mov(PlWork* u) {
    const bool k17 = u->obj.dmg_kind == 17;
    if (k17) protect(u);
    Sp_Rate(u, hit_dir(u));
    least_speed(u, 0.41f);
    if (!ended(u)) return;
    if (k17) {
        u->invul_time = 50.0f;
        u->wake_time = 12.0f;
        u->obj.combo_count = 0;
        u->hit_window = u->hit_window2 = 0.0f;
    }
    footwork(u, 11);
}

// Phase 0 flies until elapsed 6, phase 1 spins while act_timer runs down from 96, and phase 2
// stays protected until the motion ends.
void dm_extb_mov(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.combo_count == -1) protect(u);
    if (u->act_l.phase == 0) {
        Sp_Rate_G(u, hit_dir(u));
        PlMotMoveAll(u);
        if (u->mot_l.elapsed >= 6.0f) {
            u->act_l.phase = 1;
            o.accel = -0.034f;
        }
    } else if (u->act_l.phase == 1) {
        Sp_Rate_G(u, hit_dir(u));
        u->act_timer -= u->mot_l.rate;
        const s32 n = o.combo_count < 0 ? 5 : o.combo_count > 5 ? 5 : o.combo_count;
        if (u->act_timer < 81.0f) {
            o.accel = 0.0f;
            // Same thresholds as dm_butt_mov, counted from 15 units into the phase. After two hits
            // protection starts at 96 - (15 + 45) = 36 left, after four at 71.
            if (u->act_timer <= 96.0f - (15.0f + kButtThreshold[n])) protect(u);
        }
        if (u->act_timer < 26.0f) protect(u);
        // timer[1] is a latch, so the change to the down state is made once only.
        if (u->act_timer < 40.0f && o.timer[1] == 0) {
            o.timer[1] = 1;
            SpDamageDownSet(u);
        }
        SpPlTurnAY(u, s32(u->act_timer2));
        if (u->act_timer <= 0.0f) u->act_l.phase = 2;
    } else {
        protect(u);
        Sp_Rate_G(u, hit_dir(u));
        if (ended(u)) {
            u->invul_time = 50.0f;
            u->wake_time = 12.0f;
            o.combo_count = 0;
            u->hit_window = u->hit_window2 = 0.0f;
            footwork(u, 21);
        }
    }
}


using MovFn = void (*)(PlWork*);
// A mover may change dmg_kind; the new kind's mover then first runs on the next SpDamageL call.
const MovFn damageL_mov_tbl[22] = {
    dm_zuri_mov, dm_butt_mov, dm_zuri_mov, dm_butt_mov, dm_zuri_mov, dm_butt_mov, dm_zuri_mov, dm_butt_mov,
    dm_zuri_mov, dm_butt_mov, dm_sgrd_mov, dm_zuri_mov, dm_roll_mov, dm_xoki_mov, dm_zuri_mov, dm_zuri_mov,
    dm_extz_mov, dm_extz_mov, dm_extb_mov, dm_sboz_mov, dm_zuri_mov, dm_velk_mov,
};

}  // namespace
}  // namespace space
using namespace space;

// ---- helpers -------------------------------------------------------------------------------------------------

s32 SpDamageDirCalc(const PlWork* u, s32 which, s32 mode) {
    const s32 a = which ? u->obj.hit_yaw : u->obj.hit_pitch;
    if (mode == 0) return q(a);
    if (mode == 1) return h(a);
    return 0;
}

// Builds kinds 0 to 7. Flag 0x04 bars the low bit and 0x08 forces it; 0x20 and 0x10 do the same
// for the side bit; with neither set the bone decides. Bone 13 is in both sets, so a plain row
// gives 6, or 7 if the row knocks down.
s32 SpDamageSetSub(PlWork* u, const AtckRow* row) {
    const u8 r5 = row ? row->reaction : 0, f = row ? row->react_flags : 0;
    const u8 b = u->obj.hit_part;
    s32 k = 0;
    if (r5 & 0x02) k |= 1;
    if ((f & 0x08 && !(f & 0x04)) || (!(f & 0x04) && in_set(b, kLowSet))) k |= 4;
    if ((f & 0x10 && !(f & 0x20)) || (!(f & 0x20) && in_set(b, kSideSet))) k |= 2;
    // A unit in the air or already lying down takes the knock-down form whatever the row says.
    if (airborne(u) || ((u->act_flags & 0x3000) && u->move_kind == 5)) k |= 1;
    return k;
}

// Returns the power index and also rewrites the hit vector in place, so it must run once per hit:
// a second call would apply the row's offsets again. Speed and accel are zeroed here, so callers
// set them afterwards.
s32 SpDamageRateSet(PlWork* u, const AtckRow* row) {
    ObjWork& o = u->obj;
    o.speed = o.accel = 0.0f;
    ObjWork* by = o.last_attacker;
    // For an attacker outside pool -1 its root is used instead, and the cast below is made only
    // for pool -1 with kind 0 or 1.
    if (by && by->pool != -1) by = o.last_attacker_root;
    if (!by || !row) return 4;
    if (by->pool == -1 && by->kind < 2) {
        const PlWork* a = reinterpret_cast<const PlWork*>(by);
        const f32(*m)[4] = a->base_mat;
        f32 v[3];
        // Into the attacker's frame by dot products with its matrix rows; the last loop goes back
        // with the transpose. An offset step is 0x1000, a sixteenth of a turn.
        for (int i = 0; i < 3; i++) v[i] = o.space_hit_vec[0] * m[i][0] + o.space_hit_vec[1] * m[i][1] + o.space_hit_vec[2] * m[i][2];
        // Yaw about Y, then pitch about X, in the attacker's frame.
        const s32 yaw = row->yaw_ofs * 0x1000, pitch = -row->pitch_ofs * 0x1000;
        f32 cy = gCos(yaw), sy = gSin(yaw);
        f32 x = v[0] * cy + v[2] * sy, z = -v[0] * sy + v[2] * cy;
        v[0] = x;
        v[2] = z;
        const f32 cp = gCos(pitch), sp = gSin(pitch);
        const f32 y = v[1] * cp - v[2] * sp;
        z = v[1] * sp + v[2] * cp;
        v[1] = y;
        v[2] = z;
        for (int i = 0; i < 3; i++) o.space_hit_vec[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    }
    s32 index = row->push_power & 7;
    if ((row->reaction & 1) && airborne(u)) {
        // Power 3 on the second hit of a combo gives index 5. The -1 mark counts as 5, and the cap
        // keeps the index inside the eight entries.
        index += o.combo_count == -1 ? 5 : o.combo_count;
        if (index > 7) index = 7;
    }
    return index;
}

void SpDamageZuriRate(PlWork* u, const AtckRow* row, f32 mul, f32 acc) {
    const s32 i = SpDamageRateSet(u, row);
    u->obj.speed = mul * sp_zuri_pow_tbl[i & 7] / 32.0f;
    u->obj.accel = acc;
}

void SpDamageButtRate(PlWork* u, const AtckRow* row, f32 mul, f32 acc) {
    const s32 i = SpDamageRateSet(u, row);
    u->obj.speed = mul * sp_butt_pow_tbl[i & 7] / 32.0f;
    u->obj.accel = acc;
}

void SpDamageJumpSet(PlWork* u) {
    u->air_state = 1;
    u->move_kind = 7;
    u->act_flags |= 0x08;
    u->obj.contact |= 0x20;
}

// Undoes SpDamageJumpSet, so airborne() turns false, but 0x2000 with move_kind 5 still makes
// SpDamageSetSub choose a knock-down for a further hit.
void SpDamageDownSet(PlWork* u) {
    u->air_state = 0;
    u->move_kind = 5;
    u->act_flags = u16((u->act_flags & ~0x08) | 0x2000);
    u->obj.contact &= 0x0f;
}

void SpDamageButtSet(PlWork* u, s32 motion) {
    const s32 r = motion - 17;
    u->act_timer = sp_mot_link[r >= 0 && r < 20 ? r : 0].spin;
}

// ---- the hit ---------------------------------------------------------------------------------------------------

void SpDamageSet(PlWork* u, ObjWork* attacker) {
    ObjWork& o = u->obj;
    const u8 bits = o.hit_result;
    if (!(bits & 0x7f)) return;
    const AtckRow* row = row_of(u);
    s32 k, stop;
    if (bits & 0x10) {
        k = 19;
        stop = 16;
    } else {
        stop = row ? row->hit_stop : 0;
        // Must be worked out here, since the air and down bits it tests are wiped from act_flags
        // further down.
        k = SpDamageSetSub(u, row);
    }
    s32 k0 = k;
    // At least one frame of stop. It is applied before the guard and armour exits, so absorbed
    // hits also pause both sides.
    if (stop < 1) stop = 1;
    o.hit_stop = u8(stop);
    if (attacker) {
        attacker->hit_stop = u8(stop);
        if (attacker->root && attacker->root != attacker) attacker->root->hit_stop = u8(stop);
    }
    // Death is tested before guard and armour, so neither can hold back the reaction at zero
    // vital. The kind the hit would have had is kept in dmg_kind_prev.
    if (o.vital <= 0) {
        o.dmg_kind = 14;
        o.dmg_kind_prev = u8(k);
        u->mot_u.mirror = u->mot_l.mirror = 0;
        SpDieSet(u, row);
        KX_TRACE("SpDamageSet slot %d dies", u->cfg.slot);
        return;
    }
    if ((bits & 0x80) && !(bits & 0x10)) {
        // A guarded hit gives a reaction only when its impact reaches guard_limit; equal is
        // enough. Bit 0x20 or a missing row means no reaction.
        if (!row || row->impact < u->guard_limit || (bits & 0x20)) return;
        k = 10;
    } else {
        // While stagger is above zero the armour absorbs the reaction and only a voice plays.
        // Otherwise the reaction goes ahead and the armour is refilled for later hits.
        if (o.stagger > 0) {
            pi_voice_set(&o, 17);
            return;
        }
        o.stagger = u->armor_max;
        o.recover_timer = 0;
    }
    u->mot_u.mirror = u->mot_l.mirror = 0;
    const ObjWork* root = attacker ? (attacker->root ? attacker->root : attacker) : nullptr;
    const bool teammate = root && root != &o && root->pool == -1 && root->kind < 3 && root->team == o.team;
    pi_voice_set(&o, teammate ? 15 : 9);
    switch (u->cfg.unit_type) {
    case 0x00: case 0x02: case 0x04: case 0x05: case 0x07: case 0x08: case 0x09: case 0x0a: case 0x13: case 0x14:
        u->weapon_set = u->glow_state = u->weapon_in_hand == 0 ? 1 : 0;
        break;
    default: break;
    }
    if (u->hit_window > 0.0f && o.dmg_kind == 6) {
        k0 = k;
        // A hit during the window left by kind 6 becomes a knock-down. The mask keeps the result
        // in 0 to 7, so kind 10 becomes 11 & 7 = 3.
        k = (k | 1) & 7;
    }
    // After five hits the chain is cut: a plain knock-down is forced, and the -1 makes dm_butt_mov
    // protect the unit on every call.
    if (o.combo_count >= 5) {
        o.combo_count = -1;
        o.hit_off = 0x80;
        k0 = k;
        k = 1;
        u->invul_time = 2.0f;
    }
    // The body turns a quarter and hit_yaw is shifted the opposite way, so the angle still matches
    // the same push direction; s16 wraps it. A unit already in a reaction is skipped because it
    // has been turned before.
    if (u->cfg.unit_type == 0x0b && !(u->act_flags & 0x3000)) {
        if (u->weapon_in_hand) {
            SpPlTurnAY(u, -0x4000);
            o.hit_yaw = s16(o.hit_yaw + 0x4000);
        } else {
            SpPlTurnAY(u, 0x4000);
            o.hit_yaw = s16(o.hit_yaw - 0x4000);
        }
    }
    o.dmg_kind = u8(k);
    o.dmg_kind_prev = u8(k0);
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000);
    u->lock_on_sw = 0;
    u->face_mode = 0;
    u->match_roll = 0;
    u->push_hold = 0;
    // Reopened for the next hit only after the window test above has used the old value.
    u->hit_window = u->hit_window2 = 40.0f;
    PlActSetL(u, 48);
    PlActSetU(u, 48);
    CamModeSet(u, 1);
    DamageVibReq(u, row);
    KX_TRACE("SpDamageSet slot %d kind %d prev %d stop %d", u->cfg.slot, k, k0, stop);
    space::damageL_set_tbl[k](u, row);
}

void SpDamageL(PlWork* u) {
    // Out-of-range kinds fall back to 0, which keeps the table lookup inside its 22 entries.
    const u8 k = u->obj.dmg_kind < 22 ? u->obj.dmg_kind : 0;
    space::damageL_mov_tbl[k](u);
    if (!(u->act_flags & 0x1000) && u->obj.combo_count == -1) u->obj.combo_count = 0;
}
