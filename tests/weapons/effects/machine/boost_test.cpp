// Thruster flames on the effects test machine: the burn condition over the
// owner's bytes and the nozzle's group and class, the burn steps with their
// ignition flare, the swing toward the movement class and the flame's end.
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect_local.h"

namespace {

class Boost : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        ObjWork& o = pl_work(0)->obj;
        o.phase = PHASE_MAIN;
        o.boost_count = 0;
        o.boost_mask = 7;
        o.boost_big = 0;
        o.boost_dir = 0;
        pl_work(0)->final_death = 0;
        Sys->standby = 0;
    }
    static ObjWork* flame(s32 id) {
        BoostSet(pl_work(0), id);
        std::vector<ObjWork*> f = effects(0x0c);
        return f.empty() ? nullptr : f.back();
    }
    static std::string text(const ObjWork* w) {
        char t[160];
        efct_trace_alpha(w, t, sizeof t);
        return t;
    }
};

// The burn condition: counter, group mask, big-flame mask and class; rows 0
// (back, class 1), 3 (leg, group 2, class 0) and 62 (class 2).
TEST_F(Boost, BurnCondition) {
    const struct {
        s32 id;
        s8 count, mask, big;
        bool burns;
    } cases[] = {
        {0, 2, 7, 0, true},  {0, 0, 7, 0, false}, {0, 2, 3, 0, false}, {0, 2, 4, 0, true},
        {3, 2, 4, 0, false}, {3, 2, 2, 0, true},  {0, 2, 7, 4, false},   // big-flame mask 4: class 1 shows the big flame
        {62, 2, 7, 4, true},                                            // class 2 keeps its plain flame
        {3, 2, 7, 4, true},                                             // leg nozzle, group 2, not in the mask
    };
    for (const auto& c : cases) {
        WorkInitAll();
        ObjWork* w = flame(c.id);
        ASSERT_NE(w, nullptr);
        update();
        ObjWork& o = pl_work(0)->obj;
        o.boost_count = c.count;
        o.boost_mask = c.mask;
        o.boost_big = c.big;
        EXPECT_EQ(efct0c_burns(w) != 0, c.burns) << c.id << " " << int(c.count) << " " << int(c.mask) << " " << int(c.big);
    }
    // class 0 under a big-flame mask of its group: nothing
    WorkInitAll();
    ObjWork* back0 = flame(20);   // type 0x06's back nozzle, row 20: class 0, group 4
    update();
    pl_work(0)->obj.boost_count = 2;
    pl_work(0)->obj.boost_big = 4;
    EXPECT_EQ(efct0c_burns(back0), 0);
}

// Ignition with its 21-update flare, burning, going out in five shrinking
// updates, reset at the seventh, and a new ignition with a new flare.
TEST_F(Boost, BurnStepsAndFlares) {
    ObjWork* w = flame(0);
    update();
    EXPECT_EQ(w->step, 0);
    pl_work(0)->obj.boost_count = 2;
    update();
    EXPECT_EQ(w->step, 1);
    ASSERT_EQ(effects(0x10).size(), 1u);
    ObjWork* flare = effects(0x10)[0];
    int flare_updates = 1;
    for (int n = 0; n < 30 && flare->alive && flare->move == efct10_move && flare->phase == PHASE_MAIN; n++) {
        update();
        flare_updates++;
    }
    EXPECT_EQ(flare_updates, 21);
    pl_work(0)->obj.boost_count = 0;
    std::vector<int> steps;
    for (int n = 0; n < 8; n++) {
        update();
        steps.push_back(w->step);
    }
    // the update finding the counter 0 starts step 2; five shrink; the sixth
    // sets step 3; the seventh resets
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 2, 2, 2, 2, 3, 0}));
    const size_t flares = effects(0x10).size();
    pl_work(0)->obj.boost_count = 2;
    update();
    EXPECT_EQ(w->step, 1);
    EXPECT_EQ(effects(0x10).size(), flares + 1);
}

// A streak pulse lasts 31 updates (the life bytes follow the rotation, the
// swings, the sizes, the alphas and the delays in the family area).
TEST_F(Boost, PulseLengths) {
    ObjWork* w = flame(0);
    pl_work(0)->obj.boost_count = 2;
    update();
    std::vector<int> restarts;   // updates in which sprite 4 (streak, delay 0) restarts
    for (int n = 1; n <= 100; n++) {
        update();
        const u8* life = reinterpret_cast<const u8*>(w->family) + 4 * 16 + 8 + 7 * 12 + 7 * 4 + 7;
        if (life[4] == 30) restarts.push_back(n);
    }
    ASSERT_GE(restarts.size(), 2u);
    EXPECT_EQ(restarts[1] - restarts[0], 31);
}

// Swing: direction byte 0x30 on a burning swinging nozzle moves swing Z toward
// 6144 over 16 updates (first step 384); 0x10 brings it back; on an idle flame
// it jumps at once.
TEST_F(Boost, SwingTowardTheMovementClass) {
    ObjWork* w = flame(0);
    ObjWork& o = pl_work(0)->obj;
    o.boost_count = 2;
    update();
    o.boost_dir = 0x30;
    update();
    EXPECT_NE(text(w).find("swing 0/384"), std::string::npos) << text(w);
    for (int n = 0; n < 20; n++) update();
    EXPECT_NE(text(w).find("swing 0/6144"), std::string::npos) << text(w);
    o.boost_dir = 0x10;
    for (int n = 0; n < 20; n++) update();
    EXPECT_NE(text(w).find("swing 0/0"), std::string::npos) << text(w);

    WorkInitAll();
    ObjWork* idle = flame(1);
    o.boost_count = 0;
    o.boost_dir = 0;
    update();
    o.boost_dir = 0x30;
    update();
    EXPECT_NE(text(idle).find("swing 0/6144"), std::string::npos) << text(idle);
}

TEST_F(Boost, FlamesEndWithAFinalDeathOnly) {
    ObjWork* w = flame(0);
    update();
    pl_work(0)->obj.phase = PHASE_DIE;
    for (int n = 0; n < 5; n++) update();
    EXPECT_TRUE(w->alive && w->move == efct0c_move && w->phase == PHASE_MAIN);
    pl_work(0)->final_death = 1;
    for (int n = 0; n < 5; n++) update();
    EXPECT_TRUE(effects(0x0c).empty());
}

TEST_F(Boost, TableColumns) {
    // rows 0 to 5: the six nozzles of type 0x00
    EXPECT_EQ(boost_tbl[0].node, 2);
    EXPECT_EQ(boost_tbl[2].node, 15);
    EXPECT_EQ(boost_tbl[4].node, 18);
    EXPECT_EQ(boost_tbl[4].group, 1);
    EXPECT_EQ(boost_tbl[0].ang_x, 7168);
    EXPECT_EQ(boost_tbl[75].scale, 1.7f);
    EXPECT_EQ(boost_tbl[81].attach, 3);
    EXPECT_EQ(boost_tbl[143].ang_z, 16384);
    EXPECT_EQ(boost_tbl[146].ang_z, -16384);
    int class1 = 0, class2 = 0;
    for (const BoostRow& r : boost_tbl) {
        class1 += r.cls == 1;
        class2 += r.cls == 2;
    }
    EXPECT_EQ(class1, 61);
    EXPECT_EQ(class2, 33);
}

}  // namespace

namespace {

// The big flame: a record for every nozzle; those of rows whose class is not
// 1 are gone two updates later; class 1 burns under the big-flame mask; the
// streaks start again 81 updates after their previous start.
TEST_F(Boost, BigFlame) {
    BoostSet(pl_work(0), 3);   // class 0
    ASSERT_EQ(effects(0x0d).size(), 1u);
    update();
    update();
    update();
    EXPECT_TRUE(effects(0x0d).empty());

    WorkInitAll();
    BoostSet(pl_work(0), 0);   // class 1
    ObjWork* big = effects(0x0d)[0];
    ObjWork& o = pl_work(0)->obj;
    o.boost_count = 2;
    o.boost_mask = 7;
    o.boost_big = 4;
    update();
    EXPECT_EQ(big->step, 1);
    EXPECT_EQ(effects(0x0c)[0]->step, 0);   // the plain flame of a class-1 nozzle does not burn
    std::vector<int> starts;   // updates in which streak 6 is started again
    bool was = true;
    for (int n = 1; n <= 200; n++) {
        update();
        char t[200];
        efct_trace_alpha(big, t, sizeof t);
        std::string s = t;
        // the seventh field of the sprite list is streak 6
        int field = 0;
        size_t at = 0;
        while (field < 6 && at != std::string::npos) {
            at = s.find('/', at + 1);
            field++;
        }
        const bool on = at != std::string::npos && s[at + 1] != '-';
        if (on && !was) starts.push_back(n);
        was = on;
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], 81);
}

}  // namespace
