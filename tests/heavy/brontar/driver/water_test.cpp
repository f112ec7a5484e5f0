// The water check: the play speed at the surface, the hundredth of a boosted
// dive, and the splashes of kind 0x29 (the stand-in water: y 0 and below).
#include <string>
#include <vector>

#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"

namespace {

std::vector<std::string> g_lines;
void sink(TraceKind, const char* text) { g_lines.emplace_back(text); }

class Water : public BrontarTest {
protected:
    void SetUp() override {
        BrontarTest::SetUp();
        Sys->class_flag = 0;   // the stage has water
        g_lines.clear();
        kx_trace_sink = sink;
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        Sys->class_flag = 0;
    }
    static PlWork* unit(u8 type, f32 y) {
        PlWork* u = pl_work(0);
        std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
        u->cfg.unit_type = type;
        u->obj.alive = 1;
        u->obj.pos[1] = y;
        u->unit_height = MaHeightData[type - 0x20][0];
        u->env_rate = u->slow_factor = u->time_rate = 1.0f;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
        for (int n = 0; n < 4; n++) u->parts_mtx[1][n][n] = 1.0f;
        u->parts_mtx[1][3][1] = y + 5.0f;
        return u;
    }
    static int count(const char* what) {
        int n = 0;
        for (const std::string& l : g_lines) n += l.find(what) != std::string::npos;
        return n;
    }
};

TEST_F(Water, Kinds20To25OnlyChangeTheirSpeed) {
    for (u8 type = 0x20; type <= 0x25; type++) {
        SCOPED_TRACE(int(type));
        g_lines.clear();
        PlWork* u = unit(type, -MaHeightData[type - 0x20][0] - 1.0f);
        ma_check_aqua(u);
        EXPECT_TRUE(u->act_flags & 0x200);
        EXPECT_FLOAT_EQ(u->env_rate, 0.8f);
        EXPECT_FLOAT_EQ(u->mot_l.rate, 0.8f);
        EXPECT_FLOAT_EQ(u->time_rate, 0.8f);
        u->obj.pos[1] = 5.0f;
        ma_check_aqua(u);
        EXPECT_FALSE(u->act_flags & 0x200);
        EXPECT_FLOAT_EQ(u->env_rate, 1.0f);
        EXPECT_FLOAT_EQ(u->gravity, MaJumpPower[type - 0x20][2]);
        for (const std::string& l : g_lines) EXPECT_EQ(l.find("Splash"), std::string::npos) << l;
    }
}

TEST_F(Water, ABoostedDiveKeepsAHundredthOfBothSpeeds) {
    for (s8 air : {0, 1, 2}) {
        PlWork* u = unit(0x21, -20.0f);
        u->air_state = air;
        u->obj.speed = 2.0f;
        speed_y(u) = -3.0f;
        ma_check_aqua(u);
        EXPECT_FLOAT_EQ(u->obj.speed, air ? 0.02f : 2.0f);
        EXPECT_FLOAT_EQ(speed_y(u), air ? -0.03f : -3.0f);
        EXPECT_EQ(pl_head(u)->splash_up, 1);
    }
}

TEST_F(Water, Kind29SplashesInAndOutWithSound20) {
    PlWork* u = unit(0x29, 3.0f);
    u->air_state = 1;
    ma_check_aqua(u);   // feet out of water: the plunge is armed
    EXPECT_EQ(pl_head(u)->splash_down, 1);
    u->obj.pos[1] = -1.0f;
    u->parts_mtx[1][3][1] = 1.0f;   // the probe 2.0 below node 1 is in
    ma_check_aqua(u);
    EXPECT_EQ(pl_head(u)->splash_down, 0);
    // Under with the body top: armed to rise; then out again with the boost.
    u->obj.pos[1] = -20.0f;
    ma_check_aqua(u);
    EXPECT_EQ(pl_head(u)->splash_up, 1);
    u->obj.pos[1] = 3.0f;
    ma_check_aqua(u);   // the body top surfaces: speed only this update
    u->parts_mtx[1][3][1] = 10.0f;
    ma_check_aqua(u);
    EXPECT_EQ(pl_head(u)->splash_up, 0);
    EXPECT_EQ(count("sound 20 "), 2) << g_lines.size();
}

}  // namespace
