// Electric marks and beam-barrier hits on the effects test machine: the free
// guards, the groups' start delays and the light of role 2, the size kinds
// of 0x1c, a struck root outside the mech types, and the keyframe stages.
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class Electric : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        pl_work(0)->obj.phase = PHASE_MAIN;
        pl_work(0)->obj.kind = OBJ_MECH;
    }
    static std::string text(const ObjWork* w) {
        char t[160];
        efct_trace_alpha(w, t, sizeof t);
        return t;
    }
};

TEST_F(Electric, TypeElevenNeedsTwentyOneFreeRecords) {
    pl_work(0)->cfg.unit_type = 0x11;
    const f32 at[4] = {0, 10, 0, 1};
    leave_free(0, 20);
    ElectricMarkSet(&pl_work(0)->obj, at);
    EXPECT_TRUE(effects(0x17).empty());
    WorkInitAll();
    leave_free(0, 21);
    ElectricMarkSet(&pl_work(0)->obj, at);
    EXPECT_EQ(effects(0x17).size(), 21u);
}

// Groups start 20 frames apart; each group's works live 22 frames after it
// becomes visible; the mark of 6 groups is over after about 122 frames.
TEST_F(Electric, GroupsTwentyFramesApart) {
    pl_work(0)->cfg.unit_type = 0x03;
    const f32 at[4] = {0, 10, 0, 1};
    ElectricMarkSet(&pl_work(0)->obj, at);
    ASSERT_EQ(effects(0x17).size(), 18u);
    std::vector<int> first_seen(6, -1);
    int n = 0;
    for (; n < 200 && !effects(0x17).empty(); n++) {
        update();
        for (ObjWork* w : effects(0x17)) {
            const int g = w->param[0];
            if (first_seen[g] < 0 && text(w)[0] != '-' && w->trans_req) first_seen[g] = n;   // first drawn
        }
    }
    EXPECT_EQ(first_seen, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_GE(n, 120);
    EXPECT_LE(n, 126);
}

TEST_F(Electric, SizeKindsAndARootOutsideTheMechTypes) {
    const f32 at[4] = {3, 4, 5, 1};
    for (s32 k = 0; k < 4; k++) {
        WorkInitAll();
        ElectricMarkSet2(&pl_work(0)->obj, at, k);
        update();
        const auto e = effects(0x1c);
        ASSERT_EQ(e.size(), 2u);
        // the ball picture of size kind k: 50 + 5k (the flash, role 0)
        bool found = false;
        for (ObjWork* w : e)
            if ((w->param[0] & 1) == 0) found = text(w).find("pic " + std::to_string(50 + 5 * k)) != std::string::npos;
        EXPECT_TRUE(found) << k;
    }
    // A Brontar part flagged for the mark: its root is a Brontar record (kind 1,
    // type 0x26): the 0x1c mark of size 2, no read past the mech table.
    WorkInitAll();
    PlWork* b = pl_work(1);
    b->obj.pool = -1;
    b->obj.alive = 1;
    b->obj.kind = OBJ_BRONTAR;
    b->cfg.unit_type = 0x26;
    ElectricMarkSet(&b->obj, at);
    EXPECT_TRUE(effects(0x17).empty());
    ASSERT_EQ(effects(0x1c).size(), 2u);
    EXPECT_EQ(effects(0x1c)[0]->type, 2);
}

// Both stages end after 36 drawn updates; the first stage's keyframe pointer
// moves once per track, never past the second keyframe; team 1 uses the
// second texels.
TEST_F(Electric, BarrierHitStages) {
    const f32 at[4] = {0, 10, 0, 1};
    SarnelHitSet(at, 1);
    ASSERT_EQ(effects(0x38).size(), 1u);
    ObjWork* a = effects(0x38)[0];
    update();   // init: spawns the second stage at the tail, which starts in the same update
    ASSERT_EQ(effects(0x39).size(), 1u);
    ObjWork* b = effects(0x39)[0];
    EXPECT_EQ(a->type, 1);
    EXPECT_EQ(b->type, 1);
    int drawn_a = 1, drawn_b = 1;
    for (int n = 0; n < 60; n++) {
        update();
        if (a->alive && a->move == efct38_move && a->trans_req) drawn_a++;
        if (b->alive && b->move == efct39_move && b->trans_req) drawn_b++;
        if (a->alive && a->move == efct38_move) {
            const std::string t = text(a);
            EXPECT_EQ(t.find("kf 2"), std::string::npos) << t;
        }
    }
    EXPECT_EQ(drawn_a, 36);
    EXPECT_EQ(drawn_b, 36);
}

}  // namespace
