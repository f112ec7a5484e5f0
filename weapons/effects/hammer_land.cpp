// The hammer landing 0x35 (HammerLandSet): two flat dust sprites over the
// point of impact and six camera-facing clouds that puff up and leave in
// pairs, in the stage's dust colour. Each sprite is keyframed: four channels
// (scale, alpha, rotation, offset) each run linearly from a start to an end
// value between a start and an end time; the effect lives 40 updates.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim3d.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/shells/hammer.h"
#include "world/work.h"

void efct35_trans(ObjWork* w);

namespace {

struct Channel {
    f32 start[4], end[4];
    f32 t0, t1, duration;
};
struct Efct35Entry {
    u16 picture;
    s16 facing;     // 0 flat in the local X-Z plane, else facing the camera
    // A channel with 0 here goes from waiting straight to finished at the first update, so value()
    // hands out its end value and its duration is not used as a divisor.
    u8 enable[4];
    Channel ch[4];  // scale, alpha, rotation, offset
};

constexpr f32 kSixth = 10922.67f;
constexpr Channel ch(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, f32 t0, f32 t1) {
    return {{x0, y0, z0, 0}, {x1, y1, z1, 0}, t0, t1, t1 - t0};
}
// Both end points and the duration are 0, so this fits disabled channels: a running one would
// divide by 0. Picture 34 uses it for rotation and offset, which then stay at 0.
constexpr Channel kOff = {};
constexpr Channel fade(f32 t0, f32 t1) { return ch(1, 1, 1, 0, 0, 0, t0, t1); }
// All four channels hang on t0: the cloud grows from half to full size and drifts outward over 30
// updates, while the fade covers the last 15. With t0 = 9 it fades from 24 to 39. A t0 above 10
// would be cut off, as the effect ends at kLife = 40.
constexpr Efct35Entry cloud(u16 pic, f32 t0, f32 spin, f32 ox0, f32 oz0, f32 ox1, f32 oz1) {
    return {pic, 1, {1, 1, 1, 1},
            {ch(0.5f, 0.5f, 1, 1, 1, 1, t0, t0 + 30), fade(t0 + 15, t0 + 30), ch(0, 0, 0, 0, 0, spin, t0, t0 + 30),
             ch(ox0, 0.5f, oz0, ox1, 1.2f, oz1, t0, t0 + 30)}};
}

const Efct35Entry efct35_tbl[8] = {
    {34, 0, {1, 1, 0, 0}, {ch(0.2f, 0.2f, 1, 0.8f, 0.8f, 1, 0, 30), fade(15, 30), kOff, kOff}},
    {103, 0, {1, 1, 1, 1},
     {ch(1, 1, 1, 1.5f, 1.5f, 1, 0, 40), fade(25, 40), ch(0, 0, 0, 0, kSixth, 0, 0, 40), ch(0, 0, 0, 0, 0.5f, 0, 0, 40)}},
    cloud(102, 6, -kSixth, -1, 1.1f, -2, 2.6f),
    cloud(101, 6, kSixth, 1, 1.1f, 2, 2.6f),
    cloud(102, 0, -kSixth, -2.4f, 0, -3.3f, 0),
    cloud(101, 0, kSixth, 2.4f, 0, 3.3f, 0),
    cloud(102, 9, -kSixth, -1, -1.1f, -2, -2.6f),
    cloud(101, 9, kSixth, 1, -1.1f, 2, -2.6f),
};

// Cells of the smoke sheet: 101, 102, 103, 34.
constexpr f32 efct35_size[4][2] = {{5, 5}, {5, 5}, {10, 10}, {16, 16}};
constexpr f32 efct35_center[4][2] = {{2.5f, 2.5f}, {2.5f, 2.5f}, {5, 5}, {8, 8}};
constexpr u16 efct35_uv[4][4] = {{81, 1, 110, 30}, {113, 1, 142, 30}, {209, 1, 254, 62}, {145, 1, 206, 62}};
// Gives the row in the three tables above, which keep the same order; a picture other than 101,
// 102 or 103 falls to row 3, the one for 34.
s32 cell_of(u16 picture) { return picture == 101 ? 0 : picture == 102 ? 1 : picture == 103 ? 2 : 3; }

constexpr f32 kLife = 40.0f;

struct Efct35Work {
    s8 state[8][4];   // 0 waiting, 1 running, 2 finished
    const Efct35Entry* entry[8];
    f32 time;
};
static_assert(sizeof(Efct35Work) <= kObjFamilySize);

void efct35_init(ObjWork* w);
void efct35_main(ObjWork* w);
void efct35_term(ObjWork* w) { efct_die(w); }
void efct35_over(ObjWork* w) { efct_erase(w); }
constexpr ObjFunc efct35_move_jmp[4] = {efct35_init, efct35_main, efct35_term, efct35_over};

Efct35Work* work_of(ObjWork* w) { return family_of<Efct35Work>(w); }

// The value of a running channel: one step past its start in the update it starts.
void efct35_get_data(const Channel& c, f32* out, f32 t) {
    // With t0 = 6, updates 6 and 7 both give u = 1, so a cloud's scale reads 0.5 + 0.5 / 30 twice
    // before it moves on. At 36 the channel is finished and value() returns the exact end instead.
    f32 u = t - c.t0;
    if (!(u > 0.0f)) u = 1.0f;
    for (int j = 0; j < 4; j++) out[j] = c.start[j] + (c.end[j] - c.start[j]) / c.duration * u;
}
void value(const Efct35Work* f, s32 slot, s32 k, f32* out) {
    const Channel& c = f->entry[slot]->ch[k];
    switch (f->state[slot][k]) {
        case 0: std::memcpy(out, c.start, sizeof c.start); break;
        case 1: efct35_get_data(c, out, f->time); break;
        default: std::memcpy(out, c.end, sizeof c.end); break;
    }
}

void efct35_init(ObjWork* w) {
    Efct35Work* f = work_of(w);
    w->phase++;
    f->time = 0.0f;
    // The position is taken once, so the sprites stay at the impact point when the shell moves on;
    // the parent has to be set before this runs.
    if (w->parent) std::memcpy(w->pos, w->parent->pos, sizeof w->pos);
    w->pos[3] = 1.0f;
    for (s32 i = 0; i < 8; i++) {
        for (s32 k = 0; k < 4; k++) f->state[i][k] = 0;
        f->entry[i] = &efct35_tbl[i];
    }
    // Set after entry[] is filled, because the draw routine follows those pointers; HammerLandSet
    // takes the work with no draw routine.
    w->trans = efct35_trans;
    efct35_main(w);
}

void efct35_main(ObjWork* w) {
    Efct35Work* f = work_of(w);
    f->time += 1.0f;
    // The 40th step ends the effect without requesting a draw, so the last time drawn is 39.
    if (!(f->time < kLife)) {
        w->phase++;
        return;
    }
    for (s32 i = 0; i < 8; i++)
        for (s32 k = 0; k < 4; k++) {
            s8& s = f->state[i][k];
            const Channel& c = f->entry[i]->ch[k];
            if (s == 0) {
                if (!f->entry[i]->enable[k]) s = 2;
                else if (!(f->time < c.t0)) s = 1;
            } else if (s == 1) {
                if (!(f->time < c.t1)) s = 2;
            }
        }
    w->trans_req = 1;
}

}  // namespace

void efct35_move(ObjWork* w) { efct_phase(w, efct35_move_jmp); }

void efct35_trans(ObjWork* w) {
    Efct35Work* f = work_of(w);
    DrawParamRec& p = DrawParam;
    // DrawParam gets pointers to these, not values, so they are static and outlive the call; each
    // sprite overwrites them.
    static u32 colour;
    static f32 at[4], m[4][4];
    efct_draw_begin(0, 1);
    p.colours = &colour;
    p.rotation = 0.0f;
    for (s32 i = 0; i < 8; i++) {
        bool running = false;
        for (s32 k = 0; k < 4; k++) running |= f->state[i][k] == 1;
        // With no running channel the sprite has not begun or is over, so nothing is drawn:
        // picture 34 is gone from update 30 on, though the effect goes on to 40.
        if (!running) continue;
        const Efct35Entry& e = *f->entry[i];
        f32 scale[4], alpha[4], rot[4], off[4];
        value(f, i, 0, scale);
        value(f, i, 1, alpha);
        value(f, i, 2, rot);
        value(f, i, 3, off);
        const s32 c = cell_of(e.picture);
        efct_draw_cell(efct35_size[c], efct35_center[c], efct35_uv[c]);
        colour = (efct_stage_colour() & 0x00ffffffu) | u32(efct_alpha(alpha[0])) << 24;
        for (int j = 0; j < 3; j++) at[j] = w->pos[j] + off[j];
        at[3] = 1.0f;
        p.fog_point = at;
        if (e.facing) {
            p.vertices = at;
            p.orientation = 0;
            p.scale[0] = scale[0];
            p.scale[1] = scale[1];
            DrawSprite3D(&p);
            continue;
        }
        // The matrix is built on a fresh stack level and copied out before the pop, leaving the
        // caller's matrix as it was.
        gPushUnitMatrix();
        gTranslateV(at);
        gRotateAY(s32(rot[1]));
        gRotateAZ(s32(rot[2]));
        gRotateAX(s32(rot[0]));
        gScale(scale[0], scale[1], scale[2]);
        gGetMatrix(m);
        gPopMatrix(1);
        p.matrix = m;
        p.orientation = 2;
        // The scale channel is already in the matrix; DrawParam is shared, so the scale left by an
        // earlier sprite has to be replaced by 1.
        p.scale[0] = p.scale[1] = 1.0f;
        if (e.picture == 34) DrawRectangle3Dx4(&p);
        else DrawRectangle3D(&p);
    }
}

void efct35_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct35Work* f = family_of<Efct35Work>(const_cast<ObjWork*>(w));
    std::size_t at = 0;
    at += std::size_t(std::snprintf(out, n, "t %.0f", double(f->time)));
    // Stops once fewer than 7 bytes are left, so n - at stays positive and cannot wrap.
    for (s32 i = 0; i < 8 && at + 6 < n; i++) {
        f32 a[4];
        value(f, i, 1, a);
        bool running = false;
        for (s32 k = 0; k < 4; k++) running |= f->state[i][k] == 1;
        const int k = running ? std::snprintf(out + at, n - at, " %u", efct_alpha(a[0]))
                              : std::snprintf(out + at, n - at, " -");
        if (k < 0) break;
        at += std::size_t(k);
    }
}

void HammerLandSet(ObjWork* shell) {
    ObjWork* w = efct_take(kEfct35, 0, efct35_move, nullptr);
    if (!w) return;
    w->parent = shell;
}
