// The unit records for the driver tests: a cleared console, the water stage's
// floor published, the entry order tables cleared, the stage centred on
// (968, 968), and mechs set up the way the battle set-up leaves them; the
// battle trace collected.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "unit/pl_floor.h"
#include "battle/stage_work.h"
#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "tests/common/console_reset.h"
#include "tools/lib/disc_motion.h"
#include "tools/lib/floor_write.h"
#include "unit/pl_motion.h"
#include "services/unit_loaders.h"
#include "unit/pl_appear.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "world/floor.h"

inline std::vector<std::string> g_frame_trace;
inline void frame_trace_sink(TraceKind, const char* text) { g_frame_trace.push_back(text); }

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        N_InitMatrix();
        Sys->stage_no = 1;
        std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
        const std::vector<u8>& f = kxtools::stage_floor(1);
        std::memcpy(ee_ptr(kStageFloorArea), f.data(), f.size());
        StageHitInit(kStageFloorArea);
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        Sys->class_flag = 0;   // the stage has water
        // The entry order tables as a program starts them: the battle set-up
        // fills them, which these tests do not run.
        std::memset(AppRndPos, 0, sizeof AppRndPos);
        std::memset(AppRndPosPtr, 0, sizeof AppRndPosPtr);
        g_frame_trace.clear();
        kx_trace_sink = frame_trace_sink;
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        Sys->class_flag = 0;
    }

    // A ground mech of `type` in `slot`, its parameters set, standing at
    // (x, floor, z) in the battle step with its motion channels at speed 1.
    static PlWork* mech(s32 slot, u8 type = 0, u8 team = 0, u8 cpu = 0, f32 x = 968.0f, f32 z = 968.0f) {
        PlWorkInit1(slot);
        PlWork* u = pl_work(slot);
        u->cfg.unit_type = type;
        u->cfg.team = team;
        u->cfg.cpu_pilot = cpu;
        u->obj.alive = 1;
        u->obj.kind = OBJ_MECH;
        u->obj.team = team;
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 3;
        u->obj.root = &u->obj;
        u->obj.root_slot = u8(slot);
        u->obj.root_cpu = cpu;
        pl_parmset(u);
        pl_parmset1(u);
        u->ceil_y = KxStageLimitTbl[Sys->stage_no][0];
        u->cfg.aqua_type = PlTypeTable[type][0];
        u->cfg.can_stance = PlTypeTable[type][2];
        // The disc's motions of the type (one pack per slot), standing.
        const std::vector<u8>& pack = mech_motion_pack(type == 8 ? 7 : type, MechPack::ground);
        const u32 at = kBattleMotionArea + u32(slot) * 0x40000;
        EXPECT_LE(pack.size(), 0x40000u);
        if (!pack.empty()) std::memcpy(ee_ptr(at), pack.data(), pack.size());
        u->mot_pack = at;
        PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
        u->slow_factor = u->env_rate = u->time_rate = 1.0f;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
        u->near_enemy_dist = u->threat_dist = 10000.0f;
        u->entry_done = 1;
        u->obj.pos[0] = x;
        u->obj.pos[2] = z;
        u->obj.pos[3] = 1.0f;
        u->obj.pos[1] = GetFloorHit(u->obj.pos);
        std::memcpy(u->obj.old_pos, u->obj.pos, sizeof u->obj.pos);
        return u;
    }
    static bool traced(const std::string& line) {
        return std::find(g_frame_trace.begin(), g_frame_trace.end(), line) != g_frame_trace.end();
    }
    static s32 trace_index(const std::string& line) {
        const auto it = std::find(g_frame_trace.begin(), g_frame_trace.end(), line);
        return it == g_frame_trace.end() ? -1 : s32(it - g_frame_trace.begin());
    }
};
