// The EX vertex lists, motion descriptors and track strips of the unit types.
//
// The lists fix only their counts, parts and textures; the geometry is ours.
// Every list is generated here, at compile time, from the shape table below:
//
// - joint covers (types 0x04, 0x05, 0x06, 0x0d, 0x0e, 0x0f, 0x23): a sleeve of
//   three rings around a joint at the origin of the list's part, the limb
//   along y: ring 0 (y = +h) stays with the part, ring 1 (y = 0) is the half
//   ring that turns half the joint angle, ring 2 (y = -h) is the full ring
//   that follows the lower part. Two strips: rings 0-1 all round, rings 1-2
//   all round or, for the longer lists, open by one segment at the back.
// - the skirt of type 0x0c: eight flat facets, each a strip of eleven rows
//   hanging down from the hip; rows 0 to 3 stay, rows 4-5, 6-7 and 8-9 turn
//   a quarter, a half and three quarters of the joint angle, row 10 (the
//   hem, one smooth corner shared by two facets) follows the lower part.
// - the whip of type 0x06: three strips along the whip's 17 triangular rings
//   (vertices 2 to 35 rings 2 and 0, 38 to 71 rings 0 and 1, 74 to 107 rings
//   1 and 2, then the tip 108 on ring 0 of the last ring), each opened by
//   four strip-start marks (0 to 3, 36 to 39, 72 to 75) so that no triangle
//   joins two strips; vertices 0, 1, 36, 37, 72 and 73 are never drawn. The
//   rest shape is the whip straight at full length along +y; the whip shell
//   rewrites the positions and normals every frame and keeps the marks and
//   winding signs.
// - the tracks of types 0x11 and 0x29: a belt looped round two wheels (two
//   straight runs and two half circles in the y-z plane), its width along x;
//   s counts track links along the loop, a whole number of them, so that a
//   scroll by 1.0 looks the same.
//
// A position's w is 32768.0 at the first two vertices of every strip; a
// normal's w is the winding sign that makes the outside of the surface the
// front face. Colours are (127.5, 127.5, 127.5, 128.0); q is 1.0.
#include <cstddef>

#include "engine/unit_ex.h"

namespace {

// ---- compile-time maths --------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

constexpr double csin(double x) {
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    double term = x, sum = x;
    for (int n = 1; n < 14; n++) {
        term *= -x * x / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
constexpr double ccos(double x) { return csin(x + kPi / 2); }
constexpr double csqrt(double v) {
    if (v <= 0) return 0;
    double r = v > 1 ? v : 1;
    for (int i = 0; i < 64; i++) r = 0.5 * (r + v / r);
    return r;
}

struct V3 {
    double x, y, z;
};
constexpr V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr V3 unit(V3 a) {
    const double l = csqrt(dot(a, a));
    return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 0, 0};
}
constexpr V3 ring_point(double r, double y, double phi) { return {r * ccos(phi), y, r * csin(phi)}; }

constexpr ExVertex vertex(V3 p, V3 n, double s, double t, bool start) {
    ExVertex v{};
    v.pos[0] = f32(p.x), v.pos[1] = f32(p.y), v.pos[2] = f32(p.z), v.pos[3] = start ? 32768.0f : 0.0f;
    v.normal[0] = f32(n.x), v.normal[1] = f32(n.y), v.normal[2] = f32(n.z), v.normal[3] = 1.0f;
    v.colour[0] = v.colour[1] = v.colour[2] = 127.5f, v.colour[3] = 128.0f;
    v.st[0] = f32(s), v.st[1] = f32(t), v.st[2] = 1.0f, v.st[3] = 0.0f;
    return v;
}

constexpr V3 pos_of(const ExVertex& v) { return {v.pos[0], v.pos[1], v.pos[2]}; }
constexpr V3 nrm_of(const ExVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

// Winding signs: the triangle (i - 2, i - 1, i) is a front face when its
// normal (v[i-1] - v[i-2]) x (v[i] - v[i-2]) points to the outside.
template <std::size_t N>
constexpr void set_winding(ExVertex (&v)[N]) {
    for (std::size_t i = 0; i < N; i++) {
        if (v[i].pos[3] != 0.0f || i < 2) continue;
        const V3 a = pos_of(v[i - 2]), b = pos_of(v[i - 1]), c = pos_of(v[i]);
        v[i].normal[3] = dot(cross(sub(b, a), sub(c, a)), nrm_of(v[i])) < 0 ? -1.0f : 1.0f;
    }
}

// ---- the shape table ------------------------------------------------------------------

// A joint cover: ring radii, ring spacing, segments of the two strips and the
// angle at which the rings start (the opening of a shorter second strip is
// centred opposite it).
struct CoverShape {
    double r0, r1, r2, h;
    double phase;
};
// Type 0x04 (and 0x05): knees; type 0x06: knees; 0x0d: hips; 0x0e/0x0f:
// hips and elbows; 0x23: the four leg joints of the Brontar.
constexpr CoverShape kKnee04 = {5.5, 6.5, 5.5, 6.0, 0.0};
constexpr CoverShape kKnee06 = {6.0, 7.0, 5.5, 4.0, 0.0};
constexpr CoverShape kHip0d = {7.0, 8.0, 7.0, 5.0, 0.0};
constexpr CoverShape kHip0e = {6.5, 7.5, 6.5, 5.0, kPi / 2};
constexpr CoverShape kElbow0e = {4.5, 5.5, 4.5, 4.0, kPi / 2};
constexpr CoverShape kArm0e = {5.0, 6.0, 5.0, 4.0, kPi / 2};
constexpr CoverShape kLeg23 = {8.0, 9.5, 8.0, 6.0, 0.0};

// The skirt of type 0x0c: corner radius at row 0 and its growth per row, the
// height of row 0 and the row spacing.
constexpr double kSkirtR0 = 10.0, kSkirtFlare = 0.2, kSkirtTop = 6.0, kSkirtRow = 4.0;

// The whip: ring spacing of the 15 inner rings and of the last two, the ring
// corners (x, z) of an inner ring, of the wider ring 15, and the normals of
// the corners, tilted forward on the tip ring.
constexpr double kWhipStep = 54.0 / 17.0, kWhipEndStep = 28.5 / 17.0;
constexpr double kWhipRing[3][2] = {{0.0, -0.2475}, {-0.214341, 0.12375}, {0.214341, 0.12375}};
constexpr double kWhipWide[3][2] = {{0.0, -0.37125}, {-0.321512, 0.185625}, {0.321512, 0.185625}};
constexpr double kWhipNormal[3][3] = {{0.0, 0.0, -1.5}, {-1.29904, 0.0, 0.75}, {1.29904, 0.0, 0.75}};
constexpr double kWhipTipNormal[3][3] = {
    {0.0, 1.09804, -1.02191}, {-0.885003, 1.09804, 0.510956}, {0.885003, 1.09804, 0.510956}};

// A track belt: straight run, wheel radius, width, links round the loop.
struct TrackShape {
    double run, radius, width;
    int links;
};
constexpr TrackShape kBelt11 = {44.0, 9.0, 12.0, 24};
constexpr TrackShape kBelt29 = {36.0, 8.0, 10.0, 20};

// ---- joint covers ---------------------------------------------------------------------

// Kind 1 and 2 lists: K segments all round, K2 (K or K - 1) in the second strip.
template <int K, int K2>
struct Cover {
    static constexpr int N = 2 * (K + 1) + 2 * (K2 + 1);
    static constexpr int H = (K + 1) + (K2 + 1);
    static constexpr int F = K2 + 1;
    static constexpr int B1 = 2 * (K + 1);   // first vertex of the second strip
    ExVertex v[N];
    s16 half[H];
    s16 full[F];
    f32 full_pos[F][4];
};

template <int K, int K2>
constexpr ExVertex cover_vertex(const CoverShape& c, int ring, int i, bool start) {
    const double r = ring == 0 ? c.r0 : ring == 1 ? c.r1 : c.r2;
    const double y = ring == 0 ? c.h : ring == 1 ? 0.0 : -c.h;
    // A second strip shorter than the ring leaves its gap centred at phase + pi.
    const double phi = c.phase + 2 * kPi * double(i) / K + (K2 < K ? kPi / K : 0.0);
    return vertex(ring_point(r, y, phi), {ccos(phi), 0.0, csin(phi)}, double(i) / K, ring * 0.5, start);
}

template <int K, int K2>
constexpr Cover<K, K2> make_cover(const CoverShape& c) {
    Cover<K, K2> o{};
    using C = Cover<K, K2>;
    for (int i = 0; i <= K; i++) {
        o.v[2 * i] = cover_vertex<K, K2>(c, 0, i, i == 0);
        o.v[2 * i + 1] = cover_vertex<K, K2>(c, 1, i, i == 0);
        o.half[i] = s16(4 * (2 * i + 1));
    }
    for (int i = 0; i <= K2; i++) {
        o.v[C::B1 + 2 * i] = cover_vertex<K, K2>(c, 1, i, i == 0);
        o.v[C::B1 + 2 * i + 1] = cover_vertex<K, K2>(c, 2, i, i == 0);
        o.half[K + 1 + i] = s16(4 * (C::B1 + 2 * i));
        o.full[i] = s16(4 * (C::B1 + 2 * i + 1));
        const ExVertex& f = o.v[C::B1 + 2 * i + 1];
        o.full_pos[i][0] = f.pos[0], o.full_pos[i][1] = f.pos[1], o.full_pos[i][2] = f.pos[2];
        o.full_pos[i][3] = 1.0f;
    }
    set_winding(o.v);
    return o;
}

// Kind 5 lists: 16 segments all round in both strips; the half and full lists
// hold the 16 ring vertices, then per vertex every index it is written to,
// ended by -1 (the seam vertex appears twice in each strip).
struct Cover16 {
    static constexpr int K = 16;
    static constexpr int N = 4 * (K + 1);
    static constexpr int B1 = 2 * (K + 1);
    ExVertex v[N];
    s16 half[K + 2 * (K + 1) + K];
    s16 full[K + (K + 1) + K];
    f32 full_pos[K][4];
};

constexpr Cover16 make_cover16(const CoverShape& c) {
    Cover16 o{};
    constexpr int K = Cover16::K, B1 = Cover16::B1;
    for (int i = 0; i <= K; i++) {
        o.v[2 * i] = cover_vertex<K, K>(c, 0, i, i == 0);
        o.v[2 * i + 1] = cover_vertex<K, K>(c, 1, i, i == 0);
        o.v[B1 + 2 * i] = cover_vertex<K, K>(c, 1, i, i == 0);
        o.v[B1 + 2 * i + 1] = cover_vertex<K, K>(c, 2, i, i == 0);
    }
    int h = K, f = K;
    for (int j = 0; j < K; j++) {
        o.half[j] = s16(4 * (2 * j + 1));
        o.full[j] = s16(4 * (B1 + 2 * j + 1));
        const ExVertex& p = o.v[B1 + 2 * j + 1];
        o.full_pos[j][0] = p.pos[0], o.full_pos[j][1] = p.pos[1], o.full_pos[j][2] = p.pos[2];
        o.full_pos[j][3] = 1.0f;
        for (int i = 0; i <= K; i++) {
            if (i % K != j) continue;
            o.half[h++] = s16(4 * (2 * i + 1));
            o.half[h++] = s16(4 * (B1 + 2 * i));
        }
        o.half[h++] = -1;
        for (int i = 0; i <= K; i++)
            if (i % K == j) o.full[f++] = s16(4 * (B1 + 2 * i + 1));
        o.full[f++] = -1;
    }
    set_winding(o.v);
    return o;
}

// ---- the skirt of type 0x0c -------------------------------------------------------------

struct Skirt {
    static constexpr int Facets = 8, Rows = 11, PerFacet = 2 * Rows;
    static constexpr int N = Facets * PerFacet;   // 176
    ExVertex v[N];
    // 32 ring vertices, then per vertex its one index and 0.
    s16 quarter[32 + 64];
    s16 half[32 + 64];
    s16 three_quarter[32 + 64];
    // 8 hem corners, then per corner its two indexes and 0.
    s16 full[8 + 24];
    f32 full_pos[8][4];
};

constexpr double skirt_phi(int corner) { return 2 * kPi * corner / Skirt::Facets + kPi / Skirt::Facets; }
constexpr V3 skirt_point(int row, int corner) {
    return ring_point(kSkirtR0 + kSkirtFlare * row, kSkirtTop - kSkirtRow * row, skirt_phi(corner));
}
// The outward normal at angle phi, tilted up by the flare.
constexpr V3 skirt_normal(double phi) {
    return unit({kSkirtRow * ccos(phi), kSkirtFlare, kSkirtRow * csin(phi)});
}
constexpr int skirt_index(int facet, int row, int edge) { return 4 * (Skirt::PerFacet * facet + 2 * row + edge); }

constexpr void skirt_ring(s16* list, int first_row) {
    int j = 0, g = 32;
    for (int f = 0; f < Skirt::Facets; f++)
        for (int r = first_row; r < first_row + 2; r++)
            for (int e = 0; e < 2; e++) {
                list[j++] = s16(skirt_index(f, r, e));
                list[g++] = s16(skirt_index(f, r, e));
                list[g++] = 0;
            }
}

constexpr Skirt make_skirt() {
    Skirt o{};
    for (int f = 0; f < Skirt::Facets; f++) {
        const V3 facet_n = skirt_normal((skirt_phi(f) + skirt_phi(f + 1)) / 2);
        for (int r = 0; r < Skirt::Rows; r++)
            for (int e = 0; e < 2; e++) {
                const int corner = f + e;
                // The hem is smooth: its corners carry the corner's own normal.
                const V3 n = r == Skirt::Rows - 1 ? skirt_normal(skirt_phi(corner)) : facet_n;
                o.v[skirt_index(f, r, e) / 4] =
                    vertex(skirt_point(r, corner), n, double(corner) / Skirt::Facets, double(r) / (Skirt::Rows - 1),
                           r == 0);
            }
    }
    skirt_ring(o.quarter, 4);
    skirt_ring(o.half, 6);
    skirt_ring(o.three_quarter, 8);
    int g = 8;
    for (int c = 0; c < 8; c++) {
        const int hem = Skirt::Rows - 1;
        o.full[c] = s16(skirt_index(c, hem, 0));
        o.full[g++] = s16(skirt_index(c, hem, 0));
        o.full[g++] = s16(skirt_index((c + 7) % 8, hem, 1));
        o.full[g++] = 0;
        const V3 p = skirt_point(hem, c);
        o.full_pos[c][0] = f32(p.x), o.full_pos[c][1] = f32(p.y), o.full_pos[c][2] = f32(p.z), o.full_pos[c][3] = 1;
    }
    set_winding(o.v);
    return o;
}

// ---- the whip -----------------------------------------------------------------------------

struct Whip {
    static constexpr int Rings = 17, N = 109;
    ExVertex v[N];
};

// Ring corner k of ring j of the straight whip, and its normal.
constexpr V3 whip_corner(int j, int k) {
    const double y = j < 15 ? kWhipStep * (j + 1) : 15 * kWhipStep + kWhipEndStep * (j - 14);
    const double (*c)[2] = j == 15 ? kWhipWide : kWhipRing;
    return {c[k][0], y, c[k][1]};
}
constexpr V3 whip_normal(int j, int k) {
    const double (*n)[3] = j == 16 ? kWhipTipNormal : kWhipNormal;
    return {n[k][0], n[k][1], n[k][2]};
}

constexpr Whip make_whip() {
    Whip o{};
    // strip s: its first vertex, and the corners of its even and odd vertices
    constexpr int first[3] = {2, 38, 74}, even[3] = {2, 0, 1}, odd[3] = {0, 1, 2};
    for (int s = 0; s < 3; s++) {
        for (int j = 0; j < Whip::Rings; j++) {
            const double t = double(j) / (Whip::Rings - 1);
            const int e = first[s] + 2 * j;
            o.v[e] = vertex(whip_corner(j, even[s]), whip_normal(j, even[s]), 0.5 * s, 4 * t, j < 1);
            o.v[e + 1] = vertex(whip_corner(j, odd[s]), whip_normal(j, odd[s]), 0.5 * s + 0.5, 4 * t, j < 1);
        }
        // the two unused vertices before the strip: copies of its first, marked
        o.v[first[s] - 2] = o.v[first[s] - 1] = o.v[first[s]];
    }
    o.v[108] = vertex(whip_corner(16, 0), whip_normal(16, 0), 1.25, 4.2, false);
    set_winding(o.v);
    return o;
}

// ---- the tracks -----------------------------------------------------------------------------

// Point and outward normal at arc length u of the loop: the top run from the
// front back, the rear half circle, the bottom run, the front half circle.
struct LoopPoint {
    double y, z, ny, nz;
};
constexpr LoopPoint track_loop(const TrackShape& t, double u) {
    const double half = t.run / 2, arc = kPi * t.radius;
    if (u < t.run) return {t.radius, half - u, 1, 0};
    u -= t.run;
    if (u < arc) {
        const double a = kPi / 2 + u / t.radius;
        return {t.radius * csin(a), -half + t.radius * ccos(a), csin(a), ccos(a)};
    }
    u -= arc;
    if (u < t.run) return {-t.radius, -half + u, -1, 0};
    u -= t.run;
    const double a = -kPi / 2 + u / t.radius;
    return {t.radius * csin(a), half + t.radius * ccos(a), csin(a), ccos(a)};
}

template <int Stations>
struct Track {
    static constexpr int N = 2 * Stations;
    ExVertex v[N];
};

template <int Stations>
constexpr Track<Stations> make_track(const TrackShape& t) {
    Track<Stations> o{};
    const double perimeter = 2 * t.run + 2 * kPi * t.radius;
    for (int i = 0; i < Stations; i++) {
        // The last station closes the loop on the first.
        const double u = i == Stations - 1 ? 0.0 : perimeter * i / (Stations - 1);
        const LoopPoint p = track_loop(t, u);
        const double s = double(t.links) * i / (Stations - 1);
        o.v[2 * i] = vertex({-t.width / 2, p.y, p.z}, {0, p.ny, p.nz}, s, 0, i == 0);
        o.v[2 * i + 1] = vertex({t.width / 2, p.y, p.z}, {0, p.ny, p.nz}, s, 1, i == 0);
    }
    set_winding(o.v);
    return o;
}

// ---- the generated lists ------------------------------------------------------------------

constexpr auto kCover04 = make_cover<6, 6>(kKnee04);
constexpr auto kCover06 = make_cover<6, 6>(kKnee06);
constexpr auto kCover0d = make_cover<9, 9>(kHip0d);
constexpr auto kCover0eHip = make_cover<9, 8>(kHip0e);       // 38
constexpr auto kCover0eElbow = make_cover<10, 9>(kElbow0e);  // 42
constexpr auto kCover0eArm = make_cover<11, 10>(kArm0e);     // 46
constexpr auto kCover23 = make_cover16(kLeg23);
constexpr auto kSkirt0c = make_skirt();
constexpr auto kWhip06 = make_whip();
constexpr auto kTrack11 = make_track<66>(kBelt11);
constexpr auto kTrack29 = make_track<52>(kBelt29);

static_assert(decltype(kCover04)::N == 28 && decltype(kCover04)::H == 14 && decltype(kCover04)::F == 7);
static_assert(decltype(kCover0d)::N == 40);
static_assert(decltype(kCover0eHip)::N == 38 && decltype(kCover0eElbow)::N == 42 && decltype(kCover0eArm)::N == 46);
static_assert(Cover16::N == 68 && Skirt::N == 176 && Whip::N == 109);
static_assert(decltype(kTrack11)::N == 132 && decltype(kTrack29)::N == 104);

// ---- EX lists by unit type ------------------------------------------------------------------

constexpr PlVtxDesc kEnd = {0, 0, 0, nullptr};
const PlVtxDesc kVtx04[] = {{21, 1, 28, kCover04.v}, {24, 1, 28, kCover04.v}, kEnd};
const PlVtxDesc kVtx05[] = {{20, 1, 28, kCover04.v}, {22, 1, 28, kCover04.v}, kEnd};
const PlVtxDesc kVtx06[] = {{20, 1, 28, kCover06.v}, {22, 1, 28, kCover06.v}, {35, 3, 109, kWhip06.v}, kEnd};
const PlVtxDesc kVtx0c[] = {{20, 3, 176, kSkirt0c.v}, {22, 3, 176, kSkirt0c.v}, kEnd};
const PlVtxDesc kVtx0d[] = {{19, 3, 40, kCover0d.v}, {20, 3, 40, kCover0d.v}, kEnd};
const PlVtxDesc kVtx0e[] = {{20, 3, 38, kCover0eHip.v}, {22, 3, 38, kCover0eHip.v},
                            {19, 1, 42, kCover0eElbow.v}, {21, 1, 46, kCover0eArm.v}, kEnd};
const PlVtxDesc kVtx23[] = {{19, 1, 68, kCover23.v}, {20, 0, 68, kCover23.v},
                            {21, 1, 68, kCover23.v}, {22, 0, 68, kCover23.v}, kEnd};

// ---- motion descriptors ----------------------------------------------------------------------

template <class C>
constexpr PlVerDesc ver(const C& c, u8 a, u8 b, u8 e, u8 half_count, u8 full_count) {
    return {c.half, c.full, c.full_pos, a, b, e, half_count, full_count};
}
constexpr PlVerDesc kVerEnd = {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0};
// Part A is the node the cover's part E hangs on (its option-part record's
// reference node), B the node above A in the mech skeleton (1 waist, 4 and 8
// upper arms, 12 hips, 13 and 16 thighs): each cover bends with the joint at
// the top of A, the full ring going with B, as type 0x0c's skirt (5, 4, 20).
// Type 0x06 turns its covers by joint 12's angles; they hang on the hips.
const PlVerDesc kVer04[] = {ver(kCover04, 14, 13, 21, 14, 7), ver(kCover04, 17, 16, 24, 14, 7), kVerEnd};
const PlVerDesc kVer05[] = {ver(kCover04, 14, 13, 20, 14, 7), ver(kCover04, 17, 16, 22, 14, 7), kVerEnd};
const PlVerDesc kVer06[] = {ver(kCover06, 12, 1, 20, 14, 7), ver(kCover06, 12, 1, 22, 14, 7), kVerEnd};
const PlVerDesc kVer0d[] = {ver(kCover0d, 5, 4, 19, 20, 10), ver(kCover0d, 9, 8, 20, 20, 10), kVerEnd};
const PlVerDesc kVer0e[] = {ver(kCover0eHip, 14, 13, 20, 19, 9), ver(kCover0eHip, 17, 16, 22, 19, 9),
                            ver(kCover0eElbow, 5, 4, 19, 21, 10), ver(kCover0eArm, 9, 8, 21, 23, 11),
                            kVerEnd};
const PlVerDesc kVer23[] = {ver(kCover23, 5, 6, 19, 16, 16), ver(kCover23, 9, 10, 20, 16, 16),
                            ver(kCover23, 13, 14, 21, 16, 16), ver(kCover23, 16, 17, 22, 16, 16), kVerEnd};

}  // namespace

const PlVtxDesc* const PlVtxTbl[kExTypes] = {
    nullptr, nullptr, nullptr, nullptr, kVtx04,  kVtx05,  kVtx06,  nullptr,   // 0x00
    nullptr, nullptr, nullptr, nullptr, kVtx0c,  kVtx0d,  kVtx0e,  kVtx0e,    // 0x08
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0x10
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0x18
    nullptr, nullptr, nullptr, kVtx23,  nullptr, nullptr, nullptr, nullptr,   // 0x20
    nullptr, nullptr, nullptr,                                                // 0x28
};

const u8 PlVerType[kExTypes] = {
    0, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 3, 1, 1, 1,   // 0x00
    0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x10
    0, 0, 0, 5, 0, 0, 0, 0, 0, 6, 0,                  // 0x20
};

const PlVerDesc* const PlVerTbl[kExTypes] = {
    nullptr, nullptr, nullptr, nullptr, kVer04,  kVer05,  kVer06,  nullptr,   // 0x00
    nullptr, nullptr, nullptr, nullptr, nullptr, kVer0d,  kVer0e,  kVer0e,    // 0x08
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0x10
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0x18
    nullptr, nullptr, nullptr, kVer23,  nullptr, nullptr, nullptr, nullptr,   // 0x20
    nullptr, nullptr, nullptr,                                                // 0x28
};

const Pl0cVerDesc pl0c_ver_tbl[2] = {
    {kSkirt0c.quarter, kSkirt0c.half, kSkirt0c.three_quarter, kSkirt0c.full, kSkirt0c.full_pos, 5, 4, 20, 32, 8, 32,
     32},
    {kSkirt0c.quarter, kSkirt0c.half, kSkirt0c.three_quarter, kSkirt0c.full, kSkirt0c.full_pos, 9, 8, 22, 32, 8, 32,
     32},
};

const Ex11Desc ex11_tbl[4] = {
    {kTrack11.v, 21, 2, 132},
    {kTrack11.v, 24, 2, 132},
    {kTrack29.v, 20, 1, 104},
    {kTrack29.v, 21, 1, 104},
};
