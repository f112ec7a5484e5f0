/*
 * Clears the model and weapon tables of either the battle or the stand-by scenes, entry by entry,
 * leaving just each entry's first file number set.
 */
#include "unit/unit_model_tbl.h"

#include <cstring>

namespace {

void reset_table(const ptr32<MdlTblEntry> (&table)[kTeams][kMechTypes]) {
    for (int team = 0; team < kTeams; team++)
        for (int t = 0; t < kMechTypes; t++) {
            if (!table[team][t]) continue;   // no list (weapon tables)
            for (int v = 0; v < weapon_suu_tbl[t]; v++) {
                MdlTblEntry& e = table[team][t][v];
                std::memset(&e, 0, sizeof e);
                // File numbers alternate by team: variant 2 of team 1 reads element 5.
                e.file[0] = s16(pl_pzz_data_tbl[t][2 * v + team]);
            }
        }
}

}  // namespace

void mech_model_tbl_reset(s32 standby) {
    reset_table(standby ? SbyPlayerModelTbl : PlayerModelTbl);
    reset_table(standby ? SbyWeaponModelTbl : WeaponModelTbl);
}
