// The mission tables of both factions: where each mission is fought (stage
// and scene, battle/one_misn_layout.h), its points and rating, and what it
// holds of the fight: its win and lose conditions with the counts they
// compare, its gauges, time limit, speakers and stage bits, as
// scripts/campaign-plan.py writes them (battle/one_misn_plan.h; the table of
// every mission is in docs/campaign.md).
#include "battle/one_misn_layout.h"
#include "battle/one_work.h"

namespace {

namespace ml = misn_layout;

#include "battle/one_misn_plan.h"

constexpr u8 kNone = 127;

constexpr MisnConvRec misn(int faction, int m) {
    MisnConvRec r{};
    r.stage = u8(ml::stage(faction, m));
    r.scene = u8(ml::scene(faction, m));
    r.win_points = s16(100 + 10 * (m % 10));
    r.loss_points = 50;
    r.rating = s16(m % 5);
    const misn_plan::Row& p = faction ? misn_plan::kZ[m] : misn_plan::kR[m];
    r.clear_index = p.clear_index;
    for (int s = 0; s < 2; s++) {
        r.defeat_need[s] = p.defeat_need[s];
        r.escape_need[s] = p.escape_need[s];
        r.gauge[s] = p.gauge[s];
    }
    r.time_limit = p.time_limit;
    r.speaker_set = p.speaker_set;
    r.stage_bits = p.stage_bits;
    r.target_show = kNone;
    r.change_index = kNone;
    constexpr s32 music[23] = {3, 4, 5, 6, 3, 3, 5, 7, 7, 5, 3, 8, 3, 3, 3, 3, 8, 3, 3, 3, 3, 3, 3};
    r.music = music[r.stage];
    // Faction 0's first missions: their points and ratings.
    if (faction == 0 && m == 10) {
        r.win_points = 300;
        r.loss_points = 100;
        r.rating = 1;
    } else if (faction == 0 && m == 12) {
        r.win_points = 350;
        r.rating = 2;
    } else if (faction == 0 && m == 20) {
        r.win_points = 400;
        r.rating = 2;
    }
    return r;
}

template <int F>
struct Missions {
    MisnConvRec v[ml::kMissions[F]]{};
    constexpr Missions() {
        for (int m = 0; m < ml::kMissions[F]; m++) v[m] = misn(F, m);
    }
};
constexpr Missions<0> kR;
constexpr Missions<1> kZ;
static_assert(sizeof kR.v / sizeof kR.v[0] == kMissionsR && sizeof kZ.v / sizeof kZ.v[0] == kMissionsZ);

}  // namespace

MisnConvRec MisnConvTblR[kMissionsR];
MisnConvRec MisnConvTblZ[kMissionsZ];

namespace {
// The tables are written once before main (tests change rows of them).
const bool tables_filled = [] {
    for (int m = 0; m < kMissionsR; m++) MisnConvTblR[m] = kR.v[m];
    for (int m = 0; m < kMissionsZ; m++) MisnConvTblZ[m] = kZ.v[m];
    return true;
}();
}  // namespace
