#include "weapons/effects/stage_strips.h"

#include <cstring>

#include "engine/const_math.h"
#include "platform/memory.h"

namespace {

constexpr f32 kStart = 32768.0f;
using const_math::c_cos;
using const_math::c_sin;
using const_math::c_sqrt;
using const_math::kPi;

struct Strip {
    f32 v[76][4][4];
};

constexpr void vertex(Strip& s, int i, double x, double y, double z, bool start, f32 alpha, double u, double v) {
    s.v[i][0][0] = f32(x), s.v[i][0][1] = f32(y), s.v[i][0][2] = f32(z);
    s.v[i][0][3] = start ? kStart : 0.0f;
    s.v[i][1][2] = 1.0f;
    s.v[i][1][3] = 0.0f;   // no face side: drawn from both sides
    s.v[i][2][0] = s.v[i][2][1] = s.v[i][2][2] = 128.0f;
    s.v[i][2][3] = alpha;
    s.v[i][3][0] = f32(u / 256.0), s.v[i][3][1] = f32(v / 256.0), s.v[i][3][2] = 1.0f;
}

// The rim index of strip vertex i of a convex polygon of n corners drawn as
// one zigzag strip: 0, 1, n-1, 2, n-2 ...
constexpr int zigzag(int i, int n) { return i == 0 ? 0 : (i & 1) ? (i + 1) / 2 : n - i / 2; }

// A disc of 76 corners: centre c, radius r, in the plane of the unit axes
// a and b; its texels the circle inscribed in `t`.
constexpr Strip make_disc(const double* c, double r, const double* a, const double* b, StageStripTexels t) {
    Strip s{};
    const double tu = (t.u0 + t.u1) / 2.0, tv = (t.v0 + t.v1) / 2.0, tr = (t.u1 - t.u0) / 2.0;
    for (int i = 0; i < 76; i++) {
        const int k = zigzag(i, 76);
        const double ang = 2 * kPi * k / 76, cs = c_cos(ang), sn = c_sin(ang);
        vertex(s, i, c[0] + r * (cs * a[0] + sn * b[0]), c[1] + r * (cs * a[1] + sn * b[1]),
               c[2] + r * (cs * a[2] + sn * b[2]), i < 2, 128.0f, tu + tr * cs, tv + tr * sn);
    }
    return s;
}

// The sun disc of a space stage: around the stage's sun offset, facing the origin.
constexpr Strip make_sun(double x, double y, double z, double r) {
    const double c[3] = {x, y, z};
    const double len = c_sqrt(x * x + y * y + z * z);
    const double d[3] = {x / len, y / len, z / len};
    // a = d x (0, 0, 1), or d x (1, 0, 0) when d lies along z.
    double a[3] = {d[1], -d[0], 0};
    if (a[0] * a[0] + a[1] * a[1] < 1e-6) a[0] = 0, a[1] = d[2], a[2] = -d[1];
    const double al = c_sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& e : a) e /= al;
    const double b[3] = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2], d[0] * a[1] - d[1] * a[0]};
    return make_disc(c, r, a, b, kSunDiscTexels);
}

constexpr Strip make_glare() {
    const double c[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    return make_disc(c, 0.4, a, b, kGlareTexels);
}

// The light strip: a band of 30 quads and a closing triangle, slanting from
// (-340, z 378) to (113, z 527), 388 high.
constexpr Strip make_light() {
    Strip s{};
    const StageStripTexels t = kLightStripTexels;
    for (int i = 0; i < 61; i++) {
        const double f = i / 60.0;
        const bool top = (i & 1) != 0;
        vertex(s, i, -340 + 453 * f, top ? 194 : -194, 378 + 149 * f, i < 2, 64.0f, t.u0 + (t.u1 - t.u0) * f,
               top ? t.v0 : t.v1);
    }
    return s;
}

// The frame strip: fifteen bars (a strip of four each) climbing from y -157
// to 188 and leaning from z -10 to 167, each 79 wide.
constexpr Strip make_frame() {
    Strip s{};
    const StageStripTexels t = kFrameStripTexels;
    for (int q = 0; q < 15; q++) {
        const double y0 = -157 + 330.0 / 14 * q, y1 = y0 + 15, z0 = -10 + 11.8 * q, z1 = z0 + 11.8;
        for (int k = 0; k < 4; k++) {
            const bool right = (k & 1) != 0, up = k >= 2;
            vertex(s, 4 * q + k, right ? -34 : -113, up ? y1 : y0, up ? z1 : z0, k < 2, 128.0f, right ? t.u1 : t.u0,
                   up ? t.v0 : t.v1);
        }
    }
    return s;
}

constexpr Strip make_beacon() {
    Strip s{};
    const StageStripTexels t = kBeaconTexels;
    for (int k = 0; k < 4; k++) {
        const bool right = (k & 1) != 0, up = k >= 2;
        vertex(s, k, right ? 176 : -176, up ? 176 : -176, 0, k < 2, 128.0f, right ? t.u1 : t.u0, up ? t.v0 : t.v1);
    }
    return s;
}

constexpr Strip kStrips[kStageStrips] = {
    make_light(),
    make_frame(),
    make_beacon(),
    make_sun(0, 9400, 0, 1470),
    make_sun(7315, -3060, 4486, 1470),
    make_sun(0, 0, -15254, 2085),
    make_sun(-6652, 0, 6652, 1470),
    make_sun(-9408, 0, 0, 1470),
    make_glare(),
};
static_assert(kStrips[kStripLight].v[60][0][0] == 113.0f && kStrips[kStripLight].v[0][0][2] == 378.0f);
static_assert(kStrips[kStripFrame].v[59][0][1] > 187.99f && kStrips[kStripFrame].v[59][0][1] < 188.01f && kStrips[kStripFrame].v[56][0][3] == kStart);

}  // namespace

u32 stage_strip_addr(StageStrip which) {
    const u32 addr = EE_STAGE_STRIPS + u32(which) * kStageStripBytes;
    const std::size_t bytes = std::size_t(kStageStripVertices[which]) * 64;
    void* at = ee_ptr(addr);
    if (std::memcmp(at, &kStrips[which], bytes) != 0) std::memcpy(at, &kStrips[which], bytes);
    return addr;
}

const f32 (*stage_strip(StageStrip which))[4][4] { return kStrips[which].v; }
