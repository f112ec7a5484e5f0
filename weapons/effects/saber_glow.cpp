// The saber glow 0x0e (BoaboaSet): additive sprites along a drawn blade that
// pulse and widen while the blade is fully out, hung on the saber's trail.
// The owner's type picks one of six looks: eight sprites (four strips and four
// rings at the base), or two alternating sprites facing the camera or in a
// fixed plane.
#include <cstdio>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

// One row per look. delay_step staggers the starts of the sprites, life is the length of the first
// pulse in updates, and the two step fields are read by tp_pair_move alone, since tp00_move has
// its growth steps written in.
struct Look {
    u8 mode;
    f32 size[3];
    f32 alpha;
    s16 delay_step, life;
    f32 width_step, height_step;
};
constexpr Look efct0e_data[6] = {
    {0, {0, 0.95f, 0}, 1.0f, 6, 20, 0, 0},          {0, {0.8f, 0.95f, 0.8f}, 1.0f, 5, 10, 0.1f, 0.01f},
    {0, {0.3f, 0.9f, 0.3f}, 1.0f, 5, 10, 0.11f, 0.02f}, {1, {0.6f, 0.8f, 0.6f}, 1.0f, 5, 10, 0.06f, 0.03f},
    {1, {0.6f, 0.9f, 0.6f}, 1.0f, 5, 10, 0.06f, 0.02f}, {1, {0.6f, 0.95f, 0.6f}, 1.0f, 5, 10, 0.09f, 0.025f},
};
// Rows 0 to 5 of the size, pivot and uv tables go with the look number and serve sprites 0 to 3;
// row 6 serves sprites 4 to 7 whatever the look.
constexpr f32 efct0e_size[7][2] = {{1.26f, 11.6f}, {0.48f, 13}, {1.52f, 11}, {1.8f, 6.12f},
                                   {2.6f, 9.76f},  {1.33f, 8.87f}, {1, 1}};
constexpr f32 efct0e_center_pos[7][2] = {{0.63f, 0.19f}, {0.24f, 0.56f}, {0.76f, 0.77f}, {0.9f, 2.86f},
                                         {1.33f, 0.13f}, {0.58f, 0},     {0.5f, 0.5f}};
constexpr u16 efct0e_uv[7][4] = {{129, 1, 158, 62},  {193, 33, 206, 62}, {161, 1, 190, 62}, {241, 33, 254, 63},
                                 {225, 1, 254, 30},  {193, 1, 222, 30},  {209, 49, 222, 62}};
// One colour word shared by the sprites of every saber glow: efct0e_trans keeps the low 24 bits
// and rewrites the alpha byte before each sprite.
u32 efct0e_col = 0x80808080u;

// The arrays are indexed by sprite. efct0e_main advances them, while rot is rebuilt at each draw
// from the saber's matrix.
struct Efct0eWork {
    f32 rot[4][4];
    f32 size[8][3];
    f32 alpha[8];
    s16 delay[8];
    s16 life[8];
    u8 visible[8];
};
static_assert(sizeof(Efct0eWork) <= kObjFamilySize);

// Types without a case fall to look 0, so the result is at most 5 and stays inside efct0e_data.
u8 look_of(u8 type) {
    switch (type) {
    case 0x07:
    case 0x08: return 1;
    case 0x0b: return 2;
    case 0x03:
    case 0x04:
    case 0x05: return 3;
    case 0x06: return 4;
    case 0x09:
    case 0x0a: return 5;
    default: return 0;
    }
}

// Two links up: the work hangs on the trail, and the trail on the saber. Null when either link is
// missing.
ObjWork* saber_of(ObjWork* w) { return w->parent ? w->parent->parent : nullptr; }
// The exact compare means that any Y scale other than 1 counts as not out. Main and draw both test
// it, so the pulse stands still and nothing is drawn until the blade is full length again.
bool blade_out(ObjWork* w) {
    const ObjWork* s = saber_of(w);
    return s && s->scale[1] == 1.0f;
}

// A sprite shows for 20 updates, life 19 down to 0, then hides for 4: the one that resets it and 3
// of delay. Width gains 9 steps of 0.1 and then 11 of 0.02, so it goes from 0 to 1.12. With
// starting delays 6 apart and a period of 24, ring i + 4 pulses in step with strip i.
void tp00_move(Efct0eWork* f) {
    for (int i = 0; i < 8; i++) {
        if (f->delay[i] != 0) {
            f->delay[i]--;
            f->visible[i] = 0;
            continue;
        }
        // The test uses the value before the decrement, so life 0 is still a shown update and the
        // reset comes on the one after.
        const s16 t = f->life[i]--;
        if (t == 0) {
            f->delay[i] = 3;
            f->life[i] = 20;
            f->visible[i] = 0;
            f->size[i][0] = 0.0f;
            f->size[i][1] = 0.95f;
            f->size[i][2] = 0.0f;
            f->alpha[i] = 1.0f;
            continue;
        }
        f->visible[i] = 1;
        if (f->life[i] >= 11) {
            f->size[i][0] += 0.1f;
            f->size[i][2] += 0.1f;
            f->size[i][1] += 0.005f;
        } else {
            f->size[i][0] += 0.02f;
            f->size[i][2] += 0.02f;
            f->size[i][1] += 0.002f;
            f->alpha[i] -= 0.1f;
        }
    }
}

// Unlike tp00_move there is no rest between pulses: the reset falls through to the growth step, so
// the sprite stays visible. Sprite 1 starts 5 updates after sprite 0, which sets the two pulses
// apart.
void tp_pair_move(Efct0eWork* f, u8 look) {
    const Look& l = efct0e_data[look];
    for (int i = 2; i < 8; i++) f->visible[i] = 0;
    for (int i = 0; i < 2; i++) {
        if (f->delay[i] != 0) {
            f->delay[i]--;
            f->visible[i] = 0;
            continue;
        }
        const s16 t = f->life[i]--;
        if (t == 0) {
            f->life[i] = 10;
            f->size[i][0] = f->size[i][2] = l.size[0];
            f->size[i][1] = l.size[1];
            f->alpha[i] = 1.0f;
        }
        f->visible[i] = 1;
        if (f->life[i] < 6) f->alpha[i] -= 0.2f;
        f->size[i][0] += l.width_step;
        if (look != 1) f->size[i][2] += l.width_step;
        f->size[i][1] += l.height_step;
    }
}

// Owner and parent must be set before this runs, because the look is read from the owner's unit
// type.
void efct0e_init(ObjWork* w) {
    Efct0eWork* f = family_of<Efct0eWork>(w);
    w->phase++;
    const u8 look = look_of(reinterpret_cast<PlWork*>(w->owner)->cfg.unit_type);
    w->type = look;
    w->param[0] = efct0e_data[look].mode;
    for (int i = 0; i < 8; i++) {
        std::memcpy(f->size[i], efct0e_data[look].size, sizeof f->size[i]);
        f->alpha[i] = efct0e_data[look].alpha;
        f->delay[i] = s16(i * efct0e_data[look].delay_step);
        f->life[i] = efct0e_data[look].life;
        f->visible[i] = 0;
    }
}

void efct0e_main(ObjWork* w) {
    Efct0eWork* f = family_of<Efct0eWork>(w);
    // Once the trail is dying the glow leaves its main phase too, before it reads the saber
    // through the trail.
    if (w->parent->phase >= PHASE_DIE) {
        w->phase++;
        return;
    }
    if (!blade_out(w)) return;
    if (w->type == 0) tp00_move(f);
    else tp_pair_move(f, w->type % 6);
    w->trans_req = reinterpret_cast<PlWork*>(w->owner)->hidden ? 0 : 1;
}

void efct0e_trans(ObjWork* w) {
    Efct0eWork* f = family_of<Efct0eWork>(w);
    if (!blade_out(w)) return;
    ObjWork* saber = saber_of(w);
    std::memcpy(f->rot, saber->mtx, sizeof f->rot);
    // Clearing the translation leaves a pure rotation, which CalcLocalVector needs below to turn a
    // direction into the blade's frame.
    f->rot[3][0] = f->rot[3][1] = f->rot[3][2] = 0.0f;
    f->rot[3][3] = 1.0f;
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    // Three floats only, so the 1 in the last column set above survives.
    std::memcpy(w->mtx[3], w->parent->pos, 3 * sizeof(f32));
    // Look 3 shifts its origin 2.24 along the blade's Y axis and 0.24 along its Z axis.
    if (w->type == 3)
        for (int j = 0; j < 3; j++) w->mtx[3][j] += 2.24f * w->mtx[1][j] + 0.24f * w->mtx[2][j];
    const u8 mode = w->param[0];
    if (mode > 1) return;
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.colours = &efct0e_col;
    s32 (*builder)(DrawParamRec*) = crr_view->under_water > 0 ? DrawRectangle3D_BS : DrawRectangle3D;
    static sceVu0FMATRIX m[8];
    for (int i = 0; i < 8; i++) {
        if (!f->visible[i]) continue;
        gPushMatrix(w->mtx);
        if (mode == 0) {
            const f32* at = w->parent->pos;
            // The direction to the eye is taken into the blade's frame and only its X and Z give
            // the turn. The strip therefore swings about the blade's own axis towards the camera
            // and never tips away from it.
            const f32 v[4] = {crr_view->eye[0] - at[0], crr_view->eye[1] - at[1], crr_view->eye[2] - at[2], 0};
            f32 local[4];
            CalcLocalVector(f->rot, v, local);
            w->ang[1] = gArcTan2(local[0], local[2]);
            gRotateAY(w->ang[1]);
        } else {
            gRotateAY(0x4000);
        }
        // Strips scale by width and length (size 0 and 1), rings by their two flat extents (size 0
        // and 2), with orientation 2 below to lay them across the blade.
        const s32 row = i < 4 ? w->type % 6 : 6;
        if (i < 4) gScale(f->size[i][0], f->size[i][1], 1.0f);
        else gScale(f->size[i][0], f->size[i][2], 1.0f);
        gGetMatrix(m[i]);
        gPopMatrix(1);
        efct0e_col = (efct0e_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        efct_draw_cell(efct0e_size[row], efct0e_center_pos[row], efct0e_uv[row]);
        p.orientation = i < 4 ? 0 : 2;
        p.matrix = m[i];
        builder(&p);
    }
}

constexpr ObjFunc efct0e_jmp_tbl[4] = {efct0e_init, efct0e_main, efct_die, efct_erase};

}  // namespace

void efct0e_move(ObjWork* w) { efct_phase(w, efct0e_jmp_tbl); }

// Does nothing without a trail or when no work can be had, so callers need no check of their own.
void BoaboaSet(ObjWork* trail) {
    if (!trail) return;
    ObjWork* w = efct_take(kEfct0e, 0, efct0e_move, efct0e_trans);
    if (!w) return;
    w->parent = trail;
    w->owner = trail->owner;
}

void efct0e_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct0eWork* f = family_of<Efct0eWork>(const_cast<ObjWork*>(w));
    s8 on[8];
    for (int i = 0; i < 8; i++) on[i] = s8(f->visible[i]);
    char s[96] = "";
    efct_trace_particles(s, sizeof s, f->alpha, on, 8);
    std::snprintf(out, n, "%s look %u", s, w->type);
}
