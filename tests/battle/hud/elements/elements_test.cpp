// The HUD elements' own rules, driven through the move list of the cockpit
// (WorkMove(4)) on clean records: slide, close, clock, gauges and alarm,
// weapon bars, tactic, information lines, words, faces, warnings, radar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

// Each test spawns elements into move list 4, lets one update run their init, writes by hand the
// player, system and sound fields that the battle would write, then steps the list and reads the
// records back. The fixture rebuilds that shared state before each test and collects trace lines,
// from which voices and beeps are counted. The four functions declared here are pure value checks
// called without any element. The lock-on tests extend the same fixture with a camera and a target
// and step list 2 instead, and the last test reads the position table alone.
s32 cock_hundredths(s32 time_frames);
f32 cock_ammo_frac(const PlWeaponWork& wp, s32 threshold, s8* warn);
s32 cock_gauge_width(s32 value, s32 full, s32 span);
void cock_radar_blip(const f32* p, f32* dx, f32* dy, f32* size);

namespace {

// Emptied in SetUp and nowhere else, so a count taken late in a test covers all of its updates.
std::vector<std::string> g_trace;
void sink(TraceKind, const char* text) { g_trace.push_back(text); }

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        SystemWorkInit();
        PlayerWorkInit();
        WorkInitAll();
        std::memset(&qs_w, 0, sizeof qs_w);
        // The memset leaves 0 here, which would read as a mouth shape: the face test stores 2 as
        // lip-sync data and expects mouth 2 at once. With -1 the channel gives no shape and the
        // window moves the mouth itself.
        for (auto& c : qs_w.ch) c.mouth = -1;
        g_trace.clear();
        kx_trace_sink = sink;
        kx_trace_update_end = nullptr;
        Sys2->local_slot = 0;
        Sys2->pl_side[0] = 0;
        Sys->side_humans[0] = 1;
        // -1 marks an empty entry of the information list; 0 and up are line numbers.
        for (s16& n : Sys->info_no) n = -1;
        PlWork* u = pl_work(0);
        u->obj.alive = 1;
        u->cfg.team = 0;
        u->cfg.sub_kind = 0;
        // Real and shown vital start equal, so the shown value stays still until a test changes
        // the real one.
        u->obj.vital_max = u->obj.vital = u->obj.vital_shown = 600;
        // 4000 is the full boost, at which the gauge hides itself.
        u->boost = 4000;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // Steps list 4 alone: no unit or battle code runs, so a field such as vital or boost keeps
    // what the test wrote. The first update after a spawn is spent on the element's init.
    static void update(int n = 1) {
        for (int i = 0; i < n; i++) WorkMove(4);
    }
    static ObjWork* element(s32 type, s32 param = 0) {
        ObjWork* w = cock_spawn(type, param);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static int live_elements() {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) n++;
        return n;
    }
    // Compares the whole line, not a part of it, so the expected text must match the trace format
    // exactly.
    static int count(const std::string& s) {
        int n = 0;
        for (const auto& l : g_trace) n += l == s;
        return n;
    }
};

// ---- framework ---------------------------------------------------------------------------

TEST_F(Hud, SetsByScreen) {
    // The first two rows call the same function and differ only in the human count of side 0,
    // which picks between the full set and the three types of a battle without a human. The type
    // lists are compared in order, so a changed spawn order fails as well as a lost element.
    struct Case {
        void (*set)();
        s8 humans;
        std::vector<int> types;   // in list order (the last spawned first)
    } cases[] = {
        {CockpitSet, 1, {13, 10, 10, 10, 10, 9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {CockpitSet, 0, {31, 21, 16}},
        {DualCockSet, 2, {27, 25, 25, 25, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16}},
    };
    for (const Case& c : cases) {
        // Empties list 4 first, or the elements of the case before would be counted with the new
        // ones.
        WorkInitAll();
        Sys->side_humans[0] = c.humans;
        c.set();
        std::vector<int> got;
        for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) {
            got.push_back(w->type);
            EXPECT_EQ(w->kind, OBJ_COCKPIT);
            EXPECT_EQ(w->move, cock_move);
        }
        EXPECT_EQ(got, c.types);
    }
}

TEST_F(Hud, SlideInOverTwentyUpdatesAndOutAtTheBattleEnd) {
    ObjWork* t = element(0);        // 0.08: 256 pixels
    ObjWork* g = element(5);        // -0.12
    ObjWork* b = element(4);        // no slide
    update();                       // init
    update();                       // main: the slide starts
    // The first main update puts the element at its full amount without moving it. From there each
    // update takes off a twentieth: 0.08 / 20 = 0.004, so ten updates leave 0.04 and twenty leave
    // about 0.
    EXPECT_FLOAT_EQ(cock_work(t)->slide, 0.08f);
    EXPECT_FLOAT_EQ(cock_work(g)->slide, -0.12f);
    update(10);
    EXPECT_NEAR(cock_work(t)->slide, 0.04f, 1e-6);
    update(10);
    EXPECT_NEAR(cock_work(t)->slide, 0.0f, 1e-6);   // in place after 20 updates
    update();
    // One update past the twentieth the slide is compared exactly: the small remainder of the
    // float steps must be gone, and step2 is 2.
    EXPECT_EQ(cock_work(t)->slide, 0.0f);
    EXPECT_EQ(t->step2, 2);
    EXPECT_EQ(b->step2, 0);        // a type without slide keeps step_b alone
    // Battle end: out over 20 updates once result_disp is above 0, the list empty.
    Sys->result = 1;
    Sys2->progress = 109;
    Sys->result_disp = 1;
    // A line is put in the list by hand to show that the battle end empties it.
    Sys->info_no[0] = 5;
    update(20);
    EXPECT_NEAR(cock_work(t)->slide, 0.08f, 1e-6);
    EXPECT_EQ(Sys->info_no[0], -1);
    // Five more updates must not push the element past its full amount.
    update(5);
    EXPECT_NEAR(cock_work(t)->slide, 0.08f, 1e-6);
    // result_disp 2: every element gone two updates later.
    Sys->result_disp = 2;
    // After these two updates the records stand in PHASE_ERASE but are still linked in the list;
    // the third update takes them out. Code that walks the list in between still meets them.
    update(2);
    EXPECT_EQ(live_elements(), 3);   // erased in the second update after
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) EXPECT_EQ(w->phase, PHASE_ERASE);
    update();
    EXPECT_EQ(live_elements(), 0);
}

TEST_F(Hud, FaceWindowsWaitForTheirFace) {
    FaceSet1();
    update(3);
    // This loop would also pass on an empty list; the count of one main window further down rules
    // that out.
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) EXPECT_EQ(w->phase, PHASE_INIT);
    Sys->face_no[0] = 3;
    update();
    int mains = 0;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) mains += w->phase == PHASE_MAIN;
    EXPECT_EQ(mains, 1);   // the operator window still waits for its side's face
}

// ---- counters ------------------------------------------------------------------------------

TEST_F(Hud, ClockHundredths) {
    // Only the frames within the second count, so 60 * 12 + 59 gives the same 99 as 59. The last
    // frame has to read 99, where a plain 59 * 100 / 60 would cut to 98.
    const int cases[][2] = {{59, 99}, {30, 50}, {0, 0}, {60 * 12 + 59, 99}, {1, 1}};
    for (auto& c : cases) EXPECT_EQ(cock_hundredths(c[0]), c[1]) << c[0];
}

TEST_F(Hud, VitalFollowsOneUnitAFrame) {
    element(2);
    update();
    pl_work(0)->obj.vital = 597;
    // Two steps from 600 give 598. The five that follow are more than the one still needed, which
    // shows that the value stops at 597 and does not run past it.
    update(2);
    EXPECT_EQ(pl_work(0)->obj.vital_shown, 598);
    update(5);
    EXPECT_EQ(pl_work(0)->obj.vital_shown, 597);
}

TEST_F(Hud, WeaponBarFractions) {
    // A kind 1 bar is measured in charge time. In the first row 3 shots of 60 make 180; the shot
    // in hand gives 60, and of the 100 left to wait 40 belong to the next shot, which is thus 20
    // charged: 80 / 180 = 0.444. A kind 0 bar shows the magazine, 15 / 30 = 0.5, and once empty
    // the reload, (100 - 25) / 100 = 0.75. Zero capacity or a zero reload step must give 0, not a
    // division by zero.
    struct Case {
        PlWeaponWork w;
        // The warning comes when fewer shots than this are in hand, 2 against 3 in the third row.
        // An empty weapon with a capacity warns even at threshold 0.
        s32 threshold;
        f32 frac;
        s8 warn;
    } cases[] = {
        {{1, 3, 1, 1, 60, 100}, 0, 0.4444444f, 0},      // recharge: shots in hand plus the one charging
        {{1, 3, 3, 3, 60, 0}, 0, 1.0f, 0},              // full
        {{1, 4, 2, 2, 60, 0}, 3, 0.75f, 1},             // below the low threshold
        {{0, 30, 0, 0, 100, 25}, 0, 0.75f, 1},          // magazine reloading: the bar refills
        {{0, 30, 15, 15, 100, 0}, 0, 0.5f, 0},
        {{0, 30, 0, 0, 0, 25}, 0, 0.0f, 1},             // reload step 0
        {{0, 0, 0, 0, 100, 0}, 0, 0.0f, 0},             // capacity 0
        {{1, 0, 1, 1, 60, 10}, 0, 0.0f, 0},       // capacity 0
        {{1, 3, 0, 0, 60, 10}, 0, 50.0f / 180.0f, 1},   // dry: the shot charging
    };
    for (const Case& c : cases) {
        // Starts at a value that is never expected, so a path that forgets to write the warning
        // fails.
        s8 warn = 7;
        EXPECT_NEAR(cock_ammo_frac(c.w, c.threshold, &warn), c.frac, 1e-5) << c.w.kind << " " << c.w.capacity;
        EXPECT_EQ(warn, c.warn) << c.w.kind << " " << c.w.capacity;
    }
}

TEST_F(Hud, BoostGaugeHiddenWhenFullOrOnAutoPilot) {
    ObjWork* w = element(4);
    update();
    struct Case {
        s16 boost;
        s8 auto_pilot;
        // 0 asks for no drawing, 2 for the gauge to be drawn.
        u8 req;
    } cases[] = {{4000, 0, 0}, {3000, 0, 2}, {3000, 1, 0}};
    for (const Case& c : cases) {
        pl_work(0)->boost = c.boost;
        pl_work(0)->auto_pilot = c.auto_pilot;
        update();
        EXPECT_EQ(w->trans_req, c.req) << c.boost << " " << int(c.auto_pilot);
        // The shown boost must follow in the hidden cases too, so the gauge is up to date when it
        // appears again.
        EXPECT_EQ(pl_work(0)->boost_shown, c.boost);
    }
}

TEST_F(Hud, FiveTacticPressesComeBackAndTheBandFades) {
    Sys2->side_cpu_need[0] = 1;
    ObjWork* w = element(13);
    update();
    Sys->team_tactic[0] = 2;
    for (int i = 0; i < 5; i++) {
        // The element clears the button when it takes the press, so it has to be set again for
        // each one.
        pl_work(0)->disp_button = 1;
        update();
        EXPECT_EQ(pl_work(0)->disp_button, 0);
    }
    // Each press moves one tactic on, and five presses from 2 end at 2 again.
    EXPECT_EQ(Sys->team_tactic[0], 2);
    EXPECT_NEAR(w->scale[0], 0.5f, 1e-5);   // 0.1 an update
    update(5);
    EXPECT_FLOAT_EQ(w->scale[0], 1.0f);
    // The fifth press is now 5 + 114 = 119 updates old and the band still stands full. The ten
    // updates after that take it down by 0.1 each.
    update(114);
    EXPECT_FLOAT_EQ(w->scale[0], 1.0f);
    update(10);
    EXPECT_NEAR(w->scale[0], 0.0f, 1e-5);
}

// ---- team gauges ---------------------------------------------------------------------------

TEST_F(Hud, GaugeFallsByFiveAndRisesAtOnce) {
    element(5);
    update();
    Sys->gauge[0] = {600, 600, 600};
    Sys->gauge[1] = {600, 600, 600};
    Sys->gauge[0].gauge_now = 588;
    std::vector<s16> shown;
    for (int i = 0; i < 5; i++) {
        update();
        shown.push_back(Sys->gauge[0].gauge_shown);
    }
    // The fall does not stop at the target: 590 is still above 588, so a whole step of 5 goes to
    // 585. The next update finds the shown value too low and, since a rise is immediate, sets it
    // to 588.
    EXPECT_EQ(shown, (std::vector<s16>{595, 590, 585, 588, 588}));
    Sys->gauge[0].gauge_now = 599;
    update();
    EXPECT_EQ(Sys->gauge[0].gauge_shown, 599);
}

// A side that lost has a gauge below zero while the HUD still draws.
TEST_F(Hud, GaugeWidthHeldToTheFullRange) {
    // Columns are value, full, span and expected width: 300 * 256 / 600 = 128. Values outside the
    // range are held to 0 or the span, and a full value of 0 or less gives width 0.
    const int cases[][4] = {{600, 600, 256, 256}, {300, 600, 256, 128}, {-40, 600, 256, 0},
                            {700, 600, 256, 256}, {10, 0, 256, 0},      {10, -5, 256, 0}};
    for (auto& c : cases) EXPECT_EQ(cock_gauge_width(c[0], c[1], c[2]), c[3]) << c[0] << "/" << c[1];
}

TEST_F(Hud, LowGaugeAlarm) {
    ObjWork* w = element(5);
    update();
    Sys->language = 2;
    Sys->side_face[0] = 4;
    // A quarter of 1001 is 250.25, so 251 lies just above it and must stay quiet, while the 250
    // set below raises the alarm.
    Sys->gauge[0] = {1001, 251, 251};
    Sys->gauge[1] = {1001, 1001, 1001};
    update();
    EXPECT_EQ(Sys->info_no[0], -1);
    Sys->gauge[0].gauge_now = Sys->gauge[0].gauge_shown = 250;
    qs_w.ch[0].status = 1;   // the channel busy: nothing, and the timer does not run
    update(3);
    EXPECT_EQ(Sys->info_no[0], -1);
    qs_w.ch[0].status = 0;
    update();
    // The line number depends on the language, here 2: 520 + 20 = 540.
    EXPECT_EQ(Sys->info_no[0], 520 + 10 * 2 + 0);
    EXPECT_EQ(Sys->face_expr, 5);
    EXPECT_EQ(count("ope_voice_set1 event 0"), 1);
    EXPECT_EQ(cock_work(w)->own_warn_timer, 1200);
    // These updates bring the timer down to 1. The next one brings it to 0 without a word, and the
    // one after finds it at 0 and speaks again, so a gauge that stays low repeats its line every
    // 1201 updates.
    update(1199);
    EXPECT_EQ(count("ope_voice_set1 event 0"), 1);
    update();
    EXPECT_EQ(count("ope_voice_set1 event 0"), 1);
    update();
    EXPECT_EQ(count("ope_voice_set1 event 0"), 2);
}

// ---- information lines ---------------------------------------------------------------------

TEST_F(Hud, InformationListPushesAndClears) {
    element(7);
    update();
    for (int i = 0; i < 5; i++) info_param1_set(u16(4 + i));
    EXPECT_EQ(Sys->info_no[0], 8);
    // New lines enter at entry 0 and move the others down. Pushing 4 to 8 into four entries leaves
    // 8, 7, 6, 5.
    EXPECT_EQ(Sys->info_no[3], 5);   // the oldest (4) pushed out
    update();
    EXPECT_EQ(cock_work(WorkMoveHead[4])->info_count, 4);
    // With the update above this makes 479. The 480th empties all four entries together rather
    // than one by one.
    update(478);
    EXPECT_EQ(Sys->info_no[0], 8);
    update();
    for (int e = 0; e < 4; e++) EXPECT_EQ(Sys->info_no[e], -1);
}

TEST_F(Hud, HitsKillsAndLosses) {
    PlWork* me = pl_work(0);
    PlWork* foe = pl_work(1);
    PlWork* mate = pl_work(2);
    foe->obj.alive = mate->obj.alive = 1;
    foe->cfg.team = foe->obj.team = 1;
    mate->cfg.team = mate->obj.team = 0;
    foe->cfg.slot = 1;
    mate->cfg.slot = 2;
    foe->obj.vital = 100;
    foe->obj.last_attacker = &me->obj;
    // No element is needed here: the call itself reads the victim's vital, its last attacker and
    // the teams, seen from local slot 0, and writes the list at once. A hit that leaves vital
    // above 0 gives 256 plus the victim's slot.
    info_param0_set(&foe->obj);
    info_param0_set(&foe->obj);               // again within 120 frames: no line
    EXPECT_EQ(Sys->info_no[0], 256 + 1);
    EXPECT_EQ(Sys->info_no[1], -1);
    // Ends the wait by hand in place of 120 updates, so the same hit makes a second line and the
    // first moves to entry 1.
    Sys->info_timer[2] = 0;
    info_param0_set(&foe->obj);
    EXPECT_EQ(Sys->info_no[1], 257);
    foe->obj.vital = 0;                       // destroyed by me: line 11
    info_param0_set(&foe->obj);
    // The line of a kill follows the victim's team, 2 * team + 5, which is 7 for team 1. A lost
    // teammate uses 2 * team + 4, which is 4 for team 0.
    EXPECT_EQ(Sys->info_no[0], 2 * 1 + 5);
    EXPECT_EQ(count("pi_voice_set slot 0 event 11"), 1);
    mate->obj.vital = 0;                      // my teammate lost to someone else: line 14
    mate->obj.last_attacker = &foe->obj;
    info_param0_set(&mate->obj);
    EXPECT_EQ(Sys->info_no[0], 0 * 2 + 4);
    EXPECT_EQ(count("pi_voice_set slot 0 event 14"), 1);
    me->obj.vital = 0;                        // my own destruction: nothing
    me->obj.last_attacker = &foe->obj;
    const s16 before = Sys->info_no[0];
    info_param0_set(&me->obj);
    EXPECT_EQ(Sys->info_no[0], before);
    foe->obj.info_msg = 60;                   // past the name rows: the usual line
    foe->obj.vital = 0;
    info_param0_set(&foe->obj);
    EXPECT_EQ(Sys->info_no[0], 7);
    foe->obj.info_msg = 7;
    info_param0_set(&foe->obj);
    // A message number within the name rows replaces the usual line: 50 + 7 = 57.
    EXPECT_EQ(Sys->info_no[0], 57);
}

// ---- words --------------------------------------------------------------------------------

TEST_F(Hud, StartWordZoomsInAndLeavesWithTheOpening) {
    // Must be set before the word runs, since the start word dies as soon as the opening is over.
    Sys->opening = 1;
    CockMojiSet(0, 0);
    ObjWork* w = WorkMoveHead[4];
    EXPECT_EQ(w->kind, OBJ_OVERLAY);
    update();
    update();
    EXPECT_NEAR(w->scale[0], 3.9f, 1e-5);
    // Starts at 1 because the second update above already made the first zoom step. The limit of
    // 60 ends the loop should the zoom never finish.
    int n = 1;
    while (w->step == 1 && n < 60) {
        update();
        n++;
    }
    EXPECT_EQ(n, 31);   // 4.0 down by 0.1 in floats: 31 updates
    EXPECT_FLOAT_EQ(w->scale[0], 1.0f);
    update(5);
    EXPECT_EQ(w->phase, PHASE_MAIN);
    Sys->opening = 0;
    update();
    EXPECT_EQ(w->phase, PHASE_DIE);
}

// ---- faces --------------------------------------------------------------------------------

TEST_F(Hud, FaceShowsWhileTheLinePlaysAndTheMouthNeverRepeats) {
    // Both faces are chosen before the windows are made, so that a single update takes them
    // through init.
    Sys->face_no[0] = 2;
    Sys->side_face[0] = 9;
    FaceSet1();
    ObjWork* pilot = nullptr;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->type == 14) pilot = w;
    update();
    Sys->face_state = 2;
    // The pilot window follows sound channel 1: it is drawn while the channel is busy and goes
    // back to step 0 when the channel falls silent.
    qs_w.ch[1].status = 1;
    s16 last = -1;
    int changes = 0;
    for (int i = 0; i < 64; i++) {
        update();
        EXPECT_EQ(pilot->trans_req, 2);
        const s16 m = cock_work(pilot)->mouth;
        if (m != last && last >= 0) {
            changes++;
            EXPECT_EQ((cock_work(pilot)->mouth_ctr & 7), 0);
        }
        last = m;
    }
    // The mouth may change once in 8 updates, so 64 updates hold 8 chances. A repeated shape would
    // not count as a change and would leave fewer than 8.
    EXPECT_EQ(changes, 8);
    qs_w.ch[1].mouth = 2;   // lip-sync data
    // Lip-sync data takes over on the very next update, without waiting for the eighth.
    update();
    EXPECT_EQ(cock_work(pilot)->mouth, 2);
    qs_w.ch[1].status = 0;
    update();
    EXPECT_EQ(Sys->face_state, 0);
    EXPECT_EQ(pilot->step, 0);
}

// ---- warnings -----------------------------------------------------------------------------

TEST_F(Hud, DryWeaponBlinksThenComesBackOnAFire) {
    ObjWork* w = element(6);
    update();
    PlWork* u = pl_work(0);
    u->weapon[0] = {0, 30, 0, 0, 100, 0};
    u->weapon[1] = {2, 0, 0, 0, 0, 0};        // kind 2: never warned
    int shown = 0, frames = 0;
    // The first pass runs whatever step the init left. After it the loop ends at step 2, where the
    // warning is hidden.
    for (; frames < 400 && (frames == 0 || w->step != 2); frames++) {
        update();
        shown += cock_work(w)->empty_shown[0];
    }
    EXPECT_EQ(frames, 1 + 256 + 1);   // start, 8 blinks of 32, the hide
    // The word is lit for half of each blink, 16 of 32 updates.
    EXPECT_EQ(shown, 8 * 16);
    EXPECT_EQ(w->step2, 0);
    // An attack with the empty weapon brings the word back in the same update. The count below
    // covers the whole test, so it also shows that the first warning made no voice of its own.
    u->act_flags = 1;
    u->atk_kind = 1;
    update();
    EXPECT_EQ(w->step, 1);
    EXPECT_EQ(cock_work(w)->empty_word[0], 1);
    EXPECT_EQ(count("pi_voice_set slot 0 event 10"), 1);
}

TEST_F(Hud, AreaWarningBlinksThenStays) {
    ObjWork* w = element(8);
    update();
    pl_work(0)->area_over = 1;
    // One update to start and 8 blinks of 32, the same 257 as in the weapon test. Where the
    // weapon's word then hides, this one stays lit until the unit is back inside.
    update(257);
    update(40);
    EXPECT_EQ(cock_work(w)->area_shown[0], 1);
    EXPECT_EQ(w->trans_req, 2);
    pl_work(0)->area_over = 0;
    update();
    EXPECT_EQ(cock_work(w)->area_shown[0], 0);
}

TEST_F(Hud, ShellFromTheRightLightsMarkerOneAndItsLabelBeepsAnUpdateLater) {
    // The whole set is spawned rather than two single elements, because the delay checked here
    // comes from the order of markers and labels in the list.
    CockpitSet();
    ObjWork* marker = nullptr;
    ObjWork* label = nullptr;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) {
        if (w->type == 9 && w->param[0] == 1) marker = w;
        if (w->type == 10 && w->param[0] == 1) label = w;
    }
    ASSERT_TRUE(marker && label);
    update();
    pl_work(0)->danger_dir = 0x08;   // right
    update();
    EXPECT_EQ(marker->step, 1);
    const CockWork* c = cock_work(marker);
    EXPECT_FLOAT_EQ(c->approach[3], -0.1403f);
    update();
    EXPECT_EQ(lock_moji[1], 1);
    EXPECT_NEAR(c->approach[3], -0.1403f - 0.016f, 1e-5);
    EXPECT_EQ(label->step, 0);       // the label moved before the marker
    // Marks the end of the trace so far, so the beep has to come from the one update that follows.
    const size_t before = g_trace.size();
    update();
    EXPECT_EQ(label->step, 1);       // one update later: the beep of the right side
    bool beep = false;
    for (size_t i = before; i < g_trace.size(); i++) beep |= g_trace[i].rfind("se bank", 0) == 0;
    EXPECT_TRUE(beep);
    update(2);
    EXPECT_EQ(marker->step, 2);
    // The approach moves by 0.016 an update. Four steps from -0.1403 would reach -0.2043, so the
    // last is held at -0.1969 and the marker goes on to step 2.
    EXPECT_FLOAT_EQ(c->approach[3], -0.1969f);
    update(15);
    EXPECT_NEAR(marker->scale[0], 1.6f, 1e-5);
    update(15);
    // The scale grows by 0.04 for 15 updates to 1.6 and shrinks back as long. The tolerance allows
    // one such step.
    EXPECT_NEAR(marker->scale[0], 1.0f, 0.041f);
    pl_work(0)->danger_dir = 0;
    update();
    EXPECT_EQ(marker->step, 3);
}

// ---- radar -----------------------------------------------------------------------------------

TEST_F(Hud, RadarBlips) {
    struct Case {
        // An offset as side, height and depth. The radar reaches 600: 300 / 600 = 0.5, and the
        // side is mirrored. Anything farther out is brought to length 1 in its direction, so (900,
        // 1200) of length 1500 gives -0.6 and 0.8. Height changes only the size, from 0.2 to 1.0
        // with 0.6 at the player's level.
        f32 p[3];
        f32 dx, dy, size;
    } cases[] = {
        {{0, 0, 300}, 0, 0.5f, 0.6f},          // halfway out
        {{0, 0, 1200}, 0, 1.0f, 0.6f},         // on the rim
        {{-600, 500, 0}, 1.0f, 0, 1.0f},       // high above: full size
        {{0, -700, 300}, 0, 0.5f, 0.2f},       // far below: a fifth
        {{900, 0, 1200}, -0.6f, 0.8f, 0.6f},   // rim in its direction
    };
    for (const Case& c : cases) {
        f32 dx, dy, s;
        cock_radar_blip(c.p, &dx, &dy, &s);
        EXPECT_NEAR(dx, c.dx, 1e-5);
        EXPECT_NEAR(dy, c.dy, 1e-5);
        EXPECT_NEAR(s, c.size, 1e-5);
    }
}

}  // namespace

// ---- lock-on marker --------------------------------------------------------------------------

#include "battle/cock_lock.h"
#include "world/camera_work.h"

namespace {

class LockOn : public Hud {
protected:
    // Belongs to the work pool: WorkInitAll makes it stale, and make() has to run again before it
    // is used.
    ObjWork* marker = nullptr;
    void SetUp() override {
        // Has to come first, since it resets the player records that the lines below fill in.
        Hud::SetUp();
        std::memset(CameraWork[0].view, 0, sizeof CameraWork[0].view);
        for (int i = 0; i < 4; i++) CameraWork[0].view[i][i] = 1.0f;   // looking along -z from the origin
        PlWork* t = pl_work(1);
        t->obj.alive = 1;
        t->obj.phase = PHASE_MAIN;
        t->cfg.team = 1;
    }
    // Stores the marker in a member instead of returning it, because ASSERT_NE can only be used in
    // a function that returns void.
    void make(u8 type) {
        pl_work(0)->cfg.unit_type = type;
        marker = RockOnSet(pl_work(0));
        ASSERT_NE(marker, nullptr);
        WorkMove(2);   // init
    }
    // Holds slot 1 at a point of the sight plane (x, y at depth 0.2001).
    static void hold(f32 x, f32 y) {
        PlWork* u = pl_work(0);
        u->lock_target = &pl_work(1)->obj;
        // Undoes the perspective: a point 100 in front of the camera at x / 0.2001 * 100 falls on
        // x in the sight plane. For x = 0.03 that is about 15 units to the side.
        u->lock_point[0] = x / 0.2001f * 100.0f;
        u->lock_point[1] = y / 0.2001f * 100.0f;
        u->lock_point[2] = -100.0f;
        u->lock_point[3] = 1.0f;
    }
};

}  // namespace

// Any owner's circle moves 0.006 an update (a Brontar's too) and locks once
// it reaches the sight and the zoom is done.
TEST_F(LockOn, CircleSpeedAndLock) {
    for (u8 type : {u8(0x00), u8(0x22)}) {
        WorkInitAll();
        // The target and lock of the type before are cleared by hand, so the second type starts
        // from the same state.
        pl_work(0)->lock_target = nullptr;
        pl_work(0)->lock_state = 0;
        make(type);
        WorkMove(2);                      // no target: the sight at the centre
        hold(0.03f, 0.0f);
        std::vector<f32> xs;
        std::vector<s8> states;
        for (int i = 0; i < 8; i++) {
            WorkMove(2);
            xs.push_back(pl_work(0)->circle_x);
            states.push_back(pl_work(0)->lock_state);
        }
        EXPECT_NEAR(xs[0], 0.006f, 1e-5) << int(type);
        EXPECT_NEAR(xs[1], 0.012f, 1e-5) << int(type);
        EXPECT_NEAR(xs[4], 0.03f, 1e-5) << int(type);
        // The circle needs 0.03 / 0.006 = 5 updates, and the zoom of a new target also reaches 1.0
        // on its fifth, so both conditions are met together and the lock comes in the fifth entry.
        EXPECT_EQ(states, (std::vector<s8>{0, 0, 0, 0, 1, 1, 1, 1})) << int(type);
        EXPECT_FLOAT_EQ(rock_on_work(marker)->circle_speed, 0.006f);
    }
}

TEST_F(LockOn, NeverLocksOutsideTheScreenBox) {
    make(0);
    WorkMove(2);
    hold(0.3f, 0.0f);
    // 60 updates at 0.006 could carry the circle 0.36, well past the target at 0.3, so it is the
    // box edge at 0.15 that holds it. One step past the edge is allowed.
    for (int i = 0; i < 60; i++) {
        WorkMove(2);
        EXPECT_LE(pl_work(0)->circle_x, 0.15f + 0.006f);
        EXPECT_EQ(pl_work(0)->lock_state, 0);
    }
    hold(0.0f, 0.2f);
    for (int i = 0; i < 60; i++) WorkMove(2);
    EXPECT_EQ(pl_work(0)->lock_state, 0);
}

TEST_F(LockOn, ZoomOfANewTarget) {
    make(0);
    WorkMove(2);
    hold(0.0f, 0.0f);
    std::vector<f32> scale;
    for (int i = 0; i < 6; i++) {
        WorkMove(2);
        scale.push_back(rock_on_work(marker)->elem_scale[0][0]);
    }
    // The zoom stands at 2.5 for two updates, then loses 0.5 an update until 1.0. These values are
    // exact in floats, so the lists can be compared directly.
    EXPECT_EQ(scale, (std::vector<f32>{2.5f, 2.5f, 2.0f, 1.5f, 1.0f, 1.0f}));
}

// Every weapon line of both layouts (one screen: label, icon, three digits;
// split screen, per player: icon, three digits) keeps its icon, label and
// digits apart, so the count reads beside the icon; each on the screen.
TEST(HudLayout, WeaponLinesKeepIconsOffTheirDigits) {
    struct Line {
        int first, slots;   // the line's first slot; slots of icon/label before the digits
    };
    const Line lines[] = {{52, 2}, {57, 2}, {62, 2},                            // one screen
                          {67, 1}, {71, 1}, {75, 1}, {79, 1}, {83, 1}, {87, 1}};  // split
    // Both corners belong to the box, so two boxes that share a single row or column of pixels
    // already overlap.
    auto overlap = [](int a, int b) {
        const auto& p = cock_pos_tbl[a];
        const auto& q = cock_pos_tbl[b];
        return p[0][0] <= q[1][0] && q[0][0] <= p[1][0] && p[0][1] <= q[1][1] && q[0][1] <= p[1][1];
    };
    for (const Line& l : lines) {
        // Three digits follow the icon and label: the line at 52 covers slots 52 to 56. Only slots
        // of the same line are compared with each other.
        const int end = l.first + l.slots + 3;
        for (int a = l.first; a < end; a++) {
            const auto& p = cock_pos_tbl[a];
            // The right and bottom corners are themselves drawn, so they must stay below 640 and
            // 224, not equal them.
            EXPECT_TRUE(p[0][0] >= 0 && p[1][0] < 640 && p[0][1] >= 0 && p[1][1] < 224) << "slot " << a;
            for (int b = a + 1; b < end; b++) EXPECT_FALSE(overlap(a, b)) << "slots " << a << " and " << b;
        }
    }
}
