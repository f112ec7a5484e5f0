// The effects of the sortie demos: the catapult smoke 0x2f (CatapultSmokeSet:
// two flat clouds that grow and fade over 180 updates), the tank smoke 0x30
// (TankSmokeSet: two exhaust clouds in the stage's dust colour, 60 updates)
// and the vulcan tracer 0x33 (DemoVulcanSet: a streak flying along the gun's
// first direction while its strip turns with the gun).
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/scene_loaders.h"
#include "unit/pl_work.h"
#include "weapons/effects/demo_effects.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/muzzle_flash.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

// ---- smoke 0x2f and 0x30 ------------------------------------------------------------------

struct SmokeWork {
    // Per cloud, the first two values are the horizontal and vertical scale factors handed to the
    // sprite. The third is set to 1 at the start and smoke_trans does not pass it on.
    f32 size[2][3];
    // Runs from 1 down towards 0; efct_alpha turns it into the colour's top byte, 1.0 giving 128.
    f32 alpha[2];
    u8 picture[2];
};
static_assert(sizeof(SmokeWork) <= kObjFamilySize);

// The constants in which the two smokes differ, so that one init and one draw routine serve both.
struct SmokeTables {
    // Row by variant, column by cloud. For the catapult, variant 0 gives picture 116 to the cloud
    // at +x and 117 to the one at -x; variant 1 swaps them.
    u8 mdl_tbl[2][2];
    // Offsets added to the work's position along the world axes, without any rotation. The fourth
    // value is not read: smoke_trans writes 1 there itself.
    f32 off_tbl[2][4];
    u8 mirrored;          // the picture drawn from its own rectangle
    u16 uv_mirrored[4];
    u16 uv[4];
};
// The two rectangles here cover the same texels, 225 to 254 both ways, with the horizontal ends
// exchanged. The tank's table below uses two separate rectangles instead.
constexpr SmokeTables efct2f_tbl = {{{116, 117}, {117, 116}},
                                    {{2, 0.3f, -3.1f, 1}, {-2, 0.3f, -3.1f, 1}},
                                    117,
                                    {254, 225, 225, 254},
                                    {225, 225, 254, 254}};
constexpr SmokeTables efct30_tbl = {{{111, 114}, {114, 111}},
                                    {{2.62f, 0, -3.32f, 1}, {-2.62f, 0, -3.32f, 1}},
                                    114,
                                    {41, 33, 78, 62},
                                    {1, 33, 38, 62}};
constexpr f32 smoke_size[2] = {6, 3};
// The pivot is half the width but the full height of smoke_size, so it lies on an edge of the
// sprite and not in its middle.
constexpr f32 smoke_center[2] = {3, 3};

// Phase 0 of both smokes. The position is left alone because smoke_set has already stored it, and
// no draw is requested, so the first cloud appears with the next update. The vertical scale starts
// at 0, so the clouds rise from nothing.
void smoke_init(ObjWork* w, const SmokeTables& t) {
    SmokeWork* f = family_of<SmokeWork>(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    for (int i = 0; i < 2; i++) {
        f->alpha[i] = 1.0f;
        f->picture[i] = t.mdl_tbl[w->type & 1][i];
        f->size[i][0] = 0.5f, f->size[i][1] = 0.0f, f->size[i][2] = 1.0f;
    }
}

void efct2f_init(ObjWork* w) { smoke_init(w, efct2f_tbl); }
void efct30_init(ObjWork* w) { smoke_init(w, efct30_tbl); }

void efct2f_main(ObjWork* w) {
    SmokeWork* f = family_of<SmokeWork>(w);
    for (int i = 0; i < 2; i++) {
        f->size[i][0] += 1.0f / 360.0f;
        f->size[i][1] += 1.0f / 90.0f;
        f->alpha[i] -= 1.0f / 180.0f;
    }
    // The last update advances the phase and still requests a draw.
    if (++w->timer[0] == 180) w->phase++;
    w->trans_req = 1;
}

// Grows in two stages. Updates 0 to 19 bring the scale from 0.5 by 0 to 1.0 by 2.0, and the
// remaining 40 bring it to 2.5 by 3.0, now spreading faster than rising.
void efct30_main(ObjWork* w) {
    SmokeWork* f = family_of<SmokeWork>(w);
    const s16 t = w->timer[0];
    for (int i = 0; i < 2; i++) {
        if (t < 20) {
            f->size[i][0] += 0.025f;
            f->size[i][1] += 0.1f;
        } else {
            f->size[i][0] += 0.0375f;
            f->size[i][1] += 0.025f;
        }
        // The fade covers t = 26 to 59, which is 34 updates of 1/34 each, so it reaches zero just
        // as the life of 60 ends.
        if (t >= 26) f->alpha[i] -= 1.0f / 34.0f;
    }
    if (++w->timer[0] == 60) w->phase++;
    w->trans_req = 1;
}

void smoke_trans(ObjWork* w, const SmokeTables& t, u32 rgb) {
    const SmokeWork* f = family_of<SmokeWork>(w);
    // Static because the global DrawParam keeps pointers to these arrays after the function
    // returns. Both smokes share them, and the next smoke drawn overwrites them.
    static u32 colour[2];
    static f32 at[2][4];
    static u32 uvs[2][2];
    DrawParamRec& p = DrawParam;
    // Comes before the other settings, since it resets scale, rotation and fog point to their
    // defaults.
    efct_draw_begin(0, 1);
    DrawParam.size = smoke_size;
    DrawParam.pivot = smoke_center;
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 3; j++) at[i][j] = w->pos[j] + t.off_tbl[i][j];
        at[i][3] = 1.0f;
        p.vertices = at[i];
        p.fog_point = at[i];
        const u16* uv = f->picture[i] == t.mirrored ? t.uv_mirrored : t.uv;
        uvs[i][0] = u32(uv[0]) | u32(uv[1]) << 16;
        uvs[i][1] = u32(uv[2]) | u32(uv[3]) << 16;
        p.uvs = uvs[i];
        // The top byte of rgb is dropped and replaced by the cloud's own alpha, so the 128 in a
        // stage colour has no effect here.
        colour[i] = (rgb & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        p.colours = &colour[i];
        p.rotation = 0.0f;
        p.scale[0] = f->size[i][0];
        p.scale[1] = f->size[i][1];
        DrawSprite3D(&p);
    }
}

void efct2f_trans(ObjWork* w) { smoke_trans(w, efct2f_tbl, 0x80808080u); }
void efct30_trans(ObjWork* w) { smoke_trans(w, efct30_tbl, efct_stage_colour()); }

// Indexed by phase: set up, run, wait one update, give the record back.
constexpr ObjFunc efct2f_jmp_tbl[4] = {efct2f_init, efct2f_main, efct_die, efct_erase};
constexpr ObjFunc efct30_jmp_tbl[4] = {efct30_init, efct30_main, efct_die, efct_erase};

// ---- vulcan tracer 0x33 -------------------------------------------------------------------

struct Efct33Work {
    f32 rot[4][4];      // the gun's rotation, read each update
    u32 parent_takes;   // the gun record's take count at the spawn
};
static_assert(sizeof(Efct33Work) <= kObjFamilySize);

// The strip reaches from the tracer's position 2 units back along local Y. With a direction of
// length 1 that equals one update's travel, so successive streaks meet end to end.
constexpr f32 efct33_v[4][4] = {{-0.1f, 0, 0, 1}, {-0.1f, -2, 0, 1}, {0.1f, 0, 0, 1}, {0.1f, -2, 0, 1}};
constexpr u32 efct33_c[4] = {0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u};
constexpr u32 efct33_uv[4] = {113u | 1u << 16, 113u | 30u << 16, 126u | 1u << 16, 126u | 30u << 16};

// The gun is read while its record is the one the tracer was fired from;
// once freed or handed out again the tracer keeps the rotation it read last.
bool gun_alive(const ObjWork* w) {
    return w->parent && w->parent->alive && w->parent->take_count == family_of<Efct33Work>(w)->parent_takes;
}

void read_gun(ObjWork* w) {
    f32(*r)[4] = family_of<Efct33Work>(w)->rot;
    if (gun_alive(w)) std::memcpy(r, w->parent->mtx, sizeof(f32) * 16);
    // The copied matrix also brings the gun's translation in row 3. It is cleared because the
    // tracer has a position of its own.
    r[3][0] = r[3][1] = r[3][2] = 0.0f;
    r[3][3] = 1.0f;
}

// Takes the start point from row 3 of the gun's matrix and the flight direction from row 1, once.
// Later turns of the gun reach the strip through read_gun but leave vec unchanged. The parent must
// be set before this first update.
void efct33_init(ObjWork* w) {
    Efct33Work* f = family_of<Efct33Work>(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    w->scale[0] = w->scale[1] = w->scale[2] = 1.0f;
    const f32(*m)[4] = w->parent->mtx;
    std::memcpy(f->rot, m, sizeof f->rot);
    for (int i = 0; i < 3; i++) {
        w->pos[i] = m[3][i];
        w->vec[i] = m[1][i];   // the gun's local Y
    }
    w->pos[3] = 1.0f;
    w->vec[3] = 0.0f;
}

void efct33_main(ObjWork* w) {
    // Updates with the timer at 0 to 179 move the streak; the next one ends it without a draw
    // request, unlike the smokes. With a direction of length 1 the flight covers 360 units.
    if (w->timer[0]++ >= 180) {
        w->phase++;
        return;
    }
    for (int i = 0; i < 3; i++) w->pos[i] += w->vec[i] * 2.0f;
    read_gun(w);
    std::memcpy(w->mtx, family_of<Efct33Work>(w)->rot, sizeof w->mtx);
    for (int i = 0; i < 3; i++) w->mtx[3][i] = w->pos[i];
    w->trans_req = 1;
}

// Turns the flat strip about its long axis to face the camera. The eye's local Y is ignored, so
// the streak stays aligned with the gun's Y axis. Without a valid camera slot nothing is drawn.
void efct33_trans(ObjWork* w) {
    const s8 cam = Sys->view_slot;
    if (cam < 0 || cam >= kCameraWorkCount) return;
    const f32* eye = CameraWork[cam].eye;
    const f32(*r)[4] = family_of<Efct33Work>(w)->rot;
    const f32 v[3] = {eye[0] - w->pos[0], eye[1] - w->pos[1], eye[2] - w->pos[2]};
    // Into the tracer's frame: the transposed rotation.
    f32 local[3];
    // Each component is the dot product with one rotation row, which inverts the rotation as long
    // as the rows are perpendicular and of length 1.
    for (int i = 0; i < 3; i++) local[i] = v[0] * r[i][0] + v[1] * r[i][1] + v[2] * r[i][2];
    // The mask keeps the angle in 16 bits: -0x4000 is stored as 0xc000.
    w->ang[1] = gArcTan2(local[0], local[2]) & 0xffff;
    static f32 m[4][4];
    sceVu0FMATRIX keep;
    // The current matrix is saved here and loaded back after the product is read out, so later
    // drawing finds it unchanged. The result goes into a static because DrawParam points to it.
    gGetMatrix(keep);
    gLoadMatrix(w->mtx);
    gRotateAY(w->ang[1]);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(m);
    gLoadMatrix(keep);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.matrix = m;
    p.vertices = efct33_v;
    p.colours = efct33_c;
    p.uvs = efct33_uv;
    p.count = 4;
    p.alpha_factor = 1.0f;
    DrawStripGT3D(&p);
}

constexpr ObjFunc efct33_jmp_tbl[4] = {efct33_init, efct33_main, efct_die, efct_erase};

// ---- demo muzzle flash pefct 0x0c ------------------------------------------------------------

// The family's one muzzle row: the right hand, class 0.
constexpr MuzOffRow pefct0c_muz_off_tbl[1] = {{10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0}};
// The flash sheet of the opening's texture set (its seventh word).
constexpr s32 kOpeningFlashWord = 6;

void pefct0c_init(ObjWork* w) { efct09_init_row(w, pefct0c_muz_off_tbl[0]); }
void pefct0c_trans(ObjWork* w) {
    const u32 t = Opening_texture[kOpeningFlashWord];
    // A zero texture word becomes a null texture instead of a pointer made from address 0.
    efct09_draw(w, t ? ee_as<VramW>(t) : nullptr);
}
constexpr ObjFunc pefct0c_jmp_tbl[4] = {pefct0c_init, efct09_main, efct_die, efct_erase};

// Keeps only the low bit of the variant, so 2 acts as 0 and 3 as 1. When no record is free it
// returns null and the effect is simply left out.
ObjWork* smoke_set(EfctId id, const f32* position, s32 variant, ObjFunc move, ObjFunc trans) {
    ObjWork* w = efct_take(id, u8(variant & 1), move, trans);
    if (w) std::memcpy(w->pos, position, sizeof w->pos);
    return w;
}

}  // namespace

void efct2f_move(ObjWork* w) { efct_phase(w, efct2f_jmp_tbl); }
void efct30_move(ObjWork* w) { efct_phase(w, efct30_jmp_tbl); }
void efct33_move(ObjWork* w) { efct_phase(w, efct33_jmp_tbl); }

void CatapultSmokeSet(const f32* position, s32 variant) {
    KX_TRACE_CALL("CatapultSmokeSet");
    smoke_set(kEfct2f, position, variant, efct2f_move, efct2f_trans);
}

void TankSmokeSet(const f32* position, s32 variant) { smoke_set(kEfct30, position, variant, efct30_move, efct30_trans); }

void DemoVulcanSet(ObjWork* parent) {
    KX_TRACE_CALL("DemoVulcanSet");
    if (!parent) return;
    ObjWork* w = efct_take(kEfct33, 0, efct33_move, efct33_trans);
    if (!w) return;
    // Stored straight after the take because efct33_init reads the parent's matrix; the take count
    // must be read from the same gun at the same moment for gun_alive to hold.
    w->parent = parent;
    family_of<Efct33Work>(w)->parent_takes = parent->take_count;
}

void pefct0c_move(ObjWork* w) { efct_phase(w, pefct0c_jmp_tbl); }

void DemoMuzzleFlashSet(PlWork* unit, s32 muzzle) {
    // One row only: another number would read past the table.
    if (!unit || muzzle != 0) {
        kx_log("effects", "DemoMuzzleFlashSet: muzzle %d refused", muzzle);
        return;
    }
    if (pefct0c_muz_off_tbl[muzzle].klass != 0) return;
    for (s32 i = 0; i < 3; i++) {
        ObjWork* w = efct_take(kPefct0cMuzzle, u8(i), pefct0c_move, pefct0c_trans);
        // A failed take skips just this part, so the flash may appear with fewer than three works.
        // The index i goes into each work's type.
        if (!w) continue;
        w->owner = &unit->obj;
        Efct09Work* f = family_of<Efct09Work>(w);
        f->muzzle = s8(muzzle);
        f->klass = 0;
    }
}

// The move function decides how the family data is laid out, so it is tested before anything is
// read as SmokeWork. Whatever matches neither test is treated as smoke.
void efct_demo_trace(const ObjWork* w, char* out, std::size_t n) {
    if (w->move == pefct0c_move) return efct09_trace(w, out, n);
    if (w->move == efct33_move) {
        std::snprintf(out, n, "pos %.1f %.1f %.1f", w->pos[0], w->pos[1], w->pos[2]);
        return;
    }
    const SmokeWork* f = family_of<SmokeWork>(w);
    const s8 on[2] = {1, 1};
    // Emptied first because efct_trace_particles appends to the text already there.
    out[0] = '\0';
    efct_trace_particles(out, n, f->alpha, on, 2);
}
