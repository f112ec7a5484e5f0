// The death of a space mech: the slide along the hit, the break-up of the
// upper and lower body at the moments the killing attack decides, the
// count-down and the hand-over to the erase phase.
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_die.h"
#include "unit/sp_move.h"
#include "weapons/effects/effect.h"
#include "weapons/screen/sbuff.h"

namespace space {
// Indexed by die_type and compared in die_break_check with act_timer3, which grows by the lower
// motion's rate, so these are motion frames and not game frames. The timer starts at 0, so a
// negative entry is met on the first check. SpDieSet starts types 0 and 3, and both break at 10.
const f32 DieCrashFrame[13] = {10.0f, 17.0f, 111.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f,
                               -19.5f, -25.0f, 110.5f, 0.0f, -19.5f};
}  // namespace space

namespace {

// Bits 0, 1 and 12 to 18. SpDieSet tests 2 to 11 first, so together the two tests cover parts 0 to
// 18.
constexpr u32 kLowSet = 0x7f003;
constexpr u8 kEnd = 0xff;

const AtckRow* row_of(const PlWork* u) { return recv_row_of(&u->obj); }
// Quarter of a turn, with 0x10000 as the full circle. The offset centres the quarters on the axes:
// 0 gives 0xA000 >> 14 = 2, 0x4000 gives 3 and 0x8000 wraps to 0. Quarter 2 runs from -0x2000 to
// 0x1fff.
s32 q(s32 a) { return ((a + 0xA000) >> 14) & 3; }

// The previous damage kind picks the motion group: below 4 gives motions 0 to 3 by yaw, or 4 when
// the pitch quarter is 3; kinds 4 to 7 give 5 to 8; anything higher gives 0.
void die_set_type00(PlWork* u, const AtckRow* row) {
    const u8 prev = u->obj.dmg_kind_prev;
    const s32 qy = q(u->obj.hit_yaw), qx = q(u->obj.hit_pitch);
    const s32 motion = prev < 4 ? (qx == 3 ? 4 : qy) : prev < 8 ? 5 + qy : 0;
    u->move_kind = 2;
    SpDamageZuriRate(u, row, 0.85f, -0.085f);
    PlMotSetAll(u, 4, motion, 0, 0.0f);
}

void die_set_type03(PlWork* u, const AtckRow* row) {
    u->move_kind = 2;
    SpDamageZuriRate(u, row, 0.85f, -0.085f);
    PlMotSetAll(u, 0, 27 + q(u->obj.hit_yaw), 0, 0.0f);
}

void die_set_none(PlWork*, const AtckRow*) {}

// Slides along space_hit_vec until the count-down runs out or the lower motion ends. It returns
// right after die_over_set, because the speed floor below would otherwise set the stopped mech
// drifting again.
void die_mov_type00(PlWork* u) {
    Sp_Rate(u, u->obj.space_hit_vec);
    PlMotMoveAll(u);
    const s32 r = space::die_break_check(u);
    if (r == 3 || u->mot_l.status) {
        space::die_over_set(u);
        return;
    }
    const AtckRow* row = row_of(u);
    const u8 p = row ? row->push_power : 4;
    // The floor keeps the mech drifting instead of stopping: 0.41 scaled by the push table for
    // powers 0 to 3, and the full 0.41 for higher powers or when there is no attack row.
    const f32 least = p < 4 ? 0.41f * sp_zuri_pow_tbl[p] / 32.0f : 0.41f;
    if (u->obj.speed <= least) {
        u->obj.speed = least;
        u->obj.accel = 0.0f;
    }
}

void die_mov_none(PlWork*) {}

// An escape: erased on the second frame, without an explosion.
void die_mov_typeXX(PlWork* u) {
    // The first call only marks the phase; the second one erases.
    if (u->act_l.phase == 0) {
        u->act_l.phase = 1;
        return;
    }
    u->obj.speed = u->obj.accel = 0.0f;
    u->mot_u.mirror = u->mot_l.mirror = 0;
    u->obj.phase = PHASE_ERASE;
    u->obj.step = 0;
    u->part_bits = 0;
}

void die_over_set_row(PlWork* u, const AtckRow*) { space::die_over_set(u); }

using SetFn = void (*)(PlWork*, const AtckRow*);
using MovFn = void (*)(PlWork*);
// Slot 1 (a knock-back death) is never chosen; it runs as slot 0.
const SetFn pl_die_set_jmp[8] = {die_set_type00, die_set_type00, die_set_none,   die_set_type03,
                                 die_set_type00, die_set_type00, die_set_type00, die_over_set_row};
// Indexed by die_type. die_over_set writes 7, which moves a death from its slide to the final
// wait.
const MovFn pl_die_mov_jmp[13] = {die_mov_type00,        die_mov_type00,        die_mov_none,
                                  die_mov_type00,        die_mov_type00,        die_mov_type00,
                                  die_mov_type00,        space::die_over_mov,   space::die_over_mov,
                                  space::die_over_mov,   space::die_over_mov,   space::die_over_mov,
                                  die_mov_typeXX};

}  // namespace

void SpDieSet(PlWork* u, const AtckRow* row) {
    ObjWork& o = u->obj;
    o.phase = PHASE_DIE;
    o.hit_off = 1;
    u->lock_target = nullptr;
    o.target = o.target2 = nullptr;
    u->cand_target = nullptr;
    u->cand_hit = nullptr;
    o.speed = o.accel = 0.0f;
    u->act_timer3 = u->act_work3 = 0.0f;
    u->match_roll = 0;
    u->auto_pilot = 0;
    const bool empty = Sys->gauge[o.team & 1].gauge_now <= 0;
    // Counted down by 1 per call, so 106.75 runs out on the 107th call and 183 on the 183rd.
    u->act_clock = empty ? 183.0f : 106.75f;
    const u8 b15 = row ? row->expl_break : 0;
    // Low nibble is the moment: 1 at once, 2 at the crash frame, 4 not before the death ends. High
    // nibble is the half: 1 upper, 2 lower. 0x21 breaks the lower body at once.
    s32 when = b15 & 0x0f, what = b15 >> 4;
    if (!empty) {
        // While the team's gauge lasts, the row's moment is ignored and only its hit_kind decides;
        // the choice of half below still comes from the row.
        when = row && (row->hit_kind == 2 || row->hit_kind == 5) ? 1 : 2;
    } else if (when & 0x08) {
        when = 1 << (Rnd() % 3);
    }
    // Bit 8 lets the part that was hit choose the half; parts in neither group draw 1, 2 or 4.
    if (what & 0x08) {
        const u8 bone = o.hit_part;
        if (bone >= 2 && bone <= 11) what = 1;
        else if (bone < 32 && ((kLowSet >> bone) & 1)) what = 2;
        else what = 1 << (Rnd() % 3);
    }
    // Has to follow the draw above, which can yield 4, meaning both halves.
    if (what & 0x04) what = 3;
    o.die_break_when = s8(when);
    o.die_break = s8(what);
    const u8 t = u->cfg.unit_type;
    o.die_type = (t >= 0x10 && t <= 0x12) ? 3 : 0;
    // 255 means no such part; the bounds protect the table read and the shift.
    if (t < 21 && pl_mono_eye[t] != 255 && pl_mono_eye[t] < 32) u->part_bits &= ~(1u << pl_mono_eye[t]);
    PlActSetL(u, 49);
    PlActSetU(u, 49);
    pl_die_set_jmp[o.die_type & 7](u, row);
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x5000);
    pi_voice_set(&o, 12);
    KX_TRACE("SpDieSet slot %d when %d what %d count %.2f", u->cfg.slot, when, what, double(u->act_clock));
}

// Type 12 skips the timers and the early end. For the others, a clear_step of 4 or more cuts the
// death short: die_break = -1 sets the done bits 0x10 and 0x20, so die_over_set triggers no
// further break-up.
void SpDieMov(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.die_type != 12) {
        u->act_work3 = u->act_timer3;
        u->act_timer3 += u->mot_l.rate;
        if (Sys->clear_step >= 4) {
            u->act_clock = 0.0f;
            o.die_break = -1;
            space::die_over_set(u);
            return;
        }
    }
    pl_die_mov_jmp[o.die_type < 13 ? o.die_type : 7](u);
}

// Bits 1 and 2 of die_break are halves still waiting, 0x10 and 0x20 the same halves once broken;
// moving the bit makes each planned break happen once. Returns 0 for nothing, 1 or 2 for a break
// at once or at the crash frame, and 3 on the one frame the count-down crosses zero.
s32 space::die_break_check(PlWork* u) {
    ObjWork& o = u->obj;
    s32 r = 0;
    auto breaks_now = [&](s32 result) {
        if (o.die_break & 0x01) {
            o.die_break = s8((o.die_break & ~0x01) | 0x10);
            space::die_break_set(u, 0, 0);
            r = result;
        }
        if (o.die_break & 0x02) {
            o.die_break = s8((o.die_break & ~0x02) | 0x20);
            space::die_break_set(u, 1, 1);
            r = result;
        }
    };
    if (o.die_break_when & 0x01) breaks_now(1);
    else if ((o.die_break_when & 0x02) && u->act_timer3 >= DieCrashFrame[o.die_type < 13 ? o.die_type : 0]) breaks_now(2);
    if (u->act_clock > 0.0f) {
        u->act_clock -= 1.0f;
        if (u->act_clock <= 0.0f) {
            if (!(o.die_break & 0x10)) space::die_break_set(u, 0, 0);
            if (!(o.die_break & 0x20)) space::die_break_set(u, 1, 0x81);
            r = 3;
        }
    }
    return r;
}

void space::die_break_set(PlWork* u, s32 lower, s32 mode) {
    ObjWork& o = u->obj;
    PlBombSetPS2(u->parts_mtx[1][3], (mode & 0x80) ? 1 : 0);
    if (!Sys->dual_play && u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot) die_effect_call();
    CpSnd_comn_se_const(&o, 10);
    if (!Sys->result || Sys->finish_unit == &o) VibReq(u->cfg.slot, 9);
    const u8 t = u->cfg.unit_type;
    if (t >= 21) return;
    // Each entry is a part number, with 0x80 meaning it vanishes without debris: 0x85 just clears
    // part 5, while 0x05 throws debris on 16 of 32 random values if the part is still shown. Part
    // 2 never throws any. The bit is cleared either way.
    for (const u8* e = lower ? DieBreakLower[t] : DieBreakUpper[t]; *e != kEnd; e++) {
        const u8 part = *e & 0x7f;
        const u32 bit = part < 32 ? 1u << part : 0u;
        if (!(*e & 0x80) && (Rnd() & 0x1f) >= 16 && (u->part_bits & bit) && part != 2)
            DieBreakSet(u, (mode & 0x7f) + 3, part);
        u->part_bits &= ~bit;
    }
}

// part_bits is cleared only after the break-ups, since die_break_set throws debris just for parts
// whose bit is still set.
void space::die_over_set(PlWork* u) {
    ObjWork& o = u->obj;
    o.speed = o.accel = 0.0f;
    u->mot_u.mirror = u->mot_l.mirror = 0;
    if (!(o.die_break & 0x10)) space::die_break_set(u, 0, 0x80);
    if (!(o.die_break & 0x20)) space::die_break_set(u, 1, 0x81);
    o.die_type = 7;
    o.timer[0] = 30;
    u->part_bits = 0;
    if (Sys->result && Sys->finish_unit == &o) Sys->freeze = 0;
}

void space::die_over_mov(PlWork* u) {
    ObjWork& o = u->obj;
    // The 30 frames start once the count-down has run out.
    const bool over = u->act_clock <= 0.0f;
    // The test above is made before this decrement, so a clock of 50 takes 50 calls to run out and
    // the 30 frames start on the 51st; the erase phase is set on the 80th.
    if (u->act_clock >= 0.0f) u->act_clock -= 1.0f;
    if (!over) return;
    if (--o.timer[0] <= 0) {
        o.phase = PHASE_ERASE;
        o.step = 0;
    }
}
