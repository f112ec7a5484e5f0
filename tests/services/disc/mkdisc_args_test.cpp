// The disc builder's command line: help and unknown options print the usage
// and write nothing (an option is never taken for the folder to write into).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct ArgCase {
    const char* args;
    int status;
    const char* out;  // what stdout or stderr holds
};

TEST(MkdiscArgs, HelpAndUnknownOptionsWriteNothing) {
    const std::string exe = std::string(KX_TOOLS_BIN) + "/mkdisc";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " not built";
    const fs::path dir = fs::temp_directory_path() / ("kx_mkdisc_args_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ArgCase cases[] = {
        {"--help", 0, "usage: mkdisc OUTDIR"},     {"-h", 0, "usage: mkdisc OUTDIR"},
        {"--frobnicate", 2, "usage: mkdisc OUTDIR"}, {"--shared --help", 2, "usage: mkdisc OUTDIR"},
        {"", 2, "usage: mkdisc OUTDIR"},           {"a b", 2, "usage: mkdisc OUTDIR"},
    };
    for (const ArgCase& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string cmd = "cd '" + dir.string() + "' && '" + exe + "' " + c.args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        const int st = pclose(p);
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), c.status);
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_TRUE(fs::is_empty(dir)) << "mkdisc wrote into " << dir;
    }
    fs::remove_all(dir);
}

}  // namespace
