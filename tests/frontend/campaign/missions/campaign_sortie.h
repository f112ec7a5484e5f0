// What the map and the hangar leave before the hangar exit, for the campaign
// battle runs: faction 0, the mission, the player's unit and a partner
// chosen, then the hangar exit's mission set-up; and the lines of a run's
// trace that its golden keeps. Shared by the mission runs of tests/frontend/campaign/missions,
// tests/frontend/campaign/face_panel, tests/frontend/campaign/target_mission and tests/frontend/campaign/rules.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "opponents/em_kx_set1st.h"

namespace campaign_test {

inline KxDataRec unit_entry(s8 type, s8 grade, s16 vital_max, s16 vital, bool player) {
    KxDataRec e{};
    e.type = type;
    e.pilot_grade = grade;
    e.vital_max = vital_max;
    e.vital = vital;
    e.pilot_sel = player ? 1 : 0;
    e.partner_sel = player ? 0 : 1;
    return e;
}

// The player flies type 0x02 (grade 1, 400), the partner type 0x00 (grade 2,
// 520 at most, `partner_vital` now); the pads of `entry_mask` joined (pad 0
// alone by default), the local human on pad 0.
inline void faction0_sortie(s16 mission, s16 partner_vital, s8 entry_mask = 1) {
    Sys->entry_mask = entry_mask;
    Sys2->local_slot = 0;
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.faction = 0;
    OneWork.mission_no = mission;
    OneWork.unit_list[0] = unit_entry(0x02, 1, 400, 400, true);
    OneWork.unit_list[1] = unit_entry(0x00, 2, 520, partner_vital, false);
    OneWork.unit_list[2].type = 41;
    OneWork.unit_count = 2;
    EmKxSet1stInit();
    Sys->side_humans[0] = 1;
}

// The lines of a mission run's trace its golden keeps: every update's
// heading and the lines naming one of `parts`; the per-update lists of calls
// are left out.
inline std::vector<std::string> mission_trace(const std::vector<std::string>& trace,
                                              std::initializer_list<const char*> parts) {
    std::vector<std::string> kept;
    for (const std::string& l : trace) {
        if (l.rfind("  calls", 0) == 0) continue;
        bool keep = l.rfind("update", 0) == 0;
        for (const char* p : parts) keep = keep || l.find(p) != std::string::npos;
        if (keep) kept.push_back(l);
    }
    return kept;
}

}  // namespace campaign_test
