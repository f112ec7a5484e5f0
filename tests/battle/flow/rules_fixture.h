// The battle flow's rules on their own: clean system, unit, difficulty and
// ranking records for each test, no trace sink.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "battle/nando.h"
#include "battle/one_work.h"
#include "battle/rank_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"

class FlowRules : public ::testing::Test {
protected:
    void SetUp() override {
        kx_trace_sink = nullptr;
        kx_trace_update_end = nullptr;
        SystemWorkInit();
        PlayerWorkInit();
        std::memset(&NandoWork, 0, sizeof NandoWork);
        std::memset(&RankWork, 0, sizeof RankWork);
        std::memset(&OneWork, 0, sizeof OneWork);
    }
    // A live unit in a slot: human (cpu 0) or CPU, on a side, at a level.
    PlWork* unit(int slot, int side, bool human, s8 level = 0, u8 type = 0) {
        PlWork* u = pl_work(slot);
        u->obj.alive = 1;
        u->obj.team = u8(side);
        u->cfg.team = u8(side);
        u->cfg.cpu_pilot = human ? 0 : 1;
        u->cfg.unit_level = level;
        u->cfg.unit_type = type;
        if (human) Sys->entry_mask = u8(Sys->entry_mask | (1u << slot));
        return u;
    }
    void humans(s8 side0, s8 side1) {
        Sys->side_humans[0] = side0;
        Sys->side_humans[1] = side1;
    }
};
