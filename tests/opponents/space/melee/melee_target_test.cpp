// Types 0x00, 0x01 and 0x02's first melee family in space with the opponent
// (the CPU unit of slot 1) locked 40.0 off ahead and to the side: the family
// turns the unit toward it, dashes at it and strikes, and the strike's hit set
// connects and takes the opponent's vital. Each run is a golden trace and a
// frame of the strike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

struct TargetCase {
    const char* name;
    s8 type;
    const PlAtckTable* table;
    u8 turn, dash, strike;   // the family's steps
    bool from_gun;           // the family starts with the change-over from the gun (which lights the saber)
};
class SpaceMeleeTarget : public ::testing::TestWithParam<TargetCase> {};

// The runs end in the strike, whose frame is the golden picture.
constexpr u32 kLast = 490;

// The opponent's position at the end of each update, by update.
std::map<u32, std::array<f32, 3>> g_other;

f32 dist_to_other(const Snap& s) {
    const auto it = g_other.find(s.update);
    if (it == g_other.end()) return -1.0f;
    f32 d = 0.0f;
    for (int i = 0; i < 3; i++) d += (s.pos[i] - it->second[i]) * (s.pos[i] - it->second[i]);
    return std::sqrt(d);
}

// How squarely the unit's front points at the opponent (the cosine).
f32 facing(const Snap& s) {
    const auto it = g_other.find(s.update);
    if (it == g_other.end()) return -2.0f;
    f32 d[3], n = 0.0f, dot = 0.0f;
    for (int i = 0; i < 3; i++) {
        d[i] = it->second[i] - s.pos[i];
        n += d[i] * d[i];
    }
    for (int i = 0; i < 3; i++) dot += s.front[i] * d[i];
    return n > 0.0f ? dot / std::sqrt(n) : -2.0f;
}

TEST_P(SpaceMeleeTarget, TurnsDashesAndConnects) {
    const TargetCase c = GetParam();
    SpaceRun r(0, c.type);
    r.folder = "opponents/space/melee";

    r.close = 40.0f;
    s32 vital_before = -1, vital_after = -1;
    f32 start_gap = 0.0f, strike_gap = 0.0f;
    r.held = [&](PlWork* u) {
        if (!c.from_gun) no_gun(u);
        lock_on_other(u);
        PlWork* t = pl_work(1);
        if (u->mode_l < 48 && vital_after < 0) {
            // The opponent off to the side, held there until the attack starts.
            for (int i = 0; i < 3; i++)
                t->obj.pos[i] = u->obj.pos[i] + u->base_mat[2][i] * 30.0f + u->base_mat[0][i] * 26.0f;
            vital_before = t->obj.vital;
            start_gap = std::sqrt(30.0f * 30.0f + 26.0f * 26.0f);
        } else {
            vital_after = t->obj.vital;
        }
    };
    g_other.clear();
    for (u32 n = kFlown; n <= kLast; n++)
        r.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                      const f32* p = pl_work(1)->obj.pos;
                                      g_other[n] = {p[0], p[1], p[2]};
                                  }});
    r.keep_lock = true;
    r.begin(r.settled(), c.table, 0);
    r.run(kLast, (std::string("melee_target_") + c.name).c_str(),
          (std::string("melee_target_") + c.name).c_str());

    const Snap* turn = r.first_step(0, c.turn);
    const Snap* dash = r.first_step(0, c.dash);
    const Snap* strike = r.first_step(0, c.strike);
    ASSERT_NE(turn, nullptr) << "never turned";
    ASSERT_NE(dash, nullptr) << "never dashed";
    ASSERT_NE(strike, nullptr) << "never struck";
    EXPECT_LT(turn->update, dash->update);
    EXPECT_LT(dash->update, strike->update);
    // Before the attack the unit faced away from the opponent; by the dash
    // it faces it, and the dash moves at a speed and closes in on it.
    const Snap* attack = r.first([](const Snap& x) { return x.mode_l == 48; });
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(r.at(attack->update - 1), nullptr);
    EXPECT_LT(facing(*r.at(attack->update - 1)), 0.9f);
    EXPECT_GT(facing(*dash), 0.95f);
    EXPECT_GT(dash->speed, 0.0f);
    strike_gap = dist_to_other(*strike);
    EXPECT_LT(strike_gap, start_gap - 5.0f);
    // The strike connects: the hit byte is set and the opponent lost vital.
    const Snap* hit = r.first([](const Snap& s) { return s.hit != 0 && s.mode_l == 48; }, strike->update);
    EXPECT_NE(hit, nullptr) << "the strike never connected";
    EXPECT_GT(vital_before, 0);
    EXPECT_LT(vital_after, vital_before) << "the opponent lost no vital";
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceMeleeTarget,
                         ::testing::Values(TargetCase{"t00", 0x00, &Sp00_Atck_Norm_Dat, 2, 3, 4, true},
                                           TargetCase{"t01", 0x01, &Sp01_Atck_Norm_Dat, 1, 2, 3, false},
                                           TargetCase{"t02", 0x02, &Sp02_Atck_Norm_Dat, 2, 3, 4, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
