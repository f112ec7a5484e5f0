// Battleship boosters and type 0x3d's exhaust puffs on the effects test
// machine, on a hand-laid battleship record (kind 2).
#include <cmath>
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_strips.h"

namespace {

class BsBoost : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        PlWork* s = pl_work(1);
        std::memset(static_cast<void*>(s), 0, sizeof(PlWork));
        s->obj.pool = -1;
        s->obj.alive = 1;
        s->obj.kind = OBJ_BATTLESHIP;
        s->obj.phase = PHASE_MAIN;
        f32(*m)[4] = s->parts_mtx[0];
        m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
    }
    static PlWork* ship() { return pl_work(1); }
    static std::string text(const ObjWork* w) {
        char t[160];
        efct_trace_alpha(w, t, sizeof t);
        return t;
    }
};

// Engines on from the start: the disc at 1.25 and the tongue 0.625 long
// after the first update; running: a flicker of period 4; off for one
// update: eleven shut-down updates, one reset, then ignition again.
TEST_F(BsBoost, IgnitionFlickerShutDownAndReset) {
    ship()->obj.boost_count = 1;
    BsBoostSet(ship(), 0);
    ObjWork* w = effects(0x0c)[0];
    update();
    EXPECT_NE(text(w).find("step 1 disc 1.250 tongue 0.925/0.625"), std::string::npos) << text(w);
    for (int n = 0; n < 9; n++) update();
    EXPECT_EQ(w->step, 2);
    std::vector<std::string> cycle;
    for (int n = 0; n < 8; n++) {
        update();
        cycle.push_back(text(w));
    }
    EXPECT_EQ(cycle[0].substr(cycle[0].find("tongue")), cycle[4].substr(cycle[4].find("tongue")));
    ship()->obj.boost_count = 0;
    int shut = 0;
    for (; shut < 20; shut++) {
        update();
        if (w->step == 4) break;
    }
    EXPECT_EQ(shut, 11);   // after the update finding the engines off, eleven shut-down updates
    update();
    EXPECT_EQ(w->step, 0);
    ship()->obj.boost_count = 1;
    update();
    EXPECT_EQ(w->step, 1);
}

TEST_F(BsBoost, PuffsEveryTwentiethFrameNozzlesOneAndFourBig) {
    int spawns = 0;
    for (int f = 0; f < 60; f++) {
        Sys->game_frames = f;
        const size_t before = effects(0x0d).size();
        DrevoBoostSet(ship());
        if (effects(0x0d).size() != before) spawns++;
    }
    EXPECT_EQ(spawns, 3);
    WorkInitAll();
    Sys->game_frames = 0;
    DrevoBoostSet(ship());
    const auto e = effects(0x0d);
    ASSERT_EQ(e.size(), 6u);
    for (ObjWork* w : e) EXPECT_EQ(w->type, (w->param[0] == 1 || w->param[0] == 4) ? 0 : 1) << int(w->param[0]);
    // a record goes to die after its 46th main update
    ObjWork* w = e[0];
    int n = 0;
    for (; n < 60 && w->alive && w->move == pefct0d_move && w->phase <= PHASE_MAIN; n++) update();
    EXPECT_EQ(n, 47);   // the init, then 46 main updates
}

TEST_F(BsBoost, StripTables) {
    const f32 (*d)[4][4] = efct_strip(kStripE08);
    int starts = 0;
    for (int i = 0; i < kStripVertices; i++) starts += d[i][0][3] == 32768.0f;
    EXPECT_EQ(starts, 12);
    const f32 (*c)[4][4] = efct_strip(kStripSpl05);
    for (int i = 0; i < kStripVertices; i++) {
        const f32 r = std::sqrt(c[i][0][0] * c[i][0][0] + c[i][0][2] * c[i][0][2]);
        EXPECT_NEAR(r, (i & 1) ? 7.417f : 3.6f, 1e-3) << i;
    }
    EXPECT_EQ(c[0][0][3], 32768.0f);
    EXPECT_EQ(c[25][0][3], 32768.0f);
    EXPECT_EQ(c[2][0][3], 0.0f);
    // the console copy is the table
    const u32 a = efct_strip_addr(kStripSpl06);
    EXPECT_EQ(std::memcmp(ee_ptr(a), efct_strip(kStripSpl06), kStripBytes), 0);
}

}  // namespace
