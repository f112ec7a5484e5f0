/*
 * Checks how a console disc path becomes a host file, and how a disc image is laid out from a list
 * of files. Splitting works on the path text alone, while resolving looks the names up on the host
 * in a shared list of folders. That list is process-wide state, so a test that depends on it sets
 * it first. Refusals come back as an empty or false result with a reason, whereas the require and
 * set-up calls end the process.
 */
#include <sys/stat.h>

#include <fstream>

#include "host/disc_paths.h"
#include "tests/disc/disc_fixture.h"

namespace {

TEST(DiscPath, SplitsConsolePathsAndRefusesEscapes) {
    struct Case {
        const char* path;
        const char* names;   // joined with '|', or nullptr when refused
    } cases[] = {
        {"cdrom0:\\HLX_DEMO\\MODULE\\PADMAN.IRX;1", "HLX_DEMO|MODULE|PADMAN.IRX"},
        {"HLX_DEMO/g_adx.afs", "HLX_DEMO|g_adx.afs"},
        {"HLX_DEMO\\0FLIST.DIR", "HLX_DEMO|0FLIST.DIR"},
        {"CDROM0:/HLX_DEMO//x", "HLX_DEMO|x"},
        {"HLX_DEMO/../../etc/passwd", nullptr},
        {"cdrom0:\\..\\secret", nullptr},
        {"HLX_DEMO\\.\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"host0:kestrax", nullptr},
        {"C:\\Windows", nullptr},
        {"HLX_DEMO/x;1a", nullptr},
        {"", nullptr},
        {"cdrom0:", nullptr},
    };
    for (auto& c : cases) {
        std::vector<std::string> names;
        std::string why;
        bool ok = kx_disc_split(c.path, &names, &why);
        EXPECT_EQ(ok, c.names != nullptr) << c.path;
        // A wrongly accepted path has already failed above; stopping here keeps the null
        // expectation out of the string comparison.
        if (!ok || !c.names) continue;
        std::string joined;
        for (auto& n : names) joined += (joined.empty() ? "" : "|") + n;
        EXPECT_EQ(joined, c.names) << c.path;
    }
}

class DiscResolve : public DiscTest {};

TEST_F(DiscResolve, MatchesNamesIgnoringCaseAndTriesEveryFolder) {
    // Folder a stays empty, so a match has to come from going on to b.
    std::string a = dir + "/a", b = dir + "/b";
    ::mkdir(a.c_str(), 0755);
    ::mkdir(b.c_str(), 0755);
    ::mkdir((b + "/hlx_demo").c_str(), 0755);
    ::mkdir((b + "/hlx_demo/Module").c_str(), 0755);
    std::ofstream(b + "/hlx_demo/Module/padman.irx") << "x";
    // From b/hlx_demo, ../../secret lands on this real file, so an empty result below means
    // refusal and not absence.
    std::ofstream(dir + "/secret") << "x";
    kx_disc_set_folders({a, b});
    EXPECT_EQ(kx_disc_resolve("cdrom0:\\HLX_DEMO\\MODULE\\PADMAN.IRX;1"), b + "/hlx_demo/Module/padman.irx");
    std::string why;
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/MODULE", &why), "");   // a folder is not a file
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/../../secret", &why), "");
    EXPECT_NE(why.find("refused"), std::string::npos);
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/none.afs", &why), "");
    EXPECT_NE(why.find("'" + a + "', '" + b + "'"), std::string::npos) << why;
    // The exit happens in a child process, and the pattern is matched against its stderr.
    EXPECT_EXIT(kx_disc_require("HLX_DEMO/none.afs"), ::testing::ExitedWithCode(2),
                "HLX_DEMO/none.afs.* was not found; folders tried: '.*/a', '.*/b'");
}

TEST(DiscHost, UsualPlacesAndTheDiscOption) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    auto c = kx_host_disc_candidates();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1], ".");
    EXPECT_EQ(c[2], "/xdg/kestrax/disc");
    kx_host_disc_setup("/tmp");
    EXPECT_EQ(kx_disc_folders(), std::vector<std::string>{"/tmp"});
    EXPECT_EXIT(kx_host_disc_setup("/no/such/disc"), ::testing::ExitedWithCode(2), "/no/such/disc");
}

TEST(DiscBuilder, RefusesAFileThatOverrunsItsRegion) {
    DiscSpec spec;
    // The region spans 0xC14000 - 0xC13800 = 2048 bytes, half of what the 4096-byte file needs.
    spec.files.push_back({771, DiscKind::melt, 0xC13800, 0xC14000, "too big",
                          [](int) { return bytes_of(std::vector<u8>(4096, 1)); }});
    DiscImage image;
    std::string err;
    EXPECT_FALSE(disc_image(spec, &image, &err));
    EXPECT_NE(err.find("file 771 (too big, language 0): 4096 bytes at 0x00c13800 overrun its region"),
              std::string::npos)
        << err;
    // The region end is exclusive: a file that fills it exactly is accepted.
    spec.files[0].region_end = 0xC13800 + 4096;
    EXPECT_TRUE(disc_image(spec, &image, &err)) << err;
    EXPECT_NE(image.manifest.find("771    melt"), std::string::npos) << image.manifest;
}

}  // namespace
