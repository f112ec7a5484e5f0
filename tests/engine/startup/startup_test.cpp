/*
 * Runs the start-up code with chosen failures, disc types and arguments, and checks the calls it
 * logs and the state it leaves. For init_system the expected log is built as text lines and
 * compared in order, so an added, dropped or moved call fails the test. Failures and disc types
 * must be set before init_system runs. Paths that end the program are run under EXPECT_EXIT, which
 * checks the exit status and the text on stderr.
 */
#include <string>
#include <vector>

#include "fixture.h"
#include "host/options.h"

namespace {

using StartupTest = StartupFixture;
using Lines = std::vector<std::string>;

// Expected log of one drive initialisation. Mode 0 means that no sceCdMmode line may appear at
// all, not a call with 0.
Lines drive_init(int disk_type, int mode) {
    Lines l = {"sceSifInitRpc(0)", "sceSifInitIopHeap() = 0", "sceCdInit(0) = 1",
               "sceCdGetDiskType() = " + std::to_string(disk_type)};
    if (mode) l.push_back("sceCdMmode(" + std::to_string(mode) + ") = 1");
    l.push_back("sceCdDiskReady(0) = 2");
    return l;
}

// A load that worked is logged with 0 here and a failed one with -1.
std::string load(const char* name, int result) {
    return std::string("sceSifLoadModule(cdrom0:\\HLX_DEMO\\MODULE\\") + name + ";1) = " + std::to_string(result);
}

// The calls of init_system up to the last module load; what the sound and
// pad start-ups do afterwards is theirs.
Lines startup_calls() {
    // Searching from the end finds the last CRI_ADXI line, so repeated loads before it stay in the
    // list. The index is tested before it is decremented, so the body also sees entry 0 and the
    // unsigned value does no harm after it. Without such a line the whole log is returned.
    Lines got = kx_iop_log();
    for (std::size_t i = got.size(); i-- > 0;)
        if (got[i].find("CRI_ADXI") != std::string::npos) {
            got.resize(i + 1);
            break;
        }
    return got;
}

TEST_F(StartupTest, SystemStartRetriesRebootSyncAndModuleLoadsUntilTheySucceed) {
    // Each number is how many calls fail before one succeeds: two failed reboots give two lines
    // ending in 0 and then one ending in 1.
    kx_sif_fail(KxSifCall::RebootIop, 2);
    kx_sif_fail(KxSifCall::SyncIop, 1);
    kx_sif_fail(KxSifCall::LoadModule, 2, "PADMAN.IRX");
    init_system();

    const std::string reboot = "sceSifRebootIop(cdrom0:\\HLX_DEMO\\MODULE\\IOPRP.IMG;1) = ";
    Lines want = drive_init(20, 2);
    // Reboot and sync report failure as 0 and success as 1, while a module load fails with a
    // negative result, so the retry loops cannot share one test.
    want.insert(want.end(), {reboot + "0", reboot + "0", reboot + "1", "sceSifSyncIop() = 0", "sceSifSyncIop() = 1"});
    // An IOP reboot drops its RPC state, so the full drive initialisation is expected again before
    // any module is loaded.
    Lines again = drive_init(20, 2);
    want.insert(want.end(), again.begin(), again.end());
    want.insert(want.end(), {"sceFsReset() = 0", load("SIO2MAN.IRX", 0), load("PADMAN.IRX", -1),
                             load("PADMAN.IRX", -1), load("PADMAN.IRX", 0), load("LIBSD.IRX", 0),
                             load("MODHSYN.IRX", 0), load("MODMIDI.IRX", 0), load("MODMSIN.IRX", 0),
                             load("QSNDDRV.IRX", 0), load("CRI_ADXI.IRX", 0)});
    EXPECT_EQ(startup_calls(), want);
    // The scheduler is ready for the game task.
    EXPECT_GT(Task_work[2].sema_id, 0);
}

TEST_F(StartupTest, DiscTypeChoosesTheDriveMode) {
    struct Case {
        int type;
        int mode;   // 0: no sceCdMmode call
    };
    for (Case c : {Case{18, 1}, Case{20, 2}, Case{0, 0}, Case{19, 0}, Case{0xff, 0}}) {
        // The comparison below starts at the first log entry, so each case needs a log that begins
        // with its own calls.
        SetUp();
        kx_cd_set_disk_type(c.type);
        init_system();
        Lines got = startup_calls();
        Lines want = drive_init(c.type, c.mode);
        // Stops the test before the range below could reach past the end of a log that is too
        // short.
        ASSERT_GE(got.size(), want.size());
        EXPECT_EQ(Lines(got.begin(), got.begin() + long(want.size())), want) << "disc type " << c.type;
        EXPECT_EQ(kx_cd_media(), c.mode) << "disc type " << c.type;
    }
}

TEST_F(StartupTest, UnknownModuleEndsTheRunInsteadOfRetryingForEver) {
    EXPECT_EXIT(
        {
            kx_log_set_quiet(false);
            while (sceSifLoadModule("cdrom0:\\HLX_DEMO\\MODULE\\NOSUCH.IRX;1", 0, nullptr) < 0) {
            }
        },
        ::testing::ExitedWithCode(2), "NOSUCH.IRX");
}

TEST_F(StartupTest, DisplaySetUpSelectsTheModeAndClearsTheFrameState) {
    // Both fields start at the opposite of the value expected later, so init_graphic has to write
    // them.
    Ps2_w->draw_index = 1;
    Ps2_w->field = 0;
    init_graphic(3);
    EXPECT_FALSE(kx_vclock_ntsc());
    EXPECT_EQ(Ps2_w->draw_index, 0u);
    EXPECT_EQ(Ps2_w->field, 1u);
    EXPECT_EQ(DGET_T0_MODE(), 0x8bu);
    // The V-blank handler is in place.
    u32 before = Sys2->vblank_counter;
    // One V-blank must add exactly one: no change would mean no handler, and two a handler that
    // was installed twice.
    kx_vclock_advance_to_vblank();
    EXPECT_EQ(Sys2->vblank_counter, before + 1);
    VsyncChange(2);
    EXPECT_TRUE(kx_vclock_ntsc());
}

// ---- the demo-disc host's values ----------------------------------------------

TEST_F(StartupTest, HostValuesNeedAllFiveArguments) {
    struct Case {
        std::vector<const char*> args;
        std::vector<u16> want;
    };
    // The program name counts as an argument, so five values need an argc of 6. With one value
    // short all five results are 0, not just the last, and a seventh argument is ignored.
    const Case cases[] = {
        {{"kestrax"}, {0, 0, 0, 0, 0}},
        {{"kestrax", "3", "1", "2", "60"}, {0, 0, 0, 0, 0}},
        {{"kestrax", "3", "1", "2", "60", "300"}, {3, 1, 2, 60, 300}},
        {{"kestrax", "4", "0", "1", "65535", "7", "extra"}, {4, 0, 1, 65535, 7}},
        {{"kestrax", "x", "-1", "65536", "2junk", "5"}, {0, 0, 0, 0, 5}},   // not numbers 0..65535: 0
    };
    for (const Case& c : cases) {
        // No case expects a 9, so a result that is never written shows up.
        u16 v[5] = {9, 9, 9, 9, 9};
        vrkaDemoStart(int(c.args.size()), const_cast<char**>(c.args.data()), &v[0], &v[1], &v[2], &v[3], &v[4]);
        EXPECT_EQ(std::vector<u16>(v, v + 5), c.want) << c.args.size() << " arguments";
    }
}

TEST_F(StartupTest, DemoEndReturnsToTheHostWithStatusZero) {
    const char* args[] = {"kestrax", "1", "2", "3", "4", "5"};
    u16 v[5];
    // The start call must come first, as the message at the end reports the argument count that
    // was passed to it.
    vrkaDemoStart(6, const_cast<char**>(args), &v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_EXIT(vrkaDemoEnd(), ::testing::ExitedWithCode(0), "returned to the demo-disc host .* 6 arguments");
}

// ---- the host's command line ----------------------------------------------------

TEST(HostOptions, OptionsAndHostArguments) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        std::string disc;
        bool headless;
        long frames;
        std::vector<std::string> host;
    };
    // A frame count of 0 stands for an absent option, and an explicit 0 is refused. Options are
    // still recognised between host arguments until "--", after which everything goes to the host.
    // "-1" also goes there, but an unknown "--" option is an error.
    const Case cases[] = {
        {{"k"}, true, "", false, 0, {}},
        {{"k", "--headless", "--frames", "600"}, true, "", true, 600, {}},
        {{"k", "--disc", "/d", "1", "2", "--headless", "3"}, true, "/d", true, 0, {"1", "2", "3"}},
        {{"k", "--frames", "5", "--", "--headless", "-x"}, true, "", false, 5, {"--headless", "-x"}},
        {{"k", "-1"}, true, "", false, 0, {"-1"}},
        {{"k", "--frames"}, false, "", false, 0, {}},
        {{"k", "--frames", "0"}, false, "", false, 0, {}},
        {{"k", "--frames", "12x"}, false, "", false, 0, {}},
        {{"k", "--disc"}, false, "", false, 0, {}},
        {{"k", "--window"}, false, "", false, 0, {}},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        bool ok = parse_options(int(c.argv.size()), c.argv.data(), o, error);
        std::string line;
        for (const char* a : c.argv) line += std::string(a) + " ";
        ASSERT_EQ(ok, c.ok) << line << error;
        // A refused command line must come with a message. Its other fields are not compared, so
        // their values in those rows have no effect.
        if (!ok) {
            EXPECT_FALSE(error.empty()) << line;
            continue;
        }
        EXPECT_EQ(o.disc_dir, c.disc) << line;
        EXPECT_EQ(o.headless, c.headless) << line;
        EXPECT_EQ(o.frames, c.frames) << line;
        EXPECT_EQ(o.host_args, c.host) << line;
    }
    HostOptions o;
    std::string error;
    const char* help[] = {"k", "--help"};
    // Asking for help counts as a successful parse, so a caller has to look at the help flag as
    // well as the result.
    ASSERT_TRUE(parse_options(2, help, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(options_usage("k").find("--frames N"), std::string::npos);
}

}  // namespace
