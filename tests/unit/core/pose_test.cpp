// Pose matrices on the disc's models: limbs reaching their targets or
// straight past their reach, degenerate limbs, feet on the floor, the
// option parts, Brontar and battleship trees, and the matrix stack.
#include <cmath>
#include <string>

#include "engine/trace.h"
#include "services/load_tables.h"
#include "tests/unit/core/floor_hooks.h"
#include "tests/unit/core/unit_fixture.h"
#include "tools/lib/disc_motion.h"

namespace {

std::vector<std::string> g_trace;
void collect(TraceKind, const char* text) { g_trace.push_back(text); }
int count_prefix(const std::string& p) {
    int n = 0;
    for (const auto& l : g_trace) n += l.rfind(p, 0) == 0;
    return n;
}

f32 dist3(const f32* a, const f32* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
bool finite_matrix(const f32 (*m)[4]) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (!std::isfinite(m[i][j])) return false;
    return true;
}
void set4(f32* v, f32 x, f32 y, f32 z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = 0.0f;
}

class Pose : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        g_trace.clear();
        kx_trace_sink = collect;
        test_floor_normal[0] = test_floor_normal[2] = 0.0f;
        test_floor_normal[1] = 1.0f;
        test_floor_publish();
    }
    void TearDown() override { kx_trace_sink = nullptr; }

    // The disc's type-0 mech standing at the origin: its rest translations
    // from the model, the tracks of the disc's packed stand at frame 0
    // written straight into the translation outputs.
    PlWork* figure(u8 type = 0) {
        PlWork* u = mech(type);
        disc_model(type);
        u->opt_part_count = s8(type == 0 ? 5 : 0);
        u->cfg.opt_data = PlOptDataOf(type);
        PlMotTransInit(u);
        u->sole_height = 1.0f;
        const MotionDesc stand = mech_motion_packed(disc_motion_stand(), false);
        for (int t = 0; t < 9; t++) set4(u->trn_out[t], stand.trn[t][0][0].value, stand.trn[t][1][0].value, stand.trn[t][2][0].value);
        return u;
    }
    static void build(PlWork* u) {
        PlTrnDataToWork(u);
        PlIKposToWorld(u);
        PlMakeMat1(u);
        PlOptMakeMat(u);
    }
};

// Type 0x01's figure has the plain proportions (PlFootLength and PlHandLength
// 1): limb segments 7 and 6 times the motions' scale k, hip joints at the
// root's height.
constexpr u8 kPlainLimbs = 0x01;
const f32 k = mech_motion_scale();

TEST_F(Pose, TheDiscModelIsTheSkeleton) {
    PlWork* u = figure();
    // Limb segments along -Y with lengths 7k and 6k; option parts past 18.
    for (int n : {5, 6, 9, 10, 14, 15, 17, 18}) {
        EXPECT_EQ(u->rest_trn[n][0], 0.0f) << n;
        EXPECT_LT(u->rest_trn[n][1], -5.0f * k) << n;
        EXPECT_EQ(u->rest_trn[n][2], 0.0f) << n;
    }
    EXPECT_NE(u->rest_trn[23][2], 0.0f);   // the head part (kind 1) hangs off the head
}

TEST_F(Pose, ALimbInReachEndsOnItsTarget) {
    PlWork* u = figure();
    u->obj.pos[0] = 100.0f;
    u->obj.ang[1] = 0x3000;
    struct Case {
        int track;
        f32 x, y, z;
        int end;   // the node at the limb's end
    } cases[] = {
        {3, 7.5f, -2.0f, 3.0f, 6}, {3, 12.0f, 5.0f, -4.0f, 6}, {2, -7.5f, 0.0f, 5.0f, 10},
        {1, 3.0f, -11.0f, 2.0f, 15}, {0, -2.0f, -12.0f, -3.0f, 18}, {1, 3.0f, -12.99f, 0.0f, 15},
    };
    const int limb_of_track[4] = {0, 1, 2, 3};
    for (const Case& c : cases) {
        PlWork* v = figure();
        v->obj.pos[0] = 100.0f;
        v->obj.ang[1] = 0x3000;
        v->chest_yaw = 0x800;
        set4(v->trn_out[c.track], k * c.x, k * c.y, k * c.z);
        build(v);
        const f32* target = pl_limb_target(v, limb_of_track[c.track]);
        EXPECT_LT(dist3(v->parts_mtx[c.end][3], target), 1e-3f) << "track " << c.track << " to " << c.x << " " << c.y;
    }
    (void)u;
}

TEST_F(Pose, ALimbAtOrPastItsReachIsStraight) {
    for (f32 far : {13.0f * k, 20.0f * k}) {
        PlWork* u = figure(kPlainLimbs);
        set4(u->trn_out[1], 3.0f * k, -far, 0.0f);   // the first leg straight down
        u->ik_stretch2 = 1.5f;                        // the left arm's extension
        set4(u->trn_out[3], 7.5f * k + far, 9.0f * k, 0.0f);
        build(u);
        // Leg: the thigh points at the target, the shin starts 7k down its -Y.
        const f32* target = pl_limb_target(u, 1);
        const f32* hip = u->parts_mtx[13][3];
        const f32 d = dist3(target, hip);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(-u->parts_mtx[13][1][j], (target[j] - hip[j]) / d, 1e-4f) << far;
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(u->parts_mtx[14][3][j], hip[j] - 7.0f * k * u->parts_mtx[13][1][j], 1e-4f) << far;
        for (int j = 0; j < 3; j++) EXPECT_NEAR(u->parts_mtx[14][1][j], u->parts_mtx[13][1][j], 1e-5f);
        // Arm: the forearm starts 7k + 1.5 down.
        const f32* sh = u->parts_mtx[4][3];
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(u->parts_mtx[5][3][j], sh[j] - (7.0f * k + 1.5f) * u->parts_mtx[4][1][j], 1e-4f) << far;
    }
}

TEST_F(Pose, TheElbowExtensionMovesTheForearmNotTheSolve) {
    PlWork* u = figure(kPlainLimbs);
    set4(u->trn_out[2], -7.5f * k, -1.0f * k, 2.0f * k);
    u->ik_stretch3 = 2.0f;   // the right arm's
    build(u);
    // The elbow sits 7k + 2 down the upper arm; the hand misses the target by
    // about the extension.
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(u->parts_mtx[9][3][j], u->parts_mtx[8][3][j] - (7.0f * k + 2.0f) * u->parts_mtx[8][1][j], 1e-4f);
    const f32 miss = dist3(u->parts_mtx[10][3], pl_limb_target(u, 2));
    EXPECT_GT(miss, 0.5f);
    EXPECT_LT(miss, 2.0f + 1e-3f);
}

TEST_F(Pose, ALimbWithoutABendPlaneStaysStraightAndFinite) {
    struct Case {
        const char* what;
        f32 target[3];
        f32 bend[3];
        bool zero_segment;
    } cases[] = {
        {"target at the joint", {3.0f, 0.0f, 0.0f}, {0, 0, -1}, false},
        {"bend along the target", {3.0f, -10.0f, 0.0f}, {0, -1, 0}, false},
        {"no bend", {3.0f, -10.0f, 2.0f}, {0, 0, 0}, false},
        {"zero segment", {3.0f, -5.0f, 2.0f}, {0, 0, -1}, true},
    };
    for (const Case& c : cases) {
        PlWork* u = figure(kPlainLimbs);
        set4(u->trn_out[1], k * c.target[0], k * c.target[1], k * c.target[2]);
        set4(u->trn_out[5], c.bend[0], c.bend[1], c.bend[2]);
        if (c.zero_segment) u->rest_trn[14][1] = 0.0f;
        build(u);
        for (int n = 13; n <= 15; n++) EXPECT_TRUE(finite_matrix(u->parts_mtx[n])) << c.what << " node " << n;
        // The second segment goes on along the first's -Y.
        for (int j = 0; j < 3; j++) EXPECT_NEAR(u->parts_mtx[14][1][j], u->parts_mtx[13][1][j], 1e-5f) << c.what;
    }
}

TEST_F(Pose, AFirstTouchDownRaisesDustOnce) {
    PlWork* u = figure();
    auto frame = [&](s8 down) {
        u->foot_down[0] = u->foot_down[1] = down;
        PlMakeMat1(u);
    };
    build(u);
    frame(1);
    EXPECT_EQ(count_prefix("SandSmokeSet slot 0"), 2);
    // The dust lies under the foot node by the sole height.
    const f32 foot_y = u->parts_mtx[18][3][1];
    bool found = false;
    char want[64];
    std::snprintf(want, sizeof want, " %.3f ", double(foot_y - 1.0f));
    for (const auto& l : g_trace) found |= l.find(want) != std::string::npos;
    EXPECT_TRUE(found) << want;
    frame(1);
    frame(1);
    EXPECT_EQ(count_prefix("SandSmokeSet"), 2);
    frame(0);   // in the air: landed again next time
    EXPECT_EQ(u->foot_landed[0], 0);
    frame(1);
    EXPECT_EQ(count_prefix("SandSmokeSet"), 4);
}

TEST_F(Pose, OnASlopeThePitchSnapsAndTheRollEasesInByATenth) {
    PlWork* u = figure();
    build(u);
    // A floor rising forward (along +z) by 0x1000 and to the side.
    const f32 a = 0x1000 * kAngleToRadian, b = 0x800 * kAngleToRadian;
    f32 n[3] = {std::sin(b), std::cos(a) * std::cos(b), -std::sin(a) * std::cos(b)};
    const f32 l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; i++) test_floor_normal[i] = n[i] / l;
    test_floor_publish();
    // Flag 1: pitch only.
    u->foot_down[0] = u->foot_down[1] = 1;
    PlMakeMat1(u);
    const s32 pitch = u->foot_pitch[0];
    EXPECT_NEAR(pitch, -0x1000, 0x40);
    EXPECT_EQ(u->foot_roll[0], 0);
    PlMakeMat1(u);
    EXPECT_NEAR(u->foot_pitch[0], pitch, 2);   // at once, and stays
    // Flag 2: the roll eases in by a tenth a frame toward the roll of the
    // normal in the foot's frame before its pitch and roll.
    sceVu0FMATRIX before;
    gLoadMatrix(u->parts_mtx[17]);
    gTranslateV(u->rest_trn[18]);
    gGetMatrix(before);
    const f32 nw[4] = {test_floor_normal[0], test_floor_normal[1], test_floor_normal[2], 0.0f};
    f32 nl[4];
    CalcLocalVector(before, nw, nl);
    const s32 target = s16(gArcTan2(-nl[0], std::sqrt(nl[1] * nl[1] + nl[2] * nl[2])));
    EXPECT_NEAR(target, -0x800, 0x40);
    u->foot_down[0] = u->foot_down[1] = 2;
    s32 roll = 0;
    int within = 0;
    for (int k = 1; k <= 30; k++) {
        PlMakeMat1(u);
        roll = (9 * roll + target) / 10;
        ASSERT_EQ(u->foot_roll[0], roll) << k;
        if (!within && std::abs(roll - target) <= std::abs(target) / 10) within = k;
    }
    EXPECT_GE(within, 21);
    EXPECT_LE(within, 23);
    // In the air both decay by 5 % a frame (the roll only for type 0x26).
    u->foot_down[0] = u->foot_down[1] = 0;
    const s32 p0 = u->foot_pitch[0], r0 = u->foot_roll[0];
    PlMakeMat1(u);
    EXPECT_EQ(u->foot_pitch[0], s32(0.95f * f32(p0)));
    EXPECT_EQ(u->foot_roll[0], r0);
}

TEST_F(Pose, LeavingTheDamageGroupKeepsTheWorldLimbTargets) {
    PlWork* u = figure();
    u->obj.pos[2] = -40.0f;
    u->obj.ang[1] = 0x2345;
    const MotionDesc& hit = disc_motion_damage(5);
    const MotionDesc& stand = disc_motion_stand();
    damage_pack(u, {&hit, &hit, &hit, &hit, &hit, &hit});
    type_pack(u, {&stand, &disc_motion_walk()});
    PlMotSetAll(u, MOT_DAMAGE, 5, 0, 0.0f);
    for (int k = 0; k < 20; k++) {
        step(u);
        build(u);
    }
    f32 before[4][4];
    for (int l = 0; l < 4; l++) std::memcpy(before[l], pl_limb_target(u, l), 16);
    PlMotSetAll(u, MOT_COMMON, 1, 8, 0.0f);   // back to the walk, blended
    PlTrnDataToWork(u);
    PlIKposToWorld(u);
    for (int l = 0; l < 4; l++) expect_near3(pl_limb_target(u, l), before[l], 1e-3f, ("limb " + std::to_string(l)).c_str());
    // The blend moves on from there.
    step(u);
    build(u);
    EXPECT_GT(dist3(pl_limb_target(u, 3), before[3]), 1e-3f);
}

TEST_F(Pose, HandOffsetsMoveTheTargetsNotTheEnds) {
    PlWork* u = figure();
    const MotionDesc& stand = disc_motion_stand();
    type_pack(u, {&stand, &stand});
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    build(u);
    f32 target[4], end[4];
    std::memcpy(target, pl_limb_target(u, 3), 16);
    std::memcpy(end, pl_hand_end_world(u, 0), 16);
    set4(u->hand_ofs[0], 0.0f, 2.0f, 0.0f);   // limb 3's
    build(u);
    const f32 up[3] = {target[0], target[1] + 2.0f, target[2]};
    expect_near3(pl_limb_target(u, 3), up, 1e-4f, "target");
    expect_near3(pl_hand_end_world(u, 0), end, 1e-6f, "end");
}

TEST_F(Pose, ASpaceUnitLowersItsRootAndIgnoresTheTilt) {
    PlWork* u = figure();
    u->in_space = 1;
    u->roll_center_y = 12.0f;
    u->tilt_x = 0x2000;   // not used in space
    gUnitMatrix();
    gRotateAY(0x4000);
    gGetMatrix(u->base_mat);
    set4(u->obj.pos, 10.0f, 20.0f, 30.0f);
    build(u);
    // Node 0: the position + the root offset, turned by the base matrix, then
    // 12 down its own Y.
    const f32 r = mech_motion_root();
    const f32 root[3] = {10.0f, 20.0f + r - 12.0f, 30.0f};
    expect_near3(u->parts_mtx[0][3], root, 1e-4f, "root");
    // The feet targets from the lowered root, the legs straight below it.
    const f32 foot[3] = {10.0f, 20.0f + r - 12.0f - 13.0f * k, 30.0f - 3.0f * k};
    expect_near3(pl_limb_target(u, 1), foot, 1e-4f, "foot");
    // In space the body below node 0 takes the tilt (the targets do not).
    EXPECT_LT(u->parts_mtx[1][1][1], 0.9f);
}

TEST_F(Pose, TheDemoMotionsOfFileSevenScaleLikeDamage) {
    PlWork* u = figure();
    const MotionDesc& stand = disc_motion_stand();
    const MotionDesc& kneel = disc_motion_demo7();
    MotionPackDesc p;
    p.files.resize(8);
    p.files[0] = {&stand, &stand};
    p.files[7] = {&kneel};
    write(kTypePackAt, motion_pack_write(p));
    u->mot_pack = kTypePackAt;
    DmMotSetAll(u, MOT_DEMO, 1, 0, 30.0f);
    EXPECT_EQ(u->mot_l.file, 7);
    PlTrnDataToWorkDM(u);
    EXPECT_FLOAT_EQ(u->rest_trn[0][1], 10.0f * PlHeight[0]);   // only Y scaled
    u->trn_out[8][0] = 2.0f;
    PlTrnDataToWorkDM(u);
    EXPECT_FLOAT_EQ(u->rest_trn[0][0], 2.0f);
    PlIKposToWorldDM(u);
    PlMakeMat1(u);
    f32 before[4];
    std::memcpy(before, pl_limb_target(u, 0), 16);
    // Back to the stand, blended: the targets re-based out of file 7.
    DmMotSetAll(u, MOT_DEMO, 0, 6, 0.0f);
    PlTrnDataToWorkDM(u);
    PlIKposToWorldDM(u);
    expect_near3(pl_limb_target(u, 0), before, 1e-3f, "foot after file 7");
    // A Brontar record goes to the Brontar setter (heavy/brontar): a unit type
    // without Brontar motions plays none.
    u->obj.kind = OBJ_BRONTAR;
    u->mot_u.status = u->mot_l.status = 0;
    DmMotSetAll(u, 0, 3, 4, 1.5f);
    EXPECT_EQ(u->mot_u.status, 2);
    EXPECT_EQ(u->mot_l.status, 2);
}

TEST_F(Pose, DamageMotionsScaleTheirLimbPointsByType) {
    PlWork* u = figure();
    const MotionDesc& hit = disc_motion_damage(0);
    damage_pack(u, {&hit});
    PlMotSetAll(u, MOT_DAMAGE, 0, 0, 0.0f);
    PlTrnDataToWork(u);
    EXPECT_FLOAT_EQ(u->rest_trn[0][1], u->trn_out[8][1] * PlHeight[0]);
    PlIKposToWorld(u);
    PlMakeMat1(u);
    // The foot point from the thigh joint, scaled: 11.5 x PlFootLength down
    // and 1 x ahead of the joint of node 13 (node angles 0).
    f32 want[3];
    for (int j = 0; j < 3; j++)
        want[j] = u->parts_mtx[13][3][j] - 11.5f * PlFootLength[0] * u->parts_mtx[12][1][j] +
                  1.0f * PlFootLength[0] * u->parts_mtx[12][2][j];
    expect_near3(pl_limb_target(u, 1), want, 1e-3f, "foot of limb 1");
}

TEST_F(Pose, OptionKindEightTakesMinusOneButNotPlusOneOrAHalfTurn) {
    for (s32 z : {-1, -0x1000, -32767}) EXPECT_EQ(kx_opt08_turn(z), z) << z;
    for (s32 z : {0, 1, 0x1000, -32768}) EXPECT_EQ(kx_opt08_turn(z), 0) << z;
    // Through the matrices: node 8 turned about Z against node 7.
    PlWork* u = figure();
    const OptPartRec rec = {27, 8, 8, 0};
    for (s32 turn : {-0x1000, 0x1000}) {
        sceVu0UnitMatrix(u->parts_mtx[7]);
        gUnitMatrix();
        gRotateAZ(turn);
        gGetMatrix(u->parts_mtx[8]);
        ASSERT_NEAR(GetPlPartsAngleZ(u, 8), turn, 1) << turn;
        kx_opt_mat08(u, &rec);
        expect_near3(u->parts_mtx[27][3], u->rest_trn[8], 1e-6f, "at node 8's joint");
        if (turn > 0) {
            expect_near3(u->parts_mtx[27][0], u->parts_mtx[7][0], 1e-6f, "not turned");
        } else {
            expect_near3(u->parts_mtx[27][1], u->parts_mtx[8][1], 1e-4f, "turned with node 8");
        }
    }
}

TEST_F(Pose, TheSliderGoesOutInThreeBuildsAndComesBack) {
    PlWork* u = figure(0x13);
    u->cfg.opt_data = PlOptDataOf(0x13);
    OptSlideWork* s = type_area_of<OptSlideWork>(u);
    const OptPartRec rec = {20, 14, 11, 0};
    auto slide = [&] {
        kx_opt_mat0b(u, &rec);
        return s->offset[0];
    };
    EXPECT_EQ(slide(), 0.0f);
    s->trigger = 1;
    EXPECT_EQ(slide(), 0.0f);   // state 1
    EXPECT_EQ(s->state, 1);
    slide();
    slide();
    EXPECT_FLOAT_EQ(slide(), 0.58f);
    EXPECT_EQ(s->state, 2);
    for (int k = 0; k < 5; k++) slide();   // held
    EXPECT_EQ(s->state, 2);
    s->trigger = 0;
    for (int k = 0; k < 9; k++) slide();
    EXPECT_EQ(s->state, 2);
    slide();
    EXPECT_EQ(s->state, 3);
    s->trigger = 1;   // triggered again while sliding back: goes on back
    slide();
    slide();
    slide();
    EXPECT_EQ(s->state, 0);
    EXPECT_LE(s->offset[0], 0.0f);
    slide();
    EXPECT_EQ(s->state, 1);
    // The matrix: node 14 moved out by the offset along its X.
    for (int k = 0; k < 3; k++) slide();
    f32 want[3];
    for (int j = 0; j < 3; j++)
        want[j] = u->parts_mtx[14][3][j] + (u->rest_trn[20][0] + s->offset[0]) * u->parts_mtx[14][0][j] +
                  u->rest_trn[20][1] * u->parts_mtx[14][1][j] + u->rest_trn[20][2] * u->parts_mtx[14][2][j];
    expect_near3(u->parts_mtx[20][3], want, 1e-4f, "slider");
}

TEST_F(Pose, ClawsEaseToTheFloorAndDecayInTheAir) {
    PlWork* u = mech(0x26);
    u->cfg.opt_data = PlOptDataOf(0x26);
    s32* w = type_area_of<s32[32]>(u)[0];
    const OptPartRec rec = {19, 5, 9, 0};
    for (auto& m : u->parts_mtx) sceVu0UnitMatrix(m);
    set4(u->rest_trn[19], 0.0f, 0.0f, 0.0f);
    // The claw at exactly the threshold above the floor at 0 stands.
    u->parts_mtx[5][3][1] = 3.1498f;
    const f32 a = 0x1000 * kAngleToRadian;
    test_floor_normal[0] = 0.0f;
    test_floor_normal[1] = std::cos(a);
    test_floor_normal[2] = -std::sin(a);
    test_floor_publish();
    kx_opt_mat09(u, &rec);
    const s32 p1 = w[kClawPitchWord];
    EXPECT_NEAR(p1, -0x1000 / 10, 8);
    kx_opt_mat09(u, &rec);
    EXPECT_NEAR(w[kClawPitchWord], (9 * p1 - 0x1000) / 10, 8);
    // Higher: in the air, decaying.
    u->parts_mtx[5][3][1] = 10.0f;
    const s32 p2 = w[kClawPitchWord];
    w[kClawRollWord] = 1000;
    kx_opt_mat09(u, &rec);
    EXPECT_EQ(w[kClawPitchWord], s32(0.95f * f32(p2)));
    EXPECT_EQ(w[kClawRollWord], 950);
    EXPECT_EQ(claw_height_tbl[1], 2.2094f);
}

TEST_F(Pose, BattleshipTreesHangOnTheirParents) {
    PlWork* u = mech();
    for (int n = 0; n < kPlNodes; n++) set4(u->rest_trn[n], 1.0f * n, 0.5f * n, -0.25f * n);
    u->cfg.unit_type = 0x30;
    BsMakeMat(u);
    // Zero angles: node 9 of 0x30 at nodes 0 + 8 + 9.
    const f32 want9[3] = {17.0f, 8.5f, -4.25f};
    expect_near3(u->parts_mtx[9][3], want9, 1e-5f, "node 9");
    const f32 want10[3] = {10.0f, 5.0f, -2.5f};
    expect_near3(u->parts_mtx[10][3], want10, 1e-5f, "node 10");
    // Node 0's angles change nothing.
    sceVu0FMATRIX before[20];
    std::memcpy(before, u->parts_mtx, sizeof before);
    u->node_ang[0][0] = 0x1234;
    u->node_ang[0][1] = 0x4000;
    BsMakeMat(u);
    EXPECT_EQ(std::memcmp(before, u->parts_mtx, sizeof before), 0);
    // Type 0x32: turning node 3 about Y carries node 4; node 4's X tilts only node 4.
    u->cfg.unit_type = 0x32;
    BsMakeMat(u);
    const f32 n4[3] = {u->parts_mtx[4][3][0], u->parts_mtx[4][3][1], u->parts_mtx[4][3][2]};
    u->node_ang[3][1] = 0x4000;
    BsMakeMat(u);
    // Node 4's offset (4, 2, -1) turned a quarter about Y from node 3 (0 + 3).
    const f32 turned[3] = {3.0f + -1.0f, 1.5f + 2.0f, -0.75f - 4.0f};
    expect_near3(u->parts_mtx[4][3], turned, 1e-5f, "node 4 with node 3");
    EXPECT_GT(dist3(n4, u->parts_mtx[4][3]), 1.0f);
    u->node_ang[3][1] = 0;
    u->node_ang[4][2] = 0x2000;
    BsMakeMat(u);
    expect_near3(u->parts_mtx[4][3], n4, 1e-5f, "node 4 tilted in place");
    EXPECT_GT(std::fabs(u->parts_mtx[4][1][2]), 0.5f);
    EXPECT_EQ(u->parts_mtx[3][1][2], 0.0f);
}

TEST_F(Pose, EveryBattleshipNodeHangsOnItsParent) {
    // Nodes hanging on another node than the hull, by type.
    const std::vector<std::pair<int, int>> trees[kShipTypes] = {
        {{9, 8}, {11, 10}, {13, 12}, {15, 14}, {17, 16}},
        {},
        {{2, 1}, {4, 3}, {6, 5}},
        {{3, 2}, {4, 2}, {5, 4}, {7, 6}, {8, 6}, {9, 8}},
        {{2, 1}, {4, 3}, {6, 5}, {8, 7}, {10, 9}, {12, 11}, {14, 13}, {16, 15}, {18, 17}},
        {{4, 3}, {6, 5}, {8, 7}, {10, 9}, {12, 11}, {14, 13}, {16, 15}, {18, 17}, {20, 19}, {22, 21}},
        {{7, 6}, {8, 7}, {10, 9}, {12, 11}},
        {{4, 3}, {6, 5}, {8, 7}},
        {{6, 5}, {8, 7}, {13, 12}},
        {},
        {{4, 3}, {6, 5}},
        {},
        {},
        {},
    };
    const int counts[kShipTypes] = {20, 3, 7, 10, 32, 23, 17, 11, 14, 6, 7, 6, 3, 3};
    PlWork* u = mech();
    for (int k = 0; k < kShipTypes; k++) {
        const s32 type = kShipFirst + k;
        EXPECT_EQ(BsNodeCount(type), counts[k]);
        // Each node's matrix is its parent's, translated and turned by its own.
        for (int n = 0; n < kPlNodes; n++) {
            set4(u->rest_trn[n], 0.3f * n, 1.0f, -0.2f * n);
            u->node_ang[n][0] = 0x100 * n;
            u->node_ang[n][1] = 0x333 * n;
            u->node_ang[n][2] = -0x80 * n;
        }
        u->cfg.unit_type = u8(type);
        u->obj.ang[1] = 0x1234;
        BsMakeMat(u);
        for (int n = 1; n < counts[k]; n++) {
            int parent = 0;
            for (auto [c, p] : trees[k])
                if (c == n) parent = p;
            EXPECT_EQ(BsNodeParent(type, n), parent) << std::hex << type << " node " << std::dec << n;
            gLoadMatrix(u->parts_mtx[parent]);
            gTranslateV(u->rest_trn[n]);
            gRotateAZ(u->node_ang[n][0]);
            gRotateAY(u->node_ang[n][1]);
            gRotateAX(u->node_ang[n][2]);
            sceVu0FMATRIX want;
            gGetMatrix(want);
            for (int i = 0; i < 4; i++) expect_near3(u->parts_mtx[n][i], want[i], 1e-4f, "node");
        }
    }
}

TEST_F(Pose, BrontarRootsAndLifts) {
    PlWork* u = mech();
    for (int n = 0; n < kPlNodes; n++) set4(u->rest_trn[n], 0.0f, 1.0f, 0.0f);
    u->obj.pos[1] = 50.0f;
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    u->roll_center_y = 7.0f;
    struct Case {
        s32 type;
        f32 lift;
    } cases[] = {{0x20, 5.0f}, {0x21, 5.0f}, {0x22, 5.0f}, {0x24, 5.0f}, {0x25, 5.0f}, {0x27, 2.0f}, {0x29, 0.0f}};
    for (const Case& c : cases) {
        u->cfg.unit_type = u8(c.type);
        u->in_space = 0;
        MaMakeMat(u);
        EXPECT_NEAR(u->parts_mtx[1][3][1], 50.0f + 2.0f + c.lift, 1e-4f) << std::hex << c.type;
        u->in_space = 1;
        MaMakeMat(u);
        EXPECT_NEAR(u->parts_mtx[1][3][1], 50.0f + 2.0f - 7.0f, 1e-4f) << std::hex << c.type;
    }
    // 0x23 keeps its ground root in space.
    u->cfg.unit_type = 0x23;
    u->in_space = 1;
    MaMakeMat(u);
    EXPECT_NEAR(u->parts_mtx[0][3][1], 51.0f, 1e-5f);
    // Zero tilts build as without tilt; a tilt turns the tilted kinds.
    u->cfg.unit_type = 0x29;
    u->in_space = 0;
    MaMakeMat(u);
    sceVu0FMATRIX flat;
    std::memcpy(flat, u->parts_mtx[13], sizeof flat);
    u->tilt_x = 0x10000;
    MaMakeMat(u);
    for (int i = 0; i < 4; i++) expect_near3(u->parts_mtx[13][i], flat[i], 1e-5f, "tilt 0x10000");
    u->tilt_x = 0x800;
    MaMakeMat(u);
    EXPECT_GT(dist3(u->parts_mtx[13][3], flat[3]), 0.01f);
}

TEST_F(Pose, EveryBuilderLeavesTheStackAsItFoundIt) {
    PlWork* u = figure();
    for (auto& m : u->parts_mtx)
        if (m[3][3] == 0.0f) sceVu0UnitMatrix(m);
    for (s32 depth : {0, 1, 3}) {
        gMatrixStack.desc[1].depth = 0;
        gMatrixStack.desc[1].top = gMatrixStack.desc[1].base;
        for (s32 i = 0; i < depth; i++) gPushMatrix(nullptr);
        auto check = [&](const char* what) { EXPECT_EQ(gMatrixStack.desc[1].depth, depth) << what << " at " << depth; };
        for (s32 t = 0; t < kMechTypes; t++) {
            u->cfg.unit_type = u8(t);
            u->cfg.opt_data = PlOptDataOf(t);
            PlMakeMat1(u);
            check("PlMakeMat1");
            PlOptMakeMat(u);
            check("PlOptMakeMat");
        }
        u->cfg.unit_type = 0;
        PlIKposToWorld(u);
        check("PlIKposToWorld");
        u->mot_l.group = u->mot_u.group = MOT_DAMAGE;
        PlIKposToWorld(u);
        check("PlIKposToWorld, damage");
        u->mot_l.group = u->mot_u.group = 0;
        for (s32 t = kBrontarFirst; t < kBrontarFirst + kBrontarTypes; t++) {
            u->cfg.unit_type = u8(t);
            MaMakeMat(u);
            check("MaMakeMat");
        }
        MaMakeMat2(u);
        check("MaMakeMat2");
        for (s32 t = kShipFirst; t < kShipFirst + kShipTypes; t++) {
            u->cfg.unit_type = u8(t);
            BsMakeMat(u);
            check("BsMakeMat");
        }
        WkMakeMatZYX(&u->obj, nullptr);
        WkMakeMatYZX(&u->obj, u->parts_mtx[0]);
        SetBaseMat(u);
        check("world matrices");
    }
}

TEST_F(Pose, BuildersRefuseTypesOutsideTheirTables) {
    PlWork* u = mech();
    for (auto& m : u->parts_mtx) std::memset(m, 0, sizeof m);
    for (s32 t : {0x2b, 0x2f, 0x1f, 0x00}) {
        u->cfg.unit_type = u8(t);
        MaMakeMat(u);
    }
    for (s32 t : {0x2a, 0x3e, 0x7f, 0x10}) {
        u->cfg.unit_type = u8(t);
        BsMakeMat(u);
    }
    u->cfg.unit_type = 0x30;
    PlMakeMat1(u);
    for (auto& m : u->parts_mtx) EXPECT_EQ(m[3][3], 0.0f);
}

TEST_F(Pose, WorldAndBaseMatrices) {
    PlWork* u = mech();
    set4(u->obj.pos, 1.0f, 2.0f, 3.0f);
    u->obj.ang[0] = 0x800;
    u->obj.ang[1] = 0x14000;   // low 16 bits
    u->obj.ang[2] = 0x400;
    WkMakeMatZYX(&u->obj, nullptr);
    gUnitMatrix();
    gTranslate(1.0f, 2.0f, 3.0f);
    gRotateAZ(0x400);
    gRotateAY(0x4000);
    gRotateAX(0x800);
    sceVu0FMATRIX want;
    gGetMatrix(want);
    for (int i = 0; i < 4; i++) expect_near3(u->obj.mtx[i], want[i], 1e-6f, "ZYX");
    SetBaseMat(u);
    gUnitMatrix();
    gTranslate(1.0f, 2.0f, 3.0f);
    gRotateAY(0x4000);
    gRotateAZ(0x400);
    gRotateAX(0x800);
    gGetMatrix(want);
    for (int i = 0; i < 4; i++) expect_near3(u->base_mat[i], want[i], 1e-6f, "base");
}

}  // namespace
