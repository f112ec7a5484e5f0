// The space aim pose's arc check and clamp on a bare unit record whose upper
// body (bone 1) stands at the origin facing +Z: the front arc, the boosting
// row, type 0x00's roll split above and below the arc, the elevation taken
// in the Y-Z plane, and the clamp to the far side limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"

namespace {

class SpaceAim : public ::testing::Test {
protected:
    std::unique_ptr<PlWork> u{new PlWork{}};
    void SetUp() override {
        N_InitMatrix();
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) u->parts_mtx[1][i][j] = i == j ? 1.0f : 0.0f;
    }
    s32 code(s8 type, f32 x, f32 y, f32 z, s32 mode = 1, u16 flags = 0) {
        u->cfg.unit_type = u8(type);
        u->act_flags = flags;
        u->search_pos[0] = x, u->search_pos[1] = y, u->search_pos[2] = z, u->search_pos[3] = 1.0f;
        return SpShotMotCk(u.get(), mode);
    }
};

TEST_F(SpaceAim, ArcCodes) {
    const f32 up30 = 100.0f * std::sin(0x3000 * 6.2831853f / 65536.0f);
    const f32 fw30 = 100.0f * std::cos(0x3000 * 6.2831853f / 65536.0f);
    struct Case {
        s8 type;
        f32 x, y, z;
        s32 mode;
        u16 flags;
        s32 want;
        const char* what;
    } cases[] = {
        {0x00, 0, 0, 100, 1, 0, 0, "ahead, level"},
        {0x00, 0, 0, 100, -4, 0, 0, "ahead, side variant"},
        {0x00, 0, up30, fw30, 1, 0, 0, "0x3000 above: inside the arc"},
        {0x00, 0, up30, fw30, 1, 0x40, -3, "0x3000 above while boosting: above (roll 0)"},
        {0x00, 0, up30, fw30, -1, 0x40, 3, "the same as a shot variant"},
        {0x00, 100, 100, 10, 1, 0, -1, "above, rolled toward +X"},
        {0x00, -100, 100, 10, 1, 0, -2, "above, rolled toward -X"},
        {0x00, 5, -100, 10, 1, 0, -4, "below, nearly straight down"},
        {0x00, 5, -100, 10, -1, 0, 4, "below as a shot variant"},
        {0x00, 100, -40, 10, 1, 0, -1, "below, rolled far over to +X"},
        {0x01, 100, 0, 1, 1, 0, 1, "level, almost straight to +X: the side arc"},
        {0x01, 100, 10, 1, 1, 0, -1, "a little above, almost straight to +X: above the Y-Z arc"},
        {0x01, -100, 10, 1, 1, 0, -2, "the same to -X"},
        {0x01, 0, 0, -100, 1, 0, -2, "level behind: below the Y-Z arc"},
        {0x01, 100, 0, 10, -2, 0, 0, "side only, +X"},
        {0x01, -100, 0, 10, -2, 0, 1, "side only, -X"},
        {0x01, 0, -10, 100, -3, 0, 1, "below only"},
        {0x06, 0, 0, 100, 1, 0, 0, "a type without limits: straight ahead"},
        {0x06, 1, 0, 100, 1, 0, -1, "a type without limits: just off to +X"},
    };
    for (const Case& c : cases) {
        u->shot_pose = 9;
        EXPECT_EQ(code(c.type, c.x, c.y, c.z, c.mode, c.flags), c.want) << c.what;
        EXPECT_EQ(u->shot_pose, c.mode == 1 ? 9 : c.want) << c.what << ": shot_pose";
    }
}

// Side 1 with the aim point over on the -X side aims at the far +X limit,
// at the aim point's distance; the chest turns to the side arc's end.
TEST_F(SpaceAim, ClampAndChestOfTheSideArc) {
    code(0x00, -100, 0, 20);
    u->shot_pose = 1;
    f32 out[4];
    SpShotRangeLimit(u.get(), out, 1);
    EXPECT_EQ(s16(gArcTan2(out[0], out[2])), 0x5000);
    EXPECT_NEAR(std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]), std::sqrt(100.0f * 100 + 20 * 20), 0.01f);
    code(0x00, 100, 0, -100);   // beyond the +X far limit: the chest at the arc's far end
    u->shot_pose = 1;
    SpChestDir(u.get(), 0);
    EXPECT_EQ(u->chest_yaw, 0x200);
    EXPECT_EQ(u->chest_pitch, 0);
    code(0x06, 100, 100, 1);   // zero limits: no chest turn, no division
    u->shot_pose = 0;
    SpChestDir(u.get(), 0);
    EXPECT_EQ(u->chest_yaw, 0);
    EXPECT_EQ(u->chest_pitch, 0);
}

}  // namespace
