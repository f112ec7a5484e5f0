// Type 0x0f in the duel: the single strike going on to the spin strike on a
// press in its window (the turn, the two tracks, the end), with a frame
// mid-spin; the third hit's own lunge; the melee motions shifted by one; the
// beam rows 7 and 8 and the bullet rows 25 to 30; the difference table
// against type 0x0e's.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl0f.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_init.h"
#include "unit/pl_turn.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"

namespace {

using duel::calls_in;
using duel::hold_lock;
using duel::in;

// An update mid-spin of the spin strike run (a press at frame 10).
constexpr u32 kSpinFrame = 340;

struct Rec : duel::MotionRec {
    f32 speed, vel_x, vel_z, timer, timer2, timer3, rate_l;
    f32 pos[3];
    s32 rot, move_dir, turn;
    s8 sub2;
    u8 hit;
    s16 rounds, sub_rounds;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    r.speed = u->obj.speed;
    r.vel_x = u->obj.vec[0];
    r.vel_z = u->obj.vec[2];
    r.timer = u->act_timer;
    r.timer2 = u->act_timer2;
    r.timer3 = u->act_timer3;
    r.rate_l = u->mot_l.rate;
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    r.rot = u->obj.ang[1] & 0xffff;
    r.move_dir = u->move_dir & 0xffff;
    r.turn = u->obj.turn[1];
    r.sub2 = u->act_l.flag;
    r.hit = u->obj.given_hit;
    r.rounds = u->weapon[0].rounds;
    r.sub_rounds = u->weapon[1].rounds;
    return r;
}

struct Type0fRun : duel::RecRun<Rec> {
    Type0fRun(f32 distance, s32 side = 0) : RecRun(0x0f, distance, side, rec_of) {}
};

using duel::end_after;
using duel::before_move;
// Runs lower family `action` of mode 48 entered at update 303 as attack
// selection does, the lock held on the dummy.
void run_entered(Type0fRun& r, u8 action, s16 act, u32 last = 480) {
    before_move(r, last, [action, act](u32 n) {
        hold_lock();
        if (n == 303) duel::enter_family(pl_work(0), 48, action, act, 0x0f);
    });
    r.d.run(last);
}
// A melee press while lower action `action` plays phase `phase` at lower
// frame `frame` or later.
duel::Press melee_press_at(u8 action, u8 phase, f32 frame) {
    return {[action, phase, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->mot_l.blend == 0 && u->mot_l.key_time >= frame;
            },
            kPadMelee};
}
// The unit's travel between two records split along heading `dir`: forward
// and toward the quarter turn from it.
void split(const Rec& a, const Rec& b, s32 dir, f32* forward, f32* side) {
    const f32 dx = b.pos[0] - a.pos[0], dz = b.pos[2] - a.pos[2];
    *forward = dx * gSin(dir) + dz * gCos(dir);
    const s32 q = (dir + 0x4000) & 0xffff;
    *side = dx * gSin(q) + dz * gCos(q);
}

// ---- single strike and spin strike ------------------------------------------------------------

struct SpinCase {
    f32 press;   // lower frame of the press in the single strike (0: none)
    f32 rate;    // the unit's base rate (0: the type's own, 1.1)
    bool spins;
};
class Type0fSpin : public ::testing::TestWithParam<SpinCase> {};

// The single strike entered at update 303 with the dummy 10 ahead; once the
// spin runs the dummy is taken 300 away, so that its body does not stop the
// lunge.
TEST_P(Type0fSpin, APressInTheWindowSpinsAtFrame20) {
    const SpinCase c = GetParam();
    Type0fRun r(10.0f);
    const bool golden = c.spins && c.press == 10.0f && c.rate == 1.0f;
    if (golden) r.d.golden_frames({kSpinFrame}, "unit/types/type0f", "type0f_spin");
    if (c.press > 0.0f) r.d.presses.push_back(melee_press_at(1, 3, c.press));
    before_move(r, 480, [c](u32 n) {
        PlWork* u = pl_work(0);
        if (c.rate > 0.0f && n >= 303) u->env_rate = c.rate;
        if (n == 303) duel::enter_family(u, 48, 1, 0, 0x0f);
        if (in(rec_of(n), 48, 1, 4)) {
            PlWork* d = pl_work(1);
            d->obj.pos[0] = d->obj.old_pos[0] = u->obj.pos[0] + 300.0f;
        } else {
            hold_lock();
        }
    });
    r.d.run(480);
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 1, 3); });
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->grp_l, 2);
    EXPECT_EQ(strike->mot_l, 4);
    const Rec* spin = r.first([](const Rec& x) { return in(x, 48, 1, 4); });
    ASSERT_EQ(spin != nullptr, c.spins);
    if (!spin) {
        const Rec* end = end_after(r, strike, 48);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, 7);
        return;
    }
    // The branch as frame 20 is crossed; the spin from frame 0, no blend.
    EXPECT_LT(r.at(spin->update - 1)->key_l, 20.0f);
    EXPECT_EQ(spin->mot_l, 5);
    EXPECT_EQ(spin->key_l, 0.0f);
    EXPECT_EQ(spin->blend_l, 0);
    EXPECT_EQ(spin->hit, 0);
    EXPECT_EQ(spin->turn, 2621);
    EXPECT_EQ(spin->timer3, 25.0f);
    EXPECT_EQ(spin->sub_l, 0);
    EXPECT_EQ(spin->sub2, 3);
    EXPECT_EQ(spin->vel_z, 0.0f);
    EXPECT_FLOAT_EQ(spin->vel_x, -0.26084f);
    const Rec* end = end_after(r, spin, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 8);
    const Rec* last = r.at(end->update - 1);
    ASSERT_TRUE(in(*last, 48, 1, 4));
    // The turn: the integer part of 2621 x rate in each update whose
    // stepped frame is below 25 (at rate 1 the 24 updates of frames 1 to
    // 24, 62904 in all; at half rate 49 of 1310, 64190).
    const f32 rate = spin->rate_l;
    const s32 step = s32(2621.0f * rate);
    s32 turning = 0;
    for (u32 n = spin->update + 1; n <= last->update; n++) {
        const s32 d = (r.at(n)->rot - r.at(n - 1)->rot) & 0xffff;
        if (d != 0) {
            EXPECT_EQ(d, step) << n;
            EXPECT_LT(r.at(n)->key_l, 25.0f) << n;
            turning++;
        }
    }
    EXPECT_EQ(turning, s32(std::ceil(25.0f / rate)) - 1);
    if (rate == 1.0f) { EXPECT_EQ((last->rot - spin->rot) & 0xffff, 62904); }
    if (rate == 0.5f) { EXPECT_EQ((last->rot - spin->rot) & 0xffff, 64190); }
    // The heading the single strike left: the tracks run along it. At a
    // rate that meets the rows' frames exactly the unit slides 2.6084 out
    // against the quarter turn by frame 10, stands to 19 and is back on its
    // line at 23, having lunged 25.428 from frame 10 on.
    EXPECT_EQ(last->move_dir, spin->move_dir);
    if (rate != 1.0f && rate != 0.5f) return;
    const s32 dir = spin->move_dir;
    const Rec* f10 = r.first([](const Rec& x) { return in(x, 48, 1, 4) && x.key_l >= 10.0f; });
    const Rec* f19 = r.first([](const Rec& x) { return in(x, 48, 1, 4) && x.key_l >= 19.0f; });
    ASSERT_TRUE(f10 && f19);
    f32 fw = 0.0f, sd = 0.0f;
    split(*spin, *f10, dir, &fw, &sd);
    EXPECT_NEAR(fw, 0.0f, 1e-3f);
    EXPECT_NEAR(sd, -2.6084f, 1e-3f);
    split(*spin, *f19, dir, &fw, &sd);
    EXPECT_NEAR(fw, 25.428f * 9.0f / 13.0f, 1e-2f);
    EXPECT_NEAR(sd, -2.6084f, 1e-3f);
    EXPECT_FLOAT_EQ(f19->vel_x, 2.6084f / 4.0f);
    EXPECT_FLOAT_EQ(f19->vel_z, 25.428f / 13.0f);
    split(*spin, *last, dir, &fw, &sd);
    EXPECT_NEAR(fw, 25.428f, 1e-2f);
    EXPECT_NEAR(sd, 0.0f, 1e-3f);
    EXPECT_EQ(last->vel_z, 0.0f);
    EXPECT_EQ(last->vel_x, 0.0f);
    if (golden && !harness_compare_trace(r.d.trace, "type0f_spin", "unit/types/type0f"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Presses, Type0fSpin,
                         ::testing::Values(SpinCase{0.0f, 0.0f, false}, SpinCase{10.0f, 1.0f, true},
                                           SpinCase{18.0f, 0.0f, true}, SpinCase{21.0f, 0.0f, false},
                                           SpinCase{10.0f, 0.5f, true}));

// ---- three-hit combo: the third hit's own lunge -----------------------------------------------

TEST(Type0fMelee, ThirdHitLungesEvenlyToFrame56) {
    Type0fRun r(60.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.presses.push_back(melee_press_at(0, 3, 12.0f));
    r.d.presses.push_back(melee_press_at(0, 4, 14.0f));
    r.d.run(520, [](u32) { hold_lock(); });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->mot_l, 3);
    EXPECT_FLOAT_EQ(third->speed, 25.18f / 56.0f);
    s32 moving = 0;
    for (const Rec& x : r.recs)
        if (in(x, 48, 0, 5)) {
            if (x.key_l < 56.0f) {
                EXPECT_FLOAT_EQ(x.speed, 25.18f / 56.0f) << x.update;
                moving++;
            } else {
                EXPECT_EQ(x.speed, 0.0f) << x.update;
            }
        }
    EXPECT_GE(moving, 50);   // 56 frames at the type's rate 1.1
    const Rec* end = end_after(r, third, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 7);
    if (!harness_compare_trace(r.d.trace, "type0f_combo", "unit/types/type0f")) GTEST_SKIP() << "trace baseline written";
}

// Each melee family from the step attack on plays type 0x0f's own entry,
// one above type 0x0e's.
TEST(Type0fMelee, FamiliesPlayTheShiftedEntries) {
    struct Case {
        u8 action, phase;
        s16 act;
        s16 motion;
    };
    for (const Case c : {Case{2, 3, 0, 6}, Case{2, 5, 0, 7}, Case{3, 2, 0, 8}, Case{5, 1, 7, 10}, Case{6, 1, 0, 11},
                         Case{7, 1, 0, 12}}) {
        Type0fRun r(30.0f);
        run_entered(r, c.action, c.act, 420);
        const Rec* x = r.first([c](const Rec& y) { return in(y, 48, c.action, c.phase); });
        ASSERT_NE(x, nullptr) << int(c.action) << "/" << int(c.phase);
        EXPECT_EQ(x->grp_l, 2) << int(c.action);
        EXPECT_EQ(x->mot_l, c.motion) << int(c.action) << "/" << int(c.phase);
    }
}

// ---- weapons ----------------------------------------------------------------------------------

TEST(Type0fWeapons, BeamRows7And8ByHand) {
    for (const s32 side : {-0x1000, 0x1000}) {
        Type0fRun r(40.0f, side);
        r.d.config.script = "300 1 square\n";
        r.d.run(420, [](u32) { hold_lock(); });
        const std::vector<std::string> beams = r.d.lines("pl0e beam");
        ASSERT_EQ(beams.size(), 1u) << side;
        const int hand = side < 0 ? 1 : 0;
        EXPECT_NE(beams[0].find("pl0e beam slot 0 hand " + std::to_string(hand) + " flash " +
                                std::to_string(54 + hand) + " row " + std::to_string(7 + hand) + " light " +
                                std::to_string(hand)),
                  std::string::npos)
            << beams[0];
    }
}

TEST(Type0fWeapons, BurstRows25To30) {
    Type0fRun r(40.0f);
    r.d.config.script = "300 1 r1\n";
    r.d.run(480, [](u32) { hold_lock(); });
    const std::vector<std::string> shots = r.d.lines("pl0e bullet");
    ASSERT_EQ(shots.size(), 6u);
    for (int n = 0; n < 6; n++)
        EXPECT_NE(shots[n].find("pl0e bullet slot 0 n " + std::to_string(n) + " flash " + std::to_string(56 + n) +
                                " row " + std::to_string(25 + n)),
                  std::string::npos)
            << shots[n];
    if (!harness_compare_trace(r.d.trace, "type0f_burst", "unit/types/type0f")) GTEST_SKIP() << "trace baseline written";
}

// ---- the difference table ---------------------------------------------------------------------

TEST(Type0fTables, DifferencesFromType0e) {
    using pl0e::kPl0e;
    using pl0e::kPl0f;
    EXPECT_EQ(kPl0e.beam_row, 5);
    EXPECT_EQ(kPl0f.beam_row, 7);
    EXPECT_EQ(kPl0e.bullet_row, 19);
    EXPECT_EQ(kPl0f.bullet_row, 25);
    EXPECT_EQ(kPl0e.melee_shift, 0);
    EXPECT_EQ(kPl0f.melee_shift, 1);
    EXPECT_TRUE(kPl0e.exit_follows_always);
    EXPECT_FALSE(kPl0f.exit_follows_always);
    EXPECT_EQ(kPl0e.norm_atck11_main, nullptr);
    EXPECT_NE(kPl0f.norm_atck11_main, nullptr);
    // The third hit and the two tracks of the spin strike.
    const PlKfRow third[] = {{56, 25.18f}, {999, 0}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(kPl0f.norm_atck02[i].frame, third[i].frame);
        EXPECT_EQ(kPl0f.norm_atck02[i].value, third[i].value);
    }
    const PlKfRow spin[] = {{10, 0}, {23, 25.428f}, {999, 0}, {10, -2.6084f}, {19, 0}, {23, 2.6084f}, {999, 0}};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(kPl0f.norm_atck11[i].frame, spin[i].frame) << i;
        EXPECT_EQ(kPl0f.norm_atck11[i].value, spin[i].value) << i;
    }
    // The dash rows, the weapon records and the turn rates.
    const f32 dash[2][3] = {{1.85f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}};
    for (int a = 0; a < 2; a++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(PlAtckDashData[0x0f][a][k], dash[a][k]);
    for (int kind = 0; kind < 5; kind++) {
        const PlWeaponRec& w = *PlWeaponParam[0x0f * 5 + kind];
        EXPECT_EQ(w.main_mode, 1);
        EXPECT_EQ(w.main_capacity, 10);
        EXPECT_EQ(w.main_step, 528);
        EXPECT_EQ(w.sub_mode, 0);
        EXPECT_EQ(w.sub_capacity, 48);
        EXPECT_EQ(w.sub_step, 660);
        for (int level = 0; level < 5; level++) {
            const PlWeaponRec& l = PlWeaponParam1[0x0f * 5 + kind][level];
            EXPECT_EQ(l.main_capacity, 12 + level);
            EXPECT_EQ(l.main_step, 264);
            EXPECT_EQ(l.sub_capacity, 54 + 6 * level);
            EXPECT_EQ(l.sub_step, 660);
        }
    }
    const s32 turn[5] = {0x0a00, 0x0c00, 0x0600, 0x0100, 0x0400};
    for (int k = 0; k < 5; k++) EXPECT_EQ(PlAtckMoveY[0x0f][k], turn[k]);
}

TEST(Type0fTables, AttackRowsAndSlots) {
    // The melee action by row (-1: no attack); the weapon tables are type 0x0e's.
    const s8 melee[14] = {0, 0, 0, 4, -1, 0, 1, 5, 2, 3, 5, 1, 2, 4};
    for (int row = 0; row < 14; row++)
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl0f_Atck_Norm_Dat.entry[row][col];
            if (melee[row] < 0) {
                EXPECT_EQ(n.flags, kAtckEmpty);
                EXPECT_EQ(n.act, -1);
                EXPECT_EQ(n.mode_l, -1);
                continue;
            }
            EXPECT_EQ(n.act, melee[row] >= 4 ? 7 : 0) << row;
            EXPECT_EQ(n.flags, 3);
            EXPECT_EQ(n.mode_u, -2);
            EXPECT_EQ(n.mode_l, 48);
            EXPECT_EQ(n.action_l, melee[row]) << row;
            for (const auto* t : {&Pl0f_Atck_Mshl_Dat, &Pl0f_Atck_Sshl_Dat}) {
                const PlAtckTable& o = t == &Pl0f_Atck_Mshl_Dat ? Pl0e_Atck_Mshl_Dat : Pl0e_Atck_Sshl_Dat;
                const PlAtckEntry &a = t->entry[row][col], &b = o.entry[row][col];
                EXPECT_TRUE(a.act == b.act && a.flags == b.flags && a.mode_u == b.mode_u && a.action_u == b.action_u &&
                            a.mode_l == b.mode_l && a.action_l == b.action_l)
                    << row << "/" << col;
            }
        }
    EXPECT_EQ(Pl0fL_jmp_tbl[0], &pl0fL_norm_atck);
    EXPECT_EQ(Pl0fL_jmp_tbl[1], &pl0fL_main_shot);
    EXPECT_EQ(Pl0fL_jmp_tbl[2], &pl0fL_sub_shot);
    EXPECT_EQ(Pl0fU_jmp_tbl[1], &pl0fU_main_shot);
    EXPECT_EQ(Pl0fU_jmp_tbl[2], &pl0fU_sub_shot);
    EXPECT_EQ(Pl0fL_jmp_tbl[6], &platL_turn_norm);
    EXPECT_EQ(Pl0fL_jmp_tbl[7], &platL_turn_jump);
}

// Hit lists and event cameras by group-2 entry: the spin strike takes list
// 4, every later family one list and one entry above type 0x0e's; the
// single strike's camera is 5.
TEST(Type0fTables, HitListsAndEventCamerasByEntry) {
    const PlMotList& g2 = Pl0f_Mot_Tbl.group[2];
    ASSERT_EQ(g2.count, 32);
    ASSERT_EQ(Pl0f_Mot_Tbl.group[3].count, 32);
    EXPECT_EQ(Pl0f_Mot_Tbl.group[3].entry, Pl0e_Mot_Tbl.group[3].entry);
    EXPECT_EQ(Pl0f_Mot_Tbl.group[4].count, 0);
    const u8 hit[13] = {0x80, 0, 1, 2, 3, 4, 5, 0x80, 6, 7, 8, 9, 10};
    const u8 cam[13] = {0, 0, 0, 3, 5, 5, 5, 0, 4, 1, 6, 0, 0};
    for (int n = 0; n < 32; n++) {
        EXPECT_EQ(g2.entry[n].hit_list, n < 13 ? hit[n] : 0x80) << n;
        EXPECT_EQ(g2.entry[n].ex_cam, n < 13 ? cam[n] : 0) << n;
        EXPECT_EQ(g2.entry[n].weapon_in_hand, 0) << n;
        EXPECT_EQ(g2.entry[n].motion_l, n);
        EXPECT_EQ(g2.entry[n].file_l, 2);
    }
}

}  // namespace

namespace {

// The standing shot's exit: type 0x0e keeps the chest on the target in every
// update of the return motion, type 0x0f (no turn shot) leaves it where the
// shot left it. The dummy steps aside as the exit starts.
TEST(Type0fWeapons, StandingShotExitFollowsOnlyInType0e) {
    for (const s8 type : {s8(0x0e), s8(0x0f)}) {
        duel::Duel d(type, 0, 40.0f, 0x0800);
        d.config.script = "300 1 square\n";
        std::vector<s32> chest;
        d.each_end = [&chest](u32) {
            const PlWork* u = pl_work(0);
            if (u->mode_u == 49 && u->act_u.phase == 3) chest.push_back(u->chest_yaw);
        };
        d.run(420, [](u32) {
            PlWork* u = pl_work(0);
            if (u->mode_u == 49 && u->act_u.phase == 3) {
                PlWork* t = pl_work(1);
                t->obj.pos[0] = t->obj.old_pos[0] = u->obj.pos[0] + 40.0f;
                t->obj.pos[2] = t->obj.old_pos[2] = u->obj.pos[2];
            }
            hold_lock();
        });
        ASSERT_GT(chest.size(), 2u) << int(type);
        bool moved = false;
        for (size_t i = 1; i < chest.size(); i++) moved = moved || chest[i] != chest[0];
        EXPECT_EQ(moved, type == 0x0e) << int(type);
    }
}

}  // namespace
