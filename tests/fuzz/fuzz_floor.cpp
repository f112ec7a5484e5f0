// A floor grid file of any bytes in the stage's floor buffer. The set-up
// takes it or refuses it; a grid it publishes is then asked every query over
// a lattice of points across its field: heights, normals, slopes, slides,
// casts between the points, walls against unit and object spheres, the slope
// fit and the floor light.
#include <cstdint>
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/obj_work.h"

namespace {

// Row storage for the spheres, 80 bytes per id: id 1 sits at 0x01000050, id 4 at 0x01000140. An
// entry keeps only its row's address, so two live spheres need different ids.
constexpr u32 kRowAt = 0x01000000;

// Takes a hit entry for w through PulHit and fills its shape by hand, with the row written first.
// Gives null when no entry comes back. The previous centre lies 3 higher in y, so the sphere
// counts as having moved down.
HitEntry* sphere_on(ObjWork* w, const f32* c, f32 r, u8 id) {
    CollisionRow* row = reinterpret_cast<CollisionRow*>(ee_ptr(kRowAt + 80 * id));
    std::memset(row, 0, sizeof *row);
    row->kind = HIT_SPHERE;
    row->flags = kHitPush | (id & 1 ? kHitBody : 0);
    HitEntry* e = PulHit(w, id);
    if (!e) return nullptr;
    e->shape.row = kRowAt + 80 * id;
    e->shape.radius = r;
    std::memcpy(e->shape.centre, c, 16);
    std::memcpy(e->shape.prev_centre, c, 16);
    e->shape.prev_centre[1] += 3;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    constexpr u32 kRoom = 0x80000;
    if (size > kRoom) size = kRoom;
    // The whole room is zeroed first, so a short input is followed by zeros and not by the tail of
    // a longer earlier one.
    std::memset(ee_ptr(kStageFloorArea), 0, kRoom);
    if (size) std::memcpy(ee_ptr(kStageFloorArea), data, size);
    Sys->floor_data = 0;
    Sys->space_stage = 0;
    StageHitInit(kStageFloorArea);
    const StageHitData* g = floor_grid();
    if (!g) return 0;

    HitInitAll();
    PlWork* u = pl_work(0);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->obj.pool = -1;
    u->obj.alive = 1;
    u->time_rate = 1.0f;
    u->ceil_y = 1000.0f;
    static ObjWork obj;
    std::memset(static_cast<void*>(&obj), 0, sizeof obj);
    obj.pool = 1;
    obj.alive = 1;

    // A cell is 15 units wide and the lattice keeps 8 units off each edge: with nx 10, w is 150
    // and x runs from origin_x + 8 to origin_x + 142.
    const f32 w = 15.0f * f32(g->nx), d = 15.0f * f32(g->nz);
    constexpr int kSteps = 6;
    f32 pts[kSteps + 1][kSteps + 1][4];
    for (int i = 0; i <= kSteps; i++)
        for (int j = 0; j <= kSteps; j++) {
            f32* p = pts[i][j];
            p[0] = g->origin_x + 8.0f + (w - 16.0f) * f32(i) / kSteps;
            p[2] = g->origin_z + 8.0f + (d - 16.0f) * f32(j) / kSteps;
            // Heights spread from -50 to 50 in steps of 10; i 1, j 2 gives 13 % 11 = 2, so -30.
            p[1] = f32((i * 7 + j * 3) % 11) * 10.0f - 50.0f;
            p[3] = 1.0f;
        }
    const f32 feet[4][4] = {{2.6f, 0, 1.61f, 1}, {-2.6f, 0, 1.61f, 1}, {2.6f, 0, -3.46f, 1}, {-2.6f, 0, -3.46f, 1}};
    volatile f32 sink = 0;
    for (int i = 0; i <= kSteps; i++)
        for (int j = 0; j <= kSteps; j++) {
            const f32* p = pts[i][j];
            f32 n[4], h = 0, hit[4], off[4];
            s32 angle = 0;
            sink = sink + GetFloorHit(p) + GetFloorIntensity(p, &h);
            GetFloorVec(&obj, p, n);
            GetFloorAngle2(p, &angle, &h, &obj);
            // The partner point wraps round the lattice: i 5, j 4 pairs with 1, 2. Neither shift
            // is a multiple of 7, so p and q are never the same point.
            const f32* q = pts[(i + 3) % (kSteps + 1)][(j + 5) % (kSteps + 1)];
            GetFloorHit2(p, q, hit);
            KageFloorHit(&obj, p, q, hit, n);
            // A unit with two push spheres, sliding, walled and fitted.
            HitInitAll();
            // HitInitAll has just reset the entries, so the old list head must not be followed.
            u->obj.hit_list = nullptr;
            std::memcpy(u->obj.pos, p, 16);
            // The type runs from 0 to 36, so the Brontar kind comes up only at i 6 with j 2 or
            // more.
            u->cfg.unit_type = u8((i * 5 + j) % 0x40);
            u->obj.kind = u->cfg.unit_type >= 0x20 ? OBJ_BRONTAR : OBJ_MECH;
            u->air_state = s8(j & 1);
            sphere_on(&u->obj, p, 4.0f + f32(i), 1);
            sphere_on(&u->obj, q, 2.0f, 2);
            GetFloorSlide(&u->obj, off, 1);
            GetWallHit(&u->obj, off, 1);
            Slope_Set(&u->obj, feet);
            obj.hit_list = nullptr;
            std::memcpy(obj.pos, p, 16);
            sphere_on(&obj, p, 5.0f, 4);
            WorkWallHit(&obj);
            PushHitWork(&u->obj);
            while (obj.hit_list) PshHit(obj.hit_list);
        }
    (void)sink;
    return 0;
}
