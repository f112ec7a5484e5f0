// A battle's records without a running battle: cleared pools and unit
// records, the system records, the random sequence from its reset value.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "battle/nando_work.h"
#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "world/work.h"

class OpponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        N_InitMatrix();
        WorkInitAll();
        for (s32 i = 0; i < kPlayerWorkCount; i++) {
            std::memset(static_cast<void*>(pl_work(i)), 0, sizeof(PlWork));
            pl_work(i)->cfg.slot = u8(i);
            pl_work(i)->cfg.slot_bit = u8(1 << i);
            pl_work(i)->obj.pool = -1;
        }
        Sys2->game_kind = 0;
        Sys->stage_no = 0;
        Sys->space_stage = 0;
        NandoWork.side_level[0] = NandoWork.side_level[1] = 10;
        RndInit();
    }
    // A live mech in its main phase.
    PlWork* mech(s32 slot, s32 team, f32 x, f32 z, s32 cpu = 0) {
        PlWork* u = pl_work(slot);
        u->obj.alive = 1;
        u->obj.phase = PHASE_MAIN;
        u->obj.kind = OBJ_MECH;
        u->obj.team = u8(team);
        u->cfg.team = u8(team);
        u->cfg.cpu_pilot = u8(cpu);
        u->obj.pos[0] = x;
        u->obj.pos[2] = z;
        u->obj.pos[3] = 1.0f;
        u->obj.targetable = 1;
        return u;
    }
    // The state of the random sequence, to count draws.
    static u16 rnd_state() { return u16(Krnd0 << 8 | Krnd1); }
    static s32 draws_between(u16 from, u16 to) {
        const u8 h = Krnd0, l = Krnd1;
        Krnd0 = u8(from >> 8);
        Krnd1 = u8(from);
        s32 n = 0;
        while (rnd_state() != to && n < 1000) {
            Rnd();
            n++;
        }
        Krnd0 = h;
        Krnd1 = l;
        return n;
    }
};
