#include "demo/sort_common.h"

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/util.h"
#include "world/work.h"

void sort_phase(ObjWork* w, const SortFn (&table)[4]) {
    if (w->phase < 4) table[w->phase](w);
}
void sort_die(ObjWork* w) { w->phase = 3; }
void sort_erase(ObjWork* w) { PshWork(w); }

void sort_bind(ObjWork* w, s32 model, s32 object) {
    if (model < 0 || model >= kSortieKinds + 1) return;
    WorkModelSet(w, &SortieModelTbl()[model], 0, object);
}

namespace {
const MdlTblEntry* row_of(const ObjWork* w) { return w->mdl_entry ? ee_as<MdlTblEntry>(w->mdl_entry) : nullptr; }
}  // namespace

const u32* sort_object_list(const ObjWork* w) { return w->mdl_sub ? ee_as<u32>(w->mdl_sub) : nullptr; }

const f32* sort_part_offset(const ObjWork* w, s32 part) {
    static const f32 kNone[4] = {};
    const MdlTblEntry* row = row_of(w);
    if (!row || row->slot < 0 || row->slot >= kSortieRecords || part < 0 || part >= kSortieParts) return kNone;
    return SortieMdlTbl()[row->slot].parts[part].local[3];
}

void sort_part_matrix(const ObjWork* w, s32 part) {
    gLoadMatrix(w->mtx);
    const f32* o = sort_part_offset(w, part);
    gTranslate(o[0], o[1], o[2]);
}

void sort_put_object(const ObjWork* w, s32 i) {
    const u32* list = sort_object_list(w);
    if (!list || i < 0 || i >= kSortieParts || list[i] == 0xffffffffu || !list[i]) return;
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(list[i]));
}
