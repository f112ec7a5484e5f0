/*
 * Turns three directional lights into the matrices that light a model, and queues models for
 * drawing with the current matrix. cpVu0SetLightMatrix builds two pairs of direction and colour
 * matrices from a light set; cpVu0SetLocalLightMatrix then takes those pairs and fits them to one
 * object's world matrix. The put helpers read the current matrix when called, so it must be loaded
 * first; pWkTransPP loads it from the object itself.
 */
#include "engine/light_matrix.h"

#include <cmath>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "platform/memory.h"

namespace {

// u := -d normalised over x, y, z (zero stays zero), w := -w.
void negated_unit(const f32* d, f32* u) {
    const f32 n[3] = {-d[0], -d[1], -d[2]};
    const f32 l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A light with no direction thus gives cosine 0 instead of a division by zero.
    for (int j = 0; j < 3; j++) u[j] = l == 0.0f ? 0.0f : n[j] / l;
    u[3] = -d[3];
}

// Writes only these fields; fog_set, ex_mark, unit_or_clip and packet keep what the record held.
void fill_put(WuMdlRecord* q, const MdlPartRecord* r, f32 colour_scale) {
    q->kind = s8(r->kind);
    q->number = s8(r->program);
    q->part = r->part1;
    gGetMatrix(q->block.world);
    q->block.colour_scale = colour_scale;
}

// Unit parts (kinds 0 to 2) ignore both translucent and a. When no record is available the model
// is silently not drawn.
void put_object(const MdlPartRecord* r, bool translucent, f32 a) {
    if (r->kind <= 2) {
        gPPartsPutUseViewMatrix(nullptr, r);
        return;
    }
    WuMdlRecord* q = translucent ? Get_wu_m_w_tl() : (r->kind == 0x10 ? Get_wu_m_w_em(r->group) : Get_wu_m_w_op());
    if (!q) return;
    fill_put(q, r, translucent ? 128.0f * a : 128.0f);
}

void put_scissor(const MdlPartRecord* r, u32 clip, bool translucent, f32 a) {
    WuMdlRecord* q = translucent ? Get_wu_m_w_tl() : Get_wu_m_w_op();
    if (!q) return;
    fill_put(q, r, translucent ? 128.0f * a : 128.0f);
    // Must follow fill_put, which stores the plain kind: kind 3 becomes 0x83, held as -125.
    q->kind = s8(u8(r->kind + 128));
    q->unit_or_clip = clip;
}

}  // namespace

void cpVu0InitLight(LightSet* dst, const LightSet* src) { std::memmove(dst, src, sizeof(LightSet)); }

void cpVu0NormalLightMatrix(sceVu0FMATRIX out, const f32* d0, const f32* d1, const f32* d2) {
    f32 u[3][4];
    negated_unit(d0, u[0]);
    negated_unit(d1, u[1]);
    negated_unit(d2, u[2]);
    for (int j = 0; j < 4; j++) {
        // Light i fills column i: one travelling (0, -1, 0) gives (0, 1, 0), so an upward normal
        // gets cosine 1.
        for (int i = 0; i < 3; i++) out[j][i] = u[i][j];
        out[j][3] = j == 3 ? 1.0f : 0.0f;
    }
}

void cpVu0SetLightMatrix(sceVu0FMATRIX normal, sceVu0FMATRIX colour, sceVu0FMATRIX normal2, sceVu0FMATRIX colour2,
                         const f32* view_dir, const LightSet* set) {
    const LightSet l = *set;  // the outputs may not alias the set, but stay safe
    cpVu0NormalLightMatrix(normal, l.dir[0], l.dir[1], l.dir[2]);
    for (int i = 0; i < 3; i++) std::memcpy(colour[i], l.col[i], 16);
    std::memcpy(colour[3], l.amb, 16);
    f32 h[3][4];
    for (int i = 0; i < 3; i++) {
        // After the negation below this points along view_dir - 2 * dir: dir (0, -1, 0) and
        // view_dir (0, 0, 1) give about (0, 0.89, 0.45).
        f32 t[4] = {2.0f * l.dir[i][0] - view_dir[0], 2.0f * l.dir[i][1] - view_dir[1],
                    2.0f * l.dir[i][2] - view_dir[2], 0.0f};
        cpVu0Normalize(h[i], t);
    }
    cpVu0NormalLightMatrix(normal2, h[0], h[1], h[2]);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) colour2[i][j] = 2.0f * l.col[i][j];
    // No ambient here, since the first pair already adds it.
    colour2[3][0] = colour2[3][1] = colour2[3][2] = 0.0f;
    colour2[3][3] = 1.0f;
}

void cpVu0SetLocalLightMatrix(sceVu0FMATRIX local_normal, sceVu0FMATRIX colour_out, sceVu0FMATRIX local_normal2,
                              sceVu0FMATRIX colour2_out, const sceVu0FMATRIX world, const sceVu0FMATRIX normal,
                              const sceVu0FMATRIX colour, const sceVu0FMATRIX normal2, const sceVu0FMATRIX colour2) {
    sceVu0FMATRIX r;
    sceVu0CopyMatrix(r, world);
    // Normals must not pick up the object's position. Any scale in world stays and scales the
    // cosines.
    r[3][0] = r[3][1] = r[3][2] = 0.0f;
    sceVu0MulMatrix(local_normal, normal, r);    // r x normal: r acts first
    sceVu0MulMatrix(local_normal2, normal2, r);
    sceVu0CopyMatrix(colour_out, colour);
    sceVu0CopyMatrix(colour2_out, colour2);
}

void gObjPutUseViewMatrix(const MdlPartRecord* r) { put_object(r, false, 1.0f); }
void gObjPutMLUseViewMatrix(const MdlPartRecord* r) { put_object(r, false, 1.0f); }
void gObjPutUseViewMatrixTrnsl(const MdlPartRecord* r, f32 a) { put_object(r, true, a); }
void gObjPutUseViewMatrixScissor(const MdlPartRecord* r, u32 clip) { put_scissor(r, clip, false, 1.0f); }
void gObjPutUseViewMatrixScissorTrnsl(const MdlPartRecord* r, u32 clip, f32 a) { put_scissor(r, clip, true, a); }

void pWkTransPP(ObjWork* wk) {
    // Replaces the current matrix and does not restore it.
    gLoadMatrix(wk->mtx);
    const MdlPartRecord* r = wk->mdl_part ? ee_as<MdlPartRecord>(wk->mdl_part) : nullptr;
    gPPartsPutUseViewMatrix(reinterpret_cast<PlWork*>(wk->owner), r);
}

void gObjPutSetScaleFactor(...) {}
void gObjPutSetFadeColor(...) {}
void gObjPutSetGlobalAmbience(...) {}
void gObjPutSetLightDirectionV(...) {}
void nlFogDensityF(...) {}
void FogCalc(...) {}
