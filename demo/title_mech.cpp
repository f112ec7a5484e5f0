/*
 * Poses a 32-part model from one motion, plays sounds at fixed motion times and draws flares fixed
 * to its parts. demo_pelmar_init binds the model and motion to unit record 0 and has to run first.
 * Each frame demo_pelmar_main turns the flare requests in DemoRNO into pool objects, advances the
 * motion and rebuilds the part matrices. The model drawing and the flares both read those
 * matrices, so they have to be current before either is drawn. A flare object steps through init,
 * run and end phases and animates up to 24 elements from key tables.
 */
#include "demo/title_mech.h"

#include <cstring>

#include "demo/demo_cmd.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/ma_motion.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/unit_model.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"
#include "weapons/effects/effect.h"
#include "weapons/vari_model_tbl.h"
#include "world/work.h"

// Each parent has a lower index than its child, which lets demo_pelmar_matrix finish the tree in a
// single forward pass. A reordering has to keep this.
const s8 demo_pelmar_parent[kTitleMechParts] = {
    -1, 0, 1, 2, 3, 3, 5, 6, 7, 2, 9, 9, 11, 12, 13, 2, 15, 2, 2, 2, 2, 2, 2, 0, 23, 23, 23, 23, 23, 23, 23, 23,
};

namespace {

constexpr u8 kTitleMechType = 0x2b;
constexpr s32 kTitleMechRow = 18;
constexpr f32 kTitleMechAt[3] = {968.0f, 0.0f, 968.0f};

PlWork* mech() { return pl_work(0); }

// The part records of the model bound to the mech, null when the title
// files are missing.
const u32* body_list(const PlWork* u) {
    // The check covers the whole list of 32 words, so callers may index it by any part number; the
    // entries still need their own check.
    if (!u->obj.mdl_sub || !ee_ptr_checked(u->obj.mdl_sub, kTitleMechParts * sizeof(u32))) return nullptr;
    return ee_as<u32>(u->obj.mdl_sub);
}

// Sound cues by motion time: (time, sound) per cue state.
struct Cue {
    f32 time;
    s32 sound;
};
// Times have to rise, because only the cue at step3 is tested and later ones wait behind it.
constexpr Cue kCues[4] = {{3.0f, 2}, {140.0f, 0}, {350.0f, 2}, {580.0f, 8}};

}  // namespace

void demo_pelmar_init() {
    PlWork* u = mech();
    u->obj.alive = 0;
    WorkModelSet(&u->obj, &VariModelTbl()[kTitleMechRow], 0, 0);
    u->obj.kind = 1;
    u->cfg.unit_type = kTitleMechType;
    const u32 motion = DemoKxMotionTbl[1][0].data;
    u->mot_pack = u->mot_u.pack = u->mot_l.pack = motion;
    u->slow_factor = u->env_rate = u->time_rate = 1.0f;
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    const MdlTblEntry& row = VariModelTbl()[kTitleMechRow];
    // A row whose slot lies outside the model records falls back to slot 1, so the index into
    // PlMdlTbl stays in range.
    const s32 slot = row.slot >= 0 && row.slot < kPlMdlRecords ? row.slot : 1;
    for (s32 j = 0; j < kTitleMechParts; j++) {
        // Row 3 of a part's local matrix is its translation; demo_pelmar_matrix moves each joint
        // by these rest offsets.
        const f32* o = PlMdlTbl()[slot].model.parts_a[j].local[3];
        for (int i = 0; i < 3; i++) u->rest_trn[j][i] = o[i];
        u->rest_trn[j][3] = 0.0f;
    }
    u->obj.step3 = 0;
    MaMotSet(u, 0, 0, 0, 0.0f);
    MaTrnDataToWork(u);
    for (int i = 0; i < 3; i++) u->obj.pos[i] = kTitleMechAt[i];
    u->obj.pos[3] = 1.0f;
    u->obj.ang[0] = u->obj.ang[1] = u->obj.ang[2] = 0;
    // demo_pelmar_trans only reads the matrices, so they are built once here to give a draw ahead
    // of the first main step a pose.
    demo_pelmar_matrix(u);
}

void demo_pelmar_main() {
    PlWork* u = mech();
    u->mot_u.key_time_prev = u->mot_u.key_time;
    u->mot_l.key_time_prev = u->mot_l.key_time;
    // A one-shot request: it is cleared as it is taken, otherwise a new pair of flares would spawn
    // every frame.
    if (DemoRNO[4] == 1) {
        DemoRNO[4] = 0;
        Efct2eSet(u, 0);
        Efct2eSet(u, 1);
        CpSnd_open_se(&u->obj, 1);
    }
    if (DemoRNO[5] == 1) {
        DemoRNO[5] = 0;
        Efct2eSet(u, 2);
        Efct2eSet(u, 3);
        CpSnd_open_se(&u->obj, 9);
    }
    MaMotMove(u);
    MaTrnDataToWork(u);
    // The bound is tested first so that step3 = 4 does not index kCues. A loop rather than a
    // single test lets two cues passed in the same frame both sound.
    while (u->obj.step3 < 4 && PlTime2CkL(u, kCues[u->obj.step3].time)) {
        CpSnd_open_se(&u->obj, kCues[u->obj.step3].sound);
        KX_TRACE("opening: title mech cue %d", u->obj.step3);
        u->obj.step3++;
    }
    demo_pelmar_matrix(u);
}

void demo_pelmar_matrix(PlWork* u) {
    gUnitMatrix();
    const f32* o = u->rest_trn[0];
    gTranslate(u->obj.pos[0] + o[0], u->obj.pos[1] + o[1], u->obj.pos[2] + o[2]);
    // node_ang holds its angles in Z, Y, X order while obj.ang holds X, Y, Z, hence the crossed
    // indices. The sum is cut to 16 bits so that it wraps like a single angle.
    gRotateAZ(s16(u->obj.ang[2] + u->node_ang[0][0]));
    gRotateAY(s16(u->obj.ang[1] + u->node_ang[0][1]));
    gRotateAX(s16(u->obj.ang[0] + u->node_ang[0][2]));
    gGetMatrix(u->parts_mtx[0]);
    for (s32 j = 1; j < kTitleMechParts; j++) {
        // Starts from the parent's finished matrix, so a joint carries the turns above it; the
        // load also replaces the matrix left by the previous part.
        gLoadMatrix(u->parts_mtx[demo_pelmar_parent[j]]);
        gTranslateV(u->rest_trn[j]);
        gRotateAZ(u->node_ang[j][0]);
        gRotateAY(u->node_ang[j][1]);
        gRotateAX(u->node_ang[j][2]);
        gGetMatrix(u->parts_mtx[j]);
    }
}

void demo_pelmar_trans() {
    PlWork* u = mech();
    const u32* list = body_list(u);
    if (!list) return;
    for (s32 j = 0; j < kTitleMechParts; j++) {
        // A part with no record, or one whose address fails the check, is left out and the rest of
        // the model still draws.
        if (!list[j] || !ee_ptr_checked(list[j], sizeof(MdlPartRecord))) continue;
        gLoadMatrix(u->parts_mtx[j]);
        gObjPutMLUseViewMatrix(ee_as<MdlPartRecord>(list[j]));
    }
}

// ---- the flare effect ------------------------------------------------------------------------

namespace {

constexpr u8 kEfct2eNumber = 0x2e;
// Graphic index to cell. Right body flares use 0 to 3 and left ones 4 to 7, running through the
// same four cells in opposite order; 8 to 11 are the drifting sprites, 12 to 14 the eye cells.
const u8 efct2e_cg_tbl[16] = {3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 5, 4, 6, 7, 8, 0};
// The part each slot hangs on: slots 0 to 9 on part 2, 10 and 11 on part 16. The slot is taken
// modulo 12 before use, so the last four entries are not read.
const u8 efct2e_part_tbl[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 16, 16, 0, 0, 0, 0};
const f32 efct2e_ofs_tbl[12][3] = {
    {1.11f, 0.82f, 1.55f},  {1.11f, 0.67f, 1.43f},  {1.11f, 0.52f, 1.31f},  {1.11f, 0.37f, 1.19f},
    {-1.11f, 0.82f, 1.55f}, {-1.11f, 0.67f, 1.43f}, {-1.11f, 0.52f, 1.31f}, {-1.11f, 0.37f, 1.19f},
    {1.11f, 0.5f, 1.47f},   {-1.11f, 0.5f, 1.47f},  {0.232f, 0.6614f, 0.91f}, {-0.232f, 0.6614f, 0.91f},
};
const s32 efct2e_ang_tbl[12][3] = {
    {0x638e, 0, 0}, {0x638e, 0, 0}, {0x638e, 0, 0}, {0x638e, 0, 0}, {0x638e, 0, 0}, {0x638e, 0, 0},
    {0x638e, 0, 0}, {0x638e, 0, 0}, {0, 0, 0},      {0, 0, 0},      {0, 0x1889, 0}, {0, 0x6777, 0},
};
const f32 efct2e_move_vec[3] = {0.0f, -1.8f, 4.5f};

struct Graphic {
    u8 tex;
    u8 alpha_mode;
    u16 uv[4];
    f32 pivot[2];
    f32 size[2];
};
const Graphic efct2e_cg[9] = {
    {5, 1, {1, 1, 62, 62}, {1.0f, 0.0f}, {2.2f, 4.0f}},       {5, 1, {65, 1, 126, 62}, {1.0f, 0.0f}, {2.2f, 4.0f}},
    {5, 1, {129, 1, 190, 62}, {1.0f, 0.0f}, {2.2f, 4.0f}},    {5, 1, {193, 1, 254, 62}, {1.0f, 0.0f}, {2.2f, 4.0f}},
    {5, 1, {1, 65, 62, 126}, {1.0f, 1.0f}, {2.0f, 2.0f}},     {5, 1, {65, 65, 126, 126}, {1.0f, 1.0f}, {2.0f, 2.0f}},
    {6, 2, {1, 1, 62, 62}, {0.3f, 0.3f}, {0.6f, 0.6f}},       {6, 2, {225, 33, 254, 62}, {0.3f, 0.3f}, {0.6f, 0.6f}},
    {6, 2, {65, 1, 126, 62}, {0.27f, 0.27f}, {0.54f, 0.54f}},
};

// A key with time -1 closes a track; its values are the ones held once the last timed key has
// passed.
struct ScaleKey {
    s32 time;
    f32 x, y;
};
struct AlphaKey {
    s32 time;
    f32 a;
};
const ScaleKey scale00[] = {{0, 0.8f, 0.0f}, {10, 1.0f, 1.0f}, {20, 1.5f, 1.5f}, {-1, 0, 0}};
const ScaleKey scale01[] = {{0, 0.8f, 0.0f}, {25, 1.0f, 1.5f}, {-1, 0, 0}};
const ScaleKey scale02[] = {{0, 0.8f, 0.8f}, {30, 1.8f, 1.8f}, {-1, 0, 0}};
const ScaleKey scale03[] = {{0, 1.0f, 1.0f}, {40, 1.0f, 1.0f}, {-1, 1.0f, 1.0f}};
const ScaleKey scale04[] = {{0, 0.7f, 0.7f}, {3, 1.2f, 1.2f}, {10, 1.3f, 1.3f}, {30, 0.6f, 0.4f}, {-1, 0.6f, 0.4f}};
const ScaleKey scale05[] = {{0, 1.0f, 1.0f}, {-1, 1.0f, 1.0f}};
// An alpha track also sets an element's life, as efct2e_local_move frees it on reaching the -1
// key. With alpha00 the age has to exceed 20, so that happens at age 21.
const AlphaKey alpha00[] = {{0, 1.0f}, {15, 1.0f}, {20, 0.0f}, {-1, 0}};
const AlphaKey alpha01[] = {{0, 1.0f}, {10, 1.0f}, {25, 0.0f}, {-1, 0}};
const AlphaKey alpha02[] = {{0, 1.0f}, {15, 1.0f}, {30, 0.0f}, {-1, 0}};
const AlphaKey alpha03[] = {{0, 1.0f}, {20, 1.0f}, {40, 0.0f}, {-1, 0}};
const AlphaKey alpha04[] = {{0, 1.0f}, {10, 1.0f}, {30, 0.0f}, {-1, 0}};
// Closes on 1.0 instead of 0 because its element, cell 8, stays lit after the track is over.
const AlphaKey alpha05[] = {{0, 0.0f}, {5, 1.0f}, {-1, 1.0f}};
const ScaleKey* const efct2e_scale_tbl[6] = {scale00, scale01, scale02, scale03, scale04, scale05};
const AlphaKey* const efct2e_alpha_tbl[6] = {alpha00, alpha01, alpha02, alpha03, alpha04, alpha05};

// Interpolated value at `age` with current key k.
template <typename K, typename F>
void key_value(const K* keys, s32 k, s32 age, F take) {
    // Blends from the key before k up to key k. For alpha00 at age 18, k is 2, so t = (18 - 15) /
    // (20 - 15) = 0.6 and the alpha is 1 - 0.6 = 0.4.
    const K& c = keys[k];
    // The first key has no predecessor and the closing key has no real time to divide by, so in
    // these cases the key's own value is taken unblended.
    if (k == 0 || c.time == 0 || c.time < 0 || age > c.time) {
        take(c, c, 1.0f);
        return;
    }
    const K& p = keys[k - 1];
    const f32 t = f32(age - p.time) / f32(c.time - p.time);
    take(p, c, t);
}

// Phase 2 only passes on to phase 3, so the record goes back to the pool on the following move.
void efct2e_term(ObjWork* w) { w->phase = 3; }
void efct2e_over(ObjWork* w) { PshWork(w); }

void init_clear(ObjWork* w) {
    Efct2eWork& d = efct2e_work(w);
    std::memset(&d, 0, sizeof d);
    // The cleared value 0 would read as an element taken by type 0, so each one is marked free
    // explicitly.
    for (Efct2eElem& e : d.elem) e.use = -1;
    w->phase = 1;
    w->trans = efct2e_trans;
}

// Types 0 and 1: the body flares.
void body_init(ObjWork* w) {
    init_clear(w);
    Efct2eWork& d = efct2e_work(w);
    const s32 side = w->type;   // 0 right, 1 left
    // Needs init_clear first, since efct2e_local_init looks for elements marked -1. The right side
    // fills slots 0 to 3 and 8, the left side 4 to 7 and 9.
    for (s32 i = 0; i < 4; i++) efct2e_local_init(w, d.elem, side ? 4 : 0, 0, (side ? 4 : 0) + i);
    efct2e_local_init(w, d.elem, side ? 10 : 8, 2, side ? 9 : 8);
}
void body_main(ObjWork* w) {
    Efct2eWork& d = efct2e_work(w);
    const s32 side = w->type;
    d.clock += 1.0f;
    d.frame++;
    // A new batch comes every 5 frames and four batches make a cycle, so cycles goes up at frames
    // 20, 40 and 60. Frames 40 to 55 use mode 1, and from frame 60 nothing more is added.
    if (d.frame % 5 == 0) {
        d.cycle_pos = s16((d.cycle_pos + 1) & 3);
        if (d.cycle_pos == 0) d.cycles++;
        if (d.cycles < 3) {
            const s32 mode = d.cycles == 2 ? 1 : 0;
            for (s32 i = 0; i < 4; i++)
                efct2e_local_init(w, d.elem, d.cycle_pos + (side ? 4 : 0), mode, (side ? 4 : 0) + i);
            efct2e_local_init(w, d.elem, (side ? 10 : 8) + (d.cycle_pos & 1), 2, side ? 9 : 8);
        }
    }
    // Once batches stop, the live count runs down to zero and the object ends.
    if (efct2e_local_move(w, d.elem)) w->phase = 2;
    w->trans_req = 1;
}
// Types 2 and 3: the eye glints.
void eye_init(ObjWork* w) {
    init_clear(w);
    Efct2eWork& d = efct2e_work(w);
    const s32 slot = w->type == 2 ? 10 : 11;
    efct2e_local_init(w, d.elem, 12, 3, slot);
    efct2e_local_init(w, d.elem, 13, 4, slot);
    efct2e_local_init(w, d.elem, 14, 5, slot);
}
void eye_main(ObjWork* w) {
    Efct2eWork& d = efct2e_work(w);
    d.clock += 1.0f;
    d.frame++;
    // The element with cell 8 is not freed, so the live count stays at 1 and an eye object remains
    // in phase 1 until something else ends it.
    if (efct2e_local_move(w, d.elem)) w->phase = 2;
    w->trans_req = 1;
}

using Efct2eFn = void (*)(ObjWork*);
const Efct2eFn efct2e_type00[4] = {body_init, body_main, efct2e_term, efct2e_over};
const Efct2eFn efct2e_type01[4] = {body_init, body_main, efct2e_term, efct2e_over};
const Efct2eFn efct2e_type02[4] = {eye_init, eye_main, efct2e_term, efct2e_over};
const Efct2eFn efct2e_type03[4] = {eye_init, eye_main, efct2e_term, efct2e_over};
// Indexed by type, then by phase; the order inside each row has to match phases 0 to 3.
const Efct2eFn* const efct2e_type_jmp[4] = {efct2e_type00, efct2e_type01, efct2e_type02, efct2e_type03};

}  // namespace

Efct2eWork& efct2e_work(ObjWork* w) { return *family_of<Efct2eWork>(w); }

ObjWork* Efct2eSet(PlWork* unit, s32 type) {
    ObjWork* w = PulWork(0, 3, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_EFFECT;
    w->number = kEfct2eNumber;
    w->type = u8(type & 3);
    w->move = efct2e_move;
    w->trans = efct2e_trans;
    // efct2e_trans casts this pointer back to PlWork, which relies on obj standing at the start of
    // that record.
    w->owner = &unit->obj;
    w->parent = &unit->obj;
    return w;
}

void efct2e_move(ObjWork* w) {
    if (w->phase < 4) efct2e_type_jmp[w->type & 3][w->phase](w);
}

void efct2e_local_init(ObjWork* w, Efct2eElem* elems, s32 graphic_index, s32 mode, s32 slot) {
    for (s32 i = 0; i < kEfct2eElems; i++) {
        Efct2eElem& e = elems[i];
        // With no free element the loop runs out and the flare is dropped, leaving the live count
        // unchanged.
        if (e.use != -1) continue;
        e.use = s8(w->type);
        e.cg = efct2e_cg_tbl[graphic_index & 15];
        e.mode = u8(mode);
        e.slot = u8(slot);
        e.scale_key = e.alpha_key = 0;
        e.quarter = u8(Random() & 3);
        e.age = 0;
        efct2e_work(w).live++;
        return;
    }
}

s32 efct2e_local_move(ObjWork* w, Efct2eElem* elems) {
    Efct2eWork& d = efct2e_work(w);
    for (s32 i = 0; i < kEfct2eElems; i++) {
        Efct2eElem& e = elems[i];
        if (e.use == -1) continue;
        e.age++;
        const ScaleKey* sk = efct2e_scale_tbl[e.mode];
        // One key step a frame is enough because age rises by one and key times are further apart.
        // The test for a time of 0 or more stops the index at the closing key.
        if (sk[e.scale_key].time >= 0 && sk[e.scale_key].time < e.age) e.scale_key++;
        const AlphaKey* ak = efct2e_alpha_tbl[e.mode];
        if (ak[e.alpha_key].time >= 0 && ak[e.alpha_key].time < e.age) e.alpha_key++;
        // Alpha alone decides the end, not scale. Cell 8 is kept; its byte-sized age wraps in
        // time, but both its tracks then rest on closing keys, which ignore the age.
        if (ak[e.alpha_key].time == -1 && e.cg != 8) {
            e.use = -1;
            d.live--;
        }
    }
    return d.live == 0 ? 1 : 0;
}

void efct2e_values(const Efct2eElem& e, f32* sx, f32* sy, f32* alpha) {
    key_value(efct2e_scale_tbl[e.mode], e.scale_key, e.age, [&](const ScaleKey& p, const ScaleKey& c, f32 t) {
        *sx = p.x + (c.x - p.x) * t;
        *sy = p.y + (c.y - p.y) * t;
    });
    key_value(efct2e_alpha_tbl[e.mode], e.alpha_key, e.age,
              [&](const AlphaKey& p, const AlphaKey& c, f32 t) { *alpha = p.a + (c.a - p.a) * t; });
}

void efct2e_trans(ObjWork* w) {
    Efct2eWork& d = efct2e_work(w);
    const PlWork* owner = reinterpret_cast<const PlWork*>(w->owner);
    if (!owner) return;
    // Static because DrawParam is given addresses inside these arrays, which therefore stay valid
    // after the return; each element has its own entry.
    static u32 colour[kEfct2eElems];
    static f32 at[kEfct2eElems][4];
    static f32 mtx[kEfct2eElems][4][4];
    DrawParamRec& p = DrawParam;
    for (s32 i = 0; i < kEfct2eElems; i++) {
        const Efct2eElem& e = d.elem[i];
        if (e.use == -1) continue;
        f32 sx = 1.0f, sy = 1.0f, a = 0.0f;
        efct2e_values(e, &sx, &sy, &a);
        const Graphic& g = efct2e_cg[e.cg % 9];
        efct_draw_begin(0, g.alpha_mode);
        const u32 t = Opening_texture[g.tex];
        p.texture = t && ee_ptr_checked(t, sizeof(VramW)) ? ee_as<VramW>(t) : nullptr;
        p.layer = Ot_Translucent;
        p.depth = 10;
        // Colour 0x80 per channel leaves the texture's brightness unchanged on the GS; the top
        // byte carries the alpha.
        colour[i] = 0x808080u | (u32(efct_alpha(a)) << 24);
        p.colours = &colour[i];
        efct_draw_cell(g.size, g.pivot, g.uv);
        const s32 slot = e.slot % 12;
        // The owner's part matrix is the base, so the flare follows the mech's current pose.
        gLoadMatrix(owner->parts_mtx[efct2e_part_tbl[slot]]);
        f32 o[3] = {efct2e_ofs_tbl[slot][0], efct2e_ofs_tbl[slot][1], efct2e_ofs_tbl[slot][2]};
        // Mode 2 elements drift within the part's space: at age 15 the offset has moved by half
        // the vector, -0.9 in y and 2.25 in z.
        if (e.mode == 2)
            for (int k = 0; k < 3; k++) o[k] += efct2e_move_vec[k] * f32(e.age) / 30.0f;
        gTranslate(o[0], o[1], o[2]);
        gRotateAY(efct2e_ang_tbl[slot][1]);
        gRotateAX(efct2e_ang_tbl[slot][0]);
        gRotateAZ(efct2e_ang_tbl[slot][2]);
        if (e.mode != 2) gScale(sx, sy, 1.0f);
        gGetMatrix(mtx[i]);
        // A sprite takes just the position from row 3 of the matrix, so its scale and rotation are
        // passed separately. The rectangles keep the part's orientation and have their scale in
        // the matrix.
        if (e.mode == 2) {
            for (int k = 0; k < 3; k++) at[i][k] = mtx[i][3][k];
            at[i][3] = 1.0f;
            p.vertices = at[i];
            p.scale[0] = sx;
            p.scale[1] = sy;
            p.rotation = Angle2RadianClamp(-s32(e.quarter) * 0x1000);
            DrawSprite3D(&p);
        } else {
            p.matrix = mtx[i];
            p.orientation = 0;
            DrawRectangle3D(&p);
        }
    }
}
