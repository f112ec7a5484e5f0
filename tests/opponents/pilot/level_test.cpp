// The AI level tables, the setters, the range checks and the movement helpers.
#include <cstring>

#include "opponents/em_mot.h"
#include "platform/memory.h"
#include "tests/opponents/pilot/opponents_fixture.h"

namespace {

using Levels = OpponentsTest;

TEST_F(Levels, TablesFollowTheirSequences) {
    EXPECT_EQ(EmAtCk0Tbl[0][0], 90);
    EXPECT_EQ(EmAtCk0Tbl[6][0], 56);    // s(6)
    EXPECT_EQ(EmAtCk0Tbl[47][3], 10);
    EXPECT_EQ(EmAtCk1Tbl[5][0], 140);
    EXPECT_EQ(EmAtCk1Tbl[5][1], 150);   // s(4)
    EXPECT_EQ(EmReflexCtrTbl[0][0], 13);
    EXPECT_EQ(EmReflexCtrTbl[30][1], 0); // s(31)
    EXPECT_EQ(EmWaitTbl[7][1], 30);
    EXPECT_EQ(EmWaitTbl[7][2], 40);
    EXPECT_EQ(EmWaitTbl[8][0], 24);
    EXPECT_EQ(MaAtCkTbl[8][3], 178);
    EXPECT_EQ(MaAtCkTbl[9][0], 177);
    EXPECT_EQ(MaAtCkTbl[47][3], 30);
    EXPECT_EQ(MaEvaTbl[35][0], 13);      // t(35)
    EXPECT_EQ(EmEvaRngTbl[3], 8192);
    EXPECT_EQ(EmEvaRngTbl[4], 10240);
    EXPECT_EQ(EmEvaRngTbl[31], 65536);
    EXPECT_EQ(EmFlwRndTbl[0][1], 1);
    EXPECT_EQ(EmFlwRndTbl[0][2], 0);
    EXPECT_EQ(EmFlwRndTbl[29][15], 1);
    EXPECT_EQ(EmRevAtRndTbl[1][0], 0);
    EXPECT_EQ(EmRevAtRndTbl[12][6], 1);
    EXPECT_EQ(EmRevAtRndTbl[12][7], 0);
}

TEST_F(Levels, LevelIsClampedAndTacticsMoveIt) {
    PlWork* u = mech(1, 1, 968, 968, 1);
    u->em.ai_type = 3;
    u->em.level_offset = -5;
    for (s32 i = 0; i < 8; i++) {   // every column of level 0
        EmAtCk0TimerSet(u);
        EXPECT_EQ(u->em.at_ck0_timer, 90);
    }
    u->em.tactic = 4;
    u->em.level_offset = 40;
    const u16 before = rnd_state();
    EmAtCk0TimerSet(u);
    EmAtCk1TimerSet(u);
    EXPECT_EQ(u->em.at_ck0_timer, 600);
    EXPECT_EQ(u->em.at_ck1_timer, 600);
    EXPECT_EQ(draws_between(before, rnd_state()), 0);
    // Tactic 8 waits at the offset alone, whatever the type's base.
    u->em.tactic = 8;
    u->em.ai_type = 0;   // base 16
    u->em.level_offset = 2;
    EmWaitSet(u);
    EXPECT_EQ(u->em.wait_timer, 60);   // level 2
    u->em.level_offset = 9;
    EmWaitSet(u);
    EXPECT_GE(u->em.wait_timer, 20);
    EXPECT_LE(u->em.wait_timer, 24);   // level 9: s(9)..s(12)
}

TEST_F(Levels, RangeCheckWindowEndsAreInclusive) {
    PlWork* me = mech(0, 0, 968, 968, 1);
    PlWork* e = mech(1, 1, 968, 1068, 1);   // straight ahead, 100 away
    WorkTeamSet();
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x6800, 0, 100.0f), &e->obj);
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x6800, 0, 99.9f), nullptr);
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x6800, 1, 100.0f), &e->obj);   // outside includes its end
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0, 0, 200.0f), &e->obj);        // width 0: the exact facing
    me->obj.ang[1] = 0x3400;   // the enemy at the window's edge
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x6800, 0, 200.0f), &e->obj);
    me->obj.ang[1] = 0x3401;
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x6800, 0, 200.0f), nullptr);
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x10000, 0, 200.0f), &e->obj);  // a whole turn
    e->act_flags = kActDown;   // knocked down: unseen here, seen by the small enemies' check
    EXPECT_EQ(EmAtRangeCheck(&me->obj, 0x10000, 0, 200.0f), nullptr);
    me->obj.ang[1] = 0;
    EXPECT_EQ(EmAtRangeCk2(&me->obj, 0x1000, 0x1000, 200.0f), &e->obj);
}

TEST_F(Levels, BorderIsBothInAndOut) {
    ObjWork w{};
    w.pos[0] = 488.0f - 10.0f;
    w.pos[2] = 968.0f;
    EXPECT_EQ(TarEreaInCk(&w, 10.0f), 1);
    EXPECT_EQ(TarEreaOutCk(&w, 10.0f), 1);
    EXPECT_EQ(Sys->finish_unit, &w);   // the leaver is noted while undecided
    w.pos[0] = 968.0f;
    EXPECT_EQ(TarEreaOutCk(&w, 10.0f), 0);
    w.pos[0] = 1458.1f;
    EXPECT_EQ(TarEreaInCk(&w, 10.0f), 0);
    Sys->result = 1;
    ObjWork late{};
    late.pos[0] = 2000.0f;
    EXPECT_EQ(TarEreaOutCk(&late, 0.0f), 1);
    EXPECT_EQ(Sys->finish_unit, &w);   // a late leaver does not overwrite it
}

TEST_F(Levels, AirTurnRunsStraightTurnLevelAndDone) {
    ObjWork w{};
    w.speed = 10.0f;
    w.vec2[2] = 20.0f;   // straight distance
    const s32 goal = 0x4000;
    EmAirTurnSub(&w, goal, 16, 512, 256, 8192);
    EXPECT_EQ(w.step, 0);
    EmAirTurnSub(&w, goal, 16, 512, 256, 8192);
    EmAirTurnSub(&w, goal, 16, 512, 256, 8192);   // distance spent: choose the side
    EXPECT_EQ(w.step, 1);
    s32 frames = 0;
    while (w.step == 1 && frames < 2000) {
        EmAirTurnSub(&w, goal, 16, 512, 256, 8192);
        w.ang[1] = (w.ang[1] + w.turn[1]) & 0xffff;
        w.ang[2] = (w.ang[2] + w.turn[2]) & 0xffff;
        frames++;
    }
    EXPECT_EQ(w.step, 3);
    EXPECT_GT(w.turn[1], 0);
    while (w.step == 3 && frames < 4000) {
        EmAirTurnSub(&w, goal, 16, 512, 256, 8192);
        w.ang[1] = (w.ang[1] + w.turn[1]) & 0xffff;
        frames++;
    }
    EXPECT_EQ(w.step, 4);
    EXPECT_EQ(w.turn[1], 0);
    EXPECT_EQ(w.ang[2], 0);
    // The goal within reach from the start: 1 goes to 3, and with no turn it stays there.
    ObjWork n{};
    n.step = 1;
    EmAirTurnSub(&n, 100, 16, 512, 256, 8192);
    EXPECT_EQ(n.step, 3);
    EmAirTurnSub(&n, 100, 16, 512, 256, 8192);
    EXPECT_EQ(n.step, 3);
}

// A motion file: one offset word, then a key list.
struct MotionFile {
    u32 at = 0x01D5EC00;
    void write(const std::vector<s16>& frames) {
        u8* p = ee_ptr(at);
        std::memset(p, 0, kEmMotionBytes);
        const u32 offset = 32;   // the four motions the figures play, one key list
        for (u32 m = 0; m < kEmMotions; m++) std::memcpy(p + 4 * m, &offset, 4);
        auto* keys = reinterpret_cast<EmMotKey*>(p + offset);
        for (std::size_t i = 0; i < frames.size(); i++) {
            keys[i].frame = frames[i];
            keys[i].ang[0][0] = s16(100 * i);
            keys[i].pos[0] = f32(i);
        }
        EmMotInit(at);
    }
};

TEST_F(Levels, KeyFramesLoopAndHold) {
    MotionFile f;
    f.write({0, 10, 20, -2});
    ObjWork w{};
    em_kf(&w)->kf_set = f.at;
    EmMotSet(&w, 0, 0);
    EXPECT_FLOAT_EQ(em_kf(&w)->kf_len, 10.0f);
    em_kf(&w)->kf_step = 5.0f;
    EmMotMove(&w);
    EXPECT_EQ(em_kf(&w)->kf_ang[0][0], 50);
    em_kf(&w)->kf_step = 25.0f;   // past key 2 and the loop marker in one call
    EmMotMove(&w);
    EXPECT_EQ(em_kf(&w)->kf_end, 1);
    EXPECT_EQ(em_kf(&w)->kf_key, 0);
    // On the last key of a loop: next 0, length 1.
    EmMotSet(&w, 0, 2);
    EXPECT_EQ(em_kf(&w)->kf_next, 0);
    EXPECT_FLOAT_EQ(em_kf(&w)->kf_len, 1.0f);

    f.write({0, 10, -1});
    EmMotSet(&w, 0, 0);
    em_kf(&w)->kf_step = 30.0f;
    EmMotMove(&w);
    EXPECT_EQ(em_kf(&w)->kf_key, 1);
    EXPECT_GE(em_kf(&w)->kf_end, 1);
    EXPECT_EQ(em_kf(&w)->kf_ang[0][0], 100);   // held on the last key
    em_kf(&w)->kf_step = 1.0f;
    EmMotMove(&w);
    EXPECT_GE(em_kf(&w)->kf_end, 1);            // the end is reported on every call
}

TEST_F(Levels, EqualOrFallingKeyFramesDoNotHang) {
    MotionFile f;
    f.write({5, 5, 3, -2});   // lengths 0 and -2 in outside data
    ObjWork w{};
    em_kf(&w)->kf_set = f.at;
    EmMotSet(&w, 0, 0);
    em_kf(&w)->kf_step = 2.5f;
    for (s32 i = 0; i < 10; i++) EmMotMove(&w);
    EXPECT_GE(em_kf(&w)->kf_key, 0);
    EXPECT_LE(em_kf(&w)->kf_key, 2);
    // A key list without an end marker stops at the end of the loaded file.
    u8* p = ee_ptr(f.at);
    std::memset(p, 0, kEmMotionBytes);
    const u32 offset = 32;   // the four motions the figures play, one key list
    for (u32 m = 0; m < kEmMotions; m++) std::memcpy(p + 4 * m, &offset, 4);
    auto* keys = reinterpret_cast<EmMotKey*>(p + offset);
    for (u32 i = 0; offset + (i + 1) * sizeof(EmMotKey) <= kEmMotionBytes; i++) keys[i].frame = s16(i * 4);
    EmMotInit(f.at);
    EmMotSet(&w, 0, 0);
    em_kf(&w)->kf_step = 100.0f;
    for (s32 i = 0; i < 100; i++) EmMotMove(&w);
    EXPECT_LT(em_kf(&w)->kf_key, 127);
    // An offset outside the file, or one whose keys would not be word
    // aligned, is refused.
    for (const u32 bad : {kEmMotionBytes + 16, offset + 2}) {
        std::memcpy(p, &bad, 4);
        EmMotInit(f.at);
        EmMotSet(&w, 0, 0);
        EXPECT_EQ(em_kf(&w)->kf_keys, 0u) << bad;
    }
}

struct PointCase {
    s8 stage;
    f32 unit[2];
    f32 point[2];
    f32 want[2];
};

TEST_F(Levels, TrackingPointKeptReachable) {
    const PointCase cases[] = {
        {0, {968, 968}, {487.9f, 1500}, {488, 1448}},
        {0, {968, 968}, {488, 1448}, {488, 1448}},
        {8, {900, 900}, {900, 1000}, {780, 810}},
        {8, {1100, 1000}, {1100, 900}, {1230, 1050}},
        {8, {700, 900}, {900, 1000}, {900, 1000}},       // outside the barrier box
        {10, {700, 700}, {968, 1068}, {968, 968 + 190}},
        {11, {700, 968}, {900, 900}, {765, 705}},
        {11, {1300, 968}, {1000, 1000}, {1170, 1163}},
        {11, {968, 800}, {968, 950}, {968, 930}},
        {11, {968, 930}, {700, 930}, {700, 930}},        // the middle band keeps its point
    };
    PlWork* u = mech(1, 1, 0, 0, 1);
    for (const PointCase& c : cases) {
        Sys->stage_no = c.stage;
        u->obj.pos[0] = c.unit[0];
        u->obj.pos[2] = c.unit[1];
        u->em.t_point[0] = c.point[0];
        u->em.t_point[2] = c.point[1];
        t_pt_range_check(u);
        EXPECT_NEAR(u->em.t_point[0], c.want[0], 0.01f) << "stage " << int(c.stage);
        EXPECT_NEAR(u->em.t_point[2], c.want[1], 0.01f) << "stage " << int(c.stage);
    }
}

TEST_F(Levels, DomeStageRoutesAroundTheDome) {
    ObjWork dome{};
    Sys->dome_obj = &dome;
    Sys->stage_no = 2;
    PlWork* u = mech(1, 1, 983, 1300, 1);    // outside the dome
    PlWork* t = mech(0, 0, 983, 908);         // the target inside it
    u->em.target = &t->obj;
    u->em.t_point[0] = 983.0f;
    u->em.t_point[2] = 1000.0f;              // inside: bearing 0 from the centre
    t_pt_range_check(u);
    // turned by -0x2000 and put 280 from the centre
    EXPECT_NEAR(u->em.t_point[0], 983.0f - 280.0f * 0.70710677f, 0.1f);
    EXPECT_NEAR(u->em.t_point[2], 908.0f + 280.0f * 0.70710677f, 0.1f);
    Sys->dome_obj = nullptr;
}

}  // namespace
