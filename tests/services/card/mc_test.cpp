/*
 * Exercises the card library calls and, above them, the command server that posts them. The first
 * tests start a library command directly and collect its outcome with a sync; the later ones post
 * through the server or run the save sequence, stepping McServer by hand as a frame loop would.
 * Card contents are checked on the host folder that the fixture creates for each test.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "tests/services/card/card_fixture.h"

using McLib = CardTest;

namespace {
// Polls without blocking until the running command ends, then returns that command's own result:
// an error code, a file descriptor or an entry count, depending on what was started.
int sync_all() {
    int r = 0;
    while (sceMcSync(1, nullptr, &r) == 0) {
    }
    return r;
}
}  // namespace

TEST_F(McLib, PathsStayInThePortFolder) {
    const char* bad[] = {"/../x", "/a/../../x", "/.kxcard", "/a\\b", "/" };
    for (const char* p : bad) {
        // The open is accepted even for a bad path; the refusal arrives only as the command's
        // result. "/a/../../x" goes down one level and up two, so it would end above the port
        // folder.
        ASSERT_EQ(sceMcOpen(0, 0, p, SCE_RDWR | SCE_CREAT), 0);
        EXPECT_EQ(sync_all(), sceMcResNoEntry) << p;
    }
    ASSERT_EQ(sceMcMkdir(0, 0, "/D"), 0);
    EXPECT_EQ(sync_all(), 0);
    sceMcTblGetDir t[4];
    ASSERT_EQ(sceMcGetDir(0, 0, "/D/*", 0, 4, t), 0);
    EXPECT_EQ(sync_all(), 2);   // "." and ".."
    EXPECT_STREQ(reinterpret_cast<char*>(t[0].EntryName), ".");
    EXPECT_STREQ(reinterpret_cast<char*>(t[1].EntryName), "..");
}

TEST_F(McLib, CommandsEndAfterPollsAndOneAtATime) {
    int type = -1, free = -1;
    ASSERT_EQ(sceMcGetInfo(0, 0, &type, &free, nullptr), 0);
    EXPECT_NE(sceMcGetInfo(0, 0, &type, &free, nullptr), 0);
    // The 99 shows that the sync really wrote a result. With the fixture's latency of 2, the first
    // poll finds the command still running and the second finds it ended.
    int r = 99;
    EXPECT_EQ(sceMcSync(1, nullptr, &r), 0);
    EXPECT_EQ(sceMcSync(1, nullptr, &r), 1);
    EXPECT_EQ(r, sceMcResChangedCard);   // first sight of the card
    EXPECT_EQ(type, sceMcTypePS2);
    // The card change is reported once, so the same query on the same card now gives 0.
    ASSERT_EQ(sceMcGetInfo(0, 0, &type, &free, nullptr), 0);
    EXPECT_EQ(sync_all(), 0);
    kx_mc_insert_new(0, false);
    ASSERT_EQ(sceMcGetInfo(0, 0, &type, &free, nullptr), 0);
    EXPECT_EQ(sync_all(), sceMcResNoFormat);
    kx_mc_pull(0);
    ASSERT_EQ(sceMcGetInfo(0, 0, &type, &free, nullptr), 0);
    EXPECT_LT(sync_all(), -10);
    EXPECT_EQ(type, sceMcTypeNoCard);
}

// The process is stopped at each step of a save's file replacement: the previous
// data file is whole afterwards and no temporary file shows in the listing.
TEST_F(McLib, SaveKilledHalfWayKeepsThePreviousFile) {
    make_save(0, {1});
    const std::vector<u8> before = read_file(data_file(0));
    for (int kill_at = 0; kill_at < 3; kill_at++) {
        SCOPED_TRACE(kill_at);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Static, so that the captureless hook can read it. The hook is installed in the
            // forked child only and leaves the parent's library untouched.
            static int target;
            target = kill_at;
            kx_mc_set_commit_hook([](int step) {
                if (step == target) _exit(0);
            });
            std::string path = std::string("/") + kDir + "/" + kDir;
            std::vector<u8> junk(kMcImageSize, 0xEE);
            sceMcOpen(0, 0, path.c_str(), SCE_RDWR | SCE_CREAT);
            int fd = sync_all();
            sceMcWrite(fd, junk.data(), int(junk.size()));
            sync_all();
            sceMcClose(fd);
            sync_all();
            // Reached only if the hook never fired for this step; status 3 then fails the parent's
            // check for 0. _exit also skips the fixture's TearDown, which would delete the folder
            // the parent still reads.
            _exit(3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_file(data_file(0)), before);
        kx_mc_reset();
        sceMcTblGetDir t[8];
        ASSERT_EQ(sceMcGetDir(0, 0, "/BESLES-00000/*", 0, 8, t), 0);
        // The two dot entries, the data file, icon.sys and the icon file; a leftover temporary
        // file would make six.
        EXPECT_EQ(sync_all(), 5);
    }
}

TEST_F(McLib, FailedWriteKeepsTheFileAndFailsTheSequence) {
    make_save(0, {2});
    const std::vector<u8> before = read_file(data_file(0));
    Mc->scr.port = 0;
    mc_data_file_path();
    Mc->open_mode = SCE_RDWR | SCE_CREAT;
    Mc->buffer = reinterpret_cast<u8*>(McBuff);
    Mc->size = s32(kMcImageSize);
    Mc->file_step = 0;
    kx_mc_set_fault(kMcFaultWrite);
    s32 r = 0;
    // Zero means the sequence is still under way. The bound turns a stall into a failed check
    // instead of a hang.
    for (int i = 0; i < 100 && r == 0; i++) {
        McServer();
        r = mc_save_sub();
    }
    EXPECT_EQ(r, -1);
    EXPECT_GE(Mc->port_info[0]->result, 0);   // the close itself succeeded
    EXPECT_EQ(read_file(data_file(0)), before);
}

TEST_F(McLib, ServerTakesOnePostPerFrameAndAlternatesPolls) {
    EXPECT_EQ(McServerCmd(kMcCmdInfo, 0, 0), 0);
    // One post can wait at a time: the second is refused until McServer has taken the first.
    EXPECT_EQ(McServerCmd(kMcCmdInfo, 1, 0), 1);
    McServer();
    EXPECT_EQ(McServerCmd(kMcCmdInfo, 1, 0), 0);
    for (int i = 0; i < 40 && McServerCmdEndCk(); i++) McServer();
    EXPECT_EQ(McServerCmdEndCk(), 0);
    std::vector<int> ports;
    for (int i = 0; i < 40; i++) {
        McServer();
        // Sampling at step 0 records a poll at its start. The server's own polls must not look
        // like a pending post to callers.
        if (Mc->command == kMcCmdInfo && Mc->command_step == 0) {
            ports.push_back(Mc->command_port);
            EXPECT_EQ(McServerCmdEndCk(), 0);
        }
    }
    // Three polls are the least that show a return to the first port, such as 0, 1, 0.
    ASSERT_GE(ports.size(), 3u);
    for (size_t i = 1; i < ports.size(); i++) EXPECT_NE(ports[i], ports[i - 1]);
}

// A reset requested while a card screen waits on a posted command: the command
// still runs, so the screen can finish and the reset then goes through.
TEST_F(McLib, SoftResetDuringACommandDoesNotDeadlock) {
    CS_ResetReq = 1;
    ASSERT_EQ(McServerCmd(kMcCmdInfo, 0, 0), 0);
    for (int i = 0; i < 40 && McServerCmdEndCk(); i++) McServer();
    EXPECT_EQ(McServerCmdEndCk(), 0);
    EXPECT_EQ(Mc->port_state[0], kMcStateOk);
    McServer();                       // idle: no poll starts while the reset waits
    EXPECT_EQ(Mc->command, kMcCmdNone);
    mc_busy_clear();                  // what the screen's exit does
    EXPECT_EQ(Ps2_w->card_busy, 0);
}
