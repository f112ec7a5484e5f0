// The space CPU pilot's runs: the human unit of slot 0 and a CPU unit of
// slot 1 (side 1, tactic 0) on space stage 12 through the battle-update
// harness, one CPU trace line per update. Each unit finds, locks and keeps
// its target itself (far search, sight, lock upkeep).
//
// Pictures: drawn on request.
// (A run asked for a picture turns drawing on: tests/common/drawing_choice.cpp.)
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "opponents/em_space.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace spaceai {

inline f32 dist(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Row {
    s8 state, sub, jump, fire, mode_l, mode_u, tactic, engaged;
    u16 pad;
    u8 climb, lock_step, act_l, step_l;
    s8 lock_state;
    bool locked;      // the CPU's lock_target is the human
    bool locker;      // the human's lockers bit of the CPU's slot
    s32 human_vital;
    u8 shots_hit;     // the CPU's shells that hit this update, homing on the human
    f32 tp[3], pos[3], d, tp_to_target;
    bool ap;
};

inline Row row_of() {
    const PlWork* c = pl_work(1);
    const PlWork* h = pl_work(0);
    const EmCtrlWork& e = c->em;
    Row r{};
    r.state = e.state;
    r.sub = e.sub_state;
    r.jump = e.jump_step;
    r.fire = e.fire_step;
    r.mode_l = c->mode_l;
    r.mode_u = c->mode_u;
    r.tactic = e.tactic;
    r.engaged = e.engaged;
    r.pad = c->pad.held;
    r.climb = e.climb_count;
    r.lock_step = u8(e.lock_step);
    r.act_l = c->act_l.action;
    r.step_l = c->act_l.phase;
    r.lock_state = c->lock_state;
    r.locked = c->lock_target == &h->obj;
    r.locker = (h->lockers >> 1) & 1;
    r.human_vital = h->obj.vital;
    for (const ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->kind == OBJ_SHELL && w->root == &c->obj && w->given_hit && w->target && w->target->owner == &h->obj)
            r.shots_hit++;
    for (int i = 0; i < 3; i++) {
        r.tp[i] = e.t_point[i];
        r.pos[i] = c->obj.pos[i];
    }
    r.d = dist(c->obj.pos, h->obj.pos);
    r.tp_to_target = dist(e.t_point, h->obj.pos);
    r.ap = c->auto_pilot != 0;
    return r;
}

inline void trace_row(const Row& r) {
    KX_TRACE("  cpu state %d/%d jump %d fire %d pad %04x tp %.2f %.2f %.2f pos %.2f %.2f %.2f d %.2f lock %d "
             "climb %d modes %d/%d act %u/%u sight %d/%d/%d hv %d shot hits %u",
             r.state, r.sub, r.jump, r.fire, r.pad, double(r.tp[0]), double(r.tp[1]), double(r.tp[2]),
             double(r.pos[0]), double(r.pos[1]), double(r.pos[2]), double(r.d), r.lock_step, r.climb, r.mode_l,
             r.mode_u, r.act_l, r.step_l, r.lock_state, r.locked, r.locker, r.human_vital,
             r.shots_hit);
}

struct DuelRun {
    std::vector<Row> rows;   // index n - 1 for update n
    std::vector<std::string> trace;   // the CPU lines and the shells it fired
};

// A duel of the human (type 0x00, standing) and a CPU unit of `type` for
// `updates` updates; the picture after `shot_at` (0 none) into `pic`.
inline DuelRun duel(s8 type, u32 updates, u32 shot_at = 0, GsPicture* pic = nullptr) {
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {type, 0, 0, 1, 1};
    DuelRun run;
    for (u32 k = 1; k <= updates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [&run] {
                               run.rows.push_back(row_of());
                               trace_row(run.rows.back());
                           }});
    }
    if (shot_at && pic) gs_set_drawing(true);
    BattleHarness h;
    h.start(c);
    if (shot_at && pic) {
        h.run_updates(shot_at);
        *pic = h.shown_after_next_frame();
    }
    h.run_updates(updates);
    for (const auto& l : h.trace)
        if (l.compare(0, 8, "    cpu ") == 0 || l.find("Shl") != std::string::npos || l.find("update ") == 0)
            run.trace.push_back(l);
    h.stop();
    return run;
}

}  // namespace spaceai
