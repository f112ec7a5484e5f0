// One task frame: the order of the draw passes and of the DMA queue entries
// they make, and the mode byte's dispatch.
#include <algorithm>
#include <cstring>
#include "engine/gs_method.h"

#include "engine/ordering_table.h"
#include "battle/free_main.h"
#include "battle/one_main.h"
#include "vu1/vu1_programs.h"
#include "engine/prim2d.h"
#include "services/font.h"
#include "battle/game_main.h"
#include "frontend/main_menu.h"
#include "fixture.h"
#include "frontend/now_loading.h"
#include "world/work_trans.h"
#include "battle/stage_work.h"
#include "world/view.h"
#include "weapons/screen/sbuff.h"

namespace {

struct NamedList {
    const char* name;
    const u64* list;
    u32 n;
};

// The name of a queue word: "L<n>" for an ordering-table layer, the list's
// name for a GS register list.
std::string entry_name(u32 word) {
    const u32 parity = Ps2_w->draw_index & 1;
    const u32 addr = word & 0x0fffffffu;
    for (u32 pass = 0; pass < 3; pass++)
        if (addr == sbuff_packet_slot(parity + 2 * pass)) return "sbuff_pass" + std::to_string(pass);
    for (s32 layer = 0; layer < kOtLayers; layer++)
        if ((Ot_Packet_Buff_tbl(parity, layer) & 0x0fffffffu) == addr) return "L" + std::to_string(layer);
    const NamedList lists[] = {
        {"zmsk_off", gs_zmsk_off_tbl, 1},       {"alpha_on", gs_alpha_on_tbl, 1},
        {"sbuff_on", gs_sbuff_on_tbl, 8},       {"sbuff_on_dc0", gs_sbuff_on_tbl_dc0, 8},
        {"sbuff_on_dc1", gs_sbuff_on_tbl_dc1, 8}, {"sbuff_off0", gs_sbuff_off_tbl0, 2},
        {"sbuff_off1", gs_sbuff_off_tbl1, 2},   {"fog0", Fog_ctrl[0].fogcol_ad, 1},
        {"linear_off", gs_linear_off_tbl, 1},   {"dualclip0", giftag_dualclip_tbl[0], 1},
    };
    const u8* packet = ee_ptr(addr);
    u64 tag;
    std::memcpy(&tag, packet + 32, 8);
    const u32 n = u32(tag & 0x7fff);
    for (const NamedList& l : lists)
        if (l.n == n && std::memcmp(packet + 48, l.list, n * 16) == 0) return l.name;
    return "?";
}

// The calls of the frame with the queue entries made between them, in order.
std::vector<std::string> merged_trace(s32 first) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
    const u32* words = q->entries.get();
    std::vector<std::string> out;
    s32 at = first;
    auto flush_to = [&](s32 count) {
        for (; at < count; at++) out.push_back("q:" + entry_name(words[at]));
    };
    for (const TraceEvent& e : g_trace) {
        flush_to(e.queued);
        out.push_back(e.name);
    }
    flush_to(q->count);
    return out;
}

void cockpit_layer(u8 layer) { trace("CockpitTrans" + std::to_string(layer)); }

// A tile in every layer, so that each layer makes its queue entry, and a
// callback on each cockpit overlay layer.
void fill_layers() {
    for (s32 layer = 2; layer >= 0; layer--) CockpitTransSet(cockpit_layer, layer);
    static const s32 v[4] = {0, 0, 0, 0};
    static const u32 colour = 0x80ffffff, size = 8 | (8 << 16);
    for (s32 layer = 0; layer < kOtLayers; layer++) {
        DrawParam.vertices = v;
        DrawParam.offset = nullptr;
        DrawParam.colours = &colour;
        DrawParam.tile_size = &size;
        DrawParam.layer = u32(layer);
        DrawParam.depth = 1;
        DrawParam.alpha_mode = 0;
        DrawTile2D(&DrawParam);
    }
    Ps2_w->draw_pass_flags |= 1u << 3;   // a stage is drawn
}

class TaskFrame : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        n_main_loop_start();
        Sys->mode = 1;
        Sys->stage_no = 5;
        Sys->space_stage = 0;
        Sys->split_screen = 0;
        Ps2_stage_work()[3 * kStageSlotSize] = 1;   // the sea slot is in use
        Scratchbuff_work.kind = 2;
        FontON = 0;   // no text left to upload from an earlier test
        Sys->loading_disp = 1;   // the loading indicator queues its filter list
        g_main_demo_hook = fill_layers;
        DB_various_clear();
        first = dma_que(Ps2_w->draw_index, 1)->count;
    }
    void TearDown() override { Scratchbuff_work.kind = 0; }
    s32 first = 0;
};

const std::vector<std::string> kFullFrame = {
    "q:sbuff_pass0", "q:sbuff_on", "MainDemo", "CockpitTrans0", "CockpitTrans1", "CockpitTrans2", "q:fog0",
    "Stage_trans", "q:L0", "q:zmsk_off", "q:L2",
    "q:alpha_on", "Stage_trans_sub32773/0", "q:L1",
    "q:sbuff_off0", "q:sbuff_pass1", "q:sbuff_pass2", "q:sbuff_off0", "q:linear_off", "q:L3",
    "q:L4",
};

TEST_F(TaskFrame, PassesAndQueueEntriesComeInTheirFixedOrder) {
    ASSERT_EQ(Ps2_w->draw_index & 1, 0u);
    n_main_loop_frame();
    std::vector<std::string> t = merged_trace(first);
    EXPECT_EQ(t, kFullFrame) << ::testing::PrintToString(std::vector<std::string>(t.begin() + 30, t.end()));
    EXPECT_EQ(Now_micro_code, -1);
}

// Layer 2 and the sea slot only on a ground stage other than stage 2 with the
// sea slot in use and the stage drawn.
TEST_F(TaskFrame, SeaPassNeedsAGroundStageOtherThanTwoWithItsSlot) {
    struct Case {
        const char* what;
        void (*set)();
    };
    const Case cases[] = {
        {"stage 2", [] { Sys->stage_no = 2; }},
        {"space stage", [] { Sys->space_stage = 1; }},
        {"no sea slot", [] { Ps2_stage_work()[3 * kStageSlotSize] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.set();
        n_main_loop_frame();
        std::vector<std::string> expected;
        for (const std::string& s : kFullFrame)
            if (s != "q:L2" && s != "q:alpha_on" && s.rfind("Stage_trans_sub", 0) != 0) expected.push_back(s);
        EXPECT_EQ(merged_trace(first), expected);
    }
}

TEST_F(TaskFrame, SplitScreenClipsAndUsesTheFrameParityLists) {
    Sys->split_screen = 1;
    Scratchbuff_work.kind = 1;
    Ps2_w->draw_index = 1;
    first = dma_que(1, 1)->count;
    n_main_loop_frame();
    std::vector<std::string> t = merged_trace(first);
    auto at = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    EXPECT_LT(at("q:sbuff_on_dc1"), at("MainDemo"));
    EXPECT_EQ(std::count(t.begin(), t.end(), "q:sbuff_off1"), 1);   // kind 1: pass 1 only
    EXPECT_EQ(std::count(t.begin(), t.end(), "q:sbuff_pass1"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "q:sbuff_pass0"), 0);
    EXPECT_LT(at("q:dualclip0"), at("q:sbuff_off1"));
}

TEST_F(TaskFrame, ModeByteChoosesTheModeFunction) {
    const char* names[] = {"MainDemo", "MainMenu", "MainGame", "MainFree", "MainOne"};
    g_main_demo_hook = nullptr;
    EXPECT_EQ(main_loop_jmp[2], &MainMenu);
    EXPECT_EQ(main_loop_jmp[3], &MainGame);
    EXPECT_EQ(main_loop_jmp[4], &MainFree);
    EXPECT_EQ(main_loop_jmp[5], &MainOne);
    for (u8 mode = 1; mode <= 5; mode++) {
        if (mode >= 2) continue;   // the main menu, the arcade game, the free battle and the campaign themselves
        g_trace.clear();
        Sys->mode = mode;
        main_loop();
        ASSERT_FALSE(g_trace.empty());
        EXPECT_EQ(g_trace[0].name, names[mode - 1]);
        EXPECT_EQ(g_trace.size(), 1u);
    }
    // Mode 0 runs the boot step of the step byte: the exit step hands over to mode 1.
    g_trace.clear();
    Sys->mode = 0;
    Sys->step1 = 3;
    main_loop();
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(Sys->step1, 0);
}

}  // namespace
