// The ground CPU pilot under fire, end to end in the battle-update harness on
// stage 0: a scripted human of type 0x00 on side 0 and the CPU unit of type
// 0x04 the stage's start rows bring in on side 1. Nothing is placed by hand:
// both units find and lock each other through their own targeting, every
// shell is a real one of a unit's weapon.
//
// The runs show the CPU's shells taking the human's vital; the human's rifle
// shells (fired while he has it locked) making it step in the air while it
// boost-travels, his saber swing making it step on the ground (the double
// tap and the step bit), and his bazooka hitting it (the damage state and
// back to waiting). The trace holds, per update, the pilot's state, pad
// word, tracking point, position, lock step and both units' vital.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

PlWork* cpu_unit() {
    for (int i = 1; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive == 1 && pl_work(i)->cfg.cpu_pilot && pl_work(i)->obj.team == 1) return pl_work(i);
    return nullptr;
}

f32 hdist(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}
f32 dist3(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Row {
    u32 update = 0;
    bool cpu = false;
    s8 state = 0, sub = 0;
    u16 pad = 0, flags = 0;
    s8 lock_step = 0;
    bool cpu_locks_human = false;    // the CPU's target and lock are the human
    bool human_locks_cpu = false;    // the human's sight holds the CPU
    s16 human_vital = 0, cpu_vital = 0;
    u32 cpu_shells = 0, cpu_shells_hit = 0;   // live shells of the CPU, those that hit this update
    f32 human_shell_d = -1.0f;       // nearest live shell of the human to the CPU (-1 none)
    f32 d = 0.0f;                    // the units' horizontal distance
    u16 human_flags = 0;
};

std::vector<Row> g_rows;

void record() {
    Row r;
    r.update = u32(g_rows.size() + 1);
    const PlWork* h = pl_work(0);
    r.human_vital = h->obj.vital;
    r.human_flags = h->act_flags;
    if (const PlWork* c = cpu_unit()) {
        const EmCtrlWork& e = c->em;
        r.cpu = true;
        r.state = e.state;
        r.sub = e.sub_state;
        r.pad = c->pad.held;
        r.flags = c->act_flags;
        r.lock_step = e.lock_step;
        r.cpu_locks_human = e.target == &h->obj && c->lock_target == &h->obj;
        r.human_locks_cpu = h->lock_target == &c->obj;
        r.cpu_vital = c->obj.vital;
        r.d = hdist(c->obj.pos, h->obj.pos);
        for (const ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next) {
            if (w->kind != OBJ_SHELL) continue;
            if (w->root == &c->obj) {
                r.cpu_shells++;
                if (w->given_hit) r.cpu_shells_hit++;
            } else if (w->root == &h->obj && w->number != 0) {
                const f32 d = dist3(w->pos, c->obj.pos);
                if (r.human_shell_d < 0.0f || d < r.human_shell_d) r.human_shell_d = d;
            }
        }
        KX_TRACE("  cpu state %d/%d jump %d pad %04x tp %.1f %.1f pos %.1f %.1f %.1f lock %d tgt %d/%d flags %04x "
                 "vital %d/%d shells %u/%u hs %.1f",
                 e.state, e.sub_state, e.jump_step, c->pad.held, double(e.t_point[0]), double(e.t_point[2]),
                 double(c->obj.pos[0]), double(c->obj.pos[1]), double(c->obj.pos[2]), e.lock_step,
                 r.cpu_locks_human, r.human_locks_cpu, c->act_flags, h->obj.vital, c->obj.vital, r.cpu_shells,
                 r.cpu_shells_hit, double(r.human_shell_d));
    }
    g_rows.push_back(r);
}

struct FightCase {
    const char* name;
    u8 variant;          // the human's loadout: 0 the rifle, 1 the bazooka
    const char* script;
    u32 updates;
    u32 frame_at;        // the update whose frame is the golden picture
    s8 step_state;       // the step the human's attack provokes (8 on the ground, 9 in the air), -1 none
    bool shell_step;     // the step answers a shell of the human (else his melee swing)
    bool hit_reaction;   // a shell of the human hits: the damage state and back
};
class CpuPilotFight : public ::testing::TestWithParam<FightCase> {};

HarnessConfig fight_run(const FightCase& fc) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, fc.variant, 0, 0, 0};
    c.cpu_units = true;
    c.cpu_slot[1][0][0] = 0x04;
    c.cpu_slot[1][0][1] = 0;
    c.side_cpu_units[1] = 1;
    c.script = fc.script;
    for (u32 k = 1; k <= fc.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, record});
    return c;
}

TEST_P(CpuPilotFight, ShellsStepsAndHits) {
    const FightCase fc = GetParam();
    g_rows.clear();
    BattleHarness h;
    h.start(fight_run(fc));
    h.run_updates(fc.frame_at);
    kx_golden_compare(h.shown_after_next_frame(), "opponents/fight", (std::string(fc.name) + "_frame").c_str());
    h.run_updates(fc.updates);
    const std::vector<std::string> trace = h.trace;
    h.stop();
    ASSERT_GE(g_rows.size(), fc.updates);

    u32 cpu_locked = 0, human_locked = 0, vital_taken = 0, steps = 0, hits = 0, recovered = 0;
    for (std::size_t i = 1; i < g_rows.size(); i++) {
        const Row& r = g_rows[i];
        const Row& p = g_rows[i - 1];
        if (!r.cpu || !p.cpu) continue;
        // Both units' own targeting: the CPU keeps the human locked (lock
        // step 2), the human's sight holds the CPU.
        if (r.cpu_locks_human && r.lock_step == 2) cpu_locked++;
        if (r.human_locks_cpu) human_locked++;
        // A shell of the CPU hits the human and takes vital in that update.
        if (r.cpu_shells_hit && r.human_vital < p.human_vital) vital_taken++;
        // The human's attack provokes a step: a shell of his strictly inside
        // 150.0 (or his swing) in the update before the step starts.
        if (fc.step_state >= 0 && r.state == fc.step_state && p.state != fc.step_state) {
            if (fc.shell_step) {
                EXPECT_GE(p.human_shell_d, 0.0f) << r.update;
                EXPECT_LT(p.human_shell_d, 150.0f) << r.update;
            } else {
                EXPECT_NE(p.human_flags & 3, 0) << r.update << ": the human was not attacking";
            }
            steps++;
            if (fc.step_state == 8) {
                // The ground step's double tap: lever, release, lever, then the
                // unit's step bit.
                u32 k = u32(i);
                auto next_sub = [&](s8 sub) {
                    while (k < g_rows.size() && g_rows[k].state == 8 && g_rows[k].sub != sub) k++;
                    return k < g_rows.size() && g_rows[k].state == 8 ? &g_rows[k] : nullptr;
                };
                const Row* tap1 = next_sub(1);
                const Row* gap = next_sub(2);
                const Row* tap2 = next_sub(3);
                ASSERT_NE(tap1, nullptr);
                ASSERT_NE(gap, nullptr);
                ASSERT_NE(tap2, nullptr);
                EXPECT_NE(tap1->pad & 0x3c00, 0);
                EXPECT_EQ(gap->pad & 0x3c00, 0);
                EXPECT_EQ(tap2->pad & 0x3c00, tap1->pad & 0x3c00);
                EXPECT_NE(tap2->flags & kActStep, 0) << "no step after the double tap";
            }
        }
        // Hit by the human: the damage state while the hit lasts, then back to waiting.
        if ((r.flags & kActHit) && !(p.flags & kActHit) && r.cpu_vital < p.cpu_vital) hits++;
        if (p.state == 13 && r.state == 0 && !(r.flags & kActHit)) recovered++;
    }
    EXPECT_GT(cpu_locked, fc.updates / 3);
    EXPECT_GT(human_locked, fc.updates / 3);
    EXPECT_GT(vital_taken, 0u) << "no shell of the CPU hurt the human";
    if (fc.step_state >= 0) {
        EXPECT_GT(steps, 0u) << "no step";
    }
    if (fc.hit_reaction) {
        EXPECT_GT(hits, 0u);
        EXPECT_GT(recovered, 0u);
        for (std::size_t i = 1; i < g_rows.size(); i++)
            if ((g_rows[i].flags & kActHit) && g_rows[i].cpu_vital < g_rows[i - 1].cpu_vital && i + 1 < g_rows.size()) {
                EXPECT_TRUE(g_rows[i].state == 13 || g_rows[i + 1].state == 13) << g_rows[i].update;
            }
    }
    if (!harness_compare_trace(trace, fc.name, "opponents/fight")) ADD_FAILURE() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(
    Runs, CpuPilotFight,
    ::testing::Values(
        // The human walks up and shoots with the rifle while the CPU
        // boost-travels at him: it steps in the air.
        FightCase{"rifle", 0, "0-500 1 up\n640 1 square\n655 1 square\n670 1 square\n685 1 square\n700 1 square\n", 730,
                  708, 9, true, false},
        // He walks up to it and swings until it steps on the ground (its
        // evasion check comes round about every 30 updates and answers a
        // swing only while he is in front of it).
        FightCase{"melee", 0,
                  "0-760 1 up\n765 1 triangle\n785 1 triangle\n805 1 triangle\n825 1 triangle\n845 1 triangle\n"
                  "865 1 triangle\n885 1 triangle\n905 1 triangle\n",
                  940, 921, 8, false, false},
        // The bazooka hits it.
        FightCase{"bazooka", 1, "0-500 1 up\n620 1 square\n700 1 square\n760 1 square\n", 880, 783, -1, true, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
