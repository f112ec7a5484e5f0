// Type 0x07 (and 0x08) in the duel on stage 0: the keyframed three-hit combo
// with its windows and branch frames, the charged spin, the main, turn and
// sub shots, and the bounded dispatch of the type's tables.
#include <cmath>
#include <string>
#include <vector>

#include "tests/unittype/duel_fixture.h"
#include "unit/ground/pl07.h"
#include "unit/pl_work.h"

namespace {

using duel::Duel;

// What the type's own code leaves in the unit at the end of an update.
struct Rec {
    u32 update;
    s8 mode_u, mode_l;
    u8 act_l, phase_l, sub_l, act_u, phase_u;
    f32 key_l, key_u, elapsed_l;
    s8 blend_l, blend_u;
    s16 grp_l, mot_l, grp_u, mot_u;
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
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    const Pl07Area* a = type_area_of<Pl07Area>(u);
    Rec r{};
    r.update = n;
    r.mode_u = u->mode_u;
    r.mode_l = u->mode_l;
    r.act_l = u->act_l.action;
    r.phase_l = u->act_l.phase;
    r.sub_l = u->act_l.sub;
    r.act_u = u->act_u.action;
    r.phase_u = u->act_u.phase;
    r.key_l = u->mot_l.key_time;
    r.key_u = u->mot_u.key_time;
    r.elapsed_l = u->mot_l.elapsed;
    r.blend_l = u->mot_l.blend;
    r.blend_u = u->mot_u.blend;
    r.grp_l = u->mot_l.group;
    r.mot_l = u->mot_l.motion;
    r.grp_u = u->mot_u.group;
    r.mot_u = u->mot_u.motion;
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
    return r;
}

struct Type07Run {
    Duel d;
    std::vector<Rec> recs;
    Type07Run(s8 type, f32 distance, s32 side = 0) : d(type, 0, distance, side) {
        d.each_end = [this](u32 n) { recs.push_back(rec_of(n)); };
    }
    const Rec* first(const std::function<bool(const Rec&)>& f, u32 from = 0) const {
        for (const Rec& r : recs)
            if (r.update >= from && f(r)) return &r;
        return nullptr;
    }
    const Rec* at(u32 n) const {
        for (const Rec& r : recs)
            if (r.update == n) return &r;
        return nullptr;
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
    if (c.first_press == 12.0f && c.second_press == 9.0f && !harness_compare_trace(r.d.trace, "type07_combo", "unittype3"))
        GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Type07, Type07Combo,
                         ::testing::Values(ComboCase{12.0f, 9.0f, 3, 16},    // presses inside both windows
                                           ComboCase{17.0f, 15.0f, 3, 16},   // on the windows' last frames
                                           ComboCase{18.0f, 0.0f, 1, 8},     // on the first branch frame
                                           ComboCase{12.0f, 16.0f, 2, 4},    // on the second branch frame
                                           ComboCase{9.0f, 0.0f, 1, 8}));    // before the first window

}  // namespace
