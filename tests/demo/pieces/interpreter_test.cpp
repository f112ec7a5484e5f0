// The cutscene interpreter on scripts written here byte for byte, with the
// real unit records, camera record and pools: waits, skips, jumps, sync
// bytes between channels, spawns on a full pool, the camera's integration
// and the actors' turn, walk and motion queue.
#include <cmath>

#include "services/sound.h"
#include "tests/demo/pieces/demo_fixture.h"

namespace {

using Bytes = std::vector<u8>;

class Interp : public DemoTest {
protected:
    // The first update (1-based) at which sync byte i reads v, 0 if never
    // within `limit` updates.
    static s32 update_when(s32 i, s8 v, s32 limit) {
        for (s32 k = 1; k <= limit; k++) {
            update();
            if (DemoRNO[i] == v) return k;
        }
        return 0;
    }
};

TEST_F(Interp, TheWaitPairRunsTheNextCommandNUpdatesOnAndZeroPassesAtOnce) {
    struct Case {
        u8 hi, lo;
        s32 when;
    };
    // 0x8000 reads as a negative count: it passes at once as well.
    for (const Case c : {Case{0, 5, 6}, Case{0, 0, 1}, Case{0, 1, 2}, Case{0x80, 0, 1}}) {
        const Bytes s = {0x01, 0x03, c.hi, c.lo, 0x00, 0x03, 0x02, 0x00, 0x01, 0xff};
        demo_channels_start(s.data(), nullptr, nullptr, nullptr);
        EXPECT_EQ(update_when(0, 1, 40), c.when) << int(c.hi) << " " << int(c.lo);
    }
}

// Command 28 speaks a narration line on voice channel 0 and 2a waits while
// the channel speaks; a line the narration table does not supply (15 to 24)
// is dropped, so the wait passes at once.
TEST_F(Interp, NarrationHoldsTheScriptUntilItEndsAndALinePastTheTableIsDropped) {
    for (const u8 line : {u8(14), u8(15)}) {
        CpSnd_stream_stop(0);
        const Bytes s = {0x28, 0x01, line, 0x2a, 0x00, 0x03, 0x02, 0x00, 0x01, 0xff};
        demo_channels_start(s.data(), nullptr, nullptr, nullptr);
        if (line >= 15) {
            EXPECT_EQ(update_when(0, 1, 5), 1);
            EXPECT_EQ(CpSnd_stream_mono_status(0), 0);
            continue;
        }
        EXPECT_EQ(update_when(0, 1, 20), 0);
        EXPECT_EQ(CpSnd_stream_mono_status(0), 1);
        CpSnd_stream_stop(0);   // the line ends (no stream player here)
        EXPECT_EQ(update_when(0, 1, 5), 1);
    }
}

TEST_F(Interp, ATypeTestJumpsOnlyForItsTypeAndASkippedWaitSkipsItsZero) {
    // 09 unit 0 type 0x11, then 0b to jump target 1; without the jump 03 sets
    // byte 0 to 7. Target 1 sets it to 9.
    const Bytes target = {0x03, 0x02, 0x00, 0x09, 0xff};
    jumps[1] = target.data();
    const Bytes s = {0x09, 0x02, 0x00, 0x11, 0x0b, 0x01, 0x01, 0x03, 0x02, 0x00, 0x07, 0xff};
    for (const u8 type : {u8(0x11), u8(0x10), u8(0x00)}) {
        demo_channels_start(s.data(), nullptr, nullptr, nullptr);
        pl_work(0)->cfg.unit_type = type;
        update();
        EXPECT_EQ(DemoRNO[0], type == 0x11 ? 9 : 7) << int(type);
        EXPECT_EQ(DemoCmdPtr[0], type == 0x11 ? target.data() + 4 : s.data() + 11);
    }
    // 0e skips for its type; 0f asks for the variant too. A skipped 01 takes
    // its 00 along: the channel does not wait.
    const Bytes w = {0x09, 0x02, 0x00, 0x11, 0x01, 0x03, 0x00, 0x05, 0x00, 0x03, 0x02, 0x01, 0x01, 0xff};
    pl_work(0)->cfg.unit_type = 0x04;
    demo_channels_start(w.data(), nullptr, nullptr, nullptr);
    EXPECT_EQ(update_when(1, 1, 20), 1);
    pl_work(0)->cfg.unit_type = 0x11;
    demo_channels_start(w.data(), nullptr, nullptr, nullptr);
    EXPECT_EQ(update_when(1, 1, 20), 6);

    const Bytes e = {0x0e, 0x02, 0x00, 0x11, 0x03, 0x02, 0x02, 0x05, 0x0f, 0x03, 0x00, 0x11, 0x02,
                     0x03, 0x02, 0x03, 0x05, 0xff};
    for (const u8 var : {u8(2), u8(1)}) {
        pl_work(0)->cfg.variant = var;
        demo_channels_start(e.data(), nullptr, nullptr, nullptr);
        update();
        EXPECT_EQ(DemoRNO[2], 0);                 // skipped for type 0x11
        EXPECT_EQ(DemoRNO[3], var == 2 ? 5 : 0);  // only type 0x11 with variant 2
    }
    // 0a tests the stage.
    const Bytes st = {0x0a, 0x01, 0x03, 0x03, 0x02, 0x04, 0x01, 0xff};
    for (const s8 stage : {s8(3), s8(4)}) {
        Sys->stage_no = stage;
        demo_channels_start(st.data(), nullptr, nullptr, nullptr);
        update();
        EXPECT_EQ(DemoRNO[4], stage == 3 ? 1 : 0);
    }
}

TEST_F(Interp, ASyncByteWrittenByChannelTwoIsSeenByChannelThreeAtOnceAndChannelZeroNextUpdate) {
    const Bytes ch0 = {0x02, 0x02, 0x01, 0x02, 0x03, 0x02, 0x04, 0x01, 0xff};
    const Bytes ch2 = {0x01, 0x03, 0x00, 0x03, 0x00, 0x03, 0x02, 0x01, 0x02, 0xff};
    const Bytes ch3 = {0x02, 0x02, 0x01, 0x02, 0x03, 0x02, 0x05, 0x01, 0xff};
    demo_channels_start(ch0.data(), nullptr, ch2.data(), ch3.data());
    s32 writer = 0, seen0 = 0, seen3 = 0;
    for (s32 k = 1; k <= 10; k++) {
        update();
        if (!writer && DemoRNO[1] == 2) writer = k;
        if (!seen0 && DemoRNO[4] == 1) seen0 = k;
        if (!seen3 && DemoRNO[5] == 1) seen3 = k;
    }
    EXPECT_EQ(writer, 4);
    EXPECT_EQ(seen3, 4);
    EXPECT_EQ(seen0, 5);
    // Ended channels stay on their end markers.
    EXPECT_EQ(*DemoCmdPtr[0], 0xff);
    const u8* end = DemoCmdPtr[2];
    update();
    EXPECT_EQ(DemoCmdPtr[2], end);
}

TEST_F(Interp, SpawnsFillTheRecordAndAFullPoolPassesTheCommandOver) {
    const Bytes s = {0x04, 0x03, 0x05, 0x07, 0x02, 0x0c, 0x04, 0x05, 0x08, 0x03, 0x21,
                     0x03, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    update();
    ASSERT_EQ(DemoRNO[0], 1);
    ObjWork* a = WorkMoveHead[5];
    ASSERT_NE(a, nullptr);
    ObjWork* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, WorkMoveLast[5]);   // appended at the tail
    EXPECT_EQ(a->alive, 1);
    EXPECT_EQ(a->kind, OBJ_SET);
    EXPECT_EQ(a->number, 7);
    EXPECT_EQ(a->type, 2);
    EXPECT_EQ(a->phase, 0);
    EXPECT_EQ(a->param[0], 0);
    EXPECT_EQ(b->number, 8);
    EXPECT_EQ(b->type, 3);
    EXPECT_EQ(b->param[0], 0x21);
    for (ObjWork* w : {a, b}) {
        EXPECT_EQ(w->root, w);
        EXPECT_EQ(w->root_kind, OBJ_SET);
        EXPECT_EQ(w->root_slot, w->number);
        EXPECT_EQ(w->team, 0xff);
        EXPECT_NE(w->move, nullptr);
    }
    // 05 empties the list.
    const Bytes clr = {0x05, 0x01, 0x05, 0xff};
    demo_channels_start(clr.data(), nullptr, nullptr, nullptr);
    update();
    EXPECT_EQ(WorkMoveHead[5], nullptr);

    // Pool 1 exhausted: both spawns are passed over by their own lengths.
    while (PulWork(1, 9, 1)) {
    }
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    update();
    EXPECT_EQ(DemoRNO[0], 1);
    EXPECT_EQ(WorkMoveHead[5], nullptr);
    EXPECT_EQ(*DemoCmdPtr[0], 0xff);
}

TEST_F(Interp, ModeSelectorOutsideItsThreeValuesChangesNothingAndPassesFourBytes) {
    CamDemoUse& d = CameraWork[0].use.demo;
    const Bytes s = {0x22, 0x02, 0x05, 0x02, 0x22, 0x02, 0x01, 0x03, 0x22, 0x02, 0x02, 0x01, 0x03, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    DemoSetMove();
    EXPECT_EQ(DemoRNO[0], 1);
    EXPECT_EQ(d.at_mode, 0);
    EXPECT_EQ(d.eye_mode, 3);
    EXPECT_EQ(d.dist_mode, 1);
}

TEST_F(Interp, EyeMovesLandOnTheirPointOrPastOrShortByOneStep) {
    struct CameraWork& c = CameraWork[0];
    struct Case {
        u8 op;
        u8 n;
        f32 factor;   // the end is P + factor (P - E) / N
    };
    // Point 1 is (100, 50, -200); the camera starts at the origin.
    for (const Case k : {Case{0x12, 0, 0.0f}, Case{0x12, 8, 0.0f}, Case{0x13, 8, 1.0f}, Case{0x14, 8, -1.0f}}) {
        SbyCameraWorkInit();
        SbyPlayerMoveMain();
        SbyCameraMoveMain();   // camera_init: origin, looking along -z
        ASSERT_EQ(c.state, 1);
        const Bytes s = {k.op, 0x03, 0x01, 0x00, k.n, 0xff};
        demo_channels_start(s.data(), nullptr, nullptr, nullptr);
        const s32 n = k.n ? k.n : 1;
        for (s32 i = 0; i < n; i++) update();
        EXPECT_EQ(c.use.demo.eye_mode, 0) << int(k.op);
        const f32* p = points[1];
        for (int a = 0; a < 3; a++)
            EXPECT_NEAR(c.eye[a], p[a] + k.factor * p[a] / f32(n), 1e-3f) << int(k.op) << " axis " << a;
        update();   // the move has ended: the eye stays
        for (int a = 0; a < 3; a++) EXPECT_NEAR(c.eye[a], p[a] + k.factor * p[a] / f32(n), 1e-3f);
    }
    // The view follows: eye, look-at point and the published matrix.
    EXPECT_EQ(Sys->view_mtx[0], c.view);
    EXPECT_EQ(Sys->shown_camera[1], 0);
}

TEST_F(Interp, DistanceAndOrbitCommandsKeepTheCameraOnItsLine) {
    struct CameraWork& c = CameraWork[0];
    update();
    // Eye at (0, 100, 300), look-at at the origin: distance 316.2.
    const Bytes s = {0x10, 0x01, 0x04, 0x11, 0x01, 0x00, 0x18, 0x03, 0x02, 0x00, 0x0a, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    for (int i = 0; i < 10; i++) update();
    EXPECT_NEAR(c.use.demo.distance, 400.0f, 1e-2f);
    const f32 len = std::sqrt(100.0f * 100.0f + 300.0f * 300.0f);
    EXPECT_NEAR(c.eye[1], 100.0f * 400.0f / len, 1e-2f);
    EXPECT_NEAR(c.eye[2], 300.0f * 400.0f / len, 1e-2f);
    // An orbit of 0 keeps the eye where it is.
    const f32 eye[3] = {c.eye[0], c.eye[1], c.eye[2]};
    const Bytes o = {0x15, 0x03, 0x02, 0x00, 0x04, 0xff};
    demo_channels_start(o.data(), nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; i++) update();
    for (int a = 0; a < 3; a++) EXPECT_NEAR(c.eye[a], eye[a], 0.5f) << a;
    // A quarter turn of yaw in 4 updates swings the eye round the look-at point.
    angles[2][1] = 0x4000;
    demo_channels_start(o.data(), nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; i++) update();
    EXPECT_NEAR(c.use.demo.distance, 400.0f, 0.5f);
    EXPECT_NEAR(std::fabs(c.eye[0]), 300.0f * 400.0f / len, 1.0f);
    EXPECT_NEAR(c.eye[2], 0.0f, 1.0f);
    // Follow unit 0: its body node across, its position plus the offset up.
    PlWork* u = pl_work(0);
    u->obj.pos[1] = 7.0f;
    const Bytes f = {0x21, 0x01, 0x01, 0xff};
    demo_channels_start(f.data(), nullptr, nullptr, nullptr);
    u->parts_mtx[1][3][0] = 12.0f;
    u->parts_mtx[1][3][2] = -4.0f;
    DemoSetMove();
    SbyCameraMoveMain();
    EXPECT_FLOAT_EQ(c.at[0], 12.0f);
    EXPECT_FLOAT_EQ(c.at[1], 9.5f);
    EXPECT_FLOAT_EQ(c.at[2], -4.0f);
}

TEST_F(Interp, AnActorWalksOnPastItsPointUntilTheScriptStopsIt) {
    PlWork* u = actor(0, 0x00);
    // Walk to point 2 (10, 0, 20) in 10 updates, wait 12, stop the move command.
    const Bytes s = {0x3f, 0x04, 0x00, 0x02, 0x00, 0x0a, 0x01, 0x03, 0x00, 0x0c, 0x00,
                     0x32, 0x03, 0x00, 0x03, 0x00, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    for (int i = 0; i < 10; i++) update();
    EXPECT_NEAR(u->obj.pos[0], 10.0f, 1e-3f);
    EXPECT_NEAR(u->obj.pos[2], 20.0f, 1e-3f);
    EXPECT_EQ(pl_head(u)->demo_cmd[3], 2);
    update();
    update();   // two steps past the point
    EXPECT_NEAR(u->obj.pos[0], 12.0f, 1e-3f);
    EXPECT_NEAR(u->obj.pos[2], 24.0f, 1e-3f);
    EXPECT_EQ(pl_head(u)->demo_cmd[3], 2);
    update();   // the 32 runs before the actors move: the unit stands
    EXPECT_EQ(pl_head(u)->demo_cmd[3], 0);
    EXPECT_NEAR(u->obj.pos[2], 24.0f, 1e-3f);
    update();
    EXPECT_NEAR(u->obj.pos[2], 24.0f, 1e-3f);
}

TEST_F(Interp, ATurnOverThirtyFramesStopsOnItsThirtiethUpdate) {
    PlWork* u = actor(0, 0x00);
    const Bytes s = {0x39, 0x04, 0x00, 0x00, 0x00, 0x1e, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    for (int i = 1; i <= 30; i++) {
        update();
        EXPECT_EQ(u->obj.ang[1], i * (0x3000 / 30)) << i;
        EXPECT_EQ(pl_head(u)->demo_cmd[2], i < 30 ? 2 : 0) << i;
    }
    update();
    EXPECT_EQ(u->obj.ang[1], 30 * (0x3000 / 30));
    // 38 turns without end; 3a sets the angles.
    const Bytes t = {0x38, 0x02, 0x00, 0x00, 0x3a, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(t.data(), nullptr, nullptr, nullptr);
    update();
    EXPECT_EQ(u->obj.ang[0], 0x800);
    EXPECT_EQ(u->obj.ang[1], -0x2000 + 0x3000);
    EXPECT_EQ(u->obj.ang[2], 0x1234);
}

TEST_F(Interp, AQueuedMotionWaitsForThePlayingOneToEnd) {
    PlWork* u = actor(0, 0x00);
    // 31: the demo motion of file 7 (motion 1 of the demo group), then queue
    // the stand; 08 waits for the lower body's end, then byte 0 = 1.
    const Bytes s = {0x31, 0x04, 0x00, MOT_DEMO, 0x01, 0x00, 0x3b, 0x04, 0x00, MOT_DEMO, 0x00, 0x00,
                     0x08, 0x01, 0x00, 0x03, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    update();
    EXPECT_EQ(u->mot_l.file, 7);
    EXPECT_EQ(pl_head(u)->demo_cmd[1], 1);
    EXPECT_EQ(pl_head(u)->demo_queue[0], 1);
    s32 k = 1;
    while (u->mot_l.file == 7 && k < 400) {
        EXPECT_EQ(DemoRNO[0], 0) << k;
        update();
        k++;
    }
    ASSERT_LT(k, 400) << "the demo motion never ended";
    // The queue took over on the update the motion ended.
    EXPECT_EQ(u->mot_l.file, 0);
    EXPECT_EQ(pl_head(u)->demo_queue[0], 0);
    EXPECT_EQ(pl_head(u)->demo_cmd[1], 1);
    update();
    EXPECT_EQ(DemoRNO[0], 0);   // the stand loops: 08 waits on
}

TEST_F(Interp, ActorCommandsWriteTheirFields) {
    PlWork* u = actor(1, 0x04);
    const Bytes s = {
        0x30, 0x02, 0x01, 0x03,                // position = point 3
        0x33, 0x02, 0x01, 0x02,                // thrusters 2, kind 7
        0x3d, 0x03, 0x01, 0x01, 0x05,          // step byte = 5
        0x43, 0x02, 0x01, 0x03,                // cannon 30 degrees
        0x44, 0x02, 0x01, 0x09,                // per-type state 1
        0x3e, 0x02, 0x01, 0x00,                // slit eye light off
        0x32, 0x03, 0x01, 0x03, 0x00,          // no move
        0x0d, 0x02, 0xff, 0xfc,                // bars step -4
        0x24, 0x01, 0x01,                      // roll
        0x06, 0x01, 0x12,                      // stage look row 2
        0x07, 0x01, 0x01,                      // perspective row 1
        0x26, 0x01, 0x01,                      // the actor leaves
        0xff};
    u->part_bits = 0xffffffffu;
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    DemoSetMove();
    for (int a = 0; a < 3; a++) EXPECT_FLOAT_EQ(u->obj.pos[a], points[3][a]);
    EXPECT_EQ(pl_head(u)->thrust_state, 2);
    EXPECT_EQ(pl_head(u)->thrust_kind, 7);
    EXPECT_EQ(u->obj.step, 5);
    EXPECT_EQ(u->cannon_elev, s32(0.5f + 30.0f * 65536.0f / 360.0f));
    EXPECT_EQ(pl_head(u)->type_state, 1);
    EXPECT_EQ(u->part_bits, ~(1u << pl_mono_eye[4]));
    EXPECT_EQ(DemoCinescoAlpha_G, -4);
    EXPECT_EQ(CameraWork[0].roll, 0x1234);
    EXPECT_EQ(Sys->demo_look_req, 0x92);
    EXPECT_EQ(DemoPersNo, 1);
    EXPECT_EQ(u->obj.phase, 2);
    SbyPlayerMoveMain();
    EXPECT_EQ(u->obj.phase, 3);
    SbyPlayerMoveMain();
    EXPECT_EQ(u->obj.alive, 0);
}

}  // namespace
