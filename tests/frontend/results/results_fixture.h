// The result overlays on their own: clean system, unit and object records,
// a trace sink that keeps every line, and one frame = one pass of move list 5.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/dbuff.h"
#include "tests/common/console_reset.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/result.h"
#include "frontend/result_work.h"
#include "services/pad.h"
#include "unit/pl_work.h"
#include "world/work.h"

inline std::vector<std::string>& results_trace_lines() {
    static std::vector<std::string> lines;
    return lines;
}

class ResultsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        WorkInitAll();
        RndInit();
        std::memset(Tsw, 0, sizeof Tsw);
        for (u8& o : Sys->result_order) o = 255;
        for (s8& p : Sys->result_pic) p = -1;
        std::memset(cock04_scroll_ok, 0, sizeof cock04_scroll_ok);
        std::memset(cock04_scroll_pos, 0, sizeof cock04_scroll_pos);
        std::memset(cock04_ud_flag, 0, sizeof cock04_ud_flag);
        Sys2->game_kind = 0;
        Sys2->time_limit_no = 2;   // 180 s, none used
        Sys->time_sec = 180;
        Sys->time_frames = 180 * 60;
        results_trace_lines().clear();
        kx_trace_update_end = nullptr;
        kx_trace_sink = [](TraceKind, const char* text) { results_trace_lines().emplace_back(text); };
    }
    void TearDown() override { kx_trace_sink = nullptr; }

public:
    void frame() { WorkMove(kResultList); }

    // The live element of a type and page side, null when none.
    ObjWork* element(int type, int param) {
        for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next)
            if (w->alive && w->type == type && w->param[0] == param && w->phase <= PHASE_MAIN) return w;
        return nullptr;
    }

    // The result copy of a unit: the six destroyed counts (first group), shots
    // and hits, losses, and the side's losses.
    void stats(int slot, std::initializer_list<int> destroyed, int hits, int shots, int lost, int side_lost, int team) {
        PlWork* u = pl_work(slot);
        int i = 0;
        for (int d : destroyed) u->res_destroyed[0][i++] = s8(d);
        u->res_hits = s16(hits);
        u->res_attacks = s16(shots);
        u->res_kills = s16(lost);
        u->cfg.team = u8(team);
        Sys->side_destroyed[team] = s8(side_lost);
    }

    int sounds(int n) {
        const std::string key = "sound " + std::to_string(n) + " ";
        int c = 0;
        for (const std::string& l : results_trace_lines())
            if (l.find(key) != std::string::npos) c++;
        return c;
    }

    std::string trace_text() {
        std::string s;
        for (const std::string& l : results_trace_lines()) s += l + "\n";
        return s;
    }

    void draw(ObjWork* w) {
        Prim_reset();
        w->trans(w);
    }
};
