// Where the campaign's missions are fought: the stage of each mission of a
// faction and its scene (the mission's index among the missions of that
// stage), shared by the mission tables and the per-stage event sets.
#pragma once
#include "platform/types.h"

namespace misn_layout {

constexpr int kStages = 23;
constexpr int kMissions[2] = {110, 111};

// Missions of the map points fought on terrain 1 (stages 9 to 17).
constexpr bool terrain1(int faction, int m) { return (m >= 80 && m <= 97) || (faction == 0 && (m == 74 || m == 75)); }

constexpr int stage(int faction, int m) {
    if (faction == 0 && m == 10) return 0;
    if (faction == 0 && m == 20) return 1;
    // The two space missions where a unit waits for the carrier Brontar
    // (faction 0's is listed at a terrain-1 point).
    if ((faction == 0 && m == 62) || (faction == 1 && m == 73)) return 12;
    if (terrain1(faction, m)) return 9 + m % 9;
    constexpr int ground[14] = {2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22, 0, 1};
    return ground[(m + faction) % 14];
}

// The missions of a faction sorted by stage, then by mission, counted in one
// pass over the missions: each stage's scene count and first index in that
// order, the mission at each index and each mission's scene.
constexpr int kMaxMissions = kMissions[0] > kMissions[1] ? kMissions[0] : kMissions[1];
struct StageOrder {
    int count[kStages]{};
    int base[kStages + 1]{};
    int mission[kMaxMissions]{};
    int scene[kMaxMissions]{};
};
constexpr StageOrder stage_order(int faction) {
    StageOrder o{};
    int st[kMaxMissions]{};
    for (int m = 0; m < kMissions[faction]; m++) {
        st[m] = stage(faction, m);
        o.scene[m] = o.count[st[m]]++;
    }
    for (int s = 0; s < kStages; s++) o.base[s + 1] = o.base[s] + o.count[s];
    for (int m = 0; m < kMissions[faction]; m++) o.mission[o.base[st[m]] + o.scene[m]] = m;
    return o;
}
inline constexpr StageOrder kStageOrder[2] = {stage_order(0), stage_order(1)};

constexpr int scene(int faction, int m) { return kStageOrder[faction].scene[m]; }
constexpr int scene_count(int faction, int st) { return kStageOrder[faction].count[st]; }
// The first mission-ordered index of a stage's scenes in a list sorted by stage.
constexpr int stage_base(int faction, int st) { return kStageOrder[faction].base[st]; }
// The mission at index i of that list.
constexpr int mission_at(int faction, int i) {
    return i >= 0 && i < kMissions[faction] ? kStageOrder[faction].mission[i] : -1;
}

static_assert(stage_base(0, kStages) == 110 && stage_base(1, kStages) == 111);

}  // namespace misn_layout
