// The key-frame motion player against an independent reading of the disc's
// packs, and the pack check against damaged packs.
#include <cmath>

#include "tests/heavy/brontar/driver/brontar_fixture.h"

namespace {

// The pack's translation component c of motion (file, index) at frame f,
// read straight from the key values.
f32 trn_at(s32 file, s32 index, s32 c, f32 f) {
    // j stops at 2, so j + 1 is at most 3, the last key; a frame past that key would be
    // extrapolated from the last segment.
    int j = 0;
    while (j < 2 && f >= f32(kBrontarTrnFrames[j + 1])) j++;
    const f32 k = brontar_trn_key(file, index, c, j), n = brontar_trn_key(file, index, c, j + 1);
    const f32 span = f32(kBrontarTrnFrames[j + 1] - kBrontarTrnFrames[j]);
    return k + (n - k) / span * (f - f32(kBrontarTrnFrames[j]));
}

// The shortest signed turn from a to b.
s32 turn(s32 a, s32 b) {
    // % keeps the sign of the difference, so both folds are needed to reach -0x7fff to 0x8000.
    // From 0xf000 to 0x1000 the difference is -0xe000, which folds to +0x2000. An exact half turn
    // comes out positive from either side.
    s32 d = (b - a) % 0x10000;
    if (d > 0x8000) d -= 0x10000;
    if (d <= -0x8000) d += 0x10000;
    return d;
}

// The angle of track t, component c at frame f: whole units per frame.
s32 ang_at(s32 file, s32 index, s32 t, s32 c, f32 f) {
    // Angles have six keys against the translation's four, so the segment search runs to j = 4.
    int j = 0;
    while (j < 4 && f >= f32(kBrontarAngFrames[j + 1])) j++;
    const s32 k = brontar_ang_key(file, index, t, c, j), n = brontar_ang_key(file, index, t, c, j + 1);
    const s32 span = kBrontarAngFrames[j + 1] - kBrontarAngFrames[j];
    // The cast drops the fraction before the multiplication, and the tests compare angles exactly,
    // so this order matters. A turn of 0x2000 over 30 frames gives 273 per frame, not 273.07:
    // frame 29 is 7917 past the key, and the next segment starts at its own key. The sum is not
    // wrapped to 16 bits.
    const s32 per_frame = s32(f32(turn(k, n)) / f32(span));
    return k + s32(f32(per_frame) * (f - f32(kBrontarAngFrames[j])));
}

// One play-through: the rate given to both channels, the blend length in motion frames, and the
// number of MaMotMove calls.
struct Case {
    f32 speed;
    s32 blend;
    s32 steps;
};

class MotionPlay : public BrontarTest, public ::testing::WithParamInterface<Case> {};

// 0x21's charge run (group 0, motion 8: file 0, index 8) from a known pose.
TEST_P(MotionPlay, StepsEqualAnIndependentInterpolation) {
    const Case cs = GetParam();
    PlWork* u = brontar(0x21);
    // The row maps each track number to the node it drives; every node_ang access below goes
    // through it.
    const s8* row = MaRotSaveWorkNo[1];
    const int tracks = ma_track_count(row);
    // Each component and axis gets a different start value, so a blend that mixes up tracks or
    // axes gives wrong numbers.
    for (int c = 0; c < 3; c++) u->trn_out[0][c] = 10.0f + f32(c);
    for (int t = 0; t < tracks; t++)
        for (int a = 0; a < 3; a++) u->node_ang[row[t]][a] = 0x300 * t + 0x1000 * a;
    // The start pose is copied before MaMotSet because the player writes its results over the same
    // fields. start_ang has room for eight tracks.
    f32 start_trn[3];
    s32 start_ang[8][3];
    for (int c = 0; c < 3; c++) start_trn[c] = u->trn_out[0][c];
    for (int t = 0; t < tracks; t++)
        for (int a = 0; a < 3; a++) start_ang[t][a] = u->node_ang[row[t]][a];

    u->mot_u.rate = u->mot_l.rate = cs.speed;
    MaMotSet(u, 0, 8, cs.blend, 0.0f);
    // Both offsets count from the start of the pack: its first word leads to file 0's table, and
    // the ninth word there to the record of motion 8.
    ASSERT_EQ(u->mot_l.record, kPackAt + ee_ld32(ee_ptr(kPackAt + ee_ld32(ee_ptr(kPackAt)) + 4 * 8)));
    for (int s = 1; s <= cs.steps; s++) {
        ASSERT_EQ(MaMotMove(u), 0) << "step " << s;
        const f32 time = cs.speed * f32(s);
        ASSERT_FLOAT_EQ(u->mot_l.elapsed, time);
        // The key time stays 0 until the blend is used up, and the blend counts motion time, not
        // updates. At speed 0.5 with blend 3, steps 1 to 5 blend, step 6 (time 3.0) shows frame 0
        // and step 7 shows frame 0.5.
        const bool blending = cs.blend && time < f32(cs.blend);
        const f32 frame = blending ? 0.0f : time - f32(cs.blend);
        ASSERT_FLOAT_EQ(u->mot_l.key_time, frame) << "step " << s;
        ASSERT_FLOAT_EQ(u->mot_u.key_time, frame);
        for (int c = 0; c < 3; c++) {
            f32 want = trn_at(0, 8, c, frame);
            // A straight line from the saved pose to the motion's frame 0, not to a moving frame.
            if (blending) want = start_trn[c] + (trn_at(0, 8, c, 0.0f) - start_trn[c]) / f32(cs.blend) * time;
            ASSERT_NEAR(u->trn_out[0][c], want, 1e-4f) << "step " << s << " component " << c;
        }
        for (int t = 0; t < tracks; t++)
            for (int c = 0; c < 3; c++) {
                // Component c of the pack lands on node axis 2 - c: the pack stores the angles in
                // the reverse order of the node's axes.
                s32 want = ang_at(0, 8, t, c, frame);
                if (blending) {
                    const s32 from = start_ang[t][2 - c];
                    // The blend takes the shortest turn too, and its rate is cut to whole units
                    // per frame just as in ang_at.
                    const s32 rate = s32(f32(turn(from, ang_at(0, 8, t, c, 0.0f))) / f32(cs.blend));
                    want = from + s32(f32(rate) * time);
                }
                ASSERT_EQ(u->node_ang[row[t]][2 - c], want) << "step " << s << " track " << t << " component " << c;
            }
    }
}

// The runs end at frames 35, 50, 45, 58 and 27. All stay below the last key at 60, so MaMotMove
// must return 0 throughout and the expected values need no loop handling.
INSTANTIATE_TEST_SUITE_P(SpeedsAndBlends, MotionPlay,
                         ::testing::Values(Case{1.0f, 5, 40}, Case{1.0f, 0, 50}, Case{2.0f, 5, 25}, Case{2.0f, 0, 29},
                                           Case{0.5f, 3, 60}));

// A loop is 61 frames long, keys 0 to 60 plus the frame that joins them, so 65 wraps to 4. A
// motion that holds is clamped to 60 instead and has status 2 at once.
TEST_F(BrontarTest, StartFramesWrapOrHold) {
    PlWork* u = brontar(0x21);
    MaMotSet(u, 0, 0, 0, 65.0f);   // footwork loops: L + 5 poses frame 4
    EXPECT_EQ(u->mot_l.status, 0);
    EXPECT_NEAR(u->trn_out[0][0], trn_at(0, 0, 0, 4.0f), 1e-5f);
    // Track 2 drives node 3; component 1 is the middle one, so its axis is 1 as well.
    EXPECT_EQ(u->node_ang[3][1], ang_at(0, 0, 2, 1, 4.0f));
    for (int s = 0; s < 16; s++) MaMotMove(u);   // the key of frame 20 is reached from frame 4
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 20.0f);
    EXPECT_FLOAT_EQ(u->trn_out[0][0], brontar_trn_key(0, 0, 0, 1));
    MaMotSet(u, 0, 2, 0, 65.0f);   // the crouch holds at its end
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 60.0f);
    EXPECT_EQ(u->mot_l.status, 2);
    EXPECT_FLOAT_EQ(u->trn_out[0][1], brontar_trn_key(0, 2, 1, 3));
}

TEST_F(BrontarTest, AHeldMotionReturnsTwoAndChangesNothing) {
    PlWork* u = brontar(0x21);
    MaMotSet(u, 0, 2, 0, 55.0f);
    s32 got = 0;
    // Five moves from 55 land exactly on the last key, and only the fifth result is kept.
    for (int s = 0; s < 5; s++) got = MaMotMove(u);
    EXPECT_EQ(got, 2);
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 60.0f);
    EXPECT_FLOAT_EQ(u->trn_out[0][2], brontar_trn_key(0, 2, 2, 3));
    EXPECT_EQ(u->node_ang[1][0], brontar_ang_key(0, 2, 0, 2, 5));
    // Whole records are compared, so a further move on a held motion may not touch even a counter.
    std::vector<u8> before(reinterpret_cast<u8*>(u), reinterpret_cast<u8*>(u) + sizeof(PlWork));
    const MaWork w = *ma_work(u);
    EXPECT_EQ(MaMotMove(u), 2);
    EXPECT_EQ(std::memcmp(before.data(), u, sizeof(PlWork)), 0);
    EXPECT_EQ(std::memcmp(&w, ma_work(u), sizeof w), 0);
}

TEST_F(BrontarTest, ALoopJoinsItsLastKeyToItsFirstWithinOneFrame) {
    PlWork* u = brontar(0x21);
    MaMotSet(u, 0, 0, 0, 58.0f);
    EXPECT_EQ(MaMotMove(u), 0);   // 59
    EXPECT_EQ(MaMotMove(u), 1);   // 60, the last key: it runs into the first
    EXPECT_FLOAT_EQ(u->trn_out[0][0], brontar_trn_key(0, 0, 0, 3));
    // Frame 0 follows frame 60 directly. The result stays 1 on the updates after the wrap, so it
    // does not mark the wrap update alone.
    EXPECT_EQ(MaMotMove(u), 1);   // the first key again
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 0.0f);
    EXPECT_FLOAT_EQ(u->trn_out[0][0], brontar_trn_key(0, 0, 0, 0));
    EXPECT_EQ(MaMotMove(u), 1);
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 1.0f);
}

TEST_F(BrontarTest, AnAngleFrom0xf000To0x1000TurnsForward) {
    PlWork* u = brontar(0x21);
    MaMotSet(u, 0, 0, 0, 0.0f);
    const s32 first = u->node_ang[1][2];
    EXPECT_EQ(first, brontar_ang_key(0, 0, 0, 0, 0));
    for (int s = 0; s < 29; s++) {
        MaMotMove(u);
        // A turn the long way round would count down and fail at the first step. Forward, 273
        // units per frame stays ahead of the 0x100 asked for here.
        ASSERT_GT(u->node_ang[1][2], first + s * 0x100);
    }
    MaMotMove(u);   // frame 30: the key, reached through 0x10000
    EXPECT_EQ(u->node_ang[1][2], s32(brontar_ang_key(0, 0, 0, 0, 1)));
}

TEST_F(BrontarTest, Kind26PlaysItsMirroredWalkWhileStepSideIsSet) {
    PlWork* u = brontar(0x26);
    // In group 0 the mirrored motion is numbered six above the plain one, and step_foot comes from
    // the entry actually played.
    for (s32 m = 0; m < 6; m++) {
        ma_work(u)->step_side = 1;
        HORLAK_MotSet(u, 0, m, 0, 0.0f);
        EXPECT_EQ(u->mot_l.motion, m + 6);
        EXPECT_EQ(ma_work(u)->step_foot, MaMotionTable[6]->group[0][m + 6].foot);
        ma_work(u)->step_side = 0;
        HORLAK_MotSet(u, 0, m, 0, 0.0f);
        EXPECT_EQ(u->mot_l.motion, m);
    }
    // Group 1 has no mirrored set: step_side is on, yet motion 2 stays 2.
    ma_work(u)->step_side = 1;
    HORLAK_MotSet(u, 1, 2, 0, 0.0f);
    EXPECT_EQ(u->mot_l.motion, 2);
    EXPECT_EQ(u->node_ang[2][0], horlak_ang_key(1, 2, 1, 2, 0));   // track 1 drives node 2; track 0 is skipped
    EXPECT_EQ(u->node_ang[0][0], 0);
}

TEST_F(BrontarTest, KindsWithoutMotionsAndUnknownNumbersChangeNothing) {
    PlWork* u = brontar(0x20);
    MaMotSet(u, 0, 0, 0, 0.0f);
    // A kind without motions reads as held, so MaMotMove returns 2 without needing a record.
    EXPECT_EQ(u->mot_l.status, 2);
    EXPECT_EQ(u->mot_u.status, 2);
    EXPECT_EQ(MaMotMove(u), 2);
    EXPECT_EQ(u->mot_l.record, 0u);

    u = brontar(0x21);
    MaMotSet(u, 0, 1, 0, 3.0f);
    // A motion is started first, so that a refused request has a running state it could spoil.
    const PlMotChannel before = u->mot_l;
    MaMotSet(u, 0, 20, 0, 0.0f);
    MaMotSet(u, 3, 0, 0, 0.0f);
    MaMotSet(u, 1, -1, 0, 0.0f);
    EXPECT_EQ(std::memcmp(&before, &u->mot_l, sizeof before), 0);
}

TEST_F(BrontarTest, TheRootTranslationGoesToTheKindsNode) {
    PlWork* u = brontar(0x21);
    // The old height of node 1 must be saved in hip_prev before the new translation overwrites it.
    u->rest_trn[1][1] = 7.0f;
    // Frame 20 is key 1, so the expected values are plain keys without interpolation.
    MaMotSet(u, 0, 1, 0, 20.0f);
    MaTrnDataToWork(u);
    EXPECT_FLOAT_EQ(u->hip_prev, 7.0f);
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(u->rest_trn[1][c], brontar_trn_key(0, 1, c, 1));
}

// ---- the pack check ------------------------------------------------------------------------

u32 rd(const std::vector<u8>& b, u32 at) {
    // memcpy allows an offset of any alignment; at + 4 must not exceed the pack's size.
    u32 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void wr32(std::vector<u8>& b, u32 at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
void wr16(std::vector<u8>& b, u32 at, u16 v) { std::memcpy(b.data() + at, &v, 2); }

// Offsets of file 0's motion 0: its track set 0, a translation list and an angle list.
struct Where {
    u32 set, trn, ang;
};
Where where(const std::vector<u8>& b) {
    // Follows file 0, its motion 0 and that motion's track set 0. In the set, word 0 leads to a
    // translation list and the word at byte 12 to an angle list.
    const u32 files = rd(b, 0), data = rd(b, files), set = rd(b, data);
    return {set, rd(b, set), rd(b, set + 12)};
}

bool check(const std::vector<u8>& b, u8 type, std::string* why) {
    // The fill reaches 64 bytes past the pack, so a read beyond its end meets 0xee and not the
    // remains of a longer pack checked earlier.
    std::memset(ee_ptr(kPackAt), 0xee, b.size() + 64);
    std::memcpy(ee_ptr(kPackAt), b.data(), b.size());
    char buf[256] = {};
    const bool ok = MaMotPackCheck(kPackAt, kPackAt + u32(b.size()), type, buf, sizeof buf);
    *why = buf;
    return ok;
}

TEST_F(BrontarTest, TheDiscPacksPassTheCheck) {
    for (int k = 0; k < kBrontarTypes; k++) {
        // A zero file number marks a kind without motions.
        if (!kBrontarMotionFile[k]) continue;
        const std::vector<u8> b = brontar_motion_pack(kBrontarMotionFile[k]);
        std::string why;
        EXPECT_TRUE(check(b, u8(kBrontarFirst + k), &why)) << why;
    }
}

TEST_F(BrontarTest, TheCheckRefusesDamagedPacks) {
    const std::vector<u8> good = brontar_motion_pack(654);
    const Where w = where(good);
    struct Damage {
        const char* name;
        void (*apply)(std::vector<u8>&, const Where&);
        const char* says;
    };
    // A translation key is 8 bytes, a 32-bit frame and a float; an angle key is 4 bytes with a
    // 16-bit frame, where 0xffff ends the list. Hence at.trn + 12 is the second key's value and
    // at.ang + 4 the second key's frame.
    const Damage cases[] = {
        {"a translation list without its end mark",
         [](std::vector<u8>& b, const Where& at) {
             // The list runs to the end of the pack: every later key of the pack
             // is overwritten with rising frames.
             u32 f = 0;
             // The frames must rise, or the check could stop at their order before it misses the
             // end mark.
             for (u32 k = at.trn; k + 8 <= b.size(); k += 8) {
                 wr32(b, k, f++);
                 wr32(b, k + 4, 0);
             }
         },
         "no end mark"},
        {"an empty angle list", [](std::vector<u8>& b, const Where& at) { wr16(b, at.ang, 0xffff); }, "empty"},
        {"two keys with one frame", [](std::vector<u8>& b, const Where& at) { wr16(b, at.ang + 4, 0); }, "from frame 0 to frame 0"},
        {"a list not starting at 0", [](std::vector<u8>& b, const Where& at) { wr32(b, at.trn, 3); }, "starts at frame 3"},
        {"a track set outside the pack", [](std::vector<u8>& b, const Where& at) { wr32(b, at.set + 20, u32(b.size())); }, "leaves the pack"},
        {"a file offset outside the pack", [](std::vector<u8>& b, const Where&) { wr32(b, 4, 0x7fffffff); }, "leaves the pack"},
        {"a value that is not a number",
         [](std::vector<u8>& b, const Where& at) { wr32(b, at.trn + 12, 0x7fc00000u); }, "not a number"},
    };
    std::string why;
    // The undamaged pack has to pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(check(good, 0x21, &why)) << why;
    for (const Damage& d : cases) {
        // Each case damages a fresh copy, so the offsets in w stay valid and no damage carries
        // over.
        std::vector<u8> b = good;
        d.apply(b, w);
        EXPECT_FALSE(check(b, 0x21, &why)) << d.name;
        // The message is matched too, so a pack refused for another reason fails the test.
        EXPECT_NE(why.find(d.says), std::string::npos) << d.name << ": " << why;
    }
    // A pack shorter than a motion the tables name.
    std::vector<u8> cut(good.begin(), good.begin() + long(good.size() / 2));
    EXPECT_FALSE(check(cut, 0x21, &why));
    EXPECT_NE(why.find("ground group"), std::string::npos) << why;
}

}  // namespace
