// Type 0x07 (and 0x08) in the duel on stage 0: the keyframed three-hit combo
// with its windows and branch frames, the step attack, the charged spin, the
// main, turn and sub shots, and the bounded dispatch of the type's tables.
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl07.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using duel::Duel;

// What the type's own code leaves in the unit at the end of an update.
struct Rec : duel::MotionRec {
    f32 speed, accel, timer, timer2, timer3, clock;
    s32 rot_y, rot_speed;
    f32 pos[3];
    s8 combo, aim;
    s8 hover;
    u8 hand_l, hand_r;
    u32 parts;
    s8 in_hand;
    u8 saber;
    s16 sub_rounds, rounds;
    s16 vital;
    s32 chest;
    s16 act;
    s8 air;
    u8 atk_row;
    f32 vel_y, rise, base;
    s32 thrust;
    f32 floor;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    const Pl07Area* a = type_area_of<Pl07Area>(u);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    r.speed = u->obj.speed;
    r.accel = u->obj.accel;
    r.timer = u->act_timer;
    r.timer2 = u->act_timer2;
    r.timer3 = u->act_timer3;
    r.clock = u->act_clock;
    r.rot_y = u->obj.ang[1] & 0xffff;
    r.rot_speed = u->obj.turn[1];
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    r.combo = a->combo_presses;
    r.aim = a->shot_aim;
    r.hover = u->hover_hold;
    r.hand_l = u->hand_model[0];
    r.hand_r = u->hand_model[1];
    r.parts = u->part_bits;
    r.in_hand = u->weapon_in_hand;
    r.saber = u->glow_state;
    r.sub_rounds = u->weapon[1].rounds;
    r.rounds = u->weapon[0].rounds;
    r.vital = pl_work(1)->obj.vital;
    r.chest = u->chest_yaw;
    r.act = u->act;
    r.air = u->air_state;
    r.atk_row = u->atk_row;
    r.vel_y = u->obj.vec[1];
    r.rise = u->obj.vec2[1];
    r.base = a->jump_base_y;
    r.thrust = u->obj.boost_count;
    r.floor = GetFloorHit(u->obj.pos);
    return r;
}

struct Type07Run : duel::RecRun<Rec> {
    Type07Run(s8 type, f32 distance, s32 side = 0) : RecRun(type, distance, side, rec_of) {}
    ~Type07Run() {
        if (std::getenv("KX_DUMP_RECS"))
            for (const Rec& x : recs)
                std::printf("%u act %d air %d row %u m %d/%d a %u/%u/%u %u/%u motl %d/%d %.2f b%d motu %d/%d %.2f b%d "
                            "sp %.4f ac %.5f vy %.4f ry %.4f t %.3f/%.3f pos %.3f %.3f %.3f base %.3f th %d hov %d\n",
                            x.update, x.act, x.air, x.atk_row, x.mode_u, x.mode_l, x.act_l, x.phase_l, x.sub_l,
                            x.act_u, x.phase_u, x.grp_l, x.mot_l, double(x.key_l), x.blend_l, x.grp_u, x.mot_u,
                            double(x.key_u), x.blend_u, double(x.speed), double(x.accel), double(x.vel_y),
                            double(x.rise), double(x.timer), double(x.timer2), double(x.pos[0]), double(x.pos[1]),
                            double(x.pos[2]), double(x.base), x.thrust, x.hover);
    }
};

// A press given at the start of the update whose motion step brings the lower
// frame of phase `phase` of the melee action to `frame` (at rate 1 the frame
// the check sees is the last update's plus one).
duel::Press melee_press_at(u8 phase, f32 frame) {
    return {[phase, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == 0 && u->act_l.phase == phase &&
                       u->mot_l.blend == 0 && u->mot_l.key_time + 1.0f >= frame;
            },
            kPadMelee};
}

// The update shown mid-spin.
constexpr u32 kSpinFrame = 352;

bool hit_phase(const Rec& r, u8 phase) { return r.mode_l == 48 && r.act_l == 0 && r.phase_l == phase; }

// ---- the combo --------------------------------------------------------------------------------

struct ComboCase {
    f32 first_press;    // lower frame of the first hit the press lands on (0 none)
    f32 second_press;   // of the second hit
    int hits;
    s8 end_blend;
};
class Type07Combo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(Type07Combo, ChainsExactlyAtTheBranchFrames) {
    const ComboCase c = GetParam();
    Type07Run r(0x07, 12.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first_press > 0.0f) r.d.presses.push_back(melee_press_at(4, c.first_press));
    if (c.second_press > 0.0f) r.d.presses.push_back(melee_press_at(5, c.second_press));
    r.d.run(470);

    const Rec* first = r.first([](const Rec& x) { return hit_phase(x, 4); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->grp_l, 2);
    EXPECT_EQ(first->mot_l, 2);
    // The first hit's keyframes: 1.5936 over frames 0 to 5, then 6.0098 over 5 to 13.
    for (const Rec& x : r.recs) {
        if (!hit_phase(x, 4)) continue;
        if (x.key_l < 5.0f) {
            EXPECT_FLOAT_EQ(x.speed, 1.5936f / 5.0f) << x.update;
        } else if (x.key_l < 13.0f) {
            EXPECT_FLOAT_EQ(x.speed, (7.6034f - 1.5936f) / 8.0f) << x.update;
        }
    }
    const Rec* second = r.first([](const Rec& x) { return hit_phase(x, 5); });
    const Rec* third = r.first([](const Rec& x) { return hit_phase(x, 6); });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    if (second) {
        // Taken in the update that crossed frame 18 of the first hit.
        const Rec* before = r.at(second->update - 1);
        ASSERT_NE(before, nullptr);
        EXPECT_TRUE(hit_phase(*before, 4));
        EXPECT_LT(before->key_l, 18.0f);
        EXPECT_GE(before->key_l + 1.0f, 18.0f);
        EXPECT_EQ(second->mot_l, 3);
        EXPECT_EQ(second->combo, 0);
        EXPECT_FLOAT_EQ(second->speed, 7.759f / 11.0f);
    }
    if (third) {
        const Rec* before = r.at(third->update - 1);
        ASSERT_NE(before, nullptr);
        EXPECT_TRUE(hit_phase(*before, 5));
        EXPECT_LT(before->key_l, 16.0f);
        EXPECT_GE(before->key_l + 1.0f, 16.0f);
        EXPECT_EQ(third->mot_l, 4);
        // The third hit moves back between its frames 38 and 64.
        for (const Rec& x : r.recs) {
            if (hit_phase(x, 6) && x.key_l >= 38.0f && x.key_l < 64.0f) {
                EXPECT_FLOAT_EQ(x.speed, (14.3031f - 16.6839f) / 26.0f) << x.update;
            }
        }
    }
    // The end: footwork with the hit's blend.
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, first->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, c.end_blend);
    EXPECT_EQ(end->in_hand, 0);
    EXPECT_EQ(end->saber, 1);
    EXPECT_EQ(end->hand_r, 7);
    EXPECT_EQ(end->hand_l, 2);
    EXPECT_EQ(end->parts & kPl07GunBit, 0u);
    // The blade reaches the dummy.
    EXPECT_LT(r.recs.back().vital, r.recs.front().vital);
    if (c.first_press == 12.0f && c.second_press == 9.0f && !harness_compare_trace(r.d.trace, "type07_combo", "unit/types/type07"))
        GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Type07, Type07Combo,
                         ::testing::Values(ComboCase{12.0f, 9.0f, 3, 16},    // presses inside both windows
                                           ComboCase{17.0f, 15.0f, 3, 16},   // on the windows' last frames
                                           ComboCase{18.0f, 0.0f, 1, 8},     // on the first branch frame
                                           ComboCase{12.0f, 16.0f, 2, 4},    // on the second branch frame
                                           ComboCase{9.0f, 0.0f, 1, 8}));    // before the first window

// ---- the charged spin -------------------------------------------------------------------------

bool spin_phase(const Rec& r, u8 phase) { return r.mode_l == 48 && r.act_l == 2 && r.phase_l == phase; }

// The step attack (melee in a moving step, row 11): the hit 2/5 moves by
// its own keyframes, 15 by lower frame 15, still to 39, 20.3 by 54, with no
// combo however often melee is pressed, and ends with blend 2.
TEST(Type07Step, MovesByItsKeyframesWithoutACombo) {
    Type07Run r(0x07, 14.0f);
    r.d.presses.push_back({[](const PlWork* u) { return u->mode_l == 48 && u->act_l.action == 1; }, kPadMelee, false});
    r.d.run(420, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            u->weapon_in_hand = 0;   // the blade in hand: no draw first
            u->weapon_set = 1;
            u->glow_state = 1;
        }
        if (n == 302) {
            u->atk_row = 11;
            PlAttackSet(u, Pl07_Atck_Norm_Dat.entry[11], 0);
        }
    });
    auto hit = [](const Rec& x) { return x.mode_l == 48 && x.act_l == 1 && x.grp_l == 2 && x.mot_l == 5; };
    const Rec* start = r.first(hit);
    ASSERT_NE(start, nullptr);
    const Rec* end = r.first([&](const Rec& x) { return !hit(x); }, start->update);
    ASSERT_NE(end, nullptr);
    for (const Rec* x = start + 1; x < end; x++) {
        const f32 f = x->key_l;   // the keyframes step once the frame reaches theirs
        const f32 want = f < 15.0f ? 1.0f : f < 39.0f ? 0.0f : f < 54.0f ? 5.3f / 15.0f : 0.0f;
        EXPECT_NEAR(x->speed, want, 1e-3f) << x->update << " frame " << f;
    }
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, 2);
    EXPECT_EQ(r.count_of([](const Rec& x) { return x.mode_l == 48 && x.mot_l != 5 && x.grp_l == 2 && x.mot_l > 2; }), 0);
}

// Melee with jump on the ground: the charge to frame 5, then 31 updates of
// -2048 (frames 6 to 36, 2048 short of a whole turn) while the unit slides 20
// along the heading it had when the spin began, then the recovery.
TEST(Type07Spin, TurnsBy63488AndSlidesTwenty) {
    Type07Run r(0x07, 40.0f);
    r.d.config.script = "300 1 r2\n";
    r.d.golden_frames({kSpinFrame}, "unit/types/type07", "type07_spin");
    r.d.run(420);
    const Rec* charge = r.first([](const Rec& x) { return spin_phase(x, 3); });
    const Rec* spin = r.first([](const Rec& x) { return spin_phase(x, 4); });
    const Rec* recovery = r.first([](const Rec& x) { return spin_phase(x, 5); });
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(recovery, nullptr);
    EXPECT_EQ(charge->mot_l, 6);
    EXPECT_EQ(charge->speed, 0.0f);
    EXPECT_EQ(recovery->mot_l, 7);
    ASSERT_NE(r.at(kSpinFrame), nullptr);
    EXPECT_TRUE(spin_phase(*r.at(kSpinFrame), 4));   // the picture is taken mid-spin
    // The update that ends the charge sets the spin up; the spin moves from the next.
    const Rec* start = spin;
    EXPECT_EQ(start->rot_speed, -2048);
    EXPECT_FLOAT_EQ(start->speed, 20.0f / 32.0f);
    s32 turned = 0, turning_updates = 0;
    for (const Rec& x : r.recs) {
        if (x.update == spin->update) continue;
        if (!spin_phase(x, 4) && !(spin_phase(x, 5) && x.update == recovery->update)) continue;
        const Rec* before = r.at(x.update - 1);
        const s32 d = s16(u16(x.rot_y - before->rot_y));
        if (d != 0) {
            EXPECT_EQ(d, -2048) << x.update;
            turning_updates++;
        }
        turned += d;
    }
    EXPECT_EQ(turning_updates, 31);
    EXPECT_EQ(turned, -63488);
    const f32 dx = recovery->pos[0] - start->pos[0], dz = recovery->pos[2] - start->pos[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 20.0f, 1e-3f);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, recovery->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 6);
}

// The lock-on of the fixture waits for its sight (not built) before an
// upper-body attack takes it: the human's attack target is held on the dummy.
void hold_lock_on_dummy(u32) {
    PlWork* u = pl_work(0);
    const PlWork* t = pl_work(1);
    u->lock_target = const_cast<ObjWork*>(&t->obj);
    for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
}

// ---- shots ------------------------------------------------------------------------------------

// The lines of one update's block that name one of the given calls, in order.
std::vector<std::string> calls_in(const std::vector<std::string>& trace, u32 update,
                                  const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& l : harness_update_block(trace, update))
        for (const std::string& n : names)
            if (l.find(n) != std::string::npos) out.push_back(l.substr(l.find_first_not_of(' ')));
    return out;
}

// The main shot with the gun in hand: the raise, the aim pose for the dummy
// ahead, then one round with voice 0, the bazooka round 4, vibration 14 and
// light 0, in that order, the firing motion on the upper body only.
TEST(Type07Shot, MainShotFiresOneRoundFromTheUpperBody) {
    Type07Run r(0x07, 40.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(400);
    const Rec* raise = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 2; });
    const Rec* aim = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 3; });
    const Rec* fire = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 4; });
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(raise->grp_u, 3);
    EXPECT_EQ(raise->mot_u, 1);
    EXPECT_EQ(aim->mot_u, 2);
    EXPECT_EQ(aim->aim, 0);
    EXPECT_EQ(fire->mot_u, 5);
    EXPECT_EQ(fire->rounds, r.recs.front().rounds - 1);
    EXPECT_NE(fire->mode_l, 49);   // the legs keep their own action
    std::vector<std::string> calls =
        calls_in(r.d.trace, fire->update, {"pi_voice_set", "Shl05Set", "VibReq", "light3"});
    for (std::string& c : calls)   // the rocket's line ends with its start point
        if (c.rfind("Shl05Set", 0) == 0 && c.find(" at ") != std::string::npos) c.resize(c.find(" at "));
    const std::vector<std::string> want = {"pi_voice_set slot 0 event 0", "Shl05Set type 0 row 4",
                                           "VibReq player 0 pattern 14", "light3 row 0 slot 0"};
    EXPECT_EQ(calls, want);
    const Rec* back = r.first([](const Rec& x) { return x.mode_u != 49; }, fire->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(r.recs.back().rounds, fire->rounds);
}

// The turn shot (the main shot's entry for a target behind) started while
// the unit slides on at speed: the slide brakes to a stop over 90 frames
// (accel -speed / 90), the hover loop is kept alive in every update, the
// body turns round and fires one round, and the shot ends with blend 15.
TEST(Type07Shot, TheTurnShotBrakesOverNinetyAndKeepsTheHover) {
    Type07Run r(0x07, 40.0f);
    r.d.run(460, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 300) {
            u->obj.ang[1] = (u->obj.ang[1] - 0x8000) & 0xffff;
            u->move_dir = u->obj.ang[1];
            u->obj.speed = 1.2f;
        }
        if (n < 302) return;
        duel::hold_aim_behind();
        if (n == 302) {
            u->atk_row = 0;
            PlAttackSet(u, Pl07_Atck_Mshl_Dat.entry[0], 3);
        }
    });
    auto in_shot = [](const Rec& x) { return x.mode_l == 49 && x.act_l == 1; };
    const Rec* start = r.first(in_shot);
    ASSERT_NE(start, nullptr);
    const Rec* before = r.at(start->update - 1);
    EXPECT_NEAR(start->accel, -before->speed / 90.0f, 1e-5f);
    const Rec* fire = r.first([&](const Rec& x) { return in_shot(x) && x.phase_l == 4; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->rounds, r.recs.front().rounds - 1);
    const Rec* end = r.first([&](const Rec& x) { return !in_shot(x); }, start->update);
    ASSERT_NE(end, nullptr);
    // The family keeps the loop at 2 in every update; by the update's end
    // the unit's counters have taken one off. After the shot it lapses.
    for (const Rec* x = start; x < end; x++) {
        EXPECT_EQ(x->hover, 1) << x->update;
        if (x > start) { EXPECT_LE(x->speed, (x - 1)->speed) << x->update; }
    }
    EXPECT_EQ(r.at(end->update + 2)->hover, 0);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, 15);
    // Turned round to the dummy, within an eighth of a turn.
    EXPECT_LT(std::abs(s32(s16(end->rot_y - r.recs.front().rot_y))), 0x1000);
}

// From the blade the main shot draws the gun at upper frame 5 of the draw
// motion: hand models 6 and 0 and the gun bit in that update.
TEST(Type07Shot, TheGunIsDrawnAtUpperFrameFive) {
    Type07Run r(0x07, 40.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->mode_l == 0 && u->weapon_in_hand == 0 && u->mode_u == 0 && u->atk_hold == 0 && u->mot_l.blend == 0; },
                           kPadShot});
    r.d.run(480, hold_lock_on_dummy);
    const Rec* draw = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 1; });
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->in_hand, 0);
    const Rec* drawn = r.first([](const Rec& x) { return x.mode_u == 49 && x.in_hand == 1; }, draw->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->key_u, 5.0f);
    EXPECT_EQ(drawn->hand_r, 6);
    EXPECT_EQ(drawn->hand_l, 0);
    EXPECT_NE(drawn->parts & kPl07GunBit, 0u);
    EXPECT_EQ(drawn->saber, 0);
    EXPECT_NE(r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 4; }, drawn->update), nullptr);
}

// The aim pose held: a second shot blends straight into the aim pose over 17
// frames (no raise).
TEST(Type07Shot, AnAimPoseHeldSkipsTheRaise) {
    Type07Run r(0x07, 40.0f);
    r.d.config.script = "300 1 square\n";
    r.d.presses.push_back({[](const PlWork* u) {
                               return u->mode_u != 49 && u->atk_hold == 0 && u->mot_u.blend == 0 &&
                                      u->mot_u.group == 3 && u->mot_u.motion >= 2 && u->mot_u.motion <= 4;
                           },
                           kPadShot});
    r.d.run(440);
    const Rec* first_fire = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 4; });
    ASSERT_NE(first_fire, nullptr);
    const Rec* again = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u != 4; }, first_fire->update + 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->phase_u, 3);
    EXPECT_EQ(again->mot_u, 2);
    EXPECT_EQ(again->blend_u, 17);
}

// The sub shot: the chest turns for 20 frames, then voice 3 and pilot voice
// 1, the sub shell of the type's variant and light 1, then a hold of 30.
struct SubCase {
    s8 type;
    s32 variant;
};
class Type07SubShot : public ::testing::TestWithParam<SubCase> {};
TEST_P(Type07SubShot, FiresAtTwentyAndHoldsThirty) {
    const SubCase c = GetParam();
    Type07Run r(c.type, 40.0f, 0x1800);
    r.d.config.script = "300 1 r1\n";
    r.d.run(400, hold_lock_on_dummy);
    const Rec* aim = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 1; });
    const Rec* hold = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 2; });
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->update - aim->update, 20u);
    EXPECT_EQ(hold->sub_rounds, r.recs.front().sub_rounds - 1);
    const std::vector<std::string> calls = calls_in(r.d.trace, hold->update, {"pi_voice_set", "Shl04Set", "light3"});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "pi_voice_set slot 0 event 1");
    // The hand blast of the type's own row.
    EXPECT_EQ(calls[1].rfind("Shl04Set type ", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(" row " + std::to_string(c.variant) + " at "), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2], "light3 row 1 slot 0");
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 50; }, hold->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update - hold->update, 30u);
    // The chest turned toward the dummy off to the side, within an eighth of a turn.
    // Fed its previous value, the yaw settles near half the aim (0x1800 off the facing).
    EXPECT_GT(std::abs(hold->chest), 0x1800 / 3);
    EXPECT_LT(std::abs(hold->chest), 2 * 0x1800 / 3);
}
INSTANTIATE_TEST_SUITE_P(Type07, Type07SubShot, ::testing::Values(SubCase{0x07, 0}, SubCase{0x08, 1}));

// ---- bounded dispatch -------------------------------------------------------------------------

// A byte outside its table ends the half in footwork with a log line instead
// of jumping through memory: the lower mode, the melee action, a phase, and
// the upper action of the main shot.
struct LevelCase {
    const char* name;
    const char* line;   // the trace line the level writes
};
class Type07Levels : public ::testing::TestWithParam<LevelCase> {};
TEST_P(Type07Levels, OutOfRangeRunsFootworkAndLogs) {
    const LevelCase c = GetParam();
    const std::string name = c.name;
    Type07Run r(0x07, 12.0f);
    r.d.config.script = name == "upper action" ? "300 1 square\n" : "300 1 triangle\n";
    u32 broken = 0;
    r.d.run(400, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (broken) return;
        if (name == "upper action" && u->mode_u == 49) u->act_u.action = 3;
        else if (name != "upper action" && u->mode_l == 48 && u->act_l.phase == 2) {
            if (name == "lower mode") u->mode_l = 70;
            if (name == "melee action") u->act_l.action = 6;
            if (name == "phase") u->act_l.phase = 0x80;
        } else {
            return;
        }
        broken = n;
    });
    ASSERT_NE(broken, 0u);
    const std::vector<std::string> block = harness_update_block(r.d.trace, broken);
    bool logged = false;
    for (const std::string& l : block) logged |= l.find(c.line) != std::string::npos;
    EXPECT_TRUE(logged) << c.line;
    const Rec* after = r.at(broken);
    ASSERT_NE(after, nullptr);
    if (name == "upper action") {
        EXPECT_EQ(after->mode_u, 0);
    } else {
        EXPECT_EQ(after->mode_l, 0);
    }
    // Back in footwork, the half logs once, not in every later update.
    EXPECT_EQ(r.d.lines("level out of range").size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(
    Type07, Type07Levels,
    ::testing::Values(LevelCase{"lower mode", "level out of range slot 0 lower mode 70"},
                      LevelCase{"melee action", "level out of range slot 0 pl07L_norm_atck action 6 count 6"},
                      LevelCase{"phase", "level out of range slot 0 pl07_norm_atck00 phase -128 count 7"},
                      LevelCase{"upper action", "level out of range slot 0 pl07U_main_shot action 3 count 3"}));

// ---- aerial melee -----------------------------------------------------------------------------

bool air_phase(const Rec& r, u8 action, u8 phase) { return r.mode_l == 48 && r.act_l == action && r.phase_l == phase; }

// Melee on landing with no target: the run-up keyframes, then from lower frame 20 a rise of
// 1/9 per update for 9 frames above the higher of the floor and the take-off
// height, the fall braking over 16 frames, the blow on touch-down and
// footwork with blend 8.
TEST(Type07Air, LandingStrikeRisesANinthPerUpdate) {
    // No target: the strike runs on the spot, clear of the dummy.
    Type07Run r(0x07, 300.0f);
    r.d.lock = false;
    r.d.config.script = "300-330 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->act == 8; }, kPadMelee});
    r.d.run(480);
    const Rec* run_up = r.first([](const Rec& x) { return air_phase(x, 3, 3); });
    const Rec* rise = r.first([](const Rec& x) { return air_phase(x, 3, 4); });
    const Rec* fall = r.first([](const Rec& x) { return air_phase(x, 3, 5); });
    const Rec* blow = r.first([](const Rec& x) { return air_phase(x, 3, 6); });
    ASSERT_NE(run_up, nullptr);
    ASSERT_NE(rise, nullptr);
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(run_up->atk_row, 9);
    EXPECT_EQ(run_up->mot_l, 8);
    // Frames 4 to 38 cover 27.3.
    const Rec* keyed = r.first([](const Rec& x) { return air_phase(x, 3, 3) && x.sub_l == 1; });
    ASSERT_NE(keyed, nullptr);
    EXPECT_FLOAT_EQ(keyed->speed, 27.3f / 34.0f);
    EXPECT_FLOAT_EQ(rise->key_l, 20.0f);
    EXPECT_EQ(rise->act, 7);
    EXPECT_FLOAT_EQ(rise->vel_y, 1.0f / 9.0f);
    EXPECT_EQ(rise->rise, 0.0f);
    EXPECT_FLOAT_EQ(rise->base, rise->pos[1]);
    // Nine updates of 1/9, each above the higher of the floor and the take-off.
    for (u32 n = rise->update + 1; n <= fall->update; n++) {
        const Rec* x = r.at(n);
        ASSERT_NE(x, nullptr);
        EXPECT_NEAR(x->rise, f32(n - rise->update) / 9.0f, 1e-5f) << n;
        EXPECT_NEAR(x->pos[1], std::max(x->floor, rise->base) + x->rise, 1e-4f) << n;
    }
    EXPECT_EQ(fall->update - rise->update, 9u);
    EXPECT_FLOAT_EQ(fall->accel, -fall->speed / 16.0f);
    EXPECT_EQ(blow->mot_l, 9);
    EXPECT_EQ(blow->act, 0);
    EXPECT_EQ(blow->speed, 0.0f);
    EXPECT_NEAR(blow->pos[1], blow->floor, 2e-3f);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, blow->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, 8);
}

// Melee in a jump: the blade drawn on the upper body, the turn, a boost of
// 15 frames at 2.4, then a quarter of the speed braking to 0 over 16 frames.
TEST(Type07Air, JumpAttackBrakesOverSixteen) {
    Type07Run r(0x07, 60.0f);
    r.d.config.script = "300-330 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.pos[1] > 5.0f; }, kPadMelee});
    r.d.run(480);
    const Rec* draw = r.first([](const Rec& x) { return air_phase(x, 4, 1); });
    const Rec* boost = r.first([](const Rec& x) { return air_phase(x, 4, 3); });
    const Rec* main = r.first([](const Rec& x) { return air_phase(x, 4, 4); });
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(draw->atk_row, 3);
    EXPECT_EQ(draw->grp_u, 2);
    EXPECT_EQ(draw->mot_u, 0);
    EXPECT_FLOAT_EQ(boost->timer, 15.0f);
    EXPECT_FLOAT_EQ(boost->speed, 2.4f);
    const Rec* before = r.at(main->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_FLOAT_EQ(main->speed, before->speed / 4.0f);
    EXPECT_FLOAT_EQ(main->accel, -main->speed / 16.0f);
    EXPECT_EQ(main->vel_y, 0.0f);
    // The motion waits at frame 7 through the boost.
    for (const Rec& x : r.recs)
        if (air_phase(x, 4, 3)) { EXPECT_LE(x.key_l, 7.0f) << x.update; }
    // Braking: 0 after 16 updates, not before.
    const Rec* b15 = r.at(main->update + 15);
    const Rec* b16 = r.at(main->update + 16);
    ASSERT_NE(b15, nullptr);
    ASSERT_NE(b16, nullptr);
    EXPECT_GT(b15->speed, 0.0f);
    EXPECT_NEAR(b16->speed, 0.0f, 1e-5f);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, main->update);
    ASSERT_NE(end, nullptr);
    // The fall (the unit core lands it at once where it meets the floor).
    EXPECT_TRUE(end->mode_l == 23 || end->act == 8) << end->mode_l;
}

constexpr f32 kLedge = 40.0f;
// Melee in an air dash toward a target 200 away and 40 up (the climb is
// capped at 30): the boost is planned for
// the clamped 80 (80 / 2.4 frames, climbing the height difference + 20
// over them), then the dive whose motion waits at frame 13 until the unit
// touches down, the landing and footwork with blend 5.
TEST(Type07Air, DashAttackPlansEightyAndHoldsTheDive) {
    Type07Run r(0x07, 200.0f);
    r.d.config.script = "300-400 1 cross\n372 1 up\n375-385 1 up\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->act >= 19 && u->act <= 21 && u->obj.speed > 0.5f; },
                           kPadMelee});
    r.d.run(520, [](u32 n) {
        hold_lock_on_dummy(n);
        pl_work(0)->lock_point[1] += kLedge;
    });
    const Rec* turn = r.first([](const Rec& x) { return air_phase(x, 5, 2); });
    const Rec* boost = r.first([](const Rec& x) { return air_phase(x, 5, 3); });
    const Rec* dive = r.first([](const Rec& x) { return air_phase(x, 5, 4); });
    const Rec* land = r.first([](const Rec& x) { return air_phase(x, 5, 5); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(turn->atk_row, 7);
    EXPECT_FLOAT_EQ(boost->speed, 2.4f);
    EXPECT_FLOAT_EQ(boost->timer, 80.0f / 2.4f);
    const Rec* before = r.at(boost->update - 1);
    ASSERT_NE(before, nullptr);
    const f32 climb = std::min(pl_work(1)->obj.pos[1] + kLedge - before->pos[1] + 20.0f, 30.0f);
    EXPECT_FLOAT_EQ(climb, 30.0f);
    EXPECT_NEAR(boost->vel_y, climb / (80.0f / 2.4f), 1e-4f);
    // The boost runs out its time (the target stays far beyond 10).
    EXPECT_EQ(dive->update - boost->update, 34u);
    EXPECT_EQ(dive->mot_l, 11);
    EXPECT_EQ(dive->vel_y, -1.0f);
    for (const Rec& x : r.recs)
        if (air_phase(x, 5, 4)) { EXPECT_LE(x.key_l, 13.0f) << x.update; }
    // Touching down before frame 13 only marks move_state; the landing comes
    // at frame 13, with one more motion step.
    const Rec* early = r.first([](const Rec& x) { return air_phase(x, 5, 4) && x.key_l < 13.0f && x.pos[1] <= x.floor + 1e-3f; });
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->thrust, 2);
    EXPECT_FLOAT_EQ(land->key_l, 14.0f);
    EXPECT_NEAR(land->pos[1], land->floor, 2e-3f);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(land->act, 0);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, land->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, 5);
}

// ---- type 0x08 ------------------------------------------------------------------------------

// A hover, then the combo: the hook stops the hover loop two updates after
// the hover ends, loop 1 for type 0x07 and loop 2 for type 0x08, which runs
// type 0x07's file with its own weapon record.
class Type07Hover : public ::testing::TestWithParam<s8> {};
TEST_P(Type07Hover, TheHookStopsTheTypesLoop) {
    const s8 type = GetParam();
    Type07Run r(type, 40.0f);
    r.d.config.script = "300-315 1 up\n340 1 triangle\n";
    r.d.run(470);
    const std::string mine = "CpSnd_pl_vo_loop_stop slot 0 loop " + std::to_string(type == 0x07 ? 1 : 2);
    EXPECT_GE(r.d.lines(mine).size(), 1u);
    EXPECT_EQ(r.d.lines("CpSnd_pl_vo_loop_stop").size(), r.d.lines(mine).size());
    const Rec* hit = r.first([](const Rec& x) { return hit_phase(x, 4); });
    ASSERT_NE(hit, nullptr);
    if (type == 0x08) {
        // Its own record, equal in value to type 0x07's.
        const PlWeaponRec* own = PlWeaponParam[8 * kVariants];
        const PlWeaponRec* seven = PlWeaponParam[7 * kVariants];
        EXPECT_NE(own, seven);
        EXPECT_EQ(std::memcmp(own, seven, sizeof *own), 0);
    }
    const std::string name = type == 0x07 ? "type07_hover_combo" : "type08_hover_combo";
    if (!harness_compare_trace(r.d.trace, name.c_str(), "unit/types/type07")) GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type07, Type07Hover, ::testing::Values(s8(0x07), s8(0x08)));

}  // namespace
