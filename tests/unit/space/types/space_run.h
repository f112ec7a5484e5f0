// The space attack runs of the type tests: a human unit of slot 0 on stage 12
// facing a CPU unit of slot 1, presses injected at chosen states from the
// end of the fly-in, one snapshot and one attack-state trace line per update.
//
// Pictures: drawn on request.
// (A run asked for a picture turns drawing on: tests/common/drawing_choice.cpp.)
#pragma once
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_input.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_attack.h"
#include "unit/space/sp00.h"

namespace spacerun {

constexpr u32 kFlown = 450;   // the fly-in is over and the pad is the unit's own

struct Snap {
    u32 update = 0;
    s8 mode_u = 0, mode_l = 0;
    u8 act_l = 0, step_l = 0, sub_l = 0, act_u = 0, step_u = 0;
    s16 grp_l = 0, mot_l = 0, grp_u = 0, mot_u = 0;
    f32 key_l = 0, key_u = 0, speed = 0, timer = 0;
    s16 combo = 0, aux = 0;
    s8 hand = 0, hammer = 0;
    u8 melee = 0, lit = 0, guard = 0;
    u32 parts = 0;
    s32 pitch = 0;
    s16 grp_l_raw = 0;
    u8 hit = 0;
    f32 rate = 0;
    f32 pos[3] = {}, up[3] = {}, front[3] = {};
    u16 flags = 0;
    s16 rounds0 = 0, rounds1 = 0;   // rounds of the main and the sub weapon
    u8 presses = 0;                 // burst_presses
    u8 area[32] = {};               // the first bytes of the type area
    s32 pitch_chest = 0;            // chest_pitch
    s32 yaw_chest = 0;              // chest_yaw
    u8 hit_mode = 0;                // hit_mode (defence_mask)
    s16 hand_models = 0;            // hand_model[0] << 8 | hand_model[1]
    f32 accel = 0;
    u16 act = 0;                    // the unit's act
};

inline Snap snap_of(u32 n) {
    const PlWork* u = pl_work(0);
    Snap s;
    s.update = n;
    s.mode_u = u->mode_u;
    s.mode_l = u->mode_l;
    s.act_l = u->act_l.action;
    s.step_l = u->act_l.phase;
    s.sub_l = u->act_l.sub;
    s.act_u = u->act_u.action;
    s.step_u = u->act_u.phase;
    s.grp_l = u->mot_l.group;
    s.mot_l = u->mot_l.motion;
    s.grp_u = u->mot_u.group;
    s.mot_u = u->mot_u.motion;
    s.key_l = u->mot_l.key_time;
    s.key_u = u->mot_u.key_time;
    s.speed = u->obj.speed;
    s.timer = u->act_timer;
    s.combo = u->obj.timer[0];
    s.aux = u->obj.timer[1];
    s.hand = u->weapon_in_hand;
    s.melee = u->weapon_set;
    s.lit = u->glow_state;
    s.guard = u8(u->shield_pos);
    s.parts = u->part_bits;
    if (u->cfg.unit_type == 0)
        s.hammer = reinterpret_cast<const Pl00Private*>(pl_head(const_cast<PlWork*>(u))->type_area)->hammer_cmd;
    s.pitch = u->cannon_elev;
    s.hit = u->obj.given_hit;
    for (int i = 0; i < 3; i++) {
        s.pos[i] = u->obj.pos[i];
        s.up[i] = u->base_mat[1][i];
        s.front[i] = u->base_mat[2][i];
    }
    s.flags = u->act_flags;
    s.rounds0 = u->weapon[0].rounds;
    s.rounds1 = u->weapon[1].rounds;
    s.presses = u->obj.type;
    s.pitch_chest = u->chest_pitch;
    s.yaw_chest = u->chest_yaw;
    s.hit_mode = u->obj.defence_mask;
    s.rate = u->time_rate;
    s.hand_models = s16(u->hand_model[0] << 8 | u->hand_model[1]);
    s.accel = u->obj.accel;
    s.act = u16(u->act);
    for (int i = 0; i < 32; i++) s.area[i] = pl_head(const_cast<PlWork*>(u))->type_area[i];
    return s;
}

inline void attack_line() {
    const PlWork* u = pl_work(0);
    KX_TRACE("  spatk act %u/%u/%u %u/%u/%u modes %d/%d motu %d/%d %.2f motl %d/%d %.2f dir %d turn %d combo %d "
             "timer %.3f speed %.4f up %.3f %.3f %.3f front %.3f %.3f %.3f hand %d lit %02x parts %08x",
             u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action, u->act_l.phase, u->act_l.sub, u->mode_u,
             u->mode_l, u->mot_u.group, u->mot_u.motion, double(u->mot_u.key_time), u->mot_l.group, u->mot_l.motion,
             double(u->mot_l.key_time), u->shot_pose, u->shot_rerun, u->obj.timer[0], double(u->act_timer),
             double(u->obj.speed), double(u->base_mat[1][0]), double(u->base_mat[1][1]), double(u->base_mat[1][2]),
             double(u->base_mat[2][0]), double(u->base_mat[2][1]), double(u->base_mat[2][2]), u->weapon_in_hand,
             u->glow_state, u->part_bits);
    if (u->cfg.unit_type != 0)
        KX_TRACE("  spatk+ pitch %d hit %u clock %.2f go %d", u->cannon_elev, u->obj.given_hit, double(u->act_clock),
                 u->obj.timer[1]);
    if (u->cfg.unit_type >= 3) {
        // The type's own bytes and the burst's request count.
        char area[65];
        const u8* a = pl_head(const_cast<PlWork*>(u))->type_area;
        for (int i = 0; i < 32; i++) std::snprintf(area + 2 * i, 3, "%02x", a[i]);
        KX_TRACE("  spatk3 area %s presses %u rounds %d/%d chest %d", area, u->obj.type, u->weapon[0].rounds,
                 u->weapon[1].rounds, u->chest_pitch);
    }
    // Types 0x07 and 0x08 turn the chest for the sub-weapon shot.
    if (u->cfg.unit_type == 7 || u->cfg.unit_type == 8) KX_TRACE("  spatk7 yaw %d", u->chest_yaw);
    // Types 0x09 to 0x0b: hit_mode, the chest, head and face control.
    if (u->cfg.unit_type >= 9 && u->cfg.unit_type <= 0x0b)
        KX_TRACE("  spatk9 hitmode %02x chest %d/%d head %d face %d", u->obj.defence_mask, u->chest_pitch, u->chest_yaw,
                 u->head_y, u->face_mode);
    // Types 0x11 and 0x12: the chest, the head and the face control.
    if (u->cfg.unit_type == 0x11 || u->cfg.unit_type == 0x12)
        KX_TRACE("  spatk11 chest %d/%d head %d/%d face %d", u->chest_pitch, u->chest_yaw, u->head_x, u->head_y,
                 u->face_mode);
}

// Unit `u` moved `dist` ahead of `other` (along its front axis).
inline void place_ahead(PlWork* u, const PlWork* other, f32 dist) {
    for (int i = 0; i < 3; i++) u->obj.pos[i] = other->obj.pos[i] + other->base_mat[2][i] * dist;
}

// No attack runs and both halves are free: a press starts one.
inline bool idle(const PlWork* u) { return u->mode_l < 48 && u->mode_u < 48 && !(u->act_flags & 3); }
// The lower half is at step `step` of family `family` of mode `mode`.
inline bool at(const Snap& s, s8 mode, u8 family, u8 step) { return s.mode_l == mode && s.act_l == family && s.step_l == step; }
inline bool in_step(const PlWork* u, s8 mode, u8 family, u8 step) {
    return u->mode_l == mode && u->act_l.action == family && u->act_l.phase == step;
}

struct Press {
    std::function<bool(const PlWork*)> when;
    u16 pad;
    bool done = false;
    u32 at = 0;
};

class SpaceRun {
public:
    HarnessConfig config;
    std::vector<Snap> snaps;
    std::vector<Press> presses;
    std::vector<std::string> trace;
    std::function<void(PlWork*)> held;   // buttons held from kFlown on, given each update
    u32 now = 0;        // the update being run
    f32 close = 0.0f;   // when set, unit 1 is put this far ahead of unit 0 at kFlown
    const char* folder = "unit/space/types";   // where the baselines live (tests/data/FOLDER)

    // Whole-body cells applied through the attack set-up at chosen states.
    std::vector<Press> starts;
    std::vector<const PlAtckEntry*> cells;

    explicit SpaceRun(u8 variant, s8 type = 0x00) {
        config.stage = 12;
        config.space = true;
        config.units[0] = {type, variant, 0, 0, 0};
        config.units[1] = {0x00, 0, 0, 1, 1};
        harness_hold_origin_centre(config);
    }
    // `golden` names the trace baseline, `frame` the baseline of the frame
    // shown after the last update.
    void run(u32 last, const char* golden = nullptr, const char* frame = nullptr) {
        for (u32 n = kFlown; n <= last; n++) {
            config.calls.push_back({n, HarnessPoint::kUpdateStart, [this, n] {
                                        PlWork* u = pl_work(0);
                                        now = n;
                                        if (n == kFlown && close > 0.0f) place_ahead(pl_work(1), u, close);
                                        if (held) held(u);
                                        for (Press& p : presses) {
                                            if (p.done || !p.when(u)) continue;
                                            u->pad.press |= p.pad;
                                            u->pad.held |= p.pad;
                                            p.at = n;
                                            p.done = true;
                                        }
                                        for (std::size_t i = 0; i < starts.size(); i++) {
                                            Press& p = starts[i];
                                            if (p.done || !p.when(u)) continue;
                                            SpacePlAttackSet(u, cells[i], 0);
                                            p.at = n;
                                            p.done = true;
                                        }
                                    }});
            config.calls.push_back({n, HarnessPoint::kUpdateEnd, [this, n] {
                                        snaps.push_back(snap_of(n));
                                        attack_line();
                                    }});
        }
        if (frame) gs_set_drawing(true);
        BattleHarness h;
        h.start(config);
        h.run_updates(last);
        if (frame) kx_golden_compare(h.shown_after_next_frame(), folder, frame);
        trace = h.trace;
        h.stop();
        if (golden && !harness_compare_trace(trace, golden, folder))
            ADD_FAILURE() << "trace baseline written: " << golden;
    }
    // Idle, and the target search has seen the units where `close` put them.
    std::function<bool(const PlWork*)> settled() {
        return [this](const PlWork* u) { return idle(u) && now >= kFlown + 3; };
    }
    // Starts the attack of row `row` (column `col`) of table `t` once `when`
    // holds, with the target set-up of attack selection; for the rows whose
    // movement state a pad cannot make in a short run (steps, boosts). A
    // melee cell takes the attack lock first (`SpaceAttackDirSet`, lock state
    // 3), as melee selection does: without it the next update's lock upkeep
    // drops the target the near search found. With `keep_lock` a lock the
    // run holds (lock_on_other) stays the attack's target when the melee
    // search finds none.
    bool keep_lock = false;
    void begin(std::function<bool(const PlWork*)> when, const PlAtckTable* t, s8 row, s8 col = 0) {
        presses.push_back({[this, when, t, row, col](const PlWork* u) {
                               if (!when(u)) return false;
                               PlWork* w = const_cast<PlWork*>(u);
                               w->atk_row = row;
                               w->atk_col = col;
                               if (t->entry[row][col].mode_l == 48) SpaceAttackDirSet(w);
                               if (space::AttackNumSet(w, t) != 2) return true;
                               SpSearchNearRange(w);
                               if (!keep_lock || w->near_target) {
                                   w->lock_target = w->near_target;
                                   w->obj.target = w->obj.target2 = w->near_hit;
                                   for (int i = 0; i < 4; i++) w->lock_point[i] = w->near_pos[i];
                               }
                               const f32* d = SpAtckDashData[w->cfg.unit_type];
                               w->dash_speed = w->air_state ? d[2] : d[0];
                               w->dash_time = w->air_state ? d[3] : d[1];
                               return true;
                           },
                           0});
    }
    // Starts the attack of `cell` (as attack selection would) once `when` holds.
    void start(std::function<bool(const PlWork*)> when, const PlAtckEntry* cell) {
        starts.push_back({std::move(when), 0});
        cells.push_back(cell);
    }
    // Trace lines holding `what`, from update `from` on.
    std::vector<std::string> lines(const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l.find(what) != std::string::npos) out.push_back(l);
        return out;
    }
    const Snap* first(const std::function<bool(const Snap&)>& f, u32 from = 0) const {
        for (const Snap& s : snaps)
            if (s.update >= from && f(s)) return &s;
        return nullptr;
    }
    const Snap* at(u32 n) const {
        for (const Snap& s : snaps)
            if (s.update == n) return &s;
        return nullptr;
    }
    // The first update at step `step` of melee family `family`.
    const Snap* first_step(u8 family, u8 step) const {
        return first([family, step](const Snap& s) { return spacerun::at(s, 48, family, step); });
    }
    // A melee press once the upper channel of step `step` of melee family `family` passes 8.
    void combo_press(u8 family, u8 step) {
        presses.push_back({[family, step](const PlWork* u) { return in_step(u, 48, family, step) && u->mot_u.key_time >= 8.0f; },
                           kPadMelee});
    }
    // The change-over from the gun: the first update with the gun put away
    // is at upper frame 5 with the saber set, lit and guarding and the gun's
    // part `gun_bit` hidden; null (a failure) when it never came.
    const Snap* saber_out(u32 gun_bit) const {
        const Snap* s = first([](const Snap& x) { return x.hand == 0; });
        if (!s) {
            ADD_FAILURE() << "the gun was never put away";
            return nullptr;
        }
        EXPECT_FLOAT_EQ(s->key_u, 5.0f);
        EXPECT_EQ(s->melee, 1);
        EXPECT_EQ(s->guard, 1);
        EXPECT_EQ(s->lit, 1);
        EXPECT_EQ(s->parts & gun_bit, 0u);
        return s;
    }
    // `hit` started in the update the lower channel passed `frame` (a step
    // of the unit's time step, which a slowed or hurried unit stretches).
    void expect_branch(const Snap* hit, f32 frame) const {
        const Snap* before = at(hit->update - 1);
        ASSERT_NE(before, nullptr);
        EXPECT_GE(before->key_l, frame - 1.25f);
        EXPECT_LT(before->key_l, frame);
    }
};

// The gun in the hand until the first attack starts.
inline std::function<void(PlWork*)> gun_until_attack() {
    auto started = std::make_shared<bool>(false);
    return [started](PlWork* u) {
        if (u->mode_l >= 48 || u->mode_u >= 48) *started = true;
        if (!*started) u->weapon_in_hand = 1;
    };
}
// The lock on unit 1 held every update (the unit core's lock upkeep does
// not hold a lock for these runs' human unit): the attack's target and its
// point.
inline void lock_on_other(PlWork* u) {
    PlWork* t = pl_work(1);
    u->lock_target = &t->obj;
    u->lock_state = 3;
    for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
    u->lock_point[3] = 1.0f;
}
// The saber in the hand (no gun) before and during the run.
inline void no_gun(PlWork* u) {
    if (u->mode_l < 48 && u->mode_u < 48) u->weapon_in_hand = 0;
}

}  // namespace spacerun
