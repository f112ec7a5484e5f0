// The small endings every ground type's action files share: back to
// footwork, the falls, the end of a whole-body family, the upper half's
// release, and the action timer and landing stop of the timed families.
#pragma once
#include <cmath>
#include <cstddef>

#include "platform/types.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_work.h"
#include "unit/ground/pl_type.h"

namespace pl_common {

// Footwork on both halves, the lower half blended in.
inline void to_footwork(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}
// The fall on both halves, both blended in.
inline void to_fall(PlWork* u, s32 blend) {
    PlSetFallL2(u, blend);
    PlSetFallU2(u, blend);
}
// The fall on both halves without a blend.
inline void plain_fall(PlWork* u) {
    PlSetFallL(u);
    PlSetFallU(u);
}
// The end of a whole-body family: the fall in the air (for the air
// families), footwork on the ground.
inline void body_end(PlWork* u, s32 blend, bool air_family) {
    if (air_family && u->air_state) to_fall(u, blend);
    else to_footwork(u, blend);
}
// The upper half lets go: the lower half runs again as the shot asked and
// the upper half follows it.
inline void upper_release(PlWork* u, s32 blend) {
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}
// In space nothing touches down: a phase that waits for a landing hands
// both halves to the fall once its motion (`ended`) is over. True in space,
// where the phase's landing code is skipped.
inline bool space_fall(PlWork* u, bool ended) {
    if (!u->in_space) return false;
    if (ended) plain_fall(u);
    return true;
}
inline void count_down(PlWork* u) { u->act_timer -= u->mot_l.rate; }
inline void land_stop(PlWork* u) { u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f; }
// The distance of two points across the ground (x and z).
inline f32 hdist(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
// Moves v toward want by at most step.
inline f32 approach(f32 v, f32 want, f32 step) {
    if (std::fabs(want - v) <= step) return want;
    return v + (want > v ? step : -step);
}
// The touch-down mark of the air families: boost count 2 on touching down.
void touch_mark(PlWork* u);
// The air families' drift along goalAngY, with the touch-down mark.
void drift(PlWork* u);
// The air turn toward the target (phase 1): 10 frames of the common air turn
// motion blended in over `blend`.
void air_turn_start(PlWork* u, s32 blend);
// The air turn's frame: drifting, turning toward the target; once facing it
// or out of time, `strike` without a target, else the boosted approach
// (phase 2, dash time).
void air_turn(PlWork* u, void (*strike)(PlWork* u));
// A ground swing's step: turned to the target (turn rate 0) and moving on
// along goalAngY, both channels advanced; false once the motion ended and
// footwork took over, blended in over `blend`.
bool swing_step(PlWork* u, s32 blend);
// The jump attack of the blade types (0x07, 0x09, 0x0a): the turn toward
// the target in the air, the motion held from key `hold` on; once facing,
// the boosted approach (the next phase) or, without a target, the strike
// (the phase after it).
void jump_strike_turn(PlWork* u, f32 hold);
// The boosted approach: turning and homing, the motion held from key `hold`
// on, until the target is within `range` or the dash time is out; then the
// strike (the next phase) with the voice, braked and level.
void jump_strike_boost(PlWork* u, f32 hold, f32 range);

// The machine-gun burst of the gun types: the rounds left in timer 0, the
// requests since the last round in the type byte. Each update counts a new
// request; at the interval end a held button counts too, and the next round
// goes out unless the burst stops there (rounds left odd and no request since
// the last round). `round` fires one round, false with the gun empty.
struct Burst {
    u32 cmd_new, cmd_held;
    f32 interval;
    bool saturate;   // the request count stops at 0xff instead of wrapping
    bool (*round)(PlWork* u);
};
enum class BurstStep { kWait, kFired, kStop, kEmpty };
// The interval started after the first round (or before it), `rounds` left.
void burst_start(PlWork* u, f32& clock, const Burst& b, s16 rounds);
BurstStep burst_step(PlWork* u, f32& clock, const Burst& b);

// A main-gun round: the muzzle flash, the shell of its row, the unit's voice
// (`with_voice`), the pad's shake and the light; false, after the empty
// click, with the gun empty.
struct GunRound {
    s32 muzzle;
    ObjWork* (*shell)(ObjWork* o, s32 row);
    s32 row, vib, light;
};
bool fire_round(PlWork* u, const GunRound& g, bool with_voice);

// The gun comes to the hand at upper frame 1 of an exchange motion.
void gun_in_hand(PlWork* u);

// The main gun fired from the upper half (types 0x03 to 0x05): phase 1 the
// raise, 2 the aim, 3 the round (and the burst after it), 4 the exchange from
// the melee weapon. Aim and fire entries are by aim side and are the shot
// turn's bases too.
struct UpperGun {
    s32 aim, shot;
    s32 raise_blend, aim_blend;
    s32 empty_end, end;         // the hand-back after an empty first round (or an exchange without a
                                // target), and at the end of the round or burst
    bool (*first)(PlWork* u);   // the first round, starting a burst's interval: false, after the
                                // empty click, with the gun empty
};
// Both hands on the gun; from the melee weapon the exchange (phase 4), else
// the raise (phase 1).
void upper_gun_init(PlWork* u, const UpperGun& g);
// The raise ended: the aim by aim side (phase 2).
void upper_gun_wait(PlWork* u, const UpperGun& g);
// The aim ended: the round, the fire motion and the shot turn (phase 3).
void upper_gun_main(PlWork* u, const UpperGun& g);
// A single round ends with its motion; a burst (`burst` set) goes on until it
// stops, the gun is empty or no rounds are left.
void upper_gun_term(PlWork* u, const UpperGun& g, const Burst* burst);
// The exchange ended: without a target the upper half lets go, else the
// raise (a burst gun) or the aim once more.
void upper_gun_xchg(PlWork* u, const UpperGun& g, bool burst);

// The whole-body burst of the gun types 0x03 to 0x05 after its first round:
// with no rounds left (timer 0) the family ends; else both halves move, a new
// aim side (PlShotMotCk by `aim_dir`; the side kept in timer 1) re-aims the
// burst at fire entry `fire` plus the side without restarting the motion's
// time (on the upper half alone when `upper_only`), and the burst goes on
// until it stops or the gun is empty. The family ends by body_end, blend 16.
void body_burst(PlWork* u, const Burst& b, s32 fire, s32 aim_dir, bool upper_only, bool air);

// The stance shot's walk side: 0 ahead, 1 and 2 for a target to either side.
inline s32 nicely_dir(const PlWork* u) { return u->target_dir == 0 ? 0 : u->target_dir > 0 ? 1 : 2; }
// The stance shot's set-up on the lower half (types 0x01 and 0x04): stopped,
// the gun aimed, the lower walk (common motion 16 on) changed only when the
// walk side changes, turned to the target.
void nicely_set(PlWork* u);

// The lower families of a type's slot: a table of phases each, run by the
// half's action and phase bytes.
using Phase = void (*)(PlWork* u);
struct Family {
    const Phase* phases;
    u8 count;
};
template <std::size_t N>
constexpr Family family(const Phase (&p)[N]) {
    return {p, u8(N)};
}
// Runs the phase the action word names; false, with nothing run, when the
// action or phase byte is beyond the tables (the caller ends the action).
template <std::size_t N>
bool run_family(PlWork* u, const PlActWord& w, const Family (&families)[N]) {
    const u8 a = w.action, p = w.phase;
    if (a >= N || p >= families[a].count) return false;
    families[a].phases[p](u);
    return true;
}

// ---- the attack tables ------------------------------------------------------------------------

// A row of an attack table: one entry per target direction column.
struct AtckRow {
    PlAtckEntry e[5];
};
constexpr PlAtckEntry kAtckNone = {-1, kAtckEmpty, -1, 0, -1, 0};
constexpr AtckRow all5(PlAtckEntry e) { return {{e, e, e, e, e}}; }
// A whole-body entry: act, lower mode and action, upper mode -2.
constexpr PlAtckEntry body(s16 act, s8 mode, s8 action) { return {act, 0x3, -2, 0, mode, action}; }
// An entry of the upper half alone, in upper mode `mode` and action `action`,
// the act and the legs kept.
constexpr PlAtckEntry upper(s8 mode, s8 action = 0) { return {-1, 0x1, mode, action, -1, 0}; }
// The shooting stance's entry: the act kept, the whole body in lower mode 51.
constexpr PlAtckEntry stance(s8 action) { return {-1, 0x3, -2, 0, 51, action}; }
// The main weapon: `front` in columns 0, 1, 2 and 4, the whole-body shot
// (lower mode 49) in column 3, the target behind.
constexpr AtckRow shot_row(PlAtckEntry front, s16 behind_act, s8 behind_action) {
    AtckRow r = all5(front);
    r.e[3] = body(behind_act, 49, behind_action);
    return r;
}
constexpr PlAtckTable atck_table(const AtckRow (&rows)[14]) {
    PlAtckTable t{};
    for (int i = 0; i < 14; i++)
        for (int c = 0; c < 5; c++) t.entry[i][c] = rows[i].e[c];
    return t;
}
// The table whose row r is `row(r)`.
template <class F>
constexpr PlAtckTable atck_table_by(F row) {
    AtckRow rows[14]{};
    for (int r = 0; r < 14; r++) rows[r] = row(r);
    return atck_table(rows);
}
// The rows chosen in the air (3, 7 and 13) and the swimming row (10); the
// act of a row, 7 in the air and in water, else 0.
constexpr bool air_row(int row) { return row == 3 || row == 7 || row == 13; }
constexpr int kSwimRow = 10;
constexpr s16 air_act(int row) { return air_row(row) || row == kSwimRow ? 7 : 0; }

// A motion entry of the types that stand on floor mode 6: played once, no
// sound on either half, no guard, the weapon `weapon` in hand.
constexpr PlMotEntry plain_mot(u8 file, u8 index, u8 hit, s8 weapon) {
    return pl_type_mot(file, index, false, hit, 0xff, 0xff, -1, weapon, 6, 0);
}
// A motion list of N entries, entry n made by `make(n)`.
template <int N>
struct MotList {
    PlMotEntry e[N];
};
template <int N, class F>
constexpr MotList<N> mot_list(F make) {
    MotList<N> l{};
    for (int n = 0; n < N; n++) l.e[n] = make(n);
    return l;
}
// Groups 0 and 1 of a type on the common list: its first N entries; past its
// end its stand (entry 0) when `stand_past_end`, else empty entries.
template <int N>
MotList<N> common_mots(bool stand_past_end) {
    MotList<N> l{};
    for (int i = 0; i < N; i++) {
        if (i < Plmot_common.count) l.e[i] = Plmot_common.entry[i];
        else if (stand_past_end) l.e[i] = Plmot_common.entry[0];
    }
    return l;
}
// The stance poses 16 to 18 with the gun in hand and the type's own sounds.
template <int N>
void gun_stance(MotList<N>& l, const u8 (&se)[3]) {
    for (int i = 0; i < 3; i++) {
        PlMotEntry& e = l.e[16 + i];
        e.weapon_in_hand = 1;
        e.se_u = e.se_l = se[i];
    }
}
// A motion list of N plain entries of `file` without a hit list.
constexpr u8 kNoHit = 0x80;
template <int N>
constexpr MotList<N> plain_list(u8 file, s8 weapon) {
    return mot_list<N>([=](int n) { return plain_mot(file, u8(n), kNoHit, weapon); });
}
// A motion list of N plain entries of `file`, entry n with hit list
// `hit(n)` and no weapon in hand (the melee lists).
template <int N, class H>
constexpr MotList<N> hit_list(u8 file, H hit) {
    return mot_list<N>([=](int n) { return plain_mot(file, u8(n), hit(n), 0); });
}

}  // namespace pl_common
