// The sky and sea scenery (family 03): cloud banks streaming past and
// wrapping round, two translucent floats bobbing on the water, and distant
// flashes flaring up in random directions at random intervals.
#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "world/pose.h"
#include "world/view_work.h"

namespace {

// Drives one scenery piece per work record: the record's type picks a row of start position,
// speed, model and object, plus one movement and one drawing routine. The init phase copies the
// row, binds the model and runs the first update at once. An update moves the piece, then builds
// its matrix, then requests drawing if the piece is visible; drawing starts from that matrix, so
// this order must hold. Types 0 to 15 are cloud banks, 16 and 17 the floats, 18 the flash.
constexpr int kTypes = 19;

// Eight rows in which only the model number m varies between the two uses, so both sets of banks
// share places and speeds.
#define KX_CLOUDS(m)                                                                                            \
    {{968, -600, 1868, 0}, {0, 0, -16, 0}, {m, 2}}, {{1468, -250, 3568, 0}, {0, 0, -8, 0}, {m, 2}},             \
        {{468, -930, -932, 0}, {0, 0, -12, 0}, {m, 2}}, {{468, -300, 1268, 0}, {0, 0, -4, 0}, {m, 2}},          \
        {{1468, -930, -32, 0}, {0, 0, -15, 0}, {m, 2}}, {{1068, -600, 2468, 0}, {0, 0, -10, 0}, {m, 2}},        \
        {{638, -850, 2968, 0}, {0, 0, -9, 0}, {m, 2}}, {{1248, -400, 568, 0}, {0, 0, -3, 0}, {m, 2}}
struct Row {
    f32 pos[4];
    f32 speed[4];
    u8 parts[2];   // model number, object index
};
const Row sort03_tbl[kTypes] = {
    KX_CLOUDS(8),
    KX_CLOUDS(10),
    {{68, 0.21f, 918, 0}, {-0.09f, 0, 0, 0}, {6, 6}},
    {{93, 0.21f, 943, 0}, {-0.12f, 0, 0, 0}, {6, 6}},
    {{968, 0, 968, 0}, {0, 0, 0, 0}, {7, 1}},
};
#undef KX_CLOUDS
// Movement index, then drawing index, row for row with sort03_tbl.
const s8 sort03_type_tbl[kTypes][2] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
                                       {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 3}};

const f32 sort03_03_size[2] = {400.0f, 400.0f};
const f32 sort03_03_center[2] = {200.0f, 200.0f};
const u16 sort03_03_uv[12][4] = {
    {0, 0, 31, 32},  {32, 0, 63, 32},  {64, 0, 95, 32},  {96, 0, 127, 32},  {0, 32, 31, 63},  {32, 32, 63, 63},
    {64, 32, 95, 63}, {96, 32, 127, 63}, {0, 64, 31, 95}, {32, 64, 63, 95}, {64, 64, 95, 95}, {96, 64, 127, 95},
};

struct Sort03Work {
    u8 visible;
    s8 move;
    s8 draw;
    s8 frame;
    s16 spin;
};
Sort03Work& w03(ObjWork* w) { return *family_of<Sort03Work>(w); }

// A wrapped bank lands on exactly 3968 and its overshoot is dropped. Type 0 starts at 1868 and
// moves 16 a call: 181 calls leave it at -1028, the next at -1044, which wraps.
void sort03_main00(ObjWork* w) {
    for (int i = 0; i < 3; i++) w->pos[i] += w->vec[i];
    if (w->pos[2] < -1032.0f) w->pos[2] = 3968.0f;
}

void sort03_main01(ObjWork* w) {
    for (int i = 0; i < 3; i++) w->pos[i] += w->vec[i];
    w->timer[0]++;
    // Replaces the height just integrated, so y depends on the timer alone and stays between 0.01
    // and 0.41. Type 17 runs 32768 angle units ahead of type 16.
    w->pos[1] = 0.21f + 0.2f * gSin(s32(w->timer[0]) * 64 + (w->type - 16) * 32768);
}

// The steps are tested in turn without else: a fresh flash gets its first cell in the same call,
// and the call that ends a flash already counts down the wait.
void sort03_main02(ObjWork* w) {
    Sort03Work& d = w03(w);
    if (w->step == 0) {
        w->step = 1;
        d.visible = 1;
        d.frame = s8(w->param[0]);
        w->timer[0] = 0;
        const u16 r1 = DemoGetRandom(), r2 = DemoGetRandom(), r3 = DemoGetRandom();
        w->ang[0] = s16((r1 & 0x7fff) - 0x4000);
        w->ang[1] = s16((r2 & 0x7fff) - 0x4000) + 0x8000;
        d.spin = s16(r3);
    }
    if (w->step == 1) {
        d.frame = s8(w->param[0] + w->timer[0] / 4);
        w->timer[0]++;
        // With param 1 the cell is 1 + timer / 4, so cells 1 to 11 show for four calls each and
        // timer 44 ends the flash.
        if (d.frame >= 12) {
            w->step = 2;
            d.visible = 0;
            // 1 to 256, never 0: the decrement below comes before the test, so a 0 would turn
            // negative and miss it.
            w->timer[1] = s16((DemoGetRandom() & 0xff) + 1);
        }
    }
    if (w->step == 2) {
        if (--w->timer[1] == 0) w->step = 0;
    }
}

const SortFn sort03_main_tbl[3] = {sort03_main00, sort03_main01, sort03_main02};

void sort03_trans00(ObjWork* w) {
    if (!w->mdl_part) return;
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

// A cloud bank facing the camera: the view's rotation turned back, then the
// bank's scale. The bound object itself is not drawn.
void sort03_trans01(ObjWork* w) {
    if (!sort_object_list(w)) return;   // the bank's model is not loaded
    // The split at 8 must match sort03_tbl, where the model changes from 8 to 10.
    const bool small = w->type < 8;
    const u32 texture = sort_texture_word(small ? 8 : 10, small ? 5 : 4);
    static f32 m[4][4];
    gPushMatrix(nullptr);
    gLoadMatrix(w->mtx);
    sceVu0FMATRIX r;
    view_rotation_inverse(r);
    gMultiMatrix(r);
    gScale(3.0f, -3.0f, -1.0f);
    gGetMatrix(m);
    gPopMatrix(1);
    sort_put_strip(m, small ? kSort03Vert08 : kSort03Vert0a, 4, texture, 1, nullptr);
}

void sort03_trans02_00(ObjWork* w) {
    const MdlPartRecord* part = ee_as<MdlPartRecord>(w->mdl_part);
    // Height above the lowest point of the bob, held to 0 to 0.4; alpha falls from 0.3 at the
    // bottom to 0.2 at the top.
    f32 h = w->pos[1] - 0.01f;
    h = h < 0.0f ? 0.0f : h > 0.4f ? 0.4f : h;
    const f32 alpha = 0.3f - 0.1f * h / 0.4f;
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrixTrnsl(part, alpha);
    f32 m[4][4];
    // The second copy, at half the alpha, uses a local matrix so that the record's own stays
    // intact. At y 0.41 it sits at 0.51.
    std::memcpy(m, w->mtx, sizeof m);
    m[3][0] = 0.15f * w->pos[0];
    m[3][1] = w->pos[1] + 0.25f * h;
    m[3][2] = w->pos[2] + 4.0f;
    gLoadMatrix(m);
    gObjPutUseViewMatrixTrnsl(part, alpha / 2.0f);
}
void sort03_trans02(ObjWork* w) {
    if (w->mdl_part) sort03_trans02_00(w);
}

void sort03_trans03(ObjWork* w) {
    const u32 tex = sort_texture_word(7, 0);
    if (!tex) return;   // model 7 not loaded: no texture, nothing drawn
    Sort03Work& d = w03(w);
    static u32 colour = 0x80808080u;
    static u32 uv[2];
    static f32 m[4][4];
    const u16* c = sort03_03_uv[u32(d.frame) % 12];
    uv[0] = u32(c[0]) | u32(c[1]) << 16;
    uv[1] = u32(c[2]) | u32(c[3]) << 16;
    gLoadMatrix(w->mtx);
    gRotateAZ(d.spin);
    // Moves along the axis just spun about, so the spin turns the picture without shifting it.
    gTranslate(0.0f, 0.0f, -4200.0f);
    gGetMatrix(m);
    DrawParamRec& p = DrawParam;
    p.matrix = m;
    p.orientation = 0;
    p.pivot = sort03_03_center;
    p.size = sort03_03_size;
    p.colours = &colour;
    p.uvs = uv;
    p.texture = ee_as<VramW>(tex);
    p.layer = 1;
    p.depth = 10;
    p.alpha_mode = 2;
    p.alpha_factor = 1.0f;
    p.fog_point = nullptr;
    p.offset = nullptr;
    p.scale[0] = p.scale[1] = 1.0f;
    p.rotation = 0.0f;
    DrawRectangle3D(&p);
}

const SortFn sort03_trans_tbl[4] = {sort03_trans00, sort03_trans01, sort03_trans02, sort03_trans03};

void sort03_trans(ObjWork* w) {
    const s8 k = w03(w).draw;
    if (k >= 0 && k < 4) sort03_trans_tbl[k](w);
}

void sort03_main(ObjWork* w) {
    sort03_main_tbl[w03(w).move % 3](w);
    WkMakeMatZYX(w, nullptr);
    if (w03(w).visible) w->trans_req = 1;
}

void sort03_init(ObjWork* w) {
    const u32 t = w->type % kTypes;
    const Row& r = sort03_tbl[t];
    Sort03Work& d = w03(w);
    w->phase = 1;
    d.visible = 1;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    for (int i = 0; i < 4; i++) {
        w->pos[i] = r.pos[i];
        w->vec[i] = r.speed[i];
    }
    w->trans = sort03_trans;
    w->param[0] = r.parts[1];
    d.move = sort03_type_tbl[t][0];
    d.draw = sort03_type_tbl[t][1];
    sort_bind(w, r.parts[0], r.parts[1]);
    sort03_main(w);
}

const SortFn sort03_jmp_tbl[4] = {sort03_init, sort03_main, sort_die, sort_erase};

}  // namespace

void Sort03Move(ObjWork* w) { sort_phase(w, sort03_jmp_tbl); }
