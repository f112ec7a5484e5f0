// The mission tables of both factions: where each mission is fought (stage
// and scene, battle/one_misn_layout.h), its points, rating, win and lose
// conditions, gauges, time limit, speakers and music. Faction 0's missions 10,
// 12 and 20 are the ones with full event lists; 12 is won by destroying its
// marked units.
#include "battle/one_misn_layout.h"
#include "battle/one_work.h"

namespace {

namespace ml = misn_layout;

constexpr u8 kNone = 127;

constexpr MisnConvRec misn(int faction, int m) {
    MisnConvRec r{};
    r.stage = u8(ml::stage(faction, m));
    r.scene = u8(ml::scene(faction, m));
    r.win_points = s16(100 + 10 * (m % 10));
    r.loss_points = 50;
    r.rating = s16(m % 5);
    r.clear_index = 0;   // won when the enemy gauge is empty, lost when the player falls
    r.gauge[0] = r.gauge[1] = 600;
    r.time_limit = 180;
    r.speaker_set = u8(m % 59);
    r.target_show = kNone;
    r.change_index = kNone;
    constexpr s32 music[23] = {3, 4, 5, 6, 3, 3, 5, 7, 7, 5, 3, 8, 3, 3, 3, 3, 8, 3, 3, 3, 3, 3, 3};
    r.music = music[r.stage];
    if (faction == 0 && m == 10) {
        r.win_points = 300;
        r.loss_points = 100;
        r.rating = 1;
        r.speaker_set = 10;
    } else if (faction == 0 && m == 12) {
        r.win_points = 350;
        r.rating = 2;
        r.clear_index = 5;   // won when three marked enemy units are destroyed
        r.defeat_need[1] = 3;
        r.speaker_set = 12;
    } else if (faction == 0 && m == 20) {
        r.win_points = 400;
        r.rating = 2;
        r.clear_index = 4;   // won by holding out: the clock runs
        r.time_limit = 120;
        r.speaker_set = 20;
        r.stage_bits = 2;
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
