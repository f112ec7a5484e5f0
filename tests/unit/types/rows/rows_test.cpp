// The per-type rows of the weapon and aim tables: chosen cells of every row
// against the values the types are built with, the shape every row must
// have (no null row, counts and rules in range, limits in order), and the
// campaign set-up of a battle reading them: weapon blocks by upgrade level,
// the shot arc of a live unit from its type's row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/system_work.h"
#include "platform/vu0.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/pl_aim.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"

namespace {

bool same(const PlWeaponRec& a, const PlWeaponRec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
std::string show(const PlWeaponRec& r) {
    char b[96];
    std::snprintf(b, sizeof b, "{%d, %d, %d, %d, %d, %d}", r.main_mode, r.main_capacity, r.main_step, r.sub_mode,
                  r.sub_capacity, r.sub_step);
    return b;
}

constexpr s16 M = 0, R = 1;

// ---- campaign weapon records ----------------------------------------------------------------

struct WpnCase {
    s8 type, kind, level;
    PlWeaponRec rec;
};
const WpnCase kWpn[] = {
    {0x01, 0, 0, {R, 4, 480, M, 6, 120}},     {0x01, 3, 4, {R, 8, 440, M, 20, 120}},
    {0x01, 2, 2, {R, 6, 460, M, 10, 120}},    {0x03, 0, 2, {M, 200, 600, M, 3, 180}},
    {0x03, 1, 4, {M, 40, 780, M, 4, 180}},    {0x03, 4, 0, {M, 160, 600, M, 2, 180}},
    {0x04, 0, 1, {M, 220, 600, M, 2, 240}},   {0x04, 1, 3, {M, 35, 780, M, 3, 240}},
    {0x04, 2, 4, {M, 50, 600, M, 4, 240}},    {0x04, 3, 2, {M, 240, 600, M, 8, 360}},
    {0x04, 4, 4, {M, 280, 600, M, 4, 240}},   {0x05, 0, 4, {M, 140, 660, M, 2, 198}},
    {0x05, 1, 0, {M, 15, 858, M, 2, 198}},    {0x06, 0, 0, {M, 40, 180, M, 1, 60}},
    {0x06, 4, 4, {M, 120, 180, M, 1, 60}},    {0x06, 2, 2, {M, 80, 180, M, 1, 60}},
    {0x07, 0, 3, {M, 10, 600, M, 1, 300}},    {0x08, 1, 4, {M, 10, 600, M, 1, 300}},
    {0x09, 0, 2, {R, 10, 540, M, 0, 180}},    {0x0a, 0, 3, {R, 17, 264, M, 0, 180}},
    {0x0a, 2, 4, {R, 18, 132, M, 0, 180}},    {0x0b, 0, 0, {M, 10, 100, M, 10, 180}},
    {0x0b, 3, 4, {M, 30, 100, M, 10, 140}},   {0x0c, 0, 1, {R, 2, 230, M, 18, 600}},
    {0x0c, 1, 4, {R, 2, 200, M, 24, 600}},    {0x0d, 0, 4, {M, 40, 180, M, 14, 600}},
    {0x0d, 2, 1, {M, 28, 180, M, 11, 600}},   {0x0e, 0, 0, {R, 12, 240, M, 54, 600}},
    {0x0e, 4, 4, {R, 16, 240, M, 78, 600}},   {0x0f, 0, 2, {R, 14, 264, M, 66, 660}},
    {0x0f, 1, 4, {R, 16, 264, M, 78, 660}},   {0x10, 0, 0, {R, 8, 25, R, 1, 80}},
    {0x10, 3, 4, {R, 16, 25, R, 1, 80}},      {0x11, 0, 3, {M, 12, 80, M, 114, 300}},
    {0x11, 2, 4, {M, 16, 80, M, 122, 300}},   {0x12, 0, 0, {R, 30, 45, R, 1, 140}},
    {0x12, 4, 4, {R, 30, 37, R, 1, 100}},     {0x13, 0, 0, {R, 11, 240, M, 30, 600}},
    {0x13, 1, 4, {M, 160, 0, M, 50, 600}},    {0x13, 2, 2, {M, 35, 780, M, 40, 600}},
    {0x13, 3, 1, {M, 30, 600, M, 35, 600}},   {0x13, 4, 3, {M, 8, 270, M, 45, 600}},
    {0x13, 4, 2, {M, 6, 280, M, 40, 600}},    {0x14, 0, 4, {R, 14, 240, M, 50, 600}},
    {0x14, 1, 0, {M, 60, 0, M, 50, 600}},     {0x14, 4, 3, {M, 90, 0, M, 50, 600}},
};

TEST(CampaignWeaponRows, ChosenCellsOfEveryFilledRow) {
    for (const WpnCase& c : kWpn) {
        const PlWeaponRec& r = PlWeaponParam1[c.type * kVariants + c.kind][c.level];
        EXPECT_TRUE(same(r, c.rec)) << "type " << int(c.type) << " kind " << int(c.kind) << " level "
                                    << int(c.level) << ": " << show(r) << " want " << show(c.rec);
    }
}

// Every entry leads to five records whose rules are the everyday record's
// (an upgrade changes counts and times, never how a weapon refills), with
// counts and times that are not negative.
TEST(CampaignWeaponRows, EveryRowIsInRange) {
    for (int i = 0; i < kMechTypes * kVariants; i++) {
        ASSERT_NE(PlWeaponParam1[i], nullptr) << i;
        ASSERT_NE(PlWeaponParam[i], nullptr) << i;
        const PlWeaponRec& day = *PlWeaponParam[i];
        for (int lv = 0; lv < 5; lv++) {
            const PlWeaponRec& r = PlWeaponParam1[i][lv];
            SCOPED_TRACE(testing::Message() << "type " << i / kVariants << " kind " << i % kVariants << " level " << lv);
            EXPECT_EQ(r.main_mode, day.main_mode);
            EXPECT_EQ(r.sub_mode, day.sub_mode);
            EXPECT_GE(r.main_capacity, 0);
            EXPECT_GE(r.sub_capacity, 0);
            EXPECT_GE(r.main_step, 0);
            EXPECT_GE(r.sub_step, 0);
            // A level never takes rounds away.
            if (lv) {
                EXPECT_GE(r.main_capacity, PlWeaponParam1[i][lv - 1].main_capacity);
            }
        }
    }
}

// The types without their own upgrade levels keep the everyday record at
// every level; slot 8 has records of its own, equal to type 0x07's.
TEST(CampaignWeaponRows, TypesWithoutLevelsAndSlotEight) {
    for (int type : {0x05, 0x07, 0x08, 0x09})
        for (int k = 0; k < kVariants; k++)
            for (int lv = 0; lv < 5; lv++)
                EXPECT_TRUE(same(PlWeaponParam1[type * kVariants + k][lv], *PlWeaponParam[type * kVariants + k]))
                    << type << " " << k << " " << lv;
    for (int k = 0; k < kVariants; k++) {
        EXPECT_NE(PlWeaponParam1[8 * kVariants + k], PlWeaponParam1[7 * kVariants + k]);
        EXPECT_EQ(std::memcmp(PlWeaponParam1[8 * kVariants + k], PlWeaponParam1[7 * kVariants + k],
                              5 * sizeof(PlWeaponRec)),
                  0);
    }
}

// ---- aim limits -----------------------------------------------------------------------------

struct AimCase {
    s8 set, type;
    s32 shot[6];
    s32 chest[8];
};
const AimCase kAim[] = {
    {0, 0x06, {11776, -12288, 20480, -17408, 15360, -10240}, {2730, -2730, 0, 0, 0, 0, 5120, -8192}},
    {0, 0x07, {9216, -8192, 16640, -16640, 11264, -11264}, {0x2000, -0x2000, 256, 0, 0, -256, 5120, -8192}},
    {0, 0x08, {9216, -8192, 16640, -16640, 11264, -11264}, {0x2000, -0x2000, 256, 0, 0, -256, 5120, -8192}},
    {0, 0x09, {0x2e00, -0x3000, 0x5000, -0x4600, 0x3800, -0x3000}, {5120, -5120, 4096, 0, 0, 0, 5120, -8192}},
    {0, 0x0a, {0x2e00, -0x3200, 0x5000, -0x4600, 0x3800, -0x3800}, {5120, -5120, 4096, 0, 0, 0, 5120, -8192}},
    {0, 0x0b, {11776, -8192, 8277, -28672, 5461, -24064}, {1820, -5461, 2816, 0, 0, -6144, 5120, -8192}},
    {0, 0x0c, {14336, -14336, 14336, -14336, 14336, -14336}, {14336, -14336, 14336, 0, 0, -14336, 5120, -5376}},
    {0, 0x0d, {14336, -14336, 10240, -17408, 10240, -17408}, {0, 0, 0, 0, 0, 0, 5120, -8192}},
    {0, 0x0e, {12288, -12288, 20480, -20480, 8192, -8192}, {9216, -9216, 9344, 9216, -9216, -9344, 5120, -8192}},
    {0, 0x0f, {12288, -12288, 20480, -20480, 8192, -8192}, {9216, -9216, 9344, 9216, -9216, -9344, 5120, -8192}},
    {0, 0x10, {0x3800, -0x3800, 0x4800, -0x4800, 0x2000, -0x2000}, {4096, -4096, 0, 0, 0, 0, 5120, -8192}},
    {0, 0x11, {14336, -9216, 18432, -18432, 8192, -8192}, {0, 0, 8192, 0, 0, -8192, 5120, -5120}},
    {0,
     0x12,
     {0x3800, -0x2400, 0x4800, -0x4800, 0x2000, -0x2000},
     {0x2000, -0x2000, 0x2400, 0x2000, -0x2000, -0x2400, 0x0c00, -0x1400}},
    {0, 0x13, {14336, -10240, 19456, -19456, 10240, -14336}, {2736, -2736, 512, 0, 0, -512, 5120, -8192}},
    {1, 0x13, {11776, -9216, 17920, -17920, 11776, -11776}, {7297, -5473, 4096, 0, 0, -4096, 5120, -8192}},
    {2, 0x13, {9216, -8704, 17408, -17408, 8192, -8192}, {7297, -7297, 2048, 0, 0, -2048, 5120, -8192}},
    {3, 0x13, {12288, -8192, 12800, -12800, 11776, -11776}, {8192, -8192, 11776, 0, 0, -11776, 5120, -8192}},
    {4, 0x13, {14336, -14336, 8193, -8193, 8192, -8192}, {8192, -8192, 8192, 0, 0, -8192, 8192, -8192}},
    {0, 0x14, {14336, -10240, 19456, -19456, 10240, -14336}, {2736, -2736, 512, 0, 0, -512, 5120, -8192}},
    {1, 0x14, {11776, -9216, 17920, -17920, 11776, -11776}, {7297, -5473, 4096, 0, 0, -4096, 5120, -8192}},
};

TEST(AimRows, ChosenRowsOfTypesSixToTwenty) {
    for (const AimCase& c : kAim) {
        SCOPED_TRACE(testing::Message() << "set " << int(c.set) << " type " << int(c.type));
        ASSERT_NE(PlShotAnglePtr[c.set], nullptr);
        ASSERT_NE(PlChestAnglePtr[c.set], nullptr);
        for (int j = 0; j < 6; j++) EXPECT_EQ(PlShotAnglePtr[c.set][c.type][j], c.shot[j]) << "S" << j;
        for (int j = 0; j < 8; j++) EXPECT_EQ(PlChestAnglePtr[c.set][c.type][j], c.chest[j]) << "C" << j;
    }
}

bool zero_row(const s32* r, int n) {
    for (int j = 0; j < n; j++)
        if (r[j]) return false;
    return true;
}

// The weapon kinds a type does not have hold zero rows; every filled shot
// row has its limits in order: elevation upper over lower, and yaw from the
// far positive limit down through the two side starts to the far negative.
TEST(AimRows, EveryRowIsInRange) {
    for (int set = 0; set < 5; set++) {
        ASSERT_NE(PlShotAnglePtr[set], nullptr);
        ASSERT_NE(PlChestAnglePtr[set], nullptr);
        for (int t = 0; t < kAimTypes; t++) {
            SCOPED_TRACE(testing::Message() << "set " << set << " type " << t);
            const s32* s = PlShotAnglePtr[set][t];
            const s32* c = PlChestAnglePtr[set][t];
            for (int j = 0; j < 6; j++) EXPECT_LE(std::abs(s[j]), 0x8000);
            for (int j = 0; j < 8; j++) EXPECT_LE(std::abs(c[j]), 0x8000);
            if (zero_row(s, 6)) continue;
            EXPECT_GE(s[0], s[1]);
            EXPECT_GE(s[2], s[4]);
            EXPECT_GE(s[4], s[5]);
            EXPECT_GE(s[5], s[3]);
        }
    }
    for (int t = 0x06; t <= 0x14; t++) {
        const int kinds = t == 0x13 ? 5 : t == 0x14 ? 2 : 1;
        for (int set = kinds; set < 5; set++) {
            EXPECT_TRUE(zero_row(PlShotAnglePtr[set][t], 6)) << "set " << set << " type " << t;
            EXPECT_TRUE(zero_row(PlChestAnglePtr[set][t], 8)) << "set " << set << " type " << t;
        }
        EXPECT_FALSE(zero_row(PlShotAnglePtr[0][t], 6)) << t;
    }
}

// ---- default hand models --------------------------------------------------------------------

TEST(HandModelRows, ChosenCellsAndRange) {
    struct Case {
        s8 type, l_gun, l_blade, r_gun, r_blade;
    };
    for (const Case& c : {Case{0x07, 1, 2, 6, 7}, Case{0x08, 1, 2, 6, 7}, Case{0x09, 1, 6, 7, 8},
                          Case{0x0a, 1, 6, 7, 8}, Case{0x13, 0, 0, 7, 8}, Case{0x14, 0, 0, 7, 8}}) {
        EXPECT_EQ(PlWeaponDataL[c.type][0], c.l_gun) << int(c.type);
        EXPECT_EQ(PlWeaponDataL[c.type][1], c.l_blade) << int(c.type);
        EXPECT_EQ(PlWeaponDataR[c.type][0], c.r_gun) << int(c.type);
        EXPECT_EQ(PlWeaponDataR[c.type][1], c.r_blade) << int(c.type);
    }
    // A default is a model, never the "take the default" byte itself.
    for (int t = 0; t < kMechTypes; t++)
        for (int s = 0; s < 2; s++) {
            EXPECT_GE(PlWeaponDataL[t][s], 0) << t;
            EXPECT_GE(PlWeaponDataR[t][s], 0) << t;
        }
}

// ---- the campaign set-up of a battle --------------------------------------------------------

struct SetUpCase {
    s8 type;
    u8 kind;
    s8 level;
    PlWeaponRec rec;
};

// A campaign battle sets the unit up from its type's record of its upgrade
// level: both weapon blocks hold the level's rule, count and time, full.
class CampaignSetUp : public ::testing::TestWithParam<SetUpCase> {};
TEST_P(CampaignSetUp, TheUnitTakesItsLevelsRecord) {
    const SetUpCase c = GetParam();
    duel::Duel d(c.type, c.kind, 60.0f);
    d.lock = false;
    d.config.game_kind = 2;
    d.config.calls.push_back({1, HarnessPoint::kSetUp, [c] { pl_work(0)->cfg.weapon_level = c.level; }});
    PlWeaponWork main{}, sub{};
    d.each_end = [&](u32 n) {
        if (n != duel::kRecord) return;
        main = pl_work(0)->weapon[0];
        sub = pl_work(0)->weapon[1];
    };
    d.run(duel::kRecord);
    EXPECT_EQ(pl_work(0)->cfg.weapon_level, c.level);
    EXPECT_EQ(main.kind, c.rec.main_mode);
    EXPECT_EQ(main.capacity, c.rec.main_capacity);
    EXPECT_EQ(main.rounds, c.rec.main_capacity);
    EXPECT_EQ(main.reload_step, c.rec.main_step);
    EXPECT_EQ(sub.kind, c.rec.sub_mode);
    EXPECT_EQ(sub.capacity, c.rec.sub_capacity);
    EXPECT_EQ(sub.rounds, c.rec.sub_capacity);
    EXPECT_EQ(sub.reload_step, c.rec.sub_step);
}
INSTANTIATE_TEST_SUITE_P(Rows, CampaignSetUp,
                         ::testing::Values(SetUpCase{0x06, 0, 2, {M, 80, 180, M, 1, 60}},
                                           SetUpCase{0x0b, 0, 4, {M, 30, 100, M, 10, 140}},
                                           SetUpCase{0x13, 1, 4, {M, 160, 0, M, 50, 600}},
                                           SetUpCase{0x14, 0, 3, {R, 13, 240, M, 50, 600}}),
                         [](const auto& i) {
                             char b[32];
                             std::snprintf(b, sizeof b, "type%02x_kind%d_level%d", i.param.type, i.param.kind,
                                           i.param.level);
                             return std::string(b);
                         });

// A live type-0x06 unit reads its shot arcs from its row: a point ahead is
// the front pose, one past the start of either side arc the side pose, one
// past a far limit or above the elevation limit out of reach.
TEST(AimSetUp, ALiveUnitAimsByItsTypesRow) {
    duel::Duel d(0x06, 0, 60.0f);
    d.lock = false;
    d.config.game_kind = 2;
    struct Probe {
        s32 yaw, elev, want;
    };
    // Type 0x06: elevation up to 11776, side arcs from 15360 and -10240, far
    // limits 20480 and -17408.
    const std::vector<Probe> probes = {{0, 0, 0},          {15000, 0, 0},   {16000, 0, 1},  {20000, 0, 1},
                                       {21000, 0, -1},     {-9800, 0, 0},   {-11000, 0, 2}, {-17000, 0, 2},
                                       {-18000, 0, -2},    {0, 11000, 0},   {0, 12500, -3}, {16000, -13000, -1}};
    std::vector<s32> got;
    d.each_end = [&](u32 n) {
        if (n != duel::kRecord) return;
        PlWork* u = pl_work(0);
        f32 saved[4];
        std::memcpy(saved, u->search_pos, sizeof saved);
        for (const Probe& p : probes) {
            const f32 y = f32(p.yaw) * 6.2831853f / 65536.0f, e = f32(p.elev) * 6.2831853f / 65536.0f;
            const f32 local[4] = {100.0f * std::sin(y) * std::cos(e), 100.0f * std::sin(e),
                                  100.0f * std::cos(y) * std::cos(e), 1.0f};
            sceVu0ApplyMatrix(u->search_pos, u->parts_mtx[1], local);
            got.push_back(PlShotMotCk(u, 1));
        }
        std::memcpy(u->search_pos, saved, sizeof saved);
    };
    d.run(duel::kRecord);
    ASSERT_EQ(got.size(), probes.size());
    for (size_t i = 0; i < probes.size(); i++)
        EXPECT_EQ(got[i], probes[i].want) << "yaw " << probes[i].yaw << " elevation " << probes[i].elev;
}

}  // namespace
