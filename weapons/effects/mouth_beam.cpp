// The mouth beam 0x34 (Efct34Set) and the launch flash 0x21 (Efct21Set).
//
// The mouth beam is a 50-vertex strip along its origin frame's Y axis that
// turns about that axis to face the camera, stretched by the mouth object's
// beam scale, flickering between a wide and a narrow table every frame and
// spawning a launch flash every 5 frames while the mouth fires; from the
// mouth's frame 90 (or its end) it fades by its own keyframes to frame 120.
// On a water stage a beam crossing the surface is drawn in two parts, each
// on the layer of its side of the water; the second part is drawn from a
// copy of its first vertex pair that carries the strip-start mark.
//
// The launch flash is a disc and a flare at a muzzle, scaled by keyframes
// over 25 frames.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/shells/boss.h"
#include "world/view_work.h"
#include "world/work.h"

// Runs a beam strip that stays on a mouth object and a short muzzle flash. Efct34Set ties a beam
// to its mouth; each frame the beam copies the mouth's scale and spawns flashes through Efct21Set
// on a countdown. When the mouth nears its end or its record is lost, the die phase plays on from
// this table without the mouth. Drawing picks one of four prebuilt strips and may split it where
// it crosses height 0. A flash takes its frame from its parent once, at init, then only steps its
// scale. Both effects share origin_frame and facing.
const Efct34Key Efct34ParamTbl[5] = {
    {0, {1.0f, 0.0f, 1.0f, 1.0f}},   {50, {1.0f, 30.0f, 1.0f, 1.0f}}, {90, {1.0f, 35.0f, 1.0f, 1.0f}},
    {120, {0.5f, 35.0f, 1.0f, 1.0f}}, {-1, {0.0f, 0.0f, 0.0f, 0.0f}},
};

void efct34_trans(ObjWork* w);
void efct21_trans(ObjWork* w);

namespace {

// ---- the mouth beam ---------------------------------------------------------------------------
constexpr int kBeamVertices = 50;
// Each vertex is four rows of four floats, 64 bytes: position, normal, colour and texture
// coordinates. split_copy depends on this layout, since it skips vertices and writes marks by byte
// offset.
struct BeamStrip {
    f32 v[kBeamVertices][4][4];
};
// Builds 25 rows of two vertices, from y 10 at the far end (row 0) to y 0 at the origin (row 24).
// The texture runs 31 texels along the same way, so row 12 lies at y 5 and texel t0 + 15.5.
constexpr BeamStrip make_beam(f32 half, f32 t0) {
    BeamStrip s{};
    for (int i = 0; i < kBeamVertices; i++) {
        const int k = i / 2;
        const bool right = (i & 1) != 0;
        s.v[i][0][0] = right ? half : -half;
        s.v[i][0][1] = 10.0f - 10.0f * f32(k) / 24.0f;
        // Both vertices of the first row carry the strip-start mark in w; a strip begun at a later
        // row needs the mark written there.
        s.v[i][0][3] = k == 0 ? 32768.0f : 0.0f;
        s.v[i][1][2] = 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = right ? 31.0f / 256.0f : 1.0f / 256.0f;
        s.v[i][3][1] = (t0 + 31.0f * f32(k) / 24.0f) / 256.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}
constexpr BeamStrip auren_vdata_tbl00 = make_beam(7.0f, 128.5f);
constexpr BeamStrip auren_vdata_tbl01 = make_beam(5.0f, 128.5f);
constexpr BeamStrip ostrum_vdata_tbl00 = make_beam(7.0f, 64.5f);
constexpr BeamStrip ostrum_vdata_tbl01 = make_beam(5.0f, 64.5f);
static_assert(auren_vdata_tbl00.v[49][0][1] == 0.0f && auren_vdata_tbl00.v[49][3][1] == 159.5f / 256.0f);
// Indexed by 2 * team + narrow, so the order must match the table number worked out in
// efct34_trans.
const BeamStrip* const kBeams[4] = {&auren_vdata_tbl00, &auren_vdata_tbl01, &ostrum_vdata_tbl00, &ostrum_vdata_tbl01};
constexpr u32 kBeamBytes = sizeof(BeamStrip);

// Each table has its own slot of 50 * 64 = 3200 bytes, so table 2 goes 6400 bytes past
// kBossStripMouth. The number must be 0 to 3.
u32 beam_addr(s32 which) { return boss_strip_place(kBossStripMouth + u32(which) * kBeamBytes, kBeams[which], kBeamBytes); }

struct Efct34Work {
    u32 mouth_take;   // the mouth record's hand-out count at the spawn
    f32 fade;
};
static_assert(sizeof(Efct34Work) <= kObjFamilySize);
Efct34Work* beam_of(ObjWork* w) { return family_of<Efct34Work>(w); }

// A live record may since have been handed out again for another object, so the take count must
// match as well.
bool mouth_live(ObjWork* w) {
    const ObjWork* m = w->parent;
    return m && m->alive && m->take_count == beam_of(w)->mouth_take;
}

// The origin frame: the mouth's world matrix moved by the probe row's offset
// plus 2.0 along z, turned about Z, Y and X by the row's angles.
void origin_frame(const f32 (*base)[4], const f32* offset, const s32* ang, f32 (*out)[4]) {
    // The push and the pop must balance, or the caller's matrix stack would be left one deeper.
    gPushMatrix(base);
    gTranslate(offset[0], offset[1], offset[2] + 2.0f);
    gRotateAZ(ang[2]);
    gRotateAY(ang[1]);
    gRotateAX(ang[0]);
    gGetMatrix(out);
    gPopMatrix(1);
}

void beam_frame(ObjWork* w) {
    const Shl0aParam& r = Shl0aParamTbl[0];
    const s32 ang[3] = {r.ang[0], r.ang[1], r.ang[2]};
    origin_frame(w->parent->mtx, r.offset, ang, w->mtx);
    for (int j = 0; j < 3; j++) w->pos[j] = w->mtx[3][j];
    w->pos[3] = 1.0f;
}

void flash(ObjWork* w) {
    const Shl0aParam& r = Shl0aParamTbl[0];
    Efct21Set(w->parent, -1, r.offset, r.ang);
}

void efct34_init(ObjWork* w);
void efct34_main(ObjWork* w);
void efct34_die(ObjWork* w);
constexpr ObjFunc efct34_jmp_tbl[4] = {efct34_init, efct34_main, efct34_die, efct_erase};

void efct34_init(ObjWork* w) {
    w->phase++;
    std::memcpy(w->scale, mouth_of(w->parent)->beam_scale, sizeof w->scale);
    beam_of(w)->fade = 1.0f;
    beam_frame(w);
    // The first flash comes now; the fifth call of main brings this count to 0 and spawns the
    // next.
    w->timer[0] = 5;
    flash(w);
    w->trans_req = 1;
}

void efct34_main(ObjWork* w) {
    // This test must come before the parent is read below. Frame 90 with key 2 enters the last
    // interval of the key table, so the die phase has 30 steps left.
    if (!mouth_live(w)) {   // the mouth's record is gone: fade from where it was
        w->phase++;
        w->timer[0] = 90;
        w->timer[1] = 2;
        w->trans_req = 1;
        return;
    }
    ObjWork* m = w->parent;
    if (--w->timer[0] == 0) {
        w->timer[0] = 5;
        flash(w);
    }
    std::memcpy(w->scale, mouth_of(m)->beam_scale, sizeof w->scale);
    // Hand over the mouth's own frame and key, so that the die phase carries on from the same
    // point of the animation. The mouth is not read after this.
    if (m->timer[0] >= 90 || m->phase >= 2) {
        w->phase++;
        w->timer[0] = m->timer[0];
        w->timer[1] = mouth_of(m)->key;
    }
    beam_frame(w);
    w->trans_req = 1;
}

// Adds one linear step of the current key interval to the scale each frame. Between keys 90 and
// 120 the width changes by (0.5 - 1.0) / 30, about -0.017 a frame, starting from the last scale
// copied from the mouth. The matrix is left alone, so the beam stays where it was.
void efct34_die(ObjWork* w) {
    w->timer[0]++;
    // A key outside 0 to 3 becomes 3, which keeps key + 1 inside the table; its successor is the
    // -1 end mark, so the beam ends at once.
    const s32 key = w->timer[1] >= 0 && w->timer[1] < 4 ? w->timer[1] : 3;
    const Efct34Key& cur = Efct34ParamTbl[key];
    const Efct34Key& next = Efct34ParamTbl[key + 1];
    bool end = next.frame == -1;
    if (!end) {
        const f32 span = f32(next.frame - cur.frame);
        for (int j = 0; j < 4; j++) w->scale[j] += (next.scale[j] - cur.scale[j]) / span;
        if (w->timer[0] >= next.frame) w->timer[1]++;
    }
    Efct34Work* f = beam_of(w);
    // Frame 105 gives 0.5 and frame 120 gives 0, which ends the effect without another draw
    // request.
    f->fade = (120.0f - f32(w->timer[0])) / 30.0f;
    if (end || w->timer[0] >= 120 || f->fade <= 0.0f) w->phase++;
    else w->trans_req = 1;
}

// The last draw's layers (the tests read them).
s32 g_far_layer = -1, g_origin_layer = -1, g_split = -1;

// Per frame parity eight copies of a split beam's second part.
u32 split_copy(const u8* src, s32 n) {
    static u32 frame = ~0u;
    static u32 next = 0;
    if (Ps2_w->frame_counter != frame) {
        frame = Ps2_w->frame_counter;
        next = 0;
    }
    // The draw index's parity picks one half of 16 slots, so copies made under the other parity
    // stay intact. With parity 1 the third copy of a frame goes to slot 10. Only eight split beams
    // per frame get separate slots.
    const u32 slot = (Ps2_w->draw_index & 1) * 8 + (next++ & 7);
    const u32 addr = kBossStripSplit + slot * kBeamBytes;
    const u32 bytes = u32(kBeamVertices - 2 * n) * 64;
    u8* at = ee_ptr(addr);
    std::memcpy(at, src + u32(2 * n) * 64, bytes);
    f32 mark = 32768.0f;
    std::memcpy(at + 12, &mark, 4);        // w of the first vertex's position
    std::memcpy(at + 64 + 12, &mark, 4);   // and of the second's
    return addr;
}

// ---- the launch flash ---------------------------------------------------------------------------
struct FlashKey {
    f32 scale[4];
    f32 frame;
};
// The flash opens wide by frame 3, then lengthens as its width closes to 0 at frame 25. The row
// with frame -1 only marks the end.
const FlashKey scale_table[5] = {
    {{0.5f, 0.2f, 0.5f, 1.0f}, 0.0f},   {{1.0f, 0.6f, 1.0f, 1.0f}, 3.0f}, {{0.8f, 1.5f, 0.8f, 1.0f}, 10.0f},
    {{0.0f, 2.0f, 0.0f, 1.0f}, 25.0f},  {{0.0f, 0.0f, 0.0f, 0.0f}, -1.0f},
};
constexpr f32 efct21_size[2][2] = {{16.0f, 16.0f}, {24.0f, 10.0f}};
constexpr f32 efct21_center[2][2] = {{8.0f, 8.0f}, {12.0f, 1.2f}};
constexpr u16 efct21_uv[2][2][4] = {
    {{65, 97, 94, 126}, {129, 225, 158, 254}},   // team 0: disc, flare
    {{65, 65, 94, 94}, {129, 193, 158, 222}},    // team 1
};

struct Efct21Work {
    f32 offset[4];
    s32 ang[3];
};
static_assert(sizeof(Efct21Work) <= kObjFamilySize);
Efct21Work* flash_of(ObjWork* w) { return family_of<Efct21Work>(w); }

void efct21_init(ObjWork* w);
void efct21_main(ObjWork* w);
constexpr ObjFunc efct21_jmp_tbl[4] = {efct21_init, efct21_main, efct_die, efct_erase};

void efct21_init(ObjWork* w) {
    Efct21Work* f = flash_of(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    std::memcpy(w->scale, scale_table[0].scale, sizeof w->scale);
    // The node was stored as a u8 in the type, so -1 is held as 255; the s8 cast restores it.
    const s32 node = s8(w->type);
    // With no parent the base is the record's own matrix, so the result is built in m and copied
    // over it afterwards.
    const f32(*base)[4] = w->parent ? shell_bone_mtx(w->parent, node) : w->mtx;
    f32 m[4][4];
    origin_frame(base, f->offset, f->ang, m);
    std::memcpy(w->mtx, m, sizeof m);
    for (int j = 0; j < 3; j++) w->pos[j] = m[3][j];
    w->pos[3] = 1.0f;
    // Takes the first step at once, so the first frame drawn already has a width of 0.5 + 0.5 / 3,
    // about 0.667, rather than the first key's 0.5.
    efct21_main(w);
}

void efct21_main(ObjWork* w) {
    w->timer[0]++;
    const s32 key = w->timer[1] >= 0 && w->timer[1] < 4 ? w->timer[1] : 3;
    const FlashKey& cur = scale_table[key];
    const FlashKey& next = scale_table[key + 1];
    // Reached on the 26th step, after 25 drawn frames; returning here leaves out the draw request.
    if (next.frame == -1.0f) {
        w->phase++;
        return;
    }
    const f32 span = next.frame - cur.frame;
    for (int j = 0; j < 4; j++) w->scale[j] += (next.scale[j] - cur.scale[j]) / span;
    if (f32(w->timer[0]) >= next.frame) w->timer[1]++;
    w->trans_req = 1;
}

// The facing angle about the frame's Y axis toward an eye.
s32 facing(const f32 (*frame)[4], const f32* eye) {
    const f32 v[4] = {eye[0] - frame[3][0], eye[1] - frame[3][1], eye[2] - frame[3][2], 0.0f};
    f32 local[4];
    CalcLocalVector(frame, v, local);
    return gArcTan2(local[0], local[2]);
}

}  // namespace

// ---- the mouth beam -----------------------------------------------------------------------------
void efct34_move(ObjWork* w) { efct_phase(w, efct34_jmp_tbl); }

ObjWork* Efct34Set(ObjWork* mouth) {
    if (!mouth) return nullptr;
    ObjWork* w = efct_take(kEfct34, 0, efct34_move, efct34_trans);
    if (!w) return nullptr;
    w->parent = mouth;
    beam_of(w)->mouth_take = mouth->take_count;
    w->param[0] = mouth->team == 1 ? 1 : 0;
    return w;
}

void efct34_trans(ObjWork* w) {
    // With a result set and the clear step at 6 or more, the beam is not drawn, though its phases
    // still run.
    if (Sys->result != 0 && Sys->clear_step >= 6) return;
    static sceVu0FMATRIX m;
    static u32 grey = 0x80808080u;
    static f32 at[4];
    w->ang[1] = facing(w->mtx, shell_eye());
    gPushMatrix(w->mtx);
    gRotateAY(w->ang[1]);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(m);
    gPopMatrix(1);
    // An odd timer picks the narrow table, an even one the wide. The firing countdown 5, 4, 3, 2,
    // 1 therefore draws narrow, wide, narrow, wide, narrow.
    const s32 table = 2 * (w->param[0] ? 1 : 0) + (w->timer[0] & 1);
    const u32 strip = beam_addr(table);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.matrix = m;
    p.colours = &grey;
    p.model = ee_ptr(strip);
    p.count = kBeamVertices;
    std::memcpy(at, w->pos, sizeof at);
    at[3] = 1.0f;
    if (!crr_view || !crr_view->water) {
        g_far_layer = g_origin_layer = Ot_Translucent;
        g_split = -1;
        DrawOtMdlStrip(&p);
        return;
    }
    f32 far_end[4];
    const f32 top[4] = {0.0f, 10.0f, 0.0f, 1.0f};
    // The strip's far end is y 10 in its own space; its world height, set against the origin's,
    // tells whether the beam crosses the surface at height 0.
    sceVu0ApplyMatrix(far_end, m, top);
    const f32 oy = m[3][1], py = far_end[1];
    bool far_below = py < 0.0f, origin_below = oy < 0.0f;
    // Seen from under water the two sides trade places, so both flags flip and Ot_TranslucentX
    // still takes the side away from the viewer.
    if (crr_view->under_water == 1) {
        far_below = !far_below;
        origin_below = !origin_below;
    }
    p.vertices = at;
    const s32 far_layer = far_below ? Ot_TranslucentX : Ot_Translucent;
    const s32 origin_layer = origin_below ? Ot_TranslucentX : Ot_Translucent;
    g_far_layer = far_layer;
    g_origin_layer = origin_layer;
    if (far_below == origin_below) {
        g_split = -1;
        p.layer = u32(origin_layer);
        DrawOtMdlStrip_BM(&p);
        return;
    }
    const f32 ay = std::fabs(oy), by = std::fabs(py);
    // Height changes evenly along the strip, so the far end's share of the total gives the row
    // where it meets the water. A far end at -10 with the origin at 30 gives 24 * 10 / 40 = 6. The
    // ends lie on different sides, so one height is not 0 and the sum can't be 0.
    s32 n = s32(24.0f * by / (ay + by));
    if (n > 24) n = 24;
    g_split = n;
    p.layer = u32(far_layer);
    // Rows 0 to n go to the first part and rows n to 24 to the second. Both include row n, so no
    // gap opens: n = 6 gives 14 and 38 vertices.
    p.count = u16(2 * n + 2);
    DrawOtMdlStrip_BM(&p);
    p.layer = u32(origin_layer);
    p.model = ee_ptr(split_copy(ee_ptr(strip), n));
    p.count = u16(kBeamVertices - 2 * n);
    DrawOtMdlStrip_BM(&p);
}

// Reports the layers and split row of the latest beam drawn; a split of -1 means it was drawn
// whole.
void efct34_last_draw(s32* far_layer, s32* origin_layer, s32* split) {
    *far_layer = g_far_layer;
    *origin_layer = g_origin_layer;
    *split = g_split;
}

void efct34_trace(const ObjWork* w, char* out, std::size_t n) {
    std::snprintf(out, n, "scale %.3f %.3f fade %.3f at %.2f %.2f %.2f", double(w->scale[0]), double(w->scale[1]),
                  double(family_of<Efct34Work>(const_cast<ObjWork*>(w))->fade), double(w->pos[0]),
                  double(w->pos[1]), double(w->pos[2]));
}

// ---- the launch flash ---------------------------------------------------------------------------
void efct21_move(ObjWork* w) { efct_phase(w, efct21_jmp_tbl); }

ObjWork* Efct21Set(ObjWork* parent, s32 node, const f32* offset, const s16* angles) {
    ObjWork* w = efct_take(kEfct21, u8(node), efct21_move, efct21_trans);
    if (!w) return nullptr;
    Efct21Work* f = flash_of(w);
    // A missing parent, or one from pool 0, gets the team 0 textures.
    w->param[1] = parent && parent->pool != 0 && parent->team == 1 ? 1 : 0;
    for (int j = 0; j < 3; j++) {
        // Offset and angles are copied into the record, as init reads them only on the first move;
        // null stands for zeros.
        f->offset[j] = offset ? offset[j] : 0.0f;
        f->ang[j] = angles ? angles[j] : 0;
    }
    w->parent = parent;
    return w;
}

void efct21_trans(ObjWork* w) {
    static sceVu0FMATRIX m[2];
    static u32 grey = 0x80808080u;
    // Alternating between two matrices keeps the one from the previous call unchanged while this
    // call fills the other.
    static s32 flip = 0;
    flip ^= 1;
    const f32* eye = crr_view ? crr_view->eye : shell_eye();
    w->ang[1] = facing(w->mtx, eye);
    gPushMatrix(w->mtx);
    gRotateAY(w->ang[1]);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(m[flip]);
    gPopMatrix(1);
    const s32 team = w->param[1] ? 1 : 0;
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.matrix = m[flip];
    p.colours = &grey;
    // DrawParam is shared, and other effects leave a fog point and a sprite scale in it, so both
    // are set here before the quads are drawn.
    p.fog_point = nullptr;
    p.scale[0] = p.scale[1] = 1.0f;
    for (int k = 0; k < 2; k++) {
        efct_draw_cell(efct21_size[k], efct21_center[k], efct21_uv[team][k]);
        p.orientation = k == 0 ? 2 : 0;
        DrawRectangle3D(&p);
    }
}

void efct21_trace(const ObjWork* w, char* out, std::size_t n) {
    std::snprintf(out, n, "scale %.3f %.3f %.3f at %.2f %.2f %.2f", double(w->scale[0]), double(w->scale[1]),
                  double(w->scale[2]), double(w->pos[0]), double(w->pos[1]), double(w->pos[2]));
}
