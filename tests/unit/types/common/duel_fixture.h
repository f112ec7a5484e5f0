// The duel of the unit-type tests: a scripted human unit in slot 0 and a
// standing type-0x00 dummy in slot 1 (a CPU unit whose pilot is switched off
// once the battle runs, so that it has no pad bits), placed on stage 0 a
// chosen distance ahead of the human. Every update from the placement on is
// recorded (both units' attack state) for the assertions, and the harness
// trace carries the attack-state lines of the type files.
//
// Pictures: drawn on request.
// (A run asked for a picture turns drawing on: tests/common/drawing_choice.cpp.)
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gs_core.h"
#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/common/no_shield.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_input.h"
#include "unit/pl_work.h"

namespace duel {

// The update at whose start the two units are placed; the scripts start at
// frame 300 (script frame k is update k + 1), when the pads reach the units.
constexpr u32 kPlace = 280;
constexpr u32 kRecord = 299;

struct Snap {
    u32 update = 0;
    s8 mode_u = 0, mode_l = 0;
    u8 act_u = 0, phase_u = 0, act_l = 0, phase_l = 0;
    s16 grp_u = 0, mot_u = 0, grp_l = 0, mot_l = 0;
    f32 key_u = 0, key_l = 0, speed = 0, speed_y = 0, timer = 0;
    s16 combo = 0, aux = 0;
    s8 hand = 0;
    u8 melee = 0, lit = 0;
    u32 parts = 0;
    s32 yaw = 0;
    f32 pos[3] = {};
    s8 air = 0;
    u32 cmd = 0;
    bool locked = false;
    f32 dist = 0;
    s16 rounds = 0, sub_rounds = 0;
    s32 cannon_elev = 0, chest_pitch = 0;
    u8 burst = 0, tp0 = 0, tp16 = 0;
    u16 act_flags = 0;
    s32 lever_rel = 0;
    s32 move_dir = 0;
    u8 grip = 0, atk_row = 0;
    s32 thrust = 0;
    s16 act = 0;
    // the dummy
    s16 vital = 0;
    u8 dmg = 0;
    s8 dummy_mode_l = 0;
};

inline f32 flat_distance(const PlWork* a, const PlWork* b) {
    const f32 dx = a->obj.pos[0] - b->obj.pos[0], dz = a->obj.pos[2] - b->obj.pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

inline Snap snap_of(u32 n) {
    const PlWork* u = pl_work(0);
    const PlWork* d = pl_work(1);
    Snap s;
    s.update = n;
    s.mode_u = u->mode_u;
    s.mode_l = u->mode_l;
    s.act_u = u->act_u.action;
    s.phase_u = u->act_u.phase;
    s.act_l = u->act_l.action;
    s.phase_l = u->act_l.phase;
    s.grp_u = u->mot_u.group;
    s.mot_u = u->mot_u.motion;
    s.grp_l = u->mot_l.group;
    s.mot_l = u->mot_l.motion;
    s.key_u = u->mot_u.key_time;
    s.key_l = u->mot_l.key_time;
    s.speed = u->obj.speed;
    s.speed_y = u->obj.vec[1];
    s.timer = u->act_timer;
    s.combo = u->obj.timer[0];
    s.aux = u->obj.timer[1];
    s.hand = u->weapon_in_hand;
    s.melee = u->weapon_set;
    s.lit = u->glow_state;
    s.parts = u->part_bits;
    s.yaw = u->obj.ang[1] & 0xffff;
    for (int i = 0; i < 3; i++) s.pos[i] = u->obj.pos[i];
    s.air = u->air_state;
    s.cmd = u->cmd;
    s.locked = u->lock_target == &d->obj;
    s.dist = flat_distance(u, d);
    s.rounds = u->weapon[0].rounds;
    s.cannon_elev = u->cannon_elev;
    s.chest_pitch = u->chest_pitch;
    s.burst = u->obj.type;
    s.tp0 = pl_head(const_cast<PlWork*>(u))->type_area[0];
    s.tp16 = pl_head(const_cast<PlWork*>(u))->type_area[16];
    s.act_flags = u->act_flags;
    s.lever_rel = u->target_dir;
    s.move_dir = u->move_dir & 0xffff;
    s.grip = u->gun_aim;
    s.thrust = u->obj.boost_count;
    s.atk_row = u8(u->atk_row);
    s.act = s16(u->act);
    s.sub_rounds = u->weapon[1].rounds;
    s.vital = d->obj.vital;
    s.dmg = d->obj.dmg_kind;
    s.dummy_mode_l = d->mode_l;
    return s;
}

// Places the dummy `distance` ahead of slot 0 (along slot 0's facing plus
// `side` turn units), facing it.
inline void place(f32 distance, s32 side) {
    PlWork* u = pl_work(0);
    PlWork* d = pl_work(1);
    const s32 a = (u->obj.ang[1] + side) & 0xffff;
    d->obj.pos[0] = u->obj.pos[0] + gSin(a) * distance;
    d->obj.pos[2] = u->obj.pos[2] + gCos(a) * distance;
    d->obj.pos[1] = u->obj.pos[1];
    for (int i = 0; i < 3; i++) d->obj.old_pos[i] = d->obj.pos[i];
    d->obj.ang[1] = (a + 0x8000) & 0xffff;
}

// A melee (or shot) press injected at the start of an update: the driver
// sees it as pressed in the previous frame, so the command word carries the
// request bit in that update.
struct Press {
    std::function<bool(const PlWork*)> when;   // checked at each update start
    u16 pad;
    bool once = true;
    bool done = false;
    u32 at = 0;                                // the update it was given in
};

class Duel {
public:
    HarnessConfig config;
    std::vector<Snap> snaps;
    std::vector<Press> presses;
    std::vector<std::string> trace;
    bool lock = true;   // the human locks on the dummy
    bool target = true;   // the dummy is a target of the human's searches (false: none at all)
    bool dummy_pilot = false;   // the dummy's CPU pilot stays on
    // Called at the end of every recorded update (after the snapshot), for
    // the tests that read more of the unit than a snapshot holds.
    std::function<void(u32)> each_end;
    bool aim_trace = false;   // the trace carries the aim lines too
    bool dummy_shield = false;   // the dummy keeps its shield
    // Golden frames: after each of these updates the next shown picture is
    // compared with tests/data/<frames_area>/<frames_name>_<update>.
    std::vector<u32> frames_at;
    std::string frames_name, frames_area = "unit/types/common";
    // Compares the pictures after updates `at` with tests/data/<area>/<name>_<update>.
    void golden_frames(std::vector<u32> at, const char* area, const char* name) {
        frames_at = std::move(at);
        frames_area = area;
        frames_name = name;
    }

    Duel(s8 type, u8 variant, f32 distance, s32 side = 0) {
        config.stage = 0;
        config.sixty_hz = true;
        config.units[0] = {type, variant, 0, 0, 0};
        config.units[1] = {0x00, 0, 0, 1, 1};
        config.calls.push_back({1, HarnessPoint::kUnitMove, [] {
                                    Sys2->progress = 107;
                                    StageWork.stage_centre[0] = StageWork.stage_centre[2] = 970.0f;
                                }});
        config.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [distance, side] { place(distance, side); }});
    }
    // Runs the battle to update `last`, recording from the placement on.
    void run(u32 last, const std::function<void(u32)>& each_start = {}) {
        for (u32 n = 2; n <= last; n++) {
            config.calls.push_back({n, HarnessPoint::kUpdateStart, [this, n, each_start] {
                                        // The dummy's pilot stays off: no pad bits.
                                        PlWork* d = pl_work(1);
                                        if (!dummy_pilot) {
                                            d->cfg.cpu_pilot = 0;
                                            d->pad_off = 1;
                                            d->pad.held = 0;
                                        }
                                        // The dummy stands without its shield: the runs aim their
                                        // shots and blows at its body (the shield has its own runs).
                                        if (n == kPlace && !dummy_shield) remove_shield(d);
                                        if (n < kPlace) return;
                                        // The human's search runs and its lock is handed in at once
                                        // (its sight would lock a few updates later); without a
                                        // lock its candidate counts as beyond its reach, so the
                                        // sight never locks it. A dummy that is no target is
                                        // neutral, which neither the far nor the near search takes:
                                        // no candidate, no lock, no attack lock.
                                        PlWork* u = pl_work(0);
                                        u->lock_on_sw = 0;
                                        u->far_out = lock && target ? 0 : 1;
                                        if (!target) d->obj.team = 0xff;
                                        // The human's shots choose by the lever.
                                        u->cfg.main_sel = u->cfg.sub_sel = 0;
                                        if (lock && target && u->cand_target && u->lock_state == 0) u->lock_state = 1;
                                        if (n < kRecord) return;
                                        for (Press& p : presses) {
                                            if (p.done || !p.when(pl_work(0))) continue;
                                            pl_work(0)->pad.press |= p.pad;
                                            p.at = n;
                                            if (p.once) p.done = true;
                                        }
                                        if (each_start) each_start(n);
                                    }});
            if (n >= kRecord)
                config.calls.push_back({n, HarnessPoint::kUpdateEnd, [this, n] {
                                            snaps.push_back(snap_of(n));
                                            if (each_end) each_end(n);
                                        }});
        }
        pl_type_trace_on = true;
        pl_type_trace_ext = aim_trace;
        if (!frames_at.empty()) gs_set_drawing(true);
        BattleHarness h;
        h.start(config);
        for (u32 at : frames_at) {
            h.run_updates(at);
            kx_golden_compare(h.shown_after_next_frame(), frames_area.c_str(),
                              (frames_name + "_" + std::to_string(at)).c_str());
        }
        h.run_updates(last);
        trace = h.trace;
        h.stop();
        if (std::getenv("KX_DUEL_DUMP"))
            for (const Snap& s : snaps)
                std::printf("%u m %d/%d a %u/%u %u/%u mot %d/%d %.1f %d/%d %.1f sp %.4f vy %.3f t %.2f c %d/%d h %d m %u lit %x r %d/%d air %d cmd %x d %.1f\n",
                            s.update, s.mode_u, s.mode_l, s.act_u, s.phase_u, s.act_l, s.phase_l, s.grp_u, s.mot_u,
                            double(s.key_u), s.grp_l, s.mot_l, double(s.key_l), double(s.speed), double(s.speed_y),
                            double(s.timer), s.combo, s.aux, s.hand, s.melee, s.lit, s.rounds, s.sub_rounds, s.air,
                            s.cmd, double(s.dist));
        pl_type_trace_on = false;
        pl_type_trace_ext = false;
    }
    const Snap* at(u32 update) const {
        for (const Snap& s : snaps)
            if (s.update == update) return &s;
        return nullptr;
    }
    // The first recorded update matching, or null.
    const Snap* first(const std::function<bool(const Snap&)>& f, u32 from = 0) const {
        for (const Snap& s : snaps)
            if (s.update >= from && f(s)) return &s;
        return nullptr;
    }
    // Trace lines starting with the prefix (after the two-space indent).
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l.find(prefix) != std::string::npos) out.push_back(l);
        return out;
    }
};

// The motion state the type's own code leaves in slot 0 at the end of an
// update: the common part of the type tests' own records.
struct MotionRec {
    u32 update = 0;
    s8 mode_u = 0, mode_l = 0;
    u8 act_l = 0, phase_l = 0, sub_l = 0, act_u = 0, phase_u = 0;
    f32 key_l = 0, key_u = 0, elapsed_l = 0;
    s8 blend_l = 0, blend_u = 0;
    s16 grp_l = 0, mot_l = 0, grp_u = 0, mot_u = 0;
};
inline void motion_rec_of(MotionRec& r, u32 n, const PlWork* u) {
    r.update = n;
    r.mode_u = u->mode_u;
    r.mode_l = u->mode_l;
    r.act_l = u->act_l.action;
    r.phase_l = u->act_l.phase;
    r.sub_l = u->act_l.sub;
    r.act_u = u->act_u.action;
    r.phase_u = u->act_u.phase;
    r.key_l = u->mot_l.key_time;
    r.key_u = u->mot_u.key_time;
    r.elapsed_l = u->mot_l.elapsed;
    r.blend_l = u->mot_l.blend;
    r.blend_u = u->mot_u.blend;
    r.grp_l = u->mot_l.group;
    r.mot_l = u->mot_l.motion;
    r.grp_u = u->mot_u.group;
    r.mot_u = u->mot_u.motion;
}

// Whether a record is in phase `phase` of lower action `action` in lower mode `mode`.
inline bool in(const MotionRec& r, s8 mode, u8 action, u8 phase) {
    return r.mode_l == mode && r.act_l == action && r.phase_l == phase;
}

// The lines of one update's block that name one of the given calls, in order,
// without their " at ..." tails.
inline std::vector<std::string> calls_in(const std::vector<std::string>& trace, u32 update,
                                         const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& l : harness_update_block(trace, update))
        for (const std::string& n : names)
            if (l.find(n) != std::string::npos) {
                std::string s = l.substr(l.find_first_not_of(' '));
                if (s.find(" at ") != std::string::npos) s.resize(s.find(" at "));
                out.push_back(s);
            }
    return out;
}

// The human's attack target held on the dummy (its sight object is not
// built); `rise` lifts the aim point above the dummy.
inline void hold_lock() {
    PlWork* u = pl_work(0);
    const PlWork* t = pl_work(1);
    u->lock_target = const_cast<ObjWork*>(&t->obj);
    for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
}
inline void hold_lock(f32 rise) {
    hold_lock();
    pl_work(0)->lock_point[1] += rise;
}
// Aloft: the unit put `height` above where it stands, falling.
inline void aloft(PlWork* u, f32 height) {
    u->obj.pos[1] += height;
    u->obj.old_pos[1] = u->obj.pos[1];
    PlSetFallL(u);
    PlSetFallU(u);
}
// A target behind the unit, which the sight never takes: the aim point and
// the attack target are held on the dummy, as a lock would hold them.
inline void hold_aim_behind() {
    hold_lock();
    PlWork* u = pl_work(0);
    u->search_pos_hold = 1;
    for (int i = 0; i < 3; i++) u->search_pos[i] = pl_work(1)->obj.pos[i];
}

// Starts a lower family as attack selection does (for rows a scripted pad
// does not reach), with the dash row of type `dash_type`.
inline void enter_family(PlWork* u, s8 mode, u8 action, s16 act, int dash_type) {
    u->mode_u = -2;
    u->mode_l = mode;
    u->act_l.action = action;
    u->act_l.phase = 0;
    u->act_l.sub = 0;
    u->act_flags = u16(u->act_flags | 0x3);
    u->act = act;
    const f32* d = PlAtckDashData[dash_type][u->air_state ? 1 : 0];
    u->dash_speed = d[0];
    u->dash_rise = d[1];
    u->dash_time = d[2];
}

// A duel of type `type` (variant 0 unless given) keeping the test's own record `R`, made by
// `rec_of` at the end of every recorded update. KX_DUMP_TRACE names a file
// the harness trace is written to.
template <class R>
struct RecRun {
    Duel d;
    std::vector<R> recs;
    RecRun(s8 type, f32 distance, s32 side, R (*rec_of)(u32)) : RecRun(type, 0, distance, side, rec_of) {}
    // The same with weapon kind (variant) `variant`.
    RecRun(s8 type, u8 variant, f32 distance, s32 side, R (*rec_of)(u32)) : d(type, variant, distance, side) {
        d.each_end = [this, rec_of](u32 n) { recs.push_back(rec_of(n)); };
    }
    RecRun(const RecRun&) = delete;
    RecRun& operator=(const RecRun&) = delete;
    ~RecRun() {
        if (const char* f = std::getenv("KX_DUMP_TRACE")) {
            std::ofstream o(f);
            for (const auto& l : d.trace) o << l << "\n";
        }
    }
    const R* first(const std::function<bool(const R&)>& f, u32 from = 0) const {
        for (const R& r : recs)
            if (r.update >= from && f(r)) return &r;
        return nullptr;
    }
    const R* at(u32 n) const {
        for (const R& r : recs)
            if (r.update == n) return &r;
        return nullptr;
    }
    s32 count_of(const std::function<bool(const R&)>& f) const {
        s32 n = 0;
        for (const R& r : recs) n += f(r) ? 1 : 0;
        return n;
    }
};

}  // namespace duel
