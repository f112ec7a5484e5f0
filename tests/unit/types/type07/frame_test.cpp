// The frame of types 0x06 to 0x14 and type 0x07's tables: the keyframe
// stepping in both forms, the combo window on the motion frame and on the
// time through a blend, the bounded levels, the rows of the per-type tables
// and type 0x07's attack entries and hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "unit/ground/pl07.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_attack.h"
#include "unit/pl_init.h"
#include "unit/pl_move.h"
#include "unit/pl_se.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace {

PlWork& fresh_unit(u8 type) {
    static PlWork u;
    std::memset(static_cast<void*>(&u), 0, sizeof u);
    u.cfg.unit_type = type;
    return u;
}

// Every keyframe table rises from a first frame above 0 to its row of 999.
TEST(Type07Frame, EveryKeyframeTableEndsWithItsNineNineNineRow) {
    const PlKfRow* tables[] = {pl07::norm_atck00_param, pl07::norm_atck01_param, pl07::norm_atck02_param,
                               pl07::step_atck00_param, pl07::tame_atck00_param, pl07::land_atck00_param};
    for (const PlKfRow* t : tables) {
        EXPECT_GT(t[0].frame, 0.0f);
        int n = 1;
        while (t[n - 1].frame < kKfLastFrame) {
            EXPECT_GT(t[n].frame, t[n - 1].frame);
            n++;
            ASSERT_LT(n, 10);
        }
        EXPECT_EQ(t[n - 1].value, t[n - 2].value);   // the last stretch stands still
    }
}

// The cumulative form takes the difference of two distances, the per-segment
// form the segment's own distance; one segment per call however far the
// motion jumped, and nothing beyond the last row.
TEST(Type07Frame, KeyframeStepsInBothForms) {
    const PlKfRow t[] = {{5, 2.0f}, {13, 10.0f}, {999, 10.0f}};
    PlWork& u = fresh_unit(0x07);
    const PlKfRow* slot = nullptr;
    pl_kf_set(&u, &slot, t);
    EXPECT_EQ(slot, t);
    EXPECT_EQ(u.act_l.sub, 0);
    EXPECT_FLOAT_EQ(u.act_timer, 5.0f);
    EXPECT_FLOAT_EQ(u.obj.speed, 0.4f);
    u.mot_l.key_time = 40.0f;   // a large step passes two marks
    pl_kf_inc(&u, t, PlKfForm::kCumulative);
    EXPECT_EQ(u.act_l.sub, 1);
    EXPECT_FLOAT_EQ(u.act_timer, 13.0f);
    EXPECT_FLOAT_EQ(u.obj.speed, 1.0f);
    pl_kf_inc(&u, t, PlKfForm::kCumulative);
    EXPECT_EQ(u.act_l.sub, 2);
    EXPECT_FLOAT_EQ(u.act_timer, 999.0f);
    EXPECT_FLOAT_EQ(u.obj.speed, 0.0f);
    pl_kf_inc(&u, t, PlKfForm::kCumulative);   // the last row is never passed
    EXPECT_EQ(u.act_l.sub, 2);
    EXPECT_FLOAT_EQ(u.act_timer, 999.0f);

    pl_kf_set(&u, &slot, t);
    pl_kf_inc(&u, t, PlKfForm::kPerSegment);
    EXPECT_FLOAT_EQ(u.obj.speed, 10.0f / 8.0f);
    // Type 0x07's pair runs the cumulative form on its own area.
    Pl07Area* a = type_area_of<Pl07Area>(&u);
    pl07::atck_param_set(&u, a, pl07::norm_atck00_param);
    EXPECT_EQ(a->kf_table, pl07::norm_atck00_param);
    pl07::atck_param_inc(&u, a);
    EXPECT_FLOAT_EQ(u.obj.speed, (7.6034f - 1.5936f) / 8.0f);
}

// A window on the motion frame stands still while a blend runs; the same
// window on the time since the motion was set (bit 7) runs through it.
TEST(Type07Frame, AWindowMeasuredThroughABlend) {
    PlWork& u = fresh_unit(0x07);
    u.cmd = 1;
    u.mot_l.blend = 8;
    u.mot_l.key_time = 0.0f;   // held by the blend
    u.mot_l.elapsed = 6.0f;
    EXPECT_EQ(PlComboSwCk(&u, 1, 4.0f, 8.0f, 1), 0);
    EXPECT_EQ(PlComboSwCk(&u, 0x81, 4.0f, 8.0f, 1), 1);
    u.mot_l.elapsed = 8.0f;   // the end of a window is outside it
    EXPECT_EQ(PlComboSwCk(&u, 0x81, 4.0f, 8.0f, 1), 0);
    u.cmd = 0;
    u.mot_l.elapsed = 5.0f;
    EXPECT_EQ(PlComboSwCk(&u, 0x81, 4.0f, 8.0f, 1), 0);
}

// Type 0x07's families come from its own entries: the combo, step, spin,
// landing strike, jump and dash attacks on lower slot 0, the upper-body main
// shot (turn and jump shots behind), the sub shot on upper slot 2; type 0x08
// runs the same tables and routines.
TEST(Type07Frame, AttackEntriesLeadToTheTypesOwnFamilies) {
    const PlAtckTable& n = *PlAtDat_Normal[7];
    const s8 melee_action[14] = {0, 0, 0, 4, 0, 0, 2, 5, 2, 3, 4, 1, 2, 4};
    for (int row = 0; row < 14; row++)
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& e = n.entry[row][col];
            EXPECT_EQ(e.mode_l, 48) << row;
            EXPECT_EQ(e.mode_u, -2) << row;
            EXPECT_EQ(e.flags, 3) << row;
            EXPECT_EQ(e.action_l, melee_action[row]) << row;
            EXPECT_EQ(e.act, melee_action[row] >= 4 ? 7 : 0) << row;
        }
    const PlAtckTable& m = *PlAtDat_Mshl[7 * kVariants];
    for (int row = 0; row < 14; row++) {
        const bool air = row == 3 || row == 7 || row == 10 || row == 13;
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& e = m.entry[row][col];
            if (col == 3) {
                EXPECT_EQ(e.mode_l, 49);
                EXPECT_EQ(e.action_l, air ? 2 : 1);
                EXPECT_EQ(e.mode_u, -2);
            } else {
                EXPECT_EQ(e.mode_u, 49);
                EXPECT_EQ(e.action_u, 0);
                EXPECT_EQ(e.mode_l, -1);
                EXPECT_EQ(e.flags, 1);
            }
        }
    }
    const PlAtckEntry& s = PlAtDat_Sshl[7]->entry[5][2];
    EXPECT_EQ(s.mode_u, 50);
    EXPECT_EQ(s.flags, 1);
    EXPECT_EQ(PlAtDat_Normal[8], PlAtDat_Normal[7]);
    EXPECT_EQ(PlMoveL_jmp[8], PlMoveL_jmp[7]);
    EXPECT_EQ(PlMoveL_jmp[7][0], pl07L_norm_atck);
    EXPECT_EQ(PlMoveL_jmp[7][1], pl07L_main_shot);
    EXPECT_EQ(PlMoveU_jmp[7][1], pl07U_main_shot);
    EXPECT_EQ(PlMoveU_jmp[7][2], pl07U_sub_shot);
    EXPECT_EQ(PlEffMvAfter_jmp[7], Pl07_EffMoveAfter);
    EXPECT_EQ(PlEffMvAfter_jmp[8], Pl07_EffMoveAfter);
}

// The per-type rows of types 0x06 to 0x14.
TEST(TypeFrame, DashRowsAndTurnRates) {
    struct Row {
        s32 type;
        f32 ground[3], air[3];
    };
    const Row rows[] = {{0x06, {1.8f, 0, 31}, {2.5f, 2.5f, 15}},    {0x07, {1.435f, 0, 30}, {2.4f, 2.4f, 15}},
                        {0x08, {1.435f, 0, 30}, {2.4f, 2.4f, 15}},  {0x09, {1.7f, 0, 30}, {2.48f, 2.48f, 15}},
                        {0x0a, {1.7f, 0, 30}, {2.4f, 2.4f, 15}},    {0x0b, {1.98f, 0, 27}, {2.5f, 3.0f, 15}},
                        {0x0c, {1.6f, 0, 30}, {2.0f, 2.0f, 15}},    {0x0d, {1.7f, 0, 30}, {2.4f, 2.4f, 15}},
                        {0x0e, {1.8f, 0, 30}, {2.48f, 2.48f, 15}},  {0x0f, {1.85f, 0, 30}, {2.4f, 2.4f, 15}},
                        {0x10, {1.3f, 0, 15}, {2.0f, 2.0f, 15}},    {0x11, {0, 0, 0}, {0, 0, 0}},
                        {0x13, {1.5f, 0, 38}, {2.2f, 2.2f, 15}},    {0x14, {1.5f, 0, 23}, {2.1f, 2.1f, 15}}};
    for (const Row& r : rows)
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(PlAtckDashData[r.type][0][i], r.ground[i]) << r.type;
            EXPECT_FLOAT_EQ(PlAtckDashData[r.type][1][i], r.air[i]) << r.type;
        }
    const s32 turn07[5] = {0x0a00, 0x0c00, 0x0500, 0x0220, 0x0400};
    for (int i = 0; i < 5; i++) EXPECT_EQ(PlAtckMoveY[7][i], turn07[i]);
}

// The damage hook puts the hands back to what weapon_in_hand says.
TEST(Type07Frame, TheDamageHookMatchesTheHandsToTheWeaponInHand) {
    for (s8 gun : {0, 1}) {
        PlWork& u = fresh_unit(0x07);
        u.weapon_in_hand = gun;
        u.part_bits = gun ? 0u : kPl07GunBit;
        u.glow_state = gun;
        Pl07_DamageInit(&u);
        EXPECT_EQ(u.hand_model[1], gun ? 6 : 7);
        EXPECT_EQ(u.hand_model[0], gun ? 1 : 2);
        EXPECT_EQ((u.part_bits & kPl07GunBit) != 0, gun == 1);
        EXPECT_EQ(u.glow_state, gun ? 0 : 1);
        EXPECT_EQ(u.weapon_set, gun ? 0 : 1);
    }
}

}  // namespace
