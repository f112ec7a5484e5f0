// The opening's set pieces: the captions and the title logo (family 0E), the
// jointed figures and the tumbling piece of part 2 (11), and the particle
// emitters (12).
#include "demo/sort_opening.h"

#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "demo/sort_common.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "services/scene_places.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/camera_work.h"
#include "world/pose.h"
#include "world/work.h"

// ---- caption tables ----------------------------------------------------------------------------

const f32 telop_speed[kLanguages] = {3.4f, 4.0f, 4.8f, 3.8f, 3.8f};
// constexpr: the caption tables below are made from it.
constexpr u8 telop_piece_count[kLanguages][6] = {
    {5, 2, 7, 8, 5, 1}, {7, 3, 7, 8, 5, 1}, {6, 3, 7, 10, 8, 1}, {6, 2, 7, 9, 6, 1}, {6, 2, 8, 8, 5, 1},
};

namespace {

// Indices into Opening_texture, stored in each piece and looked up when it is drawn.
constexpr s16 kTexFixed = 7, kTexScroll = 8;
constexpr int kGerman = 2;

// Pieces 0 and 1 are the fixed captions (texture 7: 192 x 64 and 256 x 96);
// the scrolling captions' pieces follow, 256 x 16 each, two to a row: on
// texture 8, or texture 7 below the fixed captions for German captions 6 and 7.
struct CaptionTables {
    TelopPiece cap[kLanguages][kCaptions][kCaptionPieces];
    TexPiece rect[kLanguages][kTexPieces];
};
// Fills both tables at compile time from the piece counts, so a changed count moves the later
// pieces by itself. The texture pictures have to follow the same packing order.
constexpr CaptionTables make_caption_tables() {
    CaptionTables t{};
    for (int l = 0; l < kLanguages; l++) {
        // A negative piece number ends a caption's list; drawing stops at the first one.
        for (int c = 0; c < kCaptions; c++)
            for (int k = 0; k < kCaptionPieces; k++) t.cap[l][c][k] = {-1, 0, 0};
        t.cap[l][0][0] = {0, 0, kTexFixed};
        t.cap[l][1][0] = {1, 0, kTexFixed};
        t.rect[l][0] = {0, 0, 192, 64};
        t.rect[l][1] = {0, 64, 256, 96};
        // Piece numbers run on across both textures, while the slots are counted separately for
        // each, so either picture is packed from its own start.
        int piece = 2, on8 = 0, on7 = 0;
        for (int c = 2; c < kCaptions; c++) {
            const bool fixed_tex = l == kGerman && c >= 6;
            for (int k = 0; k < telop_piece_count[l][c - 2]; k++) {
                const int slot = fixed_tex ? on7++ : on8++;
                t.cap[l][c][k] = {s16(piece), s16(256 * k), fixed_tex ? kTexFixed : kTexScroll};
                // Even slots go left and odd ones right. Slot 3 on texture 8 lies at u 256, v 16;
                // slot 0 on texture 7 lies at v 160, where the second fixed caption ends (64 +
                // 96).
                t.rect[l][piece] = {u16(256 * (slot % 2)), u16((fixed_tex ? 160 : 0) + 16 * (slot / 2)), 256, 16};
                piece++;
            }
        }
    }
    return t;
}
constexpr CaptionTables kCaptionTables = make_caption_tables();

}  // namespace

const TelopPiece (&telop_data_tbl_tbl)[kLanguages][kCaptions][kCaptionPieces] = kCaptionTables.cap;
const TexPiece (&tex_data_tbl_tbl)[kLanguages][kTexPieces] = kCaptionTables.rect;

namespace {

const TelopPiece (&captions(s32 lang))[kCaptions][kCaptionPieces] { return kCaptionTables.cap[lang]; }
const TexPiece* pieces(s32 lang) { return kCaptionTables.rect[lang]; }
// A language outside the tables falls back to 0, which keeps the caption, rectangle and speed
// lookups in range.
s32 language() {
    const s32 l = Sys->language;
    return l >= 0 && l < kLanguages ? l : 0;
}

// ---- family 0E -----------------------------------------------------------------------------

constexpr int kLogoElems = 9;
// State that sort0E_main advances and sort0E_trans reads. sub is the step within the kind's own
// sequence, and alpha and scale hold one value per logo element.
struct Sort0EWork {
    u8 kind;       // 0 fixed caption, 1 scrolling caption, 2 title logo
    u8 sub;
    u8 caption;
    // Chooses where the logo elements stand: 0 at the start place, 1 on the way from start to end,
    // 2 at the end, 3 on the way to the menu place, 4 at the menu place. Modes 1 and 3 use t as
    // the blend.
    u8 pos_mode;   // 0 to 4
    f32 speed;
    f32 alpha[kLogoElems];
    f32 scale[kLogoElems];
    f32 t;
    f32 vspeed;
};
Sort0EWork& w0e(ObjWork* w) { return *family_of<Sort0EWork>(w); }

struct Sort0ERow {
    u8 kind, caption;
};
// Indexed by type. Types 2 to 7 are the scrolling captions in running order, and each of them but
// the last starts the type after it.
const Sort0ERow sort0E_data_tbl[9] = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 0}};
// Captions are placed in pixels, and the scrolling ones start at 645, just past the right edge at
// 640. The last row is the logo, in cockpit units.
const f32 sort0E_pos_tbl[9][3] = {{24, 35, 0},   {356, 132, 0}, {645, 195, 0}, {645, 195, 0}, {645, 195, 0},
                                  {645, 195, 0}, {645, 195, 0}, {645, 195, 0}, {0.0f, -0.147f, -0.2f}};
// Updates a scrolling caption lets pass before it starts the next one. The zero of type 7 is not
// counted down, since nothing follows it.
const s16 sort0E_wait_tbl[9] = {0, 0, 420, 180, 720, 780, 720, 0, 0};
const s8 sort0E_na_tbl[8] = {0, 0, 5, 2, 0, 7, 8, 9};
// Once its x is left of this, a scrolling caption is no longer drawn and can retire. From 645 that
// is 3150 pixels, about 926 updates at a speed of 3.4.
constexpr f32 kCaptionGone = -2505.0f;

const f32 sort0E_title_alphatbl[kLogoElems] = {0, 0, 0, 1, 1, 1, 0, 0, 0};
// Columns are the scale at the start, at the end place and at the menu place. Element 8 is the one
// that shrinks in, from 6 to 1.
const f32 sort0E_title_scale[kLogoElems][3] = {
    {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f},
    {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f}, {1.0f, 1.0f, 0.6377f}, {6.0f, 1.0f, 0.6377f}};
const f32 sort0E_title_start_pos[kLogoElems][3] = {{0, 0, 0}, {0, 0, 0},          {0, 0, 0},
                                                   {0, 0, 0.0005f}, {0, 0, 0.0005f}, {0, 0, 0.0005f},
                                                   {0, 0, 0}, {0, 0, 0.0005f},    {0, 0.2f, 0}};
const f32 sort0E_title_end_pos[kLogoElems][3] = {{0, 0, 0},          {0, 0, 0},          {0, 0, 0},
                                                 {0, 0, 0.0005f}, {0, 0, 0.0005f}, {0, 0, 0.0005f},
                                                 {0, 0, 0},          {0, 0, 0.0005f}, {0, 0, 0}};
// The menu place shares one x and y among all elements, but z stays that of the end place, which
// keeps their depth order.
f32 menu_pos(s32 e, s32 c) { return c == 0 ? 0.0469f : c == 1 ? -0.0312f : sort0E_title_end_pos[e][c]; }

// The nine logo models: textured quads on the title pack's pictures
// (Opening_texture words 0 to 2), in cockpit units.
constexpr f32 kPx = 0.1f / 598.9f, kPy = 0.1f / (0.47f * 598.9f);
struct LogoQuad {
    f32 hw, hh;   // half size in pixels
    s8 word;      // title pack picture
};
const LogoQuad title_quads[kLogoElems] = {{160, 40, 0}, {160, 40, 1}, {160, 40, 2}, {160, 40, 0}, {160, 40, 1},
                                          {160, 40, 2}, {170, 44, 0}, {170, 44, 1}, {170, 44, 2}};
CockMdlRecord TitleMdlRecords[kLogoElems];

// Writes four vertices of twelve floats per element, 192 bytes each, one element after another
// from EE_TITLE_MDL_DATA, and points the records at them. Has to run before the logo is drawn:
// until then the records' model is zero and sort0E_trans02 skips them.
void title_models_build() {
    u32 at = EE_TITLE_MDL_DATA;
    for (s32 e = 0; e < kLogoElems; e++) {
        const LogoQuad& q = title_quads[e];
        const u32 start = at;
        const f32 x0 = -q.hw * kPx, x1 = q.hw * kPx, y0 = -q.hh * kPy, y1 = q.hh * kPy;
        const f32 v[4][3] = {{x0, y1, 0}, {x1, y1, 0}, {x0, y0, 1}, {x1, y0, 1}};
        const f32 st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; i++) {
            const f32 f[12] = {v[i][0], v[i][1], 0.0f, i < 2 ? 32768.0f : 0.0f, 128, 128, 128, 128, st[i][0], st[i][1], 1.0f, 0};
            std::memcpy(ee_ptr(at), f, sizeof f);
            at += sizeof f;
        }
        CockMdlRecord& r = TitleMdlRecords[e];
        // Clears the whole record first, so fields not set below don't keep values from an earlier
        // build.
        r = CockMdlRecord{};
        r.count = 4;
        r.model = start;
        r.texture = (6 << 16) | q.word;
        r.alpha = 1;
        r.depth = 12;
    }
}

}  // namespace

const CockMdlRecord* const TitleMdlData[9] = {&TitleMdlRecords[0], &TitleMdlRecords[1], &TitleMdlRecords[2],
                                              &TitleMdlRecords[3], &TitleMdlRecords[4], &TitleMdlRecords[5],
                                              &TitleMdlRecords[6], &TitleMdlRecords[7], &TitleMdlRecords[8]};

// Draws the current language's pieces for one caption. x and y of the object are the top left
// corner in pixels, and alpha runs from 0 to 128.
void disp_texture_model(ObjWork* w, s32 alpha) {
    const s32 lang = language();
    const Sort0EWork& d = w0e(w);
    const TelopPiece* list = captions(lang)[d.caption % kCaptions];
    const TexPiece* rect = pieces(lang);
    // The draw record is given pointers to these, so they are static rather than on the stack,
    // with one slot per piece so that a later piece does not overwrite an earlier one.
    static u32 colour;
    static s32 vtx[kCaptionPieces][2][4];
    static u32 uv[kCaptionPieces][2];
    colour = 0x808080u | (u32(u8(alpha)) << 24);
    for (s32 k = 0; k < kCaptionPieces && list[k].piece >= 0; k++) {
        const TelopPiece& pc = list[k];
        const TexPiece& r = rect[pc.piece % kTexPieces];
        const u32 word = Opening_texture[pc.tex];
        const s32 left = s32(w->pos[0]) + pc.x;
        if (left < -299) continue;
        const s32 top = s32(w->pos[1]);
        const s32 right = left + r.w;
        // The fixed captions are shown at half their picture height: the 64-line picture takes 32
        // lines on the screen.
        const s32 bottom = top + (d.caption < 2 ? r.h / 2 : r.h);
        // Pieces wholly off the screen are skipped, but the loop goes on, because later pieces lie
        // further right and may be visible.
        if (!(left < 640 && right >= 0)) continue;
        const s32 v[2][4] = {{left, top, 0xFFFF14, 1}, {right, bottom, 0xFFFF14, 1}};
        std::memcpy(vtx[k], v, sizeof v);
        uv[k][0] = u32(r.u) | u32(r.v) << 16;
        // One less than the width and height, so the rectangle ends on the piece's own last texel
        // and not on its neighbour's first.
        uv[k][1] = u32(r.u + r.w - 1) | u32(r.v + r.h - 1) << 16;
        DrawParamRec& p = DrawParam;
        p.vertices = vtx[k];
        p.offset = nullptr;
        p.uvs = uv[k];
        p.colours = &colour;
        // Falls back to no texture when the word is zero or the address does not pass the check.
        p.texture = word && ee_ptr_checked(word, sizeof(VramW)) ? ee_as<VramW>(word) : nullptr;
        p.layer = Ot_Cockpit;
        p.depth = 13;
        p.alpha_mode = 1;
        DrawSprite2D2(&p);
    }
}

namespace {

// Alpha follows the timer that sort0E_main00 runs up to 120 and back: 60 gives 64, 120 gives 128.
void sort0E_trans00(ObjWork* w) { disp_texture_model(w, s32(u8(128 * w->timer[0] / 120))); }
void sort0E_trans01(ObjWork* w) { disp_texture_model(w, 128); }
// Draws the visible logo elements under the cockpit perspective, then sets the demo's perspective
// again for what follows.
void sort0E_trans02(ObjWork* w) {
    Sort0EWork& d = w0e(w);
    SetPerspective(1);
    for (s32 e = 0; e < kLogoElems; e++) {
        if (d.alpha[e] <= 0.0f) continue;
        // The object matrix is loaded afresh for each element because the move and scale below
        // would otherwise add up from one to the next.
        gLoadMatrix(w->mtx);
        gPushMatrix(nullptr);
        f32 at[3];
        for (int c = 0; c < 3; c++) {
            const f32 s = sort0E_title_start_pos[e][c], en = sort0E_title_end_pos[e][c], m = menu_pos(e, c);
            switch (d.pos_mode) {
            case 0: at[c] = s; break;
            case 1: at[c] = s + (en - s) * d.t; break;
            case 2: at[c] = en; break;
            case 3: at[c] = en + (m - en) * d.t; break;
            default: at[c] = m; break;
            }
        }
        gTranslate(at[0], at[1], at[2]);
        gScale(d.scale[e], d.scale[e], 1.0f);
        static f32 m[4][4];
        gGetMatrix(m);
        const f32 colour[4] = {128.0f, 128.0f, 128.0f, 128.0f * d.alpha[e]};
        if (TitleMdlData[e]->model) CockMdlPut(TitleMdlData[e], m, colour);
        gPopMatrix(1);
    }
    SetDemoPerspective(0);
}
const ObjFunc sort0E_trans_tbl[3] = {sort0E_trans00, sort0E_trans01, sort0E_trans02};
void sort0E_trans(ObjWork* w) { sort0E_trans_tbl[w0e(w).kind % 3](w); }

// Fades in over 120 updates, holds for 60, fades out over 120 and then goes to phase 2. timer[0]
// is both the clock and the source of the alpha.
void sort0E_main00(ObjWork* w) {
    Sort0EWork& d = w0e(w);
    s16& a = w->timer[0];
    s16& b = w->timer[1];
    switch (d.sub) {
    case 0:
        d.sub = 1;
        a = 0;
        b = 60;
        break;
    case 1:
        if (++a >= 120) d.sub = 2;
        break;
    case 2:
        if (--b <= 0) d.sub = 3;
        break;
    default:
        if (--a <= 0) w->phase = 2;
        break;
    }
    w->trans_req = 1;
}

// Starts the next table row as a new object. If no work can be had, nothing is started and the
// captions end there, as each is started by the one before.
void spawn_next_caption(ObjWork* w) {
    ObjWork* n = PulWork(1, 19, 1);
    if (!n) return;
    n->alive++;
    n->kind = OBJ_SET;
    n->number = 0x0e;
    n->move = Sort0EMove;
    n->type = u8(w->type + 1);
    n->root = n;
    n->root_slot = 0x0e;
    n->root_kind = OBJ_SET;
    n->team = 0xff;
}

// Scrolls left at the language's speed and counts down to the next caption at the same time, so
// two can be on the screen together. The countdown begins in the same update that sets it.
void sort0E_main01(ObjWork* w) {
    Sort0EWork& d = w0e(w);
    s16& a = w->timer[0];
    if (d.sub == 0) {
        d.sub = 1;
        a = sort0E_wait_tbl[w->type % 9];
        // The last caption goes straight to the state after the hand-over, so it starts no
        // successor and is free to retire.
        if (d.caption == 7) d.sub = 2;
        const s8 na = sort0E_na_tbl[d.caption % 8];
        if (na) CpSnd_stream_mono_req(nr_str_tbl, 0, 0, na);
    }
    if (d.sub == 1 && --a <= 0) {
        d.sub = 2;
        spawn_next_caption(w);
    }
    w->pos[0] -= d.speed;
    // Also waits for sub 2: a caption that retired before its hand-over would break the chain.
    if (w->pos[0] < kCaptionGone && d.sub == 2) w->phase = 2;
    if (w->pos[0] > kCaptionGone) w->trans_req = 1;
}

// Runs the logo sequence: it rises into place, its elements are cross-faded in, the last ones come
// in at speed, and it finally shrinks to the menu place. a and b are the object's timers, used as
// counters by several steps.
void sort0E_main02(ObjWork* w) {
    Sort0EWork& d = w0e(w);
    s16& a = w->timer[0];
    s16& b = w->timer[1];
    // The incoming element rises over the whole time, while the outgoing one stays as it was until
    // halfway and then falls twice as fast. At f 0.75 they stand at 0.75 and 0.5, so there is no
    // gap in between.
    auto fade = [&](f32 f, s32 in, s32 out) {
        d.alpha[in] = f;
        if (f >= 0.5f) d.alpha[out] = 1.0f - 2.0f * (f - 0.5f);
    };
    // The build-up (sub-steps 0 to 6) goes on into the next sub-step in the
    // frame of a change; from the completed logo on each sub-step keeps its
    // own frames (50 to the first signal, 232 to the second, 68 to the menu
    // place).
    bool again = true;
    while (again) {
        again = false;
        switch (d.sub) {
        case 0:
            d.sub = 1;
            d.t = 0.0f;
            d.pos_mode = 0;
            d.vspeed = 0.0006f;
            a = 185;
            for (s32 e = 0; e < kLogoElems; e++) {
                d.alpha[e] = sort0E_title_alphatbl[e];
                d.scale[e] = sort0E_title_scale[e][0];
            }
            again = true;
            break;
        case 1:
            w->pos[1] += d.vspeed;
            if (w->pos[1] > 0.0f) w->pos[1] = 0.0f;
            // Signals after 185 updates, while the logo is still rising: at 0.0006 per update it
            // needs about 245 to climb from -0.147 to 0. sort02_main02 waits on the same byte.
            if (--a == 0) {
                d.sub = 2;
                DemoRNO[2] = 1;
                KX_TRACE("opening: title logo signals the script");
            }
            break;
        case 2:
            w->pos[1] += d.vspeed;
            if (w->pos[1] >= 0.0f) {
                d.sub = 3;
                d.vspeed = 0.0f;
                a = 140;
                again = true;
            }
            break;
        case 3: {
            const f32 f = 1.0f - f32(a) / 140.0f;
            fade(f, 0, 3);
            if (--a == 0) {
                // The last f is 139/140, since the counter is read before it drops, so the exact
                // end values are written here.
                d.alpha[0] = 1.0f;
                d.alpha[3] = 0.0f;
                d.sub = 4;
                a = 120;
                b = 110;
                again = true;
            }
            break;
        }
        case 4: {
            fade(1.0f - f32(a) / 120.0f, 1, 4);
            // The second cross-fade starts ten updates after the first and has its own counter. b
            // is still at 2 when a runs out, and the lines below then finish both fades together.
            if (a < 110) {
                fade(1.0f - f32(b) / 110.0f, 2, 5);
                if (b > 0) b--;
            }
            if (--a == 0) {
                d.alpha[1] = d.alpha[2] = 1.0f;
                d.alpha[4] = d.alpha[5] = 0.0f;
                d.sub = 5;
                a = 60;
                again = true;
            }
            break;
        }
        case 5:
            if (--a == 0) {
                d.sub = 6;
                a = 2;
                again = true;
            }
            break;
        case 6:
            // Element 7 comes up within two updates, and step 7 then fades it out again under
            // elements 6 and 8.
            d.alpha[7] = 1.0f - f32(a) / 2.0f;
            if (--a == 0) {
                d.alpha[7] = 1.0f;
                d.sub = 7;
                a = 20;
                d.pos_mode = 1;
                again = true;
            }
            break;
        case 7: {
            const f32 f = 1.0f - f32(a) / 20.0f;
            // One value drives both the alpha and the blend, so elements 6 and 8 appear while they
            // move and while element 8 shrinks from 6 to 1.
            d.alpha[6] = d.alpha[8] = d.t = f;
            if (f >= 0.5f) d.alpha[7] = 1.0f - 2.0f * (f - 0.5f);
            for (s32 e = 0; e < kLogoElems; e++)
                d.scale[e] = sort0E_title_scale[e][0] + d.t * (sort0E_title_scale[e][1] - sort0E_title_scale[e][0]);
            if (--a == 0) {
                d.sub = 8;
                d.alpha[6] = d.alpha[8] = 1.0f;
                d.alpha[7] = 0.0f;
                d.t = 1.0f;
                CpSnd_open_se(&pl_work(0)->obj, 10);
                d.pos_mode = 2;
                // Both counters run through step 8. b still has 20 left when a reaches its end,
                // and that is the length of step 9.
                a = 50;
                b = 70;
                for (s32 e = 0; e < kLogoElems; e++) d.scale[e] = sort0E_title_scale[e][1];
            }
            break;
        }
        case 8:
            b--;
            if (--a == 0) {
                d.sub = 9;
                DemoRNO[7] = 1;
                a = 232;
                KX_TRACE("opening: title logo built");
            }
            break;
        case 9:
            // a was set to 232 at the signal and keeps counting here. Twenty updates go by in this
            // step, which leaves 212 for step 10, so the second signal comes 232 after the first.
            a--;
            if (--b == 0) {
                d.sub = 10;
                d.pos_mode = 2;
            }
            break;
        case 10:
            if (--a == 0) {
                d.sub = 11;
                DemoRNO[7] = 2;
                a = 48;
            }
            break;
        case 11:
            if (--a == 0) {
                d.sub = 12;
                a = 20;
                d.pos_mode = 3;
            }
            break;
        case 12:
            d.t = 1.0f - f32(a) / 20.0f;
            for (s32 e = 0; e < kLogoElems; e++)
                d.scale[e] = sort0E_title_scale[e][1] + d.t * (sort0E_title_scale[e][2] - sort0E_title_scale[e][1]);
            if (--a == 0) {
                d.sub = 13;
                d.t = 1.0f;
                d.pos_mode = 4;
                for (s32 e = 0; e < kLogoElems; e++) d.scale[e] = sort0E_title_scale[e][2];
            }
            break;
        // Step 13 has no case: the logo stays at the menu place.
        default: break;
        }
    }
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

const ObjFunc sort0E_main_tbl[3] = {sort0E_main00, sort0E_main01, sort0E_main02};
void sort0E_main(ObjWork* w) { sort0E_main_tbl[w0e(w).kind % 3](w); }

// Clears the family state, so sub starts at 0, then fills it from the type's row. The logo's quads
// are built before the first update.
void sort0E_init(ObjWork* w) {
    Sort0EWork& d = w0e(w);
    const s32 t = w->type % 9;
    std::memset(&d, 0, sizeof d);
    w->phase = 1;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->trans = sort0E_trans;
    d.kind = sort0E_data_tbl[t].kind;
    d.caption = sort0E_data_tbl[t].caption;
    for (int c = 0; c < 3; c++) w->pos[c] = sort0E_pos_tbl[t][c];
    d.speed = telop_speed[language()];
    if (d.kind == 2) {
        title_models_build();
        KX_TRACE("opening: title logo spawned");
    }
    sort0E_main(w);
}

const SortFn sort0E_jmp_tbl[4] = {sort0E_init, sort0E_main, sort_die, sort_erase};

}  // namespace

void Sort0EMove(ObjWork* w) { sort_phase(w, sort0E_jmp_tbl); }

// ---- family 11 -----------------------------------------------------------------------------

namespace {

// A list is sorted by frame and ends with kEnd. Its first key sets time zero, so a list starting
// at 178 gives that key at frame 0. Angles are in degrees.
struct Key {
    s32 frame;
    f32 value;
};
constexpr Key kEnd = {-1, 0.0f};
const Key t0x[] = {{178, 24.4f}, {189, 24.5084f}, {300, 66.18f}, kEnd};
const Key t0y[] = {{178, 15.2f}, {189, 15.6835f}, {198, 15.2964f}, {300, -7.5229f}, kEnd};
const Key t0z[] = {{178, 4.0f}, {189, 4.0f}, {300, 12.7865f}, kEnd};
const Key t0ax[] = {{178, -16.0f}, {197, -16.0f}, {229, 20.7454f}, {300, 20.7454f}, kEnd};
const Key t0ay[] = {{178, 0.0f}, {197, 0.0f}, {229, -218.9075f}, {300, -218.9075f}, kEnd};
const Key t0az[] = {{178, 0.0f}, {197, 0.0f}, {229, 733.3816f}, {300, 733.3816f}, kEnd};
const Key t1ax[] = {{0, 0.0f},     {15, 14.0932f},  {78, 11.3645f}, {146, 19.1788f},
                    {209, 15.3128f}, {262, 19.4402f}, {320, 17.82f},  kEnd};
const Key t2ax[] = {{0, 0.0f},     {16, -8.5944f},   {36, 5.1566f}, {80, 1.7189f}, {106, -5.1566f},
                    {153, 2.5326f}, {194, -1.9781f}, {264, 0.0f},   kEnd};
const Key t3ax[] = {{0, 0.0f}, {16, -7.4485f}, {36, 7.4485f}, {80, -1.7189f}, kEnd};
const Key t4z[] = {{0, 0.1275f},   {19, -0.3524f}, {45, 0.1555f},  {69, 0.2955f},  {108, -0.1524f}, {135, -0.0561f},
                   {165, 0.3635f}, {182, 0.3447f}, {210, 0.0369f}, {228, 0.0994f}, {260, 0.3475f},  kEnd};
const Key t5z[] = {{0, -0.0553f},  {19, -0.4153f}, {45, 0.1447f},   {66, 0.2847f},
                   {108, -0.2753f}, {161, 0.468f},  {194, -0.0953f}, {250, 0.2369f}, kEnd};
const Key t6z[] = {{0, -0.0927f},  {19, -0.4127f}, {45, 0.2073f},   {66, 0.3273f},   {108, -0.2247f},
                   {140, -0.149f}, {160, 0.3474f}, {209, -0.1727f}, {228, -0.0982f}, {253, 0.0873f}, kEnd};
// A null channel reads as 0.
struct Track {
    const Key* ch[6];   // x, y, z, angle x, y, z
};
const Track track0 = {{t0x, t0y, t0z, t0ax, t0ay, t0az}};
const Track track1 = {{nullptr, nullptr, nullptr, t1ax, nullptr, nullptr}};
const Track track2 = {{nullptr, nullptr, nullptr, t2ax, nullptr, nullptr}};
const Track track3 = {{nullptr, nullptr, nullptr, t3ax, nullptr, nullptr}};
const Track track4 = {{nullptr, nullptr, t4z, nullptr, nullptr, nullptr}};
const Track track5 = {{nullptr, nullptr, t5z, nullptr, nullptr, nullptr}};
const Track track6 = {{nullptr, nullptr, t6z, nullptr, nullptr, nullptr}};
// Eight slots to match the mask in sort_mot_get; the last one is empty and gives zeros.
const Track* const sort11_mot_tbl[8] = {&track0, &track1, &track2, &track3, &track4, &track5, &track6, nullptr};

f32 channel_value(const Key* k, s32 f) {
    if (!k) return 0.0f;
    const s32 f0 = k[0].frame;
    const Key* n = &k[1];
    // Moves on while the next key is at or before f, counted from the first key. With t0x and f 11
    // the key at 189 is reached, since 10 is less than 11. The compare is unsigned, so a negative
    // f would run through to the last key.
    while (n->frame != -1 && u32(n->frame - f0 - 1) < u32(f)) {
        k = n;
        n++;
    }
    // Past the last key its value is held.
    if (n->frame == -1) return k->value;
    // For t0x at f 50 the keys are 189 and 300: 39 of 111 frames have passed, which gives about
    // 39.15.
    return k->value + (n->value - k->value) * f32(f - (k->frame - f0)) / f32(n->frame - k->frame);
}

struct Sort11Row {
    s8 kind, model;
    s16 heading;
    f32 pos[3];
};
const Sort11Row init_data[6] = {{0, 13, 0, {0, 5, 0}},          {1, 12, -3276, {12, 5, 3}},
                                {2, 12, -1819, {17, 5, 4.4f}},  {1, 12, -32768, {24.8f, 5, -3.1f}},
                                {1, 12, 0, {23.8f, 5, 7}},      {2, 12, 1456, {33.3f, 5, 3.8f}}};
// Updates that types 1 to 5 stand in their first pose before their tracks start, which keeps the
// figures out of step with each other.
const u8 sort11_delay[5] = {22, 32, 49, 51, 58};
constexpr f32 kField = 968.0f;

// Sets the object's own place and heading first and the track's movement inside it. The result is
// kept in w->mtx, from which type04_init takes the place of each puff; sort11_main00 itself builds
// no matrix.
void sort11_trans00(ObjWork* w) {
    if (!sort_object_list(w)) return;
    f32 pos[3];
    s32 ang[3];
    sort_mot_get(0, w->timer[0], pos, ang);
    gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAZ(w->ang[2]);
    gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
    gTranslate(pos[0], pos[1], pos[2]);
    gRotateAZ(ang[2]);
    gRotateAY(ang[1]);
    gRotateAX(ang[0]);
    gGetMatrix(w->mtx);
    sort_put_object(w, 3);
}

// One part step of a figure: offset, track position, track angles, draw.
void figure_part(ObjWork* w, s32 part, s32 track) {
    f32 pos[3];
    s32 ang[3];
    sort_mot_get(track, w->timer[0], pos, ang);
    const f32* o = sort_part_offset(w, part);
    gTranslate(o[0], o[1], o[2]);
    gTranslate(pos[0], pos[1], pos[2]);
    gRotateAZ(ang[2]);
    gRotateAY(ang[1]);
    gRotateAX(ang[0]);
    sort_put_object(w, part);
}

// Parts p7 and p3 hang from p2, and p4, p5 and p6 hang from p3. Each branch starts from the pushed
// matrix of its parent, so changing the order of the push and restore calls would hang a part on
// the wrong one.
void figure(ObjWork* w, s32 first) {
    if (!sort_object_list(w)) return;
    // Kind 1: parts 2, 7, 3, 4, 5, 6; kind 2: 9, 14, 10, 11, 12, 13.
    const s32 p2 = first, p7 = first + 5, p3 = first + 1, p4 = first + 2, p5 = first + 3, p6 = first + 4;
    gLoadMatrix(w->mtx);
    figure_part(w, p2, 1);
    gPushMatrix(nullptr);
    figure_part(w, p7, 6);
    gGetPushedMatrix(nullptr);
    gPopMatrix(1);
    figure_part(w, p3, 2);
    gPushMatrix(nullptr);
    figure_part(w, p4, 3);
    gGetPushedMatrix(nullptr);
    figure_part(w, p5, 4);
    gGetPushedMatrix(nullptr);
    figure_part(w, p6, 5);
    gPopMatrix(1);
}
void sort11_trans01(ObjWork* w) { figure(w, 2); }
void sort11_trans02(ObjWork* w) { figure(w, 9); }

void sort11_main00(ObjWork* w) {
    // Stops at 32767, as one more would wrap the s16 to a negative frame.
    if (w->timer[0] < 32767) w->timer[0]++;
    if (w->timer[0] == 15 && w->timer[1] == 0) {
        // Marks the trail as started. One emitter is enough, since each puff starts the next
        // itself.
        w->timer[1] = 1;
        Sort12Set2(w, 4, 0);
    }
}
// Counts the delay down first and runs the track clock after it.
void sort11_main01(ObjWork* w) {
    if (w->timer[1] != 0) w->timer[1]--;
    else if (w->timer[0] < 32767) w->timer[0]++;
    WkMakeMatZYX(w, nullptr);
}
void sort11_main(ObjWork* w) {
    if (w->step == 0) sort11_main00(w);
    else sort11_main01(w);
    w->trans_req = 1;
}
void sort11_init(ObjWork* w) {
    const Sort11Row& r = init_data[w->type % 6];
    w->phase = 1;
    w->pos[0] = r.pos[0] + kField;
    w->pos[1] = r.pos[1];
    w->pos[2] = r.pos[2] + kField;
    w->ang[0] = w->ang[2] = 0;
    w->ang[1] = r.heading;
    // step holds the kind from here on and selects the update in sort11_main.
    w->step = u8(r.kind);
    sort_bind(w, r.model, 0);
    if (r.kind == 0) {
        // The update at the end of init raises this to 0 before anything is drawn, so the first
        // frame drawn is frame 0.
        w->timer[0] = -1;
        w->timer[1] = 0;
        w->trans = sort11_trans00;
    } else {
        w->timer[0] = 0;
        w->timer[1] = sort11_delay[(w->type - 1) % 5];
        w->trans = r.kind == 1 ? sort11_trans01 : sort11_trans02;
    }
    sort11_main(w);
}
const SortFn sort11_jmp_tbl[4] = {sort11_init, sort11_main, sort_die, sort_erase};

}  // namespace

// Returns position and angles of a track at a frame, zeros for the empty track.
void sort_mot_get(s32 track, s32 frame, f32* pos, s32* ang) {
    const Track* t = sort11_mot_tbl[track & 7];
    for (int c = 0; c < 3; c++) {
        pos[c] = t ? channel_value(t->ch[c], frame) : 0.0f;
        // 182.04445 is 65536 / 360. The s16 cast drops full turns after the blend, so the spin
        // itself is kept: 733.3816 degrees is 133508 units and comes out as 2436, or 13.38
        // degrees.
        ang[c] = t ? s32(s16(s32(channel_value(t->ch[3 + c], frame) * 182.04445f))) : 0;
    }
}

void Sort11Move(ObjWork* w) { sort_phase(w, sort11_jmp_tbl); }

// ---- family 12 -----------------------------------------------------------------------------

namespace {

struct Sort12Work {
    Sort12Char ch[kSort12Chars];
    // Live entries in ch. It has to change together with a slot's kind, because sort12_local_move
    // takes 0 as the end of the emitter.
    u8 count;
};
Sort12Work& w12(ObjWork* w) { return *family_of<Sort12Work>(w); }

const f32 sort12_char_size[5][2] = {{24, 24}, {2, 2}, {2, 2}, {8, 18}, {8, 18}};
// The point of the cell that sits on the position. Glyphs 3 and 4 share one picture and differ
// here: one hangs from y 0, the other from y 18.
const f32 sort12_char_center[5][2] = {{12, 12}, {1, 1}, {1, 1}, {4, 0}, {4, 18}};
const u16 sort12_char_uv[5][4] = {
    {129, 65, 190, 126}, {193, 65, 222, 94}, {193, 97, 222, 126}, {225, 65, 254, 126}, {225, 65, 254, 126}};
// Maps the index that callers pass to a glyph, which then selects the size, centre and uv rows.
const s8 sort12_char_cg[7] = {0, 1, 2, 3, 4, 1, 2};

struct SKey {
    s32 frame;
    f32 x, y;
};
struct AKey {
    s32 frame;
    f32 a;
};
const SKey sc0[] = {{0, 1.5f, 1.5f}, {240, 3, 3}, {-1, 0, 0}};
const SKey sc1[] = {{0, 0.5f, 0.5f}, {50, 1.5f, 1.5f}, {-1, 0, 0}};
const SKey sc2[] = {{0, 1, 0}, {90, 1.5f, 1.5f}, {-1, 0, 0}};
const SKey sc3[] = {{0, 1, 0}, {30, 1.2f, 0.6f}, {120, 1.5f, 1}, {-1, 0, 0}};
// The last alpha key sets how long a particle lives: 240, 50, 90 and 120 updates for programs 0 to
// 3. The scale list of the same program ends on the same frame.
const AKey al0[] = {{0, 1}, {11, 1}, {240, 0}, {-1, 0}};
const AKey al1[] = {{0, 1}, {11, 1}, {50, 0}, {-1, 0}};
const AKey al2[] = {{0, 1}, {11, 1}, {90, 0}, {-1, 0}};
const AKey al3[] = {{0, 1}, {61, 1}, {120, 0}, {-1, 0}};
const SKey* const sort12_char_scale[4] = {sc0, sc1, sc2, sc3};
const AKey* const sort12_char_alpha[4] = {al0, al1, al2, al3};

const f32 sort12_char_ofs[11][4] = {{-5, 0, 0, 0},  {0, 0, 0, 0},  {5, 0, 0, 0}, {0.32f, -7.1179f, 1.002f, 0},
                                    {0, 0, 0, 0},   {6, 0, -5, 0}, {4, 0, -2, 0}, {2, 0, 1, 0},
                                    {0, 0, 4, 0},   {-3, 0, 8, 0}, {0, 0, 0, 0}};
// Distance covered over the time that sort12_trans divides by for the kind, not per update.
// Indexed by path, like the offsets above.
const f32 sort12_char_move[11][4] = {{0, 200, 0, 0}, {0, 200, 0, 0}, {0, 200, 0, 0}, {0, 5, 0, 0},
                                     {-10, 0, 0, 0}, {21, 0, -5, 0}, {20, 0, 1, 0},  {18, 0, 4, 0},
                                     {16, 0, 7, 0},  {11, 0, 8, 0},  {0, 0, 0, 0}};
const f32 type00_type_pos[6][3] = {{675, -20, 899}, {822, -40, 592}, {775, -24, 823},
                                   {718, -24, 697}, {443, -24, 729}, {982, -24, 830}};
// Sways between -1 and 1; callers add 1 to get glyph indices 0 to 2.
const s8 type00_type_cnt[16] = {0, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, -1, 0, 1};
const f32 type02_type_vec[3] = {5, 0, 0};

// The low four bits of type are the kind. Kind 0 uses the bits above them to pick its place.
s32 kind_of(const ObjWork* w) { return w->type & 15; }

// Takes the first free slot, one whose kind is -1. When all are in use nothing is added and the
// caller is not told.
void sort12_local_init(ObjWork* w, s32 glyph_index, s32 program, s32 path) {
    Sort12Work& d = w12(w);
    for (Sort12Char& c : d.ch) {
        if (c.kind != -1) continue;
        c.kind = s8(kind_of(w));
        c.glyph = sort12_char_cg[glyph_index % 7];
        c.program = s8(program);
        c.path = s8(path);
        c.scale_key = c.alpha_key = 0;
        c.age = 0;
        const s32 k = kind_of(w);
        c.spin = (k == 1 || k == 4) ? s8(Random() & 3) : 0;
        d.count++;
        return;
    }
}

// Each key index points at the key being approached. It moves on when the age passes that key, and
// reaching the end of the alpha list frees the slot: with program 1 that happens at age 51.
void age_char(Sort12Work& d, Sort12Char& c) {
    c.age++;
    const SKey* s = sort12_char_scale[c.program & 3];
    if (s[c.scale_key].frame >= 0 && s[c.scale_key].frame < c.age) c.scale_key++;
    const AKey* a = sort12_char_alpha[c.program & 3];
    if (a[c.alpha_key].frame >= 0 && a[c.alpha_key].frame < c.age) c.alpha_key++;
    if (a[c.alpha_key].frame == -1) {
        c.kind = -1;
        d.count--;
    }
}

// Ages all live particles and returns 1 when none is left, which the callers take as the sign to
// finish.
s32 sort12_local_move(ObjWork* w) {
    Sort12Work& d = w12(w);
    for (Sort12Char& c : d.ch)
        if (c.kind != -1) age_char(d, c);
    return d.count == 0 ? 1 : 0;
}

// Must run before the first sort12_local_init, because slots count as free by the -1 written here.
void clear_chars(ObjWork* w) {
    Sort12Work& d = w12(w);
    for (Sort12Char& c : d.ch) c = {-1, 0, 0, 0, 0, 0, 0, 0};
    d.count = 0;
}

// The first three rows of the matrix are the axes and the fourth is the position, so this turns v
// and then moves it.
void apply(const f32 (*m)[4], const f32* v, f32* out) {
    for (int i = 0; i < 3; i++) out[i] = m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2] + m[3][i];
    out[3] = 1.0f;
}

// Works out each particle's scale, alpha, colour and place from its age alone, so drawing leaves
// the emitter's state unchanged.
void sort12_trans(ObjWork* w) {
    Sort12Work& d = w12(w);
    static u32 colour[kSort12Chars];
    static f32 at[kSort12Chars][4];
    static f32 mtx[kSort12Chars][4][4];
    DrawParamRec& p = DrawParam;
    for (s32 i = 0; i < kSort12Chars; i++) {
        const Sort12Char& c = d.ch[i];
        if (c.kind == -1) continue;
        const s32 g = c.glyph % 5;
        efct_draw_begin(0, 1);
        const u32 t = Opening_texture[5];
        p.texture = t && ee_ptr_checked(t, sizeof(VramW)) ? ee_as<VramW>(t) : nullptr;
        efct_draw_cell(sort12_char_size[g], sort12_char_center[g], sort12_char_uv[g]);
        p.rotation = Angle2RadianClamp(c.spin * 4096);
        f32 sx, sy, a;
        {
            const SKey* s = sort12_char_scale[c.program & 3];
            const SKey& k = s[c.scale_key];
            // At the first key or the end mark there is nothing to blend from, so the key's own
            // value is used. Otherwise the value lies between the previous key and this one:
            // program 0 at age 120 has a scale of 2.25.
            if (c.scale_key == 0 || k.frame == 0 || k.frame < 0) {
                sx = k.x;
                sy = k.y;
            } else {
                const SKey& q = s[c.scale_key - 1];
                const f32 f = f32(c.age - q.frame) / f32(k.frame - q.frame);
                sx = q.x + f * (k.x - q.x);
                sy = q.y + f * (k.y - q.y);
            }
            const AKey* al = sort12_char_alpha[c.program & 3];
            const AKey& ka = al[c.alpha_key];
            if (c.alpha_key == 0 || ka.frame == 0 || ka.frame < 0) a = ka.a;
            else {
                const AKey& q = al[c.alpha_key - 1];
                a = q.a + f32(c.age - q.frame) * (ka.a - q.a) / f32(ka.frame - q.frame);
            }
        }
        p.scale[0] = sx;
        p.scale[1] = sy;
        u32 rgb = 0x808080u;
        const f32* ofs = sort12_char_ofs[c.path % 11];
        const f32* mv = sort12_char_move[c.path % 11];
        switch (c.kind) {
        case 0: {
            // Darkens from 64 to 0 over the life; at age 120 the grey is 32.
            const u32 v = u32(s32(64.0f - 64.0f * f32(c.age) / 240.0f)) & 0xff;
            rgb = v | v << 8 | v << 16;
            const s32 r = s32(f32(c.age) * 182.0444f);
            // Turns one degree per update, with odd slots going the other way. Replaces the
            // rotation set from spin above.
            p.rotation = Angle2RadianClamp(i & 1 ? -r : r);
            for (int k = 0; k < 3; k++) at[i][k] = w->pos[k] + ofs[k] + mv[k] * f32(c.age) / 240.0f;
            at[i][3] = 1.0f;
            break;
        }
        case 1:
            // Adds no offset, because type01_init has already worked it into the position.
            for (int k = 0; k < 3; k++) at[i][k] = w->pos[k] + mv[k] * f32(c.age) / 50.0f;
            at[i][3] = 1.0f;
            break;
        case 2: {
            // Divides by 45 although the program lasts 90 updates, so a streak covers twice the
            // table distance, in the space of the matrix saved at its start.
            const f32 v[3] = {mv[0] * f32(c.age) / 45.0f, mv[1] * f32(c.age) / 45.0f, mv[2] * f32(c.age) / 45.0f};
            apply(w->mtx, v, at[i]);
            break;
        }
        case 3: {
            const f32 v[3] = {ofs[0] + mv[0] * f32(c.age) / 120.0f, ofs[1] + mv[1] * f32(c.age) / 120.0f,
                              ofs[2] + mv[2] * f32(c.age) / 120.0f};
            apply(w->mtx, v, at[i]);
            break;
        }
        default:
            for (int k = 0; k < 3; k++) at[i][k] = w->pos[k];
            at[i][3] = 1.0f;
            break;
        }
        colour[i] = rgb | u32(efct_alpha(a)) << 24;
        p.colours = &colour[i];
        if (c.kind == 2) {
            const f32* eye = CameraWork[0].eye;
            gUnitMatrix();
            gTranslate(at[i][0], at[i][1], at[i][2]);
            // Turns about the vertical axis alone, so the streak faces the camera but stays
            // upright. The scale goes into the matrix here because the rectangle is drawn through
            // it.
            gRotateAY(gArcTan2(at[i][0] - eye[0], at[i][2] - eye[2]));
            gScale(sx, sy, 1.0f);
            gGetMatrix(mtx[i]);
            p.matrix = mtx[i];
            p.orientation = 0;
            DrawRectangle3D(&p);
        } else {
            p.vertices = at[i];
            DrawSprite3D(&p);
        }
    }
}

PlWork* unit0() { return pl_work(0); }

// Kind 0: puffs from a fixed place, pre-rolled 240 updates.
void type00_main(ObjWork* w) {
    if (sort12_local_move(w)) {
        w->phase = 2;
        return;
    }
    w->timer[0]++;
    // One puff every 15 updates with a life of 240 keeps 16 or 17 alive at a time, so the emitter
    // doesn't run empty. With fewer slots than that, puffs would be left out.
    if (w->timer[0] % 15 == 0) {
        w->timer[1] = s16((w->timer[1] + 1) & 15);
        sort12_local_init(w, type00_type_cnt[w->timer[1]] + 1, 0, 0);
    }
    w->trans_req = 1;
}
void type00_init(ObjWork* w) {
    w->trans = sort12_trans;
    w->phase = 1;
    w->timer[0] = 0;
    // A random start in the glyph cycle makes emitters at different places look unlike.
    w->timer[1] = s16(Random() & 15);
    const f32* p = type00_type_pos[(w->type >> 4) % 6];
    for (int k = 0; k < 3; k++) w->pos[k] = p[k];
    w->pos[3] = 1.0f;
    clear_chars(w);
    sort12_local_init(w, type00_type_cnt[w->timer[1]] + 1, 0, 0);
    // Runs a whole life ahead so that the column already stands at full height when it is first
    // drawn.
    for (s32 n = 0; n < 240; n++) type00_main(w);
    w->trans_req = 1;
}

// Kind 1: a rising stream from unit 0's bone 10.
void type01_init(ObjWork* w) {
    w->trans = sort12_trans;
    w->phase = 1;
    w->timer[0] = w->timer[1] = 0;
    w->param[0] = 0;
    clear_chars(w);
    sort12_local_init(w, 1, 1, 3);
    // The bone's position is taken once. The particle then rises from there and doesn't follow the
    // unit.
    apply(unit0()->parts_mtx[10], sort12_char_ofs[3], w->pos);
    w->trans_req = 1;
}
void type01_main(ObjWork* w) {
    Sort12Work& d = w12(w);
    // Ages slot 0 alone, as this kind puts one particle in each object.
    if (d.ch[0].kind != -1) age_char(d, d.ch[0]);
    if (d.ch[0].kind == -1) {
        w->phase = 2;
        return;
    }
    w->timer[0]++;
    // Passes the stream on after three updates, long before this particle ends at 51, so several
    // objects overlap. If no work is free, the stream stops.
    if (w->timer[0] == 3) {
        w->timer[1] = 1;
        Sort12Set2(w->parent, 1, w->param[0] ^ 1);
    }
    w->trans_req = 1;
}

// Kind 2: streaks beside unit 0 while its motion is early.
void type02_init(ObjWork* w) {
    w->trans = sort12_trans;
    PlWork* u = unit0();
    w->phase = 1;
    w->timer[0] = 0;
    clear_chars(w);
    sort12_local_init(w, 3, 2, 4);
    const f32(*b1)[4] = u->parts_mtx[1];
    const f32 r[3] = {b1[0][0] * type02_type_vec[0] + b1[1][0] * type02_type_vec[1] + b1[2][0] * type02_type_vec[2],
                      0.0f,
                      b1[0][2] * type02_type_vec[0] + b1[1][2] * type02_type_vec[1] + b1[2][2] * type02_type_vec[2]};
    w->pos[0] = u->parts_mtx[15][3][0] + r[0];
    w->pos[1] = u->parts_mtx[0][3][1];
    w->pos[2] = u->parts_mtx[15][3][2] + r[2];
    w->pos[3] = 1.0f;
    std::memcpy(w->mtx, b1, sizeof w->mtx);
    // Follows the copy, which brought the bone's own position with it. The axes stay those of the
    // bone, so the streak flies the way the unit faced at this moment.
    for (int k = 0; k < 3; k++) w->mtx[3][k] = w->pos[k];
    w->trans_req = 1;
}
void type02_main(ObjWork* w) {
    if (sort12_local_move(w)) {
        w->phase = 2;
        return;
    }
    w->timer[0]++;
    // Starts one successor, on a multiple of three updates, as long as unit 0's key time has not
    // passed 66. After that no more are started and the stream dies out.
    if (w->timer[0] % 3 == 0 && w->timer[1] == 0 && unit0()->mot_l.key_time <= 66.0f) {
        w->timer[1] = 1;
        Sort12Set2(w->parent, 2, 0);
    }
    w->trans_req = 1;
}

// Kind 3: a fan of five streaks.
void type03_init(ObjWork* w) {
    w->trans = sort12_trans;
    PlWork* u = unit0();
    w->phase = 1;
    w->step = 0;
    w->timer[0] = w->timer[1] = 0;
    clear_chars(w);
    sort12_local_init(w, 4, 3, 5);
    // Counts the streaks made so far and so gives the next path. Paths 5 to 9 are the five
    // directions of the fan.
    w->timer[1] = 1;
    w->pos[0] = u->parts_mtx[1][3][0];
    w->pos[1] = u->parts_mtx[0][3][1];
    w->pos[2] = u->parts_mtx[1][3][2];
    w->pos[3] = 1.0f;
    std::memcpy(w->mtx, u->parts_mtx[1], sizeof w->mtx);
    for (int k = 0; k < 3; k++) w->mtx[3][k] = w->pos[k];
    w->trans_req = 1;
}
void type03_main(ObjWork* w) {
    if (sort12_local_move(w)) {
        w->phase = 2;
        return;
    }
    w->timer[0]++;
    if (w->timer[0] % 10 == 0 && w->step == 0) {
        // A further streak every ten updates, on paths 6 to 9; step then closes the fan, and the
        // object lives on until its last streak is gone.
        sort12_local_init(w, 4, 3, w->timer[1] + 5);
        if (++w->timer[1] == 5) w->step = 1;
    }
    w->trans_req = 1;
}

// Kind 4: a trail of puffs where the parent was.
void type04_init(ObjWork* w) {
    w->trans = sort12_trans;
    w->phase = 1;
    w->timer[0] = w->timer[1] = 0;
    clear_chars(w);
    // The parity of param[0] switches between two glyphs from puff to puff.
    sort12_local_init(w, (w->param[0] & 1) + 1, 1, 10);
    // The fourth row of the parent's matrix is its position. It is read once, so the puffs mark
    // the path while the parent moves on.
    if (w->parent)
        for (int k = 0; k < 3; k++) w->pos[k] = w->parent->mtx[3][k];
    w->pos[3] = 1.0f;
    w->trans_req = 1;
}
void type04_main(ObjWork* w) {
    Sort12Work& d = w12(w);
    if (d.ch[0].kind != -1) age_char(d, d.ch[0]);
    if (d.ch[0].kind == -1) {
        w->phase = 2;
        return;
    }
    w->timer[0]++;
    // Each puff starts the next in its first update, numbered one higher. Starting from 0 that
    // makes eight puffs, 0 to 7.
    if (w->timer[1] == 0 && w->param[0] < 7) {
        w->timer[1] = 1;
        Sort12Set2(w->parent, 4, w->param[0] + 1);
    }
    w->trans_req = 1;
}

// Gives one more update between the end and handing the work back in sort12_over.
void sort12_term(ObjWork* w) { w->phase = 3; }
void sort12_over(ObjWork* w) { PshWork(w); }
const SortFn type00_move_jmp[4] = {type00_init, type00_main, sort12_term, sort12_over};
const SortFn type01_move_jmp[4] = {type01_init, type01_main, sort12_term, sort12_over};
const SortFn type02_move_jmp[4] = {type02_init, type02_main, sort12_term, sort12_over};
const SortFn type03_move_jmp[4] = {type03_init, type03_main, sort12_term, sort12_over};
const SortFn type04_move_jmp[4] = {type04_init, type04_main, sort12_term, sort12_over};
const SortFn (*const sort12_type_jmp[5])[4] = {&type00_move_jmp, &type01_move_jmp, &type02_move_jmp,
                                               &type03_move_jmp, &type04_move_jmp};

}  // namespace

Sort12Char* sort12_chars(ObjWork* w) { return w12(w).ch; }
s32 sort12_live(ObjWork* w) { return w12(w).count; }

void Sort12Move(ObjWork* w) {
    const s32 k = kind_of(w);
    // Kinds 5 to 15 have no table and are left untouched, which also means they are not released
    // here.
    if (k < 5) sort_phase(w, *sort12_type_jmp[k]);
}

// Creates an emitter whose init runs on its first move. With no work free it returns without one,
// so callers cannot rely on it existing.
void Sort12Set2(ObjWork* parent, s32 kind, s32 param) {
    ObjWork* w = PulWork(0, 3, 1);
    if (!w) return;
    w->alive++;
    w->kind = OBJ_EFFECT;
    w->number = 0x2e;
    w->type = u8(kind);
    w->param[0] = u8(param);
    w->trans = sort12_trans;
    w->move = Sort12Move;
    w->parent = parent;
}
