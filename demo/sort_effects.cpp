// Light and effects of the scenes: a unit's eye flash (family 04), a light
// bloom (0C), the invisible vulcan-fire emitters (0D) and the dash-smoke
// emitter at a unit (10).
#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "weapons/effects/demo_effects.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "services/battle_loaders.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/pose.h"
#include "world/view_work.h"

namespace {

constexpr int kEyeTypes = 21;

// ---- family 04 ----------------------------------------------------------------------------

struct EyeElem {
    u8 kind;
    u8 _pad;
    s16 end;
    f32 width, height;
};
// Elements 0 and 2 start at 0.7 and last 40 ticks, 1 and 3 start at 1.0 and last 50. element()
// relies on this pairing: it treats even numbers as the plain fade and odd ones as the burst that
// grows and shrinks.
#define KX_EYE_SET(k) {{k, 0, 40, 0.7f, 0.7f}, {k, 0, 50, 1.0f, 1.0f}, {k, 0, 40, 0.7f, 0.7f}, {k, 0, 50, 1.0f, 1.0f}}
const EyeElem data00[4] = KX_EYE_SET(0x5c);
const EyeElem data01[4] = KX_EYE_SET(0x5d);
const EyeElem data02[4] = KX_EYE_SET(0x5e);
const EyeElem data03[4] = KX_EYE_SET(0x5f);
const EyeElem data04[4] = KX_EYE_SET(4);
#undef KX_EYE_SET

// Indexed by unit type, as are the tables from here to ang_tbl, so a new type needs a row in each.
// The value is the node of parts_mtx the flash hangs on; sort04_init copies it to param[0].
const u8 mono_mat_tbl[kEyeTypes] = {11, 23, 22, 22, 26, 24, 23, 22, 22, 23, 23, 21, 23, 21, 23, 23, 19, 0, 23, 11, 22};
const f32 scale_tbl[kEyeTypes][2] = {{1, 1},     {1, 1},     {1, 1},     {1, 1},     {1, 1},     {1, 1},
                                     {1, 1},     {1.5f, 1.5f}, {1.5f, 1.5f}, {0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f},
                                     {1.5f, 1.5f}, {1.8f, 1.8f}, {1.6f, 1.6f}, {1.6f, 1.6f}, {1.8f, 1.8f}, {1, 1},
                                     {1.2f, 1.2f}, {1, 1},     {1, 1}};
const EyeElem* const add_data[kEyeTypes] = {data00, data00, data00, data01, data01, data01, data01,
                                            data01, data01, data01, data01, data01, data01, data01,
                                            data01, data01, data02, data01, data01, data04, data00};
const u8 pl_eye_se_tbl[kEyeTypes] = {0, 0xff, 0xff, 9, 9, 9, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 0xff, 9, 0, 0xff};

struct EyeOff {
    f32 v[4][4];
};
// Only elements 0 and 1 get the offset, because lit_element leaves 2 and 3 dark for the types that
// use this helper.
constexpr EyeOff z_off(f32 z) { return {{{0, 0, z, 0}, {0, 0, z, 0}, {}, {}}}; }
const EyeOff off_tbl[kEyeTypes] = {
    {{{-0.252f, 0.942f, 0.922f, 0}, {-0.252f, 0.942f, 0.922f, 0}, {0.252f, 0.942f, 0.922f, 0}, {0.252f, 0.942f, 0.922f, 0}}},
    {}, {}, {}, {}, {}, {}, z_off(0.01f), z_off(0.01f), {}, {}, z_off(0.08f), z_off(0.01f), z_off(0.08f),
    z_off(0.01f), z_off(0.01f), z_off(0.01f), {}, z_off(0.01f),
    {{{-0.27f, 0.78f, 0.72f, 0}, {-0.27f, 0.78f, 0.72f, 0}, {0.27f, 0.78f, 0.72f, 0}, {0.27f, 0.78f, 0.72f, 0}}},
    {},
};
struct EyeAng {
    s32 a[4][3];
};
constexpr EyeAng x_ang(s32 x) { return {{{x, 0, 0}, {x, 0, 0}, {}, {}}}; }
const EyeAng ang_tbl[kEyeTypes] = {
    {{{0, 26942, 0}, {0, 26942, 0}, {0, 5825, 0}, {0, 5825, 0}}},
    {}, {}, x_ang(-2315), x_ang(-2315), x_ang(-2315), x_ang(-1820), x_ang(-2912), x_ang(-2912), x_ang(-1541),
    x_ang(-1541), {}, x_ang(-3458), x_ang(-2184), x_ang(-4733), x_ang(-4733), x_ang(-3964), {}, {},
    {{{0, 26942, 0}, {0, 26942, 0}, {0, 5825, 0}, {0, 5825, 0}}},
    {},
};

struct EyeShape {
    f32 size[2];
    f32 pivot[2];
    u16 uv[4];
};
const EyeShape sort04_shape[5] = {
    {{0.6f, 0.6f}, {0.3f, 0.3f}, {161, 225, 174, 238}},   {{0.9f, 0.9f}, {0.45f, 0.45f}, {177, 225, 190, 238}},
    {{0.9f, 0.9f}, {0.45f, 0.45f}, {177, 241, 190, 254}}, {{0.6f, 0.6f}, {0.3f, 0.3f}, {161, 241, 174, 254}},
    {{0.6f, 0.6f}, {0.3f, 0.3f}, {225, 1, 254, 30}},
};
// Picks the sort04_shape row, which does not follow the order of the kinds. Kind 0x5f occurs only
// in data03, which is chosen when demo_no is 10, the same condition under which sort04_trans turns
// to Opening_texture[6].
s32 shape_of(u8 kind) {
    switch (kind) {
    case 0x5d: return 1;
    case 0x5e: return 2;
    case 4: return 3;
    case 0x5f: return 4;
    default: return 0;
    }
}

struct Sort04Work {
    f32 size[4][2];
    f32 alpha[4];
    s16 end[4];
    u8 kind[4];
    s8 lit[4];
};
Sort04Work& w04(ObjWork* w) { return *family_of<Sort04Work>(w); }

// The unit type's row, or none for a type outside the 21 rows (a Brontar in
// a scene): such a unit lights nothing, as the types without eyes.
s32 eye_row(const PlWork* u) { return u->cfg.unit_type < kEyeTypes ? u->cfg.unit_type : -1; }

// Types 0 and 0x13 light all four elements, a pair on either side as off_tbl places them; other
// types with eyes light the first two. Row -1 lights nothing.
bool lit_element(s32 type, s32 e) {
    if (type == 0 || type == 0x13) return true;
    if (type < 0 || type == 1 || type == 2 || type == 0x11) return false;
    return e < 2;
}

// Advances one element by one tick, with a counted from 1. An even element holds full alpha
// through tick 24, then loses 0.04 a tick and goes dark at tick 41 from about 0.36. An odd one
// grows from 1.0 to 1.3 in ticks 1 to 3 and to 1.4 by tick 10, then shrinks to about 0.73 at tick
// 50 (type 0: about 0.47 high); its alpha reaches about 0 at tick 40.
void element(Sort04Work& d, s32 e, s32 a, bool type0) {
    if (a > d.end[e]) {
        d.lit[e] = 0;
        return;
    }
    if ((e & 1) == 0) {
        if (a >= 25) d.alpha[e] -= 0.04f;
        return;
    }
    if (a < 4) {
        d.size[e][0] += 0.1f;
        d.size[e][1] += 0.1f;
    } else if (a < 11) {
        d.size[e][0] += 0.0142857f;
        d.size[e][1] += 0.0142857f;
    } else {
        d.size[e][0] -= 0.0166667f;
        d.size[e][1] -= type0 ? 0.0233333f : 0.0166667f;
        d.alpha[e] -= 0.0333333f;
    }
}
void tp00_main(Sort04Work& d, s32 e, s32 a) { element(d, e, a, true); }
void tp01_main(Sort04Work& d, s32 e, s32 a) { element(d, e, a, false); }

void sort04_trans(ObjWork* w) {
    Sort04Work& d = w04(w);
    PlWork* u = pl_work(w->type % kPlayerWorkCount);
    const s32 row = eye_row(u);
    const bool opening = Sys->demo_no == 10;
    efct_draw_begin(3, 2);
    DrawParamRec& p = DrawParam;
    if (opening) p.texture = Opening_texture[6] ? ee_as<VramW>(Opening_texture[6]) : nullptr;
    p.layer = 1;
    // DrawParam keeps the addresses of these two, so they must outlive the call. The loop
    // overwrites them for each element, so DrawRectangle3D must be done with them when it returns.
    static u32 colour;
    static f32 m[4][4];
    p.colours = &colour;
    for (s32 e = 0; e < 4; e++) {
        if (!d.lit[e] || row < 0) continue;
        const EyeShape& s = sort04_shape[shape_of(d.kind[e])];
        colour = 0x808080u | (u32(efct_alpha(d.alpha[e])) << 24);
        efct_draw_cell(s.size, s.pivot, s.uv);
        // The element rides on the node: the offset and the turns about Z, Y and X are in the
        // node's space, and the scale comes last so that it stretches the quad without moving it.
        gLoadMatrix(u->parts_mtx[w->param[0] % kPlNodes]);
        const f32* o = off_tbl[row].v[e];
        gTranslate(o[0], o[1], o[2]);
        const s32* a = ang_tbl[row].a[e];
        gRotateAZ(a[2]);
        gRotateAY(a[1]);
        gRotateAX(a[0]);
        gScale(w->scale[0] * d.size[e][0], w->scale[1] * d.size[e][1], 1.0f);
        gGetMatrix(m);
        p.matrix = m;
        DrawRectangle3D(&p);
    }
}

// Waits for DemoRNO[1] to become 1, plays one flash and answers with 2, which also keeps the flash
// from starting again until the value returns to 1. Step 0 loads the elements, step 1 runs them,
// step 2 reports the end. The matrix and the draw request are renewed on every call; with no
// element lit, sort04_trans draws no quad.
void sort04_main(ObjWork* w) {
    Sort04Work& d = w04(w);
    PlWork* u = pl_work(w->type % kPlayerWorkCount);
    const s32 row = eye_row(u);
    if (DemoRNO[1] == 1) {
        switch (w->step) {
        case 0: {
            w->timer[0] = 0;
            const bool opening = Sys->demo_no == 10;
            const EyeElem* set = opening ? data03 : row >= 0 ? add_data[row] : data00;
            for (s32 e = 0; e < 4; e++) {
                d.alpha[e] = 1.0f;
                d.kind[e] = set[e].kind;
                d.end[e] = set[e].end;
                d.size[e][0] = set[e].width;
                d.size[e][1] = set[e].height;
                d.lit[e] = lit_element(row, e) ? 1 : 0;
            }
            w->step = 1;
            if (opening) CpSnd_open_se(&u->obj, 5);
            else if (row >= 0 && pl_eye_se_tbl[row] != 0xff) CpSnd_demo_se(&u->obj, pl_eye_se_tbl[row]);
            break;
        }
        case 1: {
            w->timer[0]++;
            for (s32 e = 0; e < 4; e++) {
                if (row == 0) tp00_main(d, e, w->timer[0]);
                else tp01_main(d, e, w->timer[0]);
            }
            // Elements 1 and 3 last longest, so a normal flash leaves step 1 at tick 51. A type
            // with no lit element leaves it on tick 1, so a scene waiting on DemoRNO[1] is still
            // answered.
            if (!d.lit[0] && !d.lit[1] && !d.lit[2] && !d.lit[3]) w->step = 2;
            break;
        }
        case 2:
            w->step = 0;
            DemoRNO[1] = 2;
            break;
        default: break;
        }
    }
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

void sort04_init(ObjWork* w) {
    const s32 row = eye_row(pl_work(w->type % kPlayerWorkCount));
    w->phase = 1;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->trans = sort04_trans;
    w->param[0] = row >= 0 ? mono_mat_tbl[row] : 0;
    w->scale[0] = row >= 0 ? scale_tbl[row][0] : 1.0f;
    w->scale[1] = row >= 0 ? scale_tbl[row][1] : 1.0f;
    // The draw function is already set and a flash may not have been asked for yet; cleared flags
    // keep sort04_trans off the unfilled sizes and alphas.
    std::memset(w04(w).lit, 0, sizeof w04(w).lit);
    sort04_main(w);
}

const SortFn sort04_jmp_tbl[4] = {sort04_init, sort04_main, sort_die, sort_erase};

// ---- family 0C ----------------------------------------------------------------------------

const f32 bmz_size[2] = {10.0f, 10.0f};
const f32 bmz_center[2] = {5.0f, 5.0f};
const u16 bmz_uv_tbl[4] = {193, 129, 254, 190};
const f32 bloom_pos[4] = {980.1171f, 2.5999f, 1027.1866f, 0.0f};

f32& bloom_alpha(ObjWork* w) { return *family_of<f32>(w); }

void sort0c_trans(ObjWork* w) {
    efct_draw_begin(3, 2);
    DrawParamRec& p = DrawParam;
    p.layer = 1;
    static u32 colour;
    static f32 m[4][4];
    colour = 0x808080u | (u32(efct_alpha(bloom_alpha(w))) << 24);
    p.colours = &colour;
    efct_draw_cell(bmz_size, bmz_center, bmz_uv_tbl);
    // Facing the camera: the view's rotation transposed.
    const f32(*v)[4] = crr_view->world_view;
    // Transposing a pure rotation inverts it, so it cancels the camera's turn. The view's
    // translation is left out; the bloom's place comes from gTranslate alone.
    f32 r[4][4] = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r[i][j] = v[j][i];
    r[3][3] = 1.0f;
    gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gMultiMatrix(r);
    gScale(w->scale[0], w->scale[1], 1.0f);
    gGetMatrix(m);
    p.matrix = m;
    DrawRectangle3D(&p);
}

// Member n starts once DemoRNO[4] reaches n + 1; until then it makes no draw request. Ten updates
// raise alpha by 0.05 each to 0.5 and scale by 0.025 each to 0.25, which makes the 10-unit quad
// 2.5 wide. The next ten bring alpha back to about 0, while the scale stays.
void sort0c_main(ObjWork* w) {
    if (DemoRNO[4] < w->type + 1) return;
    f32& a = bloom_alpha(w);
    if (w->timer[0] < 10) {
        a += 0.05f;
        for (int i = 0; i < 3; i++) w->scale[i] += 0.025f;
    } else if (w->timer[0] < 30) {
        a -= 0.05f;
    }
    w->timer[0]++;
    std::memset(w->mtx, 0, sizeof w->mtx);
    for (int i = 0; i < 4; i++) w->mtx[i][i] = 1.0f;
    for (int i = 0; i < 3; i++) w->mtx[3][i] = w->pos[i];
    w->trans_req = 1;
}

void sort0c_init(ObjWork* w) {
    w->phase = 1;
    w->trans = sort0c_trans;
    for (int i = 0; i < 4; i++) w->pos[i] = bloom_pos[i];
    w->scale[0] = w->scale[1] = w->scale[2] = 0.0f;
    w->timer[0] = 0;
    bloom_alpha(w) = 0.0f;
}

const SortFn sort0c_jmp_tbl[4] = {sort0c_init, sort0c_main, sort_die, sort_erase};

// ---- family 0D ----------------------------------------------------------------------------

struct VulcanRow {
    f32 pos[4];
    f32 vel[4];
    s16 ang[3];
    s16 turn[3];
    s16 _pad[2];
};
static_assert(sizeof(VulcanRow) == 48);
#define KX_V(x, y, z, vy, ax, az, tx, tz) {{x, y, z, 0}, {0, vy, 0, 0}, {ax, 0, az}, {tx, 0, tz}, {0, 0}}
const VulcanRow data_tbl[32] = {
    KX_V(958, 80, 1008, 0, -6144, 1536, 0, 0),         KX_V(948, 80, 1013, 0, -8960, -256, 16, 0),
    KX_V(968, 70, 1028, 0, -7168, 5376, -32, 0),       KX_V(928, 55, 1058, 0, -12288, -2048, 0, 0),
    KX_V(978, 20, 1048, 0, -4608, 448, 0, 0),          KX_V(963, 20, 1088, 0, -8192, -2048, 8, 0),
    KX_V(937.2f, 81.4f, 1068, 0, -13408, -12400, 0, 0), KX_V(948, 70.4f, 1138, 0, -14336, 1792, 0, 0),
    KX_V(958, 20, 1003, 0, -256, 256, 0, -16),         KX_V(974, 0, 1013, 0, -1616, -448, 8, 0),
    KX_V(938, 0, 1068, 0, -12080, -7456, 16, 0),       KX_V(978, 0, 1088, 0, -14080, -928, 24, 0),
    KX_V(1058, -50, 1068, 0, -16128, -9216, 8, 0),     KX_V(938, -20, 1108, 0, -12080, -7456, 8, 0),
    KX_V(983, -10, 1088, 0, -14080, -6144, 16, 0),     KX_V(1048, -50, 1068, 0, -15360, -8192, 2, 0),
    KX_V(930, -6, 1108, 0.1f, -11264, -7456, 4, 0),    KX_V(983, -20, 1088, 0.2f, -14080, 768, 16, 0),
    KX_V(963, -100, 968, 0.2f, 3328, 256, 8, 0),       KX_V(1153, -80, 968, 0.5f, 0, 15872, 16, -8),
    KX_V(958, 0, 1068, 0.21f, -16384, 0, 32, 0),       KX_V(958, -10, 1088, 0.2f, -16384, 0, 24, 0),
    KX_V(938, -20, 1008, 0.2f, 0, -10560, 32, 0),      KX_V(930, -6, 1108, 0.1f, -11264, -7456, 4, 0),
    KX_V(930, -6, 1108, 0.3f, -10752, -12288, -4, 0),  KX_V(1068, -50, 1108, 0.1f, 0, 16384, 0, 0),
    KX_V(968, -50, 1008, 0.3f, 0, 0, -16, 0),          KX_V(968, -50, 1008, 0.4f, -12288, 0, 32, 0),
    KX_V(1008, 250, 988, 0, 16384, 0, 0, 0),           KX_V(988, 250, 988, 0, 16384, 0, 0, 0),
    KX_V(998, 233, 968, 0, 16384, 0, 0, 0),            KX_V(968, 233, 968, 0, 16384, 0, 0, 0),
};
#undef KX_V

// Member t works while DemoRNO[4] is between t + 1 and t + 8: type 3 starts at 4, still runs at 11
// and goes to phase 2 at 12, from where sort_die and sort_erase end it on the next two calls.
void sort0d_main(ObjWork* w) {
    const s32 t = w->type;
    if (DemoRNO[4] < t + 1) return;
    if (DemoRNO[4] > t + 8) {
        w->phase = 2;
        return;
    }
    for (int i = 0; i < 3; i++) {
        w->pos[i] += w->vec[i];
        w->ang[i] += w->turn[i];
    }
    WkMakeMatZYX(w, nullptr);
    const s16 a = w->timer[0];
    w->timer[0] = s16(a + 1);
    // a is the count before the increment, so the sixth update fires and the count restarts: one
    // shot every 6 updates, and the 20 shots take 120. After that timer[1] stays at 20 and the
    // emitter only moves on.
    if (a >= 5 && w->timer[1] < 20) {
        w->timer[0] = 0;
        w->timer[1]++;
        DemoVulcanSet(w);
    }
}

void sort0d_init(ObjWork* w) {
    const VulcanRow& r = data_tbl[w->type % 32];
    w->phase = 1;
    w->timer[0] = w->timer[1] = 0;
    for (int i = 0; i < 4; i++) {
        w->pos[i] = r.pos[i];
        w->vec[i] = r.vel[i];
    }
    for (int i = 0; i < 3; i++) {
        w->ang[i] = r.ang[i];
        w->turn[i] = r.turn[i];
    }
}

const SortFn sort0d_jmp_tbl[4] = {sort0d_init, sort0d_main, sort_die, sort_erase};

// ---- family 10 ----------------------------------------------------------------------------

void sort10_main(ObjWork* w) {
    // The counter stands still while DemoRNO[5] is not 1 and is not reset, so a restart carries on
    // within the interval of ten.
    if (DemoRNO[5] != 1) return;
    const s16 a = w->timer[0];
    w->timer[0] = s16(a + 1);
    // The test uses the count before the increment, so the first puff comes at once (0) and the
    // next ones at 10, 20 and so on.
    if (a % 10 == 0) {
        PlWork* u = pl_work(w->type % kPlayerWorkCount);
        f32 at[4] = {u->obj.pos[0], u->obj.pos[1], u->obj.pos[2] - 1.0f, u->obj.pos[3]};
        for (int i = 0; i < 4; i++) w->pos[i] = at[i];
        DashSmokeSet2(u, w->pos);
    }
}

void sort10_init(ObjWork* w) {
    w->phase = 1;
    w->timer[0] = w->timer[1] = 0;
}

const SortFn sort10_jmp_tbl[4] = {sort10_init, sort10_main, sort_die, sort_erase};

}  // namespace

// These families read the object's type either as a unit number (04 and 10, wrapped at
// kPlayerWorkCount) or as the member's place in the count of DemoRNO[4] (0C and 0D).
void Sort04Move(ObjWork* w) { sort_phase(w, sort04_jmp_tbl); }
void Sort0CMove(ObjWork* w) { sort_phase(w, sort0c_jmp_tbl); }
void Sort0DMove(ObjWork* w) { sort_phase(w, sort0d_jmp_tbl); }
void Sort10Move(ObjWork* w) { sort_phase(w, sort10_jmp_tbl); }
