// The same pictures whatever the number of GS drawing threads: the whole
// program through the boot, the opening's 3D scene and into an arcade
// battle, its frame hashes written with 1, 3 and 8 drawing threads
// (KX_GS_THREADS), and the default count, must agree frame for frame.
#include <algorithm>

#include "tests/host/program/program_fixture.h"

namespace {

using namespace program;

// The boot with 50 Hz, the opening's 3D scene until frame 1900, then start,
// an arcade game for pad 1 (side, stage, the keyboard's own name, both units
// on their first weapon set) and its battle from about frame 4470.
constexpr const char* kThrough =
    "61 1 cross\n183 1 cross\n1900 1 start\n1963 1 cross\n2115 1 cross\n2261 1 cross\n2365 1 start\n"
    "2466 1 cross\n2512 1 cross\n2577 1 cross\n2623 1 cross\n";
constexpr int kFrames = 4700;

TEST(ProgramThreads, FrameHashesAreTheSameWithOneThreeAndEightDrawingThreads) {
    TempDir dir;
    const std::string script = dir / "through.txt";
    std::ofstream(script) << kThrough;
    const std::vector<std::string> counts = {"1", "3", "8", "0"};  // 0: the default count
    std::vector<Launch> runs;
    for (const std::string& n : counts) {
        Launch l;
        l.args = {"--headless", "--disc", kx_test_disc(), "--input", "script", "--input-script", script, "--frames",
                  std::to_string(kFrames), "--frame-hashes", dir / "hashes" + n + ".txt"};
        l.env = {{"KX_GS_THREADS", n}};
        l.seconds = 1200;
        runs.push_back(l);
    }
    const std::vector<Result> res = run_all(runs);
    std::vector<std::vector<std::string>> hashes;
    for (std::size_t k = 0; k < runs.size(); k++) {
        ASSERT_EQ(res[k].status, 0) << "threads '" << counts[k] << "': " << res[k].err;
        hashes.push_back(lines_of(read_file(dir / "hashes" + counts[k] + ".txt")));
        ASSERT_GE(hashes.back().size(), std::size_t(kFrames));
    }
    // The run shows the opening's 3D scene and the battle: many pictures.
    std::vector<std::string> distinct = hashes[0];
    std::sort(distinct.begin(), distinct.end());
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 1000);
    for (std::size_t k = 1; k < hashes.size(); k++) {
        ASSERT_EQ(hashes[k].size(), hashes[0].size()) << counts[k];
        for (std::size_t f = 0; f < hashes[0].size(); f++)
            ASSERT_EQ(hashes[k][f], hashes[0][f]) << "frame " << f << " with threads '" << counts[k] << "'";
    }
}

}  // namespace
