// The water effects on the effects test machine: the bubbles' rate limits and
// their stop at the surface, the fixed lives of the splashes, the splash-down's
// pair, and the splash and ripple that follow their owner while its
// water-contact latch holds.
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class Water : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Sys->result = 0;
        PlWork* u = pl_work(0);
        u->part_count = 19;
        u->obj.phase = PHASE_MAIN;
        for (int n = 0; n < kPlNodes; n++) set_node(n, f32(n), -3.0f, 0.0f);
    }
    // Main updates (counting the spawn update's first main as 1) until the record dies.
    static int main_updates(ObjWork* w, ObjFunc move) {
        int n = 0;
        while (n < 400 && w->alive && w->move == move && w->phase <= PHASE_MAIN) {
            if (n > 0 || w->phase == PHASE_INIT) update();
            n++;
        }
        return n;
    }
};

TEST_F(Water, BubblesRateLimitsAndDecidedBattle) {
    PlWork* u = pl_work(0);
    int mech = 0, brontar = 0;
    for (int f = 0; f < 120; f++) {
        Sys->game_frames = f;
        Sys->result = f >= 100 ? 1 : 0;   // decided from frame 100
        const size_t before = effects(0x1f).size();
        PlBubbleSet(u);
        mech += int(effects(0x1f).size() - before);
        const size_t b2 = effects(0x1f).size();
        PlBubbleSet2(u);
        brontar += int(effects(0x1f).size() - b2);
    }
    EXPECT_EQ(mech, 2);      // frames 0 and 60; not 120 (none), not after the result
    EXPECT_EQ(brontar, 4);   // frames 0, 30, 60, 90
}

TEST_F(Water, BubblesStopAtTheSurface) {
    Sys->game_frames = 0;
    PlBubbleSet2(pl_work(0));   // node 1 at (1, -3, 0)
    ObjWork* w = effects(0x1f)[0];
    update();   // the init takes the node's place
    EXPECT_FLOAT_EQ(w->pos[1], -3.0f);
    for (int n = 1; n < 60; n++) update();
    char t[160];
    efct_trace_alpha(w, t, sizeof t);
    const std::string s = t;
    EXPECT_NE(s.find(" y 0.00/0.00/"), std::string::npos) << s;   // bubbles 0 and 1 have reached 0
    EXPECT_EQ(main_updates(w, efct1f_move), 162 - 60 + 1);
}

TEST_F(Water, SplashLives) {
    const f32 at[4] = {5, -20, 5, 1};
    PlSplashUpSet(pl_work(0), at);
    ObjWork* up = effects(0x20)[0];
    EXPECT_FLOAT_EQ(up->pos[1], 0.01f);
    update();   // init and the first main
    EXPECT_EQ(main_updates(up, efct20_move), 61);
    WorkInitAll();
    PlSplashDownSet(pl_work(0), at);
    ASSERT_EQ(effects(0x23).size(), 1u);
    ASSERT_EQ(effects(0x20).size(), 1u);
    ObjWork* down = effects(0x23)[0];
    EXPECT_FLOAT_EQ(down->pos[1], -0.01f);
    update();
    EXPECT_EQ(main_updates(down, efct23_move), 62);
    // One free pool-1 record: the splash-down only.
    WorkInitAll();
    leave_free(1, 1);
    PlSplashDownSet(pl_work(0), at);
    EXPECT_EQ(effects(0x23).size(), 1u);
    EXPECT_EQ(effects(0x20).size(), 0u);
}

TEST_F(Water, SplashFollowsWhileTheLatchHolds) {
    PlWork* u = pl_work(0);
    u->water_latch = 2;
    u->obj.pos[0] = 10;
    PlSplashSet(u, nullptr);
    ObjWork* w = effects(0x22)[0];
    for (int n = 0; n < 40; n++) {
        u->obj.pos[0] += 1.0f;
        update();
    }
    EXPECT_FLOAT_EQ(w->pos[0], u->obj.pos[0]);
    EXPECT_FLOAT_EQ(w->pos[1], 0.01f);
    u->water_latch = 0;
    int left = 0;
    while (left < 100 && w->alive && w->move == efct22_move && w->phase <= PHASE_MAIN) {
        update();
        left++;
    }
    EXPECT_LE(left, 30);
    EXPECT_GE(left, 1);
}

TEST_F(Water, RippleRingsStayWhereTheyStarted) {
    PlWork* u = pl_work(0);
    u->water_latch = 2;
    u->obj.pos[0] = 0;
    PlRippleSet(u, nullptr);
    ObjWork* w = effects(0x29)[0];
    update();
    for (int n = 0; n < 35; n++) {
        u->obj.pos[0] += 1.0f;
        update();
    }
    // ring 0 at x 0; ring 1 started 30 updates later where the owner was then
    const f32* ring0 = reinterpret_cast<const f32*>(w->family);
    const f32* ring1 = ring0 + 4;
    EXPECT_FLOAT_EQ(ring0[0], 0.0f);
    EXPECT_FLOAT_EQ(ring1[0], 29.0f);   // its delay ran out in the 30th main
    EXPECT_FLOAT_EQ(ring1[1], 0.1f);
}

}  // namespace
