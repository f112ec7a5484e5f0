// The scene tests' console: the unit fixture's cleared console and unit
// records, the pools, the demo camera, and a scene data set of the test's own
// installed under a spare demo number for the length of a test.
#pragma once
#include <cstring>
#include <vector>

#include "demo/demo_camera.h"
#include "demo/demo_cmd.h"
#include "demo/demo_unit.h"
#include "demo/demo_work.h"
#include "tests/unit/core/unit_fixture.h"
#include "unit/pl_die.h"
#include "world/camera_work.h"
#include "world/work.h"

constexpr s32 kTestDemo = 13;

class DemoTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        WorkInitAll();
        saved_ = {SrDemoSetTbl[kTestDemo], SrDemoGotoTbl[kTestDemo], SrDemoPointTbl[kTestDemo],
                  SrDemoAngleTbl[kTestDemo], SrDemoFloatTbl[kTestDemo], SrDemoPersTbl[kTestDemo]};
        SrDemoPointTbl[kTestDemo] = points;
        SrDemoAngleTbl[kTestDemo] = angles;
        SrDemoFloatTbl[kTestDemo] = numbers;
        SrDemoPersTbl[kTestDemo] = pers;
        SrDemoGotoTbl[kTestDemo] = jumps;
        Sys->demo_no = kTestDemo;
        SbyCameraWorkInit();
        demo_channels_start(nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        SrDemoSetTbl[kTestDemo] = saved_.set;
        SrDemoGotoTbl[kTestDemo] = saved_.go;
        SrDemoPointTbl[kTestDemo] = saved_.pt;
        SrDemoAngleTbl[kTestDemo] = saved_.ang;
        SrDemoFloatTbl[kTestDemo] = saved_.num;
        SrDemoPersTbl[kTestDemo] = saved_.pers;
    }

    // One scene update as the stand-by scene runs it: the script, the actors,
    // then the camera.
    static void update() {
        DemoSetMove();
        SbyPlayerMoveMain();
        SbyCameraMoveMain();
    }

    // A scene actor of `type` in `slot`, on its first (set-up) update already
    // done: live, phase 1, motion channels at rate 1 on the stand-by pack.
    static PlWork* actor(s32 slot, u8 type) {
        PlWork* u = pl_work(slot);
        u->cfg.unit_type = type;
        u->obj.alive = 1;
        u->obj.kind = OBJ_MECH;
        u->obj.phase = 1;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
        u->part_count = PlPartsSuuOf(type);
        const std::vector<u8>& pack = mech_motion_pack(0, MechPack::standby);
        write(kTypePackAt + 0x200000 * u32(slot), pack);
        u->mot_pack = kTypePackAt + 0x200000 * u32(slot);
        DmMotSetAll(u, MOT_DEMO, 0, 0, 0.0f);
        return u;
    }

    f32 points[8][4] = {{0, 0, 0, 0},         {100, 50, -200, 0}, {10, 0, 20, 0},  {-30, 5, 40, 0},
                        {0, 100, 300, 0},     {40, 0, 0, 0},      {0, 0, -60, 0},  {0, 0, 0, 0}};
    s32 angles[4][3] = {{0, 0x3000, 0}, {0x800, -0x2000, 0x1234}, {0, 0, 0}, {0, 0x10000, 0}};
    f32 numbers[4] = {0.0f, 2.5f, 400.0f, 30.0f};
    DemoPersRow pers[2] = {{10923, 1.3333334f, 1.0f}, {1820, 1.3333334f, 0.5f}};
    const u8* jumps[4] = {};

private:
    struct Saved {
        const u8* set;
        const u8* const* go;
        const f32 (*pt)[4];
        const s32 (*ang)[3];
        const f32* num;
        const DemoPersRow* pers;
    } saved_{};
};
