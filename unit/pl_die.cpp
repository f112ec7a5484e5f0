/*
 * Takes a mech from its killing hit to PHASE_ERASE. PlDieSet chooses the death type, the break
 * mode and the halves to break early, then calls a set routine that starts the motion and speed.
 * PlDieMov then dispatches on obj.die_type at each call, and act_l.phase is the step within that
 * type. Movers may rewrite die_type, so a slide that meets an edge goes on as a fall (type 1). A
 * mover must run die_break_check no more than once per call, because the check also counts
 * die_delay down. The death motions finish through die_over_set, which switches to type 11 and its
 * waiting mover.
 */
#include "unit/pl_die.h"
#include "unit/pl_floor.h"

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_damage.h"
#include "unit/pl_motion.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/floor.h"
#include "weapons/effects/effect.h"

// Indexed by dmg_kind_prev for a kill that leaves the team's gauge above zero. PlDieSet checks the
// index against 24 and takes type 0 beyond it. Entry 8 also serves a deciding kill whose previous
// kind is DMG_DOWN.
const u8 damg_to_die_tbl[24] = {0, 1, 0, 1, 0, 1, 0, 1, 8, 0, 0, 0, 8, 0, 0, 0, 9, 9, 10, 0, 0, 0, 0, 0};
// How PlDieSet reads death_sel & 31. A 1 takes index - 1 as the type, so 1 to 5 give types 0 to 4.
// A 2 draws from DieTableTbl[index - 9], so 9 to 16 reach its eight tables, and a 2 elsewhere
// would read outside them. A 0 draws from DieRandomTbl.
const u8 die_proc_tbl[32] = {0, 1, 1, 1, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2,
                             2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u8 DieRandomTbl[32] = {0, 0, 1, 2, 2, 3, 4, 2, 0, 0, 1, 2, 2, 3, 4, 3,
                             0, 1, 1, 2, 3, 3, 4, 4, 0, 1, 1, 2, 3, 3, 4, 4};
const f32 DieCrashFrame[8] = {10, 17, 111, 10, 10, 10, 10, 10};
const u8 pl_mono_eye[21] = {255, 255, 255, 22, 26, 24, 23, 22, 22, 23, 23, 21, 23, 21, 23, 23, 19, 255, 23, 255, 255};

namespace {

// Eight values repeated four times fill the 32 entries that Rnd() & 31 can pick, so each listed
// value weighs one eighth. die_tbl_rnd02, for example, gives type 2 in 4 of 8 draws, type 3 in 3
// and type 4 in 1.
#define X4(a, b, c, d, e, f, g, h) a, b, c, d, e, f, g, h, a, b, c, d, e, f, g, h, a, b, c, d, e, f, g, h, a, b, c, d, e, f, g, h
const u8 die_tbl_rnd00[32] = {X4(0, 0, 0, 0, 4, 4, 4, 4)};
const u8 die_tbl_rnd01[32] = {X4(0, 0, 2, 2, 2, 4, 4, 4)};
const u8 die_tbl_rnd02[32] = {X4(2, 2, 2, 2, 3, 3, 3, 4)};
const u8 die_tbl_rnd03[32] = {X4(0, 0, 0, 0, 3, 3, 3, 3)};
const u8 die_tbl_rnd04[32] = {X4(4, 4, 0, 0, 1, 1, 2, 2)};
const u8 die_tbl_rnd05[32] = {X4(0, 0, 0, 1, 1, 1, 2, 2)};
#undef X4
const u8 die_tbl_rnd06[32] = {2, 3, 3, 3, 4, 4, 4, 0, 2, 3, 3, 3, 4, 4, 4, 1,
                              2, 3, 3, 3, 4, 4, 4, 2, 2, 3, 3, 3, 4, 4, 4, 3};
const u8 die_tbl_rnd07[32] = {0, 4, 3, 2, 1, 0, 4, 3, 1, 0, 4, 3, 2, 1, 0, 4,
                              2, 1, 0, 4, 3, 2, 1, 0, 3, 2, 1, 0, 4, 3, 2, 1};

constexpr u8 H = 0x80;   // hide only
// Compared with the whole byte before bit 7 is masked off, so H | 127 cannot be used as a part
// entry.
constexpr u8 E = 0xff;   // end of a list
#define ARMS 6, 10, 5, 9, 4, 8
const u8 up_a[] = {11, 19, 20, 21, 22, H | 23, ARMS, 2, E};
const u8 up_b[] = {11, 19, 20, 21, H | 22, ARMS, 2, E};
const u8 up_c[] = {11, 19, 20, H | 21, ARMS, 2, E};
const u8 up_0d[] = {11, 19, 20, H | 21, ARMS, E};
const u8 up_04[] = {11, 19, 22, 25, H | 26, 27, ARMS, 2, E};
const u8 up_05[] = {11, 19, 21, 23, H | 24, 25, ARMS, 2, E};
const u8 up_06[] = {11, 19, 21, H | 23, ARMS, 2, E};
const u8 up_0c[] = {11, 19, H | 20, 21, H | 22, H | 23, ARMS, 2, E};
const u8 up_0e[] = {11, H | 19, H | 21, H | 23, ARMS, 2, E};
const u8 up_10[] = {H | 19, ARMS, 2, E};
const u8 up_11[] = {11, 19, 20, 22, 23, ARMS, 2, E};
#undef ARMS
#define LEGS 12, 13, 14, 15, 16, 17, 18
const u8 lo_std[] = {LEGS, E};
const u8 lo_04[] = {20, H | 21, 23, H | 24, LEGS, E};
const u8 lo_05[] = {H | 20, H | 22, LEGS, E};
const u8 lo_0d[] = {2, 13, 14, 15, 16, 17, 18, E};
const u8 lo_none[] = {E};
#undef LEGS

}  // namespace

const u8* const DieTableTbl[8] = {die_tbl_rnd00, die_tbl_rnd01, die_tbl_rnd02, die_tbl_rnd03,
                                  die_tbl_rnd04, die_tbl_rnd05, die_tbl_rnd06, die_tbl_rnd07};
const u8* const DieBreakUpper[21] = {up_a, up_a, up_b, up_c, up_04, up_05, up_06, up_b, up_b, up_a, up_a,
                                     up_c, up_0c, up_0d, up_0e, up_0e, up_10, up_11, up_0c, up_a, up_b};
const u8* const DieBreakLower[21] = {lo_std, lo_std, lo_std, lo_std, lo_04, lo_05, lo_05, lo_std, lo_std, lo_std, lo_std,
                                     lo_std, lo_std, lo_0d, lo_05, lo_05, lo_std, lo_none, lo_none, lo_std, lo_std};

namespace {

// PlDieSet sets the pending bits for halves that may break early. A half with neither bit waits
// until the delay runs out or the death ends, and a done bit keeps those later steps from breaking
// it again.
constexpr u8 kUpperPending = 0x01, kLowerPending = 0x02, kUpperDone = 0x10, kLowerDone = 0x20;

u8 type_of(const PlWork* u) { return u->cfg.unit_type; }
f32 chest_height(const PlWork* u) { return type_of(u) < 21 ? ButtChestHeight[type_of(u)] : 0.0f; }
u8& breaks(PlWork* u) { return reinterpret_cast<u8&>(u->obj.die_break); }
u8 expl_mode(const PlWork* u) { return u8(u->obj.die_break_when); }
f32 lower_time(const PlWork* u) { return u->mot_l.key_time; }
s32 step(PlWork* u) { return PlMotMoveAll(u); }
void dmg_motion(PlWork* u, s32 m, s32 blend = 0, f32 start = 0.0f) { PlMotSetAll(u, MOT_DAMAGE, m, blend, start); }

// A sound of a timed event, at constant volume; the water ones only in water.
void event_se(PlWork* u, f32 t, s32 sound, bool water) {
    if (!PlTime2CkL(u, t)) return;
    if (water && !(WaterInCheck(u->obj.pos) && !(u->act_flags & 0x200))) return;
    CpSnd_comn_se_const(&u->obj, sound);
}

// The motion of types 0 and 2 by the killing hit's class (a clash kill takes
// the rule of the classes below 4).
void slide_death_motion(PlWork* u, s32* motion) {
    // The numbers chosen here also decide a later fall, because die_zuri_to_butt adds 9 to them: 4
    // becomes 13, which die_set_type01 picks for the same direction. butt_side selects within the
    // motion pairs 54/55 and 56/57.
    const u8 prev = u->obj.dmg_kind_prev;
    u->obj.butt_side = 0;
    s32 m;
    if (prev >= 4 && prev <= 7) {
        m = 5 + DamageDirCalc(u, 1, 0);
        if (m == 7) u->obj.butt_side = 1;
    } else {
        m = DamageDirCalc(u, 0, 0) == 0 ? 4 : DamageDirCalc(u, 1, 0);
        if (m == 2) u->obj.butt_side = 1;
    }
    *motion = m;
}

bool slide(PlWork* u) {
    DamageZuriRateMov(u);
    return DamageFloorCheck(u) != 0;
}

void keep_min_slide(PlWork* u) {
    // Gives the slide a floor speed. At or below it the speed is pinned there and accel dropped,
    // so the mech keeps moving until the mover stops sliding it. The floor is 0.41, or for
    // push_power below 4 the table value times 0.41 / 32; a table value of 16 would give 0.205.
    const AtckRow* row = recv_row_of(&u->obj);
    f32 min = 0.41f;
    if (row && row->push_power < 4) min = zuri_pow_tbl[row->push_power] * 0.41f / 32.0f;
    if (u->obj.speed <= min) {
        u->obj.speed = min;
        u->obj.accel = 0.0f;
    }
}

void edge_while_sliding(PlWork* u) {
    u->obj.vec[1] = -0.0595f;
    die_zuri_to_butt(u);
}

// Off an edge while lying or collapsing: falls as type 1.
void edge_while_lying(PlWork* u) {
    // Phase 1 enters die_mov_type01 at its fall, past the launch.
    u->act_l.phase = 1;
    u->obj.accel = 0.0f;
    u->obj.pos[1] -= chest_height(u);
    u->obj.vec[1] = -0.119f;
    DamageJumpSet(u);
    // The old type has to be tested before it is overwritten: a mech already in type 1 returns to
    // its fall motion, while the others blend into motion 16 from frame 13.
    if (u->obj.die_type == 1) {
        dmg_motion(u, 54 + (u->obj.butt_side & 1));
    } else {
        u->obj.die_type = 1;
        dmg_motion(u, 16, 8, 13.0f);
    }
}

// The break check after the step: true when the death went over.
bool over_after(PlWork* u, bool status_ends) {
    const s32 r = die_break_check(u);
    if (r == 3 || (status_ends && u->mot_l.status)) {
        die_over_set(u);
        return true;
    }
    return false;
}

// The last slide of a death: an edge goes to `on_edge`; the motion ended and
// the slide stopped end the death.
void lying_slide(PlWork* u, void (*on_edge)(PlWork*)) {
    step(u);
    if (slide(u)) {
        on_edge(u);
        return;
    }
    // The product is negative while accel still opposes the speed. Zero or positive means that the
    // slide has run out or would reverse, so both are cleared before the death ends.
    if (u->mot_l.status && u->obj.speed * u->obj.accel >= 0.0f) {
        u->obj.speed = u->obj.accel = 0.0f;
        die_over_set(u);
    }
}

void stop_at_zero(PlWork* u) {
    if (u->obj.speed * u->obj.accel >= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}

// ---- set routines ----------------------------------------------------------------------------

void die_set_type00(PlWork* u, const AtckRow* row) {
    s32 m;
    slide_death_motion(u, &m);
    u->move_kind = 2;
    DamageZuriRateSet(u, row);
    dmg_motion(u, m);
}

void die_set_type01(PlWork* u, const AtckRow* row) {
    const s32 q = DamageDirCalc(u, 0, 0), yaw = DamageDirCalc(u, 1, 0);
    // In the air the motions are 18 to 23 and on the ground 9 to 13. The first direction test
    // takes precedence over the yaw, and yaw 2 gives 20 or 11, the two cases that set butt_side.
    const s32 m = u->air_state ? (q == 0 ? 22 : q == 2 ? 23 : 18 + yaw) : (q == 0 ? 13 : 9 + yaw);
    u->obj.butt_side = (m == 11 || m == 20) ? 1 : 0;
    DamageJumpSet(u);
    DamageButtRateSet(u, row);
    dmg_motion(u, m);
}

void collapse(PlWork* u) {
    u->act_l.phase = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.butt_side = 1;
    // The mech's own facing replaces the direction of the hit, before die_mov_type02 gives it
    // speed again during the collapse.
    u->obj.hit_yaw = s16(u->obj.ang[1]);
    u->move_kind = 5;
    u->act_flags |= 0x2000;
    dmg_motion(u, 68);
}

void die_set_type02(PlWork* u, const AtckRow* row) {
    s32 m;
    slide_death_motion(u, &m);
    u->move_kind = 2;
    // Bit 0x80 skips the slide and collapses at once, which replaces the butt_side and move_kind
    // set above.
    if (row && (row->death_sel & 0x80)) {
        collapse(u);
        return;
    }
    DamageZuriRateSet(u, row);
    dmg_motion(u, m);
}

void die_set_type03(PlWork* u, const AtckRow*) {
    u->obj.butt_side = s8(1 - DamageDirCalc(u, 1, 1));
    u->obj.ang[1] = u->obj.hit_yaw + 0x8000;
    // The turn per frame, scaled by the motion rate in die_mov_type03. About 16 frames at 839.68
    // and 23 at 840.57 add up to 32768 (0x8000), so at rate 1 the mech turns through half a
    // circle, less a little for truncation, from facing against hit_yaw to facing along it.
    u->act_timer2 = u->obj.butt_side == 1 ? -839.68f : 839.68f;
    u->move_kind = 2;
    dmg_motion(u, 69 + u->obj.butt_side);
}

void die_set_type04(PlWork* u, const AtckRow* row) {
    if (DamageDirCalc(u, 1, 0) != 0) {
        // Type 4 has a motion for direction 0 only. die_type must change along with the set
        // routine, or PlDieMov would run the type 4 mover on a type 2 death.
        u->obj.die_type = 2;
        die_set_type02(u, row);
        return;
    }
    u->obj.ang[1] = u->obj.hit_yaw + 0x8000;
    u->obj.speed = 0.15f;
    u->obj.accel = 0.0f;
    u->move_kind = 2;
    dmg_motion(u, 71);
}

void die_set_type05(PlWork*, const AtckRow*) {}

void die_set_type08(PlWork* u, const AtckRow* row) {
    // butt_side is not worked out again here, so the motion matches the side kept from the earlier
    // reaction.
    dmg_motion(u, 56 + (u->obj.butt_side & 1), 4);
    u->act_flags |= 0x2000;
    u->move_kind = 5;
    u->air_state = 0;
    DamageZuriRateSet(u, row);
}

void die_set_type09(PlWork* u, const AtckRow* row) {
    const s32 q = DamageDirCalc(u, 1, 0);
    u->obj.butt_side = q == 2 ? 1 : 0;
    u->act_flags |= 0x2000;
    u->move_kind = 5;
    u->air_state = 0;
    DamageZuriRateSet(u, row);
    PlMotSetAll(u, MOT_COMMON, 32 + q, 4, 0.0f);
}

void die_set_type0a(PlWork* u, const AtckRow* row) {
    const s32 q = DamageDirCalc(u, 1, 0);
    u->obj.butt_side = q == 2 ? 1 : 0;
    DamageJumpSet(u);
    DamageButtRateSet(u, row);
    PlMotSetAll(u, MOT_COMMON, 32 + q, 0, 0.0f);
}

// ---- movers ----------------------------------------------------------------------------------

void die_mov_type00(PlWork* u) {
    step(u);
    if (over_after(u, true)) return;
    // From key time 40 on the mech no longer slides or looks for an edge, and only the motion and
    // the break check go on.
    if (lower_time(u) < 40.0f) {
        if (slide(u)) {
            edge_while_sliding(u);
            return;
        }
        keep_min_slide(u);
    }
}

void die_landing(PlWork* u, f32 accel, f32 start) {
    u->act_l.phase = 2;
    u->obj.accel = accel;
    DamageDownSet(u);
    dmg_motion(u, 56 + (u->obj.butt_side & 1), 0, start);
    CpSnd_comn_se_const(&u->obj, 1);
    if (WaterInCheck(u->obj.pos) && !(u->act_flags & 0x200)) CpSnd_comn_se_const(&u->obj, 0x1e);
}

void die_mov_type01(PlWork* u) {
    if (die_break_check(u) == 3) {
        die_over_set(u);
        return;
    }
    switch (u->act_l.phase) {
    case 0:
        u->floor_clamp_off = 2;
        DamageButtRateMov(u);
        // Landing is tested before the motion advances. A landing in this phase enters the down
        // motion at frame 4 with the weaker braking of -0.02975, against frame 0 and -0.085 when
        // the fall motion was already playing.
        if (DamageLandCheck(u)) {
            die_landing(u, -0.02975f, 4.0f);
            return;
        }
        // Past key time 6 the motion is held while the mech still rises, as the short circuit
        // keeps step from being called. Once it falls the motion runs on, and its end starts the
        // fall motion.
        if ((lower_time(u) <= 6.0f || u->obj.vec[1] < 0.0f) && step(u)) {
            u->act_l.phase++;
            dmg_motion(u, 54 + (u->obj.butt_side & 1), 10);
        }
        return;
    case 1:
        step(u);
        u->floor_clamp_off = 2;
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) die_landing(u, -0.085f, 0.0f);
        return;
    default: lying_slide(u, edge_while_lying); return;
    }
}

void die_mov_type02(PlWork* u) {
    if (die_break_check(u) == 3) {
        die_over_set(u);
        return;
    }
    if (u->act_l.phase == 0) {
        step(u);
        if (lower_time(u) < 40.0f) {
            if (slide(u)) {
                edge_while_sliding(u);
                return;
            }
            keep_min_slide(u);
        }
        // The end of the first motion starts the collapse instead of ending the death, which is
        // why this mover does not use over_after.
        if (u->mot_l.status) collapse(u);
        return;
    }
    if (step(u)) {
        die_over_set(u);
        return;
    }
    // Times within motion 68. The mech moves at a constant speed from 45 to 155, because collapse
    // left accel at zero.
    if (PlTime2CkL(u, 45.0f)) u->obj.speed = 0.1255f;
    if (PlTime2CkL(u, 155.0f)) u->obj.speed = 0.0f;
    event_se(u, 81.0f, 0x2f, true);
    event_se(u, 88.0f, 0x2d, false);
    event_se(u, 147.0f, 0x30, true);
    event_se(u, 153.0f, 0x2e, false);
    if (slide(u)) edge_while_lying(u);
}

void die_mov_type03(PlWork* u) {
    step(u);
    if (over_after(u, true)) return;
    if (slide(u)) {
        edge_while_lying(u);
        return;
    }
    u->obj.ang[1] += s32(u->act_timer2 * u->mot_l.rate);
    const f32 sign = u->obj.butt_side == 1 ? -1.0f : 1.0f;
    if (PlTime2CkL(u, 16.0f)) {
        // The sign matches the one from die_set_type03, so the turn goes on in the same direction
        // until frame 39 stops it.
        u->act_timer2 = 840.57f * sign;
        u->obj.speed = 0.2304f;
    }
    if (PlTime2CkL(u, 39.0f)) {
        u->act_timer2 = 0.0f;
        u->obj.speed = 0.3f;
    }
    if (PlTime2CkL(u, 71.0f)) u->obj.speed = 0.0f;
    event_se(u, 64.0f, 0x30, true);
    event_se(u, 69.0f, 0x2e, false);
}

void die_mov_type04(PlWork* u) {
    step(u);
    if (over_after(u, true)) return;
    if (slide(u)) {
        edge_while_sliding(u);
        return;
    }
    if (PlTime2CkL(u, 100.0f)) {
        u->move_kind = 5;
        u->act_flags |= 0x2000;
    }
    if (PlTime2CkL(u, 117.0f)) u->obj.speed = 0.0f;
    event_se(u, 111.0f, 0x30, true);
    event_se(u, 118.0f, 0x2e, false);
}

void die_mov_type05(PlWork*) {}

void die_mov_type08(PlWork* u) {
    step(u);
    if (over_after(u, true)) return;
    if (slide(u)) {
        edge_while_sliding(u);
        return;
    }
    stop_at_zero(u);
}

void die_mov_type09(PlWork* u) {
    step(u);
    if (over_after(u, true)) return;
    if (slide(u)) {
        u->obj.die_type = 10;
        u->act_l.phase = 1;
        u->obj.accel = 0.0f;
        u->obj.vec[1] = -0.119f;
        DamageJumpSet(u);
        return;
    }
    stop_at_zero(u);
}

void die_mov_type0a(PlWork* u) {
    if (die_break_check(u) == 3) {
        die_over_set(u);
        return;
    }
    if (u->act_l.phase == 0) {
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) {
            u->act_l.phase = 1;
            u->obj.accel = -0.02975f;
            DamageDownSet(u);
            return;
        }
        // As in type 1, the motion waits past key time 6 until the mech falls, but its end starts
        // no second motion.
        if (lower_time(u) <= 6.0f || u->obj.vec[1] < 0.0f) step(u);
        return;
    }
    // An edge met in this slide ends the death directly instead of starting another fall.
    lying_slide(u, die_over_set);
}

void die_mov_typeXX(PlWork* u) {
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

void die_over_entry(PlWork* u, const AtckRow*) { die_over_set(u); }

using DieSetFn = void (*)(PlWork*, const AtckRow*);
using DieMovFn = void (*)(PlWork*);
const DieSetFn pl_die_set_jmp[12] = {die_set_type00, die_set_type01, die_set_type02, die_set_type03,
                                     die_set_type04, die_set_type05, die_set_type00, die_set_type00,
                                     die_set_type08, die_set_type09, die_set_type0a, die_over_entry};
// Indexed by die_type. die_over_set writes 11 as a number, so die_over_mov has to stay at that
// place, and PlDieMov checks the type against 13 before the call.
const DieMovFn pl_die_mov_jmp[13] = {die_mov_type00, die_mov_type01, die_mov_type02, die_mov_type03, die_mov_type04,
                                     die_mov_type05, die_mov_type05, die_mov_type05, die_mov_type08, die_mov_type09,
                                     die_mov_type0a, die_over_mov,   die_mov_typeXX};

// 1 << (Rnd mod 3) in place of a nibble whose bit of value 8 is set.
u8 nibble_choice(u8 n) { return (n & 8) ? u8(1 << (Rnd() % 3)) : n; }

}  // namespace

void PlDieSet(PlWork* u, const AtckRow* row) {
    ObjWork& o = u->obj;
    PlHead* h = pl_head(u);
    o.phase = PHASE_DIE;
    o.hit_off = 1;
    u->lock_target = nullptr;
    u->cand_target = nullptr;
    u->near_target = nullptr;
    o.target = o.target2 = nullptr;
    o.speed = o.accel = 0.0f;
    h->die_clock = h->die_clock_prev = 0.0f;
    u->auto_pilot = 0;

    const u8 prev = o.dmg_kind_prev;
    // True when this kill has emptied the team's gauge. Only then does the attack row choose the
    // death type, and the longer delay applies.
    const bool deciding = Sys->gauge[o.team & 1].gauge_now <= 0;
    u8 type;
    if (deciding) {
        h->die_delay = 183.0f;
        const u8 index = row ? row->death_sel & 31 : 0;
        switch (die_proc_tbl[index]) {
        case 1: type = u8(index - 1); break;
        case 2: type = DieTableTbl[index - 9][Rnd() & 31]; break;
        default: type = DieRandomTbl[Rnd() & 31]; break;
        }
        if (prev == DMG_DOWN) type = damg_to_die_tbl[8];
    } else {
        h->die_delay = 106.75f;
        type = prev < 24 ? damg_to_die_tbl[prev] : 0;
    }
    // The overrides come in rising priority: a mech in the air falls whatever was drawn, and unit
    // types 0x10 to 0x12 then take 9 or 10 regardless.
    if (u->air_state) type = 1;

    const u8 choice = row ? row->expl_break : 0;
    u8 mode;
    // Mode 1 breaks the pending halves at the first check and 2 at the crash frame. With 0 or 4
    // neither early case applies, so both halves wait for the end.
    if (deciding) mode = nibble_choice(choice & 15);
    else mode = (row && (row->hit_kind == 2 || row->hit_kind == 5)) ? 1 : 2;
    u8 bits = nibble_choice(choice >> 4);
    // 1 is the upper half and 2 the lower, while 4 stands for both. An expl_break of 0x42 thus
    // breaks both halves at the crash frame.
    if (bits & 4) bits = 3;
    const u8 t = type_of(u);
    if (t >= 0x10 && t <= 0x12) {
        bits = 1;
        type = u->air_state ? 10 : 9;
    }
    // Stored before the set routine runs, because die_set_type04 may replace it with 2.
    o.die_type = type;
    o.die_break_when = s8(mode);
    breaks(u) = bits;
    if (t < 21 && pl_mono_eye[t] != 255) u->part_bits &= ~(1u << pl_mono_eye[t]);

    PlActSetL(u, kActDie);
    PlActSetU(u, kActDie);
    if (type < 12) pl_die_set_jmp[type](u, row);
    // Bit 0x200 is among those kept, as the water sounds depend on it. Bit 0x1000 makes
    // PlFaceControl zero the head's offsets.
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000 | 0x4000);
    pi_voice_set(&o, 12);
}

void PlDieMov(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.die_type != 12) {
        PlHead* h = pl_head(u);
        h->die_clock_prev = h->die_clock;
        h->die_clock += u->mot_l.rate;
        if (Sys->clear_step >= 4) {
            h->die_delay = 0.0f;
            // Marks both halves as done, so die_over_set ends the death without setting off any
            // explosion.
            breaks(u) = 0xff;
            die_over_set(u);
            return;
        }
    }
    if (o.die_type < 13) pl_die_mov_jmp[o.die_type](u);
}

s32 die_break_check(PlWork* u) {
    s32 r = 0;
    u8& b = breaks(u);
    const u8 mode = expl_mode(u);
    auto blow_pending = [&]() {
        bool ran = false;
        if (b & kUpperPending) {
            // The pending bit is traded for the done bit, so a later check cannot break this half
            // a second time.
            b = u8((b & ~kUpperPending) | kUpperDone);
            die_break_set(u, 0, 0);
            ran = true;
        }
        if (b & kLowerPending) {
            b = u8((b & ~kLowerPending) | kLowerDone);
            die_break_set(u, 1, 1);
            ran = true;
        }
        return ran;
    };
    if (mode & 1) {
        if (blow_pending()) r = 1;
    } else if (mode & 2) {
        const u8 type = u->obj.die_type;
        // Read anew at each check because the type can change. If a type 2 death goes over an edge
        // at clock 50, its limit drops from 111 to 17 and the pending halves break at the next
        // check.
        const f32 crash = type < 8 ? DieCrashFrame[type] : 10.0f;
        if (pl_head(u)->die_clock >= crash && blow_pending()) r = 2;
    }
    PlHead* h = pl_head(u);
    if (h->die_delay > 0.0f) {
        // Counted per call, not scaled by the motion rate as die_clock is. A delay of 183 ends on
        // call 183, and 106.75 on call 107 with -0.25 left.
        h->die_delay -= 1.0f;
        if (h->die_delay <= 0.0f) {
            if (!(b & kUpperDone)) die_break_set(u, 0, 0);
            if (!(b & kLowerDone)) die_break_set(u, 1, 0x81);
            r = 3;
        }
    }
    return r;
}

void die_break_set(PlWork* u, s32 half, s32 flags) {
    ObjWork& o = u->obj;
    const f32* point = u->parts_mtx[1][3];
    // flags carries two values: bit 0x80 goes to the bomb and the low seven bits to DieBreakSet,
    // so 0x81 means 1 for both.
    PlBombSetPS2(point, (flags & 0x80) ? 1 : 0);
    if (!Sys->dual_play && u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot) die_effect_call();
    CpSnd_comn_se_const(&o, 10);
    if (!(Sys->result && Sys->finish_unit != &o)) VibReq(u->cfg.slot, 9);
    const f32 floor_y = PlGetFloorHit(&o, o.pos);
    // Smoke appears at floor level, and only when the mech is lower than its chest height above
    // the floor.
    if (o.pos[1] - floor_y < chest_height(u)) {
        const f32 at[4] = {o.pos[0], floor_y, o.pos[2], 1.0f};
        PlSmokeSet(u, at);
    }
    const u8 t = type_of(u);
    if (t >= 21) return;
    for (const u8* e = half ? DieBreakLower[t] : DieBreakUpper[t]; *e != E; e++) {
        const u8 part = *e & 0x7f;
        const u32 bit = part < 32 ? 1u << part : 0u;
        // A part is thrown only if it is still shown, and its bit is cleared in either case, so a
        // second call throws nothing twice. Part 2 is hidden even without H.
        if (!(*e & 0x80) && (u->part_bits & bit) && part != 2) DieBreakSet(u, flags & 0x7f, part);
        u->part_bits &= ~bit;
    }
}

void die_over_set(PlWork* u) {
    ObjWork& o = u->obj;
    o.speed = o.accel = 0.0f;
    u->mot_u.mirror = u->mot_l.mirror = 0;
    // The breaks must come before part_bits is cleared below, since die_break_set throws only
    // parts whose bits are still set.
    if (!(breaks(u) & kUpperDone)) die_break_set(u, 0, 0x80);
    if (!(breaks(u) & kLowerDone)) die_break_set(u, 1, 0x81);
    o.die_type = 11;
    o.timer[0] = 30;
    u->part_bits = 0;
    if (Sys->result && Sys->finish_unit == &o) Sys->freeze = 0;
    ObjWork* r = o.last_attacker_root;
    // These tests come before the cast to PlWork, so a null or dead attacker, or one of another
    // pool or kind, gets no credit.
    if (r && r->pool == -1 && r->kind < 3 && r->alive)
        pl_head(reinterpret_cast<PlWork*>(r))->destroyed_slots = 1u << u->cfg.slot;
}

void die_over_mov(PlWork* u) {
    PlHead* h = pl_head(u);
    // Waits out what is left of the delay when the motion ended early, then counts the 30 of
    // timer[0]. With 50 left, 49 calls return here and the 50th already counts the timer.
    if (h->die_delay >= 0.0f) {
        h->die_delay -= 1.0f;
        if (h->die_delay > 0.0f) return;
    }
    if (--u->obj.timer[0] <= 0) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step = 0;
    }
}

void die_zuri_to_butt(PlWork* u) {
    u->act_l.phase = u->act_l.sub = 0;
    DamageJumpSet(u);
    if (u->obj.die_type == 9) {
        u->obj.die_type = 10;
        return;
    }
    u->obj.die_type = 1;
    const s32 m = u->mot_l.motion;
    // Each sliding motion goes on as its falling counterpart: 0 to 8 become 9 to 17, lying 56 or
    // 57 becomes 54 or 55, and 68 to 71 share 26. Starting at frame 8 passes the launch, already
    // beyond the hold at key time 6.
    if (m >= 0 && m <= 8) dmg_motion(u, m + 9, 4, 8.0f);
    else if (m == 56 || m == 57) dmg_motion(u, 54 + (u->obj.butt_side & 1), 4, 8.0f);
    else if (m >= 68 && m <= 71) dmg_motion(u, 26, 15);
}
