// The Brontar AI's evasion: a unit locked on by an attacking mech close by
// holds jump for 45 updates; without the lock, or without the attack, its
// evasion count never starts.
#include <cstring>

#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_ma.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

class Evade : public b2::Kit {
protected:
    PlWork* u = nullptr;
    PlWork* m = nullptr;
    void SetUp() override {
        Kit::SetUp();
        u = kind(0x20);
        std::memset(&u->em, 0, sizeof u->em);
        Sys2->game_kind = 0;
        // Following, its attack timer far from running out.
        u->em.state = 1;
        u->em.follow_timer = 1000;
        u->em.t_point[2] = 900.0f;
        u->em.at_ck0_timer = 1000;
        u->obj.pos[1] = 1460.0f;   // inside its height band: no lever for the band
        m = pl_work(1);
        m->obj.alive = 1;
        m->obj.pool = -1;
        m->obj.kind = OBJ_MECH;
        m->cfg.slot = 1;
        m->obj.pos[2] = 5.0f;   // straight ahead of the carrier (heading 0)
    }
    // One AI frame; true when it held jump.
    bool jumps() {
        u->pad.held = 0;
        EmMaMove(u);
        return (u->pad.held & kEmJump) != 0;
    }
};

TEST_F(Evade, ALockedOnUnitJumpsFor45UpdatesWhenTheMechAttacks) {
    u->lockers = 1u << 1;
    m->act_flags = kActAttack;
    jumps();   // the check starts the count
    EXPECT_EQ(u->em.armor_level, 45);
    m->act_flags = 0;
    for (int n = 1; n <= 45; n++) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(jumps());
        EXPECT_EQ(u->em.armor_level, 45 - n);
    }
    jumps();
    EXPECT_EQ(u->em.armor_level, 0);
}

TEST_F(Evade, NoEvasionWithoutTheLockOrWithoutTheAttack) {
    struct Case {
        u16 lockers, flags;
    };
    for (const Case c : {Case{0, kActAttack}, Case{1u << 1, 0}}) {
        SCOPED_TRACE(c.lockers);
        std::memset(&u->em, 0, sizeof u->em);
        u->em.state = 1;
        u->em.follow_timer = 1000;
        u->em.at_ck0_timer = 1000;
        u->lockers = c.lockers;
        m->act_flags = c.flags;
        for (int n = 0; n < 50; n++) {
            jumps();
            ASSERT_EQ(u->em.armor_level, 0) << n;
        }
    }
}

}  // namespace
