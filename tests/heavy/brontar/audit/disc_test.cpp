// The test disc's data for kinds 0x20 and 0x21: the strike's attack list 36
// of the Brontar collision block (block 21, group 0) and the attack row its
// shapes name, as the disc's hit pack holds them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "services/load_tables.h"
#include "tools/lib/disc_build.h"

namespace {

std::vector<u8> hit_entry(int entry) {
    static const DiscSpec spec = test_disc_spec();
    for (const auto& f : spec.files) {
        if (f.file_no != kHitPackFile || f.kind != DiscKind::pack) continue;
        DiscContent c = f.make(0);
        return entry < int(c.entries.size()) ? c.entries[std::size_t(entry)].data : std::vector<u8>{};
    }
    return {};
}

u32 get32(const std::vector<u8>& b, std::size_t at) {
    u32 v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(BrontarDisc, StrikeListThirtySixHoldsATimedAttackSphere) {
    constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kAtckBlock = 0x1000;
    const std::vector<u8> col = hit_entry(0);
    const std::vector<u8> atk = hit_entry(1);
    const std::size_t k = 0x15 * kBlock;
    ASSERT_GE(col.size(), k + kBlock);
    // Group 0's table, list 36: the ids of its shapes, ended by 0.
    const std::size_t list = k + get32(col, k) + 16 * 36;
    std::vector<u8> ids;
    for (std::size_t i = 0; i < 16 && col[list + i]; i++) ids.push_back(col[list + i]);
    ASSERT_FALSE(ids.empty());
    // Groups 1 and 2 lie past group 0's lists; group 3's table sits in group
    // 0's lists 11 to 41, where list 36 is its list 25, which no shell row names.
    for (u32 g = 1; g < 3; g++) EXPECT_GT(get32(col, k + 4 * g), get32(col, k) + 16 * 71) << "group " << g;
    EXPECT_EQ(get32(col, k + 12), get32(col, k) + 16 * 11);
    for (u8 id : ids) {
        SCOPED_TRACE(int(id));
        const u8* r = col.data() + k + kRows + kRowSize * id;
        EXPECT_EQ(r[1] & 0x01, 0x01);   // an attack shape
        EXPECT_EQ(r[2], 1);             // on the body node
        s16 start, length;
        std::memcpy(&start, r + 4, 2);
        std::memcpy(&length, r + 6, 2);
        EXPECT_GE(start, 0);            // within the strike (lower frames 0 to 10)
        EXPECT_GT(length, 0);
        EXPECT_LE(start + length, 11);
        // Its attack row in the Brontar attack block: reaction bits, a hit
        // stop, a power 0 to 7 and the offsets of the row.
        const u8* a = atk.data() + 0x15 * kAtckBlock + 16 * r[3];
        ASSERT_LE(0x15 * kAtckBlock + 16 * std::size_t(r[3]) + 16, atk.size());
        EXPECT_EQ(a[0], 0x15);
        EXPECT_EQ(a[1], r[3]);
        EXPECT_LE(a[9], 7);
    }
}

}  // namespace
