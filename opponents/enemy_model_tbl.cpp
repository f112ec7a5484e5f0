/*
 * Clears both enemy model tables, then stores each kind's pack number in file[0] and -1 in both
 * files of the end entry.
 */
#include "opponents/enemy_model_tbl.h"

#include <cstring>
#include <initializer_list>

void enemy_model_tbl_reset() {
    for (MdlTblEntry* t : {EnemyModelTbl(), SbyEnemyModelTbl()})
        for (int k = 0; k < kEnemyEntries; k++) {
            std::memset(&t[k], 0, sizeof t[k]);
            t[k].file[0] = k < kEnemyKinds ? s16(em_pzz_data_tbl(k)) : s16(-1);
            t[k].file[1] = k < kEnemyKinds ? s16(0) : s16(-1);
        }
}
