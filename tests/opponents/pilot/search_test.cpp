// The team lists and the nearest-record searches.
#include "tests/opponents/pilot/opponents_fixture.h"

namespace {

using Search = OpponentsTest;

TEST_F(Search, ListsHoldLiveMainPhaseUnitsOfBothTeams) {
    mech(0, 0, 900, 900);
    mech(1, 1, 1000, 1000, 1);
    mech(2, 1, 1000, 1100, 1)->obj.phase = PHASE_INIT;   // not yet in play
    PlWork* b = mech(3, 1, 1000, 1200, 1);
    b->obj.kind = OBJ_BATTLESHIP;                         // outside the campaign: never listed
    PlWork* down = mech(4, 0, 950, 950);
    down->invul_time = 0.5f;                              // listed, not live
    WorkTeamSet();
    EXPECT_EQ(AurenWorkCnt, 2);
    EXPECT_EQ(OstrumWorkCnt, 1);
    EXPECT_EQ(EmLiveCnt[0], 1);
    EXPECT_EQ(EmLiveCnt[1], 1);
}

TEST_F(Search, LoneEntryComesBackUntested) {
    PlWork* me = mech(0, 0, 900, 900);
    PlWork* e = mech(1, 1, 1000, 1000, 1);
    WorkTeamSet();
    e->obj.alive = 0;   // died during the update: still listed
    EXPECT_EQ(NearEmCk(&me->obj), &e->obj);
    EXPECT_EQ(NearEmPlCk(&me->obj), &e->obj);   // a CPU unit from the human-only search
}

TEST_F(Search, TiesKeepTheEarlierAndNoneQualifyingGivesEntryZero) {
    PlWork* me = mech(0, 0, 968, 968);
    PlWork* a = mech(1, 1, 1068, 968, 1);
    PlWork* b = mech(2, 1, 868, 968, 1);   // the same distance, later in the list
    PlWork* c = mech(3, 1, 968, 1100, 1);
    WorkTeamSet();
    EXPECT_EQ(NearEmCk(&me->obj), &a->obj);
    EXPECT_EQ(NearEmPlCk(&me->obj), &a->obj);   // no human enemy: entry 0, not null
    a->obj.alive = 0;
    EXPECT_EQ(NearEmCk(&me->obj), &b->obj);
    b->obj.alive = 0;
    c->obj.alive = 0;
    EXPECT_EQ(NearEmCk(&me->obj), &a->obj);     // none alive: entry 0 although dead
}

TEST_F(Search, EachTactic4CpuEntryDrawsOneRandomValue) {
    PlWork* me = mech(0, 0, 968, 968);
    for (s32 i = 1; i <= 3; i++) mech(i, 1, 968 + 50.0f * f32(i), 968, 1);
    pl_work(1)->em.tactic = 4;
    pl_work(3)->em.tactic = 4;
    WorkTeamSet();
    const u16 before = rnd_state();
    NearEmCk(&me->obj);
    EXPECT_EQ(draws_between(before, rnd_state()), 2);
    // A human searcher's draw hides the unit three times in four; a tactic-4
    // CPU mech always sees it, draws and all.
    me->cfg.cpu_pilot = 1;
    me->em.tactic = 4;
    const u16 again = rnd_state();
    EXPECT_EQ(NearEmCk(&me->obj), &pl_work(1)->obj);
    EXPECT_EQ(draws_between(again, rnd_state()), 2);
}

TEST_F(Search, NewTargetFallsBackToTheNearestAndDistanceWithoutRecord) {
    PlWork* me = mech(0, 0, 968, 968, 1);
    PlWork* e = mech(1, 1, 1000, 968, 1);
    mech(2, 1, 1200, 968, 1);
    WorkTeamSet();
    me->em.tactic = 11;   // no human enemy: the plain nearest
    EmGetNewTarget(me);
    EXPECT_EQ(me->em.target, &e->obj);
    EXPECT_FLOAT_EQ(EmDistGet(&me->obj, nullptr), 500.0f);
    EXPECT_FLOAT_EQ(EmDistGet(&me->obj, &e->obj), 32.0f);
}

}  // namespace
