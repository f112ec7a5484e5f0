// The missiles' exhaust flame (effect 0x1d): a glow quad and a flame quad per
// flame, two flames 5 frames apart, each flashing wide for three frames and
// then narrowing and stretching for seven before it starts again.
#include "weapons/effects/missile_boost.h"

#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "platform/log.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

// Keeps a two-flame exhaust attached to a flying shell. MissileBoostSet checks the flame kind,
// takes an effect record and notes the shell with its take count. The first move runs init, which
// goes straight on into main, so the first flame shows at once. Main steps each flame's scale
// cycle and rebuilds the record's matrix from the shell's; trans turns that matrix towards the eye
// and draws a glow and a flame quad per visible flame. Once the record no longer holds the same
// shell, the last rotation and position stay in use.
struct Efct1dWork {
    f32 rot[4][4];        // the parent's rotation
    f32 offset[4];        // the flame point in the parent's frame
    f32 scale[2][4];
    f32 alpha[2];
    s8 delay[2];
    s8 counter[2];
    u8 size_row[2];
    u8 visible[2];
    u32 parent_take;      // the take count of the parent's record at the spawn
};
static_assert(sizeof(Efct1dWork) <= kObjFamilySize);

constexpr int kFlameKinds = 7;
constexpr u8 efct1d_class[kFlameKinds] = {1, 0, 0, 2, 1, 1, 0};
// Indexed by flame kind, like the class above: the flame point's y in the shell's frame. Kind 3
// has class 2, so it pairs size row 97 with a point at y -6.32.
constexpr f32 efct1d_offset[kFlameKinds] = {-1.28f, -1.02f, -0.87f, -6.32f, -1.32f, -1.32f, -2.52f};
constexpr u8 efct1d_tbl[3] = {95, 96, 97};
// Per size row (95 to 97): the glow quad's and the flame quad's width and height.
constexpr f32 efct1d_size[3][2][2] = {{{0.4f, 0.4f}, {0.3f, 3.0f}},
                                      {{1.2f, 1.2f}, {1.0f, 4.2f}},
                                      {{2.0f, 2.0f}, {1.8f, 8.5f}}};
// The glow is centred on the flame point both ways. The flame is centred only in width, so nearly
// all its length lies on one side: 0.4 against 8.1 in the last row.
constexpr f32 efct1d_center[3][2][2] = {{{0.2f, 0.2f}, {0.15f, 0.1f}},
                                        {{0.6f, 0.6f}, {0.5f, 0.2f}},
                                        {{1.0f, 1.0f}, {0.9f, 0.4f}}};
constexpr u16 efct1d_uv[2][4] = {{177, 49, 190, 62}, {161, 193, 174, 222}};
// Three grow steps take the width from 0.7 to 2.0 and the length from 0.2 to 0.3; seven shrink
// steps then bring the width to 1.0 and the length to 1.5.
constexpr f32 kGrow[3] = {13.0f / 30.0f, 1.0f / 30.0f, 13.0f / 30.0f};
constexpr f32 kShrink[3] = {-1.0f / 7.0f, 6.0f / 35.0f, -1.0f / 7.0f};
constexpr f32 kStart[3] = {0.7f, 0.2f, 0.7f};

u8& state_of(ObjWork* w, int i) { return i == 0 ? w->step : w->step2; }

void reset_scale(Efct1dWork* f, int i) {
    for (int j = 0; j < 3; j++) f->scale[i][j] = kStart[j];
    f->scale[i][3] = 1.0f;
}

void efct1d_main(ObjWork* w) {
    Efct1dWork* f = family_of<Efct1dWork>(w);
    ObjWork* parent = w->parent;
    const bool same = parent && parent->alive && parent->take_count == f->parent_take;
    // Only the phase moves on here. The rest of the function still runs, so the flame is drawn for
    // this frame too.
    if (!same || parent->phase >= PHASE_DIE) w->phase++;
    for (int i = 0; i < 2; i++) {
        u8& state = state_of(w, i);
        if (state == 0) {
            // A delay of 5 uses up five calls, so the second flame starts on the sixth.
            if (f->delay[i] > 0) {
                f->delay[i]--;
                continue;
            }
            f->visible[i] = 1;
            state = 1;
        }
        if (state != 1) continue;
        if (f->counter[i] == 0) {
            f->counter[i] = 10;
            reset_scale(f, i);
        } else {
            // After the decrement, 9, 8 and 7 grow and 6 down to 0 shrink. The next call finds 0
            // and restarts from kStart, which makes the cycle 11 frames.
            const f32* d = --f->counter[i] >= 7 ? kGrow : kShrink;
            for (int j = 0; j < 3; j++) f->scale[i][j] += d[j];
        }
    }
    if (same) {
        sceVu0ApplyMatrix(w->pos, parent->mtx, f->offset);
        w->pos[3] = 1.0f;
        std::memcpy(f->rot, parent->mtx, sizeof f->rot);
        // Row 3 is the translation. Clearing it leaves a plain rotation, which trans uses to bring
        // the eye vector into the shell's frame.
        f->rot[3][0] = f->rot[3][1] = f->rot[3][2] = 0.0f;
        f->rot[3][3] = 1.0f;
    }
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
    w->trans_req = 1;
}

void efct1d_init(ObjWork* w) {
    Efct1dWork* f = family_of<Efct1dWork>(w);
    const s32 kind = w->param[0];
    w->type = efct1d_class[kind];
    f->offset[0] = f->offset[2] = 0.0f;
    f->offset[1] = efct1d_offset[kind];
    f->offset[3] = 1.0f;
    // Raised before main is called, so if the shell is already dying, main's own raise takes the
    // record past the main phase.
    w->phase++;
    w->step = w->step2 = 0;
    for (int i = 0; i < 2; i++) {
        f->size_row[i] = efct1d_tbl[w->type];
        f->delay[i] = s8(i == 0 ? 0 : 5);
        f->counter[i] = 10;
        reset_scale(f, i);
        f->alpha[i] = 1.0f;
        f->visible[i] = 0;
    }
    w->ang[0] = 0x8000;
    efct1d_main(w);
}

constexpr ObjFunc efct1d_jmp_tbl[4] = {efct1d_init, efct1d_main, efct_die, efct_erase};

}  // namespace

ObjWork* MissileBoostSet(ObjWork* shell, s32 kind) {
    if (!shell) return nullptr;
    // Init indexes its tables by kind without a check, so a bad kind must stop here, before a
    // record is taken.
    if (kind < 0 || kind >= kFlameKinds) {
        kx_log("effect", "MissileBoostSet: flame kind %d outside 0 to %d; no flame", kind, kFlameKinds - 1);
        return nullptr;
    }
    ObjWork* w = efct_take(kEfct1d, 0, efct1d_move, efct1d_trans);
    if (!w) return nullptr;
    w->param[0] = u8(kind);
    w->parent = shell;
    family_of<Efct1dWork>(w)->parent_take = shell->take_count;
    return w;
}

void efct1d_move(ObjWork* w) { efct_phase(w, efct1d_jmp_tbl); }

void efct1d_trans(ObjWork* w) {
    Efct1dWork* f = family_of<Efct1dWork>(w);
    DrawParamRec& p = DrawParam;
    // DrawParam keeps pointers to the colour and matrices after this function returns, so they
    // can't live on the stack.
    static u32 colour;
    static sceVu0FMATRIX m[2];
    efct_draw_begin(3, 2);
    p.colours = &colour;
    const f32* eye = shell_eye();
    const f32 v[4] = {eye[0] - w->pos[0], eye[1] - w->pos[1], eye[2] - w->pos[2], 0.0f};
    f32 local[4];
    CalcLocalVector(f->rot, v, local);
    w->ang[1] = gArcTan2(local[0], local[2]);
    for (int i = 0; i < 2; i++) {
        if (!f->visible[i]) continue;
        colour = 0x00808080u | u32(efct_alpha(f->alpha[i])) << 24;
        gPushMatrix(w->mtx);
        gRotateAY(w->ang[1]);
        gRotateAX(w->ang[0]);
        gScale(f->scale[i][0], f->scale[i][1], f->scale[i][2]);
        gGetMatrix(m[i]);
        gPopMatrix(1);
        p.matrix = m[i];
        // Size rows 95, 96 and 97 become table indices 0, 1 and 2.
        const s32 row = (f->size_row[i] - 95) % 3;
        for (int q = 0; q < 2; q++) {
            efct_draw_cell(efct1d_size[row][q], efct1d_center[row][q], efct1d_uv[q]);
            p.orientation = q == 0 ? 2 : 0;
            DrawRectangle3D(&p);
        }
    }
}

s32 efct1d_state(const ObjWork* w, s32 flame) { return flame == 0 ? w->step : w->step2; }
s32 efct1d_counter(const ObjWork* w, s32 flame) { return family_of<Efct1dWork>(w)->counter[flame & 1]; }
const f32* efct1d_scale(const ObjWork* w, s32 flame) { return family_of<Efct1dWork>(w)->scale[flame & 1]; }
