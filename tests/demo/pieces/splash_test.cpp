// The splash at unit 0 and the footstep dust in the scene harness.
#include "demo/sort_common.h"
#include "tests/demo/pieces/scene_harness.h"

namespace {

class Bursts : public SceneHarness {
protected:
    struct SplashWork {
        f32 size[5][2];
        f32 rise[5];
        f32 alpha[5];
        s16 end[5];
        s16 start[5];
        u8 kind[5];
        s8 lit[5];
    };
    static SplashWork& splash(ObjWork* w) { return *reinterpret_cast<SplashWork*>(w->family); }
};

TEST_F(Bursts, TheSplashFreezesWithoutItsSignalAndEndsWhenTheRingGoesOut) {
    pl_work(0)->obj.pos[0] = 900.0f;
    pl_work(0)->obj.pos[1] = -3.0f;
    run({0x04, 0x03, 0x12, 0x0a, 0x00, 0xff}, 1);
    ObjWork* w = piece(0x0a);
    ASSERT_NE(w, nullptr);
    scene_update();
    EXPECT_EQ(w->timer[0], 0);
    EXPECT_EQ(w->trans_req, 0);
    DemoRNO[2] = 1;
    for (int k = 0; k < 10; k++) scene_update();
    EXPECT_FLOAT_EQ(w->pos[0], 900.0f);
    EXPECT_FLOAT_EQ(w->pos[1], 0.0f);
    EXPECT_EQ(w->timer[0], 10);
    EXPECT_FLOAT_EQ(splash(w).size[4][1], 0.0f);   // element 4 starts on frame 14
    EXPECT_NEAR(splash(w).size[3][1], 2 * 0.2857143f, 1e-5f);   // lit on 7, grown on 8 and 9
    EXPECT_EQ(splash(w).lit[2], 1);               // element 2 lit on frame 5
    DemoRNO[2] = 0;
    const f32 h = splash(w).size[1][1];
    scene_update();
    EXPECT_EQ(w->timer[0], 10);
    EXPECT_FLOAT_EQ(splash(w).size[1][1], h);
    EXPECT_EQ(w->trans_req, 0);   // not drawn while frozen
    DemoRNO[2] = 1;
    s32 k = 10;
    while (w->phase == 1 && k < 200) scene_update(), k++;
    EXPECT_EQ(k, 62);   // frames 0 to 61: the ring goes out at A = 61
    EXPECT_GT(splash(w).size[3][1], 0.0f);
    scene_update();
    scene_update();
    EXPECT_EQ(piece(0x0a), nullptr);
}

TEST_F(Bursts, DustZeroToFourStartsTogetherWhenByteThreeJumpsToFive) {
    std::vector<u8> s;
    for (u8 t = 0; t < 7; t++) s.insert(s.end(), {0x04, 0x03, 0x13, 0x0b, t});
    s.push_back(0xff);
    run(s, 1);
    for (int k = 0; k < 3; k++) scene_update();
    for (ObjWork* w = WorkMoveHead[19]; w; w = w->next) EXPECT_EQ(w->timer[0], 0);
    DemoRNO[3] = 5;
    scene_update();
    for (ObjWork* w = WorkMoveHead[19]; w; w = w->next) {
        EXPECT_EQ(w->timer[0], w->type < 5 ? 1 : 0) << int(w->type);
        EXPECT_EQ(w->trans_req, w->type < 5 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(WorkMoveHead[19]->pos[0], 849.105f);
    // A dust burst ends when its third element goes out at A = 61.
    ObjWork* first = WorkMoveHead[19];
    s32 k = 1;
    while (first->phase == 1 && k < 200) scene_update(), k++;
    EXPECT_EQ(k, 62);
    Sys->stage_no = 2;
    first->trans(first);
}

}  // namespace
