/*
 * Rebuilds either the battle or the stand-by model tables in place, clearing each entry before
 * setting its two file numbers.
 */
#include "heavy/heavy_model_tbl.h"

#include <cstring>

void heavy_model_tbl_reset(s32 standby) {
    auto& ma = standby ? SbyBrontarModelTbl() : BrontarModelTbl();
    for (int team = 0; team < kTeams; team++)
        for (int k = 0; k < kBrontarEntries; k++) {
            MdlTblEntry& e = ma[team][k];
            std::memset(&e, 0, sizeof e);
            // At k == kBrontarTypes, the end entry, the test skips the lookup and stores -1.
            e.file[0] = k < kBrontarTypes ? s16(pl_pzz_data_tbl[kBrontarFirst + k][team]) : s16(-1);
            e.file[1] = k < kBrontarTypes ? s16(0) : s16(-1);
        }
    MdlTblEntry* bs = standby ? SbyBattleShipModelTbl() : BattleShipModelTbl();
    for (int k = 0; k < kShipEntries; k++) {
        std::memset(&bs[k], 0, sizeof bs[k]);
        // kShipModelFiles has no row for the end entry.
        bs[k].file[0] = k < kShipTypes ? kShipModelFiles[k][0] : s16(-1);
        bs[k].file[1] = k < kShipTypes ? kShipModelFiles[k][1] : s16(-1);
    }
}
