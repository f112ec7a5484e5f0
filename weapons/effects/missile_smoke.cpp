// The smoke trail of rockets and missiles (effect 0x1b): each record carries
// two puffs that appear three frames apart at the shell's position, grow and
// run through a flipbook of smoke cells. The spawners let one record through
// on every sixth battle frame.
#include <cstring>

#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/missile_smoke.h"
#include "world/work.h"

namespace {

struct Efct1bWork {
    f32 pos[2][4];
    f32 scale[2][4];
    f32 alpha[2];
    s32 spin[2];
    s16 cell[2];
    u8 active[2];
    u32 parent_take;     // the take count of the shell's record at the spawn
    f32 parent_pos[4];   // the shell's last position while it lived
};

constexpr s16 kFirstCell = 121, kEndCell = 137;
constexpr f32 efct1b_size[2] = {3.75f, 3.75f};
constexpr f32 efct1b_center[2] = {1.875f, 1.875f};

// The cell's texels on the smoke sheet, shrunk by 2 on every side.
void cell_uv(s16 cell, u16* uv) {
    const s32 k = (cell - kFirstCell) & 15;
    const u16 left = u16(32 * (k & 7)), top = u16(k < 8 ? 64 : 96);
    uv[0] = u16(left + 2);
    uv[1] = u16(top + 2);
    uv[2] = u16(left + 29);
    uv[3] = u16(top + 29);
}

// The shell's position, kept while its record holds the same shell.
void follow_parent(ObjWork* w) {
    Efct1bWork* f = family_of<Efct1bWork>(w);
    const ObjWork* p = w->parent;
    if (p && p->alive && p->take_count == f->parent_take) std::memcpy(f->parent_pos, p->pos, sizeof f->parent_pos);
}

void efct1b_init(ObjWork* w) {
    Efct1bWork* f = family_of<Efct1bWork>(w);
    w->phase++;
    w->timer[0] = 0;
    w->timer[1] = 3;
    f->active[0] = 1;
    f->active[1] = 0;
    follow_parent(w);
    for (int i = 0; i < 2; i++) {
        std::memcpy(f->pos[i], f->parent_pos, sizeof f->pos[i]);
        f->scale[i][0] = f->scale[i][1] = f->scale[i][2] = 0.8f;
        f->scale[i][3] = 0.0f;
        f->alpha[i] = 1.0f;
        f->cell[i] = kFirstCell;
        f->spin[i] = s32(Random() & 0xff) * 256;
    }
}

void efct1b_main(ObjWork* w) {
    Efct1bWork* f = family_of<Efct1bWork>(w);
    follow_parent(w);
    for (int i = 0; i < 2; i++) {
        s16& counter = w->timer[i];
        if (!f->active[i]) {
            if (--counter != 0) continue;
            f->active[i] = 1;
            std::memcpy(f->pos[i], f->parent_pos, sizeof f->pos[i]);
        }
        if (w->type == 0) {
            if (++counter % 2 == 0) f->cell[i]++;
        } else {
            f->cell[i] = s16(f->cell[i] + 2);
        }
        if (f->cell[i] >= kEndCell) f->active[i] = 0;
        for (int j = 0; j < 3; j++) f->scale[i][j] += 0.0125f;
    }
    if (!f->active[0] && !f->active[1]) w->phase++;
    else w->trans_req = 1;
}

void efct1b_trans(ObjWork* w) {
    Efct1bWork* f = family_of<Efct1bWork>(w);
    DrawParamRec& p = DrawParam;
    static u32 colour;
    static f32 at[2][4];
    static u16 uv[2][4];
    efct_draw_begin(0, 1);
    p.colours = &colour;
    for (int i = 0; i < 2; i++) {
        if (!f->active[i]) continue;
        std::memcpy(at[i], f->pos[i], sizeof at[i]);
        at[i][3] = 1.0f;
        p.fog_point = at[i];
        p.vertices = at[i];
        cell_uv(f->cell[i], uv[i]);
        efct_draw_cell(efct1b_size, efct1b_center, uv[i]);
        colour = 0x00808080u | u32(efct_alpha(f->alpha[i])) << 24;
        p.rotation = efct_radians(f->spin[i]);
        p.scale[0] = f->scale[i][0];
        p.scale[1] = f->scale[i][1];
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc efct1b_jmp_tbl[4] = {efct1b_init, efct1b_main, efct_die, efct_erase};

ObjWork* smoke_set(ObjWork* shell, u8 variant) {
    if (Sys->game_frames % 6 != 0 || !shell) return nullptr;
    ObjWork* w = efct_take(kEfct1b, variant, efct1b_move, efct1b_trans);
    if (!w) return nullptr;
    w->parent = shell;
    family_of<Efct1bWork>(w)->parent_take = shell->take_count;
    return w;
}

}  // namespace

void efct1b_move(ObjWork* w) { efct_phase(w, efct1b_jmp_tbl); }

ObjWork* MissileSmokeSet(ObjWork* shell) { return smoke_set(shell, 0); }
ObjWork* MissileSmokeSet2(ObjWork* shell) { return smoke_set(shell, 1); }

s32 efct1b_cell(const ObjWork* w, s32 puff) { return family_of<Efct1bWork>(w)->cell[puff & 1]; }
s32 efct1b_active(const ObjWork* w, s32 puff) { return family_of<Efct1bWork>(w)->active[puff & 1]; }
const f32* efct1b_pos(const ObjWork* w, s32 puff) { return family_of<Efct1bWork>(w)->pos[puff & 1]; }
