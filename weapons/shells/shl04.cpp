// The hand blast (family 0x04), the sub weapon of types 0x07 and 0x08: for
// 24 frames a hit shape at a point fixed on the hand bone and a burst of
// sprites there (a flash, a ring, a cloud and sparks every 3 to 6 frames),
// which then fade on their own. The particles live in the record, eight at
// most.
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "platform/log.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/view_work.h"
#include "world/work.h"

// Each record runs as a small state machine: Shl04Set takes it, shl04_move calls the step for its
// phase, and shl04_trans draws what the steps left in the pool. Init fills the pool and goes
// straight on into the main step, so the particles have already aged once when they are first
// drawn. Main counts timer[0] down for the blast's life and timer[1] down to the next spark. The
// die step adds nothing and waits for the pool to empty before the record is released; it still
// reads the parent's bone, so the fading sprites keep following the hand.
const std::array<Shl04Param, kShl04Rows> shl04_param_tbl = {{
    {2, 24, 1, {1.3018f, 1.5592f, 1.8966f, 1.0f}},
    {2, 24, 1, {1.3018f, 1.5592f, 1.8966f, 1.0f}},
}};

namespace {

// Height must stay directly after width, because shl04_wh hands out a pointer to width.
struct HandParticle {
    s8 kind;      // -1 free
    u8 age;
    s8 key;
    u8 spin;
    f32 alpha;
    f32 width, height;
};
static_assert(sizeof(HandParticle) == 16);
using Pool = HandParticle[kHandParticles];

// A size moves from one key to the next in equal steps, a negative frame ends the list, and the
// last real key's size is then held. The flash widens by 1/3 a step to 1 at age 3, then by 0.2/17
// a step to 1.2 at age 20.
struct ScaleKey {
    f32 frame, width, height;
};
constexpr int kKinds = 4;
constexpr ScaleKey kFlash[] = {{0, 0, 0}, {3, 1, 1}, {20, 1.2f, 1.2f}, {40, 0.5f, 0.5f}, {-1, 0, 0}};
constexpr ScaleKey kRing[] = {{0, 0, 0}, {13, 2, 2}, {33, 2.5f, 2.5f}, {-1, 0, 0}};
constexpr ScaleKey kSpark[] = {{0, 0, 0}, {1, 1, 0.3f}, {3, 1, 2}, {10, 0, 3}, {-1, 0, 0}};
constexpr ScaleKey kCloud[] = {{0, 0.5f, 0.5f}, {15, 3, 3}, {-1, 0, 0}};
const ScaleKey* const scale_table[kKinds] = {kFlash, kRing, kSpark, kCloud};
// The age after which fading starts and the age at which the particle is freed. The second must be
// the larger, since their difference is a divisor.
constexpr s16 alpha_param[kKinds][2] = {{25, 40}, {20, 33}, {10, 11}, {10, 20}};
constexpr f32 shl04_size[kKinds][2] = {{15, 15}, {15.4f, 15}, {5.6f, 11}, {15, 15}};
constexpr f32 shl04_center[kKinds][2] = {{0, 0}, {7.5f, 7.5f}, {2.8f, 11}, {0, 0}};
constexpr u16 shl04_uv[kKinds][4] = {{129, 65, 190, 126}, {193, 65, 254, 126}, {33, 65, 62, 94}, {65, 65, 126, 126}};
// Distances along the view axis, slightly different for each kind, so that sprites at the same
// point do not share a depth.
constexpr f32 prio_tbl[kKinds] = {1.0f, 1.003f, 1.001f, 1.002f};
constexpr s8 kSparkKind = 2;

Pool& pool_of(ObjWork* w) { return *family_of<Pool>(w); }
const Pool& pool_of(const ObjWork* w) { return *family_of<Pool>(w); }

const Shl04Param& row_of(const ObjWork* w) { return shl04_param_tbl[w->type < kShl04Rows ? w->type : 0]; }

// Zeroing alone would leave kind 0, a live flash, so the -1 has to be written after it.
void shl04_free_push(HandParticle* p) {
    std::memset(p, 0, sizeof *p);
    p->kind = -1;
}

void shl04_free_init(Pool& pool) {
    for (HandParticle& p : pool) shl04_free_push(&p);
}

// Takes the first free slot. The callers ignore a null result, so a spark that finds the pool full
// is simply dropped.
HandParticle* shl04_free_pull(Pool& pool, s32 kind) {
    if (kind < 0 || kind >= kKinds) return nullptr;
    for (HandParticle& p : pool) {
        if (p.kind != -1) continue;
        p.kind = s8(kind);
        p.age = 0;
        p.key = 0;
        p.alpha = 1.0f;
        p.width = scale_table[kind][0].width;
        p.height = scale_table[kind][0].height;
        if (kind == kSparkKind) p.spin = Rnd();
        return &p;
    }
    return nullptr;
}

// Ages one particle by a step and returns 1 while it lives; at its end the slot is freed here and
// 0 is returned, which lets shl04_free_move count the survivors.
s32 shl04_free_sub(HandParticle* p) {
    p->age++;
    const ScaleKey* k = scale_table[p->kind];
    const ScaleKey& cur = k[p->key];
    const ScaleKey& next = k[p->key + 1];
    if (next.frame >= 0.0f) {
        const f32 span = next.frame - cur.frame;
        p->width += (next.width - cur.width) / span;
        p->height += (next.height - cur.height) / span;
        if (f32(p->age) >= next.frame) p->key++;
    }
    const s16 fade = alpha_param[p->kind][0], end = alpha_param[p->kind][1];
    // A flash of age 30 gets (40 - 30) / (40 - 25), about 0.67. A spark reaches 0 / 1 at age 11
    // and is freed at once, so it is not seen half faded.
    if (p->age > fade) p->alpha = f32(end - p->age) / f32(end - fade);
    if (p->age < end && p->alpha > 0.0f) return 1;
    shl04_free_push(p);
    return 0;
}

s32 shl04_free_move(Pool& pool) {
    s32 n = 0;
    for (HandParticle& p : pool)
        if (p.kind >= 0) n += shl04_free_sub(&p);
    return n;
}

// Takes the bone's rotation but moves the matrix's origin to the row's offset point, so pos and
// mtx agree on the place.
void placement(ObjWork* w) {
    const Shl04Param& r = row_of(w);
    std::memcpy(w->mtx, shell_bone_mtx(w->parent, r.bone), sizeof w->mtx);
    sceVu0ApplyMatrix(w->pos, w->mtx, r.offset);
    w->pos[3] = 1.0f;
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
}

void shl04_main(ObjWork* w) {
    Pool& pool = pool_of(w);
    // With a life of 24 the 24th call ends the phase, counting the one made from init, so 23 calls
    // move the particles.
    if (--w->timer[0] <= 0) {
        w->phase = PHASE_DIE;
        w->hit_off = 1;
        return;
    }
    if (--w->timer[1] <= 0) {
        w->timer[1] = s16((Rnd() & 3) + 3);
        shl04_free_pull(pool, kSparkKind);
    }
    placement(w);
    shl04_free_move(pool);
    w->trans_req = 1;
}

void shl04_init(ObjWork* w) {
    const Shl04Param& r = row_of(w);
    Pool& pool = pool_of(w);
    w->phase++;
    w->atck_mask = 0x40;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    if (r.hit_list != -1) {
        PlHitSet(w, 3, r.hit_list & 0x7f);
        if (!w->hit_list) kx_log("shell", "hand blast: hit list %d gave no shape", r.hit_list);
    }
    placement(w);
    w->timer[0] = r.life;
    w->timer[1] = s16((Rnd() & 3) + 3);
    // The pool has to be cleared before the pulls, as only slots of kind -1 are taken.
    shl04_free_init(pool);
    for (s32 k = 0; k < kKinds; k++) shl04_free_pull(pool, k);
    shl04_main(w);
}

// The flash lasts longest, 40 steps, so this phase goes on well after the 24 frames of the main
// phase.
void shl04_die(ObjWork* w) {
    placement(w);
    if (shl04_free_move(pool_of(w)) == 0) w->phase++;
    else w->trans_req = 1;
}

void shl04_erase(ObjWork* w) { PshWork(w); }

constexpr ObjFunc shl04_jmp_tbl[4] = {shl04_init, shl04_main, shl04_die, shl04_erase};

}  // namespace

ObjWork* Shl04Set(ObjWork* shooter, s32 row) {
    if (row < 0 || row >= kShl04Rows) {
        kx_log("shell", "Shl04Set: row %d outside 0 to %d; nothing spawned", row, kShl04Rows - 1);
        return nullptr;
    }
    return shell_take("Shl04Set", shooter, 0x04, row, shl04_move, shl04_trans);
}

void shl04_move(ObjWork* w) {
    if (w->phase < 4) shl04_jmp_tbl[w->phase](w);
}

void shl04_trans(ObjWork* w) {
    const Pool& pool = pool_of(w);
    DrawParamRec& p = DrawParam;
    // DrawParam receives pointers into these arrays, so each slot has its own element that later
    // particles in the pass do not overwrite.
    static u32 colour[kHandParticles];
    static f32 at[kHandParticles][4];
    efct_draw_begin(2, 2);
    // The billboard: the view's rotation turned back.
    f32 bz[3] = {0.0f, 0.0f, 1.0f};
    // The third column of the view matrix is the view's depth axis in world space; without a view
    // the world's z axis serves.
    if (crr_view)
        for (int j = 0; j < 3; j++) bz[j] = crr_view->world_view[j][2];
    for (int i = 0; i < kHandParticles; i++) {
        const HandParticle& q = pool[i];
        if (q.kind < 0) continue;
        const s32 k = q.kind;
        for (int j = 0; j < 3; j++) at[i][j] = w->pos[j] + bz[j] * prio_tbl[k];
        at[i][3] = 1.0f;
        efct_draw_cell(shl04_size[k], shl04_center[k], shl04_uv[k]);
        colour[i] = 0x00808080u | u32(efct_alpha(q.alpha)) << 24;
        p.colours = &colour[i];
        p.vertices = at[i];
        p.rotation = k == kSparkKind ? efct_radians(s32(q.spin) * 256) : 0.0f;
        p.scale[0] = q.width;
        p.scale[1] = q.height;
        if (k == 0 || k == 3) DrawSprite3Dx4(&p);
        else DrawSprite3D(&p);
    }
}

s32 shl04_live(const ObjWork* w) {
    s32 n = 0;
    for (const HandParticle& p : pool_of(w)) n += p.kind >= 0;
    return n;
}
s32 shl04_kind(const ObjWork* w, s32 slot) { return slot >= 0 && slot < kHandParticles ? pool_of(w)[slot].kind : -1; }
s32 shl04_age(const ObjWork* w, s32 slot) { return slot >= 0 && slot < kHandParticles ? pool_of(w)[slot].age : 0; }
const f32* shl04_wh(const ObjWork* w, s32 slot) { return &pool_of(w)[slot & 7].width; }
