// Type 0x10 in the duel: the chest-then-body turn and the chest tilt ramp of
// the main beam, its 20-update charge and the four beams forward or (target
// beyond a quarter turn) backward, the click with fewer than four rounds, the
// sub beam, the return into the hover on a held lever; the stance four-beam
// shot; the ground strike's speed keys and hover loop; action 3; the tables.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl10.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_move.h"
#include "unit/pl_work.h"

namespace {

struct Rec : duel::BodyRec {
    s32 chest_yaw, chest_pitch, yaw, target_dir;
    s8 hover_hold;
    u16 act_flags;
    f32 dist;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.chest_yaw = u->chest_yaw;
    r.chest_pitch = u->chest_pitch;
    r.yaw = u->obj.ang[1] & 0xffff;
    r.target_dir = u->target_dir;
    r.hover_hold = u->hover_hold;
    r.act_flags = u->act_flags;
    r.dist = duel::flat_distance(u, pl_work(1));
    return r;
}

struct Type10Run : duel::RecRun<Rec> {
    Type10Run(f32 distance, s32 side = 0) : RecRun(0x10, distance, side, rec_of) {}
    // The sight is not built: the lock and the search point are held on the
    // dummy (`rise` above it) right before the units move.
    void aim_at_dummy(u32 last, f32 rise = 0.0f) {
        for (u32 n = duel::kRecord; n <= last; n++)
            d.config.calls.push_back({n, HarnessPoint::kUnitMove, [rise] {
                                          duel::hold_lock(rise);
                                          PlWork* u = pl_work(0);
                                          for (int i = 0; i < 4; i++) u->search_pos[i] = u->lock_point[i];
                                      }});
    }
    s32 count_lines(const std::string& s) const { return s32(d.lines(s).size()); }
    // KX_DUEL_DUMP prints the records.
    void dump() const {
        if (!std::getenv("KX_DUEL_DUMP")) return;
        for (const Rec& x : recs)
            std::printf("%u m %d/%d a %u/%u mot %d/%d %.1f b%d sp %.3f c %d/%d cy %d cp %d yaw %04x hh %d act %d "
                        "fl %x r %d/%d\n",
                        x.update, x.mode_u, x.mode_l, x.act_l, x.phase_l, x.grp_l, x.mot_l, double(x.key_l),
                        x.blend_l, double(x.speed), x.count, x.count2, x.chest_yaw, x.chest_pitch, x.yaw,
                        x.hover_hold, x.act, x.act_flags, x.rounds, x.sub_rounds);
    }
};

// The dummy is placed ahead, where the sight finds it; at update 300 the
// human turns by -side so that the dummy lies `side` off its heading (a target
// behind is never a candidate of the sight, which is not built).
std::function<void(u32)> turn_away(s32 side, std::function<void(u32)> more = {}) {
    return [side, more](u32 n) {
        if (n == 300) pl_work(0)->obj.ang[1] = (pl_work(0)->obj.ang[1] - side) & 0xffff;
        if (more) more(n);
    };
}

using duel::calls_in;
using duel::in;

// ---- aiming -----------------------------------------------------------------------------------

// A target 0x3000 to the side: the chest twists 0x0800 per update to 0x2000
// while the body holds its heading, then the body turns by 0x0800 and the
// rest; the chest tilt ramps to its full value over 10 frames (the first call
// gives 0), and the charge starts once both are done.
TEST(Type10Aim, TheChestTwistsToAnEighthThenTheBodyTurnsAndTheTiltRamps) {
    Type10Run r(60.0f, 0x3000);
    r.d.config.script = "300 1 square\n";
    r.aim_at_dummy(340);
    r.d.run(340);
    const Rec* init = r.first([](const Rec& x) { return in(x, 49, 0, 1); });
    ASSERT_NE(init, nullptr);
    const s32 yaw0 = r.at(init->update - 1)->yaw;
    for (int i = 0; i < 4; i++) {
        const Rec* x = r.at(init->update + u32(i));
        EXPECT_EQ(x->chest_yaw, 0x800 * (i + 1)) << i;
        EXPECT_EQ(x->yaw, yaw0) << i;
    }
    const Rec* b1 = r.at(init->update + 4);
    const Rec* b2 = r.at(init->update + 5);
    EXPECT_EQ(b1->chest_yaw, 0x2000);
    EXPECT_EQ((b1->yaw - yaw0) & 0xffff, 0x800);
    EXPECT_EQ(b2->target_dir, 0);
    EXPECT_NEAR(f32((b2->yaw - yaw0) & 0xffff), f32(0x1000), 2.0f);
    // The tilt: v = full x (time before the step) / 10, full once the time is 10.
    const Rec* charge = r.first([](const Rec& x) { return in(x, 49, 0, 2); });
    ASSERT_NE(charge, nullptr);
    const s32 full = charge->chest_pitch;
    EXPECT_NE(full, 0);
    EXPECT_EQ(init->chest_pitch, 0);
    for (u32 n = init->update; n < charge->update; n++) {
        const Rec* x = r.at(n);
        // full moves by a unit or two as the chest turns
        EXPECT_NEAR(f32(x->chest_pitch), f32(full) * (x->timer2 - 1.0f) / 10.0f, 3.0f) << n;
    }
    EXPECT_EQ(charge->update - init->update, 10u);
}

// Far above or below the pitch limits the tilt is held at the chest's limit:
// -5120 up, 8192 down, the other way for a backward shot; a level target gives
// a full tilt of 0, reached at the first call.
TEST(Type10Aim, TheTiltStopsAtTheChestLimits) {
    struct Case {
        f32 y;
        s32 backward;
        f32 time;
        s32 pitch, done;
    };
    const Case cases[] = {{1000.0f, 0, 10.0f, -5120, 1}, {-1000.0f, 0, 10.0f, 8192, 1}, {1000.0f, 1, 10.0f, 5120, 1},
                          {1000.0f, 0, 5.0f, -2560, 0},  {0.0f, 0, 0.0f, 0, 1}};
    PlWork* u = pl_work(0);
    const PlWork saved = *u;
    u->cfg.unit_type = 0x10;
    u->cfg.variant = 3;   // the rows of kind 0 serve whatever the kind
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) u->parts_mtx[1][i][j] = i == j ? 1.0f : 0.0f;
    u->mot_l.rate = 1.0f;
    for (const Case& c : cases) {
        u->lock_point[0] = 0.0f;
        u->lock_point[1] = c.y;
        u->lock_point[2] = 10.0f;
        u->lock_point[3] = 1.0f;
        u->act_timer2 = c.time;
        u->act_timer3 = 10.0f;
        EXPECT_EQ(Pl10ChestDirX(u, 1, c.backward), c.done) << c.y << " " << c.time;
        EXPECT_EQ(u->chest_pitch, c.pitch) << c.y << " " << c.time;
        EXPECT_EQ(u->act_timer2, c.time < 10.0f ? c.time + 1.0f : 10.0f);
    }
    *u = saved;
}

// ---- main beam --------------------------------------------------------------------------------

// The charge of 20 updates holds the shot motion; the four beams go out in
// the next update: forward shells 9 to 12, flashes 62 to 65, charge effects 0
// to 3 and light 0; beyond a quarter turn the unit turns its back to the
// target and fires shells 13 to 16, flashes 66 to 69, effects 4 to 7, light 1.
// The shot holds 30 updates after its motion and ends into footwork (blend 39).
struct BeamCase {
    s32 side;
    bool back;
};
class Type10Beam : public ::testing::TestWithParam<BeamCase> {};
TEST_P(Type10Beam, ChargeThenFourBeamsForwardOrBackward) {
    const BeamCase c = GetParam();
    const bool golden = c.side == 0x3000;
    u32 picture = 0;
    if (golden) {
        Type10Run probe(60.0f);
        probe.d.config.script = "300 1 square\n";
        probe.d.run(360, turn_away(c.side));
        const Rec* ch = probe.first([](const Rec& x) { return in(x, 49, 0, 2); });
        ASSERT_NE(ch, nullptr);
        picture = ch->update + 10;
    }
    Type10Run r(60.0f);
    r.d.config.script = "300 1 square\n";
    if (golden) r.d.golden_frames({picture}, "unit/types/type10", "type10_charge");
    r.d.run(460, turn_away(c.side));
    const Rec* charge = r.first([](const Rec& x) { return in(x, 49, 0, 2); });
    ASSERT_NE(charge, nullptr);
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 0, 3); }, charge->update);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->update - charge->update, 20u);
    EXPECT_EQ(charge->count, 20);
    EXPECT_EQ(charge->grp_l, 3);
    EXPECT_EQ(charge->mot_l, 0);
    EXPECT_EQ(charge->count2, c.back ? 1 : 0);
    for (u32 n = charge->update; n < fire->update; n++) EXPECT_EQ(r.at(n)->key_u, 0.0f) << n;   // held
    const int b = c.back ? 4 : 0;
    std::vector<std::string> effects;
    for (int i = 0; i < 4; i++) effects.push_back("Effect24Set slot 0 no " + std::to_string(b + i));
    EXPECT_EQ(calls_in(r.d.trace, charge->update, {"Effect24Set"}), effects);
    const int row = c.back ? 13 : 9, flash = c.back ? 66 : 62;
    std::vector<std::string> shot = {"light3 row " + std::to_string(c.back ? 1 : 0) + " slot 0"};
    for (int i = 0; i < 4; i++) shot.push_back("Shl01Set type 0 row " + std::to_string(row + i));
    shot.push_back("pl10 beams slot 0 fired 4 rows " + std::to_string(row) + "-" + std::to_string(row + 3) +
                   " flashes " + std::to_string(flash) + "-" + std::to_string(flash + 3));
    EXPECT_EQ(calls_in(r.d.trace, fire->update, {"light3", "Shl01Set", "pl10 beams"}), shot);
    EXPECT_EQ(fire->rounds, 4);
    EXPECT_EQ(fire->count, 30);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, fire->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 39);
    EXPECT_EQ(end->act_flags & 0x3, 0);
    // The hold: 30 updates counted from the one in which the shot motion ended.
    const Rec* ended = r.first([](const Rec& x) { return in(x, 49, 0, 3) && x.count < 30; }, fire->update);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(end->update - ended->update, 29u);
    if (golden && !harness_compare_trace(r.d.trace, "type10_beam", "unit/types/type10"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type10, Type10Beam,
                         ::testing::Values(BeamCase{0x3000, false}, BeamCase{0x6000, true}, BeamCase{-0x6000, true}));

// The backward shot turns the unit's back to the target: with the dummy
// 0x5000 off, the chest twists 0x2000 the other way and the body the rest, so
// that heading plus chest twist end half a turn from the dummy.
TEST(Type10Beam, TheBackwardShotTurnsAway) {
    Type10Run r(60.0f);
    r.d.config.script = "300 1 square\n";
    s32 facing = 0, away = 0, chest = 0;
    r.d.each_end = [&r, &facing, &away, &chest](u32 n) {
        r.recs.push_back(rec_of(n));
        const PlWork* u = pl_work(0);
        const PlWork* d = pl_work(1);
        if (u->mode_l == 49 && u->act_l.phase == 2) {
            facing = u->obj.ang[1] & 0xffff;
            chest = u->chest_yaw;
            away = (gArcTan2(d->obj.pos[0] - u->obj.pos[0], d->obj.pos[2] - u->obj.pos[2]) + 0x8000) & 0xffff;
        }
    };
    r.d.run(360, turn_away(0x5000));
    // The chest takes its eighth of the turn, the body the rest.
    EXPECT_EQ(std::abs(chest), 0x2000);
    const s32 diff = s16((facing + chest - away) & 0xffff);
    EXPECT_LE(std::abs(diff), 0x20) << std::hex << facing << " " << away;
}

// With 5 rounds the first shot fires four beams; the next, with fewer than
// four (the recharge held off), clicks, skips the charge and the beams and
// ends at once.
TEST(Type10Beam, FiveRoundsOneShotThenAClick) {
    Type10Run r(60.0f);
    r.d.config.script = "300 1 square\n";
    bool again = false;
    r.d.presses.push_back({[&again](const PlWork* u) {
                               if (u->mode_l == 49 && u->act_l.phase <= 1 && u->weapon[0].rounds < 4) again = true;
                               return !again && u->mode_l == 0 && u->weapon[0].rounds < 4;
                           },
                           kPadShot, false});
    r.d.run(520, [](u32 n) {
        PlWeaponWork& w = pl_work(0)->weapon[0];
        if (n != duel::kRecord) return;
        w.rounds = 5;
        w.kind = 2;   // no recharge
    });
    r.dump();
    EXPECT_EQ(r.count_lines("pl10 beams"), 1);
    EXPECT_EQ(r.count_lines("pl10 click"), 1);
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 0, 3); });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->rounds, 1);
    const Rec* second = r.first([](const Rec& x) { return in(x, 49, 0, 1); }, fire->update + 40);
    ASSERT_NE(second, nullptr);
    const Rec* term = r.first([](const Rec& x) { return x.mode_l != 49 || x.phase_l != 1; }, second->update);
    ASSERT_NE(term, nullptr);
    EXPECT_TRUE(in(*term, 49, 0, 3));   // no charge
    EXPECT_EQ(term->count, 0);
    EXPECT_EQ(calls_in(r.d.trace, term->update, {"pl10 click"}), std::vector<std::string>{"pl10 click slot 0"});
    const Rec* end = r.at(term->update + 1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
}

// With the lever held at the end of the hold the unit goes straight back into
// the hover: act 2 (mode 30 on both halves), camera 1, the hover loop started.
TEST(Type10Beam, AHeldLeverEndsInTheHover) {
    Type10Run r(60.0f);
    r.d.config.script = "300 1 square\n340-420 1 up\n";
    r.aim_at_dummy(420);
    r.d.run(420);
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 0, 3); });
    ASSERT_NE(fire, nullptr);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, fire->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->act, 2);
    EXPECT_EQ(end->mode_l, 30);
    EXPECT_EQ(end->mode_u, 30);
    EXPECT_EQ(end->hover_hold, 1);   // set to 2, lowered once by the hook
    EXPECT_EQ(end->act_flags & 0x3, 0);
    EXPECT_EQ(calls_in(r.d.trace, end->update, {"pl10 hover", "pl10 loop"}),
              (std::vector<std::string>{"pl10 hover slot 0 camera 1", "pl10 loop start slot 0"}));
}

// ---- sub beam ---------------------------------------------------------------------------------

// The sub beam: 20 updates of charge (effect 9), then shell 17 with flash 70
// and light 2, 20 updates of hold and footwork with blend 39; without a round
// the click at once and the end in the next update.
TEST(Type10Sub, TheSingleBeamOrTheClick) {
    for (const s16 left : {s16(1), s16(0)}) {
        Type10Run r(60.0f);
        r.d.config.script = "300 1 r1\n";
        r.aim_at_dummy(380);
        r.d.run(380, [left](u32 n) {
            if (n == duel::kRecord) pl_work(0)->weapon[1].rounds = left;
        });
        const Rec* init = r.first([](const Rec& x) { return in(x, 50, 0, 1) || in(x, 50, 0, 2); });
        ASSERT_NE(init, nullptr) << left;
        EXPECT_EQ(init->grp_l, 3);
        EXPECT_EQ(init->mot_l, 2);
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 50; }, init->update);
        ASSERT_NE(end, nullptr) << left;
        EXPECT_EQ(end->blend_l, 39);
        if (left == 0) {
            EXPECT_EQ(calls_in(r.d.trace, init->update, {"pl10 click"}),
                      std::vector<std::string>{"pl10 click slot 0"});
            EXPECT_EQ(end->update, init->update + 1);
            EXPECT_EQ(r.count_lines("Shl01Set"), 0);
            continue;
        }
        EXPECT_EQ(calls_in(r.d.trace, init->update, {"Effect24Set"}),
                  std::vector<std::string>{"Effect24Set slot 0 no 9"});
        const Rec* fire = r.first([](const Rec& x) { return in(x, 50, 0, 2); });
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->update - init->update, 20u);
        EXPECT_EQ(calls_in(r.d.trace, fire->update, {"light3", "Shl01Set", "pl10 sub"}),
                  (std::vector<std::string>{"Shl01Set type 0 row 17", "light3 row 2 slot 0",
                                            "pl10 sub beam slot 0 row 17 flash 70"}));
        EXPECT_EQ(end->update - fire->update, 20u);
    }
}

// ---- stance -----------------------------------------------------------------------------------

// In the held stance (act 11, lower mode 52) the main weapon's row 4 starts the
// stance four-beam shot: 10 frames of settling, 20 updates of charge, the
// beams in the next update with light 2, and 20 updates later back into the
// held stance with the stance pose blended in over 12.
TEST(Type10Stance, TheFourBeamShotReturnsToTheStance) {
    Type10Run r(60.0f);
    r.d.lock = false;
    r.d.config.script = "300-500 1 circle\n360 1 square\n";
    r.d.run(460, [](u32) { pl_work(0)->cfg.main_sel = pl_work(0)->cfg.sub_sel = 1; });
    const Rec* held = r.first([](const Rec& x) { return x.mode_l == 52; });
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->act, 11);
    EXPECT_EQ(held->act_flags & 0x20, 0x20);
    const Rec* init = r.first([](const Rec& x) { return in(x, 51, 0, 1); });
    ASSERT_NE(init, nullptr);
    const Rec* charge = r.first([](const Rec& x) { return in(x, 51, 0, 2); });
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->update - init->update, 11u);   // below 0 after the tenth frame
    EXPECT_EQ(charge->grp_l, 3);
    EXPECT_EQ(charge->mot_l, 0);
    EXPECT_EQ(calls_in(r.d.trace, charge->update, {"Effect24Set"}).size(), 4u);
    const Rec* main = r.first([](const Rec& x) { return in(x, 51, 0, 3); });
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->update - charge->update, 20u);
    const Rec* fire = r.first([](const Rec& x) { return in(x, 51, 0, 4); });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->update, main->update + 1);
    EXPECT_EQ(calls_in(r.d.trace, fire->update, {"light3", "pl10 beams"}),
              (std::vector<std::string>{"pl10 beams slot 0 fired 4 rows 9-12 flashes 62-65", "light3 row 2 slot 0"}));
    const Rec* back = r.first([](const Rec& x) { return x.mode_l == 52; }, fire->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->update - fire->update, 20u);
    EXPECT_EQ(back->act, 11);
    EXPECT_EQ(back->act_flags & 0x3, 0);
    EXPECT_EQ(back->grp_l, 0);
    EXPECT_EQ(back->mot_l, 16);
    EXPECT_EQ(back->blend_l, 12);
    if (!harness_compare_trace(r.d.trace, "type10_stance", "unit/types/type10")) GTEST_SKIP() << "trace baseline written";
}

// ---- melee ------------------------------------------------------------------------------------

// The ground strike: the hover loop starts with the approach and is kept alive
// throughout; a dash at 1.3 until the target is within 18 (none when it is
// already within 18 as the turn ends); the strike runs at 1/3 until its upper
// frame crosses 9 and at 1.0 to its end, which stops the loop (blend 14).
class Type10Strike : public ::testing::TestWithParam<f32> {};
TEST_P(Type10Strike, SpeedKeysAndTheHoverLoop) {
    const f32 distance = GetParam();
    Type10Run r(distance);
    r.d.config.script = "300 1 triangle\n";
    r.aim_at_dummy(400);
    r.d.run(400);
    const Rec* init = r.first([](const Rec& x) { return in(x, 48, 0, 1); });
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(calls_in(r.d.trace, init->update, {"pl10 loop"}), std::vector<std::string>{"pl10 loop start slot 0"});
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(strike, nullptr);
    if (distance < 18.0f) {
        EXPECT_EQ(dash, nullptr);
    } else {
        ASSERT_NE(dash, nullptr);
        EXPECT_FLOAT_EQ(dash->speed, 1.3f);
        EXPECT_LT(strike->dist, 18.5f);
        EXPECT_GT(r.at(strike->update - 1)->dist, 18.0f - 1.3f);
    }
    EXPECT_EQ(strike->grp_l, 2);
    EXPECT_EQ(strike->mot_l, 1);
    EXPECT_EQ(strike->blend_l, 4);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 14);
    for (u32 n = init->update; n < end->update; n++) EXPECT_EQ(r.at(n)->hover_hold, 1) << n;
    for (u32 n = strike->update; n < end->update; n++) {
        const Rec* x = r.at(n);
        if (x->key_u < 9.0f) EXPECT_FLOAT_EQ(x->speed, 1.0f / 3.0f) << n;
        else EXPECT_FLOAT_EQ(x->speed, 1.0f) << n;
    }
    EXPECT_EQ(r.at(end->update - 1)->count, 3);   // the rows at 9, 17 and 23 passed
    EXPECT_EQ(calls_in(r.d.trace, end->update, {"pl10 loop"}), std::vector<std::string>{"pl10 loop stop slot 0"});
    EXPECT_EQ(r.at(end->update + 1)->hover_hold, 0);
    if (distance > 18.0f && !harness_compare_trace(r.d.trace, "type10_strike", "unit/types/type10"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type10, Type10Strike, ::testing::Values(30.0f, 12.0f));

// Action 3 refreshes the lock-on and ends in its first update (blend 7).
TEST(Type10Strike, ActionThreeEndsAtOnce) {
    Type10Run r(30.0f);
    r.aim_at_dummy(310);
    r.d.run(310, [](u32 n) {
        if (n == 302) duel::enter_family(pl_work(0), 48, 3, 0, 0x10);
    });
    r.dump();
    const Rec* x = r.at(302);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->mode_l, 0);
    EXPECT_EQ(x->blend_l, 7);
}

// Families entered as attack selection starts them, at the end of the units'
// move in update 303 (they run from 304), after a lift of `lift` at 300 (0: on
// the ground).
void enter_at_303(Type10Run& r, u32 last, f32 lift, const std::function<void(PlWork*)>& enter) {
    for (u32 n = duel::kRecord; n <= last; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, lift, enter] {
                                        PlWork* u = pl_work(0);
                                        duel::hold_lock();
                                        if (lift > 0.0f && n == 300) {
                                            u->obj.pos[1] += lift;
                                            u->obj.old_pos[1] = u->obj.pos[1];
                                            PlSetFallL(u);
                                            PlSetFallU(u);
                                        }
                                        if (n == 303) enter(u);
                                    }});
}

// The step strike's dash leaves the unit in place until the approach's upper
// frame 7, then moves it at 1.3; the strike keeps 0.8 to its end (blend 11),
// which stops the hover loop.
TEST(Type10Strike, TheStepStrikeMovesOnlyFromFrameSeven) {
    Type10Run r(30.0f);
    enter_at_303(r, 400, 0.0f, [](PlWork* u) { duel::enter_family(u, 48, 2, 0, 0x10); });
    r.d.run(400);
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 2, 2); });
    ASSERT_NE(dash, nullptr);
    s32 still = 0, moving = 0;
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 2, 2) || x.update == dash->update) continue;
        const Rec* p = r.at(x.update - 1);
        const f32 step = std::hypot(x.pos[0] - p->pos[0], x.pos[2] - p->pos[2]);
        if (x.key_u < 7.0f) {
            EXPECT_FLOAT_EQ(step, 0.0f) << x.update;
            still++;
        } else {
            EXPECT_NEAR(step, 1.3f, 1e-3f) << x.update;
            moving++;
        }
    }
    EXPECT_GT(still, 0);
    EXPECT_GT(moving, 0);
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 2, 3); });
    ASSERT_NE(strike, nullptr);
    EXPECT_LT(strike->dist, 18.5f);
    EXPECT_EQ(strike->mot_l, 2);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
    ASSERT_NE(end, nullptr);
    for (u32 n = strike->update; n < end->update; n++) EXPECT_FLOAT_EQ(r.at(n)->speed, 0.8f) << n;
    EXPECT_EQ(end->blend_l, 11);
    EXPECT_EQ(calls_in(r.d.trace, end->update, {"pl10 loop"}), std::vector<std::string>{"pl10 loop stop slot 0"});
}

// The jump strike turns in the air, boosts toward the target with the strike
// motion on the upper body, strikes within 10 (or at upper frame 20) braked
// to a quarter with vel_y -0.5, and falls when the motion ends.
TEST(Type10Strike, TheJumpStrikeHomesThenStrikesAndFalls) {
    Type10Run r(50.0f);
    enter_at_303(r, 420, 30.0f, [](PlWork* u) { duel::enter_family(u, 48, 1, 7, 0x10); });
    r.d.run(420);
    const Rec* boost = r.first([](const Rec& x) { return in(x, 48, 1, 2); });
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->grp_u, 2);
    EXPECT_EQ(boost->mot_u, 1);
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 1, 3); });
    ASSERT_NE(strike, nullptr);
    const Rec* before = r.at(strike->update - 1);
    EXPECT_TRUE(strike->dist < 10.0f + 2.0f || strike->key_u >= 20.0f) << strike->dist;
    EXPECT_LT(strike->speed, before->speed * 0.3f);
    EXPECT_LT(strike->vel_y, 0.0f);
    EXPECT_EQ(calls_in(r.d.trace, strike->update, {"pi_voice_set"}),
              std::vector<std::string>{"pi_voice_set slot 0 event 2"});
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end->mode_l, 0);   // the fall, not footwork
}

// The sub beam in the air is fired from the upper body (motion 3/3) while the
// legs fall on, and hands the upper body back to them with a blend of 38.
TEST(Type10Sub, TheAirBeamHandsBackWithBlend38) {
    Type10Run r(60.0f);
    enter_at_303(r, 380, 200.0f, [](PlWork* u) {
        u->mode_u = 50;
        u->act_u.action = 1;
        u->act_u.phase = 0;
        u->act_flags = u16(u->act_flags | 0x1);
    });
    r.d.run(380);
    const Rec* init = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 1; });
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->grp_u, 3);
    EXPECT_EQ(init->mot_u, 3);
    EXPECT_NE(init->mode_l, 50);
    const Rec* fire = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 2; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->update - init->update, 20u);
    EXPECT_EQ(r.count_lines("pl10 sub beam"), 1);
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 50; }, fire->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update - fire->update, 20u);
    EXPECT_EQ(end->blend_u, 38);
}

// ---- tables -----------------------------------------------------------------------------------

TEST(Type10Tables, SlotsAttackRowsAndHooks) {
    EXPECT_EQ(Pl10L_jmp_tbl[0], &pl10L_atck_norm);
    EXPECT_EQ(Pl10L_jmp_tbl[1], &pl10L_atck_mshl);
    EXPECT_EQ(Pl10L_jmp_tbl[2], &pl10L_atck_sshl);
    EXPECT_EQ(Pl10L_jmp_tbl[3], &pl10L_nicely);
    EXPECT_EQ(Pl10L_jmp_tbl[4], &pl10L_gnicely_set);
    EXPECT_EQ(Pl10L_jmp_tbl[6], &plnmL_footwork);   // no turning slots
    EXPECT_EQ(Pl10L_jmp_tbl[7], &plnmL_footwork);
    EXPECT_EQ(Pl10U_jmp_tbl[0], &plnmU_footwork);
    EXPECT_EQ(Pl10U_jmp_tbl[1], &pl10U_atck_mshl);
    EXPECT_EQ(Pl10U_jmp_tbl[2], &pl10U_atck_sshl);
    EXPECT_EQ(PlEffMvAfter_jmp[0x10], &Pl10_EffMoveAfter);
    EXPECT_EQ(PlAtDat_Normal[0x10], &Pl10_Atck_Norm_Dat);
    EXPECT_EQ(PlAtDat_Sshl[0x10], &Pl10_Atck_Sshl_Dat);
    for (int v = 0; v < kVariants; v++) EXPECT_EQ(PlAtDat_Mshl[0x10 * kVariants + v], &Pl10_Atck_Mshl_Dat);
    struct Row {
        const PlAtckTable* t;
        int row;
        PlAtckEntry e;
    };
    const Row rows[] = {
        {&Pl10_Atck_Norm_Dat, 0, {0, 3, -2, 0, 48, 0}},   {&Pl10_Atck_Norm_Dat, 3, {7, 3, -2, 0, 48, 1}},
        {&Pl10_Atck_Norm_Dat, 11, {0, 3, -2, 0, 48, 2}},  {&Pl10_Atck_Norm_Dat, 10, {7, 3, -2, 0, 48, 4}},
        {&Pl10_Atck_Norm_Dat, 4, {-1, kAtckEmpty, -1, 0, -1, 0}},
        {&Pl10_Atck_Mshl_Dat, 12, {0, 3, -2, 0, 49, 0}},  {&Pl10_Atck_Mshl_Dat, 13, {7, 3, -2, 0, 49, 1}},
        {&Pl10_Atck_Mshl_Dat, 7, {0, 3, -2, 0, 49, 1}},   {&Pl10_Atck_Mshl_Dat, 10, {7, 3, -2, 0, 49, 2}},
        {&Pl10_Atck_Mshl_Dat, 4, {-1, 3, -2, 0, 51, 0}},  {&Pl10_Atck_Sshl_Dat, 0, {0, 3, -2, 0, 50, 0}},
        {&Pl10_Atck_Sshl_Dat, 7, {-1, 1, 50, 1, -1, 0}},  {&Pl10_Atck_Sshl_Dat, 10, {-1, 1, 50, 2, -1, 0}},
        {&Pl10_Atck_Sshl_Dat, 4, {-1, 3, -2, 0, 51, 1}},
    };
    for (const Row& x : rows)
        for (int c = 0; c < 5; c++) {
            const PlAtckEntry& e = x.t->entry[x.row][c];
            EXPECT_EQ(e.act, x.e.act) << x.row;
            EXPECT_EQ(e.flags, x.e.flags) << x.row;
            EXPECT_EQ(e.mode_u, x.e.mode_u) << x.row;
            EXPECT_EQ(e.action_u, x.e.action_u) << x.row;
            EXPECT_EQ(e.mode_l, x.e.mode_l) << x.row;
            EXPECT_EQ(e.action_l, x.e.action_l) << x.row;
        }
    EXPECT_EQ(Pl10_Mot_Tbl.group[2].count, 3);
    EXPECT_EQ(Pl10_Mot_Tbl.group[3].count, 5);
    EXPECT_EQ(Pl10_Mot_Tbl.group[4].count, 0);
}

}  // namespace
