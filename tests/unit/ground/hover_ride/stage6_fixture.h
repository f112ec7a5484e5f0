// Units on stage 6's test floor for the driver runs: the floor published, a
// mech of any type standing where asked, its camera along its facing, and
// updates of the driver with a held pad word traced line by line.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "tests/common/battle_harness.h"
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_input.h"
#include "unit/pl_move.h"

class StageSixMech : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Sys->stage_no = 6;
        std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
        const std::vector<u8>& f = kxtools::stage_floor(6);
        std::memcpy(ee_ptr(kStageFloorArea), f.data(), f.size());
        StageHitInit(kStageFloorArea);
    }
    PlWork* unit_at(u8 type, f32 x, f32 z, s32 yaw) {
        PlWork* u = mech(0, type, 0, 0, x, z);
        CS_ConfDefault(2);
        u->cam_yaw = yaw;
        u->obj.ang[1] = yaw;
        return u;
    }
    // The movement loop running in the unit's loop slot 0, -1 none.
    static s32 loop_se(const PlWork* u) {
        const SeLoopRec* r = qs_w.pl_loop[u->cfg.slot][0].rec;
        for (s32 i = 0; i < 26; i++)
            if (r && r == pl_se_loop_dat[i]) return i;
        return -1;
    }
    // `n` updates of the driver with `held` as the slot's pad word.
    void run(PlWork* u, u16 held, s32 n, const char* tag) {
        for (s32 i = 0; i < n; i++) {
            Tsw[0].held = u16(held & kPadLeverBits);
            pl_move(u);
            char line[240];
            std::snprintf(line, sizeof line,
                          "%s %d act %d modes %d %d foot %u flags %04x speed %.4f accel %.5f ang %04x sel %d "
                          "hold %d loop %d mot %d/%d blend %d pos %.3f %.3f %.3f",
                          tag, update++, u->act, u->mode_u, u->mode_l, unsigned(u->move_kind), unsigned(u->act_flags),
                          double(u->obj.speed), double(u->obj.accel), unsigned(u->obj.ang[1] & 0xffff), u->act_sel,
                          u->hover_hold, loop_se(u), u->mot_u.motion, u->mot_l.motion, u->mot_l.blend,
                          double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]));
            trace.push_back(line);
        }
    }
    std::vector<std::string> trace;
    s32 update = 0;
};
