#include "weapons/effects/efct_strips.h"

#include <cstring>

#include "platform/memory.h"

namespace {

struct Strip {
    f32 v[kStripVertices][4][4];
};

constexpr f32 kStart = 32768.0f;

constexpr Strip make_e08() {
    constexpr s8 xz[kStripVertices][2] = {
        {30, 30},  {0, 30},   {15, 15},  {0, 0},   {30, 0},    {15, -15}, {30, -30}, {0, -30}, {-30, -30}, {0, -30},
        {-15, -15}, {0, 0},   {-30, 0},  {-15, 15}, {-30, 30}, {0, 30},   {-15, 15}, {0, 30},  {0, 0},     {15, 15},
        {30, 30},  {30, 0},   {-15, -15}, {-30, -30}, {-30, 0}, {15, -15}, {0, -30},  {0, 0}};
    constexpr bool start[kStripVertices] = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,
                                            0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0};
    constexpr bool down[kStripVertices] = {1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0,
                                           1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Strip s{};
    for (int i = 0; i < kStripVertices; i++) {
        const f32 x = xz[i][0], z = xz[i][1];
        s.v[i][0][0] = x;
        s.v[i][0][2] = z;
        s.v[i][0][3] = start[i] ? kStart : 0.0f;
        s.v[i][1][1] = 1.0f;
        s.v[i][1][3] = down[i] ? -1.0f : 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = 0.8125f + x / 480.0f;
        s.v[i][3][1] = 0.375f + z / 240.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}

// A constexpr cosine and sine of k twelfths of a turn plus a half twelfth
// when `half` (the table of the angles the crowns use).
constexpr f32 kCos24[24] = {1.0f,        0.9659258f,  0.8660254f,  0.7071068f,  0.5f,        0.2588190f,
                            0.0f,        -0.2588190f, -0.5f,       -0.7071068f, -0.8660254f, -0.9659258f,
                            -1.0f,       -0.9659258f, -0.8660254f, -0.7071068f, -0.5f,       -0.2588190f,
                            0.0f,        0.2588190f,  0.5f,        0.7071068f,  0.8660254f,  0.9659258f};
constexpr f32 cos24(int k) { return kCos24[((k % 24) + 24) % 24]; }
constexpr f32 sin24(int k) { return cos24(k - 6); }

// The crown: a flared ring from radius 3.6 at height 0 to 7.417 at 1.0588,
// as a strip of 12 inner/outer pairs (vertices 0 to 23, twelfths of a turn
// from `first`) and a strip of two pairs closing the ring (24 to 27).
constexpr Strip make_crown(int first, f32 s_shift) {
    Strip s{};
    for (int i = 0; i < kStripVertices; i++) {
        const int pair = i < 24 ? i / 2 : 11 + (i - 24) / 2;
        const bool outer = (i & 1) != 0;
        const int k = first + 2 * pair;
        const f32 r = outer ? 7.417f : 3.6f;
        s.v[i][0][0] = r * cos24(k);
        s.v[i][0][1] = outer ? 1.0588f : 0.0f;
        s.v[i][0][2] = r * sin24(k);
        s.v[i][0][3] = (i == 0 || i == 1 || i == 24 || i == 25) ? kStart : 0.0f;
        // normal: outward and up, across the flare
        s.v[i][1][0] = -0.2677f * cos24(k);
        s.v[i][1][1] = 0.9635f;
        s.v[i][1][2] = -0.2677f * sin24(k);
        // the face-side sign of the strip's triangles, which alternate their
        // winding (the strip drawing culls a triangle whose winding the sign
        // turns negative)
        s.v[i][1][3] = (i & 1) ? -1.0f : 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = s_shift + f32(pair) / 12.0f;
        s.v[i][3][1] = outer ? 0.0f : 1.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}

constexpr Strip kStrips[kEfctStrips] = {make_e08(), make_crown(0, 0.0f), make_crown(1, 0.5f)};
static_assert(kStrips[kStripE08].v[8][0][3] == kStart && kStrips[kStripE08].v[27][3][0] == 0.8125f);
static_assert(kStrips[kStripSpl05].v[1][0][1] == 1.0588f && kStrips[kStripSpl05].v[24][0][3] == kStart);

}  // namespace

u32 efct_strip_addr(EfctStrip which) {
    const u32 addr = EE_EFCT_STRIPS + u32(which) * kStripBytes;
    void* at = ee_ptr(addr);
    if (std::memcmp(at, &kStrips[which], kStripBytes) != 0) std::memcpy(at, &kStrips[which], kStripBytes);
    return addr;
}

const f32 (*efct_strip(EfctStrip which))[4][4] { return kStrips[which].v; }
