// Motion playback on fixture packs, against values worked out by hand: the
// key time line of looping and ending motions, starts past the end, blends,
// the time checks, mirroring, angles taking the short way, the upper-motion
// lock and the re-basing out of the damage group.
#include <cmath>

#include "tests/unit/core/unit_fixture.h"

namespace {

// Translation keys on whole frames 0, 10, 20, 30 of value frame x 0.5 on
// every list (track t, axis a adds 100 t + 10 a), angles 0 to 30 x 0x10.
MotionDesc ramp(s32 length) {
    MotionDesc m;
    for (int t = 0; t < 9; t++)
        for (int a = 0; a < 3; a++) {
            for (s32 f = 0; f <= length; f += 10) {
                m.trn[t][a].push_back({f, 100.0f * t + 10.0f * a + 0.5f * f});
                m.ang[t][a].push_back({s16(f), u16(0x1000 * t + 0x100 * a + 0x10 * f)});
            }
        }
    return m;
}

// The keys a track's list was given (before mirroring).
f32 ramp_value(int track, int axis, f32 frame) { return 100.0f * track + 10.0f * axis + 0.5f * frame; }

class Motion : public UnitTest {};

TEST_F(Motion, ALoopOfThirtyFramesRunsThroughThirtyToZeroWithStatusOne) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    PlMotSetAll(u, MOT_COMMON, 1, 0, 0.0f);   // the run entry: looping
    ASSERT_EQ(u->mot_u.loop, 1);
    std::vector<f32> times;
    std::vector<s8> status;
    bool late_check = false;
    for (int k = 1; k <= 40; k++) {
        step(u);
        times.push_back(u->mot_u.key_time);
        status.push_back(u->mot_u.status);
        late_check |= PlTime2CkU(u, 30.5f) != 0;
        EXPECT_EQ(u->mot_l.key_time, u->mot_u.key_time);
    }
    // Frames 1 to 30, then 0, 1, ...: the segment from the last key back to
    // the first takes one frame.
    for (int k = 1; k <= 30; k++) EXPECT_FLOAT_EQ(times[k - 1], f32(k)) << k;
    EXPECT_FLOAT_EQ(times[30], 0.0f);
    EXPECT_FLOAT_EQ(times[31], 1.0f);
    EXPECT_FLOAT_EQ(times[39], 9.0f);
    for (int k = 1; k <= 40; k++) EXPECT_EQ(status[k - 1], k < 30 ? 0 : 1) << k;
    EXPECT_FALSE(late_check);
    // The outputs follow the keys through the wrap: at motion time 5 of the
    // second lap the value of frame 5.
    EXPECT_FLOAT_EQ(u->trn_out[3][1], ramp_value(3, 1, 9.0f));
}

TEST_F(Motion, AMotionThatEndsHoldsItsLastKeyWithStatusTwo) {
    PlWork* u = mech();
    const MotionDesc m = ramp(20);
    damage_pack(u, {&m});
    PlMotSetAll(u, MOT_DAMAGE, 0, 0, 0.0f);
    ASSERT_EQ(u->mot_u.loop, 0);
    for (int k = 1; k < 20; k++) ASSERT_EQ(step(u), 0) << k;
    EXPECT_EQ(step(u), 2);
    EXPECT_EQ(u->mot_u.status, 2);
    EXPECT_EQ(u->mot_l.status, 2);
    EXPECT_FLOAT_EQ(u->mot_u.key_time, 20.0f);
    EXPECT_FLOAT_EQ(u->trn_out[8][0], ramp_value(8, 0, 20.0f));
    const f32 frame = u->mot_u.elapsed, out = u->trn_out[2][2];
    for (int k = 0; k < 5; k++) EXPECT_EQ(step(u), 2);
    EXPECT_FLOAT_EQ(u->mot_u.elapsed, frame);   // a channel that ended stops counting
    EXPECT_FLOAT_EQ(u->mot_u.key_time, 20.0f);
    EXPECT_FLOAT_EQ(u->trn_out[2][2], out);
}

TEST_F(Motion, AStartPastTheEndIsClampedOrWrapped) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30), end = ramp(20);
    type_pack(u, {&stand, &loop});
    damage_pack(u, {&end});
    struct Case {
        s32 group, motion;
        f32 start, time;
        s8 status;
    } cases[] = {
        {MOT_DAMAGE, 0, 50.0f, 20.0f, 2},          // ends at once on its last key
        {MOT_COMMON, 1, 70.0f, 8.0f, 0},           // 70 - 2 laps of 31
        {MOT_COMMON, 1, 30.5f, 30.0f, 1},          // between the last key and the first
        {MOT_COMMON, 1, 31.0f * 1048576.0f + 8.0f, 8.0f, 0},   // far past 2^24: one division
    };
    for (const Case& c : cases) {
        PlMotSetAll(u, c.group, c.motion, 0, c.start);
        EXPECT_FLOAT_EQ(u->mot_u.key_time, c.time) << c.start;
        EXPECT_EQ(u->mot_u.status, c.status) << c.start;
    }
    // The next step of the clamped one returns 2 at once.
    PlMotSetAll(u, MOT_DAMAGE, 0, 0, 50.0f);
    EXPECT_EQ(step(u), 2);
}

TEST_F(Motion, AOneKeyLoopStartedFarOutStillStarts) {
    // Length 0: a lap of one frame. Subtracting one lap at a time from 2^25
    // never changes the float; the start is reduced in one division.
    PlWork* u = mech();
    MotionDesc one = constant(0);
    for (int t = 0; t < 9; t++)
        for (int a = 0; a < 3; a++) {
            one.trn[t][a] = {{0, 1.0f}};
            one.ang[t][a] = {{0, 0}};
        }
    type_pack(u, {&one, &one});
    PlMotSetAll(u, MOT_COMMON, 1, 0, 33554432.0f);
    EXPECT_EQ(u->mot_u.status, 1);
    EXPECT_FLOAT_EQ(u->mot_u.key_time, 0.0f);
    for (int k = 0; k < 3; k++) step(u);
    EXPECT_FLOAT_EQ(u->trn_out[0][0], 1.0f);
}

TEST_F(Motion, ABlendOfEightKeepsTheMotionTimeAtZeroForEightSteps) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    PlMotSetAll(u, MOT_COMMON, 1, 8, 5.0f);
    EXPECT_EQ(u->mot_u.blend, 8);
    for (int k = 1; k <= 8; k++) {
        step(u);
        EXPECT_EQ(PlTimeCkU(u, 8.0f), k == 8) << k;
        if (k < 8) {
            EXPECT_FLOAT_EQ(u->mot_u.key_time, 0.0f) << k;
            EXPECT_EQ(u->mot_u.blend, 8) << k;
        }
    }
    // The blend over: the start plus the overshoot, the start's values.
    EXPECT_FLOAT_EQ(u->mot_u.key_time, 5.0f);
    EXPECT_EQ(u->mot_u.blend, 0);
    EXPECT_FLOAT_EQ(u->trn_out[3][0], ramp_value(3, 0, 5.0f));
    step(u);
    EXPECT_FLOAT_EQ(u->mot_u.key_time, 6.0f);
}

TEST_F(Motion, ABlendRunsHalfWayInHalfItsFrames) {
    PlWork* u = mech();
    const MotionDesc zero = constant(30, 0.0f), loop = ramp(30);
    type_pack(u, {&zero, &loop});
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    PlMotSetAll(u, MOT_COMMON, 1, 4, 10.0f);
    step(u);
    step(u);
    EXPECT_FLOAT_EQ(u->trn_out[6][2], 0.5f * ramp_value(6, 2, 10.0f));
}

TEST_F(Motion, AfterAStartOfTenTheMotionTimeCheckHoldsUpToTenButNeverForZero) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    PlMotSetAll(u, MOT_COMMON, 1, 0, 10.0f);
    for (f32 t : {0.001f, 1.0f, 5.5f, 9.999f, 10.0f}) EXPECT_TRUE(PlTime2CkU(u, t)) << t;
    for (f32 t : {0.0f, -1.0f, 10.001f}) EXPECT_FALSE(PlTime2CkU(u, t)) << t;
    EXPECT_TRUE(PlTime2CkL(u, 10.0f));
    EXPECT_FALSE(PlTimeCkU(u, 0.0f));
}

TEST_F(Motion, AMirroredEntryPlaysThePartnerTracksNegated) {
    PlWork* u = mech();
    const MotionDesc m0 = ramp(30), m1 = ramp(30);
    damage_pack(u, {&m0, &m1});
    // Entry 3 of the damage group is motion 1 mirrored.
    ASSERT_EQ(Plmot_damage.entry[3].motion_u, 1);
    ASSERT_EQ(Plmot_damage.entry[3].mirror_u, 1);
    PlMotSetAll(u, MOT_DAMAGE, 3, 0, 10.0f);
    EXPECT_EQ(u->mot_u.mirror, 1);
    EXPECT_EQ(u->mot_l.mirror, 1);
    for (int t = 0; t < 9; t++) {
        const int src = TrnDataTblNo[t][1];
        EXPECT_FLOAT_EQ(u->trn_out[t][0], -ramp_value(src, 0, 10.0f)) << t;
        EXPECT_FLOAT_EQ(u->trn_out[t][1], ramp_value(src, 1, 10.0f)) << t;
    }
    EXPECT_EQ(TrnDataTblNo[0][1], 1);
    EXPECT_EQ(TrnDataTblNo[8][1], 8);
    for (int t = 0; t < 9; t++) {
        const int src = RotDataTblNo[t][1];
        const s32* a = u->node_ang[RotSaveWorkNo[t]];
        // Z, Y, X: lists 2, 1, 0 of the partner, Z and Y negated.
        EXPECT_EQ(a[0], -s32(0x1000 * src + 0x200 + 0xa0)) << t;
        EXPECT_EQ(a[1], -s32(0x1000 * src + 0x100 + 0xa0)) << t;
        EXPECT_EQ(a[2], s32(0x1000 * src + 0xa0)) << t;
    }
    // The plain entry 1 plays motion 1 as it is.
    PlMotSetAll(u, MOT_DAMAGE, 1, 0, 10.0f);
    EXPECT_FLOAT_EQ(u->trn_out[0][0], ramp_value(0, 0, 10.0f));
    EXPECT_EQ(u->node_ang[3][1], s32(0x1000 + 0x100 + 0xa0));
}

TEST_F(Motion, AnglesTakeTheShortWayAcrossAWholeTurn) {
    PlWork* u = mech();
    MotionDesc m = constant(8);
    akeys(m, 0, 1, {{0, 0xf000}, {4, 0x1000}, {8, 0x2000}});
    damage_pack(u, {&m});
    PlMotSetAll(u, MOT_DAMAGE, 0, 0, 0.0f);
    EXPECT_EQ(ang_sub(0x1000, 0xf000), 0x2000);
    EXPECT_EQ(ang_sub(0xf000, 0x1000), -0x2000);
    EXPECT_EQ(ang_sub(0x8000, 0), 0x8000);
    EXPECT_EQ(ang_sub(0, 0x8000), 0x8000);
    EXPECT_EQ(ang_sub(0x8001, 0), -0x7fff);
    const s32 want[] = {0xf000, 0xf800, 0x10000, 0x10800, 0x1000, 0x1400};
    EXPECT_EQ(u->node_ang[2][1], want[0]);
    for (int k = 1; k < 6; k++) {
        step(u);
        EXPECT_EQ(u->node_ang[2][1], want[k]) << k;
    }
    // The crossing at frame 4 lands on 0x1000, the same angle as 0x11000.
    EXPECT_EQ((0xf000 + 4 * 0x800) & 0xffff, 0x1000);
}

TEST_F(Motion, TheUpperSetUnderTheLockChangesNothing) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    PlMotSetAll(u, MOT_COMMON, 0, 0, 3.0f);
    u->upper_sync = 1;
    std::vector<u8> before(reinterpret_cast<u8*>(u), reinterpret_cast<u8*>(u) + sizeof *u);
    PlMotSetUpper(u, MOT_COMMON, 1, 8, 0.0f);
    EXPECT_EQ(std::memcmp(before.data(), u, sizeof *u), 0);
    u->upper_sync = 0;
    PlMotSetUpper(u, MOT_COMMON, 1, 0, 0.0f);
    EXPECT_EQ(u->mot_u.motion, 1);
    EXPECT_EQ(u->mot_l.motion, 0);   // the lower half plays on
}

TEST_F(Motion, SetsOutOfRangeAreIgnored) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    damage_pack(u, {&loop});
    PlMotSetAll(u, MOT_COMMON, 1, 0, 3.0f);
    std::vector<u8> before(reinterpret_cast<u8*>(u), reinterpret_cast<u8*>(u) + sizeof *u);
    PlMotSetAll(u, MOT_COMMON, 2, 0, 0.0f);              // past the group's list
    PlMotSetAll(u, MOT_DAMAGE, kPlMotDamageEntries, 0, 0.0f);
    PlMotSetAll(u, MOT_MELEE, 0, 0, 0.0f);               // an empty group
    PlMotSetAll(u, 6, 0, 0, 0.0f);
    PlMotSetAll(u, -1, 0, 0, 0.0f);
    PlMotSetLower(u, MOT_COMMON, -3, 0, 0.0f);
    PlMotSetAll(u, MOT_DEMO, 0, 0, 0.0f);                // the demo group is DmMotSetAll's only
    u->cfg.variant = 7;
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    u->cfg.variant = 0;
    EXPECT_EQ(std::memcmp(before.data(), u, sizeof *u), 0);
}

TEST_F(Motion, AMotionNotWholeInItsPackIsNotStarted) {
    PlWork* u = mech();
    const MotionDesc good = ramp(30);
    MotionDesc bad = ramp(30);
    bad.trn[7][2] = {{0, 1.0f}, {5, 2.0f}, {5, 3.0f}};   // a segment of no length
    type_pack(u, {&good, &bad});
    PlMotSetAll(u, MOT_COMMON, 0, 0, 3.0f);
    std::vector<u8> before(reinterpret_cast<u8*>(u), reinterpret_cast<u8*>(u) + sizeof *u);
    PlMotSetAll(u, MOT_COMMON, 1, 0, 0.0f);
    PlMotSetUpper(u, MOT_COMMON, 1, 0, 0.0f);
    PlMotSetLower(u, MOT_COMMON, 1, 0, 0.0f);   // the whole motion is checked
    EXPECT_EQ(std::memcmp(before.data(), u, sizeof *u), 0);
}

TEST_F(Motion, TheGunInHandPlaysGroupOneForGroupZero) {
    PlWork* u = mech();
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    u->weapon_in_hand = 1;
    PlMotSetAll(u, MOT_COMMON, 1, 0, 0.0f);
    EXPECT_EQ(u->mot_u.group, MOT_COMMON);
    EXPECT_EQ(u->mot_u.index, PlMotionTable[0]->group[MOT_GUN].entry[1].motion_u);
}

TEST_F(Motion, TheEntryBytesGoWithTheMotion) {
    PlWork* u = mech(0x13);
    const MotionDesc loop = ramp(30), stand = constant(30);
    type_pack(u, {&stand, &loop});
    damage_pack(u, {&loop, &loop});
    u->cfg.variant = 1;
    u->weapon_in_hand = 1;
    u->hand_model[0] = 3;
    PlMotSetAll(u, MOT_DAMAGE, 1, 0, 0.0f);
    EXPECT_EQ(u->shield_pos, 1);   // type 0x13, gun in hand, weapon kind 1 on the ground
    u->air_state = 2;
    PlMotSetAll(u, MOT_DAMAGE, 1, 0, 0.0f);
    EXPECT_EQ(u->shield_pos, 0);   // ... and in the air
    EXPECT_EQ(u->hand_model[0], 3);   // 0xfe keeps
    EXPECT_EQ(u->floor_mode, Plmot_damage.entry[1].floor_mode);
    EXPECT_FLOAT_EQ(u->foot_reach, 0.2f * f32(Plmot_damage.entry[1].floor_mode & 15) - 0.2f);
}

TEST_F(Motion, TheBaseSpeedIsTheTypes) {
    for (u8 type : {0x00, 0x05, 0x0f}) {
        PlWork* u = mech(type);
        PlMotBaseSet(u);
        const f32 want = type == 0 ? 1.0f : 1.1f;
        EXPECT_FLOAT_EQ(u->time_rate, want);
        EXPECT_FLOAT_EQ(u->mot_u.rate, want);
        EXPECT_FLOAT_EQ(u->mot_l.rate, want);
        EXPECT_FLOAT_EQ(u->slow_factor, 1.0f);
    }
}

TEST_F(Motion, AngleAdjustGivesTheSameTurnInCanonicalAngles) {
    PlWork* u = mech();
    u->node_ang[2][0] = 0x11000;
    u->node_ang[2][1] = -0x3000;
    u->node_ang[2][2] = 0x24000;
    AngleAdjust(u, 2);
    EXPECT_NEAR(u->node_ang[2][0], 0x1000, 2);
    EXPECT_NEAR(u->node_ang[2][1], -0x3000, 2);
    EXPECT_NEAR(u->node_ang[2][2], 0x4000, 2);
    u->node_ang[12][0] = 0x11000;
    u->ang_norm = 2;   // the lower channel's bit skips nodes from 12 on
    AngleAdjust(u, 12);
    EXPECT_EQ(u->node_ang[12][0], 0x11000);
    EXPECT_EQ(gMatrixStack.desc[1].depth, 0);
}

}  // namespace
