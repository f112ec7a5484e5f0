// The space CPU pilot's runs: the human unit of slot 0 and a CPU unit of
// slot 1 (side 1, tactic 0) on space stage 12 through the battle-update
// harness, one CPU trace line per update.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "opponents/em_space.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"

namespace spaceai {

inline f32 dist(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The lock of each unit on the other, given at the start of every update as
// a lock-on would leave it (the unit core's own lock upkeep is not what these
// runs test): no camera swing is pending, so the search keeps the lock and no
// shot waits for a swing; the hit entry of the near search is the aim.
inline void targeting() {
    for (int i = 0; i < kPlayerWorkCount; i++) pl_work(i)->lockers = 0;
    for (int i = 0; i < 2; i++) {
        PlWork* u = pl_work(i);
        PlWork* e = pl_work(i ^ 1);
        if (u->obj.alive != 1 || u->obj.phase != PHASE_MAIN || e->obj.alive != 1 || e->obj.phase != PHASE_MAIN) continue;
        u->lock_on_sw = 0;
        u->lock_state = 3;
        u->cand_target = u->lock_target = &e->obj;
        SpSearchNearRange(u);
        if (u->near_target == &e->obj) {
            u->obj.target = u->obj.target2 = u->near_hit;
            for (int k = 0; k < 4; k++) u->lock_point[k] = u->near_pos[k];
        }
        e->lockers |= u16(1u << i);
    }
}

struct Row {
    s8 state, sub, jump, fire, mode_l, mode_u, tactic, engaged;
    u16 pad;
    u8 climb, lock_step, act_l;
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
             "climb %d modes %d/%d act %u",
             r.state, r.sub, r.jump, r.fire, r.pad, double(r.tp[0]), double(r.tp[1]), double(r.tp[2]),
             double(r.pos[0]), double(r.pos[1]), double(r.pos[2]), double(r.d), r.lock_step, r.climb, r.mode_l,
             r.mode_u, r.act_l);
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
        c.calls.push_back({k, HarnessPoint::kUpdateStart, targeting});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [&run] {
                               run.rows.push_back(row_of());
                               trace_row(run.rows.back());
                           }});
    }
    BattleHarness h;
    h.start(c);
    if (shot_at && pic) {
        h.run_updates(shot_at);
        *pic = h.shown_after_next_frame();
    }
    h.run_updates(updates);
    for (const auto& l : h.trace)
        if (l.find("  cpu ") == 0 || l.find("Shl") != std::string::npos || l.find("update ") == 0)
            run.trace.push_back(l);
    h.stop();
    return run;
}

}  // namespace spaceai
