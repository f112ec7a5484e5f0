// The floor grid of stage 0 on the test disc (tools/lib/floor_write): the
// field, the floor choice and its tie rules, slopes and slides, casts, the
// slope fit, the floor light and the wall hits; the checks of a loaded grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/load_map.h"
#include "tools/lib/floor_write.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/obj_work.h"

namespace {

using kxtools::floor_landmarks;

void publish(const std::vector<u8>& b) {
    std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
    std::memcpy(ee_ptr(kStageFloorArea), b.data(), b.size());
    StageHitInit(kStageFloorArea);
}

class Floor : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        system_work_clear_from(kSysBlockGame);
        publish(kxtools::stage_floor(0));
        ASSERT_NE(floor_grid(), nullptr);
        std::memset(static_cast<void*>(&obj), 0, sizeof obj);
        obj.pool = 1;
        obj.alive = 1;
    }
    void TearDown() override { kx_log_set_quiet(false); }

    // A ground unit in slot 0 at (x, y, z).
    static PlWork* unit(f32 x, f32 y, f32 z, u8 type = 0) {
        PlWork* u = pl_work(0);
        std::memset(static_cast<void*>(u), 0, sizeof *u);
        u->obj.pool = -1;
        u->obj.alive = 1;
        u->obj.kind = type < 0x20 ? OBJ_MECH : type < 0x30 ? OBJ_BRONTAR : OBJ_BATTLESHIP;
        u->cfg.unit_type = type;
        u->obj.pos[0] = x;
        u->obj.pos[1] = y;
        u->obj.pos[2] = z;
        u->time_rate = 1.0f;
        u->ceil_y = 10000.0f;
        return u;
    }
    ObjWork obj;
};

TEST_F(Floor, TheFieldKeepsItsMarginOnEverySide) {
    const auto& L = floor_landmarks();
    const f32 lo = L.origin + 8.0f, hi = L.origin + 15.0f * f32(L.cells) - 8.0f, mid = 968.0f;
    struct Case {
        f32 x, z;
        s32 in;
    } cases[] = {{lo, mid, 1}, {mid, lo, 1}, {std::nextafter(lo, 0.0f), mid, 0}, {mid, std::nextafter(lo, 0.0f), 0},
                 {hi, mid, 0}, {mid, hi, 0}, {std::nextafter(hi, 0.0f), mid, 1}, {mid, std::nextafter(hi, 0.0f), 1}};
    for (const Case& c : cases) {
        const f32 p[4] = {c.x, 1e6f, c.z, 1};
        EXPECT_EQ(field_in_check(p), c.in) << c.x << " " << c.z;
    }
    // Outside the field a query gives the point's own height.
    const f32 out[4] = {hi, 7.5f, mid, 1};
    EXPECT_EQ(GetFloorHit(out), 7.5f);
}

TEST_F(Floor, TheNearestFloorToTheQueryHeightWins) {
    const auto& L = floor_landmarks();
    const f32 x = (L.bridge[0] + L.bridge[1]) / 2, z = (L.bridge[2] + L.bridge[3]) / 2;
    const f32 half = (L.bridge_y + L.ground_y) / 2;
    struct Case {
        f32 y, floor;
    } cases[] = {{L.bridge_y + 0.5f, L.bridge_y}, {L.ground_y + 0.5f, L.ground_y}, {half, L.ground_y},
                 {L.ground_y - 30, L.ground_y}, {L.bridge_y + 50, L.bridge_y}};
    for (const Case& c : cases) {
        const f32 p[4] = {x, c.y, z, 1};
        EXPECT_EQ(GetFloorHit(p), c.floor) << "query at " << c.y;
    }
    // Halfway the first listed of the two counts: the ground comes first.
    const f32 p[4] = {x, half, z, 1};
    const u32* l = get_tbl_adrs(p);
    EXPECT_EQ(floor_face(l[0])->v[0][1], L.ground_y);
    // A face whose normal does not point up is never a floor: under the
    // vertical wall the ground is found.
    const f32 w[4] = {(L.vwall_x0 + L.vwall_x1) / 2, 30, L.vwall_z, 1};
    EXPECT_EQ(GetFloorHit(w), L.ground_y);
}

// A point on an edge whose two edge products come out as neighbouring
// floats lies inside (the edge value counts as 0), also where the raw
// difference of the products would put it outside; so does a point whose
// products are equal. The points are searched along the edges of the floors.
TEST_F(Floor, APointOnASharedEdgeWithNeighbouringProductsIsInside) {
    const StageHitData* g = floor_grid();
    std::vector<const FloorFace*> faces;
    for (s32 c = 0; c < g->nx * g->nz; c++) {
        const u32* l = reinterpret_cast<const u32*>(ee_ptr(Sys->floor_data + ee_ld32(ee_ptr(Sys->floor_data + g->cells + 4 * u32(c)))));
        for (; *l != kFloorListEnd; l++) {
            const FloorFace* f = floor_face(*l);
            if (f->n[1] > 0 && std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
        }
    }
    int neighbours = 0, against_sign = 0, exact = 0;
    for (const FloorFace* f : faces) {
        const f32* A = f->v[0];
        const f32* B = f->v[1];
        const f32* C = f->v[2];
        const f32 D = (B[2] - A[2]) * (C[0] - A[0]) - (B[0] - A[0]) * (C[2] - A[2]);
        for (int e = 0; e < 3; e++) {
            const f32* U = f->v[e];
            const f32* V = f->v[(e + 1) % 3];
            for (int k = 1; k < 2000; k++) {
                const f32 t = f32(k) / 2000.0f;
                const f32 px = U[0] + (V[0] - U[0]) * t, pz0 = U[2] + (V[2] - U[2]) * t;
                for (f32 dz : {-1.0f, 0.0f, 1.0f}) {
                    const f32 p[4] = {px, 0, dz == 0 ? pz0 : std::nextafter(pz0, pz0 + dz * 1000), 1};
                    const f32 a = (U[2] - p[2]) * (V[0] - p[0]), b = (U[0] - p[0]) * (V[2] - p[2]);
                    s32 ia, ib;
                    std::memcpy(&ia, &a, 4);
                    std::memcpy(&ib, &b, 4);
                    if (a == b) {
                        exact++;
                        EXPECT_EQ(NormalClipZX(p, f), 1);
                    }
                    if (ia - ib != 1 && ib - ia != 1) continue;
                    neighbours++;
                    against_sign += D * (a - b) < 0.0f;
                    EXPECT_EQ(NormalClipZX(p, f), 1) << p[0] << " " << p[2];
                }
            }
        }
    }
    EXPECT_GT(neighbours, 0);
    EXPECT_GT(against_sign, 0);
    EXPECT_GT(exact, 0);
}

TEST_F(Floor, FootHeightsAreCappedFiveAboveTheRecord) {
    const f32 p[4] = {1200, 0, 1200, 1};
    obj.pos[1] = -10;
    EXPECT_EQ(GetFloorHitFoot(&obj, p), -5.0f);   // the floor (2) lies 12 above the record
    obj.pos[1] = -4;
    EXPECT_EQ(GetFloorHitFoot(&obj, p), 1.0f);    // 6 above: capped at 5
    obj.pos[1] = 0;
    EXPECT_EQ(GetFloorHitFoot(&obj, p), 2.0f);
}

TEST_F(Floor, SlopeAnglesOfTheRamp) {
    const auto& L = floor_landmarks();
    const f32 x = (L.ramp[0] + L.ramp[1]) / 2, z = (L.ramp[2] + L.ramp[3]) / 2;
    f32 on[4] = {x, 0, z, 1};
    on[1] = L.ground_y + (x - L.ramp[0]) * std::tan(30.0f * 3.14159265f / 180.0f);
    on[1] = GetFloorHit(on);
    s32 angle = -1;
    f32 h = -1;
    EXPECT_EQ(GetFloorAngle2(on, &angle, &h, &obj), 0);
    EXPECT_NEAR(angle, 0x1555, 1);
    EXPECT_EQ(h, on[1]);
    const f32 above[4] = {x, on[1] + 1, z, 1};
    EXPECT_EQ(GetFloorAngle2(above, &angle, &h, &obj), 1);
    EXPECT_EQ(angle, 0);
    const f32 below[4] = {x, on[1] - 1, z, 1};
    EXPECT_EQ(GetFloorAngle2(below, &angle, &h, &obj), 0);
    EXPECT_NEAR(angle, 0x1555, 1);
    f32 n[4] = {9, 9, 9, 9};
    EXPECT_EQ(GetFloorVec(&obj, on, n), 1);
    EXPECT_NEAR(n[0], -0.5f, 1e-5f);
    EXPECT_NEAR(n[1], 0.8660254f, 1e-5f);
    const f32 outside[4] = {100, 0, 100, 1};
    EXPECT_EQ(GetFloorAngle2(outside, &angle, &h, &obj), -1);
    EXPECT_EQ(GetFloorVec(&obj, outside, n), 0);
    EXPECT_EQ(n[1], 1.0f);
}

TEST_F(Floor, SlidesDownTheSteepSlopeByUnitType) {
    const auto& L = floor_landmarks();
    struct Case {
        u8 type;
        f32 k;
    } cases[] = {{0x00, 0.28672f}, {0x11, 7168.0f / 10000.0f * 2.0f}, {0x30, 0.0f}};   // battleships do not slide
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const f32 x = (L.slope[0] + L.slope[1]) / 2;
        const f32 rise = std::tan((0x1C00 + 0.5f) * 6.2831853f / 65536.0f);
        PlWork* u = unit(x, L.ground_y + (x - L.slope[0]) * rise, (L.slope[2] + L.slope[3]) / 2, c.type);
        u->obj.pos[1] = GetFloorHit(u->obj.pos);   // exactly on it
        f32 n[4];
        GetFloorVec(&u->obj, u->obj.pos, n);
        s32 angle;
        check_angle(n, &angle);
        EXPECT_EQ(angle, 0x1C00);
        const f32 before[3] = {u->obj.pos[0], u->obj.pos[1], u->obj.pos[2]};
        f32 off[4];
        EXPECT_EQ(GetFloorSlide(&u->obj, off, 1), 0);
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(off[j], c.k * n[1] * n[j], 2e-5f) << j;
            EXPECT_FLOAT_EQ(u->obj.pos[j], before[j] + off[j]) << j;
        }
        if (c.k > 0) {
            EXPECT_LT(off[0], 0.0f);   // down the slope, which rises along +X
        }
    }
    // In the air a unit does not slide; on a gentle floor it stays.
    PlWork* u = unit(1200, 30, 1200);
    f32 off[4];
    EXPECT_EQ(GetFloorSlide(&u->obj, off, 1), 1);
    u->obj.pos[1] = 2;
    EXPECT_EQ(GetFloorSlide(&u->obj, off, 1), 0);
    EXPECT_EQ(u->obj.pos[0], 1200.0f);
}

TEST_F(Floor, CastsFindTheFirstCrossing) {
    const auto& L = floor_landmarks();
    struct Case {
        const char* what;
        f32 a[4], b[4];
        s32 result;   // of GetFloorHit2
        f32 hit[3];
        s32 shadow;   // KageFloorHit lifts its start 0.1 over the floor under it
    } cases[] = {
        {"down through the ground", {1200, 12, 1200, 1}, {1200, -8, 1200, 1}, 0, {1200, 2, 1200}, 1},
        {"up from the plane: the crossing is its start", {1200, 2, 1200, 1}, {1200, 12, 1200, 1}, 1, {}, 0},
        {"down from the plane", {1200, 2, 1200, 1}, {1200, -12, 1200, 1}, 1, {}, 1},
        {"both ends under the floor: hit at A", {1200, -1, 1200, 1}, {1210, -5, 1205, 1}, 0, {1200, -1, 1200}, 1},
        {"both above", {1200, 12, 1200, 1}, {1260, 3, 1200, 1}, 1, {}, 0},
        {"two floors in one cell: the nearer", {1007, 30, 602, 1}, {1007, -5, 602, 1}, 0, {1007, L.bridge_y, 602}, 1},
        {"a slanted cast over several cells", {1150, 20, 1150, 1}, {1190, -20, 1170, 1}, 0, {1168, 2, 1159}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f32 hit[4] = {0, 0, 0, 0};
        EXPECT_EQ(GetFloorHit2(c.a, c.b, hit), c.result);
        if (c.result == 0) {
            for (int j = 0; j < 3; j++) EXPECT_NEAR(hit[j], c.hit[j], 1e-3f) << j;
        }
        f32 n[4] = {0, 0, 0, 0};
        EXPECT_EQ(KageFloorHit(&obj, c.a, c.b, hit, n), c.shadow);
        if (c.shadow) {
            EXPECT_EQ(n[1], 1.0f);
        }
    }
    const f32 a[4] = {100, 5, 100, 1}, b[4] = {1200, 5, 1200, 1};
    f32 hit[4];
    EXPECT_EQ(GetFloorHit2(a, b, hit), -1);
}

TEST_F(Floor, ACastStopsAfterTheFirstCellWithAHit) {
    // A floor at -20 listed in the start's cell and crossed far along the
    // cast, and a floor at 10 only in the next cell, crossed nearer.
    kxtools::FloorDesc d;
    d.nx = d.nz = 4;
    d.tris.push_back({{{0, -20, 0}, {0, -20, 40}, {80, -20, 0}}});
    d.tris.push_back({{{16, 10, 5}, {16, 10, 14}, {29, 10, 5}}});
    publish(kxtools::floor_write(d));
    const f32 a[4] = {10, 30, 10, 1}, b[4] = {40, -30, 10, 1};
    f32 hit[4];
    ASSERT_EQ(GetFloorHit2(a, b, hit), 0);
    EXPECT_NEAR(hit[0], 35.0f, 1e-4f);
    EXPECT_NEAR(hit[1], -20.0f, 1e-4f);
}

TEST_F(Floor, AShadowOfARiderStartsJustAboveTheBox) {
    // The top of a box at 12 around (1200, 1200), as its shape gives it.
    alignas(16) static f32 corners[4][4] = {{1205, 12, 1205, 1}, {1205, 12, 1195, 1}, {1195, 12, 1205, 1}, {1195, 12, 1195, 1}};
    alignas(16) static f32 normals[1][4] = {{0, 1, 0, 0}};
    ObjWork carrier{};
    carrier.alive = 1;
    HitEntry dummy{};
    carrier.hit_list = &dummy;
    obj.ride_flags = 13;
    obj.ride_obj = &carrier;
    obj.ride_verts = corners;
    obj.ride_normals = normals;
    const f32 a[4] = {1200, 11.95f, 1200, 1}, b[4] = {1200, -10, 1200, 1};
    f32 hit[4], n[4];
    ASSERT_EQ(KageFloorHit(&obj, a, b, hit, n), 1);
    EXPECT_NEAR(hit[1], 12.0f, 1e-5f);   // on the top, not at the start under it
    EXPECT_EQ(n[1], 1.0f);
    EXPECT_EQ(PlGetFloorHit(&obj, a), 12.0f);
    // Beyond the box's edge the rider's floor is the stage's again.
    const f32 off[4] = {1230, 5, 1230, 1};
    EXPECT_EQ(PlGetFloorHit(&obj, off), floor_landmarks().ground_y);
}

TEST_F(Floor, SlopeFitRelaxesInTheAirAndLiftsOntoTheFootprint) {
    const f32 feet[4][4] = {{2.6f, 0, 1.61f, 1}, {-2.6f, 0, 1.61f, 1}, {2.6f, 0, -3.46f, 1}, {-2.6f, 0, -3.46f, 1}};
    PlWork* u = unit(1200, 2, 1200);
    u->air_state = 2;
    u->tilt_x = 0x100;
    u->tilt_z = 0xFF90;
    Slope_Set(&u->obj, feet);
    EXPECT_EQ(u->tilt_x, 0x80);
    EXPECT_EQ(u->tilt_z, 0x10);
    Slope_Set(&u->obj, feet);
    EXPECT_EQ(u->tilt_x, 0);
    EXPECT_EQ(u->tilt_z, 0);

    // On the ramp's side edge only point 2 (back, +X) has its floor above
    // it: the anchor; the fitted plane passes through its floor height.
    const auto& L = floor_landmarks();
    u = unit(640, 24, L.ramp[3] + 0.5f);
    const f32 p2[4] = {642.6f, 24, L.ramp[3] + 0.5f - 3.46f, 1};
    const f32 anchor2 = GetFloorHit(p2);
    Slope_Set(&u->obj, feet);
    EXPECT_NEAR(u->obj.pos[1], anchor2, 1e-4f);
    EXPECT_EQ(u->tilt_x, 0);
    EXPECT_EQ(u->tilt_z, 0);

    // Facing -Z on the ramp, points 1 and 3 lie under it: point 3 is lifted,
    // the anchor is point 1, and the roll is held at 0x1000 (0xF000 as the
    // body faces -Z).
    u = unit(640, 24, 620);
    u->obj.ang[1] = 0x8000;
    const f32 p1[4] = {642.6f, 24, 620 - 1.61f, 1}, p0[4] = {637.4f, 24, 620 - 1.61f, 1};
    const f32 high = GetFloorHit(p1), low = 24.0f;
    ASSERT_GT(high, 24.0f);
    ASSERT_LT(GetFloorHit(p0), 24.0f);
    Slope_Set(&u->obj, feet);
    EXPECT_NEAR(u->obj.pos[1], (high + low) / 2, 1e-3f);
    EXPECT_EQ(u->tilt_x, 0);
    EXPECT_EQ(u->tilt_z, 0xF000);

    // Flat ground with every foot on the floor: nothing changes.
    u = unit(1200, 2, 1200);
    u->obj.ang[1] = 0x1234;
    Slope_Set(&u->obj, feet);
    EXPECT_EQ(u->tilt_x, 0);
    EXPECT_EQ(u->tilt_z, 0);
    EXPECT_EQ(u->obj.pos[1], 2.0f);
    // A foot outside the field: nothing changes either.
    u = unit(409, 30, 1200);
    u->air_state = 1;
    u->tilt_x = 0x100;
    Slope_Set(&u->obj, feet);
    EXPECT_EQ(u->tilt_x, 0x100);
}

TEST_F(Floor, TheFirstTrianglesTiltStepsTheShortWayRound) {
    EXPECT_EQ(slope_tilt_step(0x0010, 0xFFF0), 0x0010);
    EXPECT_EQ(slope_tilt_step(0x0100, 0xFF00), 0xFF80);
    EXPECT_EQ(slope_tilt_step(0xFF00, 0x0100), 0x0080);
    EXPECT_EQ(slope_tilt_step(0x0300, 0x0100), 0x0180);
}

TEST_F(Floor, FloorLightIsInterpolatedFromTheVertices) {
    const auto& L = floor_landmarks();
    const f32 sq = 15.0f * f32(L.cells) / 8.0f, x0 = L.origin + 3 * sq, z0 = L.origin + 2 * sq;
    f32 h = 0;
    const f32 vertex[4] = {x0, 2, z0, 1};
    EXPECT_NEAR(GetFloorIntensity(vertex, &h), kxtools::floor_light(x0, z0), 1e-5f);
    EXPECT_EQ(h, 2.0f);
    const f32 c[4] = {x0 + sq / 3, 5, z0 + sq / 3, 1};
    const f32 mean = (kxtools::floor_light(x0, z0) + kxtools::floor_light(x0, z0 + sq) + kxtools::floor_light(x0 + sq, z0)) / 3;
    EXPECT_NEAR(GetFloorIntensity(c, &h), mean, 1e-5f);
    EXPECT_LT(GetFloorIntensity(L.dark_corner, &h), 0.25f);
    EXPECT_GE(GetFloorIntensity(L.lit_corner, &h), 1.0f);
    const f32 out[4] = {0, 3, 0, 1};
    EXPECT_EQ(GetFloorIntensity(out, &h), 1.0f);
    EXPECT_EQ(h, 3.0f);
}

// ---- walls ------------------------------------------------------------------------------------

constexpr u32 kRowAt = 0x01000000;

// A push sphere of radius r on the record, centred at c (the row says whether
// it is the body sphere).
HitEntry* push_sphere(ObjWork* w, const f32* c, f32 r, bool body, u8 id) {
    CollisionRow* row = reinterpret_cast<CollisionRow*>(ee_ptr(kRowAt + 80 * id));
    std::memset(row, 0, sizeof *row);
    row->kind = HIT_SPHERE;
    row->flags = u8(kHitPush | (body ? kHitBody : 0));
    HitEntry* e = PulHit(w, id);
    e->shape.row = kRowAt + 80 * id;
    e->shape.kind = HIT_SPHERE;
    e->shape.radius = r;
    std::memcpy(e->shape.centre, c, 16);
    std::memcpy(e->shape.prev_centre, c, 16);
    return e;
}

TEST_F(Floor, WallsPushUnitSpheresOut) {
    HitInitAll();
    const auto& L = floor_landmarks();
    const f32 x = (L.vwall_x0 + L.vwall_x1) / 2;
    struct Case {
        const char* what;
        f32 z, y;
        s32 result;
        f32 push[3];
    } cases[] = {
        {"5 in front of the wall, radius 4 tested as 6", L.vwall_z - 5, 20, 0, {0, 0, -1}},
        {"2 behind it: through to 6 in front", L.vwall_z + 2, 20, 0, {0, 0, -8}},
        {"20 away", L.vwall_z - 20, 20, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitInitAll();
        PlWork* u = unit(x, 2, c.z);
        const f32 centre[4] = {x, c.y, c.z, 1};
        push_sphere(&u->obj, centre, 4, true, 1);
        f32 off[4];
        EXPECT_EQ(GetWallHit(&u->obj, off, 1), c.result);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(off[j], c.push[j], 1e-4f) << j;
        EXPECT_NEAR(u->obj.pos[2], c.z + c.push[2], 1e-4f);
        EXPECT_EQ(u->obj.contact, c.result == 0 ? 0x09 : 0);
    }
    // Two spheres at a corner of the block: X from one face, Z from the other.
    HitInitAll();
    PlWork* u = unit(905, 2, 630);
    const f32 c1[4] = {L.block[0] - 3, 15, 634, 1}, c2[4] = {920, 15, L.block[2] - 3, 1};
    push_sphere(&u->obj, c1, 4, false, 1);
    push_sphere(&u->obj, c2, 4, false, 2);
    f32 off[4];
    EXPECT_EQ(GetWallHit(&u->obj, off, 0), 0);
    EXPECT_NEAR(off[0], -3, 1e-4f);
    EXPECT_NEAR(off[1], 0, 1e-4f);
    EXPECT_NEAR(off[2], -3, 1e-4f);
    EXPECT_EQ(u->obj.contact, 0x0A);
    EXPECT_EQ(u->obj.pos[0], 905.0f);   // not applied
}

TEST_F(Floor, AVerticalEdgePushesOnlyAboveTheFeet) {
    const auto& L = floor_landmarks();
    for (f32 y : {5.0f, 20.0f}) {
        SCOPED_TRACE(y);
        HitInitAll();
        PlWork* u = unit(L.vwall_x1 + 2, 2, L.vwall_z - 2);
        const f32 c[4] = {L.vwall_x1 + 2, y, L.vwall_z - 2, 1};
        push_sphere(&u->obj, c, 4, true, 1);
        f32 off[4];
        const s32 r = GetWallHit(&u->obj, off, 0);
        if (y == 5.0f) {
            EXPECT_EQ(r, 1);
        } else {
            EXPECT_EQ(r, 0);
            const f32 k = (6 - std::sqrt(8.0f)) / std::sqrt(2.0f);
            EXPECT_NEAR(off[0], k, 1e-4f);
            EXPECT_EQ(off[1], 0.0f);
            EXPECT_NEAR(off[2], -k, 1e-4f);
        }
    }
    // A unit at its ceiling keeps X and Z of the push but not Y.
    HitInitAll();
    PlWork* u = unit(800 + 30, 0, L.vwall_z - 5);
    u->ceil_y = 40;
    u->unit_height = 40;
    const f32 c[4] = {830, 20, L.vwall_z - 5, 1};
    push_sphere(&u->obj, c, 4, true, 1);
    f32 off[4];
    EXPECT_EQ(GetWallHit(&u->obj, off, 0), 0);
    EXPECT_NEAR(off[2], -1, 1e-4f);
    // An edge of no length pushes nothing.
    const f32 a[4] = {1, 2, 3, 1}, s[4] = {1, 3, 3, 1};
    f32 push[4] = {7, 7, 7, 7};
    EXPECT_EQ(face_sphr_o_case03(a, a, s, push, 5), 0);
    EXPECT_EQ(push[0], 7.0f);
}

TEST_F(Floor, ObjectsStopBeforeAWallAndAreNotThrownThroughAThickOne) {
    HitInitAll();
    const auto& L = floor_landmarks();
    obj.contact = kContactWallHit;
    const f32 x = 920, y = 12;
    // 12 in front of the block: the back face lies behind the centre, far
    // more than a radius: nothing moves.
    obj.pos[0] = x;
    obj.pos[1] = y;
    obj.pos[2] = L.block[3] + 12;
    HitEntry* e = push_sphere(&obj, obj.pos, 5, false, 1);
    EXPECT_EQ(WorkWallHit(&obj), 0);
    EXPECT_EQ(obj.pos[2], L.block[3] + 12);
    // 3 in front: out to the radius.
    for (f32* p : {obj.pos, e->shape.centre, e->shape.prev_centre}) p[2] = L.block[3] + 3;
    EXPECT_EQ(WorkWallHit(&obj), 1);
    EXPECT_NEAR(obj.pos[2], L.block[3] + 5, 1e-4f);
    EXPECT_NEAR(e->shape.centre[2], L.block[3] + 5, 1e-4f);
    // Through the front face in one update: taken back to its front.
    e->shape.prev_centre[2] = L.block[3] + 6;
    e->shape.centre[2] = obj.pos[2] = L.block[3] - 4;
    EXPECT_EQ(WorkWallHit(&obj), 1);
    EXPECT_NEAR(obj.pos[2], L.block[3] + 5, 1e-4f);
    // A record without a push sphere is never moved.
    ObjWork none{};
    none.pool = 1;
    none.pos[0] = x;
    none.pos[2] = L.block[3] + 3;
    EXPECT_EQ(WorkWallHit(&none), 0);
}

// ---- the checks of the file ----------------------------------------------------------------------

std::vector<u8> small_grid() {
    kxtools::FloorDesc d;
    d.nx = d.nz = 4;
    d.tris.push_back({{{0, 1, 0}, {0, 1, 60}, {60, 1, 0}}});
    return kxtools::floor_write(d);
}

void put32(std::vector<u8>& b, std::size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
u32 get32(const std::vector<u8>& b, std::size_t at) {
    u32 v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

TEST_F(Floor, DamagedGridsAreRefusedAndNothingIsPublished) {
    constexpr u32 kRoom = 0x80000 - 32;   // the load region from the grid block on
    const std::vector<u8> good = small_grid();
    const u32 cells = get32(good, 32 + 8), faces = get32(good, 32 + 12), list0 = get32(good, 32 + cells);
    struct Case {
        const char* message;
        std::size_t at;
        u32 value;
    } cases[] = {
        {"negative cell counts", 32 + 4, 0xffffffffu},
        {"the cell table at", 32 + 8, kRoom - 16},
        {"the cell table at", 32 + 4, 0x10000},
        {"the face data at", 32 + 12, kRoom + 4},
        {"runs out of the file before its end word", 32 + cells, kRoom - 8},
        {"is not word aligned", 32 + cells, list0 + 2},
        {"leaves the file", 32 + list0, kRoom - faces - 0x40},
        {"has a zero normal", 32 + faces + 0x34, 0},
        {"is not a number", 32 + faces + 0x30, 0x7fc00000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        publish(good);
        ASSERT_NE(floor_grid(), nullptr);
        std::vector<u8> bad = good;
        put32(bad, c.at, c.value);
        if (std::string(c.message) == "has a zero normal") {
            put32(bad, 32 + faces + 0x30, 0);
            put32(bad, 32 + faces + 0x38, 0);
        }
        testing::internal::CaptureStderr();
        kx_log_set_quiet(false);
        publish(bad);
        kx_log_set_quiet(true);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(log.find("no floor is published"), std::string::npos) << log;
        EXPECT_EQ(floor_grid(), nullptr);
        EXPECT_EQ(Sys->floor_data, 0u);
    }
    // A file in no load region.
    ASSERT_EQ(load_region_end(0x00010000), 0u);
    StageHitInit(0x00010000);
    EXPECT_EQ(floor_grid(), nullptr);
}

TEST_F(Floor, WithoutAGridEveryQueryAnswersAsOutside) {
    Sys->floor_data = 0;
    PlWork* u = unit(1200, 2, 1200);
    const f32 p[4] = {1200, 7, 1200, 1}, q[4] = {1200, -7, 1200, 1};
    f32 n[4], h = 99, hit[4], off[4];
    s32 angle;
    EXPECT_EQ(GetFloorHit(p), 7.0f);
    EXPECT_EQ(PlGetFloorHit(&u->obj, p), 7.0f);
    EXPECT_EQ(GetFloorVec(&u->obj, p, n), 0);
    EXPECT_EQ(GetFloorAngle2(p, &angle, &h, &u->obj), -1);
    EXPECT_EQ(GetFloorSlide(&u->obj, off, 1), -1);
    EXPECT_EQ(GetWallHit(&u->obj, off, 1), -1);
    EXPECT_EQ(GetFloorHit2(p, q, hit), -1);
    EXPECT_EQ(KageFloorHit(&u->obj, p, q, hit, n), -1);
    EXPECT_EQ(GetFloorIntensity(p, &h), 1.0f);
    EXPECT_EQ(h, 7.0f);
    // Set up again, the same file answers the same: its offsets stay offsets.
    publish(kxtools::stage_floor(0));
    const f32 g1 = GetFloorHit(p);
    StageHitInit(kStageFloorArea);
    StageHitInit(kStageFloorArea);
    EXPECT_EQ(GetFloorHit(p), g1);
    EXPECT_EQ(g1, 2.0f);
}

TEST_F(Floor, DivisionsByZeroAreAvoided) {
    // Rounding can carry a unit normal past 1.
    const f32 up[4] = {0, 1.0000001f, 0, 0}, down[4] = {0, -1.0000001f, 0, 0};
    s32 a;
    check_angle(up, &a);
    EXPECT_EQ(a, 0);
    check_angle(down, &a);
    EXPECT_GE(a, 0x7fff);
    EXPECT_LE(a, 0x8000);
    // A Brontar riding a shape whose triangles stand upright: no height from
    // them, the stage's floor instead.
    PlWork* b = unit(1200, 2, 1200, 0x21);
    alignas(16) static f32 verts[6][4] = {{1200, 0, 1190, 1}, {1200, 10, 1190, 1}, {1200, 0, 1210, 1},
                                          {1200, 10, 1210, 1}, {1200, 0, 1210, 1}, {1200, 10, 1190, 1}};
    alignas(16) static f32 normals[2][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    ObjWork carrier{};
    carrier.alive = 1;
    HitEntry dummy{};
    carrier.hit_list = &dummy;
    b->obj.ride_flags = 0x8001;
    b->obj.ride_obj = &carrier;
    b->obj.ride_verts = verts;
    b->obj.ride_normals = normals;
    const f32 p[4] = {1200, 5, 1200, 1};
    EXPECT_EQ(PlGetFloorHit(&b->obj, p), 2.0f);
    // A shadow cast behind the vertical wall: its face gives no lift.
    const auto& L = floor_landmarks();
    const f32 s0[4] = {830, 5, L.vwall_z + 1, 1}, s1[4] = {830, -3, L.vwall_z + 1, 1};
    f32 hit[4], n[4];
    ASSERT_EQ(KageFloorHit(&obj, s0, s1, hit, n), 1);
    EXPECT_NEAR(hit[1], 2.0f, 1e-5f);
}

}  // namespace
