// The eye flash, the light bloom and the two emitters in the scene harness.
#include "demo/sort_common.h"
#include "tests/demo/pieces/scene_harness.h"

namespace {

class LightSets : public SceneHarness {
protected:
    struct EyeWork {
        f32 size[4][2];
        f32 alpha[4];
        s16 end[4];
        u8 kind[4];
        s8 lit[4];
    };
    static EyeWork& eye(ObjWork* w) { return *reinterpret_cast<EyeWork*>(w->family); }
    // Spawn the eye flash of unit 0 on list 16; byte 1 = 1 one update later.
    void flash(u8 unit_type) {
        pl_work(0)->cfg.unit_type = unit_type;
        run({0x04, 0x03, 0x10, 0x04, 0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x03, 0x02, 0x01, 0x01, 0xff}, 1);
    }
};

TEST_F(LightSets, TheEyeFlashGoesOutOnItsEndFramesAndSignalsByteOne) {
    flash(0x00);
    ObjWork* w = piece(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->param[0], 11);
    scene_update();   // trigger: step 0 -> 1
    ASSERT_EQ(DemoRNO[1], 1);
    EXPECT_EQ(w->step, 1);
    for (int e = 0; e < 4; e++) EXPECT_EQ(eye(w).lit[e], 1);
    s32 a = 0;
    while (w->step == 1 && a < 100) {
        scene_update();
        a++;
        const EyeWork& d = eye(w);
        if (a == 40) {
            EXPECT_EQ(d.lit[0], 1);
            EXPECT_NEAR(d.alpha[1], 0.0f, 1e-4f);
        }
        if (a == 41) {
            EXPECT_EQ(d.lit[0], 0);
            EXPECT_EQ(d.lit[2], 0);
            EXPECT_NEAR(d.alpha[0], 0.36f, 1e-4f);
            EXPECT_EQ(d.lit[1], 1);
        }
    }
    EXPECT_EQ(a, 51);   // the last element goes out when A passes 50
    EXPECT_EQ(DemoRNO[1], 1);
    scene_update();
    EXPECT_EQ(DemoRNO[1], 2);
    EXPECT_EQ(w->step, 0);
}

TEST_F(LightSets, UnitsWithoutLitElementsAndTypesOutsideTheRowsSignalInTheSecondUpdate) {
    for (const u8 type : {u8(0x01), u8(0x02), u8(0x11), u8(0x21), u8(0x30)}) {
        WorkInitAll();
        flash(type);
        ObjWork* w = piece(4);
        ASSERT_NE(w, nullptr);
        scene_update();   // the trigger
        EXPECT_EQ(DemoRNO[1], 1);
        scene_update();
        EXPECT_EQ(DemoRNO[1], 1);
        scene_update();
        EXPECT_EQ(DemoRNO[1], 2) << int(type);
        for (int e = 0; e < 4; e++) EXPECT_EQ(eye(w).lit[e], 0);
        w->trans(w);   // draws nothing and reads no table past its rows
    }
}

TEST_F(LightSets, TheVulcanEmitterFiresSixUpdatesAfterItsByteAndEndsPastTypePlusEight) {
    // Emitters of types 3 and 20 on list 17.
    run({0x04, 0x03, 0x11, 0x0d, 0x03, 0x04, 0x03, 0x11, 0x0d, 0x14, 0xff}, 2);
    ObjWork* w = piece(0x0d);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->type, 3);
    EXPECT_FLOAT_EQ(w->pos[0], 928.0f);
    DemoRNO[4] = 4;   // t + 1
    for (int k = 1; k <= 5; k++) {
        scene_update();
        EXPECT_EQ(w->timer[1], 0) << k;
    }
    scene_update();
    EXPECT_EQ(w->timer[1], 1);
    for (int k = 0; k < 200; k++) scene_update();
    EXPECT_EQ(w->timer[1], 20);   // at most 20 bursts
    DemoRNO[4] = 12;   // past t + 8: the emitter ends, type 20 has not started
    scene_update();
    EXPECT_EQ(w->phase, 2);
    scene_update();
    EXPECT_EQ(w->phase, 3);
    scene_update();   // back in the pool two updates after its end
    EXPECT_NE(piece(0x0d), w);
    ObjWork* other = piece(0x0d);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->timer[1], 0);
    DemoRNO[4] = 40;   // straight past its window: it ends without firing
    scene_update();
    scene_update();
    scene_update();
    EXPECT_EQ(piece(0x0d), nullptr);
}

TEST_F(LightSets, TheBloomSwellsAndFadesAndTheSmokeEmitterFiresAtOnce) {
    run({0x04, 0x03, 0x12, 0x0c, 0x00, 0x04, 0x03, 0x12, 0x10, 0x00, 0xff}, 1);
    ObjWork* b = piece(0x0c);
    ObjWork* s = piece(0x10);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(s, nullptr);
    DemoRNO[4] = 1;
    DemoRNO[5] = 1;
    scene_update();
    EXPECT_EQ(s->timer[0], 1);   // fired in the first update of byte 5
    EXPECT_FLOAT_EQ(s->pos[2], pl_work(0)->obj.pos[2] - 1.0f);
    for (int k = 1; k < 10; k++) scene_update();
    EXPECT_NEAR(*reinterpret_cast<f32*>(b->family), 0.5f, 1e-5f);
    EXPECT_NEAR(b->scale[0], 0.25f, 1e-5f);
    for (int k = 0; k < 10; k++) scene_update();
    EXPECT_NEAR(*reinterpret_cast<f32*>(b->family), 0.0f, 1e-5f);
    for (int k = 0; k < 30; k++) scene_update();
    EXPECT_NEAR(*reinterpret_cast<f32*>(b->family), -0.5f, 1e-5f);
    EXPECT_EQ(b->phase, 1);   // never ends itself
}

}  // namespace
