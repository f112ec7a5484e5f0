// A machine for the effect families without the battle: the pools and move
// lists, the random sequences, a unit record posed at a place, a view, and
// the primitive buffer and ordering tables the draw routines fill. An update
// is the move pass of list 3 and, for each record asking to be drawn, its
// draw routine.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gmath.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/system_work.h"
#include "engine/dbuff.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/muzzle_flash.h"
#include "world/view_work.h"
#include "world/work.h"

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        WorkInitAll();
        RndInit();
        InitTmpSPR();
        N_InitMatrix();
        Otwork_setup();
        Ps2_w->draw_index = 0;
        Otwork_init();
        Prim_reset();
        Sys->space_stage = 0;
        Sys->stage_no = 0;
        Sys->split_screen = 0;
        keep_view = view_block;
        crr_view = &view_block.view[0];
        look_from(0, 0, -50);
        // Unit 0: a unit record with node n at (n, 10, 0), unturned.
        PlWork* u = pl_work(0);
        std::memset(static_cast<void*>(u), 0, sizeof(PlWork));
        u->obj.pool = -1;
        u->obj.alive = 1;
        u->cfg.team = 0;
        for (int n = 0; n < kPlNodes; n++) set_node(n, f32(n), 10.0f, 0.0f);
    }
    void TearDown() override { view_block = keep_view; }

    // A view whose camera stands at the eye and looks along +z (y down).
    static void look_from(f32 x, f32 y, f32 z) {
        ViewWork& v = *crr_view;
        const f32 wv[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {-x, y, -z, 1}};
        const f32 vs[4][4] = {{600, 0, 0, 0}, {0, 600, 0, 0}, {2048, 2048, 0, 1}, {0, 0, 16777215.0f, 0}};
        std::memcpy(v.world_view, wv, sizeof wv);
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) {
                f32 s = 0;
                for (int k = 0; k < 4; k++) s += wv[r][k] * vs[k][c];
                v.world_screen[r][c] = s;
            }
        std::memcpy(v.view_screen, vs, sizeof vs);
        v.eye[0] = x;
        v.eye[1] = y;
        v.eye[2] = z;
        v.eye[3] = 1;
    }

    static void set_node(int n, f32 x, f32 y, f32 z) {
        f32(*m)[4] = pl_work(0)->parts_mtx[n];
        std::memset(m, 0, 64);
        m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
        m[3][0] = x;
        m[3][1] = y;
        m[3][2] = z;
    }
    static ObjWork* unit0() { return &pl_work(0)->obj; }

    // One update of list 3, then the draw routines of the records that ask.
    static void update() {
        WorkMove(kEffectList);
        for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
            if (w->alive && w->trans_req == 1 && w->trans) w->trans(w);
        Prim_reset();
        Otwork_init();
    }
    static std::vector<ObjWork*> effects(u8 number = 0xff) {
        std::vector<ObjWork*> out;
        for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
            if (w->alive && (number == 0xff || w->number == number)) out.push_back(w);
        return out;
    }
    // Takes pool records until `left` are free; they stay taken.
    static void leave_free(s32 pool, s32 left) {
        s32& n = pool == 0 ? WorkFreeNum0 : WorkFreeNum1;
        while (n > left) ASSERT_NE(PulWk(pool), nullptr);
    }

    ViewBlock keep_view{};
};
