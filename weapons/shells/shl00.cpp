// The beam saber (family 0x00, on move list 1) and its trail (effect 0x02,
// on list 3 behind it).
#include "weapons/shells/shl00.h"

#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"

// ---- tables ----------------------------------------------------------------------------------

const Shl00Type shl00_type_tbl[kSaberTypes] = {
    {3, 10, 0}, {3, 6, 0},  {3, 10, 1}, {3, -1, 0}, {3, -1, 0}, {1, 10, 0}, {3, 10, 0}, {3, 6, 0},
    {0, 10, 1}, {0, 10, 1}, {0, 10, 1}, {3, -1, 0}, {3, -1, 0}, {3, 10, 0}, {1, 10, 0}, {1, 10, 0},
};

// Types 3 and 4, and likewise 11 and 12, are mirrored pairs with y +3.275 and -3.275. These four
// are also the types whose bone is -1, so their offset is taken in the carrier's world matrix, not
// a hand bone's.
const f32 shl00_offset_pos[kSaberTypes][4] = {
    {0.3f, -1.4f, 1.46f, 1.0f},      {-0.3f, -1.4f, 1.46f, 1.0f},    {0.205f, -1.404f, 1.4f, 1.0f},
    {0.0f, 3.275f, 0.0f, 1.0f},      {0.0f, -3.275f, 0.0f, 1.0f},    {0.28f, -1.63f, 1.52f, 1.0f},
    {0.3f, -1.4f, 1.46f, 1.0f},      {-0.3f, -1.4f, 1.46f, 1.0f},    {0.3f, -1.477f, 1.3931f, 1.0f},
    {0.23f, -2.549f, 0.7573f, 1.0f}, {0.23f, -2.549f, 0.7573f, 1.0f}, {0.0f, 3.275f, 0.0f, 1.0f},
    {0.0f, -3.275f, 0.0f, 1.0f},     {0.3f, -1.4f, 1.46f, 1.0f},     {0.3f, -1.3348f, 1.2925f, 1.0f},
    {0.3f, -1.3348f, 1.2925f, 1.0f},
};

const s32 shl00_angle[kSaberTypes] = {0x5000, 0x5000, 0x5000, 0,      0x8000, 0x5000, 0x5000, 0x5000,
                                      0x5000, 0x5000, 0x5000, 0,      0x8000, 0x5000, 0x5000, 0x5000};

namespace {

// Minus one marks a motion without shapes. Zero can't serve, because list 0 is a real list: hit00
// gives it for motion 2.
#define N -1
// Ground tables.
constexpr s8 hit00[24] = {N, N, 0, 1, 2, N, 3, 4, 5, 6, 7, 8, 9, N, 10, 11, 12, 14, N, 8, 45, N, N, N};
// Type 1 has lists for motions 18 to 20 only. At 18 it has list 15 where type 0 has none, and at
// 19 and 20 both use lists 8 and 45.
constexpr s8 hit01[24] = {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, 15, 8, 45, N, N, N};
constexpr s8 hit02[20] = {N, N, 0, 1, 2, 6, 3, N, N, N, 4, 8, 7, N, N, N, N, N, N, N};
constexpr s8 hit03[20] = {N, N, N, 0, 1, N, N, 4, N, 6, 7, 8, 9, 10, N, N, N, N, N, N};
constexpr s8 hit04[20] = {N, N, N, N, N, 2, N, N, 5, 6, N, N, 9, N, N, N, N, N, 15, N};
constexpr s8 hit05[20] = {N, N, N, 0, 1, 2, 3, N, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, N};
constexpr s8 hit06[20] = {N, N, 0, 1, N, 2, 3, 4, 5, 6, 7, N, N, N, N, N, N, N, N, N};
constexpr s8 hit08[20] = {N, N, 0, 1, 2, 3, 4, N, N, N, 6, 7, N, N, N, N, N, N, N, N};
constexpr s8 hit09[24] = {N, N, 0, 1, 2, 3, N, 5, N, N, 7, N, N, N, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hit0a[24] = {N, N, 0, 1, N, 2, N, 5, N, 6, 7, N, N, N, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hit0b[24] = {N, N, N, 0, N, N, N, 4, N, 6, 7, 8, 9, 10, 11, N, N, N, N, N, N, N, N, N};
constexpr s8 hit0c[24] = {N, N, N, N, 1, 2, N, N, 5, 6, N, N, 9, 10, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hit0e[20] = {N, N, 0, 1, 2, 3, 4, N, N, 5, 6, 7, N, N, N, N, N, N, N, N};
constexpr s8 hit0f[20] = {N, N, 0, 1, N, 2, 3, 4, 5, 6, 7, 8, N, N, N, N, N, N, N, N};
// Space tables (types 2, 14 and 15 use their ground tables).
constexpr s8 hits00[24] = {N, N, N, 16, 17, 18, 19, 27, 20, 21, 22, 23, N, N, 26, N, 28, 31, N, 57, 62, N, N, N};
constexpr s8 hits01[24] = {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, 56, 57, 62, N, N, N};
constexpr s8 hits03[20] = {N, N, N, 16, 17, N, 19, 25, 20, 21, 22, 23, N, N, N, N, N, N, N, N};
constexpr s8 hits04[20] = {N, N, N, N, N, 18, N, N, N, N, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hits05[20] = {N, N, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 26, 25, N, N, N, N, N};
constexpr s8 hits06[20] = {N, N, 16, 17, 18, 19, 20, 21, 22, 23, 24, N, N, N, N, N, N, N, N, N};
constexpr s8 hits08[20] = {N, N, 16, 17, 18, 19, 20, 25, 22, 23, N, N, 21, N, N, N, N, N, N, N};
constexpr s8 hits09[24] = {N, N, N, 16, 17, 18, 19, 20, N, N, 23, 24, N, N, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hits0a[24] = {N, N, 16, 17, N, 19, 20, N, N, N, 24, N, N, 27, N, N, N, N, N, N, N, N, N, N};
constexpr s8 hits0b[20] = {N, N, N, 16, N, N, 30, N, N, N, N, N, 23, N, 27, N, N, N, N, N};
constexpr s8 hits0c[20] = {N, N, N, N, 17, 18, N, N, N, 25, 21, N, N, N, N, 26, N, N, 15, N};
#undef N

// The row length is deduced from the array, so the 20 and 24 entry tables each carry their own
// bound. The pointer stays valid because the arrays have static storage.
template <std::size_t K>
constexpr Shl00HitTbl tbl(const s8 (&t)[K]) {
    return {t, s32(K)};
}

}  // namespace

// Indexed by saber type. Types 6, 7 and 13 share hit06 here and hits06 in the space table, so
// editing either changes three sabers.
const Shl00HitTbl shl00_hit_tbl[kSaberTypes] = {
    tbl(hit00), tbl(hit01), tbl(hit02), tbl(hit03), tbl(hit04), tbl(hit05), tbl(hit06), tbl(hit06),
    tbl(hit08), tbl(hit09), tbl(hit0a), tbl(hit0b), tbl(hit0c), tbl(hit06), tbl(hit0e), tbl(hit0f),
};
const Shl00HitTbl shl00_hit_tbls[kSaberTypes] = {
    tbl(hits00), tbl(hits01), tbl(hit02),  tbl(hits03), tbl(hits04), tbl(hits05), tbl(hits06), tbl(hits06),
    tbl(hits08), tbl(hits09), tbl(hits0a), tbl(hits0b), tbl(hits0c), tbl(hits06), tbl(hit0e),  tbl(hit0f),
};

// Example: type 0 on motion 3 gives list 1 on the ground and list 16 in space. Motion 24 lies past
// its 24 entries and gives -1.
s32 shl00_hit_list(s32 type, s32 motion, bool space) {
    if (type < 0 || type >= kSaberTypes || motion < 0) return -1;
    const Shl00HitTbl& t = (space ? shl00_hit_tbls : shl00_hit_tbl)[type];
    return motion < t.count ? t.list[motion] : -1;
}

// Each row holds the blade's base, then its tip, in the saber's own frame. The w of 1 makes the
// matrix translation apply to both points.
const f32 eft02_type_tbl[kSaberTypes][2][4] = {
    {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},     {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},  {{0, 0, 0, 1}, {0, 9.75f, -0.675f, 1}},
    {{0, 0, 0, 1}, {0, 9.8f, -0.68f, 1}}, {{0, 0, 0, 1}, {0, 9.8f, -0.68f, 1}}, {{0, 0, 0, 1}, {0, 10.3f, 0, 1}},
    {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},     {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},  {{0, 0, 0, 1}, {0, 12.0f, 0, 1}},
    {{0, 0, 0, 1}, {0, 5.0f, 0, 1}},      {{0, 0, 0, 1}, {0, 5.0f, 0, 1}},   {{0, 0, 0, 1}, {0, 9.8f, -0.68f, 1}},
    {{0, 0, 0, 1}, {0, 9.8f, -0.68f, 1}}, {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},  {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},
    {{0, 0, 0, 1}, {0, 11.2f, 0, 1}},
};

namespace {

// u goes in the low half and v in the high half, so uv(1, 31) is 0x001F0001.
constexpr u32 uv(s32 u, s32 v) { return u32(u) | u32(v) << 16; }

}  // namespace

// Pair k: (u, 0) for the tip and (u, 31) for the base, u = first + 2k.
#define P(u) uv(u, 0), uv(u, 31)
// Sixteen pairs fill the 32 entries, one per ribbon vertex. u runs 1 to 31 for T(1), 32 to 62 for
// T(32) and 64 to 94 for T(64), so the three tables use separate columns.
#define T(f) P(f), P(f + 2), P(f + 4), P(f + 6), P(f + 8), P(f + 10), P(f + 12), P(f + 14), P(f + 16), P(f + 18), \
    P(f + 20), P(f + 22), P(f + 24), P(f + 26), P(f + 28), P(f + 30)
const u32 efct02_uv_buff0[32] = {T(1)};
const u32 efct02_uv_buff1[32] = {T(32)};
const u32 efct02_uv_buff2[32] = {T(64)};
#undef T
#undef P
// Every vertex gets the same colour, so this table adds no fade along the ribbon.
#define G4 0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u
const u32 efct02_color_buff[32] = {G4, G4, G4, G4, G4, G4, G4, G4};
#undef G4

const u32* const eft02_uv_tbl[kSaberTypes] = {
    efct02_uv_buff0, efct02_uv_buff0, efct02_uv_buff2, efct02_uv_buff2, efct02_uv_buff2, efct02_uv_buff2,
    efct02_uv_buff0, efct02_uv_buff0, efct02_uv_buff1, efct02_uv_buff2, efct02_uv_buff2, efct02_uv_buff2,
    efct02_uv_buff2, efct02_uv_buff0, efct02_uv_buff0, efct02_uv_buff0,
};

// Scratch space shared by all trails. draw_ribbon rewrites all 32 rows before each draw, so
// nothing can be kept here from one trail to the next.
f32 efct02_vertex_buff[32][4];

// ---- the saber -------------------------------------------------------------------------------

namespace {

// Scale change per call: a full growth takes ten calls, and a full shrink from 1.0 takes eight.
constexpr f32 kGrow = 0.1f, kShrink = 0.125f;
constexpr u8 kMeleeGroup = 2;

PlWork* mech_of(const ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
Shl00Work* saber_of(ObjWork* w) { return family_of<Shl00Work>(w); }
// The bone is stored as an unsigned byte, so -1 is held as 255. The cast back to s8 restores the
// sign that shl00_sub tests.
s8 bone_of(const ObjWork* w) { return s8(w->param[0]); }
bool instant(const ObjWork* w) { return w->timer[0] != 0; }

// All three axes stay equal, which is why other code may test scale[0] or scale[1] alone.
void set_scale(ObjWork* w, f32 s) { w->scale[0] = w->scale[1] = w->scale[2] = s; }

// The put-back test of the drawing-out and out states: the bits no longer
// match, or the mech's vital is gone.
bool put_back(ObjWork* w) {
    const PlWork* u = mech_of(w);
    return !(u->glow_state & saber_of(w)->draw_mask) || u->obj.vital <= 0;
}

// Runs the first shrink step in the same call, so the blade starts to shorten on the frame the
// put-back test succeeds. hit_off stays set until shl00_main00 draws the saber again.
void to_putting_back(ObjWork* w) {
    w->step = kSaberPutting;
    w->hit_off = 1;
    shl00_main02(w);
}

// Indexed by the step byte, so the order must match the kSaber states: away, drawing, putting,
// out. shl00_main04 is no state; it is a helper of shl00_main01 and shl00_main03.
constexpr ObjFunc shl00_main_jmp[4] = {shl00_main00, shl00_main01, shl00_main02, shl00_main03};
// Indexed by phase. The handlers move on with phase++, so the order init, main, die, erase must
// hold.
constexpr ObjFunc shl00_jmp_tbl[4] = {shl00_init, shl00_main, shl00_die, shl00_erase};

}  // namespace

// Only takes and links the record. Offset, tilt, scale and trail are set by shl00_init on the
// first move call, so they are not ready when this returns.
ObjWork* Shl00Set(ObjWork* mech, ObjWork* carrier, s32 type) {
    const s32 slot = mech ? mech->root_slot : -1;
    if (!mech || type < 0 || type >= kSaberTypes) {
        KX_TRACE("Shl00Set slot %d kind %d: no such saber", slot, type);
        return nullptr;
    }
    ObjWork* w = PulWork(1, kShellList, 1);
    if (!w) {
        KX_TRACE("Shl00Set slot %d kind %d: pool 1 empty, no saber", slot, type);
        return nullptr;
    }
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = 0x00;
    w->type = u8(type);
    w->owner = mech;
    // Without a carrier the mech itself becomes the parent, so shl00_sub has a matrix to hang the
    // blade on.
    w->parent = carrier ? carrier : mech;
    w->move = shl00_move;
    w->trans = shl00_trans;
    MasterToWork(mech, w);
    if (mech->mdl_entry) WorkModelSet(w, ee_ptr(mech->mdl_entry), 1, shl00_type_tbl[type].model_part);
    KX_TRACE("Shl00Set slot %d kind %d", slot, type);
    return w;
}

void shl00_move(ObjWork* w) {
    // The phase handlers read the mech through mech_of without testing it, so a record without an
    // owner must stop here.
    if (!w->owner) return;
    if (w->phase < 4) shl00_jmp_tbl[w->phase](w);
}

void shl00_init(ObjWork* w) {
    const s32 type = w->type;
    w->phase = PHASE_MAIN;
    std::memcpy(w->pos, shl00_offset_pos[type], sizeof w->pos);
    w->ang[0] = shl00_angle[type];
    w->param[0] = u8(shl00_type_tbl[type].bone);
    w->timer[0] = shl00_type_tbl[type].instant;
    // Zero scale means put away: shl00_sub builds no matrix and shl00_trans draws nothing until
    // the blade grows.
    set_scale(w, 0.0f);
    w->atck_mask = 0x51;
    w->defence_mask = 1;
    w->hit_off = 1;
    Shl00Work* f = saber_of(w);
    // No real motion matches -1, so the first motion seen in shl00_main03 counts as a change.
    f->mot_group = f->mot_no = -1;
    // Type 1 answers to a different drawn-weapon bit than the other types, so it can be drawn
    // independently of them.
    f->draw_mask = type == 1 ? 16 : 1;
    // The result is not kept: a saber whose trail could not be taken works on without one.
    Efct02Set(w->owner, w, type);
    if (type != 1 && type != 12) cpEntryPlightSABER(mech_of(w)->cfg.slot);
}

void shl00_main(ObjWork* w) {
    const PlWork* u = mech_of(w);
    // Both conditions are needed: a mech in its dying phase without final_death keeps its saber in
    // the normal states. The scale is left as it is, so shl00_die shrinks from the current size.
    if (u->obj.phase >= PHASE_DIE && u->final_death != 0) {
        w->phase++;
        w->step = kSaberAway;
        w->hit_off = 1;
        return;
    }
    shl00_main_jmp[w->step & 3](w);
    // Placed after the state handler so that the matrix holds this call's new scale.
    shl00_sub(w);
}

// Falls straight into shl00_main01, so the first frame already shows a scale of 0.1, or 1.0 for an
// instant saber. step2 is cleared so that a motion already playing can register its shapes.
void shl00_main00(ObjWork* w) {
    if (!(mech_of(w)->glow_state & saber_of(w)->draw_mask)) return;
    w->step = kSaberDrawing;
    w->step2 = 0;
    w->hit_off = 0;
    saber_of(w)->mot_group = saber_of(w)->mot_no = -1;
    shl00_main01(w);
}

void shl00_main01(ObjWork* w) {
    if (put_back(w)) return to_putting_back(w);
    if (instant(w)) {
        set_scale(w, 1.0f);
        w->step = kSaberOut;
    } else {
        set_scale(w, w->scale[0] + kGrow);
        if (w->scale[0] >= 1.0f) {
            set_scale(w, 1.0f);
            w->step = kSaberOut;
        }
    }
    // While nothing is registered, shl00_main04 is tried on every call of the growth. Once step2
    // is 1, shl00_main03 takes over and registers again only when the motion changes.
    if (w->step2 == 0) shl00_main04(w);
    else shl00_main03(w);
}

// Does not look at the draw bits: a saber that has begun to shrink goes all the way to away before
// shl00_main00 can draw it again.
void shl00_main02(ObjWork* w) {
    if (instant(w)) {
        set_scale(w, 0.0f);
        w->step = kSaberAway;
        return;
    }
    set_scale(w, w->scale[0] - kShrink);
    if (w->scale[0] <= 0.0f) {
        set_scale(w, 0.0f);
        w->step = kSaberAway;
    }
}

void shl00_main03(ObjWork* w) {
    if (put_back(w)) return to_putting_back(w);
    const PlWork* u = mech_of(w);
    Shl00Work* f = saber_of(w);
    // Keeps one motion from registering its shapes every frame. The same motion started again
    // directly after itself is not seen as a change; another motion has to come between.
    if (u->mot_u.group == f->mot_group && u->mot_u.motion == f->mot_no) return;
    w->step2 = 0;
    // Stored even if the new motion has no list, so a non-melee motion in between lets the same
    // attack register afresh later.
    f->mot_group = u->mot_u.group;
    f->mot_no = u->mot_u.motion;
    shl00_main04(w);
}

// Registers the shapes of the current motion. Leaving early keeps step2 at 0, which marks that the
// motion has none registered.
void shl00_main04(ObjWork* w) {
    const PlWork* u = mech_of(w);
    if (u->mot_u.group != kMeleeGroup) return;
    const s32 list = shl00_hit_list(w->type, u->mot_u.motion, Sys->space_stage != 0);
    if (list == -1) return;
    Shl00Work* f = saber_of(w);
    w->step2 = 1;
    f->mot_group = u->mot_u.group;
    f->mot_no = u->mot_u.motion;
    // The targets are copied once per registration, so a target the mech changes during the motion
    // reaches the saber only with its next registered motion.
    w->target = u->obj.target;
    w->target2 = u->obj.target2;
    w->given_hit = 0;
    KX_TRACE("saber slot %d kind %d motion %d list %d", u->cfg.slot, w->type, u->mot_u.motion, list);
    // The mask changes nothing for the present tables: -1 has already returned above, and the
    // highest list is 62.
    PlHitSet(w, 1, list & 0x7f);
}

// Shrinks a normal saber by one step per call and moves on to erase on the call after the scale
// has run out. An instant saber, or one already away, moves on at once.
void shl00_die(ObjWork* w) {
    if (instant(w)) {
        set_scale(w, 0.0f);
        w->phase++;
        return;
    }
    if (w->scale[0] > 0.0f) {
        set_scale(w, w->scale[0] - kShrink);
        shl00_sub(w);
        return;
    }
    set_scale(w, 0.0f);
    w->phase++;
}

void shl00_erase(ObjWork* w) {
    // The hit entries are released first, while the record that holds their list still belongs to
    // this saber.
    PushHitWork(w);
    PshWork(w);
}

void shl00_sub(ObjWork* w) {
    // At zero scale the last matrix and trans_req are left untouched.
    if (w->scale[1] == 0.0f) return;
    PlWork* u = mech_of(w);
    const s8 bone = bone_of(w);
    // A bone of 0 or more picks a part matrix of the mech, even when the parent is another object.
    // With -1 the parent's world matrix is used, or the mech's own if there is no parent.
    const f32(*base)[4] = bone < 0 || !w->parent ? (w->parent ? w->parent->mtx : u->obj.mtx) : u->parts_mtx[bone];
    gPushMatrix(base);
    // The offset comes before the scale, so the hilt stays in place in the carrier's frame while
    // the blade grows from it.
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAX(w->ang[0]);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    w->trans_req = u->hidden ? 0 : 1;
}

void shl00_trans(ObjWork* w) {
    if (w->scale[1] == 0.0f) return;
    // Placed again at draw time, so the blade follows the carrier's matrix as it stands now, not
    // as it was during the move.
    shl00_sub(w);
    gLoadMatrix(w->mtx);
    if (w->mdl_part) gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

// ---- the trail -------------------------------------------------------------------------------

namespace {

Efct02Work* trail_of(ObjWork* w) { return family_of<Efct02Work>(w); }

// The saber a trail hangs on, while its record still holds that saber.
ObjWork* saber_of_trail(ObjWork* w) {
    ObjWork* s = w->parent;
    // A pooled record can be handed out again, so the pointer alone does not show that the saber
    // still exists.
    return s && s->alive && s->move == shl00_move ? s : nullptr;
}

constexpr ObjFunc efct02_jmp_tbl[4] = {efct02_init, efct02_main, efct02_die, efct02_erase};
// Stops at 0.8 because t = 1 would repeat the first point of the next segment.
constexpr f32 kSplineT[5] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};

// Each segment has four rows of coefficients, highest power first, so t = 0 yields row k[3]
// unchanged.
void spline_at(const f32 (*k)[4], f32 t, f32* out) {
    for (int j = 0; j < 3; j++) out[j] = ((k[0][j] * t + k[1][j]) * t + k[2][j]) * t + k[3][j];
    out[3] = 1.0f;
}

// Works relative to the trail's position and lets the matrix add it back, so the ribbon keeps its
// world place.
void draw_ribbon(ObjWork* w) {
    Efct02Work* f = trail_of(w);
    f32 bases[4][4], tips[4][4];
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 3; j++) {
            // The history is reversed here: entry 3, the newest, becomes point 0, so the ribbon
            // runs from the blade backwards in time.
            bases[i][j] = f->base[3 - i][j] - w->pos[j];
            tips[i][j] = f->tip[3 - i][j] - w->pos[j];
        }
        bases[i][3] = tips[i][3] = 1.0f;
    }
    f32 kb[3 * 4][4], kt[3 * 4][4];
    Spline(bases, kb, 4);
    Spline(tips, kt, 4);
    for (s32 seg = 0; seg < 3; seg++)
        for (s32 j = 0; j < 5; j++) {
            f32 tip[4], base[4];
            spline_at(kt + 4 * seg, kSplineT[j], tip);
            spline_at(kb + 4 * seg, kSplineT[j], base);
            // Fills pairs 0 to 14; segment 2 with j = 4 gives 14.
            pol_pos_set(5 * seg + j, tip, base);
        }
    // Rows 28 and 29 are pair 14. Copying them to pair 15 completes the 32 vertices that the count
    // and the texel table expect.
    std::memcpy(efct02_vertex_buff[30], efct02_vertex_buff[28], 2 * sizeof efct02_vertex_buff[0]);
    // DrawParam still points at this matrix after the function returns, so it must not live on the
    // stack.
    static sceVu0FMATRIX m;
    efct_translate_mtx(w, w->pos);
    std::memcpy(m, w->mtx, sizeof m);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.matrix = m;
    p.vertices = efct02_vertex_buff;
    p.uvs = f->uv;
    p.colours = efct02_color_buff;
    p.count = 32;
    p.alpha_factor = 1.0f;
    DrawStripFT3D(&p);
    f->pairs = 16;
}

}  // namespace

ObjWork* Efct02Set(ObjWork* mech, ObjWork* saber, s32 type) {
    ObjWork* w = efct_take(kEfct02, u8(type), efct02_move, efct02_trans);
    if (!w) {
        KX_TRACE("Efct02Set slot %d: pool 1 empty, no trail", mech ? mech->root_slot : -1);
        return nullptr;
    }
    w->owner = mech;
    w->parent = saber;
    // The mask keeps the index inside the 16-entry table.
    trail_of(w)->uv = eft02_uv_tbl[type & 15];
    return w;
}

void efct02_move(ObjWork* w) {
    if (w->phase < 4) efct02_jmp_tbl[w->phase](w);
}

void efct02_init(ObjWork* w) {
    w->phase++;
    std::memcpy(trail_of(w)->blade, eft02_type_tbl[w->type & 15], sizeof trail_of(w)->blade);
    BoaboaSet(w);
}

// A normal saber still shrinks in its die phase, so its trail stays until the erase phase. An
// instant one vanishes at once, and its trail ends already in the die phase.
void efct02_main(ObjWork* w) {
    const ObjWork* s = saber_of_trail(w);
    if (!s || s->phase == PHASE_ERASE || (s->phase == PHASE_DIE && instant(s))) {
        w->phase++;
        return;
    }
    w->trans_req = mech_of(w)->hidden ? 0 : 1;
}

void efct02_die(ObjWork* w) { w->phase++; }
void efct02_erase(ObjWork* w) { PshWork(w); }

// Needs a live parent and trail->pos already set from the saber's matrix. The matrix includes the
// scale, so a type 0 blade at 0.5 puts its tip 5.6 from the base instead of 11.2.
void eft02_pos_calc(ObjWork* trail, Efct02Work* f, s32 i) {
    const ObjWork* s = trail->parent;
    f32 m[4][4];
    std::memcpy(m, s->mtx, sizeof m);
    m[3][0] = trail->pos[0];
    m[3][1] = trail->pos[1];
    m[3][2] = trail->pos[2];
    m[3][3] = 1.0f;
    sceVu0ApplyMatrix(f->base[i], m, f->blade[0]);
    sceVu0ApplyMatrix(f->tip[i], m, f->blade[1]);
}

void eft02_pos_copy(Efct02Work* f, s32 from, s32 to) {
    std::memcpy(f->base[to], f->base[from], sizeof f->base[0]);
    std::memcpy(f->tip[to], f->tip[from], sizeof f->tip[0]);
}

void pol_pos_set(s32 k, const f32* tip, const f32* base) {
    for (int j = 0; j < 3; j++) {
        efct02_vertex_buff[2 * k][j] = tip[j];
        efct02_vertex_buff[2 * k + 1][j] = base[j];
    }
    efct02_vertex_buff[2 * k][3] = efct02_vertex_buff[2 * k + 1][3] = 1.0f;
}

void efct02_trans(ObjWork* w) {
    ObjWork* s = saber_of_trail(w);
    Efct02Work* f = trail_of(w);
    // Cleared before any early return, so the count reads 0 on each call that draws nothing.
    f->pairs = 0;
    if (!s) return;
    f->draws++;
    std::memcpy(w->pos, s->mtx[3], 3 * sizeof(f32));
    const bool out = s->scale[1] > 0.0f;
    switch (w->step) {
    case kTrailOff:
        if (!out) return;
        w->step = kTrailStarting;
        // The first visible frame only records one position; there is nothing to join it to yet.
        eft02_pos_calc(w, f, 3);
        return;
    case kTrailStarting:
        if (!out) {
            w->step = kTrailOff;
            return;
        }
        w->step = kTrailDrawing;
        // Spreads the first position over the three older entries, so no points from an earlier
        // swing remain. With positions A, B and C, the first ribbon, drawn on the third frame,
        // uses A, A, B, C.
        for (s32 i = 0; i < 3; i++) eft02_pos_copy(f, 3, i);
        eft02_pos_calc(w, f, 3);
        return;
    default:
        if (!out) {
            // The ribbon is drawn one last time from the stored points, without a new one.
            w->step = kTrailOff;
        } else {
            // Must run upwards: each entry is read before it is overwritten. Running downwards
            // would copy the newest position into all of them.
            for (s32 i = 0; i < 3; i++) eft02_pos_copy(f, i + 1, i);
            eft02_pos_calc(w, f, 3);
        }
        draw_ribbon(w);
        return;
    }
}

ObjWork* shl00_trail(const ObjWork* saber) {
    // Searches the effect list by parent, since the saber keeps no pointer to its trail.
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
        if (w->alive && w->move == efct02_move && w->parent == saber) return w;
    return nullptr;
}

bool saber_trace_line(const ObjWork* w) {
    // Both tests come before the family fields are read, since another family's record would hold
    // different data there.
    if (w->number != 0x00 || w->move != shl00_move) return false;
    const PlWork* u = mech_of(w);
    const ObjWork* t = shl00_trail(w);
    s32 hits = 0;
    for (const HitEntry* e = w->hit_list; e; e = e->next) hits++;
    KX_TRACE("  shl 00 saber slot %d kind %u phase %u step %u reg %u scale %.3f off %u mot %d/%d hits %d trail %d/%d",
             u ? u->cfg.slot : -1, w->type, w->phase, w->step, w->step2, double(w->scale[1]), w->hit_off,
             family_of<Shl00Work>(const_cast<ObjWork*>(w))->mot_group,
             family_of<Shl00Work>(const_cast<ObjWork*>(w))->mot_no, hits, t ? t->step : -1,
             t ? family_of<Efct02Work>(t)->pairs : 0);
    return true;
}
