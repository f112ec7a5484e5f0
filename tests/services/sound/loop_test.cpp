// Looped sounds: unit loop refreshes and the loudest-grunt arbitration.
#include "tests/services/sound/sound_fixture.h"

namespace {

// Checks looped sounds through the commands the driver parses and the slots kept in qs_w. Unit
// loops are started and stopped by call and refreshed by se_soft_loop when their period has
// passed; grunts push requests for each update, and zako_se_soft_loop gives a slot to the loudest
// one. The tests set the frame counter by hand because refreshes are timed by it. A send() before
// the step under test empties the queue, so the next send() shows that step alone.
class Loop : public SoundTest {
protected:
    void SetUp() override {
        // Must run first: the base set-up puts listener_camera at -1, which would undo the choice
        // made below.
        SoundTest::SetUp();
        Sys->listener_camera = 0;   // at the origin; no view: every column is 8 or 0
        define_sound(1, 26, 100);
        define_sound(1, 28, 100);
        define_sound(3, 4, 100);
        define_sound(3, 5, 100);
        for (int s = 8; s <= 11; s++) define_sound(2, s, 100);
        set_frame(1000);
    }
    static void set_frame(u32 f) { Ps2_system_work().frame_counter = f; }
};

TEST_F(Loop, StillLoopSendsNoChangeAndAMovingOneChangesAtItsRefresh) {
    ObjWork unit = make_obj(0, 0, 40, 1);
    CpSnd_pl_vo_loop_start(obj(unit), 0, 2);   // common loop, period 52
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x011A00u);
    set_frame(1052);
    // This refresh sends nothing because the unit has not moved, yet it still begins a new period.
    // The loop is next due at 1052 + 52 = 1104, so the call at 1060 stays silent although the unit
    // has moved by then.
    se_soft_loop();
    EXPECT_TRUE(send().empty());
    unit.pos[2] = 400;   // moves away
    set_frame(1060);
    se_soft_loop();
    EXPECT_TRUE(send().empty()) << "before the period has passed";
    set_frame(1104);
    se_soft_loop();
    c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].cmd, 0x09);   // change, volume only
    EXPECT_EQ(c[0].p1, 18);   // 400 units: 27/127 of 100 is 21, times 0.9
}

TEST_F(Loop, BusySlotFollowsTheNewRecordAndStopRequestsTheStopSound) {
    ObjWork a = make_obj(0, 0, 8, 0);
    ObjWork b = make_obj(0, 0, 8, 0);
    CpSnd_pl_vo_loop_start(obj(a), 1, 0);   // own bank 3, sound 4
    CpSnd_pl_vo_loop_start(obj(b), 1, 0);   // busy: no new request
    EXPECT_EQ(send().size(), 1u);
    // Both objects have unit slot 0 and ask for loop 0, so they share one record; the second start
    // only replaces its object pointer.
    EXPECT_EQ(qs_w.pl_loop[0][0].obj, obj(b));
    CpSnd_pl_vo_loop_stop(obj(b), 1, 0);
    CpSnd_pl_vo_loop_stop(obj(b), 1, 0);    // free: nothing
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data >> 8, 0x0305u);
}

TEST_F(Loop, ResumeAfterPauseRequestsEveryUnitLoopAgain) {
    ObjWork u0 = make_obj(0, 0, 8, 0);
    ObjWork u3 = make_obj(0, 0, 8, 3);
    CpSnd_pl_vo_loop_start(obj(u0), 0, 0);
    CpSnd_pl_vo_loop_start(obj(u3), 1, 3);
    send();
    CpSnd_se_pause(1);
    set_frame(2000);
    se_soft_loop();   // paused: never due
    auto c = send();
    ASSERT_EQ(c.size(), 1u);   // the stop-all
    CpSnd_se_pause(0);
    set_frame(2001);
    se_soft_loop();
    c = send();
    // One stop-all from ending the pause, then one request for each of the two loops.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].cmd & 0x08, 0);   // requests, not changes
    EXPECT_EQ(c[2].cmd & 0x08, 0);
    EXPECT_EQ(qs_w.loop_state, 0);
}

TEST_F(Loop, LoudestGruntWinsAndTheLastPushedOfEqualsWins) {
    ObjWork g1 = make_obj(0, 0, 10), g2 = make_obj(0, 0, 50), g3 = make_obj(0, 0, 10);
    CpSnd_zako_se_push(obj(g1), 0, 0);
    CpSnd_zako_se_push(obj(g2), 0, 0);
    CpSnd_zako_se_push(obj(g3), 0, 0);
    zako_se_soft_loop();
    // g1 and g3 are equally loud at 10 units and g2 is quieter at 50, so the tie goes to the later
    // push, g3.
    EXPECT_EQ(qs_w.zako_loop[0].obj, obj(g3));
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x020800u);
    // Next update only g2 asks: the slot follows it at once with a change.
    CpSnd_zako_se_reset();
    // The reset has emptied the request list; otherwise the nearer g3 would still be in it and win
    // again.
    CpSnd_zako_se_push(obj(g2), 0, 0);
    set_frame(1001);
    zako_se_soft_loop();
    EXPECT_EQ(qs_w.zako_loop[0].obj, obj(g2));
    c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].cmd, 0x09);
}

TEST_F(Loop, UpdateWithoutGruntsStopsTheGruntLoops) {
    ObjWork g = make_obj(0, 0, 10);
    CpSnd_zako_se_push(obj(g), 1, 1);
    zako_se_soft_loop();
    send();
    CpSnd_zako_se_reset();
    zako_se_soft_loop();
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x020B00u);   // stop sound 11, owner slot 0
    EXPECT_EQ(c[0].p2, 64);
    EXPECT_EQ(qs_w.zako_loop[1].rec, nullptr);
}

TEST_F(Loop, ResumeAfterPauseRequestsEveryBusyGruntSlotAgain) {
    ObjWork g[3] = {make_obj(0, 0, 10), make_obj(0, 0, 20), make_obj(0, 0, 30)};
    // The kinds are 0, 1, 0, so slots 0 and 2 play the same sound and still each get their own
    // request after the pause.
    for (int k = 0; k < 3; k++) CpSnd_zako_se_push(obj(g[k]), k, k & 1);
    zako_se_soft_loop();
    send();
    CpSnd_se_pause(1);
    CpSnd_se_pause(0);
    set_frame(1001);
    zako_se_soft_loop();
    auto c = send();
    ASSERT_EQ(c.size(), 5u);   // two stop-alls, then three requests
    for (int k = 2; k < 5; k++) EXPECT_EQ(c[size_t(k)].cmd & 0x08, 0) << k;
    EXPECT_EQ(qs_w.zako_state, 0);
}

TEST_F(Loop, The33rdGruntRequestOfAnUpdateIsDropped) {
    ObjWork g = make_obj(0, 0, 10);
    for (int i = 0; i < 33; i++) CpSnd_zako_se_push(obj(g), 0, 0);
    EXPECT_EQ(qs_w.zako_count, 32);
}

TEST_F(Loop, StopEverythingRequestsEveryStopSound) {
    ObjWork u = make_obj(0, 0, 8, 2);
    ObjWork g = make_obj(0, 0, 8);
    CpSnd_pl_vo_loop_start(obj(u), 0, 1);
    // Kind 0 ends with sound 9 of bank 2, while kind 1 ends with sound 11.
    CpSnd_zako_se_push(obj(g), 3, 0);
    zako_se_soft_loop();
    send();
    CpSnd_se_loop_stop();
    auto c = send();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].data >> 8, 0x011Cu);
    EXPECT_EQ(c[1].data >> 8, 0x0209u);
    EXPECT_EQ(qs_w.pl_loop[2][1].rec, nullptr);
    EXPECT_EQ(qs_w.zako_loop[3].rec, nullptr);
}

}  // namespace
