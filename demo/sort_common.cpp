/*
 * Steps a scene object through a four-entry phase table and gives the families their common
 * drawing helpers. A family binds a sortie-model row to its object; the list, offset and object
 * helpers then find that row again through the object's work. Indices out of range and models that
 * are not loaded end in a null, a zero or a skipped draw instead of an error. Strips go out
 * through the one shared DrawParam record.
 */
#include "demo/sort_common.h"

#include "engine/gmath.h"
#include "engine/draw_pass.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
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

// A part past the loaded model's part count (its list entry -1) has no offset.
const f32* sort_part_offset(const ObjWork* w, s32 part) {
    // Zeros let sort_part_matrix translate without testing for a missing part.
    static const f32 kNone[4] = {};
    const MdlTblEntry* row = row_of(w);
    if (!row || row->slot < 0 || row->slot >= kSortieRecords || part < 0 || part >= kSortieParts) return kNone;
    const SortieMdlRec& r = SortieMdlTbl()[row->slot];
    if (r.list[part] == 0xffffffffu) return kNone;
    return r.parts[part].local[3];
}

void sort_part_matrix(const ObjWork* w, s32 part) {
    gLoadMatrix(w->mtx);
    const f32* o = sort_part_offset(w, part);
    gTranslate(o[0], o[1], o[2]);
}

void sort_put_list_object(const u32* list, s32 i) {
    // Both tests on the entry come before ee_ptr, so neither -1 nor 0 is resolved as an address
    // here.
    if (!list || i < 0 || i >= kSortieParts || list[i] == 0xffffffffu || !list[i]) return;
    if (ee_ld32(ee_ptr(list[i])) == 0xffffffffu) return;
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(list[i]));
}

void sort_put_object(const ObjWork* w, s32 i) { sort_put_list_object(sort_object_list(w), i); }

u32 sort_texture_word(s32 model, s32 i) {
    if (model < 0 || model > kSortieKinds || i < 0 || i >= kSortieTextures) return 0;
    const MdlTblEntry& row = SortieModelTbl()[model];
    if (!row.textures) return 0;
    return ee_as<u32>(row.textures)[i];
}

void sort_put_strip(const f32 (*m)[4], DemoStrip strip, u16 count, u32 texture, u8 alpha, const f32* fog) {
    static const u32 kWhite = 0x80808080u;
    DrawParamRec& p = DrawParam;
    p.matrix = m;
    p.model = ee_ptr(demo_strip_addr(strip));
    // Clamped to the strip's own vertex count, so a caller may ask for more and get the whole
    // strip.
    p.count = count < kDemoStripVertices[strip] ? count : kDemoStripVertices[strip];
    p.colours = &kWhite;
    p.texture = texture ? ee_as<VramW>(texture) : nullptr;
    p.layer = 1;
    p.alpha_mode = alpha;
    p.fog_point = fog;
    DrawOtMdlStrip(&p);
}
