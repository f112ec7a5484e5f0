// Weapon round counters and their refill; the motion sounds and the combo
// window.
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"

namespace {

using Reload = FrameTest;
using MotionSounds = FrameTest;

// Overwrites the whole slot before filling it, so a second call in the same test carries nothing
// over from the weapon armed before.
void arm(PlWeaponWork& w, s16 kind, s16 rounds, s16 reload) {
    w = PlWeaponWork{};
    w.kind = kind;
    w.capacity = w.rounds = w.rounds_shown = rounds;
    w.reload_step = reload;
}

TEST_F(Reload, RechargeBringsRoundsBackOneByOne) {
    PlWork* u = mech(0);
    PlWeaponWork& w = u->weapon[0];
    arm(w, kWeaponRecharge, 10, 480);
    // Three shots in a row each add one reload step to the same timer: 3 x 480 = 1440.
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(PlWeaponCheck(u, 0), 1);
    EXPECT_EQ(w.reload_count, 1440);
    EXPECT_EQ(w.rounds, 7);
    // Count per frame: 8 once the timer is below 960, 9 below 480, 10 at 0.
    s32 frame_of[11] = {};
    // Counting from 1 makes f the number of checks done, so the timer stands at 1440 - f after
    // each pass.
    for (s32 f = 1; f <= 1440; f++) {
        const s16 before = w.rounds;
        PlReloadCheck(u);
        // Indexed by the count just reached: if two rounds came back in one frame, the skipped
        // entry would stay 0 and fail below.
        if (w.rounds != before) frame_of[w.rounds] = f;
    }
    // After 480 frames the timer is exactly 960, which is not yet below it, so the eighth round
    // needs one frame more.
    EXPECT_EQ(frame_of[8], 481);    // timer 959
    EXPECT_EQ(frame_of[9], 961);    // timer 479
    EXPECT_EQ(frame_of[10], 1440);  // timer 0
    EXPECT_EQ(w.reload_count, 0);
}

TEST_F(Reload, MagazineRefillsOnlyWhenEmpty) {
    PlWork* u = mech(0);
    PlWeaponWork& w = u->weapon[1];
    arm(w, kWeaponMagazine, 2, 5);
    EXPECT_EQ(PlWeaponCheck(u, 1), 1);
    // Ten times the reload step, so a refill that ignored the remaining round would show.
    for (s32 f = 0; f < 50; f++) PlReloadCheck(u);
    EXPECT_EQ(w.rounds, 1);   // rounds left: no refill
    EXPECT_EQ(PlWeaponCheck(u, 1), 1);
    EXPECT_EQ(w.reload_count, 5);
    EXPECT_EQ(PlWeaponCheck(u, 1), 0);   // empty: refused, nothing changes
    EXPECT_EQ(w.reload_count, 5);
    // Four checks take the timer from 5 to 1; the fifth brings the full magazine back at once.
    for (s32 f = 0; f < 4; f++) PlReloadCheck(u);
    EXPECT_EQ(w.rounds, 0);
    PlReloadCheck(u);
    EXPECT_EQ(w.rounds, 2);
    EXPECT_EQ(w.rounds_shown, 2);
    // No refill: the timer is cleared on each shot, the rounds never return.
    arm(w, kWeaponNoRefill, 1, 60);
    // A nonzero start makes the clearing by the shot visible.
    w.reload_count = 9;
    EXPECT_EQ(PlWeaponCheck(u, 1), 1);
    EXPECT_EQ(w.reload_count, 0);
    for (s32 f = 0; f < 100; f++) PlReloadCheck(u);
    EXPECT_EQ(w.rounds, 0);
}

TEST_F(MotionSounds, EveryRunEndsInsideItsList) {
    for (s32 t = 0; t < kPlSeTypes; t++) {
        const PlSeEntry* l = PlSeTbl[t];
        const s32 n = PlSeTblCount[t];
        // Must stop the test here, since an empty list would make the next line read l[-1].
        ASSERT_GT(n, 0) << t;
        EXPECT_EQ(l[n - 1].last, -1) << t;
        for (s32 i = 0; i < n; i++) EXPECT_TRUE(l[i].last == 0 || l[i].last == -1) << t << " " << i;
    }
    // Type 0's list starts with own sound 0 at frames 14 and 38.
    const PlSeEntry* l = PlSeTbl[0];
    EXPECT_EQ(l[0].bank, 1);
    EXPECT_EQ(l[0].clock, 1);
    EXPECT_EQ(l[0].number, 0);
    EXPECT_EQ(l[0].point, 14.0f);
    EXPECT_EQ(l[0].last, 0);
    EXPECT_EQ(l[1].point, 38.0f);
    EXPECT_EQ(l[1].last, -1);
}

// The trailing word keeps a search for sound 1 from also matching sound 11.
std::string common(s32 n) { return "se bank 1 sound " + std::to_string(n) + " word"; }
s32 count_prefix(const std::string& p) {
    return s32(std::count_if(g_frame_trace.begin(), g_frame_trace.end(),
                             [&](const std::string& s) { return s.rfind(p, 0) == 0; }));
}

// An entry plays when prev < point <= now, so a point is heard once even if one update jumps far
// past it, as 10 to 30 does over 14.
TEST_F(MotionSounds, EntriesFireWhenTheClockCrossesTheirPoint) {
    PlWork* u = mech(0);
    u->obj.pos[1] = 50.0f;   // dry
    // Entries with bank 0 are the common sounds, which the trace reports as bank 1.
    const PlSeEntry at14 = {0, 1, -1, 7, 14.0f}, at0 = {0, 0, -1, 8, 0.0f};
    struct Case {
        f32 prev, now;
        s32 plays;
    } cases[] = {{13.5f, 14.0f, 1}, {14.0f, 14.5f, 0}, {13.0f, 13.9f, 0}, {10.0f, 30.0f, 1}};
    for (const Case& c : cases) {
        g_frame_trace.clear();
        // The callee takes the current time first and the previous one second, the reverse of the
        // order in Case.
        pl_se_move_ck_sub(u, &at14, c.now, c.prev);
        EXPECT_EQ(count_prefix(common(7)), c.plays) << c.prev << " " << c.now;
    }
    // A 0.0 entry: the update the motion started in, once.
    g_frame_trace.clear();
    // No earlier time lies below 0.0, so equal times of 0.0 must count as a crossing, while 0.0 to
    // 1.0 must not play it again.
    pl_se_move_ck_sub(u, &at0, 0.0f, 0.0f);
    pl_se_move_ck_sub(u, &at0, 1.0f, 0.0f);
    pl_se_move_ck_sub(u, &at0, 2.0f, 1.0f);
    EXPECT_EQ(count_prefix(common(8)), 1);
}

TEST_F(MotionSounds, OwnStepInWaterSplashes) {
    PlWork* u = mech(0);
    const PlSeEntry step0 = {1, 1, -1, 0, 1.0f}, step10 = {1, 1, -1, 10, 1.0f}, other = {1, 1, -1, 3, 1.0f};
    struct Case {
        const PlSeEntry* e;
        f32 y;
        u16 flags;
        s32 splashes;
    } cases[] = {
        {&step0, -1.0f, 0, 1}, {&step10, -1.0f, 0, 1}, {&other, -1.0f, 0, 0},
        {&step0, -1.0f, 0x200, 0},   // swimming
        {&step0, 5.0f, 0, 0},        // dry
    };
    for (const Case& c : cases) {
        u->obj.pos[1] = c.y;
        u->act_flags = c.flags;
        g_frame_trace.clear();
        // The clock crosses 1.0 in every case, so only the sound number, height and flags decide
        // the splash.
        pl_se_move_ck_sub(u, c.e, 1.0f, 0.5f);
        EXPECT_EQ(count_prefix(common(29)), c.splashes) << int(c.e->number) << " " << c.y;
    }
}

TEST_F(MotionSounds, RunsWalkFromTheMotionsStart) {
    PlWork* u = mech(0);
    u->obj.pos[1] = 50.0f;
    // 0xff means no cue, which leaves the lower body's run as the sole source of sound.
    u->se_cue_u = 0xff;
    u->se_cue_l = 3;   // the boost roar: common 11 at frame 1
    u->mot_l.key_time_prev = 0.5f;
    u->mot_l.key_time = 1.0f;
    g_frame_trace.clear();
    PlSeMoveCheck(u);
    EXPECT_EQ(count_prefix(common(11)), 1);
    // The times still cross frame 1, so the silence comes from the cue alone.
    u->se_cue_l = 0xff;
    g_frame_trace.clear();
    PlSeMoveCheck(u);
    EXPECT_EQ(count_prefix("se bank"), 0);
}

TEST_F(MotionSounds, ComboWindowIsHalfOpen) {
    PlWork* u = mech(0);
    u->cmd = 0x1;
    // The two clocks differ so that the results show which one a call reads.
    u->mot_u.key_time = 10.0f;
    u->mot_l.elapsed = 4.0f;
    EXPECT_EQ(PlComboSwCk(u, 0, 5.0f, 12.0f, 0x1), 1);
    EXPECT_EQ(PlComboSwCk(u, 0, 5.0f, 10.0f, 0x1), 0);   // clock equal to `to`
    // With both ends equal the window is empty, even for a clock exactly on it.
    EXPECT_EQ(PlComboSwCk(u, 0, 10.0f, 10.0f, 0x1), 0);
    EXPECT_EQ(PlComboSwCk(u, 0, 5.0f, 12.0f, 0x2), 0);
    // The lower time 4.0 equals the window's start, which is included; without the 0x80 bit the
    // next call does not go by that time.
    EXPECT_EQ(PlComboSwCk(u, 0x81, 4.0f, 5.0f, 0x1), 1);   // the lower time
    EXPECT_EQ(PlComboSwCk(u, 0x01, 4.0f, 5.0f, 0x1), 0);
}

}  // namespace
