// The seed corpus of fuzz_motion (tests/fuzz/corpus/fuzz_motion): the test
// disc's damage pack, type 0x00's ground pack, its stand-by pack with the
// file 7 motion and two Brontar packs, each after the byte that chooses the
// motion played among those the pack holds. KX_UPDATE_CORPUS=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/disc_motion.h"
#include "tests/common/test_paths.h"
#include "tools/lib/disc_brontar.h"

namespace {

TEST(MotionCorpus, CommittedSeedsAreTheDiscPacks) {
    auto seed = [](u8 choice, const std::vector<u8>& pack) {
        std::vector<u8> s{choice};
        s.insert(s.end(), pack.begin(), pack.end());
        return s;
    };
    const std::vector<std::pair<const char*, std::vector<u8>>> seeds = {
        {"damage_ground", seed(0, damage_motion_pack(false))},
        {"type00_ground", seed(5, mech_motion_pack(0, MechPack::ground))},
        {"type00_standby", seed(9, mech_motion_pack(0, MechPack::standby))},
        // Brontar kinds 0x21 (file 654) and 0x26 (file 658, whose angle track 0 is skipped)
        {"brontar_654", seed(1, brontar_motion_pack(654))},
        {"brontar_658", seed(3, brontar_motion_pack(658))},
    };
    const bool update = std::getenv("KX_UPDATE_CORPUS") != nullptr;
    std::string dir = KX_TEST_DATA;   // <source>/tests/data
    dir.resize(dir.rfind('/'));
    dir += "/fuzz/corpus/fuzz_motion/";
    for (const auto& [name, bytes] : seeds) {
        const std::string path = dir + name;
        if (update) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<u8> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(have == bytes) << path << " differs from the disc's pack (KX_UPDATE_CORPUS=1 rewrites it)";
    }
}

}  // namespace
