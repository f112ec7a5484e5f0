/*
 * Checks the road from a text input script to the program's pad words, and the table that maps
 * host keys and controller buttons to pad buttons. Script text is parsed into lines, and the state
 * of a port at a frame number is then worked out from those lines. One test puts a small backend
 * around that lookup, installs it below the pad library and watches what Pad_read delivers. The
 * remaining tests look at backend names and the key map, partly depending on SDL2 being built in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "engine/system_work.h"
#include "host/input.h"
#include "host/input_sdl.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/keyconf.h"
#include "services/pad.h"

#ifdef KX_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with whatever the script holds.
InputScript parse_ok(const char* text) {
    InputScript s;
    std::string error;
    EXPECT_TRUE(input_script_parse(text, "t.txt", &s, &error)) << error;
    return s;
}

TEST(InputScript, LinesGiveHeldRangesAndSticks) {
    const InputScript s = parse_ok(
        "# menu walk\n"
        "\n"
        "10-12 1 down        # three frames\n"
        "11 1 Cross+start\n"
        "20+ 2 - 127 -128 0 5\n"
        "25 2 l1 0 0 0 0\n");
    // The comment line and the blank line give no entry, so six lines of text leave four.
    ASSERT_EQ(s.lines.size(), 4u);
    KxPadInput in;
    input_script_state(s, 0, 9, &in);
    EXPECT_EQ(in.kind, KxPadKind::kPressure);
    EXPECT_EQ(in.buttons, 0);
    // Frame 11 lies in both 10-12 and the single frame 11, so the buttons of the two lines are
    // combined. Button names match in either case.
    input_script_state(s, 0, 11, &in);
    EXPECT_EQ(in.buttons, KX_PAD_DOWN | KX_PAD_CROSS | KX_PAD_START);
    input_script_state(s, 0, 12, &in);
    EXPECT_EQ(in.buttons, KX_PAD_DOWN);
    input_script_state(s, 0, 13, &in);
    EXPECT_EQ(in.buttons, 0);
    // An open range such as 20+ has no last frame. Stick values are offsets from the centre 128:
    // 127 gives 255, -128 gives 0 and 5 gives 133.
    input_script_state(s, 1, 1000000, &in);
    EXPECT_EQ(in.buttons, 0);
    EXPECT_EQ(in.lx, 255);
    EXPECT_EQ(in.ly, 0);
    EXPECT_EQ(in.rx, 128);
    EXPECT_EQ(in.ry, 133);
    input_script_state(s, 1, 25, &in);   // the later line's sticks win
    EXPECT_EQ(in.buttons, KX_PAD_L1);
    EXPECT_EQ(in.lx, 128);
    EXPECT_EQ(in.ly, 128);
    EXPECT_EQ(parse_ok("5 1 up").lines.size(), 1u) << "no newline at the end";
}

TEST(InputScript, BadLinesNameTheirLineAndWord) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 1 up\n2 1 crosss\n", "t.txt:2: unknown button 'crosss'"},
        {"1 1 up+\n", "t.txt:1: unknown button ''"},
        {"\n\nx 1 up\n", "t.txt:3: bad frames"},
        {"5-3 1 up\n", "t.txt:1: bad frames"},
        {"-3 1 up\n", "t.txt:1: bad frames"},
        {"99999999999 1 up\n", "t.txt:1: bad frames"},
        {"1 3 up\n", "t.txt:1: bad pad (1 or 2) '3'"},
        {"1 0 up\n", "t.txt:1: bad pad"},
        {"1 1\n", "t.txt:1: expected FRAMES PAD BUTTONS"},
        {"1 1 up 0 0\n", "t.txt:1: expected FRAMES PAD BUTTONS"},
        {"1 1 up 0 0 0 128\n", "t.txt:1: bad stick value (-128 to 127) '128'"},
        {"1 1 up 0 x 0 0\n", "t.txt:1: bad stick value"},
        {"1 1 up 0 1.5 0 0\n", "t.txt:1: bad stick value"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(input_script_parse(c.text, "t.txt", &s, &error)) << c.text;
        // The expected text has to be the start of the message, so rows may leave out the quoted
        // word at the end.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(InputScript, MissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(input_create(InputKind::kScript, "/nonexistent/dir/in.txt", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/dir/in.txt"), std::string::npos);
}

TEST(InputBackends, NamesChooseTheBackend) {
    InputKind k;
    ASSERT_TRUE(input_kind_from_name("script", &k));
    EXPECT_EQ(k, InputKind::kScript);
    ASSERT_TRUE(input_kind_from_name("none", &k));
    EXPECT_EQ(k, InputKind::kNone);
    ASSERT_TRUE(input_kind_from_name("sdl", &k));
    EXPECT_EQ(k, InputKind::kSdl);
    EXPECT_FALSE(input_kind_from_name("SDL2", &k));
}

// The whole road: a script installed into the pad library moves the pad words.
TEST(InputBackends, ScriptDrivesThePads) {
    kx_log_set_quiet(true);
    ee_memory_reset();
    std::memset(&SystemWork_, 0, sizeof SystemWork_);
    std::memset(&SystemWork2_, 0, sizeof SystemWork2_);
    kx_pad_reset();
    // Pad 2 holds cross for eleven reads; pad 1 pushes its stick down by 100 during read 35 alone.
    InputScript s = parse_ok("30-40 2 cross\n35 1 - 0 100 0 0\n");
    class Backend : public InputBackend {
    public:
        explicit Backend(InputScript s) : s_(std::move(s)) {}
        // The library's read number serves as the script's frame number.
        void poll(int port, u32 read_no, KxPadInput* in) override { input_script_state(s_, port, read_no, in); }
        InputScript s_;
    };
    input_install(std::make_unique<Backend>(std::move(s)));
    cpPadInit();
    // Entries are read * 2 + port with the newly pressed word, so holding cross from 30 to 40 adds
    // one entry, 61, and the stick adds 70.
    std::vector<std::pair<int, u16>> seen;
    for (int f = 0; f < 50; f++) {
        Pad_read();
        for (int p = 0; p < 2; p++)
            if (Psw[p].press) seen.push_back({f * 2 + p, Psw[p].press});
    }
    input_install(nullptr);
    const std::vector<std::pair<int, u16>> want = {{30 * 2 + 1, SW_CROSS}, {35 * 2, SW_DOWN}};
    EXPECT_EQ(seen, want);
}

TEST(InputMap, EveryProgramButtonIsReachableAndNoKeyIsMappedTwice) {
    if (!input_have_sdl()) GTEST_SKIP() << "built without SDL2";
    // Pairs of pad and key code. The insert fails on a repeat within a pad, and the lookup with 1
    // - pad finds a key already taken by the other pad.
    std::set<std::pair<int, int>> keys;
    u16 reach[3] = {0, 0, 0};   // keyboard pad 1, keyboard pad 2, controller
    for (int i = 0; i < kInputMapSize; i++) {
        const InputMapEntry& e = kInputMap[i];
        if (e.kind == InputHostKind::kKey) {
            EXPECT_TRUE(keys.insert({e.pad, e.code}).second) << e.host_name;
            EXPECT_TRUE(keys.count({1 - e.pad, e.code}) == 0) << e.host_name << " on both pads";
            reach[e.pad] |= e.button;
        } else {
            reach[2] |= e.button;
        }
    }
    // The keyboard may leave out L3 and R3, but the controller has to reach all sixteen bits.
    const u16 all = 0xffff & ~(KX_PAD_L3 | KX_PAD_R3);
    EXPECT_EQ(reach[0], all);
    EXPECT_EQ(reach[1], all);
    EXPECT_EQ(reach[2], 0xffff);
}

#ifdef KX_HAVE_SDL2
TEST(InputMap, KeyboardStateGivesEachPadItsKeys) {
    u8 keys[SDL_NUM_SCANCODES] = {};
    keys[SDL_SCANCODE_Z] = 1;
    keys[SDL_SCANCODE_UP] = 1;
    keys[SDL_SCANCODE_KP_9] = 1;
    EXPECT_EQ(input_sdl_keyboard_buttons(keys, SDL_NUM_SCANCODES, 0), KX_PAD_CROSS | KX_PAD_UP);
    EXPECT_EQ(input_sdl_keyboard_buttons(keys, SDL_NUM_SCANCODES, 1), KX_PAD_TRIANGLE);
    // The three pressed keys have scancodes above 10, so a count of 10 hides them although the
    // array holds them.
    EXPECT_EQ(input_sdl_keyboard_buttons(keys, 10, 0), 0) << "a short state array is not read past its end";
    EXPECT_EQ(input_sdl_keyboard_buttons(nullptr, 0, 0), 0);
}
#endif

}  // namespace
