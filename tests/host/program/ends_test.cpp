// Every way a run ends leaves its outputs complete: the frame hashes of every
// frame shown, a WAV whose header tells its true length, and a status that
// tells a run that ended as asked (0) from a failure (2) and a signal (128+N).
#include "tests/host/program/program_fixture.h"

#include "host/input.h"

namespace {

using namespace program;

// Pad input that gets past the 50/60 Hz question (cross at frame 100, which
// also starts loading a now-loading picture) and the logo, and holds select
// on pad 2; with `reset`, start is pressed on pad 2 every 10 frames, which
// resets the game as soon as the logo allows it.
std::string script(const TempDir& dir, bool reset) {
    std::string text = "100 1 cross\n150+ 2 select\n";
    for (int f = 110; f < 700; f += 8) text += std::to_string(f) + " 1 cross\n";
    if (reset)
        for (int f = 160; f < 900; f += 10) text += std::to_string(f) + " 2 start\n";
    std::string path = dir / (reset ? "reset.txt" : "walk.txt");
    std::ofstream(path) << text;
    return path;
}

// The test disc with a logo pack too large for its load region: the run ends
// with a fatal error when the logo loads, after the 50/60 Hz question.
std::string damaged_disc(const TempDir& dir) {
    DiscSpec spec = test_disc_spec();
    for (auto& f : spec.files)
        if (f.file_no == 53) {
            f.load_at = f.region_end = 0;
            f.make = [](int) {
                DiscContent c;
                c.bytes.assign(0x200000, 0xff);
                return c;
            };
        }
    DiscImage image;
    std::string err;
    std::string disc = dir / "damaged";
    EXPECT_TRUE(disc_image(spec, &image, &err) && disc_write(disc, image, &err)) << err;
    return disc;
}

// Sends sig once the hash file holds `after` lines, and `then` (when not 0)
// right behind it, as `timeout` does (to the child, then to its group).
std::function<void(pid_t)> signal_after(const std::string& hashes, std::size_t after, int sig, int then = 0) {
    auto sent = std::make_shared<bool>(false);
    return [=](pid_t pid) {
        if (!*sent && line_count(hashes) >= after) {
            ::kill(pid, sig);
            if (then) ::kill(pid, then);
            *sent = true;
        }
    };
}

TEST(ProgramEnds, EveryWayOutLeavesTheHashesOfEveryFrameShown) {
    TempDir dir;
    const std::string disc = kx_test_disc();
    const std::string walk = script(dir, false);
    const std::string damaged = damaged_disc(dir);
    struct Case {
        const char* name;
        std::string disc, script;
        int signal, then;         // sent once 60 hashes are written (0: none)
        int status;
        const char* message;      // a line of stderr starting with this
        std::size_t at_least;     // hash lines
        std::vector<std::pair<std::string, std::string>> env = {};
        bool at_once = false;     // the line says the second signal ended the run
    } cases[] = {
        {"soft reset", disc, script(dir, true), 0, 0, 0, "kestrax: returned to the demo-disc host", 400},
        {"fatal error", damaged, walk, 0, 0, 2, "kestrax: fatal: ", 100},
        // The leak check at exit of a sanitizer build keeps the status.
        {"fatal error, leaks checked", damaged, walk, 0, 0, 2, "kestrax: fatal: ", 100,
         {{"ASAN_OPTIONS", "detect_leaks=1"}}},
        {"SIGTERM", disc, walk, SIGTERM, 0, 128 + SIGTERM, "kestrax: stopped by SIGTERM", 60},
        {"SIGINT", disc, walk, SIGINT, 0, 128 + SIGINT, "kestrax: stopped by SIGINT", 60},
        // A second signal ends the run at once, its outputs still whole. (Two
        // SIGINTs may reach it as one: the kernel keeps one of each pending.)
        {"SIGINT twice", disc, walk, SIGINT, SIGINT, 128 + SIGINT, "kestrax: stopped by SIGINT", 60},
        {"SIGINT, SIGTERM", disc, walk, SIGINT, SIGTERM, 128 + SIGINT, "kestrax: stopped by SIGINT", 60, {}, true},
    };
    // The whole run to compare with, and every way out, side by side.
    std::vector<Launch> runs{{{"--headless", "--frames", "500", "--disc", disc, "--input-script", walk,
                               "--frame-hashes", dir / "whole.txt"}}};
    for (auto& c : cases) {
        std::string hashes = dir / (std::string(c.name) + ".txt"), wav = dir / (std::string(c.name) + ".wav");
        Launch r{{"--headless", "--frames", "1500", "--disc", c.disc, "--input-script", c.script, "--frame-hashes",
                  hashes, "--audio-out", wav},
                 c.env};
        if (c.signal) r.watch = signal_after(hashes, 60, c.signal, c.then);
        runs.push_back(r);
    }
    std::vector<Result> results = run_all(runs);
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    const std::vector<std::string> whole = lines_of(read_file(dir / "whole.txt"));
    ASSERT_GT(whole.size(), 500u);

    for (std::size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        const Result& res = results[i + 1];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(res.status, c.status) << res.err;
        bool told = false;
        for (auto& m : messages(res))
            told |= m.rfind(c.message, 0) == 0 &&
                    (!c.at_once || m.find("(ended at once by a second signal)") != std::string::npos);
        EXPECT_TRUE(told) << joined(messages(res));
        const std::string text = read_file(dir / (std::string(c.name) + ".txt"));
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "a cut last line";
        std::vector<std::string> got = lines_of(text);
        EXPECT_GE(got.size(), c.at_least) << joined(messages(res));
        ASSERT_LE(got.size(), whole.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << "not the first lines of the whole run";
        std::string wav = dir / (std::string(c.name) + ".wav");
        expect_whole_wav(wav);
        EXPECT_GT(read_file(wav).size(), 44u);
    }
}

// The window, through SDL's off-screen video driver and its dummy audio
// driver, shows the same frames as a headless run; a machine without a sound
// device runs silent with one line saying so; a signal still ends a windowed
// run with its own status (SDL does not turn it into a closed window).
TEST(ProgramEnds, WindowShowsWhatAHeadlessRunShows) {
    if (!input_have_sdl()) GTEST_SKIP() << "built without SDL2";
    TempDir dir;
    const std::string disc = kx_test_disc();
    std::vector<std::pair<std::string, std::string>> env{{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    std::vector<Result> both =
        run_all({{{"--headless", "--frames", "40", "--disc", disc, "--frame-hashes", dir / "headless.txt"}},
                 {{"--frames", "40", "--disc", disc, "--frame-hashes", dir / "window.txt"}, env}});
    const Result& headless = both[0];
    const Result& window = both[1];
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_EQ(window.err.find("no window"), std::string::npos) << window.err;
    EXPECT_EQ(window.err.find("no sound"), std::string::npos) << window.err;
    EXPECT_GT(line_count(dir / "window.txt"), 40u);
    EXPECT_EQ(read_file(dir / "window.txt"), read_file(dir / "headless.txt"));

    env[1].second = "no-such-driver";
    Result silent = run({{"--frames", "10", "--disc", disc}, env});
    EXPECT_EQ(silent.status, 0) << silent.err;
    std::vector<std::string> said = messages(silent);
    ASSERT_EQ(said.size(), 1u) << joined(said);
    EXPECT_EQ(said[0].rfind("kestrax: no sound (", 0), 0u) << said[0];
    EXPECT_NE(silent.out.find("kestrax: stopped after 10 frames\n"), std::string::npos) << silent.out;

    Launch stopped{{"--disc", disc, "--frame-hashes", dir / "stopped.txt"}, env};
    stopped.watch = signal_after(dir / "stopped.txt", 5, SIGTERM);
    Result term = run(stopped);
    EXPECT_EQ(term.status, 128 + SIGTERM) << term.err;
}

}  // namespace
