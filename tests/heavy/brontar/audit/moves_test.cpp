// Brontar movement end to end in the battle-update harness, one short run
// per case (a human Brontar in slot 0 on a pad script, an idle mech in slot
// 1): kind 0x29's run with its engine loop and its steps holding their pose
// 5 updates (the lever let go) or 15 (held); kind 0x28's fly boost low over
// stage 1's basin, splashing every fourth battle frame and ending only once
// the boost is over however early the button is let go; kind 0x26 dropping
// in (entrance type 3); kind 0x21 refused by a rise above the step height
// and falling off a ledge; kind 0x20 flying against a wall, its thrust
// scaled to nothing by the distance it no longer covers, and an attack
// request that wins over a boost pressed in the same update. Each update
// adds a line of the Brontar's state to the trace.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_work.h"
#include "services/sound.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/floor.h"

namespace {

constexpr const char* kArea = "heavy/brontar/audit";

struct Snap {
    u32 update;
    u8 step;
    s16 act;
    s8 mode_u, mode_l;
    u8 l_step, l_sub;
    u16 flags, held;
    f32 pos[3];
    f32 speed, accel, vy;
    s8 air;
    f32 key_time;
    bool loop19;
    s8 entry_done, boost_over;
    s32 frames;
};
std::vector<Snap> g_snaps;
std::vector<std::string> g_trace;
u32 g_update = 0;

void take() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const bool loop19 = qs_w.pl_loop[0][0].rec == pl_se_loop_dat[19];
    g_snaps.push_back({g_update, o.step, u->act, u->mode_u, u->mode_l, u->act_l.action, u->act_l.phase, u->act_flags,
                       u->pad.held, {o.pos[0], o.pos[1], o.pos[2]}, o.speed, o.accel, o.vec[1], u->air_state,
                       u->mot_l.key_time, loop19, u->entry_done, ma_work(u)->boost_over, Sys->game_frames});
    KX_TRACE("  ma phase %d/%d act %d mode %d/%d act_l %d/%d flags %04x held %04x pos %.3f %.3f %.3f yaw %04x "
             "spd %.4f/%.4f vy %.4f air %d boost %d/%d thrust %d/%d/%d/%d mot %d/%d %.2f st %d loop19 %d entry %d/%d",
             o.phase, o.step, u->act, u->mode_u, u->mode_l, u->act_l.action, u->act_l.phase, u->act_flags,
             u->pad.held, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[1] & 0xffff),
             double(o.speed), double(o.accel), double(o.vec[1]), u->air_state, u->boost, ma_work(u)->boost_over,
             o.boost_count, o.boost_mask, o.boost_dir, o.boost_big, u->mot_l.group, u->mot_l.motion,
             double(u->mot_l.key_time), u->mot_l.status, loop19, u->cfg.app_mode, u->entry_done);
}

// Sets the Brontar down at (x, floor + up, z) facing `yaw`, standing still.
void set_down(f32 x, f32 up, f32 z, s32 yaw) {
    PlWork* u = pl_work(0);
    ObjWork& o = u->obj;
    o.pos[0] = x;
    o.pos[2] = z;
    o.pos[1] = 2000.0f;
    o.pos[1] = PlGetFloorHit(&o, o.pos) + up;
    o.old_pos[0] = o.old_pos2[0] = x;
    o.old_pos[1] = o.old_pos2[1] = o.pos[1];
    o.old_pos[2] = o.old_pos2[2] = z;
    o.ang[1] = yaw;
    o.speed = o.accel = 0.0f;
    KX_TRACE("  set down %.3f %.3f %.3f", double(x), double(o.pos[1]), double(z));
}

struct MoveRun {
    const char* name;
    s8 type;
    u8 stage;
    u8 point;          // the Brontar side's first drawn point
    std::string script;
    u32 updates;
    std::vector<HarnessCall> calls;
    u32 frame;         // the update of the golden frame (0 none)
    std::function<void(const std::vector<std::string>&)> check;
    u8 team = 0;       // the Brontar's side (the mech takes the other)
    u8 other_point = 0;   // the mech side's first drawn point (an entrance that ends at once)
};

const Snap* at(u32 update) {
    for (const Snap& s : g_snaps)
        if (s.update == update) return &s;
    return nullptr;
}
template <class F>
u32 first(u32 from, F f) {
    for (const Snap& s : g_snaps)
        if (s.update >= from && f(s)) return s.update;
    return 0;
}

// ---- kind 0x29: the run's engine loop and the steps' pose hold ----

constexpr u32 k29Run = 170, k29RunEnd = 230, k29Short = 320, k29Long = 470;

// The updates of the step from `from` on that end with the motion at the
// held frame (6).
u32 held_updates(u32 from) {
    u32 n = 0;
    const u32 s = first(from, [](const Snap& x) { return x.mode_l == 36; });
    for (u32 k = s; at(k) && at(k)->mode_l == 36; k++) n += at(k)->key_time == 6.0f;
    return n;
}

void check_k29(const std::vector<std::string>&) {
    // The run: its loop from the run start on, while it runs, stopped once
    // the run is over and the hold has counted down.
    const u32 run = first(k29Run, [](const Snap& x) { return x.mode_l == 32; });
    ASSERT_GT(run, 0u);
    const u32 stop = first(run, [](const Snap& x) { return x.mode_l != 32 && x.mode_l != 33; });
    ASSERT_GT(stop, run + 20);
    for (u32 k = run; k < stop; k++) EXPECT_TRUE(at(k)->loop19) << k;
    EXPECT_FALSE(at(stop + 3)->loop19);
    EXPECT_FALSE(at(k29Run - 1)->loop19);
    // The steps: the pose stands 5 updates with the lever let go (the shortest
    // hold); held, the hold counts 15 and its fifteenth count steps the
    // motion on, so the pose stands 14.
    EXPECT_EQ(held_updates(k29Short), 5u);
    EXPECT_EQ(held_updates(k29Long), 14u);
}

MoveRun k29_run() {
    MoveRun r{"moves_k29", 0x29, 0, 2, "", 600, {}, 0, check_k29};
    r.script = std::to_string(k29Run) + "-" + std::to_string(k29RunEnd) + " 1 up\n" + std::to_string(k29Short) +
               " 1 right\n" + std::to_string(k29Short + 2) + " 1 right\n" + std::to_string(k29Long) + " 1 right\n" +
               std::to_string(k29Long + 2) + "-" + std::to_string(k29Long + 80) + " 1 right\n";
    return r;
}

// ---- kind 0x28: the fly boost low over the basin ----

constexpr u32 k28Boost = 170;

void check_k28(const std::vector<std::string>& t) {
    const u32 b = first(k28Boost, [](const Snap& x) { return x.mode_l == 22; });
    ASSERT_GT(b, 0u);
    const u32 end = first(b, [](const Snap& x) { return x.mode_l != 22; });
    ASSERT_GT(end, 0u);
    // Let go at once; the boost ends in the update after its boost is over.
    const u32 over = first(b, [](const Snap& x) { return x.boost_over != 0; });
    ASSERT_GT(over, b + 1);
    EXPECT_EQ(end, over + 1);
    // Splashes low over the water every fourth battle frame.
    const std::vector<u32> splashes = harness_updates_with(t, "PlSplashUpSet slot 0", b);
    ASSERT_GE(splashes.size(), 3u);
    for (u32 s : splashes) {
        EXPECT_LT(s, end) << s;
        EXPECT_EQ(at(s)->frames & 3, 0) << s;
    }
    for (std::size_t i = 1; i < splashes.size(); i++) EXPECT_EQ(splashes[i] - splashes[i - 1], 4u);
}

MoveRun k28_run() {
    // Side 1's first point lies in the basin (entrance type 10 runs as 15).
    MoveRun r{"moves_k28", 0x28, 1, 0, std::to_string(k28Boost) + " 1 cross\n", 260, {}, k28Boost + 8, check_k28};
    r.team = 1;
    // Set over the basin's far corner at 1.0 (it floats at 5.6) as the boost
    // starts: the boost carries it across the water toward the corner at
    // (1255, 1255).
    r.calls.push_back({k28Boost + 3, HarnessPoint::kUpdateStart, [] {
                           ObjWork& o = pl_work(0)->obj;
                           o.pos[0] = o.old_pos[0] = o.pos[2] = o.old_pos[2] = 1380.0f;
                           o.pos[1] = o.old_pos[1] = 1.0f;
                           KX_TRACE("  set low");
                       }});
    return r;
}

// ---- kind 0x26: the drop-in ----

void check_k26(const std::vector<std::string>&) {
    // It falls to 150.0 over the floor, brakes with the boost, lands, and its
    // entrance ends 30 updates after the landing: the script, which runs
    // before the unit moves, reads the landing in the next update and counts
    // 30 from there.
    const u32 braking = first(1, [](const Snap& x) { return (x.held & 0x80) != 0; });
    ASSERT_GT(braking, 1u);
    // (the script's step to the brake read the height of two updates before;
    // the floor lies at 2.0)
    EXPECT_LE(at(braking - 2)->pos[1] - 2.0f, 150.0f);
    EXPECT_GT(at(braking - 3)->pos[1] - 2.0f, 150.0f);
    const u32 landed = first(1, [](const Snap& x) { return x.air == 0 && x.step == 1; });
    ASSERT_GT(landed, braking);
    const u32 done = first(1, [](const Snap& x) { return x.entry_done != 0; });
    EXPECT_EQ(done, landed + 1 + 30);
}

MoveRun k26_run() {
    MoveRun r{"moves_k26", 0x26, 3, 0, "", 120, {}, 0, check_k26};
    r.other_point = 3;
    return r;
}

// ---- kind 0x21: a rise above the step height and a ledge ----

constexpr u32 k21Wall = 270, k21Ledge = 360;   // the drop-in opening hands over near update 254
f32 g_ground = 0.0f;

void check_k21(const std::vector<std::string>&) {
    // Into the block 4.01 high: refused, the unit stays before it on the ground.
    for (u32 k = k21Wall; k < k21Ledge; k++) {
        EXPECT_LT(at(k)->pos[2], 1000.0f) << k;
        EXPECT_NEAR(at(k)->pos[1], g_ground, 0.01f) << k;
    }
    EXPECT_GT(at(k21Ledge - 1)->pos[2], 990.0f);
    // Off the block's far edge: a drop of 4.01 is deeper than the step
    // height: it falls to the ground.
    const u32 fall = first(k21Ledge, [](const Snap& x) { return x.pos[2] > 1100.0f; });
    ASSERT_GT(fall, 0u);
    const u32 falling = first(k21Ledge, [](const Snap& x) { return x.act == 12; });
    EXPECT_GT(falling, 0u);
    const u32 down = first(fall, [](const Snap& x) { return x.pos[1] < g_ground + 0.01f; });
    EXPECT_GT(down, fall);
}

MoveRun k21_run() {
    // Stage 6's fourth points (type 0) on both sides.
    MoveRun r{"moves_k21", 0x21, 6, 3, "", 440, {}, 0, check_k21};
    r.other_point = 3;
    r.script = std::to_string(k21Wall) + "-" + std::to_string(k21Ledge - 10) + " 1 up\n" + std::to_string(k21Ledge + 2) +
               "-" + std::to_string(k21Ledge + 60) + " 1 up\n";
    r.calls.push_back({k21Wall - 2, HarnessPoint::kUpdateStart, [] {
                           set_down(720.0f, 0.0f, 960.0f, 0);
                           g_ground = pl_work(0)->obj.pos[1];
                       }});
    r.calls.push_back({k21Ledge, HarnessPoint::kUpdateStart, [] { set_down(720.0f, 0.0f, 1080.0f, 0); }});
    return r;
}

// ---- kind 0x20: against a wall; an attack over a boost ----

constexpr u32 k20Wall = 170, k20Both = 260;

void check_k20(const std::vector<std::string>& t) {
    // Flying ahead into the wall: once it covers no distance the forward
    // thrust is nothing.
    u32 blocked = 0;
    for (u32 k = k20Wall + 5; k < k20Both - 5; k++) {
        const Snap* a = at(k - 1);
        const Snap* b = at(k);
        if (a->mode_l != 2 || b->mode_l != 2) continue;
        const f32 dx = b->pos[0] - a->pos[0], dz = b->pos[2] - a->pos[2];
        if (dx * dx + dz * dz < 1e-8f && b->speed > 0.01f) {
            blocked++;
            EXPECT_EQ(at(k + 1)->accel, 0.0f) << k;
        }
    }
    EXPECT_GT(blocked, 5u);
    // Attack and boost in one update: the attack's check comes first and wins.
    const std::vector<u32> attacks = harness_updates_with(t, "ma attack slot 0", k20Both);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_LE(attacks[0], k20Both + 2);
    for (u32 k = k20Both; k < k20Both + 10; k++) EXPECT_NE(at(k)->mode_l, 22) << k;
}

MoveRun k20_run() {
    MoveRun r{"moves_k20", 0x20, 0, 2, "", 280, {}, k20Wall + 40, check_k20};
    r.script = std::to_string(k20Wall) + "-" + std::to_string(k20Both - 10) + " 1 up\n" + std::to_string(k20Both) +
               " 1 square+cross\n";
    r.calls.push_back({k20Wall - 2, HarnessPoint::kUpdateStart, [] {
                           PlWork* u = pl_work(0);
                           set_down(830.0f, u->obj.pos[1] - PlGetFloorHit(&u->obj, u->obj.pos), 600.0f, 0);
                       }});
    return r;
}

class MovesRun : public ::testing::TestWithParam<MoveRun (*)()> {};

TEST_P(MovesRun, GoldenTraceAndChecks) {
    const MoveRun r = GetParam()();
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[r.team][0] = r.point;
    AppRndPosPtr[r.team] = 0;
    AppRndPos[r.team ^ 1][0] = r.other_point;
    AppRndPosPtr[r.team ^ 1] = 0;
    g_snaps.clear();
    g_update = 0;
    HarnessConfig c;
    c.stage = r.stage;
    c.game_kind = 1;
    c.units[0] = {r.type, 0, 0, r.team, 0};
    c.units[1] = {0x00, 0, 0, u8(r.team ^ 1), 0};
    c.script = r.script;
    c.calls = r.calls;
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    BattleHarness h;
    h.start(c);
    if (r.frame) {
        h.run_updates(r.frame);
        kx_golden_compare(h.shown_after_next_frame(), kArea, (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    }
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, r.name, kArea);
    ASSERT_FALSE(g_snaps.empty());
    r.check(t);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

std::string run_name(const ::testing::TestParamInfo<MoveRun (*)()>& info) {
    static const char* const names[] = {"k29", "k28", "k26", "k21", "k20"};
    return names[info.index];
}
INSTANTIATE_TEST_SUITE_P(Runs, MovesRun, ::testing::Values(k29_run, k28_run, k26_run, k21_run, k20_run), run_name);

}  // namespace
