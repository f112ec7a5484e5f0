// The campaign's event window on the map: its page, voice and face machine
// frame by frame under pad presses, with the voice lines on the streamed
// tones of the test disc. Event 96 of faction 0 has three pages: the first
// two share face 77 (a lip-sync line then a plain one, then one plain line),
// the third has neither face nor voice.
#include <gtest/gtest.h>

#include <cstdio>
#include "platform/adxt.h"
#include <cstring>
#include <string>
#include <vector>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "frontend/ocock.h"
#include "platform/adxf.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/sound.h"
#include "tests/common/battle_harness.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"
#include "world/work.h"

namespace {

struct OneWork& ow() { return OneWork; }

class EventWindow : public StartupFixture {
protected:
    std::vector<std::string> trace;
    std::vector<int> line_starts;   // frame of each line start
    std::vector<int> lines;         // the lines started
    int now = 0;

    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        std::memset(Tsw, 0, sizeof Tsw);
        Sys2->local_slot = 0;
        Sys2->game_kind = 2;
        Sys->mode = 5;
        WorkInitAll();
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        ow().faction = 0;
        kx_data_set(&OneWork);
        event_start_ck();
        mission_start_ck();
        stage_mission_ck();
        Sys->step1 = 6;
        Sys->step2 = 4;
        Sys->step3 = 0;
    }
    static ObjWork* window() {
        for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
            if (w->kind == OBJ_COCKPIT && w->number == 0 && w->type == kOcockEventType) return w;
        return nullptr;
    }
    // One frame of the campaign with `press` newly pressed on pad 1; a line
    // of the trace for each frame in which the window's state changed.
    void frame(u16 press = 0) {
        ObjWork* before = window();
        const s16 line_before = before ? ocock_rec(before)->voice_line : -1;
        const u8 flag_before = before ? ocock_rec(before)->voice_flag : 0;
        CpSnd_stream_intr();   // the frame's sound step, as the game frame runs it
        Tsw[0].press = press;
        MainOne();
        Tsw[0].press = 0;
        BgLoad();
        kx_vclock_advance_to_vblank();
        // The V-blank's sound work (the game's V-blank handler is not
        // installed here): the stream decoder and the lip-sync clock.
        Sys2->vblank_counter++;
        ADXPS2_ExecVint(0);
        CpSnd_mouth_status();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
        now++;
        ObjWork* w = window();
        if (!w) return;
        const OcockRec* r = ocock_rec(w);
        if (r->voice_flag && (!flag_before || r->voice_line != line_before || w->step == 4) &&
            (line_starts.empty() || lines.back() != r->voice_line || !flag_before)) {
            if (!flag_before || r->voice_line != line_before) {
                line_starts.push_back(now);
                lines.push_back(r->voice_line);
            }
        }
        char s[160];
        std::snprintf(s, sizeof s, "step %d open %d alpha %.2f pages %d lines %d face %d fade %.2f text %.2f voice %d "
                                   "line %d ch0 %d delay %d mouth %d prompt %d",
                      w->step, ocock_open(w), r->alpha, r->pages_left, r->lines, r->face, ocock_face_fade(w),
                      r->text_fade, r->voice_flag, r->voice_line, CpSnd_stream_mono_status(0), r->delay, r->mouth,
                      r->prompt);
        if (press) trace.push_back("press " + std::to_string(press));
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    }
    template <typename F>
    bool until(F f, int limit) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        return f();
    }
    static bool page_shown() {
        ObjWork* w = window();
        return w && w->step == 4;
    }
};

// The whole event: lines 40 idle frames apart, the lip-sync line's mouth
// following its data, the plain line's mouth changing every 8 frames and
// never to the same frame, the face staying lit across the shared pages,
// cross stopping a line, the voice ending by itself with the mouth at rest,
// START ending the event after the third page.
TEST_F(EventWindow, PagesVoicesAndFacesOfEvent96) {
    ASSERT_TRUE(until([] { return window() != nullptr; }, 5));
    EXPECT_EQ(ow().event_no, 96);
    EXPECT_EQ(ow().guide, 11);
    ASSERT_TRUE(until(page_shown, 80));
    EXPECT_EQ(ow().panel_active, 1);
    ObjWork* w = window();
    const OcockRec* r = ocock_rec(w);
    EXPECT_EQ(r->pages_left, 3);
    EXPECT_EQ(r->face, 77);
    EXPECT_EQ(ocock_face_fade(w), 1.0f);

    // Page 1: line 250 (lip sync), then line 251 (plain) after the delay.
    std::vector<int> idle_at;
    int lip_frames = 0, plain_turns = 0, plain_other = 0;
    for (int i = 0; i < 600 && r->voice_flag; i++) {
        const int m = CpSnd_stream_mono_mouth(0);   // what the window reads this frame
        const s16 last = r->mouth;
        frame();
        if (r->voice_flag && CpSnd_stream_mono_status(0) == 0) idle_at.push_back(now);
        if (!r->voice_flag || CpSnd_stream_mono_status(0) == 0) continue;
        if (m >= 0) {
            EXPECT_EQ(r->mouth, m) << "frame " << now;
            if (r->voice_line == 250) lip_frames++;
        } else if ((r->voice_ctr & 7) == 0) {
            EXPECT_EQ(r->voice_line, 251);
            EXPECT_NE(r->mouth, last) << "frame " << now;   // never the same frame twice
            plain_turns++;
        } else if (r->mouth != last) {
            plain_other++;
        }
    }
    EXPECT_GT(lip_frames, 0);
    EXPECT_GT(plain_turns, 0);
    EXPECT_EQ(plain_other, 0);
    ASSERT_EQ(lines, (std::vector<int>{250, 251}));
    // 40 idle frames of delay, the line starting on the 41st.
    ASSERT_FALSE(idle_at.empty());
    EXPECT_EQ(line_starts[1] - idle_at.front(), 40);
    // The last line over: the voice flag falls with the channel idle, the
    // mouth rests and stays shut while the page waits.
    EXPECT_EQ(r->voice_flag, 0);
    EXPECT_EQ(r->mouth, 0);
    for (int i = 0; i < 30; i++) {
        frame();
        ASSERT_EQ(r->mouth, 0);
    }

    // Page 2 keeps the face lit through the turn.
    frame(SW_CROSS);
    f32 low = 1.0f;
    for (int i = 0; i < 80 && !page_shown(); i++) {
        frame();
        low = std::min(low, ocock_face_fade(w));
    }
    ASSERT_TRUE(page_shown());
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(r->face, 77);
    EXPECT_EQ(r->pages_left, 2);
    // Cross while the line plays stops it at once.
    frame();
    frame();
    ASSERT_EQ(r->voice_flag, 1);
    ASSERT_EQ(CpSnd_stream_mono_status(0), 1);
    frame(SW_CROSS);
    EXPECT_EQ(r->voice_flag, 0);
    frame();
    EXPECT_EQ(CpSnd_stream_mono_status(0), 0);

    // Page 3 has no face: the face closes as the page fades; START ends the
    // event after it.
    ASSERT_TRUE(until(page_shown, 80));
    EXPECT_EQ(r->face, 0);
    EXPECT_EQ(ocock_face_fade(w), 0.0f);
    EXPECT_EQ(r->pages_left, 1);
    frame(SW_START);
    ASSERT_TRUE(until([] { return ow().event_open == 0; }, 80));
    EXPECT_EQ(ow().panel_active, 0);
    EXPECT_TRUE(until([] { return window() == nullptr; }, 3));
    if (!harness_compare_trace(trace, "event_window_96", "frontend/campaign/flow")) GTEST_SKIP() << "trace baseline written";
}

// START on the first page ends the event after that page: no other page is
// set up, and the flow goes on to the next due event.
TEST_F(EventWindow, StartOnTheFirstPageEndsTheEvent) {
    ASSERT_TRUE(until(page_shown, 80));
    frame(SW_START);
    ObjWork* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ocock_rec(w)->pages_left, 0);
    EXPECT_EQ(ocock_rec(w)->next_face, 0);
    int set_up = 0;
    for (int i = 0; i < 80 && window(); i++) {
        frame();
        if (window() && window()->step == 3) set_up++;
    }
    EXPECT_EQ(set_up, 0);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(ow().event_open, 0);
}

// A voice record whose four line words are all lines: the lines of words 2
// to 5 play and the read stops there, never taking the next record's first
// word as a line; the voice then ends by itself.
TEST_F(EventWindow, VoiceReadStopsAfterWordFive) {
    const s16 records[][kVoiceWords] = {
        {0, 0, 255, 255, 255, 255}, {77, 3, 250, 251, 252, 253}, {77, 3, 254, 255, 255, 255}, {77, 3, 254, 255, 255, 255},
    };
    const s16* saved = Voice_data_tbl[0];
    Voice_data_tbl[0] = records[0];
    ASSERT_TRUE(until(page_shown, 80));
    const OcockRec* r = ocock_rec(window());
    for (int i = 0; i < 1500 && r->voice_flag; i++) frame();
    Voice_data_tbl[0] = saved;
    EXPECT_EQ(lines, (std::vector<int>{250, 251, 252, 253}));
    EXPECT_EQ(r->voice_flag, 0);
    EXPECT_EQ(r->mouth, 0);
}

// Leaving the event mode removes the window at once and frees the flow.
TEST_F(EventWindow, LeavingTheEventModeEndsTheWindow) {
    ASSERT_TRUE(until([] { return window() != nullptr && window()->step >= 2; }, 20));
    ow().guide = 7;
    Sys->step3 = 9;   // the flow is elsewhere
    MainOne();
    EXPECT_EQ(ow().event_open, 0);
    EXPECT_EQ(ow().panel_active, 0);
}

}  // namespace
