// Muzzle flashes, hit marks and the bomb trace through the battle-update
// harness: two type-0x00 units on a ground stage, the spawners called at
// chosen updates where their callers call them (the unit move, the hit pass).
// The displayed frames at fixed updates after each spawn and the whole trace,
// with its line per live effect, are compared with tests/data/weapons/effects/flashes_marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

HarnessConfig two_units(u8 stage = 0) {
    HarnessConfig c;
    c.stage = stage;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, team 0
    c.units[1] = {0x00, 0, 0, 1, 1};   // CPU, team 1: turns on the spot
    return c;
}

ObjWork* unit(int slot) { return &pl_work(slot)->obj; }

// A close camera for the updates from..to: the shown camera looks at a point
// from an eye the view function gives, set at the end of each update (after
// the battle's own camera), so that the frame drawn next shows it.
using ViewFn = std::function<void(f32* at, f32* eye)>;
void close_camera(HarnessConfig& c, u32 from, u32 to, ViewFn view) {
    for (u32 n = from; n <= to; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [view] {
                               struct CameraWork& cam = CameraWork[0];
                               view(cam.at, cam.eye);
                               kxtest::look_at(cam.eye, cam.at);
                           }});
}
// A unit's node seen from outside its right side and a little ahead: the
// right hand's muzzle below it (node 10), or the right shoulder's ahead of it
// (node 7).
ViewFn node_view(int slot, int node) {
    return [slot, node](f32* at, f32* eye) {
        const PlWork* u = pl_work(slot);
        const f32* n = u->parts_mtx[node][3];
        const f32* fwd = u->parts_mtx[0][2];
        f32 out[2] = {n[0] - u->obj.pos[0], n[2] - u->obj.pos[2]};
        const f32 len = std::sqrt(out[0] * out[0] + out[1] * out[1]);
        out[0] /= len;
        out[1] /= len;
        const f32 ahead = node == 10 ? 0.0f : 8.0f;
        at[0] = n[0] + ahead * fwd[0];
        at[1] = n[1] + (node == 10 ? -9.0f : 2.0f);
        at[2] = n[2] + ahead * fwd[2];
        eye[0] = at[0] + 32.0f * out[0] + 12.0f * fwd[0];
        eye[1] = at[1] + 3.0f;
        eye[2] = at[2] + 32.0f * out[1] + 12.0f * fwd[2];
    };
}
// A fixed point seen from an offset.
ViewFn point_view(f32 x, f32 y, f32 z, f32 dx, f32 dy, f32 dz) {
    return [=](f32* at, f32* eye) {
        at[0] = x;
        at[1] = y;
        at[2] = z;
        eye[0] = x + dx;
        eye[1] = y + dy;
        eye[2] = z + dz;
    };
}

// A set object on move list 2 (moved before the effects) that drifts to the
// right and turns, carrying the flashes of MuzzleFlashSet2.
ObjWork* g_carrier = nullptr;
void carrier_move(ObjWork* w) {
    w->pos[0] += 0.4f;
    w->ang[1] += 0x180;
    const f32 a = f32(w->ang[1] & 0xffff) * 9.5873795e-5f;
    std::memset(w->mtx, 0, sizeof w->mtx);
    w->mtx[0][0] = std::cos(a);
    w->mtx[0][2] = -std::sin(a);
    w->mtx[1][1] = 1.0f;
    w->mtx[2][0] = std::sin(a);
    w->mtx[2][2] = std::cos(a);
    std::memcpy(w->mtx[3], w->pos, 12);
    w->mtx[3][3] = 1.0f;
}
void make_carrier() {
    g_carrier = PulWork(0, 2, 1);
    ASSERT_NE(g_carrier, nullptr);
    g_carrier->alive++;
    g_carrier->kind = OBJ_SET;
    g_carrier->move = carrier_move;
    const f32 at[4] = {-25, 22, 5, 1};
    std::memcpy(g_carrier->pos, at, sizeof at);
    carrier_move(g_carrier);
}

struct Shot {
    u32 update;               // spawn update
    std::vector<u32> after;   // frames compared, updates after the spawn
    const char* name;
};

// Runs the battle and compares the frames of every shot and the trace.
std::vector<std::string> run(const HarnessConfig& c, const std::vector<Shot>& shots, const char* trace_name,
                             u32 until) {
    BattleHarness h;
    h.start(c);
    std::vector<std::pair<u32, std::string>> frames;
    for (const Shot& s : shots)
        for (u32 a : s.after) frames.push_back({s.update + a, std::string(s.name) + "_" + std::to_string(a)});
    for (const auto& [at, name] : frames) {
        h.run_updates(at);
        EXPECT_EQ(h.updates(), at) << name;
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/flashes_marks", name.c_str());
    }
    h.run_updates(until);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, trace_name, "weapons/effects/flashes_marks")) ADD_FAILURE() << "trace baseline written: " << trace_name;
    return t;
}

// The effect lines of one update's block.
std::vector<std::string> effect_lines(const std::vector<std::string>& t, u32 n, const std::string& prefix) {
    const std::string head = "update " + std::to_string(n);
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : t) {
        if (l.rfind("update ", 0) == 0) in = l == head;
        else if (in && l.rfind("  efct " + prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

// Whether an effect line shows a drawn work: asked to draw, with an alpha
// shown (a visible flash, an active particle).
bool drawn(const std::string& line) {
    const auto a = line.find(" alpha ");
    if (line.find(" req 1 ") == std::string::npos || a == std::string::npos) return false;
    const std::string alpha = line.substr(a + 7, line.find(' ', a + 7) - (a + 7));
    return alpha.find_first_of("0123456789") != std::string::npos;
}

// Updates in which a work of sub-kind `sub` of the family is drawn.
std::vector<u32> drawn_updates(const std::vector<std::string>& t, const char* family, int sub, u32 from, u32 to) {
    std::vector<u32> out;
    for (u32 n = from; n <= to; n++)
        for (const auto& l : effect_lines(t, n, std::string(family) + " sub " + std::to_string(sub) + " "))
            if (drawn(l)) {
                out.push_back(n);
                break;
            }
    return out;
}

std::vector<u32> range(u32 first, u32 count) {
    std::vector<u32> r;
    for (u32 i = 0; i < count; i++) r.push_back(first + i);
    return r;
}

TEST(EffectsHarness, MuzzleFlashesOnTheUnits) {
    HarnessConfig c = two_units();
    auto at_unit_move = [&](u32 update, std::function<void()> fn) {
        c.calls.push_back({update, HarnessPoint::kUnitMove, std::move(fn)});
    };
    at_unit_move(40, [] { MuzzleFlashSet(unit(1), 12); });   // class 0, on the turning unit
    at_unit_move(60, [] { MuzzleFlashSet(unit(0), 0); });    // class 1, team-colour byte 0
    at_unit_move(80, [] { MuzzleFlashSet(unit(1), 0); });    // class 1, team-colour byte 1
    at_unit_move(100, [] { MuzzleFlashSet(unit(0), 2); });   // class 2
    at_unit_move(120, [] { MuzzleFlashSet(unit(0), 1); });   // class 3
    close_camera(c, 39, 59, node_view(1, 10));
    close_camera(c, 59, 79, node_view(0, 10));
    close_camera(c, 79, 99, node_view(1, 10));
    close_camera(c, 99, 119, node_view(0, 10));
    close_camera(c, 119, 139, node_view(0, 7));
    const std::vector<u32> k = {0, 2, 4, 9};
    const auto t = run(c,
                       {{40, k, "flash_row12"}, {60, k, "flash_row0_team0"}, {80, k, "flash_row0_team1"},
                        {100, k, "flash_row2"}, {120, k, "flash_row1"}},
                       "flash_units", 180);

    // A row of life L is drawn L + 1 times, from its spawn update on.
    EXPECT_EQ(drawn_updates(t, "09", 0, 40, 59), range(40, 6));
    for (int sub : {0, 4}) EXPECT_EQ(drawn_updates(t, "09", sub, 60, 79), range(60, 16)) << sub;
    // Class 3: the flashes at once, the four puffs from 3, 5, 7 and 9 updates on, 40 updates each.
    EXPECT_EQ(drawn_updates(t, "09", 0, 120, 180), range(120, 5));
    EXPECT_EQ(drawn_updates(t, "09", 1, 120, 180), range(120, 16));
    for (int p = 0; p < 4; p++) EXPECT_EQ(drawn_updates(t, "09", 3 + p, 120, 180), range(123 + 2 * p, 40)) << p;
    // Every flash is gone after its die and erase updates.
    EXPECT_TRUE(effect_lines(t, 60 + 18, "09").empty());
}

TEST(EffectsHarness, MuzzleFlashesOnAMovingObject) {
    HarnessConfig c = two_units();
    c.calls.push_back({30, HarnessPoint::kUnitMove, make_carrier});
    c.calls.push_back({40, HarnessPoint::kUnitMove, [] { MuzzleFlashSet2(g_carrier, 94); }});    // class 7
    c.calls.push_back({100, HarnessPoint::kUnitMove, [] { MuzzleFlashSet2(g_carrier, 115); }});  // class 5
    c.calls.push_back({120, HarnessPoint::kUnitMove, [] { MuzzleFlashSet2(g_carrier, 34); }});   // class 6
    close_camera(c, 31, 140, [](f32* at, f32* eye) {
        for (int i = 0; i < 3; i++) at[i] = g_carrier->pos[i];
        eye[0] = at[0] - 6;
        eye[1] = at[1] + 8;
        eye[2] = at[2] - 26;
    });
    const std::vector<u32> k = {0, 2, 4, 9};
    const auto t = run(c, {{40, k, "flash2_row94"}, {100, k, "flash2_row115"}, {120, k, "flash2_row34"}}, "flash_object", 180);
    // The class-5 ring (sub-kind 2, cell 20) lives 10 updates: drawn 11 times.
    EXPECT_EQ(drawn_updates(t, "09", 2, 100, 119), range(100, 11));
    EXPECT_EQ(drawn_updates(t, "09", 1, 120, 139), range(120, 5));
}

// Marks spawned by the hit pass run their init, and are first drawn, in the
// next update.
TEST(EffectsHarness, HitMarks) {
    HarnessConfig c = two_units();
    auto at_hit = [&](u32 update, std::function<void()> fn) {
        c.calls.push_back({update, HarnessPoint::kHitPass, std::move(fn)});
    };
    static const f32 dir[4] = {0, 0, -1, 0};
    auto p = [](f32 x, f32 y) {
        static f32 v[8][4];
        static int k = 0;
        f32* out = v[k++ & 7];
        out[0] = x;
        out[1] = y;
        out[2] = 10;
        out[3] = 1;
        return out;
    };
    at_hit(40, [&] {
        BeamHitMarkSet(p(-12, 29), dir, 0);
        BeamHitMarkSet(p(4, 29), dir, 1);
        BeamHitMarkSet2(p(14, 25), dir, 0);
        BeamHitMarkSet2(p(18, 25), dir, 1);
    });
    at_hit(80, [&] {
        BomHitMarkSet(p(-10, 26), dir);
        ExplHitMarkSet(p(8, 26), dir);
    });
    at_hit(220, [&] {
        SabelHitMarkSet(p(-13, 26), dir, 0x13);
        SabelHitMarkSet(p(0, 26), dir, 0x12);
        BeamHitToHitSet(p(13, 26));
    });
    close_camera(c, 39, 260, point_view(0, 24, 10, 0, 8, -36));
    const std::vector<u32> k = {1, 5, 15, 30};
    const auto t = run(c, {{40, k, "marks_beam"}, {80, k, "marks_blast_expl"}, {220, k, "marks_saber_bb"}}, "marks", 260);

    // Spawned in update 40, first drawn in 41.
    const auto spawn = effect_lines(t, 40, "07");
    ASSERT_EQ(spawn.size(), 12u);
    for (const auto& l : spawn) EXPECT_NE(l.find(" phase 0 "), std::string::npos) << l;
    EXPECT_EQ(drawn_updates(t, "07", 0, 40, 80), range(41, 31));
    // The blast mark's particles: 6 updates; its sparks 31; the explosion's
    // fireball and smoke 120, the debris of its init 121.
    EXPECT_EQ(drawn_updates(t, "08", 0, 80, 100), range(81, 6));
    EXPECT_EQ(drawn_updates(t, "13", 0, 80, 219), range(82, 120));
    EXPECT_EQ(drawn_updates(t, "27", 0, 220, 260), range(221, 21));
    EXPECT_EQ(drawn_updates(t, "2a", 0, 220, 260), range(221, 31));
}

TEST(EffectsHarness, BombTraceOnStageTwo) {
    HarnessConfig c = two_units(2);
    c.calls.push_back({40, HarnessPoint::kUnitMove, [] {
                           static const f32 at[4] = {0, 0, 0, 1};
                           BomTraceSet(at);
                       }});
    close_camera(c, 39, 110, point_view(0, 3, 0, 0, 14, -26));
    const auto t = run(c, {{40, {1, 5, 10, 30}, "bomb_trace"}}, "bomb_trace", 110);
    // Elements 2 and 3 come in with the main frames 4 and 9 (updates 45 and 50).
    const auto at = [&](u32 n) { return effect_lines(t, n, "06"); };
    ASSERT_EQ(at(44).size(), 1u);
    EXPECT_NE(at(44)[0].find("alpha 128/128/-/-"), std::string::npos) << at(44)[0];
    EXPECT_NE(at(45)[0].find("/128/-"), std::string::npos) << at(45)[0];
    EXPECT_NE(at(50)[0].find("alpha 128/128/128/128"), std::string::npos) << at(50)[0];
    EXPECT_TRUE(at(102).empty());
}

}  // namespace
