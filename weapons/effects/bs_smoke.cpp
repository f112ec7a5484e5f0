// Smoke of the pefct series on pool 0: the battleship's smoke column 0x09
// (BsPutSmokeSet: one puff every 15 updates into 24 slots of the record, each
// living 128 updates while it climbs away from the hull, leaning against the
// ship's motion) and the building smoke 0x0a (BuildingBlackSmokeSet: three
// grey puffs rising from a hit on a building).
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/work.h"

namespace {

// ---- battleship smoke 0x09 ------------------------------------------------------------------------------

struct Key {
    // In updates since the puff's birth; -1 marks the end of a key list.
    s32 age;
    // Scale keys use both values, x and y; alpha keys use v[0] alone.
    f32 v[2];
};
constexpr Key pefct09_scale_key[4] = {{0, {2.0f, 2.0f}}, {48, {12.3f, 12.3f}}, {128, {15.3f, 15.3f}}, {-1, {0, 0}}};
constexpr Key pefct09_alpha_key[4] = {{0, {0.0f}}, {32, {1.0f}}, {128, {0.0f}}, {-1, {0}}};
// Read in a circle through timer[1], one entry for each new puff; adding 1 turns -1..1 into a row
// number 0..2.
constexpr s8 pefct09_type_cnt[16] = {0, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, -1, 0, 1};
constexpr f32 pefct09_move_len[3] = {64.0f, 64.0f, 64.0f};   // every row is 64 long
constexpr f32 pefct09_vec[4] = {0, 1, 0, 0};
constexpr f32 pefct09_size[2] = {3.75f, 3.75f};
constexpr f32 pefct09_center[2] = {1.875f, 1.875f};
struct Cells09 {
    u16 uv[16][4];
    constexpr Cells09() : uv() {
        for (int n = 0; n < 16; n++) {
            const int c = n % 8;
            // Two rows of eight cells at a pitch of 32: cell 9 has c = 1 and gives 33, 97, 63,
            // 127.
            uv[n][0] = u16(c == 0 ? 0 : 32 * c + 1);
            uv[n][1] = u16(n < 8 ? 65 : 97);
            uv[n][2] = u16(32 * c + 31);
            uv[n][3] = u16(n < 8 ? 95 : 127);
        }
    }
};
constexpr Cells09 pefct09_uv;
u32 pefct09_col = 0x80404040u;

struct Slot {
    // -1 marks a free slot. Zero counts as live, so cleared memory is not an empty table.
    s8 state;
    u8 cell;
    u8 spare0;
    s8 scale_stage;
    s8 alpha_stage;
    s8 move_row;
    u8 spare1;
    // Reaches 129 at most, when the puff is freed, so it fits a u8.
    u8 age;
};
struct Pefct09Work {
    Slot slot[24];
};
static_assert(sizeof(Pefct09Work) <= kObjFamilySize);

// The live puff count: the byte after the sub-step.
u8& live_puffs(ObjWork* w) { return w->step3; }
// The cast works because parent is the address of the ship's `obj`, which must stay at the start
// of PlWork. Check ship_alive first.
PlWork* ship_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->parent); }
// The null test has to come first. The kind, pool and phase tests then make sure that the parent
// is still a usable ship before its matrices are read.
bool ship_alive(ObjWork* w) {
    const ObjWork* p = w->parent;
    return p && p->kind < 3 && p->pool == -1 && p->phase < PHASE_ERASE;
}

// Takes the first free slot and does nothing if there is none. One puff per 15 updates, drawn up
// to age 128, gives nine at a time at most, so 24 slots leave room.
void pefct09_local_init(ObjWork* w) {
    Pefct09Work* f = family_of<Pefct09Work>(w);
    for (Slot& s : f->slot) {
        if (s.state != -1) continue;
        s = {s8(w->type & 15), 0, 0, 0, 0, s8(pefct09_type_cnt[w->timer[1] & 15] + 1), 0, 0};
        live_puffs(w)++;
        return;
    }
}

// Ages the puffs; 1 when none is left.
s32 pefct09_local_move(ObjWork* w) {
    Pefct09Work* f = family_of<Pefct09Work>(w);
    for (Slot& s : f->slot) {
        if (s.state == -1) continue;
        s.age++;
        // A stage is the index of the key being approached. One step per update is enough, as age
        // rises by 1 and the keys lie further apart.
        if (pefct09_scale_key[s.scale_stage].age != -1 && pefct09_scale_key[s.scale_stage].age < s.age) s.scale_stage++;
        if (pefct09_alpha_key[s.alpha_stage].age != -1 && pefct09_alpha_key[s.alpha_stage].age < s.age) s.alpha_stage++;
        // Each cell lasts eight updates; age 128 would give 16, hence the limit of 15.
        const s32 c = 16 * s32(s.age) / 128;
        s.cell = u8(c > 15 ? 15 : c);
        // The alpha list decides the lifetime: at age 129 the key at 128 is passed, the end mark
        // is reached and the slot is freed. The count must drop with it, since the return value
        // depends on it.
        if (pefct09_alpha_key[s.alpha_stage].age == -1) {
            s.state = -1;
            live_puffs(w)--;
        }
    }
    return live_puffs(w) == 0 ? 1 : 0;
}

void take_ship_frame(ObjWork* w) {
    std::memcpy(w->mtx, ship_of(w)->parts_mtx[0], sizeof w->mtx);
    // Old position minus new, so the ship's last step reversed: a move of +2 in z gives -2. It
    // must be taken before vec is overwritten with the new position.
    for (int j = 0; j < 3; j++) w->vec2[j] = w->vec[j] - w->parent->pos[j];
    std::memcpy(w->vec, w->parent->pos, sizeof w->vec);
}

void pefct09_init(ObjWork* w) {
    Pefct09Work* f = family_of<Pefct09Work>(w);
    w->phase++;
    w->timer[0] = 0;
    w->timer[1] = s16(Rnd() & 15);
    live_puffs(w) = 0;
    std::memset(w->vec2, 0, sizeof w->vec2);
    if (!ship_alive(w)) {
        // Overrides the phase++ above and goes straight to pefct09_term, so the slots left unset
        // here are not used by pefct09_main.
        w->phase = 2;
        return;
    }
    // Seeds the previous position, so the first difference in take_ship_frame is one real step and
    // not a jump from elsewhere.
    std::memcpy(w->vec, w->parent->pos, sizeof w->vec);
    std::memcpy(w->mtx, ship_of(w)->parts_mtx[0], sizeof w->mtx);
    // All slots must be marked free before the first puff is placed, or pefct09_local_init might
    // find none.
    for (Slot& s : f->slot) s.state = -1;
    pefct09_local_init(w);
    w->trans_req = 1;
}

// Ageing comes before placing, so a new puff is first drawn at age 0. While the ship lives a new
// puff arrives long before the last one ends, so the column keeps going.
void pefct09_main(ObjWork* w) {
    if (pefct09_local_move(w)) {
        w->phase++;
        return;
    }
    w->timer[0]++;
    // Losing the ship ends the whole column at once, whatever puffs are still live.
    if (!ship_alive(w)) {
        w->phase = 2;
        return;
    }
    if (w->timer[0] % 15 == 0) {
        w->timer[1] = s16((w->timer[1] + 1) & 15);
        pefct09_local_init(w);
    }
    take_ship_frame(w);
    w->trans_req = 1;
}

// Interpolates between the key before `stage` and the key at it. Stage 0 gives the first key and
// the end mark holds the last real one. Alpha at age 80, stage 2: 1 - 48/96 = 0.5.
f32 key_value(const Key (&keys)[4], s32 stage, s32 age, int k) {
    if (stage <= 0) return keys[0].v[k];
    const Key& a = keys[stage - 1];
    const Key& b = keys[stage];
    if (b.age == -1) return a.v[k];
    return a.v[k] + (b.v[k] - a.v[k]) * f32(age - a.age) / f32(b.age - a.age);
}

}  // namespace

// Relies on mtx and vec2 as left by take_ship_frame. They are the ship's current values, so the
// whole column swings with each change of motion; no puff keeps a path of its own.
void pefct09_climb(const ObjWork* w, s32 age, f32* out) {
    // The climbing direction: up, or in space from the ship's origin out
    // through the hull point.
    f32 dir[4] = {pefct09_vec[0], pefct09_vec[1], pefct09_vec[2], 0.0f};
    if (Sys->space_stage) {
        for (int j = 0; j < 3; j++) dir[j] = w->pos[0] * w->mtx[0][j] + w->pos[1] * w->mtx[1][j] + w->pos[2] * w->mtx[2][j];
        // A hull point at the origin has no outward direction, so up is used instead.
        if (gUnitVector(dir) == 0.0f) dir[1] = 1.0f;
    }
    f32 lean[4];
    gScaleUnitVector(lean, dir, 0.5f);
    f32 sum[4] = {lean[0] + w->vec2[0], lean[1] + w->vec2[1], lean[2] + w->vec2[2], 0.0f};
    // A ship moving against the lean (by (0, -0.5, 0) on the ground) would
    // cancel it: a zero sum keeps the direction alone.
    if (sum[0] == 0.0f && sum[1] == 0.0f && sum[2] == 0.0f) std::memcpy(sum, lean, sizeof sum);
    // Motion tilts the path without lengthening it: the distance is age / 2. A ship step of 0.5 in
    // +z against a lean of 0.5 up gives 45 degrees, at age 64 about (0, 22.6, -22.6).
    gScaleUnitVector(out, sum, f32(age) / 128.0f * pefct09_move_len[0]);
    out[3] = 0.0f;
}

namespace {

void pefct09_trans(ObjWork* w) {
    Pefct09Work* f = family_of<Pefct09Work>(w);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 1);
    p.colours = &pefct09_col;
    static f32 at[24][4];
    f32 hull[3];
    // The hull point given to BsPutSmokeSet, carried into the world by the ship's current matrix;
    // all puffs start from it.
    for (int j = 0; j < 3; j++) hull[j] = w->pos[0] * w->mtx[0][j] + w->pos[1] * w->mtx[1][j] + w->pos[2] * w->mtx[2][j] + w->mtx[3][j];
    for (int i = 0; i < 24; i++) {
        const Slot& s = f->slot[i];
        if (s.state == -1) continue;
        efct_draw_cell(pefct09_size, pefct09_center, pefct09_uv.uv[s.cell & 15]);
        // 182.044 is 65536 / 360, so a puff turns one degree per update, odd slots the opposite
        // way.
        const s32 turn = s32(182.044f * f32(s.age));
        p.rotation = efct_radians((i & 1) ? -turn : turn);
        p.scale[0] = key_value(pefct09_scale_key, s.scale_stage, s.age, 0);
        p.scale[1] = key_value(pefct09_scale_key, s.scale_stage, s.age, 1);
        const f32 alpha = key_value(pefct09_alpha_key, s.alpha_stage, s.age, 0);
        // Darkens with age: 64 at birth, 32 at age 64, 0 at age 128.
        const u32 g = u32(s32(64.0f - 64.0f * f32(s.age) / 128.0f)) & 0xff;
        pefct09_col = g | g << 8 | g << 16 | u32(efct_alpha(alpha)) << 24;
        f32 climb[4];
        pefct09_climb(w, s.age, climb);
        for (int j = 0; j < 3; j++) at[i][j] = hull[j] + climb[j];
        at[i][3] = 1.0f;
        p.vertices = at[i];
        DrawSprite3D(&p);
    }
}

void pefct09_term(ObjWork* w) { w->phase++; }
constexpr ObjFunc pefct09_type_jmp[4] = {pefct09_init, pefct09_main, pefct09_term, efct_erase};

// ---- building smoke 0x0a ------------------------------------------------------------------------------

struct Pefct0aWork {
    f32 drift[3][2];
    f32 size[3][2];
    f32 alpha[3];
    s32 roll[3];
    u8 delay[3];
    u8 life[3];
    u8 visible[3];
};
static_assert(sizeof(Pefct0aWork) <= kObjFamilySize);
constexpr f32 pefct0a_step[3][2] = {{0, 0.15f}, {-0.034f, 0.112f}, {0.024f, 0.08f}};
constexpr f32 pefct0a_size[3][2] = {{6, 6}, {7, 7}, {6, 6}};
constexpr f32 pefct0a_center[3][2] = {{3, 3}, {3.5f, 3.5f}, {3, 3}};
constexpr u16 pefct0a_uv[3][4] = {{81, 1, 110, 30}, {113, 1, 142, 30}, {81, 1, 110, 30}};
u32 pefct0a_col = 0x80666666u;

void pefct0a_init(ObjWork* w) {
    Pefct0aWork* f = family_of<Pefct0aWork>(w);
    w->phase++;
    w->vec[0] = 30.0f;
    for (int i = 0; i < 3; i++) {
        // The first puff has a delay of 0 and no countdown to make it visible, so it must start
        // that way.
        f->visible[i] = i == 0;
        f->alpha[i] = 1.0f;
        f->size[i][0] = f->size[i][1] = 0.0f;
        f->drift[i][0] = f->drift[i][1] = 0.0f;
        f->delay[i] = u8(5 * i);
        f->life[i] = 50;
        f->roll[i] = s32(Random() & 0xff) * 0x100;
    }
}

// Puffs start in updates 1, 5 and 10 and expire in 50, 54 and 59; the phase advances in that last
// one.
void pefct0a_main(ObjWork* w) {
    Pefct0aWork* f = family_of<Pefct0aWork>(w);
    int finished = 0;
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i] && f->delay[i] != 0) {
            if (--f->delay[i] != 0) continue;
            f->visible[i] = 1;
        }
        f->drift[i][0] += pefct0a_step[i][0];
        f->drift[i][1] += pefct0a_step[i][1];
        // Eleven updates (life 50 to 40) add 0.7 and the remaining 39 add 0.3, so the size ends at
        // 1.0.
        const f32 g = f->life[i] >= 40 ? 7.0f / 110.0f : 1.0f / 130.0f;
        f->size[i][0] += g;
        f->size[i][1] += g;
        if (f->life[i] < 25) f->alpha[i] -= 0.04f;
        // An expired puff still passes through here and its life wraps to 255. It stays invisible,
        // so it is counted as finished in each later update.
        if (--f->life[i] == 0) f->visible[i] = 0;
        if (!f->visible[i]) finished++;
    }
    if (finished == 3) {
        w->phase++;
        return;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void pefct0a_trans(ObjWork* w) {
    Pefct0aWork* f = family_of<Pefct0aWork>(w);
    f32 factor;
    semi_trans(w, &factor);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 1);
    p.colours = &pefct0a_col;
    static f32 at[3][4];
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        at[i][0] = w->pos[0] + f->drift[i][0];
        at[i][1] = w->pos[1] + f->drift[i][1];
        at[i][2] = w->pos[2];
        at[i][3] = 1.0f;
        p.vertices = at[i];
        p.fog_point = at[i];
        // The factor from semi_trans fades all puffs together. The test below keeps a negative
        // product out of the conversion; full alpha gives 128.
        const f32 a = 128.0f * f->alpha[i] * factor;
        pefct0a_col = 0x00666666u | (a > 0.0f ? u32(s32(a)) & 0xff : 0u) << 24;
        efct_draw_cell(pefct0a_size[i], pefct0a_center[i], pefct0a_uv[i]);
        p.rotation = efct_radians(f->roll[i]);
        p.scale[0] = f->size[i][0];
        p.scale[1] = f->size[i][1];
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc pefct0a_jmp_tbl[4] = {pefct0a_init, pefct0a_main, efct_die, efct_erase};

}  // namespace

void Pefct09Move(ObjWork* w) { efct_phase(w, pefct09_type_jmp); }
void pefct0a_move(ObjWork* w) { efct_phase(w, pefct0a_jmp_tbl); }

// `local` is a point in the frame of the ship's part 0. A null ship is accepted: pefct09_init then
// finds no live parent and ends the effect.
void BsPutSmokeSet(PlWork* ship, const f32* local) {
    ObjWork* w = efct_take(kPefct09, 0, Pefct09Move, pefct09_trans);
    if (!w) return;
    w->parent = ship ? &ship->obj : nullptr;
    // Copies the full size of w->pos, which has a fourth element, so three floats are not enough.
    std::memcpy(w->pos, local, sizeof w->pos);
}

void BuildingBlackSmokeSet(const f32* position) {
    KX_TRACE("BuildingBlackSmokeSet at %.2f %.2f %.2f", position[0], position[1], position[2]);
    ObjWork* w = efct_take(kPefct0a, 0, pefct0a_move, pefct0a_trans);
    if (!w) return;
    // As in BsPutSmokeSet, the source must be as long as w->pos, although the drawing uses x, y
    // and z.
    std::memcpy(w->pos, position, sizeof w->pos);
    w->scale[0] = 0.0f;
}

// The move function tells the two layouts apart, so pass just these two kinds of record. `oldest`
// stays -1 when no slot is live.
void efct_smoke_trace(const ObjWork* w, char* out, std::size_t n) {
    ObjWork* v = const_cast<ObjWork*>(w);
    if (w->move == Pefct09Move) {
        const Pefct09Work* f = family_of<Pefct09Work>(v);
        int oldest = -1;
        for (const Slot& s : f->slot)
            if (s.state != -1 && s.age > oldest) oldest = s.age;
        std::snprintf(out, n, "puffs %u oldest %d", w->step3, oldest);
    } else {
        const Pefct0aWork* f = family_of<Pefct0aWork>(v);
        s8 on[3] = {s8(f->visible[0]), s8(f->visible[1]), s8(f->visible[2])};
        out[0] = '\0';
        efct_trace_particles(out, n, f->alpha, on, 3);
    }
}
