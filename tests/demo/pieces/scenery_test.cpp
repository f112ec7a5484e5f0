// The sky and sea scenery in the scene harness: clouds wrapping round, the
// floats bobbing, the distant flash's cycle, and rows of unloaded models
// drawing nothing.
#include <cmath>

#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "tests/demo/pieces/scene_harness.h"

namespace {

class Scenery : public SceneHarness {
protected:
    static u8 visible(ObjWork* w) { return w->family[0]; }
    static s8 frame(ObjWork* w) { return s8(w->family[3]); }
};

TEST_F(Scenery, ACloudWrapsBelowMinus1032To3968) {
    run({0x04, 0x03, 0x10, 0x03, 0x00, 0xff}, 1);
    ObjWork* w = piece(3);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->pos[2], 1868.0f - 16.0f);
    // 1868 - 16 k < -1032 first at k = 182.
    for (s32 k = 2; k <= 181; k++) scene_update();
    EXPECT_FLOAT_EQ(w->pos[2], 1868.0f - 16.0f * 181);
    scene_update();
    EXPECT_FLOAT_EQ(w->pos[2], 3968.0f);
    EXPECT_EQ(w->trans_req, 1);
    w->trans(w);   // model 8 not loaded: nothing drawn
}

TEST_F(Scenery, TheFloatsBobInOppositePhaseAndDrift) {
    run({0x04, 0x03, 0x10, 0x03, 0x10, 0x04, 0x03, 0x10, 0x03, 0x11, 0xff}, 1);
    ObjWork* a = WorkMoveHead[16];
    ObjWork* b = a->next;
    for (s32 k = 0; k < 3; k++) scene_update();
    EXPECT_EQ(a->timer[0], 4);
    EXPECT_NEAR(a->pos[1], 0.21f + 0.2f * gSin(4 * 64), 1e-6f);
    EXPECT_NEAR(b->pos[1], 0.21f + 0.2f * gSin(4 * 64 + 32768), 1e-6f);
    EXPECT_NEAR(a->pos[0], 68.0f - 4 * 0.09f, 1e-4f);
    EXPECT_NEAR(b->pos[0], 93.0f - 4 * 0.12f, 1e-4f);
    a->trans(a);
}

TEST_F(Scenery, TheFlashShowsFramesOneToElevenThenWaitsItsRandomTime) {
    DemoRnd = 0;
    run({0x04, 0x03, 0x10, 0x03, 0x12, 0xff}, 1);
    ObjWork* w = piece(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ang[0], s16((0x3711 & 0x7fff) - 0x4000));
    EXPECT_EQ(w->ang[1], s16((0x4a66 & 0x7fff) - 0x4000) + 0x8000);
    s32 shown = 1;
    while (visible(w) && shown < 100) {
        EXPECT_EQ(frame(w), 1 + (shown - 1) / 4);
        scene_update();
        shown++;
    }
    EXPECT_EQ(shown, 45);   // 44 updates shown
    const s32 wait = w->timer[1];
    EXPECT_GE(wait, 0);
    const u16 r4 = DemoRnd;
    EXPECT_EQ(wait + 1, (r4 & 0xff) + 1);   // the hiding update counted down once
    for (s32 k = 0; k < wait; k++) {
        EXPECT_EQ(visible(w), 0);
        scene_update();
    }
    EXPECT_EQ(w->step, 0);
    scene_update();
    EXPECT_EQ(visible(w), 1);
    w->trans(w);   // model 7 not loaded: no texture list, nothing drawn
}

}  // namespace
