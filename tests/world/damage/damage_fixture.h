// Units and hit entries for the hit resolution and damage tests: unit records
// set up as the battle leaves them, attack rows and collision rows in console
// memory, hand-built entries, and the trace of the requests made.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/nando_work.h"
#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "tools/lib/hit_write.h"
#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "tests/common/console_reset.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "world/hit_check.h"
#include "world/hit_resolve.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/shape_test.h"
#include "world/work.h"

namespace dmgkit {

inline std::vector<std::string>* trace_lines = nullptr;
inline void sink(TraceKind kind, const char* text) {
    if (trace_lines && kind == TraceKind::kEvent) trace_lines->push_back(text);
}

// The first trace line starting with the prefix, or "".
inline std::string find(const std::vector<std::string>& t, const std::string& prefix) {
    for (const auto& l : t)
        if (l.rfind(prefix, 0) == 0) return l;
    return "";
}

// The bytes of a record's hit tail, compared with the expected record; the
// failure names the first differing offset.
inline void expect_tail(const ObjWork& got, const ObjWork& want, const char* what) {
    const u8* g = reinterpret_cast<const u8*>(&got);
    const u8* w = reinterpret_cast<const u8*>(&want);
    for (std::size_t i = kObjHeaderSize; i < kObjTailAt; i++)
        if (g[i] != w[i]) {
            ADD_FAILURE() << what << ": hit-tail byte +0x" << std::hex << i << " is 0x" << int(g[i]) << ", want 0x"
                          << int(w[i]);
            return;
        }
}

class Kit : public ::testing::Test {
protected:
    static constexpr u32 kAtck = 0x01100000;    // attack block
    static constexpr u32 kRows = 0x01108000;    // collision rows
    static constexpr int kMax = 16;

    HitEntry entries[kMax];
    ObjWork objects[kMax];    // pool-1 records (shells, parts, set objects)
    alignas(16) f32 mats[kMax][4][4];
    int n_entries = 0, n_objects = 0;
    std::vector<std::string> trace;

    void SetUp() override {
        kx_test_console_reset();
        std::memset(&SystemWork_, 0, sizeof SystemWork_);
        std::memset(&SystemWork2_, 0, sizeof SystemWork2_);
        std::memset(static_cast<void*>(&NandoWork), 0, sizeof NandoWork);
        std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
        std::memset(static_cast<void*>(entries), 0, sizeof entries);
        std::memset(static_cast<void*>(objects), 0, sizeof objects);
        std::memset(keep_vital, 0, sizeof keep_vital);
        for (f32& c : StageWork.stage_centre) c = 0.0f;
        n_entries = n_objects = 0;
        trace.clear();
        N_InitMatrix();
        WorkInitAll();
        HitInitAll();
        HitCheckReset();
        PlayerWorkInit();
        Sys2->game_kind = 1;      // free battle
        Sys2->progress = 107;
        Sys->damage_level = 2;
        Sys->opt_timer = 2;
        for (SideGauge& g : Sys->gauge) g.gauge_full = g.gauge_now = 1000;
        NandoWork.side_level[0] = NandoWork.side_level[1] = 8;
        set_points[0][0] = set_points[0][1] = set_points[0][2] = 0.0f;
        trace_lines = &trace;
        kx_trace_sink = sink;
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        trace_lines = nullptr;
    }

    // A unit on the field: kind by type, its own root, full vital kept.
    PlWork* unit(int slot, u8 type, u8 team, u8 cpu, s8 level = 8) {
        PlWork* u = pl_work(slot);
        ObjWork& o = u->obj;
        o.alive = 1;
        o.phase = PHASE_MAIN;
        o.kind = type < 0x20 ? OBJ_MECH : type < 0x30 ? OBJ_BRONTAR : OBJ_BATTLESHIP;
        o.root = &o;
        o.root_slot = u8(slot);
        o.root_cpu = cpu;
        o.root_kind = o.kind;
        o.root_bank = 0;
        o.team = team;
        o.atck_mask = 0x80;
        o.defence_mask = 0xf0;
        o.vital = o.vital_max = o.vital_shown = 500;
        o.pos[3] = 1.0f;
        u->cfg.unit_type = type;
        u->cfg.team = team;
        u->cfg.cpu_pilot = cpu;
        u->cfg.unit_level = level;
        u->armor_max = 30;
        o.stagger = 30;
        u->guard_limit = 20;
        u->time_rate = 1.0f;
        keep_vital[slot] = 500;
        return u;
    }
    // A pool-1 object owned by a root (a part, a shell, a set object).
    ObjWork* object(u8 kind, ObjWork* root, u8 team) {
        ObjWork* o = &objects[n_objects++];
        o->alive = 1;
        o->pool = 1;
        o->kind = kind;
        o->phase = PHASE_MAIN;
        o->root = root ? root : o;
        o->root_slot = root ? root->root_slot : 0;
        o->root_cpu = root ? root->root_cpu : 1;
        o->root_kind = root ? root->kind : kind;
        o->team = team;
        return o;
    }
    AtckRow* row(int param) { return reinterpret_cast<AtckRow*>(ee_ptr(atck_row_addr(kAtck, u32(param)))); }
    // An entry of an owner: attack parameter, collision row flags and node,
    // a sphere at the centre.
    HitEntry* entry(ObjWork* owner, u8 flags, int param = 1, f32 x = 0, f32 y = 0, f32 z = 0, f32 radius = 5,
                    u8 node = 2) {
        const int i = n_entries++;
        HitEntry* e = &entries[i];
        e->owner = owner;
        e->root = owner->root ? owner->root : owner;
        e->atck_block = kAtck;
        e->atck_param = u8(param);
        e->state = 1;
        e->active = 1;
        e->shape.entry = e;
        e->shape.kind = HIT_SPHERE;
        e->shape.row = kRows + 80 * u32(i);
        CollisionRow* r = reinterpret_cast<CollisionRow*>(ee_ptr(e->shape.row));
        std::memset(r, 0, sizeof *r);
        r->kind = HIT_SPHERE;
        r->flags = flags;
        r->node = node;
        r->radius = radius;
        for (int a = 0; a < 4; a++)
            for (int b = 0; b < 4; b++) mats[i][a][b] = a == b ? 1.0f : 0.0f;
        e->shape.matrix = mats[i];
        e->shape.centre[0] = e->shape.prev_centre[0] = x;
        e->shape.centre[1] = e->shape.prev_centre[1] = y;
        e->shape.centre[2] = e->shape.prev_centre[2] = z;
        e->shape.centre[3] = e->shape.prev_centre[3] = 1.0f;
        e->shape.radius = radius;
        return e;
    }
    // The stage-2 dome as the stage set-up places it: set object type 0,
    // number 0, the dome pair of the disc's hit pack (block 0x19), in
    // dome_obj. The disc's hit data is loaded into the hit regions first.
    ObjWork* stage2_dome(f32 x, f32 y, f32 z) {
        static const std::vector<u8> col = kxtools::hit_collision_blocks(), atk = kxtools::hit_attack_blocks();
        std::memcpy(ee_ptr(kHitCollisionArea), col.data(), col.size());
        std::memcpy(ee_ptr(kHitAttackArea), atk.data(), atk.size());
        AddHitOffset();
        ObjWork* d = PulWork(1, 0, 1);
        d->alive = 1;
        d->kind = OBJ_SET;
        d->number = 0;
        d->type = 0;
        d->phase = PHASE_MAIN;
        d->root = d;
        d->team = 0xff;
        d->defence_mask = 0xe0;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) d->mtx[i][j] = i == j ? 1.0f : 0.0f;
        d->pos[0] = d->mtx[3][0] = x;
        d->pos[1] = d->mtx[3][1] = y;
        d->pos[2] = d->mtx[3][2] = z;
        PlCollisionInit(d, 0x19);
        ObjHitSet(d, kxtools::kHitDomeList);
        Sys->dome_obj = d;
        return d;
    }
    // A plain damage row: damage, classes 0, direction mode 2.
    AtckRow* plain_row(int param, u8 damage, u8 impact = 10) {
        AtckRow* r = row(param);
        std::memset(r, 0, sizeof *r);
        r->damage = damage;
        r->impact = impact;
        r->hit_stop = 4;
        r->dir_mode = 2;
        r->hit_sound = 1;
        return r;
    }
};

}  // namespace dmgkit
