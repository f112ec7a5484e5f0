// The campaign's speaker face window: the face of the character whose radio
// line plays, its mouth moving with the line. One window speaks at a time
// (`face_state` holds its request); it closes when the line ends or the battle
// is decided.
#include "battle/cock_work.h"

#include <cstring>

#include "battle/cockpit_tbl.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "world/work.h"

VramW* vram[kFaceVramSlots];

namespace {

constexpr s32 kCockList = 4;
constexpr s32 kFaceRequest = 8;     // the campaign's radio lines
constexpr s32 kMouthX = 145, kFaceX = 143;   // a mirrored row's x is measured back from these

OneFaceWork* one_face(ObjWork* w) { return one_face_work(w); }

// The battle's six faces: the four slots' and the two sides'.
s8 six_face(s32 i) { return i < 4 ? Sys->face_no[i] : Sys->side_face[i - 4]; }

}  // namespace

namespace face_window {

// One cell of a face picture: its texture rectangle (ends included), its size
// on screen, its placement in the window and the mirror word (nonzero: the
// row is drawn mirrored).
struct FaceCell {
    s16 u0, v0, u1, v1;
    s16 w, h;
    s8 x, y;
    s16 mirror;
};
static_assert(sizeof(FaceCell) == 16);

constexpr s32 kFaceIds = 28;

// Per face id: the face, then mouth frames 1 and 2. Every face picture has
// the face (48 x 48 texels) with the two mouth cells (16 x 8) beside it; the
// faces of the second half look the other way.
struct UvTable {
    FaceCell row[kFaceIds][3];
};
constexpr UvTable make_uv() {
    UvTable t{};
    for (s32 f = 0; f < kFaceIds; f++) {
        const s16 m = f >= 14 ? 1 : 0;
        t.row[f][0] = {0, 0, 47, 47, 64, 36, 0, 0, m};
        t.row[f][1] = {48, 0, 63, 7, 20, 6, 22, 26, m};
        t.row[f][2] = {48, 8, 63, 15, 20, 6, 22, 26, m};
    }
    return t;
}
constexpr UvTable kUv = make_uv();
constexpr const FaceCell (&uv_tbl)[kFaceIds][3] = kUv.row;

// Window positions (x, y) by row; row 0 below the radar.
constexpr s16 off_tbl[2][2] = {{480, 80}, {480, 120}};

void type00_main(ObjWork* w);
void type00_trans(ObjWork* w);

}  // namespace face_window

void cock5_init(ObjWork* w);
void cock5_main(ObjWork* w);
void cock5_die(ObjWork* w);
void cock5_erase(ObjWork* w);

namespace face_window {
const CockFn cock_jmp_tbl[4] = {cock5_init, cock5_main, cock5_die, cock5_erase};
}

ObjWork* OneFaceSet(s32 face, s32 row, s32 mode, s32 slot, s32 channel) {
    KX_TRACE("OneFaceSet face %d row %d mode %d vram %d channel %d", face, row, mode, slot, channel);
    if (face == 0 || face == 28) return nullptr;
    s32 index = -1;
    for (s32 i = 0; i < 6 && index < 0; i++)
        if (six_face(i) == face) index = i;
    if (index < 0 || Sys->face_state != 0) return nullptr;
    ObjWork* w = PulWork(0, kCockList, 0);
    if (!w) {
        // The request is taken only with the window, so a later line may open one.
        kx_log("hud", "face window of face %d: no free record", face);
        return nullptr;
    }
    Sys->face_state = s8(mode);
    w->alive++;
    w->kind = OBJ_COCKPIT;
    w->number = kOneFaceKind;
    w->type = 0;
    w->timer[0] = s16(slot);
    w->trans_layer = 0;
    w->move = cock5_move;
    OneFaceWork* f = one_face(w);
    f->voice_ch = s8(channel);
    f->face_index = s8(index);
    f->face_pos = s8(row);
    return w;
}

void cock5_move(ObjWork* w) {
    if (w->phase < 4) face_window::cock_jmp_tbl[w->phase](w);
}

void cock5_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    OneFaceWork* f = one_face(w);
    f->face = six_face(f->face_index);
    f->face_slot = s8(w->timer[0]);
    const u32 pic = Bv_GetFaceTex(f->face);
    if (f->face_slot >= 0 && f->face_slot < kFaceVramSlots) vram[f->face_slot] = pic ? ee_as<VramW>(pic) : nullptr;
    w->trans = face_window::type00_trans;
}

void cock5_main(ObjWork* w) {
    if (w->type == 0) face_window::type00_main(w);
}

void cock5_die(ObjWork* w) { w->phase = PHASE_ERASE; }

void cock5_erase(ObjWork* w) { PshWork(w); }

namespace face_window {

void type00_main(ObjWork* w) {
    OneFaceWork* f = one_face(w);
    switch (w->step) {
        case 0:
            if (Sys->face_state == 0) return;
            w->step = 1;
            w->timer[0] = 180;
            f->mouth = 0;
            f->talk_frames = 0;
            f->talking = 0;
            return;
        case 1: {
            const bool busy = CpSnd_stream_mono_status(f->voice_ch) != 0;
            f->talking = busy ? 1 : 0;
            f->talk_frames++;
            const s32 m = CpSnd_stream_mono_mouth(f->voice_ch);
            if (m >= 0) {
                f->mouth = s16(m);
            } else if ((f->talk_frames & 7) == 0) {
                s32 n = Random() % 3;
                if (n == f->mouth) n = (n + 1) % 3;
                f->mouth = s16(n);
            }
            if (Sys->face_state != kFaceRequest) return;
            if (Sys->result != 0 || !busy) {
                KX_TRACE("face window of face %d closes", f->face);
                w->phase = PHASE_DIE;
                Sys->face_state = 0;
            } else {
                w->timer[0]--;
                w->trans_req = 2;
            }
            return;
        }
        default: return;
    }
}

namespace {

void cell_disp(DrawParamRec* p, const FaceCell& c, bool mirrored, s32 back_from, const s16* at) {
    static s16 uv[4];
    static s32 v[2][4];
    uv[0] = mirrored ? c.u1 : c.u0;
    uv[1] = c.v0;
    uv[2] = mirrored ? c.u0 : c.u1;
    uv[3] = c.v1;
    const s32 x = at[0] + (mirrored ? back_from - c.x - c.w : c.x), y = at[1] + c.y;
    v[0][0] = x, v[0][1] = y, v[1][0] = x + c.w - 1, v[1][1] = y + c.h - 1;
    v[0][2] = v[1][2] = 0;
    p->uvs = reinterpret_cast<const u32*>(uv);
    p->vertices = v;
    p->colours = &ckpt_color[0];
    DrawSprite2D2(p);
}

}  // namespace

void type00_trans(ObjWork* w) {
    OneFaceWork* f = one_face(w);
    if (f->face_slot < 0 || f->face_slot >= kFaceVramSlots || f->face <= 0 || f->face >= kFaceIds) return;
    VramW* pic = vram[f->face_slot];
    if (!pic) return;
    Set_rt_load_tex(pic, f->face_slot == 0 ? 8 : 9);
    cock_draw_begin(w, 9, kSlideNone, false);
    DrawParamRec* p = &DrawParam;
    p->texture = pic;
    const FaceCell* row = uv_tbl[f->face];
    const s16* at = off_tbl[f->face_pos == 1 ? 1 : 0];
    const bool mirrored = row[0].mirror != 0;
    if (f->talking && (f->mouth == 1 || f->mouth == 2)) cell_disp(p, row[f->mouth], mirrored, kMouthX, at);
    cell_disp(p, row[0], mirrored, kFaceX, at);
}

}  // namespace face_window
