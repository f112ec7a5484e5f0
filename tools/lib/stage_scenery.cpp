/*
 * Turns a stage number into strip geometry with no stored art. A ground stage takes its floor
 * description, measures the flat squares, draws those as a checker and the remaining faces singly,
 * then adds cliffs, outer ground and a far ring; a space stage gets stars and plates instead. The
 * shapes all end in Mesh::strip, which packs them into entries that the finished part copies.
 * Sizes, places and shades vary by a hash of the stage and a running index, so the same stage
 * number gives the same part on every call.
 */
#include "tools/lib/stage_scenery.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/lib/floor_write.h"

namespace kxtools {

namespace {

// Taken from the floor's X and Z but not from Y, so the part is built about its own origin: a
// floor point at x 1000 is written at x 32.
constexpr float kCentre = 968.0f;   // the stage centre on X and Z (the slot's place)
// strip() does not split a strip, so one longer than this would still go whole into an entry of
// its own. The shapes in Mesh pass 3 or 4 points.
constexpr int kMaxEntryVertices = 60;   // one unpack of at most 256 qwords

struct Rgb {
    float r, g, b;
};

// A stage's colours (0 to 255): the two ground tones, the features (ramps,
// blocks), the cliffs, the ground outside the walls and the far ring.
struct Look {
    Rgb ground_a, ground_b, feature, cliff, outside, far;
    bool buildings;   // the far ring as buildings, not mountains
};

const Look kGrass = {{112, 150, 84}, {98, 134, 74}, {160, 150, 130}, {120, 108, 92}, {96, 124, 76}, {104, 120, 136}, false};
const Look kSand = {{204, 182, 132}, {188, 166, 118}, {170, 150, 120}, {156, 124, 92}, {190, 168, 124}, {176, 150, 124}, false};
const Look kRock = {{150, 148, 140}, {134, 132, 126}, {176, 170, 150}, {108, 102, 100}, {128, 126, 120}, {126, 132, 146}, false};
const Look kSnow = {{224, 228, 234}, {200, 206, 216}, {170, 176, 190}, {138, 144, 160}, {212, 216, 226}, {180, 188, 206}, false};
const Look kTown = {{124, 128, 132}, {108, 112, 118}, {176, 166, 140}, {92, 96, 106}, {100, 104, 110}, {118, 124, 138}, true};

// Stages not named here fall to kRock, among them 1, 6 and the space stages 12 to 16, so any
// number yields a palette.
const Look& look_of(int stage) {
    switch (stage) {
        case 0: case 7: case 18: return kGrass;
        case 3: case 5: case 21: case 22: return kSand;
        case 9: return kSnow;
        case 2: case 4: case 8: case 11: case 17: case 20: return kTown;
        default: return kRock;
    }
}

// Red goes in the low byte and fractions are cut off. Components must lie in 0 to 255, as a larger
// one would spill into the next byte: {112, 150, 84} gives 0x549670.
std::uint32_t bgr(Rgb c) { return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16; }

// Each step can be undone, so different inputs give different results and neighbouring seeds
// scatter. 0 stays 0.
std::uint32_t hash(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}
// Uses the low 16 bits only. Both ends can occur: seed 0 gives exactly 0, and 0xffff gives exactly
// 1.
float unit_hash(std::uint32_t v) { return float(hash(v) & 0xffff) / 65535.0f; }

// Geometry gathered as strips into entries of at most kMaxEntryVertices.
struct Mesh {
    std::vector<PmfEntryDesc> entries;

    // One strip of vertices p (oldest first) with one colour (0 to 255) and
    // the outward normal n; the winding signs say which side faces out.
    void strip(const std::vector<std::array<float, 3>>& p, const float n[3], Rgb c) {
        if (p.size() < 3) return;
        // A triangle needs the two vertices before it, so a strip must stay within one entry.
        // Fifteen quads of 4 fill an entry to 60; the sixteenth opens the next.
        if (entries.empty() || entries.back().vertices.size() + p.size() > std::size_t(kMaxEntryVertices)) {
            PmfEntryDesc e;
            e.kind = 1;
            e.code = 3;
            e.vertices.clear();
            entries.push_back(e);
        }
        // Taken only after the push_back above, which can move the entries and would leave an
        // earlier reference dangling.
        PmfEntryDesc& e = entries.back();
        for (std::size_t k = 0; k < p.size(); k++) {
            PmfVertex v;
            for (int j = 0; j < 3; j++) v.pos[j] = p[k][j];
            // Marks the two vertices that complete no triangle, so the start of each strip can be
            // told inside an entry that holds several.
            v.flag = k < 2 ? 0x8000u : 0u;
            for (int j = 0; j < 3; j++) v.normal[j] = n[j];
            v.colour[0] = c.r * 0.8f;
            v.colour[1] = c.g * 0.8f;
            v.colour[2] = c.b * 0.8f;
            v.colour[3] = 128.0f;
            // A quad's four vertices get (0,0), (1,0), (0,1) and (1,1) in strip order.
            v.st[0] = float(k & 1);
            v.st[1] = float((k >> 1) & 1);
            // Triangles along a strip alternate in direction, so the sign is worked out for each
            // from its cross product against n. For a tile the first triangle's product points
            // down and gives -1, the second's points up and gives 1.
            if (k >= 2) {
                const float* a = p[k - 2].data();
                const float* b = p[k - 1].data();
                const float* d = p[k].data();
                const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                const float e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
                const float x[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
                v.winding = x[0] * n[0] + x[1] * n[1] + x[2] * n[2] > 0.0f ? 1.0f : -1.0f;
            }
            e.vertices.push_back(v);
        }
        e.n = std::uint32_t(e.vertices.size());
    }
    // A quad a-b-c-d round its edge.
    void quad(const float* a, const float* b, const float* c, const float* d, const float n[3], Rgb col) {
        // The last two corners are swapped to turn an edge walk into a zigzag, giving triangles
        // a-b-d and b-d-c; in edge order the strip would fold over itself. Either direction round
        // the edge works, since strip() finds the winding from n.
        strip({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {d[0], d[1], d[2]}, {c[0], c[1], c[2]}}, n, col);
    }
    // A flat tile at height y over x0..x1, z0..z1, facing up.
    void tile(float x0, float x1, float z0, float z1, float y, Rgb col) {
        const float a[3] = {x0, y, z0}, b[3] = {x1, y, z0}, c[3] = {x1, y, z1}, d[3] = {x0, y, z1};
        const float up[3] = {0, 1, 0};
        quad(a, b, c, d, up, col);
    }
    // A box without its bottom face, each face shaded by its normal's turn
    // from the light above (flat colours that show the shape).
    void box(float x0, float x1, float y0, float y1, float z0, float z1, Rgb col) {
        auto tone = [col](float k) { return Rgb{col.r * k, col.g * k, col.b * k}; };
        // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order. The
        // normals are fixed, so each lower bound must be passed before its upper one or the faces
        // would point inwards.
        const float p[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                               {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
        const float up[3] = {0, 1, 0}, mx[3] = {-1, 0, 0}, px[3] = {1, 0, 0}, mz[3] = {0, 0, -1}, pz[3] = {0, 0, 1};
        quad(p[4], p[5], p[6], p[7], up, tone(1.0f));
        quad(p[0], p[3], p[7], p[4], mx, tone(0.78f));
        quad(p[1], p[2], p[6], p[5], px, tone(0.86f));
        quad(p[0], p[1], p[5], p[4], mz, tone(0.70f));
        quad(p[3], p[2], p[6], p[7], pz, tone(0.92f));
    }
    // A four-sided peak over the square x0..x1, z0..z1 rising to height top.
    void peak(float x0, float x1, float z0, float z1, float y, float top, Rgb col) {
        const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
        const float t[3] = {cx, top, cz};
        const float base[4][3] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
        const float shade[4] = {0.72f, 0.88f, 1.0f, 0.8f};
        for (int s = 0; s < 4; s++) {
            const float* a = base[s];
            const float* b = base[(s + 1) % 4];
            const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {t[0] - a[0], t[1] - a[1], t[2] - a[2]};
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const float mid[3] = {(a[0] + b[0]) * 0.5f - cx, 0, (a[2] + b[2]) * 0.5f - cz};
            // Turns the normal away from the peak's axis. For the z0 side of a square of width L
            // and rise H the cross product is (0, -L*L/2, L*H), while mid points to negative z;
            // the product is negative, so the normal flips to point outwards and up. The square
            // needs some width, or the length below would be 0.
            if (n[0] * mid[0] + n[2] * mid[2] < 0.0f)
                for (float& v : n) v = -v;
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (float& v : n) v /= len;
            strip({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {t[0], t[1], t[2]}}, n,
                  Rgb{col.r * shade[s], col.g * shade[s], col.b * shade[s]});
        }
    }
};

// Stage 6 has a floor of its own; the others share the ground floor, built with its flag set for
// stage 1 alone.
FloorDesc floor_of(int stage) {
    if (stage == 6) return stage6_floor_desc();
    return ground_floor_desc(stage == 1);
}

}  // namespace

PmfPartDesc stage_scenery_part(int stage) {
    const Look& L = look_of(stage);
    const FloorLandmarks& F = floor_landmarks();
    const FloorDesc floor = floor_of(stage);
    // The floor is 8 by 8 squares, each of 3 by 3 tiles. With 76 cells a square is 15 * 76 / 8 =
    // 142.5 units and a tile 47.5.
    const float g = F.ground_y, sq = 15.0f * float(F.cells) / 8.0f, tile = sq / 3.0f;
    Mesh m;

    // The floor's faces: the flat ground of each whole square as a checker
    // of 3 x 3 tiles, the rest (holes' edges, basins, ramps, blocks, walls)
    // as they are.
    float area[8][8] = {};
    // Goes by the centroid, so a triangle with corners on a square's border still counts to the
    // square it lies in. i and j are written even when the result is false and may then be outside
    // 0 to 7. floor() keeps a point just below the origin at -1, where a plain cast would give 0.
    auto square_of = [&](const FloorTri& t, int* i, int* j) {
        const float cx = (t.v[0][0] + t.v[1][0] + t.v[2][0]) / 3.0f, cz = (t.v[0][2] + t.v[1][2] + t.v[2][2]) / 3.0f;
        *i = int(std::floor((cx - F.origin) / sq));
        *j = int(std::floor((cz - F.origin) / sq));
        return *i >= 0 && *i < 8 && *j >= 0 && *j < 8;
    };
    // Compared exactly: one corner off the ground height makes the triangle a feature and keeps it
    // out of the area sums.
    auto flat_ground = [&](const FloorTri& t) {
        return t.v[0][1] == g && t.v[1][1] == g && t.v[2][1] == g;
    };
    auto tri_area = [](const FloorTri& t) {
        const float ax = t.v[1][0] - t.v[0][0], az = t.v[1][2] - t.v[0][2], bx = t.v[2][0] - t.v[0][0], bz = t.v[2][2] - t.v[0][2];
        return std::fabs(ax * bz - az * bx) * 0.5f;
    };
    // The sums must be complete before whole() is asked, so measuring and drawing are separate
    // passes over the triangles.
    for (const FloorTri& t : floor.tris) {
        int i, j;
        if (flat_ground(t) && square_of(t, &i, &j)) area[i][j] += tri_area(t);
    }
    // A hole or block takes flat area away, so its square falls short of sq * sq. The slack of 1
    // square unit, out of about 20,306 for a 142.5 square, takes up rounding in the sum.
    auto whole = [&](int i, int j) { return std::fabs(area[i][j] - sq * sq) < 1.0f; };
    auto checker = [&](float x, float z) {
        const int a = int(std::floor((x - F.origin) / tile)), b = int(std::floor((z - F.origin) / tile));
        return ((a + b) & 1) ? L.ground_b : L.ground_a;
    };
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++) {
            if (!whole(i, j)) continue;
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++) {
                    const float x0 = F.origin + sq * float(i) + tile * float(a), z0 = F.origin + sq * float(j) + tile * float(b);
                    // The colour is looked up 1 unit inside the tile, because at the corner itself
                    // rounding could make floor() pick the neighbouring tile.
                    m.tile(x0 - kCentre, x0 + tile - kCentre, z0 - kCentre, z0 + tile - kCentre, g,
                           checker(x0 + 1.0f, z0 + 1.0f));
                }
        }
    for (const FloorTri& t : floor.tris) {
        int i, j;
        const bool in = square_of(t, &i, &j);
        // The test of in must come before whole(), which reads area[i][j] without checking the
        // indices.
        if (flat_ground(t) && in && whole(i, j)) continue;
        const float e1[3] = {t.v[1][0] - t.v[0][0], t.v[1][1] - t.v[0][1], t.v[1][2] - t.v[0][2]};
        const float e2[3] = {t.v[2][0] - t.v[0][0], t.v[2][1] - t.v[0][1], t.v[2][2] - t.v[0][2]};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has no normal, and dividing by its length would put invalid
        // numbers into the vertices.
        if (len <= 0.0f) continue;
        for (float& v : n) v /= len;
        Rgb c;
        if (flat_ground(t)) {
            c = checker((t.v[0][0] + t.v[1][0] + t.v[2][0]) / 3.0f, (t.v[0][2] + t.v[1][2] + t.v[2][2]) / 3.0f);
        } else {
            // A normal's Y below 0.5 means a face steeper than 60 degrees, or one facing down; it
            // gets the cliff colour.
            const Rgb base = n[1] < 0.5f ? L.cliff : L.feature;
            // Stands in for a light from above and slightly from positive X: a level face gets
            // 1.0, an upright one facing positive X 0.8 and one facing negative X 0.6.
            const float k = 0.7f + 0.3f * std::fabs(n[1]) + 0.1f * n[0];
            c = {base.r * k, base.g * k, base.b * k};
        }
        m.strip({{t.v[0][0] - kCentre, t.v[0][1], t.v[0][2] - kCentre},
                 {t.v[1][0] - kCentre, t.v[1][1], t.v[1][2] - kCentre},
                 {t.v[2][0] - kCentre, t.v[2][1], t.v[2][2] - kCentre}},
                n, c);
    }

    // Cliffs behind the border walls (whose tops lean out to about 575 from
    // the centre), 100 units a block, rising 120 to 240 above the ground.
    const float wall_top = F.wall_hi + 100.0f / std::tan(75.0f * 3.14159265f / 180.0f) - kCentre;
    // The blocks begin 4 units inside the wall's top edge, so the two overlap and leave no gap.
    const float in = wall_top - 4.0f, out = wall_top + 120.0f;
    for (int side = 0; side < 4; side++)
        for (int k = 0; k < 14; k++) {
            // Fourteen blocks cover -700 to 700, past the outer faces at about 695, so
            // neighbouring sides meet at the corners.
            const float a0 = -700.0f + 100.0f * float(k), a1 = a0 + 100.0f;
            // k stays below 17, so no two blocks of a stage share a height seed.
            const float top = 120.0f + 120.0f * unit_hash(std::uint32_t(stage * 131 + side * 17 + k));
            const float shade = 0.88f + 0.12f * unit_hash(std::uint32_t(stage * 7 + side * 31 + k * 3));
            const Rgb c = {L.cliff.r * shade, L.cliff.g * shade, L.cliff.b * shade};
            // On the negative sides in and out are negated and swapped, which keeps the lower
            // bound first as box() needs.
            switch (side) {
                case 0: m.box(in, out, 0, top, a0, a1, c); break;
                case 1: m.box(-out, -in, 0, top, a0, a1, c); break;
                case 2: m.box(a0, a1, 0, top, in, out, c); break;
                default: m.box(a0, a1, 0, top, -out, -in, c); break;
            }
        }

    // The ground outside the walls, out to the far ring.
    const float reach = 2800.0f;
    // Two full-width strips and two shorter ones between them frame the walled square without
    // overlapping. Lying at y 1, they cover the open undersides of the cliffs and the ring, which
    // stand at y 0.
    m.tile(-reach, reach, wall_top, reach, 1.0f, L.outside);
    m.tile(-reach, reach, -reach, -wall_top, 1.0f, L.outside);
    m.tile(wall_top, reach, -wall_top, wall_top, 1.0f, L.outside);
    m.tile(-reach, -wall_top, -wall_top, wall_top, 1.0f, L.outside);

    // The far ring: mountains (or buildings) 1500 to 2300 out, the horizon.
    for (int k = 0; k < 28; k++) {
        // Each item moves by at most half of its 1/28 turn, so they keep their order and
        // neighbours stay at least half a step apart.
        const float turn = 6.2831853f * (float(k) + 0.5f * unit_hash(std::uint32_t(stage * 977 + k))) / 28.0f;
        const float r = 1500.0f + 800.0f * unit_hash(std::uint32_t(stage * 389 + k * 13));
        const float x = r * std::cos(turn), z = r * std::sin(turn);
        const float half = 160.0f + 160.0f * unit_hash(std::uint32_t(stage * 59 + k * 7));
        const float height = 220.0f + 360.0f * unit_hash(std::uint32_t(stage * 211 + k * 5));
        const float shade = 0.85f + 0.15f * unit_hash(std::uint32_t(stage * 3 + k * 11));
        const Rgb c = {L.far.r * shade, L.far.g * shade, L.far.b * shade};
        if (L.buildings)
            m.box(x - half * 0.5f, x + half * 0.5f, 0, height, z - half * 0.5f, z + half * 0.5f, c);
        else
            m.peak(x - half, x + half, z - half, z + half, 0, height, c);
    }

    PmfPartDesc p;
    p.program = 3;
    p.entries = m.entries;
    p.name = "g00";
    p.has_sphere = true;
    p.sphere[3] = 3400.0f;
    return p;
}

PmfPartDesc space_sky_part(int stage) {
    Mesh m;
    // Stars: small squares facing the centre on a sphere of radius 2600.
    const float radius = 2600.0f;
    for (int k = 0; k < 420; k++) {
        // Height and turn are each drawn evenly, which spreads points evenly over a sphere;
        // drawing an angle for the height would crowd the poles. Each star takes two seeds of its
        // own, k * 2 and k * 2 + 1.
        const float u = unit_hash(std::uint32_t(stage * 7919 + k * 2)) * 2.0f - 1.0f;
        const float turn = 6.2831853f * unit_hash(std::uint32_t(stage * 7919 + k * 2 + 1));
        const float s = std::sqrt(1.0f - u * u);
        const float d[3] = {s * std::cos(turn), u, s * std::sin(turn)};
        // Two axes across the direction.
        float a[3] = {-d[2], 0, d[0]};
        // Near the poles the axis (-z, 0, x) shrinks towards zero length and could not be scaled
        // to 1, so the X axis replaces it.
        if (std::fabs(d[1]) > 0.9f) a[0] = 1, a[1] = 0, a[2] = 0;
        float la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (float& v : a) v /= la;
        const float b[3] = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2], d[0] * a[1] - d[1] * a[0]};
        // This is half a side, so the squares are 10 to 22 units wide.
        const float size = 5.0f + 6.0f * unit_hash(std::uint32_t(k * 31 + stage));
        const float c[3] = {d[0] * radius, d[1] * radius, d[2] * radius};
        float q[4][3];
        for (int i = 0; i < 4; i++) {
            // The signs run (-,-), (+,-), (+,+), (-,+), walking round the edge as quad() expects.
            const float sa = (i == 1 || i == 2) ? 1.0f : -1.0f, sb = i >= 2 ? 1.0f : -1.0f;
            for (int j = 0; j < 3; j++) q[i][j] = c[j] + size * (sa * a[j] + sb * b[j]);
        }
        const float inward[3] = {-d[0], -d[1], -d[2]};
        const int hue = int(hash(std::uint32_t(k * 17 + stage)) % 4);
        const Rgb col = hue == 0 ? Rgb{255, 236, 190} : hue == 1 ? Rgb{190, 210, 255} : Rgb{255, 255, 255};
        m.quad(q[0], q[1], q[2], q[3], inward, col);
    }
    // Large, dim plates and rocks far off, flat-shaded.
    for (int k = 0; k < 7; k++) {
        const float turn = 6.2831853f * (float(k) + 0.4f * unit_hash(std::uint32_t(stage * 53 + k))) / 7.0f;
        const float up = -300.0f + 600.0f * unit_hash(std::uint32_t(stage * 97 + k));
        const float r = 1700.0f + 500.0f * unit_hash(std::uint32_t(stage * 41 + k));
        const float x = r * std::cos(turn), z = r * std::sin(turn);
        const float w = 120.0f + 220.0f * unit_hash(std::uint32_t(stage * 13 + k * 3));
        // Odd items are flat plates, even ones chunky rocks: for w 200 the half height is 50 or
        // 160.
        const float h = k % 2 ? w * 0.25f : w * 0.8f;
        const Rgb c = k % 2 ? Rgb{70, 80, 104} : Rgb{86, 78, 72};
        m.box(x - w, x + w, up - h, up + h, z - w * 0.7f, z + w * 0.7f, c);
    }
    PmfPartDesc p;
    p.program = 3;
    p.entries = m.entries;
    p.name = "g00";
    p.has_sphere = true;
    // The stars lie about 2600 out and the farthest plate corners under 2700, so a radius of 3000
    // about the origin holds them all.
    p.sphere[3] = 3000.0f;
    return p;
}

// The colours are filled in for space stages too, from kRock, so a caller has to look at space
// first. They are the plain palette values, without the 0.8 that strip() applies.
StageMapColours stage_map_colours(int stage) {
    const Look& L = look_of(stage);
    return {bgr(L.ground_a), bgr(L.ground_b), bgr(L.cliff), bgr(L.outside), stage >= 12 && stage <= 16};
}

}  // namespace kxtools
