// The test disc's looks: no picture on it is noise, and every ground stage's
// slot 0 and every space stage's slot 1 carry scenery with faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/disc_build.h"
#include "tools/lib/disc_stage.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/model_write.h"
#include "world/stage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t rd16(const Bytes& b, std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8); }
std::uint32_t rd32(const Bytes& b, std::size_t at) { return rd16(b, at) | rd16(b, at + 2) << 16; }

bool is_tim2(const Bytes& b, std::size_t at) {
    return b.size() >= at + 64 && (std::memcmp(b.data() + at, "TIM2", 4) == 0 || std::memcmp(b.data() + at, "CLT2", 4) == 0);
}

// The share of side-by-side texel pairs of level 0 whose raw values differ
// (-1 where the picture does not fit its file).
double neighbour_change(const Bytes& b, std::size_t at) {
    const std::size_t pic = at + (b[at + 5] ? 128 : 16);
    if (b.size() < pic + 24) return -1;
    const std::size_t data = pic + rd16(b, pic + 12);
    const int type = b[pic + 19], w = int(rd16(b, pic + 20)), h = int(rd16(b, pic + 22));
    const int bits = type == 1 ? 16 : type == 2 ? 24 : type == 3 ? 32 : type == 4 ? 4 : type == 5 ? 8 : 0;
    if (bits == 0 || w < 2 || h < 1 || b.size() < data + std::size_t(w) * std::size_t(h) * std::size_t(bits) / 8)
        return -1;
    auto texel = [&](int x, int y) -> std::uint32_t {
        const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
        switch (bits) {
            case 4: return (b[data + i / 2] >> ((i & 1) * 4)) & 15;
            case 8: return b[data + i];
            case 16: return rd16(b, data + 2 * i);
            case 24: return rd16(b, data + 3 * i) | std::uint32_t(b[data + 3 * i + 2]) << 16;
            default: return rd32(b, data + 4 * i);
        }
    };
    long pairs = 0, differ = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x + 1 < w; x++) {
            pairs++;
            differ += texel(x, y) != texel(x + 1, y);
        }
    return pairs ? double(differ) / double(pairs) : 0.0;
}

// Every picture of a blob: a TIM2 file, or a texture pack of them.
void pictures_of(const Bytes& b, const std::string& name, std::vector<std::pair<std::string, double>>* out) {
    if (is_tim2(b, 0)) {
        out->push_back({name, neighbour_change(b, 0)});
        return;
    }
    if (b.size() < 2048 + 64) return;
    const std::uint32_t n = rd32(b, 0);
    if (n == 0 || n > 511) return;
    std::size_t at = 2048;
    for (std::uint32_t i = 0; i < n; i++) {
        const std::uint32_t sectors = rd32(b, 4 + 4 * i);
        if (!is_tim2(b, at)) return;
        out->push_back({name + " picture " + std::to_string(i), neighbour_change(b, at)});
        at += std::size_t(sectors) * 2048;
        if (sectors == 0 || at > b.size()) return;
    }
}

TEST(DiscLooks, NoPictureOfTheDiscIsNoise) {
    std::vector<std::pair<std::string, double>> seen;
    for (const DiscEntry& f : test_disc_spec().files) {
        const DiscContent c = f.make(0);
        const std::string name = "file " + std::to_string(f.file_no);
        pictures_of(c.bytes, name, &seen);
        for (std::size_t i = 0; i < c.entries.size(); i++)
            pictures_of(c.entries[i].data, name + " entry " + std::to_string(i), &seen);
    }
    ASSERT_GT(seen.size(), 100u);
    for (const auto& [what, share] : seen) {
        // Hashed noise changes between almost every pair of neighbours;
        // flat colours, checkers, drawings and writing change far less often.
        EXPECT_GE(share, 0.0) << what << ": the picture does not fit its file";
        EXPECT_LT(share, 0.5) << what;
    }
}

// The scenery is in a slot the stage draws: slot 0 on the ground, slot 1
// (activated by every space stage's hook) in space.
TEST(DiscLooks, EveryBattleStageDrawsSceneryInASlotItActivates) {
    for (int stage = 0; stage < kStages; stage++) {
        SCOPED_TRACE(stage);
        const bool space = stage >= 12 && stage <= 16;
        const int entry = space ? 1 : 0;
        ASSERT_TRUE(stage_has_entry(stage, entry));
        if (space) {
            ASSERT_NE(stage_hook_slots[stage] & 2, 0) << "slot 1 is activated";
        }
        const std::vector<std::uint8_t>* m = kxtools::disc_stage_model(stage, entry);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(int(rd32(*m, 4)), stage_model_parts(stage, entry));
        // The scenery part "g00" holds many faces: over a thousand vertices
        // of 64 bytes on the ground, four hundred stars of four in space.
        bool found = false;
        for (int p = 0; p < int(rd32(*m, 4)); p++)
            found = found || std::memcmp(m->data() + kxtools::pmf_part_offset(*m, p) + 80, "g00", 4) == 0;
        EXPECT_GT(m->size(), space ? 400u * 4u * 64u : 1000u * 64u);
        EXPECT_TRUE(found);
    }
}

}  // namespace
