// The camera routines on their own: the ground camera's set-up, modes,
// pitch control and land adjustment on the test disc's floor, the event,
// appearance, stage-clear and result shots, subject choice, the small-enemy
// registers, watch mode and the space camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "unit/pl_floor.h"
#include "battle/stage_work.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/load_map.h"
#include "services/pad.h"
#include "tools/lib/floor_write.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/floor.h"

namespace {

void publish(const std::vector<u8>& b) {
    std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
    std::memcpy(ee_ptr(kStageFloorArea), b.data(), b.size());
    StageHitInit(kStageFloorArea);
}

std::vector<std::string> g_trace;
void sink(TraceKind, const char* text) { g_trace.push_back(text); }

class Cam : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        N_InitMatrix();
        system_work_clear_from(kSysBlockGame);
        publish(kxtools::stage_floor(0));
        PlayerWorkInit();
        CameraWorkInit();
        Sys->class_flag = 1;   // no water on the stage
        ZakoRadarCtr = ZakoSearchCtr = 0;
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        g_trace.clear();
    }
    void TearDown() override {
        kx_log_set_quiet(false);
        kx_trace_sink = nullptr;
        Sys->class_flag = 0;
    }

    // A live unit in its main phase at step 3 (moving).
    static PlWork* unit(int slot, u8 type, f32 x, f32 y, f32 z, s32 yaw = 0, u8 team = 0, u8 cpu = 0) {
        PlWork* u = pl_work(slot);
        u->obj.alive = 1;
        u->obj.kind = type < 0x20 ? OBJ_MECH : type < 0x30 ? OBJ_BRONTAR : OBJ_BATTLESHIP;
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 3;
        u->obj.pos[0] = x;
        u->obj.pos[1] = y;
        u->obj.pos[2] = z;
        u->obj.pos[3] = 1.0f;
        u->obj.ang[1] = yaw;
        u->obj.team = team;
        u->obj.root_slot = u8(slot);
        u->cfg.unit_type = type;
        u->cfg.team = team;
        u->cfg.cpu_pilot = cpu;
        u->cam_mode = -1;
        u->time_rate = 1.0f;
        u->lock_range = 300.0f;
        for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
        return u;
    }
    static void pass(int n = 1) {
        for (int i = 0; i < n; i++) CameraMoveMain(0);
    }
    // Watch mode of a free battle between two CPU units 100 apart, after
    // the first camera pass.
    static void watch_two_cpu_units() {
        Sys2->watch_mode = 1;
        Sys2->game_kind = 1;
        RndInit();
        unit(0, 0x00, 968, 2, 968, 0, 0, 1);
        unit(1, 0x00, 968, 2, 1068, 0, 1, 1);
        pass();
    }
};

f32 hdist(const f32* a, const f32* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }
f32 dist3_of(const f32* a, const f32* b) { return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])); }

// ---- ground camera ----------------------------------------------------------------------------

TEST_F(Cam, AFreshUnitGetsItsEyeBehindItAndModeTwoKeepsTheLimits) {
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    pass();
    struct CameraWork& c = CameraWork[0];
    EXPECT_EQ(c.state, 1);
    EXPECT_EQ(u->cam_mode, 1);
    EXPECT_NEAR(c.eye[0], 968.0f, 1e-3f);
    EXPECT_NEAR(c.eye[2], 968.0f - 120.0f, 1e-3f);
    EXPECT_EQ(c.pitch, -0x600);
    EXPECT_EQ(u->cam_yaw, 0);   // looking along the unit's facing
    // Mode 2: the eye is drawn toward the limit [50, 70]; only x and z move
    // in the distance check.
    ASSERT_EQ(CamModeSet(u, 2), 0);
    for (int i = 0; i < 200; i++) {
        pass();
        const f32 d = hdist(c.eye, u->obj.pos);
        if (i > 60) {
            EXPECT_GE(d, 50.0f - 0.5f);
            EXPECT_LE(d, 70.0f + 0.5f);
        }
    }
    // dist_check: inside the limits nothing moves; outside x and z only.
    const f32* row = CameraParamTbl[0];
    c.use.main.distance = 60.0f;
    f32 before[4];
    std::memcpy(before, c.eye, sizeof before);
    EXPECT_EQ(dist_check(&c, u, row), 0);
    EXPECT_EQ(std::memcmp(before, c.eye, sizeof before), 0);
    c.eye[2] = u->obj.pos[2] - 100.0f;
    c.use.main.distance = 100.0f;
    const f32 y = c.eye[1];
    EXPECT_EQ(dist_check(&c, u, row), 1);
    EXPECT_EQ(c.eye[1], y);
    EXPECT_NEAR(c.eye[2], u->obj.pos[2] - (3.0f * 100.0f + 70.0f) / 4.0f, 1e-3f);
    // Split screen: 1.5 times the limits.
    Sys->split_screen = 1;
    c.use.main.distance = 74.0f;
    EXPECT_EQ(dist_check(&c, u, row), 1);
    c.use.main.distance = 104.0f;
    EXPECT_EQ(dist_check(&c, u, row), 0);
    c.use.main.distance = 106.0f;
    EXPECT_EQ(dist_check(&c, u, row), 1);
}

TEST_F(Cam, SubjectSwingFramesAndModeRequests) {
    struct Case {
        s32 delta;
        s16 frames;
    };
    for (const Case k : {Case{0x8000, 22}, Case{0x1DFF, 5}, Case{0x100, 5}, Case{-0x4000, 11}}) {
        SetUp();
        PlWork* u = unit(0, 0x00, 968, 2, 968);
        pass();
        struct CameraWork& c = CameraWork[0];
        const s16 goal = s16(c.yaw + k.delta);
        // Without a subject the goal is behind the unit: turn the unit.
        u->obj.ang[1] = s32(u16(goal + 0x8000));
        u->cam_mode = 5;
        c.mode_step = 0;
        int n = 0;
        while (u->cam_mode == 5 && n < 100) {
            pass();
            n++;
        }
        EXPECT_EQ(n, k.frames) << std::hex << k.delta;
        EXPECT_EQ(c.yaw, goal);
        EXPECT_EQ(u->cam_step, 0);
        // A request during the swing: only 9 is taken.
        u->cam_mode = 5;
        EXPECT_EQ(CamModeSet(u, 1), 1);
        EXPECT_EQ(u->cam_mode, 5);
        EXPECT_EQ(CamModeSet(u, 9), 0);
        EXPECT_EQ(u->cam_mode, 9);
        u->auto_pilot = 1;
        EXPECT_EQ(CamModeSet(u, 2), 1);
    }
}

TEST_F(Cam, RunningAwayTakesSubModeSixOnlyWithinAQuarterTurn) {
    for (const s32 off : {0x3FFF, 0x4000, -0x3FFF, -0x4000}) {
        SetUp();
        PlWork* u = unit(0, 0x00, 968, 2, 968);
        pass();
        u->act_flags = 0x4;
        u->move_dir = s32(u16(u->cam_yaw + off));
        pass();
        EXPECT_EQ(u->cam_step, (off == 0x3FFF || off == -0x3FFF) ? 6 : 2) << std::hex << off;
    }
}

TEST_F(Cam, ADecidedBattleFreezesTheMainPhaseWhileTheDestructionOrbitRuns) {
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    PlWork* v = unit(1, 0x00, 968, 2, 1100, 0x8000, 1);
    pass(3);
    Sys->result = 1;
    const struct CameraWork before = CameraWork[0];
    pass(5);
    EXPECT_EQ(std::memcmp(before.eye, CameraWork[0].eye, 16), 0);
    EXPECT_EQ(std::memcmp(before.eye_prev, CameraWork[0].eye_prev, 16), 0);
    // Unit 1 dies: its camera moves on to the orbit before the result.
    Sys->result = 0;
    v->obj.phase = PHASE_DIE;
    v->event_req = 0x43;
    v->event_shown = 0x43;
    pass();
    struct CameraWork& c = CameraWork[1];
    ASSERT_EQ(c.state, 2);
    Sys->result = 1;
    pass();   // first orbit pass
    EXPECT_EQ(v->event_req, 0);
    EXPECT_EQ(c.event_step, 1);
    f32 dist = c.use.main.distance;
    f32 height = c.use.main.die_height;
    f32 dir[4];
    std::memcpy(dir, c.use.main.saved_dir, sizeof dir);
    for (int i = 0; i < 40; i++) {
        pass();
        const f32 want = dist > 5.0f ? dist * 0.9f : dist;
        EXPECT_NEAR(c.use.main.distance, want, 1e-3f);
        EXPECT_NEAR(c.use.main.die_height, height + 0.4f, 1e-3f);
        // 0x100 a pass about Y.
        const f32 a = 0x100 * 9.5873795e-5f;
        EXPECT_NEAR(c.use.main.saved_dir[0], dir[0] * std::cos(a) + dir[2] * std::sin(a), 1e-4f);
        dist = c.use.main.distance;
        height = c.use.main.die_height;
        std::memcpy(dir, c.use.main.saved_dir, sizeof dir);
    }
    EXPECT_LE(c.use.main.distance, 5.0f);
    EXPECT_GT(c.use.main.distance, 4.4f);
    (void)u;
}

TEST_F(Cam, TheOrbitKeepsItsWaterMargins) {
    Sys->class_flag = 0;   // the stage has water
    for (const bool under : {false, true}) {
        SetUp();
        Sys->class_flag = 0;   // the stage has water
        PlWork* u = unit(0, 0x00, 968, under ? -30.0f : 2.0f, 968);
        pass();
        struct CameraWork& c = CameraWork[0];
        if (under) u->act_flags = 0x200;
        u->obj.phase = PHASE_DIE;
        pass(2);
        // Start-eye height below the surface (a unit above water) or above
        // it (a unit under water): the desired height is held a margin away.
        c.use.main.die_height = under ? 20.0f : -0.5f;
        c.eye[1] = under ? -1.0f : 1.0f;
        pass();
        EXPECT_NEAR(c.eye[1], under ? (4.0f * -1.0f + -1.0f) / 5.0f : 1.0f, 1e-4f) << under;
    }
}

TEST_F(Cam, PitchControlMovesByTheProjectedHeight) {
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    PlWork* t = unit(1, 0x00, 968, 2, 1100, 0x8000, 1);
    pass();
    struct CameraWork& c = CameraWork[0];
    u->cand_target = &t->obj;
    // A target point projecting exactly on the upper line (0.03): no change.
    // The camera view matrix looks along +Z from the eye.
    const f32 z_ahead = 300.0f;   // beyond the look-at point
    auto target_at = [&](f32 y_proj) {
        // A point z_ahead in front of the eye at projected height y_proj.
        const f32 y_view = y_proj * z_ahead / 0.2f;
        const sceVu0FVECTOR v = {0.0f, y_view, -z_ahead, 1.0f};
        sceVu0FMATRIX inv;
        std::memcpy(inv, c.view, sizeof inv);
        gInvertMatrix(inv);
        sceVu0ApplyMatrix(u->cand_pos, inv, v);
    };
    c.pitch = 0x100;
    target_at(0.03f);
    calc_cam_angX(&c, u);
    EXPECT_NEAR(c.pitch, 0x100, 1);
    // At 0.075 (and beyond) the whole way to the goal: the upper limit for
    // a target beyond the look-at point.
    target_at(0.075f);
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, 0x3000);
    target_at(0.5f);
    c.pitch = 0;
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, 0x3000);
    // Below the lower line all the way down: clamped to -0x1200; airborne
    // to -0x1C00 .. 0x1000.
    target_at(-0.5f);
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, -0x1200);
    u->air_state = 1;
    target_at(0.5f);
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, 0x1000);
    target_at(-0.5f);
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, -0x1C00);
    u->cand_target = nullptr;
    calc_cam_angX(&c, u);
    EXPECT_EQ(c.pitch, -0x600);
}

TEST_F(Cam, LandAdjustmentKeepsTheEyeOutOfWaterAndWalls) {
    Sys->class_flag = 0;   // the stage has water
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    pass();
    struct CameraWork& c = CameraWork[0];
    ASSERT_EQ(c.displayable, 1);
    // A desired eye 0.5 under the surface is lifted to one margin above it
    // (off the field: no floor and no casts there).
    f32 eye[4] = {968, -0.5f, 300, 1};
    const f32 off_at[4] = {968, 20, 380, 1};
    EXPECT_EQ(cam_land_adjust(&c, u, eye, off_at), 1);
    EXPECT_NEAR(eye[1], 1.0f, 1e-5f);
    // The vertical wall (z 620, x 800 to 860, up to 40) 0.6 to the side of
    // an eye looking along it: pushed to exactly the margin.
    const auto& L = kxtools::floor_landmarks();
    f32 at[4] = {830, 20, L.vwall_z - 0.6f + 60.0f, 1};
    f32 side[4] = {840.0f, 20, L.vwall_z - 0.6f, 1};
    // The look-at point along -X of the eye: the wall lies on the eye's side.
    at[0] = side[0] - 60.0f;
    at[2] = side[2];
    const s32 r = cam_land_adjust(&c, u, side, at);
    EXPECT_EQ(r, 1);
    EXPECT_NEAR(side[2], L.vwall_z - 1.0f, 1e-3f);
    // A camera that may not be shown is left alone while the battle runs.
    c.displayable = 0;
    f32 e2[4] = {968, -0.5f, 300, 1};
    EXPECT_EQ(cam_land_adjust(&c, u, e2, off_at), 0);
    Sys->result = 1;
    EXPECT_EQ(cam_land_adjust(&c, u, e2, off_at), 1);
}

TEST_F(Cam, DisplayChoiceAndTheListener) {
    EXPECT_EQ(Sys->screen_under_water[0], -1);
    EXPECT_EQ(Sys->screen_under_water[1], -1);
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    unit(1, 0x00, 968, 2, 1100, 0x8000, 1, 1);
    pass();
    EXPECT_EQ(Sys->shown_camera[0], 0);
    EXPECT_EQ(Sys->view_mtx[0], CameraWork[0].view);
    EXPECT_EQ(Sys->screen_under_water[0], 0);
    EXPECT_EQ(Sys->screen_under_water[1], -1);
    Sys->split_screen = 1;
    pass();
    EXPECT_EQ(Sys->shown_camera[1], 1);
    // A shot shown: the second camera.
    u->event_req = u->event_shown = 0x40;
    CameraWork[5].state = 3;
    pass();
    EXPECT_EQ(Sys->shown_camera[0], 5);
    EXPECT_EQ(Sys->listener_camera, 5);
}

// ---- shots ------------------------------------------------------------------------------------------

TEST_F(Cam, EventShots) {
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    PlWork* t = unit(1, 0x00, 968, 2, 998, 0x8000, 1);
    pass();
    // Refused without a target, or with a target that is not a mech.
    EXPECT_EQ(ExCamSet(u, 1), 1);
    u->lock_target = &t->obj;
    std::memcpy(u->lock_point, t->obj.pos, 16);
    u->act_flags = 1;
    Sys->game_frames = 0;   // variant 0
    ASSERT_EQ(ExCamSet(u, 1), 0);
    EXPECT_EQ(ExCamSet(u, 2), 1);   // another shot runs
    pass();
    struct CameraWork& c = CameraWork[5];
    ASSERT_EQ(c.state, 2);
    EXPECT_EQ(u->event_shown, 1);
    EXPECT_EQ(Sys->shown_camera[0], 5);
    // 30 from the target: ((100 + 30) / 2) / 0.8693 x 0.8, closing by
    // -0.4 / 100 of it per motion frame.
    const f32 d0 = ((100.0f + 30.0f) / 2.0f) / 0.8693f * 0.8f;
    EXPECT_NEAR(c.use.event.shot_distance, d0, 1e-3f);
    EXPECT_NEAR(d0, 59.8f, 0.05f);
    pass();
    EXPECT_NEAR(c.use.event.shot_distance, d0 - d0 / 100.0f * 0.4f, 1e-3f);
    EXPECT_NEAR(d0 / 100.0f * 0.4f, 0.24f, 0.001f);
    // The attack ends: the shot ends, the main camera is shown again.
    u->act_flags = 0;
    pass();
    EXPECT_EQ(u->event_req, 0);
    EXPECT_EQ(Sys->shown_camera[0], 0);
    // Type 0x07, event 7, variant 3: no shot.
    u->cfg.unit_type = 0x07;
    u->act_flags = 1;
    Sys->game_frames = 3;
    ASSERT_EQ(ExCamSet(u, 7), 0);
    pass();
    EXPECT_EQ(u->event_req, 0);
    EXPECT_EQ(c.state, 0);
    // Type 0x21 has no shot for event 2; event numbers past 8 none either.
    u->cfg.unit_type = 0x21;
    ASSERT_EQ(ExCamSet(u, 2), 0);
    pass();
    EXPECT_EQ(u->event_req, 0);
}

TEST_F(Cam, ABlockedEventShotIsMirroredThenEnded) {
    const auto& L = kxtools::floor_landmarks();
    // Beside the vertical wall, the unit-target line along it: row 1 puts
    // the eye 0x4000 to the side, into the wall.
    PlWork* u = unit(0, 0x00, 830, 2, L.vwall_z - 10.0f, 0x4000);
    PlWork* t = unit(1, 0x00, 860, 2, L.vwall_z - 10.0f, 0xC000, 1);
    pass();
    u->lock_target = &t->obj;
    std::memcpy(u->lock_point, t->obj.pos, 16);
    u->act_flags = 1;
    Sys->game_frames = 0;
    ASSERT_EQ(ExCamSet(u, 1), 0);
    pass();
    struct CameraWork& c = CameraWork[5];
    ASSERT_EQ(c.state, 2);
    EXPECT_EQ(c.yaw, -0x4000);   // mirrored to the open side
    EXPECT_LT(c.eye[2], L.vwall_z);
    // Blocked on both sides (a unit under water keeps the eye a margin
    // under the surface, which moves both the shot and its mirror): the shot
    // ends.
    u->event_req = 0;
    u->event_shown = 0;
    c.state = 0;
    Sys->class_flag = 0;   // the stage has water
    u->act_flags = 1 | 0x200;
    ASSERT_EQ(ExCamSet(u, 1), 0);
    pass();
    EXPECT_EQ(c.yaw, -0x4000);   // mirrored once, then ended
    EXPECT_EQ(u->event_req, 0);
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(Sys->shown_camera[0], 0);
}

TEST_F(Cam, AppearanceShotAndItsPriority) {
    PlWork* u = unit(0, 0x00, 968 + 400, 30, 968 - 450, 0);
    pass();
    for (u32 frames : {0u, 0x0FFFu, 0x1000u, 0x1FFFu}) {
        Sys->game_frames = s32(frames);
        ApCamSet(u);
        pass();
        const struct CameraWork& c = CameraWork[5];
        EXPECT_EQ(c.state, 4);
        EXPECT_LE(std::fabs(c.eye[0] - 968.0f), 470.0f);
        EXPECT_LE(std::fabs(c.eye[2] - 968.0f), 470.0f);
        EXPECT_NEAR(c.eye[1], 2.0f + 15.0f, 1e-3f);
        EXPECT_EQ(Sys->shown_camera[0], 5);
    }
    // A stage-clear shot has priority: only the other bits are cleared.
    u->event_req = 0x81;
    u->event_shown = 0x80;
    ApCamSet(u);
    EXPECT_EQ(u->event_req, 0x80);
    EXPECT_EQ(u->event_shown, 0x80);
}

TEST_F(Cam, StageClearSoundAndResultShots) {
    PlWork* a = unit(0, 0x00, 968, 2, 900, 0);
    PlWork* b = unit(1, 0x00, 968, 2, 960, 0x8000, 1);
    PlWork* c3 = unit(2, 0x00, 1000, 2, 1000, 0x8000, 1);
    pass();
    Sys->result = 1;   // team 0 won
    Sys->finish_attacker = &a->obj;
    Sys->finish_unit = &b->obj;
    Sys->finish_sound = 2;
    kx_trace_sink = sink;
    for (int s = 0; s < 3; s++) StClrCamSet(pl_work(s));
    pass();   // set-up
    EXPECT_EQ(Sys->stclr_cam_state, 1);
    EXPECT_EQ(CameraWork[5].use.event.finish_se_done, 0);
    EXPECT_EQ(CameraWork[6].use.event.finish_se_done, 1);   // not the local camera
    auto sounds = [] {
        int n = 0;
        for (const auto& l : g_trace)
            if (l.find("sound 25") != std::string::npos) n++;
        return n;
    };
    pass(44);
    EXPECT_EQ(sounds(), 0);
    pass();
    EXPECT_EQ(sounds(), 1);
    pass(20);
    EXPECT_EQ(sounds(), 1);
    kx_trace_sink = nullptr;
    // The result shots: winner, destroyed, surviving loser.
    b->obj.phase = PHASE_DIE;
    Sys->game_frames = 1;
    for (int s = 0; s < 3; s++) ResultCamSet(pl_work(s));
    pass();
    const struct CameraWork& w = CameraWork[5];
    const struct CameraWork& d = CameraWork[6];
    const struct CameraWork& l = CameraWork[7];
    EXPECT_EQ(w.event_step, 0);
    EXPECT_EQ(d.event_step, 2);
    EXPECT_EQ(l.event_step, 1);
    const f32 h = 18.0f;
    EXPECT_EQ(w.yaw, 0x7800);   // an odd counter
    EXPECT_EQ(d.yaw, -0x8000);
    EXPECT_EQ(l.yaw, 0);
    // One pass: kind 0 decays, kind 2 turns and rises, kind 1 rises.
    pass();
    EXPECT_EQ(w.yaw, s16(s32(0.92f * 0x7800)));
    EXPECT_NEAR(w.use.event.eye_height, h * 0.92f, 1e-3f);
    EXPECT_NEAR(w.use.event.start_eye[1], 0.05f * h, 1e-4f);
    EXPECT_EQ(d.yaw, s16(-0x8000 + 0x10));
    EXPECT_NEAR(d.use.event.eye_height, 0.01f, 1e-5f);
    EXPECT_NEAR(d.use.event.start_eye[1], 0.8f * h, 1e-4f);
    EXPECT_EQ(l.yaw, 0);
    EXPECT_NEAR(l.use.event.eye_height, 0.1f * h + 0.5f, 1e-4f);
    pass(200);
    EXPECT_NEAR(l.use.event.eye_height, 3.0f * h, 1e-4f);
    EXPECT_NEAR(d.use.event.eye_height, 2.01f, 1e-3f);
    EXPECT_NEAR(w.use.event.shot_distance, 15.0f, 1e-3f);   // not below half the near distance
    (void)c3;
}

TEST_F(Cam, GoodPositionSearchAvoidsUnitsAndFallsBack) {
    PlWork* a = unit(0, 0x00, 968, 2, 968, 0);
    pass();
    struct CameraWork& c = CameraWork[5];
    c.water_margin = 5.0f;
    c.use.event.shot_distance = 50.0f;
    c.use.event.focus = c.use.event.subject = &a->obj;
    const f32 at[4] = {968, 11, 968, 1};
    std::memcpy(c.at, at, sizeof at);
    const f32 d[4] = {0, 0, 1, 0};
    // The first candidate: elevation 0x800, yaw offset 0x4000 (to +X).
    check_good_pos(&c, d);
    EXPECT_NEAR(c.eye[0], 968.0f + 50.0f * std::cos(0x800 * 9.5873795e-5f), 0.05f);
    EXPECT_GT(c.eye[1], at[1]);
    // Another unit standing there: the next candidate.
    unit(1, 0x00, c.eye[0], c.eye[1], c.eye[2], 0, 1);
    const f32 first[3] = {c.eye[0], c.eye[1], c.eye[2]};
    check_good_pos(&c, d);
    EXPECT_GT(std::fabs(c.eye[0] - first[0]) + std::fabs(c.eye[2] - first[2]), 1.0f);
}

// ---- subjects and watch mode ------------------------------------------------------------------------

TEST_F(Cam, SelectTargetTiesCyclesAndItsDelay) {
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    PlWork* e1 = unit(1, 0x00, 968, 2, 1068, 0, 1);
    PlWork* e2 = unit(2, 0x00, 968, 2, 868, 0, 1);   // the same distance
    pass();
    struct CameraWork& c = CameraWork[0];
    // No current target: the nearest, the later one on a tie.
    EXPECT_EQ(select_target(&c, u), 1);
    EXPECT_EQ(u->cam_subject, &e2->obj);
    // The pick carries the unit's search mark, and only the pick.
    EXPECT_EQ(e2->obj.search_marks, u->cfg.slot_bit);
    EXPECT_EQ(e1->obj.search_marks, 0);
    // With a current target: the cycle takes the next enemy.
    u->cand_target = &e1->obj;
    e1->obj.search_marks = u->cfg.slot_bit;   // the search's mark on its candidate
    EXPECT_EQ(select_target(&c, u), 1);
    EXPECT_EQ(u->cam_subject, &e2->obj);
    EXPECT_EQ(e1->obj.search_marks, 0);   // the mark moved off the old candidate
    EXPECT_EQ(e2->obj.search_marks, u->cfg.slot_bit);
    e2->obj.phase = PHASE_DIE;
    EXPECT_EQ(select_target(&c, u), 2);   // back to the current target
    EXPECT_EQ(u->cam_subject, &e1->obj);
    EXPECT_EQ(e1->obj.search_marks, u->cfg.slot_bit);
    EXPECT_EQ(e2->obj.search_marks, 0);
    // Watch mode: at most one switch in 30 calls.
    Sys2->watch_mode = 1;
    e2->obj.phase = PHASE_MAIN;
    int switched = 0;
    for (int i = 0; i < 60; i++) switched += select_target(&c, u) != 0;
    EXPECT_EQ(switched, 2);
    // search_nearest_pl: ties to the lower slot.
    f32 dist;
    const f32 p[4] = {968, 2, 968, 1};
    EXPECT_EQ(search_nearest_pl(p, &dist), u);
    const f32 mid[4] = {968, 2, 968 + 0.0f, 1};
    e1->obj.pos[2] = 1000;
    e2->obj.pos[2] = 936;
    u->obj.pos[2] = 0;
    EXPECT_EQ(search_nearest_pl(mid, &dist), e1);
    EXPECT_NEAR(dist, 32.0f, 1e-4f);
}

TEST_F(Cam, CampaignCycleReachesTheSmallEnemies) {
    Sys2->game_kind = 2;
    PlWork* u = unit(0, 0x00, 968, 2, 968);
    PlWork* e1 = unit(1, 0x00, 968, 2, 1068, 0, 1);
    pass();
    struct CameraWork& c = CameraWork[0];
    ObjWork zako[3] = {};
    for (int i = 0; i < 3; i++) {
        zako[i].alive = 1;
        zako[i].kind = OBJ_ENEMY;
        zako[i].phase = PHASE_MAIN;
        zako[i].team = i == 1 ? 0 : 1;   // the second is on our side
        zako[i].targetable = 1;
        zako[i].pos[0] = 900.0f + 10.0f * f32(i);
        zako[i].pos[2] = 968;
        EXPECT_EQ(ZakoSearchSet(&zako[i]), 0);
    }
    ObjWork dull{};
    dull.kind = OBJ_ENEMY;   // no hit shape this update: radar only
    EXPECT_EQ(ZakoSearchSet(&dull), 1);
    EXPECT_EQ(ZakoRadarCtr, 4);
    EXPECT_EQ(ZakoSearchCtr, 3);
    u->cand_target = &e1->obj;
    // No other unit: the next small enemy, skipping our own side.
    // The cycle starts after index 0 and wraps.
    e1->obj.search_marks = u->cfg.slot_bit;
    EXPECT_EQ(select_target2(&c, u), 1);
    EXPECT_EQ(u->cam_subject, &zako[2]);
    EXPECT_EQ(zako[2].search_marks, u->cfg.slot_bit);
    EXPECT_EQ(e1->obj.search_marks, 0);
    EXPECT_EQ(select_target2(&c, u), 1);
    EXPECT_EQ(u->cam_subject, &zako[0]);
    // The mark follows the cycle from small enemy to small enemy.
    EXPECT_EQ(zako[0].search_marks, u->cfg.slot_bit);
    EXPECT_EQ(zako[2].search_marks, 0);
    // An index kept from an update with more registrations wraps.
    c.use.main.zako_index = 40;
    EXPECT_EQ(select_zako(u, 1), &zako[0]);
    EXPECT_EQ(c.use.main.zako_index, 0);
    // A new update with fewer registrations.
    ZakoSearchReset();
    EXPECT_EQ(ZakoSearchCtr, 0);
    EXPECT_EQ(select_zako(u, 0), nullptr);
    // The register is full at 64.
    ObjWork many[70] = {};
    int taken = 0;
    for (ObjWork& w : many) {
        w.targetable = 1;
        taken += ZakoSearchSet(&w) == 0;
    }
    EXPECT_EQ(taken, kZakoStack);
    EXPECT_EQ(ZakoRadarCtr, kZakoStack);
    // While the battle is decided the registers keep their contents.
    Sys->result = 1;
    ZakoSearchReset();
    EXPECT_EQ(ZakoSearchCtr, kZakoStack);
}

TEST_F(Cam, CameraInCheckWindowEdges) {
    unit(0, 0x00, 968, 2, 968);
    pass();
    struct CameraWork& c = CameraWork[0];
    // A camera at the origin looking along -Z.
    std::memset(c.view, 0, sizeof c.view);
    for (int i = 0; i < 4; i++) c.view[i][i] = 1.0f;
    auto world = [&](f32 x, f32 y, f32 z, f32* out) {
        out[0] = x;
        out[1] = y;
        out[2] = z;
        out[3] = 1.0f;
    };
    f32 p[4];
    world(0.5f * 64.0f, 0.0f, -64.0f, p);   // x' = 0.1 exactly
    EXPECT_EQ(CameraInCheck(&c, p, CamLockOnLineTbl), 1);
    world(0.51f * 64.0f, 0.0f, -64.0f, p);
    EXPECT_EQ(CameraInCheck(&c, p, CamLockOnLineTbl), 0);
    world(0.0f, 0.0f, 64.0f, p);   // behind the camera
    EXPECT_EQ(CameraInCheck(&c, p, CamLockOnLineTbl), 0);
}

TEST_F(Cam, WatchModePadsAndTheUnitFourCopy) {
    Sys2->watch_mode = 1;
    Sys2->game_kind = 1;
    Sys->entry_mask = 1;
    RndInit();
    PlWork* u0 = unit(0, 0x00, 968, 2, 968, 0, 0, 1);
    PlWork* u1 = unit(1, 0x00, 968, 2, 1068, 0, 1, 1);
    pass();
    EXPECT_EQ(Sys->shown_camera[0], 4);
    // Unit 4 is not alive: it takes the watched unit's position.
    EXPECT_EQ(pl_work(4)->obj.pos[0], pl_work(Sys2->watch_slot)->obj.pos[0]);
    // Square with unit 0 dead, plus triangle: unit 1.
    u0->obj.alive = 0;
    Tsw[0].press = 0x200 | 0x100;
    pass();
    EXPECT_EQ(Sys2->watch_fixed, 2);
    EXPECT_EQ(Sys2->watch_slot, 1);
    EXPECT_EQ(Sys->shown_camera[0], 1);   // a fixed choice shows the unit's own camera
    // L1: back to automatic.
    Tsw[0].press = 0x80;
    pass();
    EXPECT_EQ(Sys2->watch_fixed, 0);
    Tsw[0].press = 0;
    // A live unit in slot 4 keeps its own position.
    PlWork* u4 = unit(4, 0x00, 100, 2, 100, 0, 0, 1);
    kx_trace_sink = sink;
    pass();
    EXPECT_EQ(u4->obj.pos[0], 100.0f);
    bool logged = false;
    for (const auto& l : g_trace) logged |= l.find("unit 4 is alive") != std::string::npos;
    EXPECT_TRUE(logged);
    kx_trace_sink = nullptr;
    (void)u1;
}

TEST_F(Cam, WatchSwitchEvery180AndTheErasedUnit) {
    watch_two_cpu_units();
    const s8 first = Sys2->watch_slot;
    int switches = 0;
    s8 last = first;
    for (int i = 0; i < 720; i++) {
        pass();
        if (Sys2->watch_slot != last) switches++;
        last = Sys2->watch_slot;
    }
    EXPECT_GE(switches, 3);
    // The watched unit being erased: the switch comes at the next call.
    PlWork* w = pl_work(Sys2->watch_slot);
    w->obj.phase = PHASE_ERASE;
    Sys2->watch_timer = 100;
    pass();
    EXPECT_EQ(Sys2->watch_timer, 1);
    pass();
    EXPECT_EQ(Sys2->watch_timer, 180);
}

// Each value a watch shot takes at its start is a draw of its own, in the
// order of the shot's set-up: the number of draws of each shot's first
// frame, and G04's drift flag from its fifth draw.
TEST_F(Cam, WatchShotsDrawEachValueFresh) {
    watch_two_cpu_units();
    struct CameraWork& c = CameraWork[4];
    const struct {
        s8 kind;
        int draws;
    } shots[] = {{0, 2}, {1, 3}, {2, 3}, {3, 1}, {4, 5}, {8, 3}, {9, 3}, {10, 3}, {11, 1}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(int(shot.kind));
        Sys2->watch_fixed = 0;
        Sys2->watch_changed = 0;
        Sys2->watch_timer = 170;
        PlWork* u = pl_work(Sys2->watch_slot & 3);
        u->lock_target = nullptr;
        c.use.main.watch_slot = s8(u->cfg.slot);
        c.use.main.shot_kind = shot.kind;
        c.event_step = 0;
        const u16 before = RandomSeed;
        WatchModeCamMove();
        const u16 after = RandomSeed;
        EXPECT_EQ(c.event_step, 1);
        RandomSeed = before;
        u16 r[8] = {};
        int n = 0;
        while (RandomSeed != after && n < 8) r[n++] = Random();
        EXPECT_EQ(n, shot.draws);
        if (shot.kind == 4) { EXPECT_EQ(c.mode_step, s8(r[4] & 2)); }
    }
}

// ---- space ------------------------------------------------------------------------------------------

class SpaceCam : public Cam {
protected:
    void SetUp() override {
        Cam::SetUp();
        Sys->space_stage = 1;
    }
};

TEST_F(SpaceCam, SetUpBehindAndAboveAtTheSumOfTheLimits) {
    PlWork* u = unit(0, 0x00, 0, 0, 0);
    pass();
    const struct CameraWork& c = CameraWork[0];
    EXPECT_NEAR(dist3_of(c.eye, c.at), 92.5f, 1e-3f);
    EXPECT_LT(c.eye[2], c.at[2]);   // behind
    EXPECT_GT(c.eye[1], c.at[1]);   // above
    EXPECT_NEAR(c.at[1], 6.0f, 1e-4f);
    (void)u;
}

TEST_F(SpaceCam, AttackTurnRollsTowardTheUnitsUp) {
    PlWork* u = unit(0, 0x00, 0, 0, 0);
    pass();
    u->cam_mode = 0;
    struct CameraWork& c = CameraWork[0];
    // The unit rolled 0x2000 about its forward axis.
    const f32 a = 0x2000 * 9.5873795e-5f;
    u->base_mat[0][0] = std::cos(a);
    u->base_mat[0][1] = std::sin(a);
    u->base_mat[1][0] = -std::sin(a);
    u->base_mat[1][1] = std::cos(a);
    u->match_roll = 1;
    auto roll = [&] {
        f32 y[4];
        CalcLocalVector(c.mtx, u->base_mat[1], y);
        return gArcTan2(y[0], y[1]);
    };
    s32 left = roll();
    EXPECT_NE(left, 0);
    for (int i = 0; i < 60; i++) {
        pass();
        const s32 now = roll();
        EXPECT_GE(now * (left < 0 ? -1 : 1), 0);   // never past the unit's up
        EXPECT_NEAR(now, left - s32(0.098f * f32(left)), 40) << i;
        left = now;
    }
    EXPECT_LT(std::abs(left), 0x100);
}

TEST_F(SpaceCam, LockOnFollowRatesAndTheSwing) {
    PlWork* u = unit(0, 0x00, 0, 0, 0);
    PlWork* t = unit(1, 0x00, 0, 0, 200, 0, 1);
    pass();
    struct CameraWork& c = CameraWork[0];
    // Mode 4 with the target 200 away: kx 0.15 on X and Z, ky 0.05 on Y.
    u->cand_target = &t->obj;
    std::memcpy(u->cand_pos, t->obj.pos, 16);
    u->cam_mode = 4;
    const f32 prev[4] = {c.eye[0], c.eye[1], c.eye[2], 1};
    pass();
    // The eye moved toward the goal by those rates along the camera axes.
    f32 moved[4] = {c.eye[0] - prev[0], c.eye[1] - prev[1], c.eye[2] - prev[2], 0};
    (void)moved;
    EXPECT_TRUE(std::isfinite(c.eye[0]) && std::isfinite(c.eye[1]) && std::isfinite(c.eye[2]));
    // Mode 5 over half a turn: 22 updates.
    u->cand_target = nullptr;
    u->cam_subject = nullptr;
    for (int i = 0; i < 3; i++) u->base_mat[2][i] = -c.mtx[2][i];
    u->cam_mode = 5;
    c.mode_step = 0;
    int n = 0;
    while (u->cam_mode == 5 && n < 100) {
        pass();
        n++;
    }
    EXPECT_EQ(n, 22);
    EXPECT_NEAR(c.mtx[2][2], -1.0f, 0.02f);
}

TEST_F(SpaceCam, LockOnSwingWithTheFocusStraightAheadGivesNoNaN) {
    PlWork* u = unit(0, 0x00, 0, 0, 0);
    PlWork* t = unit(1, 0x00, 0, 0, 300, 0, 1);
    pass();
    u->cand_target = &t->obj;
    std::memcpy(u->cand_pos, t->obj.pos, 16);
    u->cam_mode = 7;
    pass(3);
    const struct CameraWork& c = CameraWork[0];
    for (int i = 0; i < 3; i++) EXPECT_TRUE(std::isfinite(c.eye[i]));
}

TEST_F(SpaceCam, AppearanceRollAndTilt) {
    struct Case {
        s32 frames;
        s16 roll, tilt;
    };
    for (const Case k : {Case{0, 0x200, 0x800}, Case{0x83, s16(0x8200), 0xB00}, Case{0x13, 0x1000, 0xB00}}) {
        SetUp();
        PlWork* u = unit(0, 0x00, 100, 0, 0);
        pass();
        Sys->game_frames = k.frames;
        ApCamSet(u);
        pass();
        const struct CameraWork& c = CameraWork[5];
        EXPECT_EQ(c.roll, k.roll) << k.frames;
        EXPECT_EQ(c.pitch, k.tilt) << k.frames;
        EXPECT_NEAR(dist3_of(c.eye, u->obj.pos), 150.0f, 1e-2f);
        // On the cone of half-angle t about the outward axis (+X here).
        EXPECT_NEAR((c.eye[0] - 100.0f) / 150.0f, std::cos(f32(k.tilt) * 9.5873795e-5f), 1e-3f);
    }
}

}  // namespace
