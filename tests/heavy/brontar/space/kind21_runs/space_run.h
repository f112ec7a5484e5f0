// The space Brontar runs: a Brontar in slot 0 and a type-0x00 mech in slot 1
// (team 1) on space stage 12 through the battle-update harness, with one
// line per update of the Brontar's space state (act, modes, action words,
// base matrix, move_vec, move_up, speeds, boost, leans, thruster bytes)
// beside the harness's own lines (stand-in calls, sounds, units).
//
// Pictures: drawn on request.
// (A run asked for a picture turns drawing on: tests/common/drawing_choice.cpp.)
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

namespace spbrontar {

constexpr const char* kArea = "heavy/brontar/space/kind21_runs";

// One update's state of the Brontar in slot 0.
struct Snap {
    u32 update = 0;
    u8 phase = 0, step = 0;
    s16 act = 0;
    s8 mode_u = 0, mode_l = 0;
    u8 act_u = 0, phase_u = 0, act_l = 0, phase_l = 0;
    u16 flags = 0, pad = 0;
    u8 move_state = 0, air = 0, over = 0, auto_pilot = 0, auto_step = 0, app_step = 0, entry_done = 0;
    s8 app_mode = 0;
    f32 pos[3] = {}, up[3] = {}, front[3] = {}, mv[3] = {}, mup[3] = {}, knock[3] = {};
    f32 speed = 0, speed_y = 0, accel = 0, boost_speed = 0, invul = 0;
    s16 boost = 0;
    s32 lean_x = 0, lean_z = 0;
    s8 thrust[4] = {};
    s16 combo = 0;
    u8 hit_off = 0;
    f32 mv0 = 0, mv1 = 0, key = 0;
    s16 motion = 0;
    s8 mot_status = 0;
};

inline Snap snap_of(u32 n, s32 slot = 0) {
    PlWork* u = pl_work(slot);
    Snap s;
    s.update = n;
    s.phase = u->obj.phase;
    s.step = u->obj.step;
    s.act = u->act;
    s.mode_u = u->mode_u;
    s.mode_l = u->mode_l;
    s.act_u = u->act_u.action;
    s.phase_u = u->act_u.phase;
    s.act_l = u->act_l.action;
    s.phase_l = u->act_l.phase;
    s.flags = u->act_flags;
    s.pad = u->pad.held;
    s.move_state = u->move_kind;
    s.air = u8(u->air_state);
    s.over = u8(ma_work(u)->boost_over);
    s.auto_pilot = u->auto_pilot;
    s.auto_step = u->auto_step;
    s.app_step = u->app_step;
    s.entry_done = u->entry_done;
    s.app_mode = u->cfg.app_mode;
    for (int i = 0; i < 3; i++) {
        s.pos[i] = u->obj.pos[i];
        s.up[i] = u->base_mat[1][i];
        s.front[i] = u->base_mat[2][i];
        s.mv[i] = u->move_vec[i];
        s.mup[i] = u->move_vec2[i];
        s.knock[i] = u->obj.space_hit_vec[i];
    }
    s.speed = u->obj.speed;
    s.speed_y = u->obj.vec[1];
    s.accel = u->obj.accel;
    s.boost_speed = u->obj.vec[0];
    s.invul = u->invul_time;
    s.boost = u->boost;
    s.lean_x = lean_x(u);
    s.lean_z = lean_z(u);
    s.thrust[0] = thrust_hold(u);
    s.thrust[1] = thrust_mask(u);
    s.thrust[2] = thrust_dir(u);
    s.thrust[3] = thrust_mask2(u);
    s.combo = u->obj.combo_count;
    s.hit_off = u->obj.hit_off;
    s.mv0 = u->act_timer;
    s.mv1 = u->act_timer2;
    s.key = u->mot_l.key_time;
    s.motion = u->mot_l.motion;
    s.mot_status = u->mot_l.status;
    return s;
}

inline void trace_snap(const Snap& s) {
    KX_TRACE("  sb %u/%u act %d modes %d/%d au %u/%u al %u/%u flags %04x pad %04x ms %u air %u over %u ap %u/%u "
             "app %d/%u/%u boost %d lean %d %d thrust %d %d %d %d mv %.2f %.2f mot %d %.2f %d",
             s.phase, s.step, s.act, s.mode_u, s.mode_l, s.act_u, s.phase_u, s.act_l, s.phase_l, s.flags, s.pad,
             s.move_state, s.air, s.over, s.auto_pilot, s.auto_step, s.app_mode, s.app_step, s.entry_done, s.boost,
             s.lean_x, s.lean_z, s.thrust[0], s.thrust[1], s.thrust[2], s.thrust[3], double(s.mv0), double(s.mv1),
             s.motion, double(s.key), s.mot_status);
    KX_TRACE("  sbm pos %.3f %.3f %.3f up %.4f %.4f %.4f front %.4f %.4f %.4f", double(s.pos[0]), double(s.pos[1]),
             double(s.pos[2]), double(s.up[0]), double(s.up[1]), double(s.up[2]), double(s.front[0]),
             double(s.front[1]), double(s.front[2]));
    KX_TRACE("  sbv mv %.4f %.4f %.4f mup %.4f %.4f %.4f speed %.4f %.4f acc %.4f bs %.4f", double(s.mv[0]),
             double(s.mv[1]), double(s.mv[2]), double(s.mup[0]), double(s.mup[1]), double(s.mup[2]),
             double(s.speed), double(s.speed_y), double(s.accel), double(s.boost_speed));
}

struct Run {
    HarnessConfig config;
    std::vector<Snap> snaps;   // index n - 1 for update n
    std::vector<std::string> trace;
    std::vector<HarnessCall> before;   // calls at update start, before the snapshot hooks
    std::vector<u32> frames;           // updates after which the shown frame is compared
    std::string frame_name;
    const char* area = kArea;   // the goldens' folder
    // The battle centre is held at the stage centre the entrance faced (left
    // alone it follows the units).
    bool pin_centre = false;

    Run(s8 type, bool cpu, const std::string& script) {
        config.stage = 12;
        config.space = true;
        config.game_kind = 1;
        config.units[0] = {type, 0, 0, 0, u8(cpu ? 1 : 0)};
        config.units[1] = {0x00, 0, 0, 1, 0};
        config.script = script;
    }

    void run(u32 updates) {
        for (HarnessCall& c : before) config.calls.push_back(c);
        if (pin_centre)
            for (u32 k = 2; k <= updates; k++)
                config.calls.push_back({k, HarnessPoint::kUpdateStart, [] {
                                            Sys->space_centre[0] = 968.0f;
                                            Sys->space_centre[1] = 0.0f;
                                            Sys->space_centre[2] = 968.0f;
                                        }});
        for (u32 k = 1; k <= updates; k++)
            config.calls.push_back({k, HarnessPoint::kUpdateEnd, [this, k] {
                                        snaps.push_back(snap_of(k));
                                        trace_snap(snaps.back());
                                    }});
        Sys->entry_order = 0;
        PlAppRndPosSet();
        AppRndPos[0][0] = 0;
        AppRndPosPtr[0] = 0;
        if (!frames.empty()) gs_set_drawing(true);
        BattleHarness h;
        h.start(config);
        u32 done = 0;
        for (u32 f : frames) {
            h.run_updates(f);
            done = f;
            kx_golden_compare(h.shown_after_next_frame(), area, (frame_name + "_" + std::to_string(f)).c_str());
        }
        if (updates > done) h.run_updates(updates);
        trace = h.trace;
        h.stop();
    }

    const Snap& at(u32 n) const { return snaps.at(n - 1); }
    // The first update from `from` on where `pred` holds (0 none).
    template <class P>
    u32 first(u32 from, P pred) const {
        for (u32 n = from; n <= snaps.size(); n++)
            if (pred(at(n))) return n;
        return 0;
    }
    // How many updates from `from` on `pred` holds in a row.
    template <class P>
    u32 span(u32 from, P pred) const {
        u32 n = 0;
        while (from + n <= snaps.size() && pred(at(from + n))) n++;
        return n;
    }
    // How many updates from `from` on the lower mode is `mode`.
    u32 lower_span(u32 from, s8 mode) const {
        return span(from, [mode](const Snap& s) { return s.mode_l == mode; });
    }
    std::vector<std::string> with(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& l : trace)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

}  // namespace spbrontar
