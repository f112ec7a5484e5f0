/*
 * Holds the battle's unit entries and empties the set-piece table, ending it with -1 files.
 */
#include "demo/demo_models.h"

#include <cstring>

AppDemoEntry AppDemoWork[kAppDemoEntries];

void sortie_model_tbl_clr() {
    MdlTblEntry* t = SortieModelTbl();
    std::memset(t, 0, sizeof(MdlTblEntry) * (kSortieKinds + 1));
    t[kSortieKinds].file[0] = -1;
    t[kSortieKinds].file[1] = -1;
}
