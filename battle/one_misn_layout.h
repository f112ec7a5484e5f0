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

constexpr int scene(int faction, int m) {
    int n = 0;
    for (int k = 0; k < m; k++) n += stage(faction, k) == stage(faction, m) ? 1 : 0;
    return n;
}

constexpr int scene_count(int faction, int st) {
    int n = 0;
    for (int k = 0; k < kMissions[faction]; k++) n += stage(faction, k) == st ? 1 : 0;
    return n;
}

// The first mission-ordered index of a stage's scenes in a list sorted by stage.
constexpr int stage_base(int faction, int st) {
    int n = 0;
    for (int s = 0; s < st; s++) n += scene_count(faction, s);
    return n;
}

// The mission at index i of that list.
constexpr int mission_at(int faction, int i) {
    for (int st = 0; st < kStages; st++) {
        const int b = stage_base(faction, st), c = scene_count(faction, st);
        if (i >= b && i < b + c) {
            int n = i - b;
            for (int m = 0; m < kMissions[faction]; m++)
                if (stage(faction, m) == st && n-- == 0) return m;
        }
    }
    return -1;
}

static_assert(stage_base(0, kStages) == 110 && stage_base(1, kStages) == 111);

}  // namespace misn_layout
