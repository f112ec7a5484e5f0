// The seeds of fuzz_floor and fuzz_hitpack are made here from the test
// disc's generators; the test checks that the committed seeds are what this
// code makes. KX_UPDATE_CORPUS=1 build/test_hit --gtest_filter='FuzzSeeds.*'
// writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "world/hit_work.h"
#include "tests/common/test_paths.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<u8>>>;

// Three seeds are whole generated stage grids. The fourth is a 3 by 2 grid with only two
// triangles, small enough to check by hand.
Seeds floor_seeds() {
    kxtools::FloorDesc small;
    small.nx = 3;
    small.nz = 2;
    small.tris.push_back({{{0, 1, 0}, {0, 1, 30}, {45, 1, 0}}, {0.2f, 0.5f, 1.0f}});
    // X is 20 at all three corners, so this triangle stands upright and its normal is horizontal,
    // while the one before it lies level at height 1.
    small.tris.push_back({{{20, 0, 5}, {20, 10, 5}, {20, 0, 25}}});
    return {{"stage0", kxtools::stage_floor(0)},
            {"basin", kxtools::stage_floor(1)},
            {"space", kxtools::stage_floor(12)},
            {"small", kxtools::floor_write(small)}};
}

Seeds hitpack_seeds() {
    const std::vector<u8> col = kxtools::hit_collision_blocks(), atk = kxtools::hit_attack_blocks();
    // The leading byte chooses the block the target registers.
    auto seed = [&](u32 block, u32 attack) {
        // The byte holds the collision block's index only, so that index must stay below 256; the
        // attack index is not stored.
        std::vector<u8> s{u8(block)};
        // Block 0x17 is the range from 23 to 24 times the block size. Nothing checks the index, so
        // the generator must have made that many blocks.
        s.insert(s.end(), col.begin() + block * kCollisionBlockSize, col.begin() + (block + 1) * kCollisionBlockSize);
        s.insert(s.end(), atk.begin() + attack * kAtckBlockSize, atk.begin() + (attack + 1) * kAtckBlockSize);
        return s;
    };
    return {{"mech", seed(0x00, 0x00)}, {"battleship", seed(0x17, 0x17)}, {"set_objects", seed(0x19, 0x16)}};
}

TEST(FuzzSeeds, CommittedSeedsAreTheGeneratedOnes) {
    // Only the variable's presence counts: setting it to 0 also rewrites the seeds.
    const bool update = std::getenv("KX_UPDATE_CORPUS") != nullptr;
    std::string root = KX_TEST_DATA;   // <source>/tests/data
    // Cuts the last path component, leaving <source>/tests. A trailing slash in KX_TEST_DATA would
    // lose only the slash and give a wrong root.
    root.resize(root.rfind('/'));
    for (const auto& [target, seeds] : {std::make_pair("fuzz_floor", floor_seeds()), std::make_pair("fuzz_hitpack", hitpack_seeds())}) {
        const std::string dir = root + "/fuzz/corpus/" + target;
        if (update) {
            ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
        }
        for (const auto& [name, bytes] : seeds) {
            const std::string path = dir + "/" + name;
            if (update) {
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            // A seed file that is absent reads as an empty vector and so fails the comparison
            // below. The extra parentheses keep this from parsing as a function declaration.
            const std::vector<u8> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(have, bytes) << path << " differs from what the test makes (KX_UPDATE_CORPUS=1 rewrites it)";
        }
    }
}

}  // namespace
