// Landing dust, dash, cannon and sand smoke on the effects test machine:
// their guards, how long they are drawn and where they start.
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class Smoke : public EffectsTest {
protected:
    // Updates (the spawn update 0) in which a work of the family asked to be drawn.
    std::vector<int> drawn(ObjFunc move, int limit = 200) {
        std::vector<int> out;
        for (int n = 0; n < limit; n++) {
            update();
            for (ObjWork* w : effects())
                if (w->move == move && w->trans_req == 1) {
                    out.push_back(n);
                    break;
                }
        }
        return out;
    }
    static std::vector<int> span(int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; i++) v.push_back(first + i);
        return v;
    }
};

TEST_F(Smoke, LandingDustNeedsTwoFreeRecordsAndRunsFortySixUpdates) {
    const f32 at[4] = {0, 2, 0, 1};
    leave_free(1, 1);
    PlSmokeSet(pl_work(0), at);
    EXPECT_TRUE(effects().empty());
    WorkInitAll();
    PlSmokeSet(pl_work(0), at);
    ASSERT_EQ(effects(0x15).size(), 2u);
    EXPECT_EQ(effects(0x15)[0]->pos[1], 2.0f);   // raised by its init
    // The init runs the first main in the spawn update; the longest particles
    // are drawn to update 45.
    EXPECT_EQ(drawn(efct15_move), span(0, 46));
    EXPECT_TRUE(effects(0x15).empty());
}

TEST_F(Smoke, LandingDustOfAHiddenUnitIsNotDrawn) {
    const f32 at[4] = {0, 2, 0, 1};
    pl_work(0)->hidden = 1;
    PlSmokeSet(pl_work(0), at);
    EXPECT_TRUE(drawn(efct15_move, 10).empty());
    pl_work(0)->hidden = 0;
}

TEST_F(Smoke, DashSmokeOnEveryTenthFrame) {
    const f32 at[4] = {0, 2, 0, 1};
    int spawned = 0;
    for (int f = 0; f < 30; f++) {
        Sys->game_frames = f;
        const size_t before = effects(0x11).size();
        DashSmokeSet(pl_work(0), at);
        spawned += int(effects(0x11).size() - before);
    }
    EXPECT_EQ(spawned, 3);
    WorkInitAll();
    Sys->game_frames = 3;
    DashSmokeSet2(pl_work(0), at);
    ASSERT_EQ(effects(0x11).size(), 1u);
    // The spawn update runs the init only; 40 drawn updates; the 41st main ends it.
    EXPECT_EQ(drawn(efct11_move), span(1, 40));
}

TEST_F(Smoke, CannonSmokeLeavesTheMuzzleOfNodeTwo) {
    const struct {
        u8 type;
        s32 side;
        f32 x, y, z;
    } cases[] = {{1, 0, 2.12f, 2.96f, -1.74f}, {1, 1, -2.12f, 2.96f, -1.74f}, {0, 0, 1.42f, 0.12f, -4.0f}};
    for (const auto& c : cases) {
        WorkInitAll();
        pl_work(0)->cfg.unit_type = c.type;
        CannonSmokeSet(pl_work(0), c.side);
        update();
        ASSERT_EQ(effects(0x25).size(), 1u);
        const ObjWork* w = effects(0x25)[0];
        // node 2 stands at (2, 10, 0), unturned
        EXPECT_NEAR(w->pos[0], 2.0f + c.x, 1e-5);
        EXPECT_NEAR(w->pos[1], 10.0f + c.y, 1e-5);
        EXPECT_NEAR(w->pos[2], c.z, 1e-5);
    }
    WorkInitAll();
    CannonSmokeSet(pl_work(0), 0);
    // main updates t = 0 to 55
    EXPECT_EQ(drawn(efct25_move), span(0, 56));
}

TEST_F(Smoke, SandSmokeOnlyUnderAWalkingUnitOnSandOrInWater) {
    const f32 at[4] = {0, 2, 0, 1};
    PlWork* u = pl_work(0);
    const struct {
        s8 stage;
        u16 flags;
        s8 drive;
        u8 step;
        u16 ride;
        bool spawns;
    } cases[] = {
        {3, 0, 0, 3, 0, true},   {0, 0x200, 0, 3, 0, true}, {0, 0, 0, 3, 0, false}, {3, 0, 1, 3, 0, false},
        {3, 0, 0, 2, 0, false},  {3, 0, 0, 3, 0x8001, false},
    };
    for (const auto& c : cases) {
        WorkInitAll();
        Sys->stage_no = c.stage;
        u->act_flags = c.flags;
        u->cfg.drive_kind = c.drive;
        u->obj.step = c.step;
        u->obj.ride_flags = c.ride;
        SandSmokeSet(u, at);
        EXPECT_EQ(effects(0x26).size(), c.spawns ? 1u : 0u) << int(c.stage) << " " << c.flags;
    }
    WorkInitAll();
    Sys->stage_no = 3;
    u->obj.ride_flags = 0;
    SandSmokeSet(u, at);
    ASSERT_EQ(effects(0x26).size(), 1u);
    EXPECT_NEAR(effects(0x26)[0]->pos[1], 2.01f, 1e-5);
    EXPECT_EQ(drawn(efct26_move), span(0, 62));
    Sys->stage_no = 0;
}

}  // namespace
