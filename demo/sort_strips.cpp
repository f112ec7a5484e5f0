#include "demo/sort_strips.h"

#include <cstring>

#include "engine/const_math.h"
#include "platform/memory.h"

namespace {

constexpr f32 kStart = 32768.0f;
using const_math::c_cos;
using const_math::c_sin;
using const_math::kPi;

struct Strips {
    f32 v[kDemoStripVertexTotal][4][4];
};

constexpr u32 first_vertex(int which) {
    u32 n = 0;
    for (int i = 0; i < which; i++) n += kDemoStripVertices[i];
    return n;
}

struct Pt {
    double x, y, z;
};

constexpr void vertex(Strips& s, u32 i, Pt p, bool start, double u, double v) {
    s.v[i][0][0] = f32(p.x), s.v[i][0][1] = f32(p.y), s.v[i][0][2] = f32(p.z);
    s.v[i][0][3] = start ? kStart : 0.0f;
    s.v[i][1][2] = 1.0f;
    s.v[i][1][3] = 0.0f;   // no face side: drawn from both sides
    s.v[i][2][0] = s.v[i][2][1] = s.v[i][2][2] = s.v[i][2][3] = 128.0f;
    s.v[i][3][0] = f32(u), s.v[i][3][1] = f32(v), s.v[i][3][2] = 1.0f;
}

// A quad of its own (a strip of four): top edge a -> b, bottom edge c -> d.
constexpr void quad(Strips& s, u32 at, Pt a, Pt b, Pt c, Pt d) {
    vertex(s, at + 0, a, true, 0.0, 0.0);
    vertex(s, at + 1, b, true, 1.0, 0.0);
    vertex(s, at + 2, c, false, 0.0, 1.0);
    vertex(s, at + 3, d, false, 1.0, 1.0);
}

// n upright panels on a circle of `radius` round the origin, each `width`
// wide and facing the centre, from height y0 to y1.
constexpr void ring(Strips& s, DemoStrip which, double radius, double width, double y0, double y1) {
    const u32 at = first_vertex(which);
    const int n = kDemoStripVertices[which] / 4;
    for (int k = 0; k < n; k++) {
        const double a = 2 * kPi * k / n, cs = c_cos(a), sn = c_sin(a);
        const double cx = radius * cs, cz = radius * sn, tx = -sn * width / 2, tz = cs * width / 2;
        quad(s, at + 4 * u32(k), {cx - tx, y1, cz - tz}, {cx + tx, y1, cz + tz}, {cx - tx, y0, cz - tz},
             {cx + tx, y0, cz + tz});
    }
}

// A row of upright panels across x in the plane z, each w x h, centred on x0
// + k * step, bottom at y.
constexpr void row(Strips& s, DemoStrip which, double x0, double step, double z, double w, double y, double h) {
    const u32 at = first_vertex(which);
    const int n = kDemoStripVertices[which] / 4;
    for (int k = 0; k < n; k++) {
        const double cx = x0 + step * k;
        quad(s, at + 4 * u32(k), {cx - w / 2, y + h, z}, {cx + w / 2, y + h, z}, {cx - w / 2, y, z}, {cx + w / 2, y, z});
    }
}

// Flat lamps on the floor at y: a grid of nx x nz squares of side `side`,
// `step` apart, centred on the origin.
constexpr void grid(Strips& s, DemoStrip which, int nx, int nz, double step, double side, double y) {
    const u32 at = first_vertex(which);
    for (int i = 0; i < nx; i++)
        for (int j = 0; j < nz; j++) {
            const double x = (i - (nx - 1) / 2.0) * step, z = (j - (nz - 1) / 2.0) * step, h = side / 2;
            quad(s, at + 4 * u32(i * nz + j), {x - h, y, z - h}, {x + h, y, z - h}, {x - h, y, z + h}, {x + h, y, z + h});
        }
}

// A band on the floor along z, `half` to each side of x 0, as one strip of
// pairs from z0 to z1.
constexpr void band(Strips& s, DemoStrip which, double half, double z0, double z1, double y) {
    const u32 at = first_vertex(which);
    const int pairs = kDemoStripVertices[which] / 2;
    for (int k = 0; k < pairs; k++) {
        const double t = double(k) / (pairs - 1), z = z0 + (z1 - z0) * t;
        vertex(s, at + 2 * u32(k), {-half, y, z}, k == 0, 0.0, t);
        vertex(s, at + 2 * u32(k) + 1, {half, y, z}, k == 0, 1.0, t);
    }
}

// A cloud bank: a flat sheet hanging from its top edge at y 0 down to -h in
// the x-y plane (the set piece's scale (3, -3, -1) turns it upward).
constexpr void cloud(Strips& s, DemoStrip which, double half_w, double h) {
    quad(s, first_vertex(which), {-half_w, 0, 0}, {half_w, 0, 0}, {-half_w, -h, 0}, {half_w, -h, 0});
}

constexpr Strips make_strips() {
    Strips s{};
    ring(s, kDm00M11, 60.0, 8.0, -kHangarFloor + 18.0, -kHangarFloor + 20.0);
    band(s, kDm00M13, 2.0, -40.0, 40.0, -kHangarFloor + 0.1);
    row(s, kDm00M12, -10.0, 4.0, -55.0, 2.5, -kHangarFloor + 24.0, 1.0);
    ring(s, kDm01M11, 40.0, 1.5, -kCarrierFloor + 1.0, -kCarrierFloor + 2.5);
    ring(s, kDm01M12, 70.0, 10.0, -kCarrierFloor + 6.0, -kCarrierFloor + 7.0);
    grid(s, kDm03M08, 18, 11, 6.0, 1.0, -kHangarFloor + 0.05);
    row(s, kDm03M09, 0.0, 0.0, -45.0, 4.0, -kHangarFloor + 10.0, 2.0);
    row(s, kDm03M10, 0.0, 0.0, -45.0, 4.0, -kHangarFloor + 10.0, 2.0);
    cloud(s, kSort03Vert08, 100.0, 60.0);
    cloud(s, kSort03Vert0a, 140.0, 50.0);
    return s;
}

constexpr Strips kStrips = make_strips();
static_assert(kStrips.v[first_vertex(kDm03M08) + 791][0][1] == f32(-kHangarFloor + 0.05));
static_assert(kStrips.v[first_vertex(kDm00M13) + 2][0][3] == 0.0f && kStrips.v[first_vertex(kDm00M13) + 1][0][3] == kStart);

}  // namespace

u32 demo_strip_addr(DemoStrip which) {
    const u32 first = first_vertex(which);
    const u32 addr = EE_DEMO_STRIPS + first * 64u;
    const std::size_t bytes = std::size_t(kDemoStripVertices[which]) * 64;
    void* at = ee_ptr(addr);
    if (std::memcmp(at, &kStrips.v[first], bytes) != 0) std::memcpy(at, &kStrips.v[first], bytes);
    return addr;
}

const f32 (*demo_strip(DemoStrip which))[4][4] { return &kStrips.v[first_vertex(which)]; }
