// The golden store the harness compares with: a trace written once, then a
// mismatch named by its first differing line, a renewal, a damaged packed
// file, and a missing golden under CI. The traces go to a scratch folder
// below tests/data that the test removes again.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/common/golden_store.h"
#include "tests/common/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears one environment variable for the scope, restoring it after.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // The text is copied before setenv runs, since a later change to the environment may
        // overwrite what getenv pointed to; had_ tells a variable that was unset from one set to
        // an empty text.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the scope; the callers here pass literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class GoldenStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        area_ = ".scratch_golden_" + std::to_string(getpid());
        dir_ = std::string(KX_TEST_DATA) + "/" + area_;
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string area_, dir_;
    // Built before SetUp and destroyed after TearDown, so the caller's own CI or renewal setting
    // can't change a test's outcome. A test that needs one sets it with a local EnvScope, which
    // goes back to unset when it ends.
    EnvScope no_ci_{"CI", nullptr};
    EnvScope no_renew_{"KX_RENEW_GOLDENS", nullptr};
};

const std::vector<std::string> kTrace = {"update 1", "pos 0 0 0", "hp 100", "update 2", "pos 0 1 0"};

TEST_F(GoldenStore, TraceIsWrittenPackedThenComparedAndAMismatchNamesItsFirstLine) {
    EXPECT_FALSE(harness_compare_trace(kTrace, "run", area_.c_str()));  // first run: the baseline
    EXPECT_TRUE(fs::exists(dir_ + "/run.trace.zst"));
    EXPECT_FALSE(fs::exists(dir_ + "/run.trace"));
    EXPECT_TRUE(harness_compare_trace(kTrace, "run", area_.c_str()));

    std::vector<std::string> moved = kTrace;
    moved[2] = "hp 90";
    EXPECT_NONFATAL_FAILURE(harness_compare_trace(moved, "run", area_.c_str()),
                            "run.trace differs first at line 3");
    EXPECT_TRUE(fs::exists(dir_ + "/run.actual.trace"));
    // A shorter run differs where it ends.
    const std::vector<std::string> cut(kTrace.begin(), kTrace.begin() + 4);
    EXPECT_NONFATAL_FAILURE(harness_compare_trace(cut, "run", area_.c_str()), "differs first at line 5");

    {
        EnvScope renew("KX_RENEW_GOLDENS", "1");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(harness_compare_trace(moved, "run", area_.c_str()));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("(first differing line 3)"), std::string::npos);
    }
    std::vector<std::string> stored;
    // The path goes in without its .trace.zst ending. Reading the file back shows that the renewal
    // replaced the stored lines.
    ASSERT_TRUE(golden_read_trace(dir_ + "/run", stored));
    EXPECT_EQ(stored, moved);
}

TEST_F(GoldenStore, DamagedPackedTraceIsAFailureNamingTheFile) {
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(dir_ + "/bad.trace.zst") << "not zstd at all";
    std::vector<std::string> lines;
    EXPECT_NONFATAL_FAILURE(golden_read_trace(dir_ + "/bad", lines), "bad.trace.zst: not a whole zstd stream");
    EXPECT_TRUE(lines.empty());
}

TEST_F(GoldenStore, MissingGoldenUnderCiFailsInsteadOfWritingABaseline) {
    EnvScope ci("CI", "true");
    EXPECT_NONFATAL_FAILURE(harness_compare_trace(kTrace, "absent", area_.c_str()), "no golden stored at");
    EXPECT_FALSE(fs::exists(dir_ + "/absent.trace.zst"));
    // Starts as kSame so that the kDiffers below can only come from the call.
    GoldenHash r = GoldenHash::kSame;
    EXPECT_NONFATAL_FAILURE(r = golden_hash_check(dir_ + "/absent.hash", "0123456789abcdef"), "no golden stored at");
    EXPECT_EQ(r, GoldenHash::kDiffers);
    EXPECT_FALSE(fs::exists(dir_ + "/absent.hash"));
}

TEST_F(GoldenStore, FrameHashWrittenOnceThenSameDiffersOrRenewed) {
    const std::string path = dir_ + "/frames/pic.hash";  // the folder is made on first write
    EXPECT_EQ(golden_hash_check(path, "00000000000000aa"), GoldenHash::kWritten);
    EXPECT_EQ(golden_hash_check(path, "00000000000000aa"), GoldenHash::kSame);
    std::string want;
    // want receives the stored hash, not the one passed in.
    EXPECT_EQ(golden_hash_check(path, "00000000000000bb", &want), GoldenHash::kDiffers);
    EXPECT_EQ(want, "00000000000000aa");
    EnvScope renew("KX_RENEW_GOLDENS", "1");
    testing::internal::CaptureStdout();
    EXPECT_EQ(golden_hash_check(path, "00000000000000bb"), GoldenHash::kRenewed);
    testing::internal::GetCapturedStdout();
    // Renewal is still on here, yet a matching hash gives kSame, not kRenewed.
    EXPECT_EQ(golden_hash_check(path, "00000000000000bb"), GoldenHash::kSame);
}

}  // namespace
