// The drop shadow 0x04 (KageSet): one record per shadow of a ground unit (one
// or two, under its feet), spawned when the unit enters and ended when it
// begins to die. Each drawn frame it casts a short ray from just under its
// node along the stage light (StageWork's first light row, made unit
// length), lies flat on the floor face the ray hits, tilted to the face's
// slope one frame later, stretched away from the light, and shrinks and fades
// as the ray to the floor grows towards 5.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

struct Eft04Row {
    s16 count;
    s16 node[3];
    f32 length_scale, width_scale;
};

struct Eft04Table {
    Eft04Row row[43];
    constexpr Eft04Table() : row() {
        for (int t = 0; t < 43; t++) {
            Eft04Row& r = row[t];
            if (t <= 0x10 || t == 0x13 || t == 0x14) {
                r = {2, {18, 15, 0}, 1.0f, 1.0f};
                if (t == 0x07 || t == 0x08 || t == 0x0c) r.length_scale = r.width_scale = 1.5f;
                if (t == 0x09 || t == 0x0a || t == 0x0e || t == 0x0f) r.length_scale = r.width_scale = 1.2f;
            } else if (t == 0x11 || t == 0x12) {
                r = {1, {12, 0, 0}, 4.0f, 2.0f};
            } else {
                r = {1, {s16(t == 0x21 || t == 0x29 || t == 0x2a ? 0 : 18), 0, 0}, 1.0f, 1.0f};
                if (t == 0x29) {
                    r.length_scale = 2.0f;
                    r.width_scale = 1.5f;
                }
            }
        }
    }
};
constexpr Eft04Table eft04_type_tbl;

constexpr f32 efct04_size[2] = {8.6f, 4.0f};
constexpr f32 efct04_center[2] = {0.6f, 2.0f};
constexpr u16 efct04_uv[4] = {1, 1, 62, 30};
constexpr f32 normal_point_tbl[3][4] = {{0, 0, 5, 1}, {5, 0, 0, 1}, {0, 5, 0, 1}};
u32 efct04_col = 0x80808080u;

struct Efct04Work {
    f32 length_scale, width_scale;
    s32 tilt_x, heading, tilt_z;
    f32 size;
    f32 fade;
    s16 node;
    s8 on_floor;
};
static_assert(sizeof(Efct04Work) <= kObjFamilySize);

PlWork* owner_unit(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }

void efct04_init(ObjWork* w) {
    Efct04Work* f = family_of<Efct04Work>(w);
    w->phase++;
    f->tilt_x = f->heading = f->tilt_z = 0;
    f->fade = 1.0f;
    f->on_floor = 0;
}

void efct04_main(ObjWork* w) {
    Efct04Work* f = family_of<Efct04Work>(w);
    if (w->owner->phase == PHASE_DIE) {
        w->phase++;
        f->on_floor = 0;
        return;
    }
    if (!owner_unit(w)->hidden) w->trans_req = 1;
}

f32 source_drop(const PlWork* u) {
    switch (u->cfg.unit_type) {
    case 0x11: return 8.681992f;
    case 0x12: return 9.43f;
    case 0x21:
    case 0x29: return 0.0f;
    default: return u->sole_height;
    }
}

// The light direction, unit length; straight down when the stage has none.
void light_dir(f32* d) {
    const StageLightRow* r = StageWork.light_row[0];
    d[0] = r ? r->light_dir[0] : 0.0f;
    d[1] = r ? r->light_dir[1] : 1.0f;
    d[2] = r ? r->light_dir[2] : 0.0f;
    d[3] = 0.0f;
    if (gUnitVector(d) == 0.0f) d[1] = 1.0f;
}

void unit3(f32* out, const f32* a, const f32* b) {
    for (int j = 0; j < 3; j++) out[j] = a[j] - b[j];
    out[3] = 0.0f;
    gUnitVector(out);
}

void efct04_trans(ObjWork* w) {
    Efct04Work* f = family_of<Efct04Work>(w);
    PlWork* u = owner_unit(w);
    f32 d[4];
    light_dir(d);
    // 1. heading
    const f32 flat[4] = {-d[0], 0.0f, -d[2], 0.0f};
    static const f32 back[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    const s32 a = gArcCos(gInnerProduct(flat, back)) & 0xffff;
    f->heading = (-d[0] < 0.0f ? a : 0x10000 - a) & 0xffff;
    // 2. source point
    const f32* n = u->parts_mtx[f->node][3];
    w->pos[0] = n[0];
    w->pos[1] = n[1] - source_drop(u) + 0.1f;
    w->pos[2] = n[2];
    w->pos[3] = 1.0f;
    // 3. ray along the light
    const f32 end[4] = {w->pos[0] - 5.0f * d[0], w->pos[1] - 5.0f * d[1], w->pos[2] - 5.0f * d[2], 1.0f};
    f32 contact[4] = {0, 0, 0, 1}, normal[4] = {0, 1, 0, 0};
    const s32 r = KageFloorHit(w, w->pos, end, contact, normal);
    f->on_floor = s8(r == 1);
    f->size = 1.0f;
    if (r == 1) {
        // 4. size and fade by the distance to the floor
        const f32 dist = gLength(w->pos, contact);
        f32 s = std::fabs(1.0f - (dist - 0.010835f) / 5.0f);
        if (s > 1.0f) s = 1.0f;
        f->size = f->fade = s;
        if (!(w->pos[1] > contact[1])) {
            f->on_floor = 0;
        } else {
            w->pos[0] = contact[0];
            w->pos[1] = contact[1] + 0.1f;
            w->pos[2] = contact[2];
            if (u->part_bits == 0) f->on_floor = 0;
        }
    }
    // 5. matrices, with the tilts of the previous frame
    static f32 m1[4][4], local[4][4];
    gPushUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAY(f->heading);
    gGetMatrix(m1);
    gRotateAZ(f->tilt_z);
    gRotateAX(f->tilt_x);
    gGetMatrix(w->mtx);
    if (f->on_floor) {
        // 6. the slope of the face for the next frame, measured from the
        // shadow's point on the face (so a level floor gives no tilt)
        f32 p[3][4];
        gLoadMatrix(m1);
        for (int i = 0; i < 3; i++) gCalcPoint(normal_point_tbl[i], p[i]);
        f32 va[4], vb[4], e[4], g[4];
        unit3(va, p[1], w->pos);
        unit3(vb, p[0], w->pos);
        gOuterProduct(normal, vb, e);
        gUnitVector(e);
        gOuterProduct(va, normal, g);
        gUnitVector(g);
        const s32 tx = gArcCos(gInnerProduct(g, vb)) & 0xffff;
        const s32 tz = gArcCos(gInnerProduct(e, va)) & 0xffff;
        f->tilt_x = (g[1] <= 0.0f ? tx : 0x10000 - tx) & 0xffff;
        f->tilt_z = (e[1] > 0.0f ? tz : 0x10000 - tz) & 0xffff;
        // 7. the shadow itself
        gLoadMatrix(w->mtx);
        gRotateAY(0x8000);
        gScale(f->length_scale * f->size, 1.0f, f->width_scale * f->size);
        gGetMatrix(local);
        static f32 fog[4];
        std::memcpy(fog, local[3], sizeof fog);
        fog[3] = 1.0f;
        DrawParamRec& dp = DrawParam;
        efct_draw_begin(0, 1);
        efct04_col = 0x00808080u | u32(u8(s32(128.0f * f->fade))) << 24;
        dp.colours = &efct04_col;
        dp.fog_point = fog;
        dp.matrix = local;
        dp.orientation = 2;
        efct_draw_cell(efct04_size, efct04_center, efct04_uv);
        DrawRectangle3D(&dp);
    }
    gPopMatrix(1);
}

constexpr ObjFunc efct04_jmp_tbl[4] = {efct04_init, efct04_main, efct_die, efct_erase};

}  // namespace

void efct04_move(ObjWork* w) { efct_phase(w, efct04_jmp_tbl); }

void KageSet(PlWork* unit, s32 type) {
    if (!unit) return;
    KX_TRACE("KageSet slot %d type %d", unit->cfg.slot, type);
    if (type < 0 || type >= 43) return;
    const Eft04Row& r = eft04_type_tbl.row[type];
    for (s32 i = 0; i < r.count; i++) {
        ObjWork* w = efct_take(kEfct04, 0, efct04_move, efct04_trans);
        if (!w) continue;
        w->owner = &unit->obj;
        Efct04Work* f = family_of<Efct04Work>(w);
        f->node = r.node[i];
        f->length_scale = r.length_scale;
        f->width_scale = r.width_scale;
    }
}

void efct04_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct04Work* f = family_of<Efct04Work>(const_cast<ObjWork*>(w));
    if (f->on_floor)
        std::snprintf(out, n, "%u size %.3f heading %04x tilt %04x/%04x", u8(s32(128.0f * f->fade)), double(f->size),
                      unsigned(f->heading), unsigned(f->tilt_x), unsigned(f->tilt_z));
    else std::snprintf(out, n, "-");
}
