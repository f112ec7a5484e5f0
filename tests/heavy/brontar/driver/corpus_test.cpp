// The Brontar seeds of fuzz_motion's corpus (tests/fuzz/corpus/fuzz_motion):
// the test disc's packs of kinds 0x21 (file 654) and 0x26 (file 658, whose
// angle track 0 is skipped). KX_UPDATE_CORPUS=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lib/disc_brontar.h"
#include "tests/common/test_paths.h"

namespace {

TEST(BrontarCorpus, CommittedSeedsAreTheDiscPacks) {
    const bool update = std::getenv("KX_UPDATE_CORPUS") != nullptr;
    std::string dir = KX_TEST_DATA;   // <source>/tests/data
    dir.resize(dir.rfind('/'));
    dir += "/fuzz/corpus/fuzz_motion/";
    for (s32 file : {654, 658}) {
        const std::vector<u8> bytes = brontar_motion_pack(file);
        const std::string path = dir + "brontar_" + std::to_string(file);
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
