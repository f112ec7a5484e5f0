// The cameras end to end in the battle-update harness: the real camera pass
// at the end of every battle update, the display choice, the view set-up and
// the draw passes. Each update's trace ends with a digest of the cameras
// shown on the screens (record, state, mode, eye, look-at point, pitch, yaw);
// frames are kept of the start eye, a scripted walk in mode 2, the eye over
// the ramp and at the border wall, both split-screen halves, an event shot
// and its mirrored twin, an appearance shot, the stage clear with the result
// shots, watch mode and the space modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/no_shield.h"
#include "tests/common/battle_harness.h"
#include "tests/common/shot_hits.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/work_trans.h"

namespace {

void place(int slot, f32 x, f32 y, f32 z, s32 yaw) {
    PlWork* u = pl_work(slot);
    u->obj.pos[0] = x;
    u->obj.pos[1] = y;
    u->obj.pos[2] = z;
    u->obj.ang[1] = yaw;
}

// The unit asks for a fresh camera: set up behind it in this update's pass.
void fresh_camera(int slot) {
    pl_work(slot)->cam_mode = -1;
    CameraWork[slot].state = 0;
}

void digest() {
    for (int screen = 0; screen < (Sys->split_screen ? 2 : 1); screen++) {
        const int n = Sys->shown_camera[screen];
        const struct CameraWork& c = CameraWork[n];
        const int slot = c.slot;
        const PlWork* u = pl_work(slot < 5 ? slot : 0);
        KX_TRACE("  cam screen %d rec %d state %d mode %d/%d eye %.2f %.2f %.2f at %.2f %.2f %.2f pitch %d yaw %d",
                 screen, n, c.state, u->cam_mode, u->cam_step, c.eye[0], c.eye[1], c.eye[2], c.at[0], c.at[1],
                 c.at[2], c.pitch, c.yaw);
        if (n == 4 && Sys2->watch_mode)
            KX_TRACE("  watch slot %d fixed %d timer %d shot %d", Sys2->watch_slot, Sys2->watch_fixed,
                     Sys2->watch_timer, c.use.main.shot_kind);
    }
}

void add_digest(HarnessConfig& c, u32 until) {
    for (u32 n = 1; n <= until; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, digest});
}

void at(HarnessConfig& c, u32 n, std::function<void()> fn, HarnessPoint p = HarnessPoint::kUnitMove) {
    c.calls.push_back({n, p, std::move(fn)});
}

struct Frame {
    u32 update;
    const char* name;
};

std::vector<std::string> run(const HarnessConfig& c, const std::vector<Frame>& frames, u32 until,
                             const char* trace_name, const std::function<void(u32)>& check = nullptr) {
    BattleHarness h;
    h.start(c);
    for (const Frame& f : frames) {
        h.run_updates(f.update);
        if (check) check(f.update);
        kx_golden_compare(h.shown_after_next_frame(), "world/camera", f.name);
    }
    h.run_updates(until);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, trace_name, "world/camera")) ADD_FAILURE() << "trace baseline written: " << trace_name;
    return t;
}

HarnessConfig duel() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x00, 0, 0, 1, 1};   // CPU
    return c;
}

}  // namespace

// The start eye behind a fresh unit, a walk in mode 2, the eye lifted over
// the ramp and held in front of a wall.
TEST(CameraHarness, GroundCameraFollowsTheUnit) {
    // Everything runs once the battle's opening is over (the units take no
    // input before).
    HarnessConfig c = duel();
    c.script = "152-211 1 up\n";
    at(c, 1, [] {
        place(0, 968, 2, 700, 0);
        place(1, 968, 2, 1200, 0x8000);
        fresh_camera(0);
        fresh_camera(1);
    });
    at(c, 152, [] { EXPECT_EQ(CamModeSet(pl_work(0), 2), 0); });
    // The run puts the unit's camera into mode 1 as it starts; back to 2.
    at(c, 180, [] {
        EXPECT_EQ(pl_work(0)->act, 2);
        CamModeSet(pl_work(0), 2);
    });
    // A fresh camera behind the unit.
    at(c, 214, [] { fresh_camera(0); });
    // The ramp rises along +X from x 600 to 660 over z 600 to 640: the eye
    // behind a unit walking toward -Z from z 580 lies above it.
    at(c, 220, [] {
        place(0, 652, 2, 575, 0x8000);
        fresh_camera(0);
    });
    at(c, 221, [] { CamModeSet(pl_work(0), 2); });
    // Facing +Z 60 in front of the vertical wall (z 620, x 800 to 860, 40
    // high): the eye is held on the unit's side of it.
    at(c, 260, [] {
        place(0, 830, 2, 680, 0);
        fresh_camera(0);
    });
    at(c, 261, [] { CamModeSet(pl_work(0), 2); });
    add_digest(c, 300);
    const auto t = run(c, {{212, "walk"}, {214, "start"}, {250, "ramp"}, {290, "wall"}}, 300, "ground",
                       [](u32 n) {
                           const struct CameraWork& cam = CameraWork[0];
                           const PlWork* u = pl_work(0);
                           if (n == 214) {
                               // Straight behind at the shot distance of the unit's
                               // row for the weapon in hand; the other unit ahead is the
                               // candidate, so the pitch leans up from -0x600 toward it.
                               EXPECT_NEAR(cam.eye[0], u->obj.pos[0], 0.01f);
                               EXPECT_NEAR(cam.eye[2], u->obj.pos[2] - cam.use.main.distance, 0.01f);
                               EXPECT_EQ(u->cand_target, &pl_work(1)->obj);
                               EXPECT_GT(cam.pitch, -0x600);
                           }
                           if (n == 212) {
                               EXPECT_EQ(u->cam_mode, 2);
                               const f32 d = std::hypot(cam.eye[0] - u->obj.pos[0], cam.eye[2] - u->obj.pos[2]);
                               EXPECT_GE(d, 35.0f);
                               EXPECT_LE(d, 80.0f);   // the eye trails the walk
                           }
                           if (n == 290) {
                               EXPECT_GT(cam.eye[2], 620.0f);
                           }
                           // Unit 1 ahead in the walk's frame is drawn; behind
                           // the camera at the ramp it is culled.
                           if (n == 212) {
                               EXPECT_EQ(BoundarySphereClip(&pl_work(1)->obj), 0);
                           }
                           if (n == 250) {
                               EXPECT_EQ(BoundarySphereClip(&pl_work(1)->obj), 1);
                           }
                       });
    EXPECT_FALSE(t.empty());
}

// Split screen: even frames draw the left half with screen 0's camera, odd
// frames the right half with screen 1's.
TEST(CameraHarness, SplitScreenHalves) {
    HarnessConfig c = duel();
    c.units[1].cpu = 0;
    at(c, 1, [] {
        Sys->split_screen = 1;
        place(0, 968, 2, 800, 0);
        place(1, 968, 2, 1000, 0x8000);
        fresh_camera(0);
        fresh_camera(1);
    });
    add_digest(c, 12);
    run(c, {{10, "split_a"}, {11, "split_b"}}, 12, "split", [](u32) {
        EXPECT_EQ(Sys->shown_camera[0], 0);
        EXPECT_EQ(Sys->shown_camera[1], 1);
    });
}

// An event shot asked for with ExCamSet while the unit is busy in an attack
// 30 from its target, and its twin near a wall, mirrored.
TEST(CameraHarness, EventShotAndItsMirroredTwin) {
    HarnessConfig c = duel();
    auto busy = [] {
        PlWork* u = pl_work(0);
        u->act_flags |= 1;
        u->lock_target = &pl_work(1)->obj;
        for (int i = 0; i < 3; i++) u->lock_point[i] = pl_work(1)->obj.pos[i];
        u->lock_point[3] = 1.0f;
    };
    at(c, 1, [] {
        place(0, 968, 2, 900, 0);
        place(1, 968, 2, 930, 0x8000);
        fresh_camera(0);
        fresh_camera(1);
    });
    for (u32 n = 2; n <= 90; n++) at(c, n, busy);
    at(c, 4, [] { EXPECT_EQ(ExCamSet(pl_work(0), 1), 0); });
    at(c, 50, [] {
        pl_work(0)->act_flags &= ~3;   // the attack ends: so does the shot
    });
    at(c, 51, [] {
        // Beside the vertical wall (z 620, x 800 to 860, 40 high): the shot's
        // side is blocked.
        place(0, 830, 2, 610, 0x4000);
        place(1, 860, 2, 610, 0xC000);
        fresh_camera(0);
    });
    at(c, 53, [] { EXPECT_EQ(ExCamSet(pl_work(0), 1), 0); });
    add_digest(c, 90);
    run(c, {{20, "event"}, {70, "event_mirrored"}}, 90, "event");
}

// The appearance shot, then a decided battle: the stage-clear sequence and
// the three kinds of result shot.
TEST(CameraHarness, AppearanceStageClearAndResults) {
    HarnessConfig c = duel();
    c.units[2] = {0x00, 0, 0, 1, 1};
    c.gauge_now[1] = 100;
    c.script = "160 1 square\n170 1 square\n180 1 square\n190 1 square\n200 1 square\n";
    for (u32 u = 1; u <= 250; u++) at(c, u, scripted_shot_hits, HarnessPoint::kHitPass);
    at(c, 1, [] {
        place(0, 968, 2, 900, 0);
        place(1, 968, 2, 960, 0x8000);
        place(2, 1000, 2, 1000, 0x8000);
        for (int s = 0; s < 3; s++) fresh_camera(s);
    });
    // The unit enters from above.
    at(c, 2, [] {
        place(0, 968, 30, 900, 0);
        ApCamSet(pl_work(0));
    });
    at(c, 40, [] {
        place(0, 968, 2, 900, 0);
        pl_work(0)->event_req &= ~0x40;   // the entry is over
        pl_work(0)->event_shown &= ~0x40;
    });
    // Once the opening is over the five shots decide the battle. The battle end: the clear scene, its step
    // 4 and the result display.
    // The battle stands still once decided: these run at the end of updates.
    constexpr HarnessPoint kEnd = HarnessPoint::kUpdateEnd;
    at(
        c, 250,
        [] {
            EXPECT_NE(Sys->result, 0);
            Sys->finish_sound = 2;
            for (int s = 0; s < 4; s++) StClrCamSet(pl_work(s));
        },
        kEnd);
    at(c, 330, [] { Sys->clear_step = 4; }, kEnd);
    at(
        c, 500,
        [] {
            pl_work(1)->obj.phase = PHASE_DIE;   // the destroyed unit
            for (int s = 0; s < 4; s++) ResultCamSet(pl_work(s));
        },
        kEnd);
    // Each result shot shown in turn on the screen.
    at(c, 565, [] { Sys2->local_slot = 1; }, kEnd);
    at(c, 575, [] { Sys2->local_slot = 2; }, kEnd);
    add_digest(c, 600);
    run(c, {{20, "appear"}, {260, "clear_a"}, {350, "clear_b"}, {430, "clear_c"}, {560, "result_0"}, {570, "result_1"},
         {580, "result_2"}},
        600, "clear", [](u32 n) {
            if (n == 20) {
                const struct CameraWork& a = CameraWork[5];
                EXPECT_LE(std::fabs(a.eye[0] - 968.0f), 470.0f);
                EXPECT_LE(std::fabs(a.eye[2] - 968.0f), 470.0f);
            }
            if (n == 560) {
                // The winner, the destroyed unit and the surviving loser.
                EXPECT_EQ(CameraWork[5].event_step, 0);
                EXPECT_EQ(CameraWork[6].event_step, 2);
                EXPECT_EQ(CameraWork[7].event_step, 1);
            }
        });
}

// No human: watch mode films the battle for 1,200 updates.
TEST(CameraHarness, WatchMode) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 1};
    c.units[1] = {0x00, 0, 0, 1, 1};
    at(c, 1, [] {
        RndInit();   // as the boot seeds it
        Sys2->watch_mode = 1;
        Sys2->game_kind = 1;
        place(0, 968, 2, 900, 0);
        place(1, 968, 2, 1040, 0x8000);
        for (int s = 0; s < 2; s++) {
            fresh_camera(s);
            pl_work(s)->obj.step = 3;
            remove_shield(pl_work(s));   // a fight of bodies only, so that the draws below come in this order
        }
    });
    add_digest(c, 1200);
    // The seeded draws (the two CPU units lock on each other and fight) give
    // G02 first, G00 at 360, G03 at 540 and G01 at 780.
    run(c, {{100, "watch_g02"}, {380, "watch_g00"}, {560, "watch_g03"}, {800, "watch_g01"}}, 1200, "watch", [](u32 n) {
        const s8 kind = CameraWork[4].use.main.shot_kind;
        EXPECT_EQ(kind, n == 100 ? 2 : n == 380 ? 0 : n == 560 ? 3 : 1);
        EXPECT_EQ(Sys->shown_camera[0], 4);
    });
}

// Space: modes 2, 4 and 5 behind a unit that rolls about its forward axis
// (its attack-turn flag set), the camera frame rolling after it.
TEST(CameraHarness, SpaceModesWithARollingUnit) {
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    at(c, 1, [] {
        place(0, 0, 0, 0, 0);
        place(1, 60, 20, 150, 0x8000);
        fresh_camera(0);
    });
    // No fly-in and no entry shot: the units are in place at once (entry kind
    // 15). They stand about the origin, so the battle centre is put there:
    // the return to the free area stays out of this camera run.
    at(c, 1, [] {
        for (int i = 0; i < 3; i++) Sys->space_centre[i] = 0.0f;
        Sys->space_centre[3] = 1.0f;
        for (int i = 0; i < 2; i++) {
            PlWork* u = pl_work(i);
            u->app_kind = 15;
            u->event_req = u->event_shown = 0;
            std::memset(u->base_mat, 0, sizeof u->base_mat);
            for (int k = 0; k < 4; k++) u->base_mat[k][k] = 1.0f;
        }
    }, HarnessPoint::kUpdateStart);
    at(c, 2, [] { CamModeSet(pl_work(0), 2); });
    // Every update: the unit's base frame rolled by 0x100 more, at its place.
    for (u32 n = 2; n <= 160; n++)
        at(c, n, [n] {
            PlWork* u = pl_work(0);
            const f32 a = f32(n < 100 ? n : 100) * 0x100 * 9.5873795e-5f;
            std::memset(u->base_mat, 0, sizeof u->base_mat);
            u->base_mat[0][0] = std::cos(a);
            u->base_mat[0][1] = std::sin(a);
            u->base_mat[1][0] = -std::sin(a);
            u->base_mat[1][1] = std::cos(a);
            u->base_mat[2][2] = 1.0f;
            for (int i = 0; i < 3; i++) u->base_mat[3][i] = u->obj.pos[i];
            u->base_mat[3][3] = 1.0f;
            u->match_roll = 1;
            if (n >= 60) {
                PlWork* t = pl_work(1);
                u->cand_target = &t->obj;
                for (int i = 0; i < 4; i++) u->cand_pos[i] = t->obj.pos[i];
            }
        });
    at(c, 60, [] { CamModeSet(pl_work(0), 4); });
    at(c, 120, [] {
        PlWork* u = pl_work(0);
        u->cam_subject = &pl_work(1)->obj;
        u->cam_mode = 5;
        CameraWork[0].mode_step = 0;
    });
    add_digest(c, 160);
    run(c, {{50, "space_mode2"}, {110, "space_mode4"}, {123, "space_mode5"}}, 160, "space", [](u32 n) {
        const struct CameraWork& cam = CameraWork[0];
        for (int i = 0; i < 3; i++) EXPECT_TRUE(std::isfinite(cam.eye[i])) << n;
        if (n == 50) {
            // The camera's up has followed the unit's roll part of the way.
            const f32 dot = cam.up[0] * pl_work(0)->base_mat[1][0] + cam.up[1] * pl_work(0)->base_mat[1][1];
            EXPECT_GT(dot, 0.9f);
            EXPECT_LT(cam.up[0], 0.0f);   // rolled toward the unit's up (-X side)
        }
    });
}
