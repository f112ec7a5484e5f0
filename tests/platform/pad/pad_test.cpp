/*
 * Runs the program's pad code against two scripted controllers and checks the words, modes and
 * motor commands that come out. Tests write g_in, the library fetches it through source, and
 * frame() does one read, the key repeat and the copy to Tsw. Motor commands come back through
 * rumble into g_small and g_large. A freshly plugged port first negotiates its mode and reads as
 * no buttons meanwhile, so tests that need input call settle first. The later tests cover
 * vibration, menu helpers, soft reset, 50 Hz timing, saved options and key configuration.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/pad.h"
#include "services/keyconf.h"
#include "services/pad.h"

namespace {

// The scripted controllers behind the fake pad library.
KxPadInput g_in[2];
// The last motor state sent to each port, kept so that tests can see what a controller would be
// doing.
bool g_small[2];
u8 g_large[2];

// The read number is ignored, so a port repeats the same input until the test changes g_in.
void source(int port, u32, KxPadInput* in) { *in = g_in[port]; }
void rumble(int port, bool small_on, u8 large) {
    g_small[port] = small_on;
    g_large[port] = large;
}

// Tests that loop over cases also call SetUp themselves, so it has to bring back a full fresh
// start and not rely on TearDown having run.
class Pad : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        // The work areas are cleared before CS_Init and cpPadInit run, as clearing them later
        // would wipe what those two store there.
        ee_memory_reset();
        std::memset(&SystemWork_, 0, sizeof SystemWork_);
        std::memset(&SystemWork2_, 0, sizeof SystemWork2_);
        Ps2_w = &Ps2_system_work();
        Reset_di_flag = 0;
        CS_ResetReq = 0;
        std::memset(Psw, 0, sizeof Psw);
        std::memset(Tsw, 0, sizeof Tsw);
        for (int p = 0; p < 2; p++) {
            // A default KxPadInput stands for an empty port, so a test has to plug a controller in
            // before anything is delivered.
            g_in[p] = KxPadInput{};
            g_small[p] = false;
            g_large[p] = 0;
        }
        kx_pad_reset();
        kx_pad_set_host(source, rumble);
        CS_Init();
        cpPadInit();
    }
    void TearDown() override { kx_pad_set_host(nullptr, nullptr); }

    // One main-thread frame as far as the pads go.
    static void frame() {
        // The order matters: the repeat works on the words just read, and the copy comes last so
        // that Tsw holds the finished state of this frame.
        Pad_read();
        CS_key_repeat(&Psw[0]);
        CS_key_repeat(&Psw[1]);
        std::memcpy(Tsw, Psw, sizeof Tsw);
    }
    static void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    // Frames until the port has settled (phase 0 or 9, not busy); -1 if never.
    static int settle(int port, int limit = 60) {
        for (int i = 1; i <= limit; i++) {
            frame();
            const PadInfo& pi = Padinfo[port];
            // An empty port stays in phase 4, so waiting on it runs to the limit and gives -1.
            if ((pi.phase == 0 || pi.phase == 9) && !pi.busy) return i;
        }
        return -1;
    }
    // Changes the kind alone; buttons and sticks set earlier stay as they are.
    static void plug(int port, KxPadKind kind = KxPadKind::kPressure) { g_in[port].kind = kind; }
    static void stick(int port, int dx, int dy) {
        // Offsets from -128 to 127 fit the byte, so 100 becomes 228. An offset of 128 would wrap
        // round to 0.
        g_in[port].lx = static_cast<u8>(128 + dx);
        g_in[port].ly = static_cast<u8>(128 + dy);
    }
};

// ---- connection and the mode state machine ----------------------------------------

TEST_F(Pad, ControllersSettleInTheirBestModeAndOnlyThenDeliverButtons) {
    struct Case {
        KxPadKind kind;
        u16 phase;
        s16 pressure;
        s16 mode_id;
        u8 lib_mode;
    };
    // The port's mode_id is the upper half of the library's mode byte: 0x79 and 0x73 both give 7,
    // and 0x41 gives 4. A pressure of -1 marks a controller without pressure mode, and a digital
    // controller ends in phase 9 instead of 0.
    const Case cases[] = {
        {KxPadKind::kPressure, 0, 1, 7, 0x79},
        {KxPadKind::kAnalog, 0, -1, 7, 0x73},
        {KxPadKind::kDigital, 9, -1, 4, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SetUp();
        // Port 1 is used so that the empty port 0 can show that the two ports do not affect each
        // other.
        plug(1, c.kind);
        g_in[1].buttons = KX_PAD_CROSS;
        frame();
        EXPECT_EQ(Psw[1].held, 0) << "a settling port reads as no buttons";
        const int n = settle(1);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, 20) << "docs/input.md promises about 10 frames";
        EXPECT_EQ(Padinfo[1].phase, c.phase);
        EXPECT_EQ(Padinfo[1].pressure, c.pressure);
        EXPECT_EQ(Padinfo[1].mode_id, c.mode_id);
        EXPECT_EQ(kx_pad_status(1).mode_id, c.lib_mode);
        frame();
        EXPECT_EQ(Psw[1].held, SW_CROSS);
        EXPECT_EQ(Psw[0].held, 0) << "port 0 is empty";
        EXPECT_EQ(Padinfo[0].phase, 4);
    }
}

TEST_F(Pad, PressurePadReportsPressureBytesInTheProgramsOrder) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    g_in[0].buttons = KX_PAD_UP | KX_PAD_CIRCLE | KX_PAD_R2;
    frame();
    // Three held buttons give three full bytes, at 0, 7 and 11. The other nine must stay 0, so a
    // wrong order shows up even when the number of pressed bytes is right.
    const u8 want[12] = {0xff, 0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0xff};
    EXPECT_EQ(0, std::memcmp(Padpr[0], want, 12));
}

TEST_F(Pad, FailedRequestIsRetried) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    // A clean run gives the usual number of requests. The second run starts from a fresh library
    // with one failure ordered, so it must need exactly one more and still end in pressure mode.
    const u32 normal = kx_pad_status(0).requests;
    SetUp();
    plug(0);
    kx_pad_fail_requests(0, 1);
    ASSERT_GT(settle(0), 0);
    EXPECT_EQ(kx_pad_status(0).requests, normal + 1);
    EXPECT_EQ(Padinfo[0].pressure, 1);
    EXPECT_EQ(kx_pad_status(0).mode_id, 0x79);
}

TEST_F(Pad, SwitchedToDigitalTheModeIsLockedThereWithoutSticksOrPressure) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    kx_pad_press_mode_button(0);   // the user presses the pad's mode button
    stick(0, 100, 0);
    g_in[0].buttons = KX_PAD_CROSS;
    frame();
    // Phase 1 shows that the mode change has sent the port back into negotiation. It ends in phase
    // 0 with pressure 0, unlike a purely digital controller, which ends in phase 9 with pressure
    // -1.
    EXPECT_EQ(Padinfo[0].phase, 1);
    ASSERT_GT(settle(0), 0);
    EXPECT_EQ(Padinfo[0].phase, 0);
    EXPECT_EQ(Padinfo[0].mode_id, 4);
    EXPECT_EQ(Padinfo[0].pressure, 0);
    frame();
    EXPECT_EQ(Psw[0].held, SW_CROSS) << "the stick gives no direction in digital mode";
    EXPECT_EQ(Padan[0][0], 0);
}

TEST_F(Pad, UnplugZeroesTheWordsInTheSameFrameAndResetsVibration) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    // Both the option bit and the entered player are needed here, or VibReq would be refused and
    // there would be no vibration to reset.
    CS_Option_Work.vibration = 1;
    Sys->entry_mask = 1;
    VibReq(0, 9);
    g_in[0].buttons = KX_PAD_CROSS;
    stick(0, 0, 100);
    frames(3);
    ASSERT_EQ(Psw[0].held, SW_CROSS | SW_DOWN);
    ASSERT_TRUE(g_large[0]);

    g_in[0] = KxPadInput{};
    frame();
    EXPECT_EQ(Psw[0].held, 0);
    // The held word drops to zero in the frame of the unplugging, so the buttons and the stick
    // direction appear as released and nothing stays stuck down.
    EXPECT_EQ(Psw[0].release, SW_CROSS | SW_DOWN);
    EXPECT_EQ(Padsw[0][0], 0);
    EXPECT_EQ(Padan[0][1], 0);
    EXPECT_EQ(Joy[0][0], 0);
    EXPECT_EQ(Padinfo[0].phase, 4);
    EXPECT_EQ(Padinfo[0].mode_id, 0xff);
    EXPECT_EQ(Padinfo[0].act_phase, 0);
    EXPECT_EQ(Padinfo[0].timer1, 0);
    EXPECT_EQ(VibCheck(0), 0);

    plug(0);
    ASSERT_GT(settle(0), 0);
    EXPECT_EQ(Padinfo[0].pressure, 1);
    // The pattern that was running before the unplugging must not carry on when a controller comes
    // back.
    EXPECT_FALSE(g_small[0]);
    EXPECT_EQ(g_large[0], 0);
}

// A pad without pressure mode goes through the same final request as one with
// it; it must not come out of it reading pressure bytes it never sends.
TEST_F(Pad, PadWithoutPressureModeNeverReadsPressureBytes) {
    plug(0, KxPadKind::kAnalog);
    g_in[0].buttons = KX_PAD_CROSS;
    // Thirty frames are more than settling takes, so the last reads are ordinary ones. If they
    // took pressure from the scratchpad, 0xee would show up in Padpr.
    for (int i = 0; i < 30; i++) {
        std::memset(ee_spr, 0xee, EE_SPR_SIZE);   // stale scratchpad bytes
        frame();
    }
    EXPECT_EQ(Padinfo[0].phase, 0);
    EXPECT_EQ(Padinfo[0].pressure, -1);
    EXPECT_EQ(Psw[0].held, SW_CROSS);
    for (u8 b : Padpr[0]) EXPECT_EQ(b, 0);
}

// A controller whose mode requests never succeed keeps the port busy; after the
// settle limit the port keeps the controller's mode and delivers its buttons.
TEST_F(Pad, ControllerThatNeverSettlesStillDeliversButtons) {
    plug(0);
    // A count of -1 makes requests fail until the count is set again, while a positive count fails
    // that many.
    kx_pad_fail_requests(0, -1);
    g_in[0].buttons = KX_PAD_START;
    frames(PAD_SETTLE_LIMIT / 2);
    EXPECT_TRUE(Padinfo[0].busy);
    EXPECT_EQ(Psw[0].held, 0);
    // One and a half times the limit has passed by now, so the port has given up and taken the
    // same end state as a digital controller: phase 9 and pressure -1.
    frames(PAD_SETTLE_LIMIT);
    EXPECT_FALSE(Padinfo[0].busy);
    EXPECT_EQ(Padinfo[0].phase, 9);
    EXPECT_EQ(Padinfo[0].pressure, -1);
    EXPECT_EQ(Psw[0].held, SW_START);

    // Once the controller can change mode again, a new controller picks it up.
    kx_pad_fail_requests(0, 0);
    // The frame with an empty port ends the given-up state, so the next controller negotiates from
    // the beginning.
    g_in[0] = KxPadInput{};
    frame();
    plug(0);
    ASSERT_GT(settle(0), 0);
    EXPECT_EQ(Padinfo[0].pressure, 1);
}

// ---- buttons and the stick ---------------------------------------------------

TEST_F(Pad, RawButtonsMapToTheProgramLayout) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    struct Case {
        u16 host;
        u16 program;
    };
    const Case cases[] = {
        {KX_PAD_R2, SW_R2},           {KX_PAD_L2, SW_L2},       {KX_PAD_R1, SW_R1},
        {KX_PAD_CIRCLE, SW_CIRCLE},   {KX_PAD_CROSS, SW_CROSS}, {KX_PAD_L1, SW_L1},
        {KX_PAD_TRIANGLE, SW_TRIANGLE}, {KX_PAD_SQUARE, SW_SQUARE}, {KX_PAD_RIGHT, SW_RIGHT},
        {KX_PAD_LEFT, SW_LEFT},       {KX_PAD_DOWN, SW_DOWN},   {KX_PAD_UP, SW_UP},
        {KX_PAD_SELECT, SW_SELECT},   {KX_PAD_START, SW_START}, {KX_PAD_L3 | KX_PAD_R3, 0},
    };
    // The whole held word is compared, so a stray extra bit fails too. L3 and R3 have no place in
    // the program's layout and must give 0.
    for (const Case& c : cases) {
        g_in[0].buttons = c.host;
        frame();
        EXPECT_EQ(Psw[0].held, c.program) << std::hex << c.host;
        g_in[0].buttons = 0;
        frame();
    }
}

TEST_F(Pad, StickGivesDirectionsOutsideRadius64) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    struct Case {
        int x, y;
        u16 want;
    };
    // A length of exactly 64 is still inside the dead zone. For the diagonals, 46 * 46 * 2 is
    // 4232, just over 64 * 64 = 4096. The sector edge at x = 100 lies at 100 * tan(22.5 degrees),
    // about 41.4, so 41 is straight and 42 is diagonal.
    const Case cases[] = {
        {64, 0, 0},
        {0, -64, 0},
        {65, 0, SW_RIGHT},
        {-65, 0, SW_LEFT},
        {0, 65, SW_DOWN},
        {0, -65, SW_UP},
        {100, 41, SW_RIGHT},              // just above 22.5 degrees below the right axis
        {100, 42, SW_RIGHT | SW_DOWN},    // just below it
        {100, -41, SW_RIGHT},
        {100, -42, SW_UP | SW_RIGHT},
        {46, 46, SW_RIGHT | SW_DOWN},
        {-46, 46, SW_DOWN | SW_LEFT},
        {-46, -46, SW_LEFT | SW_UP},
        {46, -46, SW_UP | SW_RIGHT},
        {-127, -1, SW_LEFT},
    };
    for (const Case& c : cases) {
        stick(0, c.x, c.y);
        frame();
        EXPECT_EQ(Psw[0].held, c.want) << c.x << "," << c.y;
        EXPECT_EQ(Psw[0].press, c.want) << "a stick direction is newly pressed like a button";
        // Back to the centre for one frame, so that the next direction counts as newly pressed
        // even if it is the same one.
        stick(0, 0, 0);
        frame();
    }
}

TEST_F(Pad, HeldDirectionButtonDisablesTheStick) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    stick(0, 100, 100);
    g_in[0].buttons = KX_PAD_UP;
    frame();
    EXPECT_EQ(Psw[0].held, SW_UP);
    g_in[0].buttons = KX_PAD_CROSS;   // a non-direction button leaves it on
    frame();
    EXPECT_EQ(Psw[0].held, SW_CROSS | SW_RIGHT | SW_DOWN);
    EXPECT_EQ(Joy[0][0] & (RAW_RIGHT | RAW_DOWN), RAW_RIGHT | RAW_DOWN);
    EXPECT_EQ(Joy[0][2] & (RAW_RIGHT | RAW_DOWN), 0) << "the raw pressed word has no stick bits";
}

// ---- vibration ----------------------------------------------------------------

TEST_F(Pad, VibrationIsGatedByTheOptionAndTheEnteredPlayers) {
    plug(0);
    plug(1);
    ASSERT_GT(settle(0), 0);
    struct Case {
        u16 vibration;
        u8 entered;
        u8 game_kind, local, watch;
        int player;
        int port;   // -1: no vibration
    };
    // Normally player and port are the same number, and bit n of both the vibration option and the
    // entered mask must be set. Vibration 2 with entered 2 therefore works for player 1, while
    // vibration 1 with entered 2 does not.
    const Case cases[] = {
        {0, 3, 0, 0, 0, 0, -1},
        {1, 0, 0, 0, 0, 0, -1},
        {1, 1, 0, 0, 0, 0, 0},
        {2, 2, 0, 0, 0, 1, 1},
        {1, 2, 0, 0, 0, 1, -1},
        {3, 3, 0, 0, 1, 0, -1},   // watch mode
        {1, 2, 4, 1, 0, 1, 0},    // game kind 4: the local player, on port 0
        {1, 3, 4, 1, 0, 0, -1},   // game kind 4: not the local player
        {2, 2, 4, 1, 0, 1, -1},   // game kind 4 looks at pad 1's vibration bit
        {0xffff, 0xff, 0, 0, 0, 4, -1},   // a slot without a port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vibration << " " << int(c.entered) << " player " << c.player);
        for (int p = 0; p < 2; p++) {
            // An accepted request leaves its timers behind, so they are cleared before the next
            // case; otherwise a refused request would look accepted.
            Padinfo[p].timer0 = Padinfo[p].timer1 = 0;
            Padinfo[p].act_phase = 0;
        }
        CS_Option_Work.vibration = c.vibration;
        Sys->entry_mask = c.entered;
        Sys2->game_kind = c.game_kind;
        Sys2->local_slot = c.local;
        Sys2->watch_mode = c.watch;
        VibReq(c.player, 5);
        for (int p = 0; p < 2; p++) {
            EXPECT_EQ(Padinfo[p].timer1, p == c.port ? 12 : 0) << "port " << p;
            EXPECT_EQ(Padinfo[p].act_phase, p == c.port ? 1 : 0);
        }
    }
}

TEST_F(Pad, PatternRunsOnTheMotorsAndANewOneReplacesIt) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    CS_Option_Work.vibration = 1;
    Sys->entry_mask = 1;
    VibReq(0, 1);   // 20 and 20 frames at 200
    frames(2);      // sent in the first frame, in effect from the next read
    EXPECT_TRUE(g_small[0]);
    EXPECT_EQ(g_large[0], 200);
    frames(5);
    VibReq(0, 6);   // 3 and 3 frames at 255
    // The first pattern still had more than ten frames to go. The new times replace the old ones
    // at once and are neither added nor queued.
    EXPECT_EQ(Padinfo[0].timer0, 3);
    EXPECT_EQ(Padinfo[0].timer1, 3);
    frames(2);
    EXPECT_EQ(g_large[0], 255);
    EXPECT_EQ(VibCheck(0), 1);
    // Together with the two frames above this outlasts the three-frame pattern, and the motors
    // must have been told to stop, not just the timers have run out.
    frames(3);
    EXPECT_EQ(VibCheck(0), 0);
    EXPECT_FALSE(g_small[0]);
    EXPECT_EQ(g_large[0], 0);
    EXPECT_EQ(Padinfo[0].act_phase, 0);

    // The options screen's test ignores the game state but not the option.
    Sys2->watch_mode = 1;
    VibReqConf(0, 2);
    EXPECT_EQ(Padinfo[0].timer1, 6);
    CS_Option_Work.vibration = 0;
    // Stops the pattern that was just accepted. Without this its timer of 6 would still stand and
    // hide whether the next request was refused.
    VibStop();
    VibReqConf(0, 2);
    EXPECT_EQ(Padinfo[0].timer1, 0);
}

// ---- menu helpers ---------------------------------------------------------------

TEST_F(Pad, KeyRepeatFires36FramesAfterAChangeThenEvery6) {
    plug(0);
    ASSERT_GT(settle(0), 0);
    frames(2);
    g_in[0].buttons = KX_PAD_DOWN;
    std::vector<int> hits;
    for (int f = 0; f < 60; f++) {
        frame();
        if (GetSwData(1) & SW_DOWN) hits.push_back(f);
    }
    // The press itself counts as frame 0. The next repeat would come at frame 60, just after the
    // loop ends.
    EXPECT_EQ(hits, (std::vector<int>{0, 36, 42, 48, 54}));
    // The argument 1 reads port 0 and 2 reads port 1, where nothing is plugged in.
    EXPECT_EQ(GetSwData(2), 0);

    // Another button pressed meanwhile restarts the wait; it is itself reported
    // at once through the pressed word, but not repeated (only directions are).
    g_in[0].buttons = KX_PAD_DOWN | KX_PAD_CROSS;
    hits.clear();
    for (int f = 0; f < 40; f++) {
        frame();
        if (GetSwData(1)) hits.push_back(f);
        if (f > 0) {
            EXPECT_EQ(GetSwData(1) & SW_CROSS, 0);
        }
    }
    // Frame 0 is the new cross, and down comes back at 36. The repeat after that would be at 42,
    // past the 40 frames of the loop.
    EXPECT_EQ(hits, (std::vector<int>{0, 36}));
}

TEST_F(Pad, CursorMovesWrapAndClamp) {
    struct Case {
        int (*move)(u16, int, int);
        u16 word;
        int cursor, max, want;
    };
    // The maximum is the last valid position, not a count. MoveCursorUD wraps from 0 to 4 and
    // back, while the two with a 2 in their name stop at the ends. Two directions at once move
    // nothing, but a button such as cross held with a direction does not get in the way.
    const Case cases[] = {
        {MoveCursorUD, SW_UP, 0, 4, 4},     {MoveCursorUD, SW_DOWN, 4, 4, 0},
        {MoveCursorUD, SW_DOWN, 1, 4, 2},   {MoveCursorUD, SW_UP | SW_DOWN, 2, 4, 2},
        {MoveCursorUD, SW_UP | SW_LEFT, 2, 4, 2}, {MoveCursorUD, SW_UP | SW_CROSS, 2, 4, 1},
        {MoveCursorUD2, SW_UP, 0, 4, 0},    {MoveCursorUD2, SW_DOWN, 4, 4, 4},
        {MoveCursorUD2, SW_UP, 3, 4, 2},    {MoveCursorLR2, SW_LEFT, 0, 3, 0},
        {MoveCursorLR2, SW_RIGHT, 3, 3, 3}, {MoveCursorLR2, SW_RIGHT, 1, 3, 2},
        {MoveCursorLR2, SW_UP | SW_LEFT, 1, 3, 1}, {MoveCursorLR2, SW_UP, 1, 3, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.move(c.word, c.cursor, c.max), c.want) << "case " << i;
        i++;
    }
}

TEST_F(Pad, DecideAndCancelChecksReadTheFrameCopy) {
    // Tsw is written by hand and frame() is not called, since it would overwrite these words with
    // Psw.
    Tsw[1].press = SW_CROSS;
    EXPECT_EQ(JoyOkCk(), 1);
    EXPECT_EQ(JoyOkCkId(1), 0);
    EXPECT_EQ(JoyOkCkId(2), 1);
    EXPECT_EQ(JoyCancelCk(), 0);
    Tsw[0].press = SW_TRIANGLE;
    EXPECT_EQ(JoyCancelCkId(1), 1);
    EXPECT_EQ(JoyOkCkSub(1), SW_CROSS);
    Tsw[0].held = SW_CROSS;   // held is not newly pressed
    Tsw[1].press = 0;
    EXPECT_EQ(JoyOkCk(), 0);
}

TEST_F(Pad, SoftResetNeedsSelectHeldAndStartNewlyPressedOnEitherPad) {
    struct Case {
        const char* name;
        int port;
        bool start_first, disabled, card_busy, blocked;
        bool want;
    };
    const Case cases[] = {
        {"pad 1", 0, false, false, false, false, true},
        {"pad 2", 1, false, false, false, false, true},
        {"start held first", 1, true, false, false, false, false},
        {"disabled", 0, false, true, false, false, false},
        {"card busy", 0, false, false, true, false, false},
        {"blocked", 1, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears Reset_di_flag, so the disabled case does not spill over into the cases after
        // it.
        SetUp();
        plug(c.port);
        ASSERT_GT(settle(c.port), 0);
        if (c.disabled) SoftResetDisable();
        Ps2_w->card_busy = c.card_busy;
        Sys2->soft_reset_block = c.blocked;
        int got = 0;
        // The first button goes down one frame ahead. If that is start, it is merely held by the
        // time select arrives, and the reset must not fire.
        g_in[c.port].buttons = c.start_first ? KX_PAD_START : KX_PAD_SELECT;
        frame();
        got |= CS_SoftResetCheck();
        g_in[c.port].buttons = KX_PAD_START | KX_PAD_SELECT;
        for (int i = 0; i < 3; i++) {
            frame();
            // Results are combined over the frames, so a reset that fires late is noticed in the
            // cases that expect none.
            got |= CS_SoftResetCheck();
        }
        EXPECT_EQ(got, c.want ? 1 : 0);
        EXPECT_EQ(CS_ResetReq, c.want ? 1u : 0u);
    }
    SoftResetEnable();
    EXPECT_EQ(Reset_di_flag, 0u);
}

TEST_F(Pad, PalTurboDoublesEverySixthUpdateAt50Hz) {
    PalTurboInit();
    for (int call = 1; call <= 24; call++) {
        const int want = call % 6 == 0;
        EXPECT_EQ(PalTurboSub(0), want) << "call " << call;
        EXPECT_EQ(PalTurboExec, want);
    }
    // With ntsc set there are no doubled updates at all, and the counter is started afresh so that
    // the earlier calls cannot matter.
    Sys->ntsc = 1;
    PalTurboInit();
    for (int call = 1; call <= 12; call++) EXPECT_EQ(PalTurboSub(0), 0);
}

// ---- option record and key configuration --------------------------------------------

TEST_F(Pad, OptionDefaultsAreLaidOutAsSaved) {
    u8 bytes[64];
    std::memcpy(bytes, &CS_Option_Work, sizeof bytes);
    const u8 head[8] = {2, 3, 2, 0, 4, 4, 4, 0};
    EXPECT_EQ(0, std::memcmp(bytes, head, 8));
    // Eight 16-bit action numbers with the low byte first, so 7, 0 is action 7. One pad takes 16
    // bytes, which puts the second pad's copy at 0x18 + 16 = 0x28. Moving these fields would make
    // saved data read wrongly.
    const u8 keys[16] = {0, 0, 1, 0, 7, 0, 3, 0, 2, 0, 4, 0, 6, 0, 5, 0};
    EXPECT_EQ(0, std::memcmp(bytes + 0x18, keys, 16));
    EXPECT_EQ(0, std::memcmp(bytes + 0x28, keys, 16));
    // The defaults must have reached the game's own copies too, not just the record.
    EXPECT_EQ(Sys->opt_difficulty, 3);
    EXPECT_EQ(Sys->opt_damage_level, 2);
    EXPECT_EQ(Sys->opt_timer, 2);
    EXPECT_EQ(CSCF_nando, 3);

    CS_Option_Work.vibration = 3;
    CS_Option_Work.screen_x = 5;
    CS_Option_Work.key_conf[1][0] = 8;
    CS_Option_Work.difficulty = 0;
    CS_ConfDefault(2);   // key configurations only
    EXPECT_EQ(CS_Option_Work.key_conf[1][0], 0);
    EXPECT_EQ(CS_Option_Work.screen_x, 5);
    EXPECT_EQ(CS_Option_Work.vibration, 3);
    EXPECT_EQ(CS_Option_Work.difficulty, 0);
    // The argument selects what is restored: 4 brings back the screen position, and 255 also
    // covers the vibration and difficulty that the narrower call above left alone.
    CS_ConfDefault(4);
    EXPECT_EQ(CS_Option_Work.screen_x, 0);
    CS_ConfDefault(255);
    EXPECT_EQ(CS_Option_Work.vibration, 0);
    EXPECT_EQ(CS_Option_Work.difficulty, 3);
}

TEST_F(Pad, KeyConfigurationTurnsButtonsIntoActionBits) {
    struct Case {
        u16 word, want;
    };
    // By default slot 5, R1, holds action 4 and so gives 0x300, the bits of square and triangle
    // together. L2 and R2 combine bits in the same way. Directions and start pass through
    // unchanged, while select is dropped.
    const Case cases[] = {
        {SW_SQUARE, 0x200}, {SW_TRIANGLE, 0x100}, {SW_L1, 0x020}, {SW_CROSS, 0x080},
        {SW_CIRCLE, 0x040}, {SW_R1, 0x300},       {SW_L2, 0x280}, {SW_R2, 0x180},
        {SW_UP | SW_START | SW_SELECT, SW_UP | SW_START},
        {SW_LEFT | SW_L1, SW_LEFT | 0x020},
    };
    for (const Case& c : cases) EXPECT_EQ(sw_data_convert(0, c.word), c.want) << std::hex << c.word;
    EXPECT_EQ(key_data_buf[0][4], 0);   // the last word had no circle
    sw_data_convert(1, SW_CIRCLE | SW_R2);
    // Each pad has its own row with one entry per configurable button, which holds that button's
    // bit while it is down and 0 otherwise.
    EXPECT_EQ(key_data_buf[1][4], SW_CIRCLE);
    EXPECT_EQ(key_data_buf[1][7], SW_R2);

    CS_Option_Work.key_conf[1][0] = 8;   // square: no action
    EXPECT_EQ(sw_data_convert(1, SW_SQUARE), 0);

    Sys2->game_kind = 4;   // the second configuration is all zeros: action 0 everywhere
    // R1 and cross both turn into action 0, and the bits are merged, so the result is a single
    // 0x200.
    EXPECT_EQ(sw_data_convert(0, SW_R1 | SW_CROSS), 0x200);
}

// The key configuration comes from saved data; an action number past the table
// must give no action, not a read beyond it.
TEST_F(Pad, OutOfRangeActionFromSavedDataGivesNoAction) {
    // Action 8 is the valid way to say no action, so 9 is the first number out of range. The low
    // byte of 0x100 is 0, so a check on that byte alone would take it for action 0 and give 0x200.
    const u16 bad[] = {9, 0x100, 0xffff};
    for (u16 a : bad) {
        CS_Option_Work.key_conf[0][5] = a;   // R1
        EXPECT_EQ(sw_data_convert(0, SW_R1 | SW_DOWN), SW_DOWN) << a;
    }
}

TEST_F(Pad, DemoReturnGoesBackToTheAttractMode) {
    Sys->mode = 3;
    Sys->step1 = 5;
    Sys->step2 = 2;
    Sys->step7 = 7;
    Sys->timer0 = 99;
    DemoReturn();
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(Sys->step1, 1);
    EXPECT_EQ(Sys->step2, 0);
    EXPECT_EQ(Sys->step7, 0);
    // The return resets the mode and the steps but leaves the timer running on from its old value.
    EXPECT_EQ(Sys->timer0, 99);
}

}  // namespace
