// End to end in the battle-update harness on stage 0: a scripted human of type
// 0x00 on side 0 and the CPU unit of type 0x04 that the stage's start rows
// bring in on side 1, with the three vehicles and, on update 1201, the
// aircraft of the stage's small-enemy list. The trace holds, per update, the
// CPU pilot's state, its pad word, tracking point, position and lock step.
//
// Each unit finds, locks and keeps its target itself (far search, sight,
// the CPU's lock upkeep through the target button). An incoming shell of the
// human is stood in for by an attack shape placed in the previous hit pass's
// stack.
#include <cmath>
#include <string>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "opponents/em_control.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

PlWork* cpu_unit() {
    for (int i = 1; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive == 1 && pl_work(i)->cfg.cpu_pilot && pl_work(i)->obj.team == 1) return pl_work(i);
    return nullptr;
}

// A shell of the human flying at the CPU unit from in front of it.
HitEntry g_shell;
void incoming_shell() {
    PlWork* c = cpu_unit();
    if (!c) return;
    const s32 a = c->obj.ang[1];
    g_shell = HitEntry{};
    g_shell.active = 1;
    g_shell.owner = &pl_work(0)->obj;
    g_shell.root = &pl_work(0)->obj;
    for (int k = 0; k < 2; k++) {
        f32* p = k ? g_shell.shape.prev_centre : g_shell.shape.centre;
        const f32 d = k ? 110.0f : 100.0f;
        p[0] = c->obj.pos[0] + d * std::sin(f32(a) * 6.2831853f / 65536.0f);
        p[1] = c->obj.pos[1] + 10.0f;
        p[2] = c->obj.pos[2] + d * std::cos(f32(a) * 6.2831853f / 65536.0f);
    }
    if (AtckStackPtr[HitDbi] < kHitStackDepth) AtckStack[HitDbi][AtckStackPtr[HitDbi]++] = &g_shell;
}

void trace_ai() {
    if (const PlWork* c = cpu_unit()) {
        const EmCtrlWork& e = c->em;
        KX_TRACE("  cpu %d state %d/%d jump %d fire %d pad %04x tp %.1f %.1f pos %.1f %.1f %.1f lock %d tgt %d "
                 "at1 %d eva %d flags %04x",
                 c->cfg.slot, e.state, e.sub_state, e.jump_step, e.fire_step, c->pad.held, double(e.t_point[0]),
                 double(e.t_point[2]), double(c->obj.pos[0]), double(c->obj.pos[1]), double(c->obj.pos[2]),
                 e.lock_step, e.target ? (e.target->pool < 0 ? reinterpret_cast<const PlWork*>(e.target)->cfg.slot : 9) : -1,
                 e.at_ck1_timer, e.eva_timer, c->act_flags);
    }
    int zako = 0;
    for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
        if (w->kind == OBJ_ENEMY) {
            zako++;
            if ((Sys->game_frames & 63) == 0)
                KX_TRACE("  zako type %d phase %d step %d/%d pos %.1f %.1f %.1f yaw 0x%04x", w->number, w->phase,
                         w->step, w->step2, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
                         unsigned(w->ang[1] & 0xffff));
        }
    KX_TRACE("  alive zako %d/%d cpu %d/%d listed %d", Sys->zako_alive[0], Sys->zako_alive[1], Sys->cpu_alive[0],
             Sys->cpu_alive[1], zako);
}

// The human: stands while the CPU closes in, walks away, then runs far off
// (the CPU boost-travels after him), and comes back.
const char* kHumanScript =
    "300-420 1 up\n"
    "700-1000 1 down\n"
    "1400-1460 1 left\n";

constexpr u32 kUpdates = 1500;

HarnessConfig heart_run() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.cpu_units = true;
    c.cpu_slot[1][0][0] = 0x04;
    c.cpu_slot[1][0][1] = 0;
    c.side_cpu_units[1] = 1;
    c.script = kHumanScript;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_ai});
    }
    for (u32 k = 560; k < 620; k++) c.calls.push_back({k, HarnessPoint::kHitPass, incoming_shell});
    return c;
}

TEST(CpuPilot, StageZeroRun) {
    BattleHarness h;
    h.start(heart_run());
    for (u32 at : {200u, 600u, 1210u}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "opponents/pilot", ("heart_" + std::to_string(at)).c_str());
    }
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "heart_run", "opponents/pilot")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
