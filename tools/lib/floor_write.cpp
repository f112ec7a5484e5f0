/*
 * Builds floor geometry as triangles and packs it into the bytes of a floor grid file. The ground
 * builder lays squares, features and walls through Builder, which turns each triangle to face a
 * wanted side and lights its corners; floor_write then sorts the faces into cells and writes the
 * tables. Feature positions come from one shared set of landmarks, so a feature and the hole under
 * it stay in line. stage_floor picks the variant, sets its tag and keeps the finished bytes for
 * reuse.
 */
#include "tools/lib/floor_write.h"

#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace kxtools {

namespace {

using Bytes = std::vector<u8>;

void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
void putf(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

// n is the unit cross product of the two edges from v0, and d makes n . p + d = 0 for a point p on
// the plane: a level face at y = 2 facing up gets n = (0, 1, 0), d = -2.
void normal_of(const FloorTri& t, float* n, float* d) {
    const float* a = t.v[0];
    const float e1[3] = {t.v[1][0] - a[0], t.v[1][1] - a[1], t.v[1][2] - a[2]};
    const float e2[3] = {t.v[2][0] - a[0], t.v[2][1] - a[1], t.v[2][2] - a[2]};
    float c[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (l == 0.0f) throw std::invalid_argument("floor_write: a triangle without area");
    for (float& x : c) x /= l;
    std::memcpy(n, c, sizeof c);
    *d = -(c[0] * a[0] + c[1] * a[1] + c[2] * a[2]);
}

// Whether the X-Z projection of a triangle reaches into a rectangle
// (Sutherland-Hodgman: anything left after clipping the triangle to it).
bool reaches(const FloorTri& t, float x0, float x1, float z0, float z1) {
    std::vector<std::pair<float, float>> poly;
    for (const auto& v : t.v) poly.push_back({v[0], v[2]});
    // Keeps the part of the polygon on one side of a bound on X (axis 0) or Z (axis 1). Points on
    // the bound count as inside, so a mere touch is a hit. A vertical face projects to a segment,
    // which clips the same way.
    auto clip = [&](int axis, float bound, bool keep_above) {
        std::vector<std::pair<float, float>> out;
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; i++) {
            const auto p = poly[i], q = poly[(i + 1) % n];
            const float pv = axis ? p.second : p.first, qv = axis ? q.second : q.first;
            const bool pin = keep_above ? pv >= bound : pv <= bound;
            const bool qin = keep_above ? qv >= bound : qv <= bound;
            if (pin) out.push_back(p);
            if (pin != qin) {
                // p and q lie on different sides here, so qv - pv is not 0. From 10 to 20 with
                // bound 15, k is 0.5.
                const float k = (bound - pv) / (qv - pv);
                out.push_back({p.first + (q.first - p.first) * k, p.second + (q.second - p.second) * k});
            }
        }
        poly = out;
    };
    clip(0, x0, true);
    if (!poly.empty()) clip(0, x1, false);
    if (!poly.empty()) clip(1, z0, true);
    if (!poly.empty()) clip(1, z1, false);
    return !poly.empty();
}

}  // namespace

// Table offsets count from the grid block, 32 bytes into the file; the entries inside a face list
// count from the first face instead. The lists must be complete before the face offset and the
// buffer size can be known.
Bytes floor_write(const FloorDesc& d) {
    constexpr u32 kLead = 32, kHeader = 32, kFaceStride = 0x50;
    const u32 cells = u32(d.nx) * u32(d.nz);
    // Each face in every cell it reaches (a hair of slack at the borders).
    std::vector<std::vector<u32>> lists(cells);
    for (u32 f = 0; f < d.tris.size(); f++) {
        const FloorTri& t = d.tris[f];
        float lo[2] = {t.v[0][0], t.v[0][2]}, hi[2] = {lo[0], lo[1]};
        for (const auto& v : t.v) {
            lo[0] = std::fmin(lo[0], v[0]);
            hi[0] = std::fmax(hi[0], v[0]);
            lo[1] = std::fmin(lo[1], v[2]);
            hi[1] = std::fmax(hi[1], v[2]);
        }
        // One extra cell each way, because the slack lets a face reach a neighbour. With origin
        // 400, x from 415 to 430 gives cells 0 to 3 along X, of which the test then keeps 0 to 2.
        const int ix0 = std::max(0, int(std::floor((lo[0] - d.origin_x) / 15.0f)) - 1);
        const int ix1 = std::min(d.nx - 1, int(std::floor((hi[0] - d.origin_x) / 15.0f)) + 1);
        const int iz0 = std::max(0, int(std::floor((lo[1] - d.origin_z) / 15.0f)) - 1);
        const int iz1 = std::min(d.nz - 1, int(std::floor((hi[1] - d.origin_z) / 15.0f)) + 1);
        for (int ix = ix0; ix <= ix1; ix++)
            for (int iz = iz0; iz <= iz1; iz++) {
                const float x0 = d.origin_x + 15.0f * float(ix), z0 = d.origin_z + 15.0f * float(iz);
                // Z runs fastest in the cell number. An entry is the face's byte offset, so face 3
                // is stored as 0xf0.
                if (reaches(t, x0 - 0.01f, x0 + 15.01f, z0 - 0.01f, z0 + 15.01f))
                    lists[u32(ix) * u32(d.nz) + u32(iz)].push_back(f * kFaceStride);
            }
    }
    // Identical lists are stored once.
    std::map<std::vector<u32>, u32> stored;
    std::vector<u32> cell_list(cells);
    u32 at = kHeader + 4 * cells;   // from the grid block
    std::vector<std::pair<u32, const std::vector<u32>*>> order;
    for (u32 c = 0; c < cells; c++) {
        auto it = stored.find(lists[c]);
        if (it == stored.end()) {
            it = stored.emplace(lists[c], at).first;
            // Map nodes do not move, so this pointer to the key stays valid as more lists are
            // added. The + 1 below is room for the end mark; cells without faces share one list
            // holding just that mark.
            order.push_back({at, &it->first});
            at += 4 * u32(lists[c].size() + 1);
        }
        cell_list[c] = it->second;
    }
    // Rounds the face offset up to 16 bytes. Without cells or faces it is 32 and the whole file is
    // 64 bytes.
    const u32 faces = (at + 15) & ~15u;
    Bytes b(kLead + faces + kFaceStride * d.tris.size(), 0);
    // At most 31 characters go into the zeroed lead, so the tag ends in a zero however long it is.
    std::strncpy(reinterpret_cast<char*>(b.data()), d.tag, kLead - 1);
    const std::size_t g = kLead;
    put32(b, g + 0x00, u32(d.nz));
    put32(b, g + 0x04, u32(d.nx));
    put32(b, g + 0x08, kHeader);
    put32(b, g + 0x0c, faces);
    putf(b, g + 0x10, d.origin_x);
    putf(b, g + 0x18, d.origin_z);
    for (u32 c = 0; c < cells; c++) put32(b, g + kHeader + 4 * c, cell_list[c]);
    for (const auto& [off, list] : order) {
        std::size_t p = g + off;
        for (u32 f : *list) {
            put32(b, p, f);
            p += 4;
        }
        put32(b, p, 0xffffffffu);
    }
    for (u32 f = 0; f < d.tris.size(); f++) {
        const FloorTri& t = d.tris[f];
        // Each corner takes 16 bytes, its light level after x, y and z; the normal is at 0x30 and
        // the plane's d at 0x44. The words not written stay zero.
        const std::size_t p = g + faces + kFaceStride * f;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) putf(b, p + 16 * std::size_t(i) + 4 * std::size_t(j), t.v[i][j]);
            putf(b, p + 16 * std::size_t(i) + 12, t.light[i]);
        }
        float n[3], dd;
        normal_of(t, n, &dd);
        for (int j = 0; j < 3; j++) putf(b, p + 0x30 + 4 * std::size_t(j), n[j]);
        putf(b, p + 0x44, dd);
    }
    return b;
}

// ---- the disc's floors ------------------------------------------------------------------------

const FloorLandmarks& floor_landmarks() {
    // Lives for the whole run, so feature tables may keep pointers into it.
    static const FloorLandmarks l;
    return l;
}

float floor_light(float x, float z) {
    const FloorLandmarks& l = floor_landmarks();
    const float span = 15.0f * float(l.cells);
    // Depends on x + z and not on height: 0.15 at the grid's low corner, 0.675 in the middle, 1.2
    // at the high corner. Points beyond the grid are not clamped.
    return 0.15f + 1.05f * ((x - l.origin) + (z - l.origin)) / (2.0f * span);
}

namespace {

struct Builder {
    std::vector<FloorTri> tris;
    // A triangle whose normal is turned to the side `want` points to.
    void tri(const float* a, const float* b, const float* c, const float* want) {
        FloorTri t;
        std::memcpy(t.v[0], a, 12);
        std::memcpy(t.v[1], b, 12);
        std::memcpy(t.v[2], c, 12);
        float n[3], d;
        normal_of(t, n, &d);
        // Only the sign counts, so `want` need not be exact or of unit length. Swapping two
        // corners reverses the normal; the light is set afterwards to match the final corner
        // order.
        if (n[0] * want[0] + n[1] * want[1] + n[2] * want[2] < 0.0f) {
            std::memcpy(t.v[1], c, 12);
            std::memcpy(t.v[2], b, 12);
        }
        for (int i = 0; i < 3; i++) t.light[i] = floor_light(t.v[i][0], t.v[i][2]);
        tris.push_back(t);
    }
    // A quad a-b-c-d (in order round its edge) as the triangles a-b-c and c-d-a.
    void quad(const float* a, const float* b, const float* c, const float* d, const float* want) {
        tri(a, b, c, want);
        tri(c, d, a, want);
    }
    // A flat or sloped top over x0..x1, z0..z1 with corner heights, the
    // diagonal from (x0, z1) to (x1, z0).
    void top(float x0, float x1, float z0, float z1, float h00, float h10, float h01, float h11) {
        // In the height names the first digit is the X end and the second the Z end: h10 belongs
        // to (x1, z0).
        const float a[3] = {x0, h00, z0}, b[3] = {x0, h01, z1}, c[3] = {x1, h10, z0}, d[3] = {x1, h11, z1};
        const float up[3] = {0, 1, 0};
        tri(a, b, c, up);
        tri(d, c, b, up);
    }
};

constexpr float kPi = 3.14159265358979f;

// A wedge rising along +X from the ground: its top, the high end, the sides.
void wedge(Builder& B, const float* r, float g, float angle) {
    // The 30-degree ramp is 60 long, so it rises 34.6 from 2 to 36.6. The high end reaches down to
    // y = 0, below the ground, and the low edge has no height and needs no face.
    const float h = g + (r[1] - r[0]) * std::tan(angle);
    B.top(r[0], r[1], r[2], r[3], g, h, g, h);
    const float e0[3] = {r[1], 0, r[2]}, e1[3] = {r[1], h, r[2]}, e2[3] = {r[1], h, r[3]}, e3[3] = {r[1], 0, r[3]};
    const float px[3] = {1, 0, 0}, mz[3] = {0, 0, -1}, pz[3] = {0, 0, 1};
    B.quad(e0, e1, e2, e3, px);
    const float s0[3] = {r[0], g, r[2]}, s1[3] = {r[0], g, r[3]};
    B.tri(s0, e0, e1, mz);
    B.tri(s1, e3, e2, pz);
}

// A flat-topped block from 0 up to `t` over r: its top and four sides.
void block(Builder& B, const float* r, float t) {
    B.top(r[0], r[1], r[2], r[3], t, t, t, t);
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so side s
    // joins corners s and s + 1 to the two above them. No underside is added.
    const float c[8][3] = {{r[0], 0, r[2]}, {r[1], 0, r[2]}, {r[1], 0, r[3]}, {r[0], 0, r[3]},
                           {r[0], t, r[2]}, {r[1], t, r[2]}, {r[1], t, r[3]}, {r[0], t, r[3]}};
    const float out[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int s = 0; s < 4; s++) B.quad(c[s], c[(s + 1) % 4], c[4 + (s + 1) % 4], c[4 + s], out[s]);
}

// The ground with a basin in the square at r (none when r is null); each
// feature adds its faces and leaves a hole in the ground square holding it.
struct Feature {
    const float* hole;   // x0, x1, z0, z1 inside one ground square
    void (*add)(Builder& B);
};
FloorDesc ground_with_basin(const float* r, float k, float y, const Feature* features, int count);

}  // namespace

FloorDesc ground_floor_desc(bool basin) {
    const FloorLandmarks& L = floor_landmarks();
    return ground_with_basin(basin ? L.basin : nullptr, L.basin_inset, L.basin_bottom, nullptr, 0);
}

FloorDesc stage6_floor_desc() {
    const FloorLandmarks& L = floor_landmarks();
    // The ramp and the ledge meet at x = 890 within one ground square, and a square can have only
    // one hole, so they share this one and a single table entry.
    static const float ledge_hole[4] = {L.ramp45[0], L.ledge[1], L.ramp45[2], L.ramp45[3]};
    static const Feature features[] = {
        {L.rise4, [](Builder& B) { block(B, floor_landmarks().rise4, floor_landmarks().ground_y + 4.0f); }},
        {L.rise401, [](Builder& B) { block(B, floor_landmarks().rise401, floor_landmarks().ground_y + 4.01f); }},
        {ledge_hole,
         [](Builder& B) {
             const FloorLandmarks& M = floor_landmarks();
             wedge(B, M.ramp45, M.ground_y, 45.0f * kPi / 180.0f);
             // At 45 degrees the rise equals the run of 40, so the ramp ends at 42 and the ledge
             // lies at 54.
             block(B, M.ledge, M.ground_y + (M.ramp45[1] - M.ramp45[0]) + 12.0f);
         }},
        {L.ramp60, [](Builder& B) { wedge(B, floor_landmarks().ramp60, floor_landmarks().ground_y, 60.0f * kPi / 180.0f); }},
        {L.ramp15, [](Builder& B) { wedge(B, floor_landmarks().ramp15, floor_landmarks().ground_y, 15.0f * kPi / 180.0f); }},
    };
    return ground_with_basin(L.basin6, L.basin6_inset, L.basin6_bottom, features, 5);
}

namespace {

FloorDesc ground_with_basin(const float* r, float k, float y, const Feature* features, int count) {
    const FloorLandmarks& L = floor_landmarks();
    Builder B;
    const float g = L.ground_y, span = 15.0f * float(L.cells), sq = span / 8.0f;
    // Ground: 8 x 8 squares of two triangles (one left for a basin); a square
    // holding a feature is four strips round its hole.
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++) {
            const float x0 = L.origin + sq * float(i), z0 = L.origin + sq * float(j), x1 = x0 + sq, z1 = z0 + sq;
            // The comparison is exact, so a basin must fill one ground square: squares are 142.5
            // wide, and 400 + 6 * 142.5 = 1255. Otherwise the ground would stay as a lid over it.
            if (r && x0 == r[0] && z0 == r[2]) continue;
            const float* h = nullptr;
            // A hole crossing a square's border matches no square, and the ground there stays
            // whole. If several holes fit, the last one is used.
            for (int f = 0; f < count; f++)
                if (features[f].hole[0] >= x0 && features[f].hole[1] <= x1 && features[f].hole[2] >= z0 &&
                    features[f].hole[3] <= z1)
                    h = features[f].hole;
            if (!h) {
                B.top(x0, x1, z0, z1, g, g, g, g);
                continue;
            }
            // The hole must stay clear of the square's edges: a strip of no width has no area, and
            // normal_of throws.
            B.top(x0, h[0], z0, z1, g, g, g, g);
            B.top(h[1], x1, z0, z1, g, g, g, g);
            B.top(h[0], h[1], z0, h[2], g, g, g, g);
            B.top(h[0], h[1], h[3], z1, g, g, g, g);
        }
    for (int f = 0; f < count; f++) features[f].add(B);
    if (r) {
        // The inset k must be less than half the basin's width. On stage 1 the sides go 30 in and
        // 82 down, from 2 to -80.
        B.top(r[0] + k, r[1] - k, r[2] + k, r[3] - k, y, y, y, y);
        const float o[4][3] = {{r[0], g, r[2]}, {r[1], g, r[2]}, {r[1], g, r[3]}, {r[0], g, r[3]}};
        const float i[4][3] = {{r[0] + k, y, r[2] + k}, {r[1] - k, y, r[2] + k}, {r[1] - k, y, r[3] - k},
                               {r[0] + k, y, r[3] - k}};
        const float in[4][3] = {{0, 1, 1}, {-1, 1, 0}, {0, 1, -1}, {1, 1, 0}};
        for (int s = 0; s < 4; s++) B.quad(o[s], o[(s + 1) % 4], i[(s + 1) % 4], i[s], in[s]);
    }
    // Border walls at 75 degrees, leaning outwards, facing the battle area.
    const float lean = 100.0f / std::tan(75.0f * kPi / 180.0f);
    const float lo = L.origin, hi = L.origin + span;
    {
        const float a[3] = {L.wall_lo, 0, lo}, b[3] = {L.wall_lo, 0, hi}, c[3] = {L.wall_lo - lean, 100, hi},
                    d[3] = {L.wall_lo - lean, 100, lo}, w[3] = {1, 0.3f, 0};
        B.quad(a, b, c, d, w);
    }
    {
        const float a[3] = {L.wall_hi, 0, lo}, b[3] = {L.wall_hi, 0, hi}, c[3] = {L.wall_hi + lean, 100, hi},
                    d[3] = {L.wall_hi + lean, 100, lo}, w[3] = {-1, 0.3f, 0};
        B.quad(a, b, c, d, w);
    }
    {
        const float a[3] = {lo, 0, L.wall_lo}, b[3] = {hi, 0, L.wall_lo}, c[3] = {hi, 100, L.wall_lo - lean},
                    d[3] = {lo, 100, L.wall_lo - lean}, w[3] = {0, 0.3f, 1};
        B.quad(a, b, c, d, w);
    }
    {
        const float a[3] = {lo, 0, L.wall_hi}, b[3] = {hi, 0, L.wall_hi}, c[3] = {hi, 100, L.wall_hi + lean},
                    d[3] = {lo, 100, L.wall_hi + lean}, w[3] = {0, 0.3f, -1};
        B.quad(a, b, c, d, w);
    }
    // The 30-degree ramp and the slope whose angle reads 0x1C00.
    wedge(B, L.ramp, g, 30.0f * kPi / 180.0f);
    // 0x1C00 of 65536 parts of a turn is 39.375 degrees. The added half part keeps a small
    // rounding error from dropping the angle to 0x1BFF when it is cut to a whole number.
    wedge(B, L.slope, g, (float(0x1C00) + 0.5f) * 2.0f * kPi / 65536.0f);
    // The vertical wall facing -Z.
    {
        const float a[3] = {L.vwall_x0, 0, L.vwall_z}, b[3] = {L.vwall_x1, 0, L.vwall_z},
                    c[3] = {L.vwall_x1, L.vwall_top, L.vwall_z}, d[3] = {L.vwall_x0, L.vwall_top, L.vwall_z},
                    w[3] = {0, 0, -1};
        B.quad(a, b, c, d, w);
    }
    // The thick block.
    block(B, L.block, L.block_top);
    // The bridge over the ground, inside one cell.
    B.top(L.bridge[0], L.bridge[1], L.bridge[2], L.bridge[3], L.bridge_y, L.bridge_y, L.bridge_y, L.bridge_y);

    FloorDesc d;
    d.origin_x = d.origin_z = L.origin;
    d.nx = d.nz = L.cells;
    d.tris = std::move(B.tris);
    return d;
}

}  // namespace

const std::vector<u8>& stage_floor(int stage) {
    // Keyed by kind, so stages with the same floor share one buffer. Adding map entries does not
    // move the old ones, so returned references stay valid.
    static std::map<int, Bytes> cache;
    // Stages 12 to 16 are space stages; stage 1 has the basin; stage 6 its
    // own basin, steps, ledge and ramps.
    const int kind = stage >= 12 && stage <= 16 ? 2 : stage == 1 ? 1 : stage == 6 ? 3 : 0;
    auto it = cache.find(kind);
    if (it != cache.end()) return it->second;
    FloorDesc d;
    if (kind == 2) {
        // The cell counts stay 0, so the file is just the lead and the header.
        d.tag = "stage floor (space)";
    } else if (kind == 3) {
        d = stage6_floor_desc();
        d.tag = "stage floor (stage 6)";
    } else {
        d = ground_floor_desc(kind == 1);
        d.tag = kind == 1 ? "stage floor (basin)" : "stage floor";
    }
    return cache.emplace(kind, floor_write(d)).first->second;
}

const std::vector<u8>& demo_floor() { return stage_floor(0); }

}  // namespace kxtools
