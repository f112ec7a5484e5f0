// The disc's unit figures against the tables: every unit type's model holds
// its parts with sound geometry; a mech stands on one skeleton (legs and arms
// 13 long, 30 tall, the unit height of PlHeightData) with its feet on the
// ground the motions put them on; Brontars keep the sizes their camera rows frame;
// battleships lie along Z; each side's texture pack has its own flat colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "services/load_tables.h"
#include "tools/lib/disc_motion.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/tim2_write.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "world/camera.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t rd32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
float rdf(const Bytes& b, std::size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct Part {
    float offset[3];
    std::vector<std::array<float, 3>> vertices;   // of its geometry entries, in the node's frame
};

// The parts of a model file as the builder writes it: 256-byte part headers
// (row 3 of the local matrix at +48, the chain's size at +240), each
// followed by its chain of entries (kind at +16, the GIF loop count at +32,
// the data from +48, 4 qwords a kind-1 vertex).
std::vector<Part> read_model(const Bytes& file) {
    std::vector<Part> parts(rd32(file, 4));
    std::size_t at = 16;
    for (Part& p : parts) {
        for (int k = 0; k < 3; k++) p.offset[k] = rdf(file, at + 48 + 4 * std::size_t(k));
        const std::size_t size = rd32(file, at + 240), chain = at + 256;
        for (std::size_t e = chain + 32; e < chain + size;) {
            const std::int32_t kind = std::int32_t(rd32(file, e + 16));
            const std::uint32_t n = rd32(file, e + 32) & 0x7fff;
            const std::uint32_t stride = kind == -2 ? 7 : kind == -1 ? 5 : kind == 0 ? 3 : 4;
            if (kind == 1)
                for (std::uint32_t v = 0; v < n; v++) {
                    const std::size_t q = e + 48 + 16 * stride * v;
                    p.vertices.push_back({rdf(file, q), rdf(file, q + 4), rdf(file, q + 8)});
                }
            e += 16 * (4 + n * stride);
        }
        at += 256 + size;
    }
    return parts;
}

// The figures' skeleton: each of nodes 0 to 18 hangs from its parent.
constexpr int kParent[19] = {-1, 0, 1, 2, 3, 4, 5, 2, 7, 8, 9, 2, 1, 12, 13, 14, 12, 16, 17};

// Node n's place with every joint at rest.
std::array<float, 3> node_at(const std::vector<Part>& parts, int n) {
    std::array<float, 3> p = {0, 0, 0};
    for (int k = n; k >= 0; k = kParent[k])
        for (int a = 0; a < 3; a++) p[a] += parts[std::size_t(k)].offset[a];
    return p;
}
// Lowest and highest y of the figure's parts 0 to 18 at rest (the arms,
// which hang straight at rest, left out when `arms` is false).
std::pair<float, float> y_extent(const std::vector<Part>& parts, bool arms = true) {
    float lo = 1e9f, hi = -1e9f;
    for (int n = 0; n < 19; n++) {
        if (!arms && ((n >= 4 && n <= 6) || (n >= 8 && n <= 10))) continue;
        const float y = node_at(parts, n)[1];
        for (const auto& v : parts[std::size_t(n)].vertices) {
            lo = std::min(lo, y + v[1]);
            hi = std::max(hi, y + v[1]);
        }
    }
    return {lo, hi};
}
float length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(UnitFigures, EveryTypeModelHoldsItsPartsWithFiniteGeometry) {
    int types = 0;
    for (s32 type = 0; type < 0x3e; type++) {
        if (Cp_parts_num[type] <= 0) continue;
        SCOPED_TRACE(type);
        types++;
        const std::vector<Part> parts = read_model(disc_unit_model(type));
        ASSERT_EQ(int(parts.size()), Cp_parts_num[type]);
        std::size_t vertices = 0;
        for (const Part& p : parts) {
            for (float o : p.offset) EXPECT_TRUE(std::isfinite(o));
            for (const auto& v : p.vertices)
                for (float x : v) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 200.0f);
            EXPECT_EQ(p.vertices.size() % 4, 0u);   // whole faces
            vertices += p.vertices.size();
        }
        // Several blocks per part on the body, not one box a node.
        EXPECT_GT(vertices, parts.size() * 24);
    }
    EXPECT_GT(types, 40);
}

TEST(UnitFigures, MechsStandOnTheMotionsSkeleton) {
    for (s32 type = 0; type < kMechTypes; type++) {
        SCOPED_TRACE(type);
        const std::vector<Part> parts = read_model(disc_unit_model(type));
        ASSERT_GE(parts.size(), 19u);
        const float sole = PlHeightData[type][1];
        // Legs and arms 13 long (thigh and shin 7 and 6, upper arm and
        // forearm the same) times the packed motions' scale for every type:
        // the motions, reaches and hit tests are tuned to this skeleton.
        const float k = mech_motion_scale();
        const float leg = length(parts[14].offset) + length(parts[15].offset);
        const float arm = length(parts[5].offset) + length(parts[6].offset);
        EXPECT_NEAR(leg, 13.0f * k, 0.01f);
        EXPECT_NEAR(arm, 13.0f * k, 0.01f);
        EXPECT_NEAR(length(parts[17].offset) + length(parts[18].offset), leg, 0.01f);
        EXPECT_NEAR(length(parts[9].offset) + length(parts[10].offset), arm, 0.01f);
        // The root where the motions hold it; from the hip joints a straight
        // leg reaches the sole height.
        EXPECT_FLOAT_EQ(parts[0].offset[1], mech_motion_root());
        for (int hip : {13, 16}) EXPECT_NEAR(node_at(parts, hip)[1] - sole, leg, 0.01f);
        // Standing straight, the soles are on the ground and the head's top
        // below the ground camera's look-at point (0.85 of its height), so
        // the camera looks over the unit at its target.
        const float straight = node_at(parts, 15)[1] - sole;
        const auto [lo, hi] = y_extent(parts, false);
        EXPECT_NEAR(lo - straight, 0.0f, 0.05f);
        const float look_at = CameraParamTbl[0x01][2];
        EXPECT_NEAR(hi - straight, 0.85f * look_at, 0.02f * look_at);
        EXPECT_LT(hi - straight, 0.9f * CameraParamTbl[type][2]);
        // The root about 0.55 of the look-at height up.
        EXPECT_NEAR(parts[0].offset[1] - straight, 0.55f * look_at, 0.05f * look_at);
        // The rifle in the right hand points forward.
        float front = -1e9f;
        for (const auto& v : parts[10].vertices) front = std::max(front, v[2]);
        EXPECT_GT(front, 5.0f);
    }
}

TEST(UnitFigures, BrontarsKeepTheSizesTheirCamerasFrame) {
    // Against kind 0x21 (the smallest look-at height but one): each kind's
    // height over its look-at height the same. The carrier (0x20) keeps its
    // nodes where its fight is tuned and only grows its blocks, so it is
    // checked for bulk alone.
    auto height = [](s32 type) {
        const auto [lo, hi] = y_extent(read_model(disc_unit_model(type)));
        return hi - lo;
    };
    const float base = height(0x21) / CameraParamTbl[0x21][2];
    for (s32 type : {0x22, 0x23, 0x24, 0x25, 0x27, 0x28, 0x2a}) {
        SCOPED_TRACE(type);
        EXPECT_NEAR(height(type) / CameraParamTbl[type][2], base, 0.02f * base);
    }
    // The big ones two to three times a mech's height, the carrier well over
    // a mech's.
    EXPECT_GT(height(0x22), 2.0f * height(0x01));
    EXPECT_GT(height(0x20), 1.5f * height(0x01));
}

TEST(UnitFigures, BattleshipHullsLieAlongZ) {
    for (s32 type = 0x30; type <= 0x3d; type++) {
        SCOPED_TRACE(type);
        const std::vector<Part> parts = read_model(disc_unit_model(type));
        ASSERT_FALSE(parts.empty());
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const auto& v : parts[0].vertices)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], v[std::size_t(a)]);
                hi[a] = std::max(hi[a], v[std::size_t(a)]);
            }
        EXPECT_GT(hi[2] - lo[2], 3.0f * (hi[0] - lo[0]));
        EXPECT_GT(hi[2] - lo[2], 3.0f * (hi[1] - lo[1]));
    }
}

// A team pack's pictures: (format, width, height, texels as indices, CLUT as RGBA).
struct Picture {
    int type = 0, w = 0, h = 0;
    std::vector<int> index;
    std::vector<std::uint32_t> clut;
};
std::vector<Picture> read_pack(const Bytes& pack) {
    std::vector<Picture> out;
    std::size_t at = 2048;
    for (std::uint32_t e = 0; e < rd32(pack, 0); e++) {
        const std::size_t pic = at + 16;
        Picture p;
        const std::size_t clut_bytes = rd32(pack, pic + 4), image_bytes = rd32(pack, pic + 8);
        const std::size_t header = pack[pic + 12] | pack[pic + 13] << 8;
        p.type = pack[pic + 19];
        p.w = pack[pic + 20] | pack[pic + 21] << 8;
        p.h = pack[pic + 22] | pack[pic + 23] << 8;
        const std::size_t data = pic + header;
        for (int i = 0; i < p.w * p.h; i++)
            p.index.push_back(p.type == 4 ? (pack[data + std::size_t(i / 2)] >> ((i & 1) * 4)) & 15
                                          : pack[data + std::size_t(i)]);
        for (std::size_t c = 0; c < clut_bytes / 4; c++) p.clut.push_back(rd32(pack, data + image_bytes + 4 * c));
        out.push_back(p);
        at += 2048 * std::size_t(rd32(pack, 4 + 4 * e));
    }
    return out;
}

TEST(UnitFigures, EachSideHasItsOwnFlatColours) {
    const std::vector<Picture> team0 = read_pack(disc_unit_textures(0)), team1 = read_pack(disc_unit_textures(1));
    ASSERT_EQ(team0.size(), 2u);
    ASSERT_EQ(team1.size(), 2u);
    // The formats and sizes the texture memory layout counts on.
    const int sizes[2] = {64, 32};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(team0[std::size_t(i)].type, 5);
        EXPECT_EQ(team1[std::size_t(i)].type, 4);
        for (const Picture* p : {&team0[std::size_t(i)], &team1[std::size_t(i)]}) {
            EXPECT_EQ(p->w, sizes[i]);
            EXPECT_EQ(p->h, sizes[i]);
            // Flat areas with panel lines: sixteen colours at most, each
            // cell's inside one colour.
            std::set<int> used(p->index.begin(), p->index.end());
            EXPECT_LE(used.size(), 16u);
            const int cw = p->w / 4;
            for (int cell = 0; cell < 16; cell++) {
                const int x0 = (cell % 4) * cw, y0 = (cell / 4) * cw;
                EXPECT_EQ(p->index[std::size_t((y0 + 1) * p->w + x0 + 1)], p->index[std::size_t((y0 + cw - 1) * p->w + x0 + cw - 1)]);
            }
        }
    }
    // The armour colour (the first cell's) differs between the sides.
    auto colour = [](const Picture& p, int x, int y) {
        const int i = p.index[std::size_t(y * p.w + x)];
        const unsigned pos = p.type == 5 ? kxtools::csm1_position(unsigned(i)) : unsigned(i);
        return p.clut[pos] & 0xffffffu;
    };
    EXPECT_NE(colour(team0[0], 2, 2), colour(team1[0], 2, 2));
    EXPECT_NE(colour(team0[0], 18, 2), colour(team1[0], 18, 2));
    // Within a side the areas differ from one another.
    EXPECT_NE(colour(team0[0], 2, 2), colour(team0[0], 18, 2));
}

}  // namespace
