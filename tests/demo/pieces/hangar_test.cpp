// The hangar and carrier set pieces in the scene harness: pieces that drift,
// doors opening on sync byte 0, the catapult shuttle riding with unit 0 and
// rebounding, the deck plates sliding.
#include "demo/sort_common.h"
#include "tests/demo/pieces/scene_harness.h"

namespace {

class Hangar : public SceneHarness {
protected:
    struct Door {
        s32 ang[2];
    };
    static const s32* door_angles(ObjWork* w) {
        // The working area after the end position, step and row: angles 1 and 2.
        return reinterpret_cast<const s32*>(w->family + 36);
    }
};

TEST_F(Hangar, DoorTypeOneOpensOverOneHundredEightyFramesAndSignalsByteZero) {
    // Spawn the door on list 16, wait 2 updates, raise byte 0 to 1.
    run({0x04, 0x03, 0x10, 0x01, 0x01, 0x01, 0x03, 0x00, 0x02, 0x00, 0x03, 0x02, 0x00, 0x01, 0xff}, 2);
    ObjWork* w = piece(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->phase, 1);
    EXPECT_EQ(w->root_slot, 4);
    EXPECT_EQ(door_angles(w)[0], -20152);
    EXPECT_EQ(door_angles(w)[1], 9229);
    for (s32 k = 1; k <= 180; k++) {
        scene_update();
        if (k < 180) {
            ASSERT_EQ(door_angles(w)[0], -20152 + 111 * k) << k;
            ASSERT_EQ(door_angles(w)[1], 9229 - 51 * k) << k;
            ASSERT_EQ(DemoRNO[0], 1) << k;
        }
    }
    EXPECT_EQ(door_angles(w)[0], 0);
    EXPECT_EQ(door_angles(w)[1], 0);
    EXPECT_EQ(DemoRNO[0], 2);
    EXPECT_EQ(w->step, 1);
    EXPECT_EQ(at(182).size(), 1u);
    EXPECT_NE(at(182)[0].find("fam 01 type 1 phase 1 step 1/0"), std::string::npos) << at(182)[0];
    EXPECT_NE(at(182)[0].find("sync 2 0"), std::string::npos);
    // Nothing moves after the end.
    scene_update();
    EXPECT_EQ(door_angles(w)[0], 0);
}

TEST_F(Hangar, SlidingHatchesMoveByTheirStepAndTheFieldPiecesDrift) {
    // Door type 3 slides from x 968 to 954 with byte 0; piece 12 drifts on z.
    run({0x04, 0x03, 0x10, 0x01, 0x03, 0x04, 0x03, 0x11, 0x00, 0x0c, 0x03, 0x02, 0x00, 0x01, 0xff}, 1);
    ObjWork* door = piece(1);
    ObjWork* drift = piece(0);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(drift, nullptr);
    EXPECT_FLOAT_EQ(drift->pos[2], 968.0f - 1.0f);   // the first main runs in the spawn update
    EXPECT_FLOAT_EQ(Sys->space_centre[2], drift->pos[2]);
    for (s32 k = 0; k < 180; k++) scene_update();
    EXPECT_FLOAT_EQ(door->pos[0], 954.0f);
    EXPECT_FLOAT_EQ(door->pos[1], 200.0f);
    EXPECT_EQ(DemoRNO[0], 2);
    EXPECT_FLOAT_EQ(drift->pos[2], 968.0f - 181.0f);
    // No model loaded: the pieces still run and draw nothing.
    EXPECT_EQ(sort_object_list(door), nullptr);
    door->trans(door);
}

TEST_F(Hangar, TheShuttleRidesWithUnitZeroThenReboundsFourTimes) {
    // Unit 0 stands still (not run): only its bone matrix and bytes are read.
    PlWork* u = pl_work(0);
    u->cfg.unit_type = 0x04;
    u->parts_mtx[15][3][0] = 980.0f;
    u->parts_mtx[15][3][1] = 402.0f;
    u->parts_mtx[15][3][2] = 974.85f;
    u->sole_height = 1.0f;
    // Shuttle (type 0) and the plate that slides on byte 0 (type 1); byte 1 = 1.
    run({0x04, 0x03, 0x10, 0x02, 0x00, 0x04, 0x03, 0x10, 0x02, 0x01, 0x03, 0x02, 0x01, 0x01, 0xff}, 1);
    ObjWork* w = piece(2);
    ASSERT_NE(w, nullptr);
    // Riding: the bone's place plus the offset of a type other than 0, without the floor offset.
    for (int i = 0; i < 4; i++) scene_update();
    EXPECT_FLOAT_EQ(w->pos[0], 978.0f);
    EXPECT_FLOAT_EQ(w->pos[1], 402.0f - 0.192f - 1.0f);
    EXPECT_FLOAT_EQ(w->pos[2], 975.0f);
    EXPECT_EQ(w->step, 0);   // no thrust yet: no smoke
    EXPECT_EQ(w->timer[1], 0);
    pl_head(u)->thrust_state = 2;
    scene_update();
    EXPECT_EQ(w->step, 1);
    EXPECT_EQ(w->timer[1], 1);   // the count had passed 4: a smoke at once, the next on the other side
    for (int i = 0; i < 4; i++) scene_update();
    EXPECT_EQ(w->timer[1], 1);
    scene_update();   // every fifth update
    EXPECT_EQ(w->timer[1], 0);
    // Byte 1 = 2: ten updates of pause, then the fall and four rebounds.
    DemoRNO[1] = 2;
    s32 k = 0;
    while (DemoRNO[1] == 2 && k < 2000) scene_update(), k++;
    ASSERT_LT(k, 2000);
    EXPECT_EQ(DemoRNO[1], 3);
    EXPECT_EQ(w->timer[0], 4);
    EXPECT_FLOAT_EQ(w->pos[2], 969.8f);
    const f32 z = w->pos[2];
    scene_update();
    EXPECT_FLOAT_EQ(w->pos[2], z);   // resting
}

}  // namespace
