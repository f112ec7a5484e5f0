/*
 * Turns the pose of units, enemies and stage models into what the draw passes need: world and view
 * matrices, a part mask, a fog value and a dimmed light set. For a unit the results gather in its
 * pl_mdl_work slot, and the order matters. Pl_global_matrix copies position, angles and part
 * matrices in first; Pl_calc_world_matrix2 builds on them and sets the fog through PlSetFog;
 * PlSetLightMatrix then reads the fog set chosen there. Enemies and single points skip the slot
 * and work from a position alone. The view data comes from crr_view and view_block, so both must
 * be current beforehand.
 */
#include "engine/model_env.h"
#include "unit/pl_floor.h"

#include <cstring>

#include "engine/gmath.h"
#include "engine/model.h"
#include "world/stage.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/unit_model.h"
#include "world/camera_work.h"
#include "battle/stage_work.h"
#include "world/view_work.h"
#include "world/floor.h"

PlMdlWork pl_mdl_work[kPlMdlSlots];

namespace {

bool view_under_water() { return crr_view && crr_view->under_water == 1; }

// Zone by water alone (fog).
s32 water_zone(const f32* p) { return view_under_water() ? 1 : (WaterInCheck(p) ? 1 : 0); }

bool extra_light_stage() {
    const u8 s = Sys->stage_no;
    return s == 1 || s == 9 || s == 11 || s == 18;
}

// Screen-space w of a point under the current view.
f32 screen_w(const f32* p) {
    const f32(*m)[4] = crr_view->world_screen;
    return p[0] * m[0][3] + p[1] * m[1][3] + p[2] * m[2][3] + p[3] * m[3][3];
}

PlMdlWork* slot_of(const PlWork* unit) { return &pl_mdl_work[unit->cfg.slot < kPlMdlSlots ? unit->cfg.slot : 0]; }

// Gives 0 when the slot's record address names no model record, so an unbound slot copies no part
// matrices. The cap keeps the count inside the slot's parts array.
s32 slot_part_count(const PlMdlWork* s) {
    const s32 g = pl_mdl_number(s->model_record);
    if (g < 0) return 0;
    const s32 n = PlMdlTbl()[g].part_count;
    return n > kPlPartsMax ? kPlPartsMax : n;
}

// Rotation about x, y, z, the slot's local lights from it and the view's
// light set, then the scaled world matrix placed at pos and the view matrices.
void stage_slot_matrices(StageSlot* slot, const f32* pos) {
    sceVu0FMATRIX unit_m, r;
    sceVu0UnitMatrix(unit_m);
    cpVu0RotMatrixXYZ(r, unit_m, slot->slot_rot);
    const ViewBlock& v = view_block;
    // The lights are taken while r is still a pure rotation; after the scaling below they would
    // pick up the slot's scale.
    cpVu0SetLocalLightMatrix(slot->local_light[0], slot->local_light[1], slot->local_light[2], slot->local_light[3], r,
                             v.light_normal, v.light_color, v.light_half, v.light_color2);
    // Row i is the model's own axis i, so this scales before the rotation. Row 3 is left for the
    // position.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) r[i][j] *= slot->slot_scale[i];
    // Copies four floats, so pos must carry a w of 1 for the translation to work.
    std::memcpy(r[3], pos, 16);
    std::memcpy(slot->slot_world, r, sizeof r);
    std::memcpy(slot->slot_world_copy, r, sizeof r);
    sceVu0MulMatrix(slot->screen_mtx, crr_view->world_screen, r);
    sceVu0MulMatrix(slot->clip_mtx, crr_view->world_clip, r);
}

}  // namespace

f32 model_fog_value(s32 set, f32 w) {
    // Just the low bit of set counts. The far value is the lower limit and the near value the
    // upper one.
    const FogSet& fs = Fog_ctrl[u32(set) & 1];
    const f32 lo = fs.fog_far_value, hi = fs.fog_near_value;
    const f32 f = fs.fog_a + fs.fog_b * (1.0f / w);
    // w = 0 gives an infinite or undefined value: the vector units have
    // neither, and the clamp takes it to the highest value.
    if (!(f >= 0.0f) || f > hi) return hi;
    if (f < lo) return lo;
    return f;
}

// An under-water view decides first, wherever the point is. On the extra-light stages the box test
// replaces the water test instead of adding to it.
s32 model_light_zone(const f32* p) {
    if (view_under_water()) return 1;
    if (extra_light_stage()) return ExtraLightInCheck(p) ? 1 : 0;
    return WaterInCheck(p) ? 1 : 0;
}

void model_floor_dim(LightSet* set, const f32* p, s32 zone) {
    if (Sys->space_stage) return;
    f32 floor_y = 0.0f;
    const f32 i = GetFloorIntensity(p, &floor_y);
    // The floor's intensity changes with height above it: intensity 0.5, rate 0.01 and 20 units up
    // give k 0.7, so both colours drop to 70 percent. A k of 1 or more leaves the set untouched, a
    // negative one makes the colours black.
    const f32 k = i + view_block.intensity_rate[zone & 1] * (p[1] - floor_y);
    if (k >= 1.0f) return;
    for (int c = 0; c < 2; c++) {
        for (int j = 0; j < 3; j++) set->col[c][j] = k < 0.0f ? 0.0f : set->col[c][j] * k;
        set->col[c][3] = 1.0f;
    }
}

u16 Fog_coef_calc(const f32* p) {
    const s32 zone = water_zone(p);
    const f32 q[4] = {p[0], p[1], p[2], 1.0f};
    const s32 fog = s32(model_fog_value(zone, screen_w(q)));
    // Fog goes in the high byte and the zone in the low byte: fog 200 in zone 1 gives 0xc801.
    return u16((u32(fog) & 0xff) << 8 | u32(zone));
}

void Pl_global_matrix(PlWork* unit) {
    PlMdlWork* s = slot_of(unit);
    std::memcpy(s->pos, unit->obj.pos, 12);
    s->pos[3] = 1.0f;
    for (int k = 0; k < 3; k++) s->angles[k] = Angle2RadianClamp(unit->obj.ang[k]);
    const s32 n = slot_part_count(s);
    for (s32 i = 0; i < n; i++) std::memcpy(s->parts[i].world, unit->parts_mtx[i], sizeof(sceVu0FMATRIX));
}

// Builds the slot's part mask from 16-byte entries: end mark, reference part, part bits. It reads
// the part matrices, so Pl_global_matrix must have run. Without a list the whole mask is set.
void Pl_clipping(PlWork* unit, PlMdlWork* s) {
    const u32 list = pl_mdl_clipping_list(s->model_record);
    if (!list) {
        s->part_mask = ~u64(0);
        return;
    }
    s->part_mask = 0;
    const f32* eye = crr_view->eye;
    const f32* target = crr_view->at;
    // Not normalised, since just the sign of the dot product below is used.
    const f32 dir[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const u32 visible = unit->part_bits;
    // At most one entry per part bit: a list without an end mark stops there.
    for (s32 e = 0; e < 64; e++) {
        const u8* entry = ee_ptr(list + 16 * u32(e));
        const s32 end = s32(ee_ld32(entry));
        const u32 ref = ee_ld32(entry + 4);
        const u64 bits = ee_ld64(entry + 8);
        if ((visible & bits) && ref < u32(kPlPartsMax)) {
            const f32* t = s->parts[ref].world[3];
            // Distance along the view direction, scaled by its length. With the eye at the origin
            // looking to z 10, a part at z -5 gives -50 and its entry's bits stay clear.
            const f32 d = (t[0] - eye[0]) * dir[0] + (t[1] - eye[1]) * dir[1] + (t[2] - eye[2]) * dir[2];
            if (d >= 0.0f) s->part_mask |= bits;
        }
        // Tested after the entry has been used, so the entry that carries the end mark still
        // counts.
        if (end < 0) break;
    }
}

void Pl_calc_world_matrix2(PlWork* unit) {
    PlMdlWork* s = slot_of(unit);
    sceVu0FMATRIX unit_m;
    sceVu0UnitMatrix(unit_m);
    cpVu0RotMatrixXYZ(s->world, unit_m, s->angles);
    std::memcpy(s->world[3], s->pos, 16);
    std::memcpy(s->world_copy, s->world, sizeof(sceVu0FMATRIX));
    sceVu0MulMatrix(s->head.local_screen, crr_view->world_screen, s->world);
    sceVu0MulMatrix(s->head.local_clip, crr_view->world_clip, s->world);
    // Needs s->pos and the first part's matrix, both filled by Pl_global_matrix.
    PlSetFog(unit, s);
}

// Ours: the test is made at the first part itself for every type.
const f32 pl_length_tbl[64] = {};

void PlSetFog(PlWork* unit, PlMdlWork* s) {
    f32 p[4];
    std::memcpy(p, s->parts[0].world[3], 16);
    p[1] += pl_length_tbl[unit->cfg.unit_type & 63];
    s->fog_set = s8(water_zone(p));
    // Depth comes from the unit's own position, while the water test above uses the first part.
    // The value is stored in sixteenths: 200.5 becomes 3208.
    s->head.fog = s32(model_fog_value(s->fog_set, screen_w(s->pos)) * 16.0f);
}

void PlSetLightMatrix(PlWork*, PlMdlWork* s, const PartsMatrixBlock* block) {
    f32 p[4];
    std::memcpy(p, s->parts[0].world[3], 16);
    // The test point has x and z of the unit's first part but the height of the part being lit.
    p[1] = block->world[3][1];
    s32 zone;
    if (view_under_water()) zone = 1;
    else if (extra_light_stage()) zone = ExtraLightInCheck(p) ? 1 : 0;
    else zone = s->fog_set ? 1 : 0;
    cpVu0InitLight(&s->light, &view_block.light[zone & 1]);
    model_floor_dim(&s->light, p, zone);
}

s32 EmSetLightMatrix(const PartsMatrixBlock* block, LightSet* set) {
    const f32* p = block->world[3];
    const s32 zone = model_light_zone(p);
    cpVu0InitLight(set, &view_block.light[zone & 1]);
    model_floor_dim(set, p, zone);
    return zone;
}

f32 (*pl_mdl_part_world(s32 slot, s32 part))[4] {
    return pl_mdl_work[u32(slot) < kPlMdlSlots ? slot : 0].parts[u32(part) < u32(kPlPartsMax) ? part : 0].world;
}
LightSet* pl_mdl_light_set(s32 slot) { return &pl_mdl_work[u32(slot) < kPlMdlSlots ? slot : 0].light; }

// ---- unit model records ----------------------------------------------------------------

u32 pl_mdl_record(s32 g) { return u32(g) < u32(kPlMdlRecords) ? pl_mdl_tbl_addr(g) : 0; }
s32 pl_mdl_single_set(s32 g) { return u32(g) < u32(kPlMdlRecords) ? PlMdlTbl()[g].model.single != 0 : 1; }
s32 pl_mdl_texture_use(s32 g) { return u32(g) < u32(kPlMdlRecords) ? PlMdlTbl()[g].texture_use : 0; }

// An address inside a record, rather than at its start, also gives -1. The subtraction may wrap
// for a low address, which the first test below catches.
s32 pl_mdl_number(u32 model_record) {
    const u32 off = model_record - EE_PL_MDL_TBL;
    if (model_record < EE_PL_MDL_TBL || off % sizeof(PlMdlRecord) != 0) return -1;
    const u32 n = off / sizeof(PlMdlRecord);
    return n < u32(kPlMdlRecords) ? s32(n) : -1;
}

u32 pl_mdl_clipping_list(u32 model_record) {
    const s32 g = pl_mdl_number(model_record);
    return g < 0 ? 0 : PlMdlTbl()[g].clipping;
}

// ---- stage parts -------------------------------------------------------------------------

void Stage_calc_world_matrix(StageSlot* slot) { stage_slot_matrices(slot, slot->slot_pos); }

void Stage_calc_world_matrix2(StageSlot* slot) {
    f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const s32 cam = Sys->view_slot;
    // When the camera slot or its unit slot is out of range the model stays at the origin. The
    // copy is 12 bytes, so w keeps its 1.
    if (u32(cam) < u32(kCameraWorkCount) && u8(CameraWork[cam].slot) < kPlMdlSlots)
        std::memcpy(pos, pl_work(CameraWork[cam].slot)->obj.pos, 12);
    stage_slot_matrices(slot, pos);
}
