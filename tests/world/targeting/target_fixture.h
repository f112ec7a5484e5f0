// Unit records, cameras and damage-stack entries for the targeting tests: a
// cleared console, five unit records that can be placed, a main camera per
// slot looking down -z from its unit (identity view turned as asked), and
// target shapes registered in the previous hit pass's damage stack.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "engine/dbuff.h"
#include "tests/common/console_reset.h"
#include "opponents/em_ai.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"

inline std::vector<std::string> g_target_trace;
inline void target_trace_sink(TraceKind, const char* text) { g_target_trace.push_back(text); }

class TargetTest : public ::testing::Test {
protected:
    static constexpr u32 kRows = 0x01000000;
    static constexpr int kMax = 32;
    HitEntry entries[kMax];
    ObjWork objs[kMax];
    int n_entries = 0;
    int n_objs = 0;

    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        N_InitMatrix();
        std::memset(static_cast<void*>(entries), 0, sizeof entries);
        std::memset(static_cast<void*>(objs), 0, sizeof objs);
        std::memset(ee_ptr(kRows), 0, 80 * kMax);
        HitDbi = 0;
        DamgStackPtr[0] = DamgStackPtr[1] = 0;
        for (auto& c : CameraWork) {
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 4; k++) c.view[r][k] = c.mtx[r][k] = r == k ? 1.0f : 0.0f;
            c.eye[0] = c.eye[1] = c.eye[2] = 0.0f;
        }
        g_target_trace.clear();
        kx_trace_sink = target_trace_sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }

    // A mech of type 0 in a slot, facing -z (yaw 0x8000) at `pos`, its bones
    // all at its position; the slot's camera looks down -z from it.
    static PlWork* unit(int slot, u8 team, f32 x = 0.0f, f32 y = 0.0f, f32 z = 0.0f, u8 kind = OBJ_MECH) {
        PlWorkInit1(slot);
        PlWork* u = pl_work(slot);
        u->obj.alive = 1;
        u->obj.kind = kind;
        u->obj.team = team;
        u->obj.phase = PHASE_MAIN;
        u->obj.root = &u->obj;
        u->obj.search_class = kind == OBJ_MECH ? 15 : kind == OBJ_BRONTAR ? 14 : 12;
        u->cfg.unit_type = kind == OBJ_MECH ? 0 : kind == OBJ_BRONTAR ? 0x20 : 0x30;
        u->cfg.team = team;
        u->cfg.sight_scale = kind == OBJ_BATTLESHIP ? 0.0f : 1.4f;
        u->lock_range = 600.0f;
        u->lock_range_stance = 750.0f;
        u->lock_on_sw = 0;
        u->obj.ang[1] = 0x8000;
        place(u, x, y, z);
        WorkTeamSet();   // the team lists the near-enemy searches walk
        return u;
    }
    static void place(PlWork* u, f32 x, f32 y, f32 z) {
        u->obj.pos[0] = x, u->obj.pos[1] = y, u->obj.pos[2] = z, u->obj.pos[3] = 1.0f;
        const f32 s = gSin(u->obj.ang[1]), c = gCos(u->obj.ang[1]);
        for (auto& m : u->parts_mtx) {
            std::memset(m, 0, sizeof m);
            // Row 0 the unit's +x, row 2 its front (yaw about Y).
            m[0][0] = c, m[0][2] = -s;
            m[1][1] = 1.0f;
            m[2][0] = s, m[2][2] = c;
            m[3][0] = x, m[3][1] = y, m[3][2] = z, m[3][3] = 1.0f;
        }
        CameraWork[u->cfg.slot].view[3][0] = -x;
        CameraWork[u->cfg.slot].view[3][1] = -y;
        CameraWork[u->cfg.slot].view[3][2] = -z;
        CameraWork[u->cfg.slot].eye[0] = x, CameraWork[u->cfg.slot].eye[1] = y, CameraWork[u->cfg.slot].eye[2] = z;
    }

    // A target shape (flags 0x82 unless given) of `owner` on `bone` at a
    // world centre, appended to the previous pass's damage stack.
    HitEntry* shape(ObjWork* owner, u8 bone, f32 x, f32 y, f32 z, u8 flags = 0x82) {
        const int i = n_entries++;
        HitEntry* e = &entries[i];
        e->owner = owner;
        e->root = owner ? owner->root : nullptr;
        e->state = e->active = 1;
        e->shape.entry = e;
        e->shape.row = kRows + 80 * u32(i);
        CollisionRow* row = reinterpret_cast<CollisionRow*>(ee_ptr(e->shape.row));
        row->kind = HIT_SPHERE;
        row->flags = flags;
        row->node = bone;
        e->shape.kind = HIT_SPHERE;
        e->shape.radius = 5.0f;
        e->shape.centre[0] = x, e->shape.centre[1] = y, e->shape.centre[2] = z, e->shape.centre[3] = 1.0f;
        const int b = HitDbi ^ 1;
        DamgStack[b][DamgStackPtr[b]++] = e;
        return e;
    }
    // A non-unit object (a set object, a small enemy ...).
    ObjWork* object(u8 kind, u8 team, s8 cls) {
        ObjWork* o = &objs[n_objs++ % kMax];
        std::memset(static_cast<void*>(o), 0, sizeof *o);
        o->alive = 1;
        o->pool = 1;
        o->kind = kind;
        o->team = team;
        o->phase = PHASE_MAIN;
        o->root = o;
        o->search_class = cls;
        return o;
    }
};
