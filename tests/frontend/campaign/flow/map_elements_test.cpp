// The campaign map's elements under the real campaign flow, frame by frame:
// the elements the set-up spawns, the legend and point pulses, the ring
// cycle, the menu window with its cursor, blink and the quit question, the
// mission list (arrows, sound 43, the 6-line text scrolling, paging resetting
// the fades, both elements leaving in one frame) and the header's digits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/ocock.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"
#include "world/work.h"

namespace {

struct OneWork& ow() { return OneWork; }

std::vector<std::string> lines_seen;
void sink(TraceKind kind, const char* text) {
    if (kind != TraceKind::kCall) lines_seen.push_back(text);
}
int count_lines(const std::string& what) {
    int n = 0;
    for (const std::string& l : lines_seen) n += l.find(what) != std::string::npos ? 1 : 0;
    return n;
}

ObjWork* element(u8 type) {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == 0 && w->type == type && w->phase <= PHASE_MAIN) return w;
    return nullptr;
}

class MapElements : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        std::memset(Tsw, 0, sizeof Tsw);
        Sys2->local_slot = 0;
        Sys2->game_kind = 2;
        Sys->mode = 5;
        Sys->language = 0;
        WorkInitAll();
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        lines_seen.clear();
        kx_trace_sink = sink;
        // The state the campaign's set-up leaves: a new faction-0 campaign
        // with its elements spawned, the cursor free on the map.
        ow().faction = 0;
        kx_data_set(&OneWork);
        event_start_ck();
        mission_start_ck();
        stage_mission_ck();
        ow().events_due = 0;
        OneCockSet();
        Sys->step1 = 6;
        Sys->step2 = 1;
        Sys->step3 = 2;
        ow().guide = 7;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    void frame(u16 press = 0) {
        Tsw[0].press = press;
        MainOne();
        Tsw[0].press = 0;
        BgLoad();
        kx_vclock_advance_to_vblank();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    template <typename F>
    bool until(F f, int limit = 200) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        return f();
    }
    bool at(u8 s1, u8 s2, u8 s3) const { return Sys->step1 == s1 && Sys->step2 == s2 && Sys->step3 == s3; }
    void cursor_on(int p) {
        ow().cursor_x = stage_pos_tbl[p][1] + 6;
        ow().cursor_y = stage_pos_tbl[p][2] - 3;
    }
};

// The set-up's five elements live through every step, draw only on the map
// (the cursor not during an event); the legend pulses 0..1 by 0.04, the
// points 0.4..1, the rings over 43 frames.
TEST_F(MapElements, SetUpElementsPulsesAndRings) {
    for (u8 t : {0, 1, 2, 3, 7}) ASSERT_NE(element(t), nullptr) << int(t);
    EXPECT_EQ(ow().panel_active, 0);
    frame();
    ObjWork* legend = element(1);
    ObjWork* points = element(2);
    ObjWork* rings = element(7);
    f32 lo = 2, hi = -1, plo = 2, phi = -1;
    std::vector<int> restarts;
    for (int i = 0; i < 100; i++) {
        frame();
        lo = std::min(lo, ocock_rec(legend)->alpha), hi = std::max(hi, ocock_rec(legend)->alpha);
        plo = std::min(plo, ocock_rec(points)->alpha), phi = std::max(phi, ocock_rec(points)->alpha);
        if (ocock_rec(rings)->ring == 125.0f) restarts.push_back(i);
        for (u8 t : {0, 1, 2, 3, 7}) ASSERT_EQ(element(t)->trans_req, 2) << int(t);
    }
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 1.0f);
    EXPECT_NEAR(plo, 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(phi, 1.0f);
    ASSERT_GE(restarts.size(), 2u);
    EXPECT_EQ(restarts[1] - restarts[0], 43);
    // Away from the map: alive and idle.
    Sys->step1 = 7;
    for (u8 t : {0, 1, 2, 3, 7}) element(t)->trans_req = 0;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) w->move(w);
    for (u8 t : {0, 1, 2, 3, 7}) {
        ASSERT_NE(element(t), nullptr);
        EXPECT_EQ(element(t)->trans_req, 0) << int(t);
    }
    Sys->step1 = 6;
    ow().guide = 11;
    element(3)->trans_req = 0;
    element(3)->move(element(3));
    EXPECT_EQ(element(3)->trans_req, 0);
}

// The menu window and its cursor follow the flow: opened by square, the
// decided item blinking with bit 2 of the window's clock, the quit question
// forcing the blink on, "no" closing the question and its cursor and a new
// cursor coming, triangle closing the window by its fade (0.06 a frame).
TEST_F(MapElements, MenuWindowBlinkAndQuitQuestion) {
    frame(SW_SQUARE);
    ASSERT_TRUE(at(6, 2, 0));
    ObjWork* win = element(4);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(element(11), nullptr);
    EXPECT_EQ(ow().mapwin_ready, 1);
    frames(40);
    EXPECT_FLOAT_EQ(ocock_rec(win)->alpha, 1.0f);
    EXPECT_EQ(ocock_rec(win)->blink[0], 0);   // not decided: steady
    frame(SW_DOWN);   // quit
    ASSERT_EQ(ow().choice, 2);
    frame(SW_CROSS);
    EXPECT_EQ(ow().guide, 9);
    std::vector<int> blink;
    for (int i = 0; i < 12; i++) {
        frame();
        blink.push_back(ocock_rec(win)->blink[0]);
    }
    EXPECT_NE(std::count(blink.begin(), blink.end(), 0), 0);
    EXPECT_NE(std::count(blink.begin(), blink.end(), 1), 0);
    ASSERT_TRUE(until([this] { return at(6, 2, 3); }, 40));
    frame();
    ASSERT_NE(element(10), nullptr);
    ASSERT_NE(element(12), nullptr);
    for (int i = 0; i < 10; i++) {
        frame();
        ASSERT_EQ(ocock_rec(win)->blink[0], 1);   // highlighted, not blinking
    }
    ASSERT_NE(element(11), nullptr);
    EXPECT_EQ(element(11)->step, 2);              // the question's cursor took over: closing
    // No: the question and its cursor fade out, a new menu cursor comes.
    frame(SW_CROSS);
    ASSERT_TRUE(until([this] { return at(6, 2, 0); }, 40));
    frame();
    EXPECT_NE(element(11), nullptr);
    EXPECT_TRUE(until([] { return element(10) == nullptr && element(12) == nullptr; }, 25));
    EXPECT_NE(element(4), nullptr);
    frames(20);
    // Triangle: back to the free cursor, the window fades within 17 frames.
    frame(SW_TRIANGLE);
    int n = 0;
    while (element(4) && n < 40) {
        frame();
        n++;
    }
    EXPECT_EQ(element(4), nullptr);
    EXPECT_EQ(element(11), nullptr);
    EXPECT_GE(n, 16);
    EXPECT_LE(n, 19);
}

// Point 0 with missions 10 to 13 open: the list opens on the first entry,
// left there is silent, R1 pages with sound 43 and a 30-frame arrow blink;
// mission 11's six lines scroll down to 39 pixels and stop, paging puts the
// text back to its top with the fades at 1, 1, 1, 0, 0; leaving the list
// removes both elements in one frame.
TEST_F(MapElements, MissionListPagingAndTextScroll) {
    for (int m : {11, 12, 13}) one_bit_set(ow().misn_open, m);
    stage_mission_ck();
    cursor_on(0);
    frame();
    frame(SW_CROSS);
    ASSERT_TRUE(at(6, 3, 0));
    EXPECT_EQ(ow().mission_count, 4);
    frame();
    ObjWork* list = element(5);
    ObjWork* text = element(6);
    ASSERT_TRUE(list && text);
    ASSERT_TRUE(until([] { return OneWork.mwin_ready == 1; }, 200));
    EXPECT_EQ(ow().panel_active, 1);
    ASSERT_TRUE(until([&] { return text->step == 4; }, 60));
    EXPECT_EQ(ow().mission_sel, 1);
    // The missions' line counts (mission 10 three, mission 11 more).
    const MisnTextRec* texts = Mission_data_tbl[0];
    const s32 lines10 = texts[10].lines, lines11 = texts[11].lines;
    ASSERT_EQ(lines10, 3);
    ASSERT_GT(lines11, 3);
    EXPECT_EQ(ow().text_lines, lines10);

    const int before = count_lines("sound 43 ");
    frame(SW_LEFT);
    frame(SW_L1);
    EXPECT_EQ(ow().mission_sel, 1);
    EXPECT_EQ(count_lines("sound 43 "), before);
    frame(SW_R1);
    EXPECT_EQ(ow().mission_sel, 2);
    EXPECT_EQ(ow().mission_no, 11);
    EXPECT_EQ(count_lines("sound 43 "), before + 1);
    EXPECT_EQ(list->timer[1], 29);
    EXPECT_EQ(ow().text_lines, lines11);
    frame();
    const OcockRec* r = ocock_rec(text);
    EXPECT_EQ(r->fade[0], 1.0f);
    EXPECT_EQ(r->fade[3], 0.0f);

    // Scroll to the end: 13 pixels a line past the third, those lines faded
    // out, the last three in.
    const u32 end = u32(lines11 - 3) * 13;
    frame(SW_DOWN);
    EXPECT_EQ(ow().text_step, 1);
    EXPECT_EQ(count_lines("sound 43 "), before + 2);
    frames(45);
    EXPECT_EQ(ow().text_scroll, end);
    EXPECT_EQ(r->scroll_guard, 0);
    for (int i = 0; i < lines11 - 3; i++) EXPECT_EQ(r->fade[i], 0.0f) << i;
    for (int i = lines11 - 3; i < lines11; i++) EXPECT_EQ(r->fade[i], 1.0f) << i;
    frame(SW_DOWN);   // at the end: ignored
    EXPECT_EQ(count_lines("sound 43 "), before + 2);
    frame(SW_UP);     // reverses at once
    EXPECT_EQ(ow().text_step, 2);
    EXPECT_EQ(ow().text_scroll, end - 1);
    frames(3);
    // Paging back while scrolled: the text returns to its top.
    frame(SW_LEFT);
    EXPECT_EQ(ow().mission_no, 10);
    EXPECT_EQ(ow().text_scroll, 0u);
    frame();   // the text box sees the new mission
    const f32 restart[5] = {1, 1, 1, 0, 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(r->fade[i], restart[i]) << i;
    EXPECT_EQ(list->timer[0], 28);

    // A three-line text never scrolls.
    EXPECT_EQ(ow().text_lines, 3);
    frame(SW_DOWN);
    EXPECT_EQ(ow().text_step, 0);
    EXPECT_EQ(ow().text_scroll, 0u);
    frame(SW_R1);
    frame(SW_R1);
    EXPECT_EQ(ow().mission_no, 12);
    EXPECT_EQ(ow().text_lines, texts[12].lines);

    // Leaving: once the map mode changes both elements die in the same
    // frame, without a fade.
    frame(SW_TRIANGLE);
    ASSERT_TRUE(until([&] { return list->phase != PHASE_MAIN || text->phase != PHASE_MAIN; }, 60));
    EXPECT_NE(ow().guide, 10);
    EXPECT_EQ(list->phase, PHASE_DIE);
    EXPECT_EQ(text->phase, PHASE_DIE);
    EXPECT_EQ(ow().panel_active, 0);
    frames(2);
    EXPECT_EQ(element(5), nullptr);
    EXPECT_EQ(element(6), nullptr);
}

}  // namespace
