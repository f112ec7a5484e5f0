// A type 0 unit on stage 6's test floor, driven update by update with a
// pad word through the slot's pad and the default key configuration; each
// update's state goes into a trace.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/unit/frame/frame_fixture.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "tools/lib/disc_motion.h"
#include "unit/pl_input.h"
#include "unit/pl_move.h"

class StageSix : public FrameTest {
public:
    void SetUp() override {
        FrameTest::SetUp();
        Sys->stage_no = 6;
        std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
        const std::vector<u8>& f = kxtools::stage_floor(6);
        std::memcpy(ee_ptr(kStageFloorArea), f.data(), f.size());
        StageHitInit(kStageFloorArea);
    }
    // A unit of `type` (0 unless named) at (x, z) on the floor, its camera
    // looking along `yaw`.
    PlWork* unit_at(f32 x, f32 y, f32 z, s32 yaw, u8 type = 0) {
        PlWork* u = mech(0, type, 0, 0, x, z);
        u->obj.pos[1] = y;
        u->obj.pos[1] = GetFloorHit(u->obj.pos);
        u->obj.old_pos[1] = u->obj.pos[1];
        CS_ConfDefault(2);
        u->cam_yaw = yaw;
        u->obj.ang[1] = yaw;
        return u;
    }
    // `n` updates of the driver with `held` as the unit's pad word.
    void run(PlWork* u, u16 held, s32 n, const char* tag) {
        for (s32 i = 0; i < n; i++) {
            // Through the slot's pad and the default key configuration.
            Tsw[0].held = u16((held & kPadLeverBits) | ((held & kPadJump) ? SW_CROSS : 0));
            pl_move(u);
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s %d act %d foot %u flags %04x edge %d pos %.3f %.3f %.3f yaw %04x sp %.4f vy %.4f "
                          "boost %d mot %d",
                          tag, i, u->act, unsigned(u->move_kind), unsigned(u->act_flags), u->edge_fall_timer,
                          double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]),
                          unsigned(u->obj.ang[1] & 0xffff), double(u->obj.speed), double(u->obj.vec[1]), u->boost,
                          u->mot_l.motion);
            trace.push_back(line);
        }
    }
    std::vector<std::string> trace;
};
