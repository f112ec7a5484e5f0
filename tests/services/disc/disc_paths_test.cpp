/*
 * Checks how console-style paths become host files, and what is reported when they do not. The
 * cases go from splitting a path into names, through finding those names in the configured
 * folders, to opening the result, with the wording of each refusal checked as well as the refusal
 * itself. The fixture tests build real folders, links and special files under the temporary folder
 * and pass the search list to kx_disc_set_folders before they resolve anything. The last two tests
 * cover the choice of the disc folder on the host and the disc builder's check of region sizes.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <csignal>
#include <fstream>

#include "host/disc_paths.h"
#include "tests/services/disc/disc_fixture.h"

namespace {

// The accepted cases show the rules: the cdrom0: prefix is dropped in either letter case, both
// slashes separate names, a doubled separator counts as one, and a ;1 suffix is removed. Refused
// are . and .. as names, a leading separator without the device, other device prefixes, a suffix
// that is not a plain number, and a path that leaves no names.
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
        // Both conditions are needed: after a mismatch either one may be missing, and c.names must
        // not be null in the comparison below.
        if (!ok || !c.names) continue;
        std::string joined;
        for (auto& n : names) joined += (joined.empty() ? "" : "|") + n;
        EXPECT_EQ(joined, c.names) << c.path;
    }
}

class DiscResolve : public DiscTest {};

TEST_F(DiscResolve, MatchesNamesIgnoringCaseAndTriesEveryFolder) {
    std::string a = dir + "/a", b = dir + "/b";
    ::mkdir(a.c_str(), 0755);
    ::mkdir(b.c_str(), 0755);
    ::mkdir((b + "/hlx_demo").c_str(), 0755);
    ::mkdir((b + "/hlx_demo/Module").c_str(), 0755);
    std::ofstream(b + "/hlx_demo/Module/padman.irx") << "x";
    // This file really exists where HLX_DEMO/../../secret would lead from folder b, so the empty
    // result further down comes from the refusal and not from a missing file.
    std::ofstream(dir + "/secret") << "x";
    kx_disc_set_folders({a, b});
    // Folder a is empty, so the search has to go on to b. The result carries the spelling found on
    // the host, not that of the request.
    EXPECT_EQ(kx_disc_resolve("cdrom0:\\HLX_DEMO\\MODULE\\PADMAN.IRX;1"), b + "/hlx_demo/Module/padman.irx");
    std::string why;
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/MODULE", &why), "");   // a folder is not a file
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/../../secret", &why), "");
    EXPECT_NE(why.find("refused"), std::string::npos);
    EXPECT_EQ(kx_disc_resolve("HLX_DEMO/none.afs", &why), "");
    // The reason lists the folders in the order they were searched.
    EXPECT_NE(why.find("'" + a + "', '" + b + "'"), std::string::npos) << why;
    EXPECT_EXIT(kx_disc_require("HLX_DEMO/none.afs"), ::testing::ExitedWithCode(2),
                "HLX_DEMO/none.afs.* was not found; folders tried: '.*/a', '.*/b'");
}

// Only regular files are disc files. A link to one is fine; a FIFO, socket or
// device in a file's place, or a link to nothing, is named with what it is,
// and never opened (an open of a FIFO would wait for a writer).
TEST_F(DiscResolve, OnlyRegularFilesAreDiscFiles) {
    std::string d = dir + "/HLX_DEMO";
    ::mkdir(d.c_str(), 0755);
    // The link's target lies outside HLX_DEMO, so the file is reached through LINKED.AFS alone.
    std::ofstream(dir + "/real.afs") << "AFS";
    ::symlink((dir + "/real.afs").c_str(), (d + "/LINKED.AFS").c_str());
    ::mkfifo((d + "/FIFO.AFS").c_str(), 0644);
    ::symlink("/dev/null", (d + "/DEVICE.AFS").c_str());
    ::symlink((dir + "/gone").c_str(), (d + "/DANGLING.AFS").c_str());
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/SOCKET.AFS", d.c_str());
    // bind is what creates the socket's file. Its path has to fit the fixed sun_path array, which
    // the short temporary folder name allows.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    kx_disc_set_folders({dir});
    struct Case {
        const char* path;
        const char* why;   // nullptr: resolved
    } cases[] = {
        {"HLX_DEMO/linked.afs", nullptr},
        {"HLX_DEMO/fifo.afs", "FIFO.AFS' is a FIFO; only regular files are read"},
        {"HLX_DEMO/socket.afs", "SOCKET.AFS' is a socket; only regular files are read"},
        {"HLX_DEMO/device.afs", "DEVICE.AFS' is a character device; only regular files are read"},
        {"HLX_DEMO/dangling.afs", "DANGLING.AFS' is a symbolic link to a file that does not exist"},
    };
    for (auto& c : cases) {
        std::string why;
        std::string got = kx_disc_resolve(c.path, &why);
        if (!c.why) {
            // The one case that resolves gives the path of the link itself, not of the file it
            // points to.
            EXPECT_EQ(got, d + "/LINKED.AFS");
            std::FILE* f = kx_disc_open(got, &why);
            ASSERT_NE(f, nullptr) << why;
            std::fclose(f);
            continue;
        }
        EXPECT_EQ(got, "") << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The entry is there but of the wrong kind, so the message must not send the user looking
        // for a missing file.
        EXPECT_EQ(why.find("not found"), std::string::npos) << why;
    }
    // Swapped in after the resolution: the open itself refuses it, at once.
    std::string why;
    // A blocking open of a FIFO without a writer would hang the test. With the default action
    // restored, the alarm ends the process after 20 seconds instead, and alarm(0) cancels it once
    // the open has returned.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(20);
    EXPECT_EQ(kx_disc_open(d + "/FIFO.AFS", &why), nullptr);
    ::alarm(0);
    EXPECT_NE(why.find("FIFO.AFS' is a FIFO"), std::string::npos) << why;
    EXPECT_EXIT(kx_disc_require("HLX_DEMO/fifo.afs"), ::testing::ExitedWithCode(2), "is a FIFO; only regular files are read\n");
    ::close(sock);
}

// A folder or file list that cannot be read says so with the reason, not
// "not found" or "not a file list". Run as another user than root, since
// root reads everything.
TEST_F(DiscResolve, UnreadableFoldersAndListsSayWhy) {
    std::string d = dir + "/HLX_DEMO";
    ::mkdir(d.c_str(), 0755);
    // The list has to be written before the folder's mode becomes 0. The temporary folder is then
    // opened to 0755 because mkdtemp makes it 0700, which would stop the other user one level too
    // early.
    std::ofstream(d + "/0FLIST.DIR") << "KXFLIST 1\n";
    ::chmod(d.c_str(), 0);
    ::chmod(dir.c_str(), 0755);
    kx_disc_set_folders({dir});
    // Runs inside the death test's child, so the parent keeps its rights and can restore the
    // modes. The group is changed first, because after setuid the process may no longer do so.
    // Exit code 3 sets a failed switch apart from the expected 0, and logging is turned back on
    // because SetUp silenced it.
    auto as_user = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::exit(3);
        kx_log_set_quiet(false);
    };
    EXPECT_EXIT(
        {
            as_user();
            std::string why;
            kx_disc_resolve("HLX_DEMO/g_adx.afs", &why);
            std::fprintf(stderr, "%s\n", why.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "HLX_DEMO' cannot be read: Permission denied\n$");
    ::chmod(d.c_str(), 0755);
    ::chmod((d + "/0FLIST.DIR").c_str(), 0);
    // The folder is readable again and only the list is closed, so this reaches the list's own
    // message. Exit code 0 shows that an unreadable list does not end the program.
    EXPECT_EXIT(
        {
            as_user();
            AdxFcacheParam prm{};
            prm.flist = "HLX_DEMO\\0FLIST.DIR";
            prm.max_files = 32;
            ADXPS2_LoadFcacheDvd(&prm);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "0FLIST.DIR' cannot be opened: Permission denied; files are looked up without it");
    ::chmod((d + "/0FLIST.DIR").c_str(), 0644);
}

TEST(DiscHost, UsualPlacesAndTheDiscOption) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    auto c = kx_host_disc_candidates();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1], ".");
    EXPECT_EQ(c[2], "/xdg/kestrax/disc");
    kx_host_disc_setup("/tmp");
    // The folder given replaces the usual places instead of being added to them.
    EXPECT_EQ(kx_disc_folders(), std::vector<std::string>{"/tmp"});
    EXPECT_EXIT(kx_host_disc_setup("/no/such/disc"), ::testing::ExitedWithCode(2), "/no/such/disc");
}

TEST(DiscBuilder, RefusesAFileThatOverrunsItsRegion) {
    DiscSpec spec;
    // The region runs from 0xC13800 to 0xC14000, which is 2048 bytes, half of what the file needs.
    spec.files.push_back({771, DiscKind::melt, 0xC13800, 0xC14000, "too big",
                          [](int) { return bytes_of(std::vector<u8>(4096, 1)); }});
    DiscImage image;
    std::string err;
    EXPECT_FALSE(disc_image(spec, &image, &err));
    EXPECT_NE(err.find("file 771 (too big, language 0): 4096 bytes at 0x00c13800 overrun its region"),
              std::string::npos)
        << err;
    // The region's end is exclusive: a file that fills it to the last byte is accepted.
    spec.files[0].region_end = 0xC13800 + 4096;
    EXPECT_TRUE(disc_image(spec, &image, &err)) << err;
    EXPECT_NE(image.manifest.find("771    melt"), std::string::npos) << image.manifest;
}

}  // namespace
