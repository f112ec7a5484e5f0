// The enemy-model set pieces in the scene harness: the walkers' motion change
// after 2048 updates (in which update they neither step nor move), the
// vehicles' exhaust every twelfth update from the model-0 and model-3 ones
// only and the engine noise of the rows that have one, and the lift-off aircraft
// starting in turn on sync byte 0, snapping their heading to 0 after 32
// turning updates and lighting their thrusters together at 5.
#include "demo/sort_common.h"
#include "opponents/em_mot.h"
#include "services/sound.h"
#include "tests/demo/pieces/scene_harness.h"
#include "world/work.h"

namespace {

class EnemyPieces : public SceneHarness {
protected:
    // The tank smoke records (effect 0x30) on list 3, by variant.
    static int smoke(int variant) {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
            if (w->alive && w->kind == OBJ_EFFECT && w->number == 0x30 && w->type == variant) n++;
        return n;
    }
    static ObjWork* piece_of(u8 family, u8 type) {
        for (const s32 list : {16, 17, 18, 19})
            for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
                if (w->kind == OBJ_SET && w->number == family && w->type == type) return w;
        return nullptr;
    }
};

TEST_F(EnemyPieces, AWalkerChangesItsMotionAfter2048UpdatesWithoutSteppingOrMovingThen) {
    run({0x04, 0x03, 0x12, 0x07, 0x02, 0xff}, 1);
    ObjWork* w = piece(0x07);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->phase, 1);
    EXPECT_FLOAT_EQ(w->pos[2], 823.0f);   // its first main in the next update
    EXPECT_EQ(w->timer[0], 2048);
    f32 z = w->pos[2];
    for (s32 k = 0; k < 2047; k++) {
        scene_update();
        ASSERT_NEAR(w->pos[2] - z, 0.04f, 1e-3f) << k;
        z = w->pos[2];
    }
    EXPECT_EQ(w->family[sizeof(EmKfWork)], 1);   // still motion 1
    scene_update();                               // the timer reaches 4096: motion 2
    EXPECT_EQ(w->timer[0], 4096);
    EXPECT_EQ(w->family[sizeof(EmKfWork)], 2);
    EXPECT_EQ(w->family[sizeof(EmKfWork) + 1], 1);   // the second object list
    EXPECT_FLOAT_EQ(w->pos[2], z);
    scene_update();
    EXPECT_NEAR(w->pos[2] - z, 0.04f, 1e-3f);
    w->trans(w);   // no model loaded: nothing drawn
}

TEST_F(EnemyPieces, OnlyTheCarriersAndTurretVehiclesSmokeEveryTwelfthUpdateOnAlternatingSides) {
    CpSnd_zako_se_reset();
    // Types 0 (model 0, engine), 1 (its load), 5 (a load with the engine), 12 (model 3, turret).
    run({0x04, 0x03, 0x12, 0x08, 0x00, 0x04, 0x03, 0x12, 0x08, 0x01, 0x04, 0x03, 0x12, 0x08, 0x05, 0x04, 0x03, 0x12,
         0x08, 0x0c, 0xff},
        1);
    EXPECT_EQ(qs_w.zako_count, 3);   // the engine rows (0, 5, 12) ask once at their set-up
    ObjWork* carrier = piece_of(0x08, 0);
    ObjWork* load = piece_of(0x08, 1);
    ObjWork* tank = piece_of(0x08, 12);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(load, nullptr);
    ASSERT_NE(tank, nullptr);
    EXPECT_NE(tank->trans, carrier->trans);   // the turret draw
    const f32 z0 = load->pos[2];
    CpSnd_zako_se_reset();
    scene_update();
    EXPECT_EQ(qs_w.zako_count, 3);   // and then in every update
    EXPECT_NEAR(load->pos[2] - z0, 0.08f, 1e-4f);
    for (s32 k = 2; k <= 11; k++) scene_update();
    EXPECT_EQ(smoke(0) + smoke(1), 0);
    scene_update();   // the twelfth main update: the first puff of each smoking vehicle
    EXPECT_EQ(smoke(0), 2);
    EXPECT_EQ(smoke(1), 0);
    for (s32 k = 0; k < 12; k++) scene_update();
    EXPECT_EQ(smoke(1), 2);   // the other side
    EXPECT_EQ(load->timer[0], 24);   // the loads count on and never smoke
    EXPECT_EQ(carrier->timer[0], 0);
    // The loads ride 6 above and 1.8 behind their position.
    EXPECT_FLOAT_EQ(load->mtx[3][1], load->pos[1] + 6.0f);
    EXPECT_FLOAT_EQ(load->mtx[3][2], load->pos[2] - 1.8f);
    tank->trans(tank);   // no model loaded: nothing drawn
}

TEST_F(EnemyPieces, TheAircraftStartInTurnTurnFor32UpdatesAndFlyOffTogetherAtFive) {
    // All four on list 18; byte 0 to 1, 4 updates later to 4, 60 later to 5.
    run({0x04, 0x03, 0x12, 0x0f, 0x00, 0x04, 0x03, 0x12, 0x0f, 0x01, 0x04, 0x03, 0x12, 0x0f, 0x02, 0x04, 0x03,
         0x12, 0x0f, 0x03, 0x03, 0x02, 0x00, 0x01, 0x01, 0x03, 0x00, 0x04, 0x00, 0x03, 0x02, 0x00, 0x04,
         0x01, 0x03, 0x00, 0x3c, 0x00, 0x03, 0x02, 0x00, 0x05, 0xff},
        1);
    ObjWork* a[4];
    for (u8 t = 0; t < 4; t++) {
        a[t] = piece_of(0x0f, t);
        ASSERT_NE(a[t], nullptr) << int(t);
        EXPECT_EQ(a[t]->boost_mask, 4);   // flame kind 4, not burning
        EXPECT_EQ(a[t]->boost_count, 0);
    }
    // The spawn update only set them up; byte 0 is 1 from it on.
    EXPECT_EQ(a[0]->step, 0);
    scene_update();
    EXPECT_EQ(a[0]->step, 1);
    EXPECT_EQ(a[1]->step, 0);   // type 1 waits for 2
    const f32 y0 = a[0]->pos[1];
    for (s32 k = 0; k < 5; k++) scene_update();
    EXPECT_EQ(a[3]->step, 1);   // byte 0 at 4: all four turning
    // Type 0 turns from the update after its start: 32 updates (-424 each),
    // then its heading is exactly 0; type 3 (+424) started three updates later.
    for (s32 k = 0; k < 26; k++) scene_update();
    EXPECT_EQ(a[0]->step, 1);
    EXPECT_EQ(a[0]->ang[1], 12743 - 424 * 31);
    scene_update();
    EXPECT_EQ(a[0]->step, 2);
    EXPECT_EQ(a[0]->ang[1], 0);
    EXPECT_NEAR(a[0]->pos[1] - y0, 0.15f * 32, 1e-3f);
    EXPECT_EQ(a[3]->step, 1);
    EXPECT_EQ(a[3]->ang[1], 52793 + 424 * 29);
    // Byte 0 at 5: each lights once it has finished turning, all together here.
    while (DemoRNO[0] != 5) scene_update();
    scene_update();
    for (u8 t = 0; t < 4; t++) {
        EXPECT_EQ(a[t]->step, 3) << int(t);
        EXPECT_EQ(a[t]->boost_count, 2) << int(t);
    }
    const f32 y = a[2]->pos[1], z = a[2]->pos[2];
    scene_update();
    EXPECT_NEAR(a[2]->pos[1] - y, 1.7f, 1e-4f);
    EXPECT_NEAR(a[2]->pos[2] - z, 2.0f, 1e-4f);
}

}  // namespace
