// Brontar kind 0x22's detachable parts in the battle-update harness: the
// Brontar in slot 0 (the real kind, whose set-up makes the parts), a standing
// mech of the other side in slot 1. The tests write the parts' command bytes
// themselves, as the kind's attacks do once their delays have run out, to
// prove the parts' own side of the protocol (the kind's side and its timing
// are proven in tests/heavy/brontar/kinds/kind22).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "weapons/pods";
constexpr u32 kStart = 60;

ObjWork* part_rec(s32 i) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kPartFamily && w->type == i) return w;
    return nullptr;
}

struct PartSnap {
    u32 update = 0;
    bool live = false;
    u8 phase = 0, mode = 0, stage = 0, command = 0, state = 0;
    f32 pos[3] = {}, p[3] = {};
    f32 speed = 0, st = 0;
    s32 ang_x = 0, ang_y = 0;
    s16 vital = 0;
    s32 hits = 0;
};

struct PartRun {
    HarnessConfig c;
    std::vector<std::string> trace;
    std::vector<PartSnap> snaps[kParts];
    PartRun() {
        c.stage = 0;
        c.game_kind = 1;
        c.units[0] = {0x22, 0, 0, 0, 0};
        c.units[1] = {0x00, 0, 0, 1, 0};
    }
    void at(u32 n, std::function<void()> fn) { c.calls.push_back({n, HarnessPoint::kUnitMove, std::move(fn)}); }
    void run(u32 last) {
        for (u32 n = 1; n <= last; n++) {
            at(n, [] { pl_work(0)->weapon[0].rounds = 99; });
            c.calls.push_back({n, HarnessPoint::kUpdateEnd, [this, n] {
                                   PlWork* b = pl_work(0);
                                   const Ma22Parts* m = ma22_parts(b);
                                   for (s32 i = 0; i < kParts; i++) {
                                       PartSnap s;
                                       s.update = n;
                                       s.command = m->command[i];
                                       s.state = m->state[i];
                                       gPushMatrix(b->parts_mtx[shl12_mat_type[i]]);
                                       gTranslateV(shl12_ofs[i]);
                                       f32 t[4];
                                       gGetTranslate(t);
                                       gPopMatrix(1);
                                       for (int j = 0; j < 3; j++) s.p[j] = t[j];
                                       if (const ObjWork* w = part_rec(i)) {
                                           const PartWork* f = part_of(w);
                                           s.live = true;
                                           s.phase = w->phase;
                                           s.mode = f->mode;
                                           s.stage = w->step2;
                                           for (int j = 0; j < 3; j++) s.pos[j] = w->pos[j];
                                           s.speed = w->speed;
                                           s.st = f->step_timer;
                                           s.ang_x = f->ang_x;
                                           s.ang_y = f->ang_y;
                                           s.vital = w->vital;
                                           for (const HitEntry* e = w->hit_list; e && s.hits < 64; e = e->next)
                                               s.hits++;
                                       }
                                       snaps[i].push_back(s);
                                   }
                               }});
        }
        BattleHarness h;
        h.start(c);
        h.run_updates(last);
        trace = h.trace;
        h.stop();
    }
    const PartSnap& snap(s32 i, u32 n) const { return snaps[i][n - 1]; }
    std::vector<std::string> lines(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& l : trace)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

// The orders as the kind's attacks write them: the close attack's turret
// order and return, the main weapon's volley to the living idle parts, the
// sub weapon's fire to the living parts in turret mode.
void order(s32 i, u8 v) { ma22_parts(pl_work(0))->command[i] = v; }
void toggle(s32 i) {
    Ma22Parts* m = ma22_parts(pl_work(0));
    if (m->state[i] != 1) return;
    if (m->command[i] == 0) m->command[i] = 0x20;
    else if (m->command[i] == 0x20) m->command[i] = 0x30;
}
void volley() {
    for (s32 i = 0; i < kParts; i++)
        if (ma22_parts(pl_work(0))->state[i] == 1 && ma22_parts(pl_work(0))->command[i] == 0) order(i, 0x10);
}
void turret_fire() {
    for (s32 i = 0; i < kParts; i++)
        if (ma22_parts(pl_work(0))->state[i] == 1 && ma22_parts(pl_work(0))->command[i] == 0x20) order(i, 0x21);
}

f32 dist3(const f32* a, const f32* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The main weapon reaches the attached idle parts only: parts 0 and 1 fire
// two beams (rows 34/35, 36/37), part 3 one (39); part 2, deployed, fires
// nothing with it. The command goes back to 0.
TEST(DetachablePart, MainWeaponFiresTwoFromTheUpperPartsAndOneFromTheLower) {
    PartRun r;
    r.at(kStart, [] { toggle(2); });
    r.at(kStart + 5, [] { volley(); });
    r.run(kStart + 10);
    EXPECT_EQ(r.snap(2, kStart).command, 0x20);
    // Every part carries its shape (list 0x29) from its first frame.
    for (s32 i = 0; i < kParts; i++) EXPECT_EQ(r.snap(i, 2).hits, 1) << i;
    std::vector<std::string> rows;
    for (const std::string& l : r.lines("Shl01Set type 18 row")) rows.push_back(l.substr(l.find("row ") + 4, 2));
    EXPECT_EQ(rows, (std::vector<std::string>{"34", "35", "36", "37", "39"}));
    EXPECT_EQ(r.lines("part slot 0 part 2 fires").size(), 0u);
    for (s32 i : {0, 1, 3}) {
        EXPECT_EQ(r.snap(i, kStart + 5).command, 0) << i;
        EXPECT_EQ(r.snap(i, kStart + 6).mode, 0) << i;
    }
}

// Deployed, a part hangs where it was while the Brontar goes on, turning
// toward the aim point at most 0x200 a frame; recalled, it flies 20 frames
// straight, homes, and covers the last stretch in exactly 16 frames, docking
// on its attachment point.
TEST(DetachablePart, DeployedItStaysAndAimsRecalledItFliesHome) {
    PartRun r;
    constexpr u32 kRecall = kStart + 60;
    r.at(kStart, [] { toggle(0); });
    for (u32 n = kStart + 1; n < kRecall; n++)
        r.at(n, [] {
            PlWork* b = pl_work(0);
            b->obj.pos[0] += 1.0f;   // the Brontar goes on
            for (int j = 0; j < 3; j++) b->search_pos[j] = pl_work(1)->obj.pos[j];
        });
    r.at(kRecall, [] { toggle(0); });
    r.run(kRecall + 200);
    const PartSnap& first = r.snap(0, kStart + 1);
    EXPECT_EQ(first.mode, 2);
    for (u32 n = kStart + 2; n < kRecall; n++) {
        const PartSnap& a = r.snap(0, n - 1);
        const PartSnap& b = r.snap(0, n);
        EXPECT_EQ(dist3(a.pos, b.pos), 0.0f) << n;
        EXPECT_LE(std::abs(b.ang_x - a.ang_x), 0x200) << n;
        EXPECT_LE(std::abs(b.ang_y - a.ang_y), 0x200) << n;
    }
    EXPECT_GT(dist3(r.snap(0, kRecall - 1).pos, r.snap(0, kRecall - 1).p), 30.0f);
    // The return: stage 1 (straight) for 20 frames after stage 0's frame.
    s32 docking = 0;
    u32 docked = 0;
    for (u32 n = kRecall; n <= kRecall + 200; n++) {
        const PartSnap& s = r.snap(0, n);
        if (s.mode != 3) {
            if (n > kRecall && !docked) docked = n;
            continue;
        }
        docking += s.stage == 3;
    }
    s32 in_straight = 0;
    for (u32 n = kRecall; n <= kRecall + 200; n++) in_straight += r.snap(0, n).mode == 3 && r.snap(0, n).stage == 1;
    // Stage 0's frame ends in stage 1, whose 20th frame ends in stage 2; the
    // frame that reaches 4.0 ends in stage 3, whose 16th frame docks.
    EXPECT_EQ(in_straight, 20);
    EXPECT_EQ(docking, 16);
    ASSERT_GT(docked, 0u);
    EXPECT_EQ(r.lines("part slot 0 part 0 docks").size(), 1u);
    const PartSnap& home = r.snap(0, docked);
    EXPECT_LT(dist3(home.pos, home.p), 1e-3f);
    EXPECT_EQ(home.command, 0);
}

// A part circling its attachment point in the homing stage (at 2.7 a frame
// and a turn of 0x800 its circle is about 13.7 across, beyond the 4.0 that
// ends the stage) goes on to the docking stage after the bound, and docks.
TEST(DetachablePart, HomingCirclingTheAttachmentIsBounded) {
    PartRun r;
    // After the Brontar's entrance, standing still.
    constexpr u32 kDeploy = 200, kRecall = kDeploy + 30;
    static u32 circling = 0;
    circling = 0;
    r.at(kDeploy, [] { toggle(0); });
    r.at(kDeploy + 10, [] {
        if (ObjWork* w = part_rec(0)) w->pos[0] += 60.0f;   // moved away while deployed
    });
    r.at(kRecall, [] { toggle(0); });
    // The Brontar held where it stood at the deployment (its own step from
    // there is the same every update, so the attachment point stands).
    static f32 stand[3];
    for (u32 n = kDeploy; n <= kRecall + 400; n++)
        r.c.calls.push_back({n, HarnessPoint::kUpdateStart, [n] {
                                 ObjWork& o = pl_work(0)->obj;
                                 for (int j = 0; j < 3; j++) {
                                     if (n == kDeploy) stand[j] = o.pos[j];
                                     o.pos[j] = stand[j];
                                 }
                             }});
    for (u32 n = kRecall; n <= kRecall + 400; n++)
        r.at(n, [n] {
            ObjWork* w = part_rec(0);
            if (circling || !w || part_of(w)->mode != 3 || w->step2 != 2) return;
            PlWork* b = pl_work(0);
            gPushMatrix(b->parts_mtx[shl12_mat_type[0]]);
            gTranslateV(shl12_ofs[0]);
            f32 p[4];
            gGetTranslate(p);
            gPopMatrix(1);
            const f32 radius = 2.7f / (2.0f * std::sin(0x400 * 9.5873795e-5f));
            w->pos[0] = p[0] + radius, w->pos[1] = p[1], w->pos[2] = p[2];
            w->vec[0] = 0.0f, w->vec[1] = 0.0f, w->vec[2] = 2.7f;
            part_of(w)->homing_frames = 0;
            circling = n;
        });
    r.run(kRecall + 400);
    ASSERT_GT(circling, 0u);
    u32 stage3 = 0;
    for (u32 n = circling; n <= kRecall + 400 && !stage3; n++)
        if (r.snap(0, n).stage == 3) stage3 = n;
    ASSERT_GT(stage3, 0u);
    if (std::getenv("KX_POD_DUMP"))
        for (u32 n = circling - 2; n <= stage3 + 1; n++) {
            const PartSnap& x = r.snap(0, n);
            std::printf("%u mode %u stage %u pos %.2f %.2f %.2f p %.2f %.2f %.2f spd %.3f d %.2f\n", n, x.mode, x.stage,
                        double(x.pos[0]), double(x.pos[1]), double(x.pos[2]), double(x.p[0]), double(x.p[1]),
                        double(x.p[2]), double(x.speed), double(dist3(x.pos, x.p)));
        }
    EXPECT_EQ(stage3, circling + u32(kPartHomingBound) - 1);
    for (u32 n = circling; n < stage3; n++) EXPECT_GT(dist3(r.snap(0, n).pos, r.snap(0, n).p), 4.0f) << n;
    EXPECT_EQ(r.lines("part slot 0 part 0 homing bound reached").size(), 1u);
    EXPECT_EQ(r.lines("part slot 0 part 0 docks").size(), 1u);
}

// A deployed part that is hit goes home at once, its fire flag dropped; a
// part whose vital falls below 0 bursts and stays lost.
TEST(DetachablePart, AHitReturnsItADestroyedOneStaysLost) {
    PartRun r;
    r.at(kStart, [] { toggle(3); });
    r.at(kStart + 10, [] {
        turret_fire();
        if (ObjWork* w = part_rec(3)) w->hit_result = 1;
    });
    r.at(kStart + 20, [] {
        if (ObjWork* w = part_rec(1)) w->vital = -30;
    });
    r.at(kStart + 30, [] { volley(); });
    r.run(kStart + 40);
    EXPECT_EQ(r.snap(3, kStart + 10).mode, 3);
    EXPECT_EQ(r.snap(3, kStart + 10).command, 0x30);
    EXPECT_EQ(r.lines("part slot 0 part 3 is hit and returns").size(), 1u);
    EXPECT_TRUE(r.lines("part slot 0 part 3 fires").empty());
    EXPECT_EQ(r.lines("part slot 0 part 1 bursts").size(), 1u);
    EXPECT_EQ(r.snap(1, kStart + 21).state, 0xff);
    EXPECT_EQ(r.snap(1, kStart + 21).hits, 0);   // the burst frees its shape
    for (u32 n = kStart + 21; n <= kStart + 40; n++) EXPECT_EQ(r.snap(1, n).phase, PHASE_DIE) << n;
    EXPECT_TRUE(r.lines("part slot 0 part 1 fires").empty());
    EXPECT_EQ(r.lines("part slot 0 part 0 fires 2").size(), 1u);
    if (!harness_compare_trace(r.trace, "parts_hit_and_burst", kArea)) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
