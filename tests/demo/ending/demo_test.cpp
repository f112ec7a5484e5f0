// The ending with a game kind other than the campaign: the demo cast, the
// ships of demo 12 with the backdrop stopping at 10349 and the sun, flash
// and ghosts; demo 13's three walkers with their props. The scene runs
// frame by frame without the draw pass (the frames are the campaign runs').
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/demo_cmd.h"
#include "demo/ending.h"
#include "demo/sort06.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

std::vector<std::string> events;
int update_no = 0;   // task frames of the running step (one update each at 60 Hz)
int frames = 0;
void sink(TraceKind kind, const char* text) {
    if (kind == TraceKind::kEvent && (!std::strncmp(text, "ending", 6) || !std::strncmp(text, "Ending", 6)))
        events.push_back(std::to_string(update_no) + ": " + text);
}

class EndingDemo : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(Tsw, 0, sizeof Tsw);
        Sys2->local_slot = 0;
        Sys2->game_kind = 0;
        Sys->ntsc = 1;
        WorkInitAll();
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        events.clear();
        update_no = 0;
        frames = 0;
        kx_trace_sink = sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // One task frame of the ending (one update at 60 Hz) without drawing.
    s32 frame() {
        frames++;
        const s32 r = Ending();
        BgLoad();
        kx_vclock_advance_to_vblank();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
        if (Sys->step4 == 1) update_no++;
        return r;
    }
    template <typename F>
    bool until(F f, int limit) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        return f();
    }
    static int at(const std::string& what) {
        for (const std::string& e : events)
            if (e.find(what) != std::string::npos) return std::stoi(e);
        return -1;
    }
    static std::vector<ObjWork*> of_type(int type) {
        std::vector<ObjWork*> out;
        for (ObjWork* w = WorkMoveHead[kSort06List]; w; w = w->next)
            if (w->alive && w->kind == OBJ_SET && (w->number == 5 || w->number == 6) && w->type == type && w->phase <= 1) out.push_back(w);
        return out;
    }
};

TEST_F(EndingDemo, DemoTwelveShipsBackdropAndSun) {
    Sys->result = 1;
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 600));
    EXPECT_EQ(Sys->demo_no, 12);
    EXPECT_EQ(Sys2->campaign_cleared[0], 1);
    EXPECT_EQ(Sys->demo_enemy[0], 0x0e);
    ASSERT_TRUE(until([] { return update_no == 2; }, 10));
    EXPECT_EQ(of_type(0x0c).size(), 1u);
    EXPECT_EQ(of_type(0x01).size(), 1u);
    EXPECT_EQ(of_type(0x02).size(), 4u);
    ASSERT_EQ(of_type(0x00).size(), 1u);
    EXPECT_EQ(of_type(0x0e).size(), 1u);
    const f32 x0 = of_type(0x00)[0]->pos[0];
    ASSERT_TRUE(until([] { return update_no == 4270; }, 5000));
    ASSERT_EQ(of_type(0x04).size(), 1u);
    EXPECT_LT(of_type(0x00)[0]->pos[0], x0);
    EXPECT_EQ(of_type(0x0e).size(), 2u);
    // Sync byte 1 at 8015 detaches the drifting ship's part.
    ASSERT_TRUE(until([] { return update_no == 8020; }, 4000));
    EXPECT_EQ(of_type(0x0f).size(), 1u);
    EXPECT_EQ(of_type(0x0e).size(), 1u);
    ASSERT_TRUE(until([] { return update_no == 9100; }, 2000));
    EXPECT_EQ(of_type(0x10).size(), 1u);
    EXPECT_EQ(of_type(0x11).size(), 1u);
    ASSERT_TRUE(until([] { return DemoRNO[2] != 0; }, 1000));
    frame();
    frame();
    for (int t : {0x04, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x0a}) EXPECT_EQ(of_type(t).size(), 0u) << t;
    EXPECT_EQ(of_type(0x00).size(), 1u);
    ASSERT_TRUE(until([] { return at("ending ghosts gone") >= 0; }, 3000));
    const int made = at("ending backdrop stops");
    // The backdrop, made in the update of credit page 0, stops in the 10349th
    // update of its life; the script sees it and makes the sun in the next.
    EXPECT_EQ(made - at("ending credit page 0:") + 1, 10349);
    EXPECT_EQ(at("ending sun rises"), made + 1);
    EXPECT_EQ(at("ending flash gone") - at("ending sun rises"), 59);
    EXPECT_NE(at("ending ghosts gone at 69"), -1);
    EXPECT_EQ(of_type(0x07).size(), 1u);
    EXPECT_EQ(of_type(0x06).size(), 1u);
    // The passing ship fires in the 90th update of its life (it moves in the
    // update it is made in), then every 90 in six periods of eight.
    const int ship = at("ending passing ship");
    EXPECT_EQ(at("ending muzzle flash") - ship + 1, 90);
    int flashes = 0;
    for (const std::string& e : events)
        if (e.find("ending muzzle flash") != std::string::npos && std::stoi(e) <= ship + 720) flashes++;
    EXPECT_EQ(flashes, 6);
    // The backdrop's first voice line at its 4650th update.
    EXPECT_EQ(at("ending voice row 100"), at("ending credit page 0:") + 4649);
}

TEST_F(EndingDemo, DemoThirteenWalkersCarryProps) {
    Sys->result = 2;
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 600));
    EXPECT_EQ(Sys->demo_no, 13);
    EXPECT_EQ(Sys2->campaign_cleared[1], 1);
    ASSERT_TRUE(until([] { return update_no == 3; }, 10));
    ASSERT_EQ(of_type(0x03).size(), 3u);
    for (int u = 0; u < 3; u++) {
        EXPECT_EQ(pl_work(u)->cfg.unit_type, 4) << u;
        EXPECT_NE(pl_work(u)->obj.alive, 0) << u;
    }
    f32 start[3];
    for (int u = 0; u < 3; u++) start[u] = pl_work(u)->obj.pos[2];
    ASSERT_TRUE(until([] { return update_no == 2500; }, 3000));
    EXPECT_NE(pl_work(0)->obj.pos[2], start[0]);
    EXPECT_NE(pl_work(1)->obj.pos[2], start[1]);
    EXPECT_EQ(pl_work(2)->obj.pos[2], start[2]);
    // Each prop rides its unit's node 6.
    for (ObjWork* w : of_type(0x03)) {
        const PlWork* u = pl_work(w->param[0]);
        EXPECT_FLOAT_EQ(w->pos[0], u->parts_mtx[6][3][0]);
    }
}

// At 50 Hz the script and the objects take an extra update every sixth
// frame while the end timer counts frames: a 278-update credit page lasts
// 238 or 239 frames, and the timer has lost one per frame.
TEST_F(EndingDemo, AtFiftyHertzTheTimerCountsFramesAndTheSceneUpdates) {
    Sys->ntsc = 0;
    Sys2->game_kind = 2;
    Sys->result = 1;
    PalTurboInit();
    ASSERT_TRUE(until([] { return Sys->step4 == 1 && Sys->step5 == 1; }, 600));
    const int start = frames;
    const s16 timer = end_timer;
    ASSERT_TRUE(until([] { return at("ending credit page 2:") >= 0; }, 1000));
    const int page1 = at("ending credit page 1:"), page2 = at("ending credit page 2:");
    EXPECT_GE(page2 - page1, 238);
    EXPECT_LE(page2 - page1, 239);
    EXPECT_EQ(timer - end_timer, frames - start);
}

}  // namespace
