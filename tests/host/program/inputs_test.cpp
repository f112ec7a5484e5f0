// What the program is given: options that cannot be meant as written, disc
// files that are not regular files, script bytes in messages.
#include <sys/socket.h>
#include <sys/un.h>

#include "host/input.h"
#include "host/options.h"
#include "tests/host/program/program_fixture.h"

namespace {

using namespace program;

TEST(ProgramInputs, OptionsThatCannotBeMeantStopOrWarn) {
    TempDir dir;
    const std::string disc = kx_test_disc();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;   // a line of stderr holding this
    } cases[] = {
        {{"--disc", ""}, 2, "kestrax: --disc needs a value, not an empty text"},
        {{"--disc", disc, "--audio-out", ""}, 2, "kestrax: --audio-out needs a value, not an empty text"},
        {{"--disc", disc, "--frame-hashes", ""}, 2, "kestrax: --frame-hashes needs a value, not an empty text"},
        {{"--disc", disc, "--input-script", dir.path}, 2, "is a folder, not a file"},
        {{"--disc", disc, "--input-script", dir / "none.txt"}, 2, "none.txt: No such file or directory"},
        {{"--disc", dir / "none"}, 2, "none' given with --disc cannot be used: No such file or directory"},
        {{"--disc", disc, "--frames", "3", "--dump-every", "2"}, 0,
         "kestrax: warning: --dump-every does nothing without --dump-frames DIR"},
        {{"--disc", disc, "--frames", "3", "-frames", "10"}, 0,
         "kestrax: warning: the argument '-frames' goes to the demo-disc host"},
        {{"--disc", disc, "--frames", "3", "--", "1", "-2", "0", "0", "0"}, 0,
         "kestrax: warning: the argument '-2' goes to the demo-disc host"},
    };
    for (auto& c : cases) {
        Launch r{{"--headless"}};
        r.args.insert(r.args.end(), c.args.begin(), c.args.end());
        r.seconds = 60;
        Result res = run(r);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(res.status, c.status) << res.err;
        EXPECT_NE(joined(messages(res)).find(c.message), std::string::npos) << res.err;
    }
}

// A FIFO in place of an archive or of the file list: the archive ends the run
// with a message naming it, the file list is passed over with one; no open
// ever waits for a writer that never comes.
TEST(ProgramInputs, SpecialFilesOnTheDiscAreNamedNotOpened) {
    struct Case {
        const char* file;
        int status;
        const char* message;   // in stderr
    } cases[] = {
        {"HLX_DEMO/afs_data.afs", 2, "afs_data.afs' is a FIFO; only regular files are read"},
        {"HLX_DEMO/0FLIST.DIR", 0, "0FLIST.DIR' is a FIFO; only regular files are read"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::string disc = dir / "disc";
        link_disc(disc);   // every other file is a symbolic link to a regular file
        fs::remove(disc + "/" + c.file);
        ASSERT_EQ(::mkfifo((disc + "/" + c.file).c_str(), 0644), 0);
        Result res = run({{"--headless", "--frames", "5", "--disc", disc}, {}, RLIM_INFINITY, nullptr, 60});
        EXPECT_FALSE(res.hung) << "waited on the FIFO";
        EXPECT_EQ(res.status, c.status) << res.err;
        EXPECT_NE(res.err.find(c.message), std::string::npos) << res.err;
    }
}

TEST(ProgramInputs, ScriptBytesInMessagesAreEscaped) {
    InputScript s;
    std::string error;
    const std::string text = "10 1 cro\x1b[2Jss\n";
    EXPECT_FALSE(input_script_parse(text, "walk.txt", &s, &error));
    EXPECT_EQ(error, "walk.txt:1: unknown button 'cro\\x1b[2Jss'");
    EXPECT_FALSE(input_script_parse("1 1 a\\b'c\xff\x7f", "w", &s, &error));
    EXPECT_EQ(error, "w:1: unknown button 'a\\\\b\\'c\\xff\\x7f'");
    EXPECT_FALSE(input_script_parse("1\x01 1 up\n", "w", &s, &error));
    EXPECT_EQ(error.find('\x01'), std::string::npos) << error;
}

}  // namespace
