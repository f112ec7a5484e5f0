// Kind 0x29 on its own: the cannon's aim against the pivot node rebuilt by
// the pose code after each step, and the air shot's landing on a flat floor.
#include <cmath>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/ma_motion.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"
#include "world/pose.h"

namespace {

using b2::count;

class Ma29 : public b2::Kit {
protected:
    ObjWork target{};
    PlWork* unit() {
        flat_floor();
        PlWork* u = kind(0x29);
        u->cfg.opt_data = PlOptDataOf(0x29);
        for (int i = 0; i < 4; i++) u->rest_trn[kMa29CannonNode][i] = 0.0f;
        u->obj.pos[1] = 0.0f;
        u->cannon_elev = 0;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
        u->gravity = -0.07f;
        PlOptMakeMat(u);
        return u;
    }
    // A target at (0, y, z) from the pivot (the body node's origin).
    void aim(PlWork* u, f32 y, f32 z) {
        target = ObjWork{};
        target.alive = 1;
        u->lock_target = &target;
        u->lock_point[0] = 0.0f;
        u->lock_point[1] = y;
        u->lock_point[2] = z;
        u->lock_point[3] = 1.0f;
    }
};

// The cannon steps 0x200 an update toward the target seen from the pivot
// (its node rebuilt with the new pitch each time) and reports 1 on the update
// it settles within a step, or at a limit.
TEST_F(Ma29, CannonStepsToItsTargetOrLimit) {
    struct Case {
        const char* name;
        f32 y, z;
        s32 settle;   // the pitch it ends on
    };
    const s32 thirty = s32(30.0 * 65536.0 / 360.0);
    for (const Case& c : {Case{"30 degrees up", 100.0f * std::sin(0.5235988f), 100.0f * std::cos(0.5235988f), thirty},
                          Case{"far above", 1000.0f, 1.0f, kMa29PitchHi}, Case{"far below", -1000.0f, 1.0f, kMa29PitchLo}}) {
        SCOPED_TRACE(c.name);
        PlWork* u = unit();
        aim(u, c.y, c.z);
        s32 prev = 0, n = 0;
        for (;;) {
            const s32 r = ma29::cannon_dir_calc(u);
            PlOptMakeMat(u);
            ASSERT_LT(++n, 40);
            if (r) break;
            EXPECT_EQ(u->cannon_elev - prev, c.settle > 0 ? 0x200 : -0x200) << n;
            prev = u->cannon_elev;
        }
        EXPECT_NEAR(u->cannon_elev, c.settle, 2);
        EXPECT_LE(std::abs(u->cannon_elev - prev), 0x200);
        EXPECT_EQ(n, std::abs(c.settle) / 0x200 + (std::abs(c.settle) % 0x200 > 2 ? 1 : 0));
        // Settled, it stays.
        const s32 held = u->cannon_elev;
        EXPECT_EQ(ma29::cannon_dir_calc(u), 1);
        EXPECT_NEAR(u->cannon_elev, held, 2);
    }
    // Without a target the cannon holds its pitch and counts as aimed.
    PlWork* u = unit();
    u->lock_target = nullptr;
    u->cannon_elev = 0x1234;
    EXPECT_EQ(ma29::cannon_dir_calc(u), 1);
    EXPECT_EQ(u->cannon_elev, 0x1234);
}

// The air shot's recovery on landing: the landing is taken once (the unit on
// the floor is not landed again each update), the recovery stands still while
// the landing motion plays and then runs out, and the attack ends.
TEST_F(Ma29, AirShotLandsOnceAndRecoversAfterTheLandingMotion) {
    PlWork* u = unit();
    u->obj.pos[1] = 0.5f;
    u->air_state = 1;
    u->act = 9;
    u->mode_u = 1;
    u->act_u = PlActWord{};
    u->act_u.action = 2;
    u->act_u.phase = 4;
    u->act_flags = 0x0003;
    u->obj.timer[0] = 30;
    MaMotSet(u, 0, 4, 0, 0.0f);   // the fall, looping
    u->mot_u.status = u->mot_l.status = 1;
    std::vector<s16> left;
    std::vector<s8> up;
    int n = 0;
    u->land_ang = 0x2000;
    while (u->mode_u == 1 && n < 400) {
        for (int i = 0; i < 4; i++) u->obj.old_pos[i] = u->obj.pos[i];   // as the driver keeps it
        ma29_atck_mshl(u);
        left.push_back(u->obj.timer[0]);
        up.push_back(u->air_state);
        n++;
    }
    ASSERT_EQ(u->mode_u, -2) << n;
    EXPECT_EQ(count("ma29 landed"), 1);
    EXPECT_EQ(u->air_state, 0);
    // Falling, it counts every update; the landing update still counts; the
    // landing motion then holds the count for as long as it plays, and the
    // rest runs out after it.
    std::size_t land = 0;
    while (land < up.size() && up[land]) land++;
    ASSERT_LT(land, up.size());
    ASSERT_GT(land, 0u);
    for (std::size_t i = 0; i <= land; i++) EXPECT_EQ(left[i], s16(29 - i)) << i;
    const s16 at_land = left[land];
    std::size_t held = 0;
    while (land + held + 1 < left.size() && left[land + held + 1] == at_land) held++;
    EXPECT_GT(held, 10u);
    EXPECT_EQ(left.size(), land + 1 + held + std::size_t(at_land));
}

}  // namespace

namespace {

// In space the turning shot gives up its turn after 10 frames of lower
// motion time even though the body has not come round to a target behind.
// (The space driver is not in this build: the machine is run on its own.)
TEST_F(Ma29, SpaceTurnGivesUpAfterTenFrames) {
    PlWork* u = unit();
    u->in_space = 1;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) u->base_mat[i][j] = i == j ? 1.0f : 0.0f;
    u->obj.pos[0] = u->obj.pos[1] = u->obj.pos[2] = 0.0f;
    aim(u, 0.0f, -100.0f);   // straight behind
    for (int i = 0; i < 4; i++) u->search_pos[i] = u->lock_point[i];
    u->move_vec[2] = 1.0f;
    u->obj.speed = 0.64f;
    u->mode_u = 4;
    u->act_u = PlActWord{};
    u->act_u.action = 1;
    u->mot_u.rate = u->mot_l.rate = 2.0f;   // a fast motion: 2 frames an update
    u->act_flags = 0x0003;
    sp29_atck_mshl(u);   // the start
    EXPECT_EQ(u->act_u.phase, 1);
    EXPECT_FLOAT_EQ(u->obj.accel, -0.01f);
    int turn = 0;
    while (u->act_u.phase == 1 && turn < 40) {
        sp29_atck_mshl(u);
        turn++;
    }
    // 10.0 less 2.0 an update falls below 0 on the 6th, the body then
    // turned 6 x 0xc00 of the half turn.
    EXPECT_EQ(turn, 6);
    EXPECT_EQ(u->act_u.phase, 2);
    EXPECT_EQ(u->obj.timer[0], 16);
    EXPECT_GT(u->base_mat[2][2], -0.99f);   // not yet facing the target
}

}  // namespace
