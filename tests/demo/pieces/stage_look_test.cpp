// The scenes' stage look: the fog sets from a row's distances and colour,
// the light record's fade colours and angles, and the row switch that script
// command 06 requests for the next draw.
#include <algorithm>
#include <cmath>

#include "demo/demo_stage.h"
#include "tests/demo/pieces/demo_fixture.h"

namespace {

class StageLook : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        saved_fog_ = SrDemoFogTbl[kTestDemo];
        saved_rows_ = P_SrDemoStgTbl[kTestDemo];
        SrDemoFogTbl[kTestDemo] = &light_;
        P_SrDemoStgTbl[kTestDemo] = rows_;
        std::memset(rows_, 0, sizeof rows_);
        for (int i = 0; i < 4; i++) {
            rows_[i].fog_colour[0] = 200;
            rows_[i].fog_colour[1] = 232;
            rows_[i].fog_colour[2] = u32(i);
            const f32 fog[4] = {60.0f, 15000.0f + 1000.0f * f32(i), 100.0f, 230.0f};
            std::memcpy(rows_[i].fog, fog, sizeof fog);
            rows_[i].light.col[0][0] = 0.25f * f32(i);
        }
    }
    void TearDown() override {
        SrDemoFogTbl[kTestDemo] = saved_fog_;
        P_SrDemoStgTbl[kTestDemo] = saved_rows_;
        DemoTest::TearDown();
    }
    StageLightRow light_{0, 0.0f, {}, {0.0f, -1.0f, -1.0f, 0.0f}, {0.5f, 0.75f, 1.0f}, 0.0f};
    DemoStageRow rows_[4];

private:
    const StageLightRow* saved_fog_ = nullptr;
    const DemoStageRow* saved_rows_ = nullptr;
};

TEST_F(StageLook, TheFogReadsItsNearValueAtTheNearDistanceAndItsFarValueAtTheFar) {
    struct Case {
        f32 n, f, p, q;
    };
    for (const Case c : {Case{60, 15000, 100, 230}, Case{1, 2, 0, 255}, Case{500, 800, 180, 40}}) {
        const f32 fog[4] = {c.n, c.f, c.p, c.q};
        const u32 colour[3] = {200, 232, 255};
        DmStageFog(fog, colour);
        for (const FogSet& s : Fog_ctrl) {
            EXPECT_NEAR(s.fog_a + s.fog_b / c.n, c.q, 1e-2f * std::max(1.0f, c.q));
            EXPECT_NEAR(s.fog_a + s.fog_b / c.f, c.p, 1e-2f * std::max(1.0f, c.p));
            EXPECT_EQ(s.fog_far_value, c.p);
            EXPECT_EQ(s.fog_near_value, c.q);
            EXPECT_EQ(s.fog_near, c.n);
            EXPECT_EQ(s.fog_far, c.f);
            EXPECT_EQ(s.fogcol_ad[0], 0xffe8c8u);
            EXPECT_EQ(s.fogcol_ad[1], 0x3du);
            EXPECT_EQ(s.back_rgbaq, 0x180ffe8c8ull);
        }
    }
    // A row whose far distance is not beyond its near one has no fog.
    const f32 flat[4] = {500, 500, 100, 230};
    const u32 colour[3] = {1, 2, 3};
    DmStageFog(flat, colour);
    EXPECT_EQ(Fog_ctrl[0].fog_a, 255.0f);
    EXPECT_EQ(Fog_ctrl[1].fog_b, 0.0f);
}

TEST_F(StageLook, TheSetUpTakesTheLightRecordAndCommandSixSwitchesTheRowAtTheNextDraw) {
    SbyStageStatusSet();
    EXPECT_EQ(Sys->demo_look_req, 0);   // the set-up's own request is taken at once
    EXPECT_EQ(StageWork.light_row[0], &light_);
    EXPECT_FLOAT_EQ(Sys->game_fade[1], 0.75f);
    EXPECT_EQ(StageWork.light_ang[0], s16(gArcTan2(-std::sqrt(0.5f), std::sqrt(0.5f))));
    EXPECT_EQ(StageWork.light_ang[1], s16(gArcTan2(0.0f, -1.0f)));
    EXPECT_EQ(DemoPersNo, 0);

    P_StageSet(0);
    EXPECT_EQ(Fog_ctrl[0].fog_far, 15000.0f);
    // 06 with row 0x13: the request holds row 3 (its low 4 bits) until the draw.
    const std::vector<u8> s = {0x06, 0x01, 0x13, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    DemoSetMove();
    EXPECT_EQ(Sys->demo_look_req, 0x93);
    EXPECT_EQ(Fog_ctrl[0].fog_far, 15000.0f);
    P_SbyStageTrans();
    EXPECT_EQ(Sys->demo_look_req, 0);
    EXPECT_EQ(Fog_ctrl[0].fog_far, 18000.0f);
    EXPECT_EQ(Fog_ctrl[1].fogcol_ad[0], 0x03e8c8u);
    P_SbyStageTrans();   // no request: the row stays
    EXPECT_EQ(Fog_ctrl[0].fog_far, 18000.0f);
}

}  // namespace
