// Shapes for the pair tests, built by the real builders from rows in console
// memory, and the hit data of the test disc loaded as the start-up leaves it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"
#include "world/shape_test.h"
#include "world/work.h"

namespace hitkit {

struct V3 {
    f32 x, y, z;
};

inline void expect_near3(const f32* got, V3 want, f32 tol = 1e-4f) {
    EXPECT_NEAR(got[0], want.x, tol);
    EXPECT_NEAR(got[1], want.y, tol);
    EXPECT_NEAR(got[2], want.z, tol);
}

// Up to 32 shapes, each with its own entry, owner (a pool-1 set object at
// the shape's centre), matrix and collision row.
struct Kit {
    static constexpr u32 kRows = 0x01000000;
    static constexpr int kMax = 32;
    HitEntry entries[kMax];
    ObjWork owners[kMax];
    alignas(16) f32 mats[kMax][4][4];
    int n = 0;

    Kit() {
        std::memset(static_cast<void*>(entries), 0, sizeof entries);
        std::memset(static_cast<void*>(owners), 0, sizeof owners);
        std::memset(ee_ptr(kRows), 0, 80 * kMax);
    }

    struct Made {
        HitEntry* e;
        CollisionRow* row;
        f32 (*m)[4];
    };
    Made begin(u8 kind, u8 flags) {
        const int i = n++;
        HitEntry* e = &entries[i];
        ObjWork* o = &owners[i];
        o->alive = 1;
        o->pool = 1;
        o->kind = OBJ_SET;
        o->root = o;
        e->owner = o;
        e->root = o;
        e->shape.entry = e;
        e->shape.row = kRows + 80 * u32(i);
        CollisionRow* row = reinterpret_cast<CollisionRow*>(ee_ptr(e->shape.row));
        row->kind = kind;
        row->flags = flags;
        row->start = row->length = -1;
        f32(*m)[4] = mats[i];
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) m[r][c] = r == c ? 1.0f : 0.0f;
        e->shape.matrix = m;
        return {e, row, m};
    }
    HitShape* finish(Made k) {
        make_shape[k.row->kind](k.e);
        k.e->state = 1;
        k.e->active = 1;
        std::memcpy(k.e->owner->pos, k.e->shape.centre, 16);
        return &k.e->shape;
    }

    HitShape* sphere(V3 c, f32 r, u8 flags = kHitPush) {
        Made k = begin(HIT_SPHERE, flags);
        k.row->radius = r;
        k.m[3][0] = c.x;
        k.m[3][1] = c.y;
        k.m[3][2] = c.z;
        return finish(k);
    }
    // A box of half extents h turned by yaw (0x10000 a turn) about Y.
    HitShape* box(V3 c, V3 h, f32 yaw_rad = 0.0f, u8 flags = kHitPush) {
        Made k = begin(HIT_BOX, flags);
        k.row->size[0] = h.x;
        k.row->size[1] = h.y;
        k.row->size[2] = h.z;
        const f32 cs = std::cos(yaw_rad), sn = std::sin(yaw_rad);
        k.m[0][0] = cs;
        k.m[0][2] = -sn;
        k.m[2][0] = sn;
        k.m[2][2] = cs;
        k.m[3][0] = c.x;
        k.m[3][1] = c.y;
        k.m[3][2] = c.z;
        return finish(k);
    }
    HitShape* face(V3 q0, V3 q1, V3 q2, V3 q3, f32 t, u8 flags = kHitPush) {
        Made k = begin(HIT_FACE, flags);
        k.row->thickness = t;
        const V3 q[4] = {q0, q1, q2, q3};
        f32* dst[4] = {k.row->centre, k.row->q1, k.row->q2, k.row->q3};
        for (int i = 0; i < 4; i++) {
            dst[i][0] = q[i].x;
            dst[i][1] = q[i].y;
            dst[i][2] = q[i].z;
            dst[i][3] = 1.0f;
        }
        return finish(k);
    }
    HitShape* capsule(V3 a, V3 b, f32 r, u8 flags = kHitPush) {
        Made k = begin(HIT_CAPSULE, flags);
        k.row->centre[0] = (a.x + b.x) / 2;
        k.row->centre[1] = (a.y + b.y) / 2;
        k.row->centre[2] = (a.z + b.z) / 2;
        k.row->size[0] = (b.x - a.x) / 2;
        k.row->size[1] = (b.y - a.y) / 2;
        k.row->size[2] = (b.z - a.z) / 2;
        k.row->cpsl_radius = r;
        return finish(k);
    }
};

// The disc's hit pack in the hit regions, checked as the start-up does.
inline void load_disc_hit_data() {
    static const std::vector<u8> col = kxtools::hit_collision_blocks(), atk = kxtools::hit_attack_blocks();
    std::memcpy(ee_ptr(kHitCollisionArea), col.data(), col.size());
    std::memcpy(ee_ptr(kHitAttackArea), atk.data(), atk.size());
    AddHitOffset();
}

inline void set_identity(f32 (*m)[4], f32 x, f32 y, f32 z) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) m[r][c] = r == c ? 1.0f : 0.0f;
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

// A mech in slot `slot` set up for hits: block 0, every node at (x, y, z).
inline PlWork* hit_unit(int slot, f32 x, f32 y, f32 z) {
    PlWork* u = pl_work(slot);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->cfg.slot = u8(slot);
    u->cfg.slot_bit = u8(1 << slot);
    ObjWork& o = u->obj;
    o.alive = 1;
    o.pool = -1;
    o.kind = OBJ_MECH;
    o.phase = PHASE_MAIN;
    o.root = &o;
    o.root_slot = u8(slot);
    o.atck_mask = 0x80;
    o.defence_mask = 0xf0;
    o.pos[0] = x;
    o.pos[1] = y;
    o.pos[2] = z;
    PlCollisionInit(&o, 0);
    PlAtckDataInit(&o, 0);
    for (auto& m : u->parts_mtx) set_identity(m, x, y, z);
    u->mot_u.rate = 1.0f;
    return u;
}

}  // namespace hitkit
