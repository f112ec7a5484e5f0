// The ranking screens' elements (cockpit family 02): the score table (types 0
// and 1) and the faction share (types 2, 3 and 4) with its bar graph, circle
// graph and comment band. They only read RankWork.
#include "frontend/rank.h"

#include <cmath>
#include <cstring>

#include "battle/cock_model.h"
#include "battle/rank_work.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/rank_layout.h"
#include "frontend/result_work.h"
#include "frontend/window_frame.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "world/work.h"

// Runs both ranking screens as small work objects that share one move function. That function
// picks a step routine and a draw routine by type, and the step routines advance fades, slides and
// counters kept in each object's Cock02Work area, which the draw routines read. The faction share
// is a chain: the background raises type03_disp_flag when its fades end, the graphs raise
// type04_disp_flag when both bars are full, and the band then picks its comment from auren_timer
// and ostrum_timer. RankEarthSet must therefore clear the flags and build the models before it
// spawns anything. Drawing goes through the shared DrawParam, so a routine calls begin() first and
// sets offset, texture and colour after it.
s16 type03_disp_flag, type04_disp_flag;
s16 auren_timer, ostrum_timer;

EE_PLACE(0x00B40000, 0x00B50000, EE_RANK_MODELS, kRankModelBytes);

namespace {

using namespace rank_layout;

// Red sits in the lowest byte and alpha in the highest, so rgba(1, 2, 3, 4) is 0x04030201. Nothing
// is masked: a component above 255 would spill into the next one.
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

constexpr auto kUv = result_layout::uv_table<kUv2Count>(uv2_of);
const s16 (&cock2_uv_tbl)[kUv2Count][4] = kUv.v;

// Gives left, top, right, bottom. Rectangles 5 to 29 are the parts of a score table entry as
// placed in the first row; entry_trans moves them by its x and y offset.
constexpr result_layout::Rect4 pos2_of(int i) {
    auto at = [](int x0, int y0, int x1, int y1) { return result_layout::Rect4{s16(x0), s16(y0), s16(x1), s16(y1)}; };
    switch (i) {
        case 0: case 1: return at(192, 16, 448, 32);
        case 2: return at(8, 172, 152, 188);
        case 3: return at(485, 172, 629, 188);
        case 4: return at(128, 22, 514, 202);
        case 5: return at(28, 49, 76, 73);
        case 6: return at(72, 57, 112, 73);
        case 7: return at(99, 51, 143, 75);
        case 13: return at(235, 53, 275, 61);
        case 14: return at(270, 49, 294, 61);
        case 15: return at(258, 43, 306, 51);
        case 16: return at(379, 55, 451, 75);
        case 17: return at(450, 63, 494, 75);
        case 18: return at(463, 61, 483, 73);
        case 19: return at(479, 61, 499, 73);
        case 20: return at(447, 63, 467, 75);
        case 21: return at(497, 63, 569, 75);
        case 22: return at(497, 55, 569, 67);
        case 26: return at(252, 10, 380, 74);
        case 27: return at(289, 10, 417, 74);
        case 28: return at(140, 63, 300, 74);
        case 29: return at(141, 63, 301, 74);
        case 30: return at(64, 189, 576, 205);
        default: break;
    }
    if (i >= 8 && i <= 12) {
        // The score digits are 19 apart but 24 wide, so neighbouring cells overlap by 5. Rectangle
        // 10, for example, spans x 176 to 200.
        constexpr s16 xs[5] = {138, 157, 176, 195, 214};
        return at(xs[i - 8], 49, xs[i - 8] + 24, 61);
    }
    if (i >= 23 && i <= 25) {
        constexpr s16 xs[3] = {562, 578, 594};
        return at(xs[i - 23], 61, xs[i - 23] + 20, 73);
    }
    return at(0, 0, 0, 0);
}
constexpr auto kPos = result_layout::pos_table<31>(pos2_of);
const s32 (&cock2_pos_tbl)[31][4][4] = kPos.v;

// Corner lists for triangle strips, addressed by first index and count in back_disp. Entries 0 to
// 23 form six strips of four corners; 24 to 39 form two of eight, whose inner columns at x 104 and
// 536 let the comment band fade out at both ends.
const s32 back_pos[40][4] = {
    {0, 0, 0, 0},     {640, 0, 0, 0},   {0, 223, 0, 0},   {640, 223, 0, 0},   {0, 72, 0, 0},    {640, 72, 0, 0},
    {0, 223, 0, 0},   {640, 223, 0, 0}, {140, 61, 0, 0},  {299, 61, 0, 0},    {140, 62, 0, 0},  {299, 62, 0, 0},
    {40, 76, 0, 0},   {600, 76, 0, 0},  {40, 77, 0, 0},   {600, 77, 0, 0},    {8, 76, 0, 0},    {40, 76, 0, 0},
    {8, 77, 0, 0},    {40, 77, 0, 0},   {600, 76, 0, 0},  {632, 76, 0, 0},    {600, 77, 0, 0},  {632, 77, 0, 0},
    {48, 0, 0, 0},    {48, 1, 0, 0},    {104, 0, 0, 0},   {104, 1, 0, 0},     {536, 0, 0, 0},   {536, 1, 0, 0},
    {592, 0, 0, 0},   {592, 1, 0, 0},   {48, 189, 0, 0},  {48, 207, 0, 0},    {104, 189, 0, 0}, {104, 207, 0, 0},
    {536, 189, 0, 0}, {536, 207, 0, 0}, {592, 189, 0, 0}, {592, 207, 0, 0},
};
// Entries 0 to 3 are sprite colours. From 4 on they go in blocks of four, one colour for each
// corner of a back_pos strip, so an alpha of 0 beside 128 makes a gradient across the strip.
const u32 cock2_color[24] = {
    rgba(128, 128, 128, 128), rgba(128, 115, 0, 128),   rgba(128, 128, 128, 128), rgba(48, 48, 48, 128),
    rgba(81, 81, 81, 128),    rgba(81, 81, 81, 128),    rgba(81, 81, 81, 128),    rgba(81, 81, 81, 128),
    rgba(166, 157, 94, 0),    rgba(166, 157, 94, 0),    rgba(166, 157, 94, 128),  rgba(166, 157, 94, 128),
    rgba(255, 255, 255, 128), rgba(255, 255, 255, 128), rgba(255, 255, 255, 128), rgba(255, 255, 255, 128),
    rgba(255, 255, 255, 0),   rgba(255, 255, 255, 128), rgba(255, 255, 255, 0),   rgba(255, 255, 255, 128),
    rgba(255, 255, 255, 128), rgba(255, 255, 255, 0),   rgba(255, 255, 255, 128), rgba(255, 255, 255, 0),
};
const s16 type02_line_pos[5] = {52, 81, 111, 141, 171};
const u32 type02_line_wh = 640u | 1u << 16;
// One alpha for each corner of the eight-corner strips: 0 in the outer columns and 96 in the inner
// ones.
const u8 type04_alpha[8] = {0, 0, 96, 96, 96, 96, 0, 0};

// Picture number of a unit type (0x00 to 0x15) and loadout: the result
// table's first colour.
s32 rank_kx_model_no(s32 type, s32 loadout) {
    // 0x21 lies outside the table and shares the row of 0x15, so it has to be folded before the
    // range test, which would otherwise refuse it. A result of -1 makes entry_trans leave the
    // picture out.
    if (type == 0x21) type = 0x15;
    if (type < 0 || type > 0x15 || loadout < 0 || loadout > 4) return -1;
    return kx_model_no[type][0][loadout][0];
}

// ---- drawing helpers -------------------------------------------------------------------------

VramW* sheet(s32 s) {
    // Stays 0 for a sheet number outside the ranking range, which ends in a null texture;
    // Sprite_disp then draws nothing.
    u32 a = 0;
    if (s >= kSheetRanking && s <= kSheetComment) a = Ranking_texture[s];
    if (s == kSheetName) return NfName_texture;
    return a && ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
}

// DrawParam keeps pointers to the offset and colour, so both need storage that outlives the helper
// that sets them. A later set_offset or set_colour overwrites the same words.
s32 ofs[4];
u32 colour_word;

// Clears offset and texture so that nothing carries over from the previous draw. Call it before
// set_offset, since it would drop an offset set earlier. Colours are left alone and must be set by
// the caller.
void begin(s32 depth) {
    DrawParam.layer = Ot_Cockpit;
    DrawParam.depth = u16(depth);
    DrawParam.alpha_mode = 1;
    DrawParam.offset = nullptr;
    DrawParam.texture = nullptr;
}
void set_offset(s32 x, s32 y) {
    ofs[0] = x, ofs[1] = y, ofs[2] = ofs[3] = 0;
    DrawParam.offset = ofs;
}
void set_colour(u32 c) {
    colour_word = c;
    DrawParam.colours = &colour_word;
}

// Both indexes are checked here, so callers may pass a computed picture number. Each table row of
// four s16 texture coordinates is handed over as two 32-bit words.
void Sprite_disp(DrawParamRec* p, s32 picture, s32 rect) {
    if (!p->texture || picture < 0 || picture >= kUv2Count || rect < 0 || rect >= 31) return;
    p->uvs = reinterpret_cast<const u32*>(cock2_uv_tbl[picture]);
    p->vertices = cock2_pos_tbl[rect];
    DrawSprite2D2(p);
}

// Clears the texture for the untextured strip, so a sprite drawn afterwards must set its sheet
// again.
void back_disp(DrawParamRec* p, s32 first, s32 count) {
    p->texture = nullptr;
    p->vertices = back_pos[first];
    p->count = u16(count);
    DrawStripG2D(p);
}

u32 alpha_of(f32 f) { return fade_channel(128, f); }

// ---- the graph's models ----------------------------------------------------------------------

CockMdlRecord Type03ModelTbl[14];
// One record for each side and frame parity, matching the four vertex buffers below.
CockMdlRecord circlegraph_model[2][2];

constexpr u32 kModelVerts = EE_RANK_MODELS;                 // the fourteen models
// The models before this take exactly 0xA00 bytes: ten digits and two caps of 4 x 48 bytes, plus
// two bars of 4 x 32, make 2560. Adding or enlarging a model means moving this start.
constexpr u32 kCircleVerts = EE_RANK_MODELS + 0xA00;        // 2 sides x 2 parities x 102 vertices
// A full circle needs the centre plus 101 rim points, for 0 to 100 percent inclusive.
constexpr u32 kCircleVertices = 102, kVertexBytes = 32;
static_assert(kCircleVerts + 4 * kCircleVertices * kVertexBytes <= EE_RANK_MODELS + kRankModelBytes);

// Writes one vertex into console memory and moves the address on. Textured vertices are 12 floats
// (48 bytes); plain ones stop after the colour at 8 floats (32 bytes).
void model_vertex(u32& at, bool textured, f32 x, f32 y, bool start, u32 colour, f32 s = 0, f32 t = 0) {
    const f32 v[12] = {x, y, 0, start ? 32768.0f : 0.0f, f32(colour & 0xff), f32(colour >> 8 & 0xff),
                       f32(colour >> 16 & 0xff), f32(colour >> 24), s, t, 1.0f, 0};
    std::memcpy(ee_ptr(at), v, textured ? 48 : 32);
    at += textured ? 48 : 32;
}

// A quad of four vertices, x0..x1 by y0..y1; foot and top colours; the
// texture rectangle (texels of a w x h sheet) when textured.
void model_quad(u32& at, s32 row, f32 x0, f32 x1, f32 y0, f32 y1, u32 foot, u32 top, const result_layout::Rect4* uv,
                f32 w, f32 h) {
    const u32 start = at;
    const bool tx = uv != nullptr;
    const f32 u0 = tx ? f32(uv->l) / w : 0, u1 = tx ? f32(uv->r) / w : 0;
    const f32 v0 = tx ? f32(uv->t) / h : 0, v1 = tx ? f32(uv->b) / h : 0;
    // The top edge comes first and takes the upper texture row, since model y grows upwards while
    // texture rows grow downwards. The first two vertices carry the start mark because a strip has
    // its first triangle at the third.
    model_vertex(at, tx, x0, y1, true, top, u0, v0);
    model_vertex(at, tx, x1, y1, true, top, u1, v0);
    model_vertex(at, tx, x0, y0, false, foot, u0, v1);
    model_vertex(at, tx, x1, y0, false, foot, u1, v1);
    CockMdlRecord& r = Type03ModelTbl[row];
    r = CockMdlRecord{};
    r.count = 4;
    r.model = start;
    r.texture = tx ? s32(5u << 16 | kSheetRanking) : -1;
    r.alpha = 1;
    r.depth = 7;
}

// The row order is relied on by type03_trans: rows 0 to 9 are indexed by digit value, 10 and 11
// are the bars of side 0 and 1, and 12 and 13 their caps.
void rank_models_setup() {
    u32 at = kModelVerts;
    const u32 grey = rgba(128, 128, 128, 128);
    for (s32 d = 0; d < 10; d++) {
        const result_layout::Rect4 uv = uv2_of(d);
        model_quad(at, d, -0.0242f, 0.0242f, 0.0f, 0.0484f, grey, grey, &uv, kRankingW, kRankingH);
    }
    // The bar's foot is at y 0, so scaling its height makes it grow upwards from a fixed base. The
    // caps below are centred on y 0 instead and sit astride the bar's top.
    model_quad(at, 10, -0.0819f, 0.0819f, 0.0f, 0.4172f, rgba(49, 124, 140, 128), rgba(0, 198, 255, 128), nullptr, 1, 1);
    model_quad(at, 11, -0.0819f, 0.0819f, 0.0f, 0.4172f, rgba(140, 49, 58, 128), rgba(255, 89, 106, 128), nullptr, 1, 1);
    const u32 tint = rgba(128, 115, 0, 64);
    for (s32 k = 12; k < 14; k++)
        model_quad(at, k, -0.0976f, 0.0976f, -0.0992f, 0.0992f, tint, tint, &kCapCell, kRankingW, kRankingH);
}

void cock02_move(ObjWork* w);

// Returns null when the list gives no work object. The draw routine is not set here; cock02_move
// fills it in on its first call.
ObjWork* cock02_spawn(s32 type) {
    ObjWork* w = PulWork(0, kRankList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_COCKPIT;
    w->number = 2;
    w->type = u8(type);
    w->trans_layer = 0;
    w->move = cock02_move;
    return w;
}

// The step routines renew the request on each call. Types 3 and 4 return before reaching it while
// their chain flag is down, so they ask for no drawing until then.
void draw_req(ObjWork* w) { w->trans_req = 2; }
void rise(f32& f, f32 by) {
    f += by;
    if (f >= 1.0f) f = 1.0f;
}

// ---- type 0: score table background ----------------------------------------------------------

void type00_main(ObjWork* w) {
    Cock02Work* r = cock02_work(w);
    if (w->step == 0) {
        w->step = 1;
        r->fade[0] = 0.0f;
    } else if (w->step == 1) {
        // Full after about 40 calls. The value is clamped to 1, and step 2 has no branch, so the
        // screen simply stays drawn.
        r->fade[0] += 0.025f;
        if (r->fade[0] >= 1.0f) r->fade[0] = 1.0f, w->step = 2;
    }
    draw_req(w);
}

// Lays a full-screen grey strip at depth 2 and a tinted one that fades in from y 72 down to 223.
// Type 2 passes 4 for the tinted strip because its own picture uses depth 3 and has to fall
// between the two.
void backgrounds(s32 lower_depth) {
    begin(2);
    DrawParam.colours = &cock2_color[4];
    back_disp(&DrawParam, 0, 4);
    DrawParam.depth = u16(lower_depth);
    DrawParam.colours = &cock2_color[8];
    back_disp(&DrawParam, 4, 4);
}

void type00_trans(ObjWork* w) {
    const f32 f = cock02_work(w)->fade[0];
    backgrounds(3);
    begin(6);
    DrawParam.texture = sheet(kSheetRanking);
    const u32 c = alpha_of(f);
    set_colour(rgba(c, c, c, c));
    Sprite_disp(&DrawParam, 20, 0);
    begin(5);
    GFlameTrans(0, f);
}

// ---- type 1: the eight entries ---------------------------------------------------------------

void type01_main(ObjWork* w) {
    Cock02Work* r = cock02_work(w);
    switch (w->step) {
    case 0:
        w->step = 1;
        // At -640 both pages are off the screen. After 10 calls of waiting, 32 steps of 20 bring
        // slide_x to 0, it rests there for 240 calls, and 32 more steps take it to 640.
        r->slide_x = -640;
        r->hold = 10;
        break;
    case 1:
        if (r->hold) {
            r->hold--;
        } else {
            r->slide_x += 20;
            if (r->slide_x >= 0) w->step = 2, r->hold = 240;
        }
        break;
    case 2:
        if (r->hold) {
            r->hold--;
        } else if (r->slide_x < 640) {
            r->slide_x += 20;
            if (r->slide_x >= 640) w->step = 3;
        }
        break;
    default: break;
    }
    draw_req(w);
}

void entry_trans(const RankRow& e, s32 r, s32 x, s32 y) {
    VramW* ranking = sheet(kSheetRanking);
    // begin comes first for each sprite because it clears the texture and offset that follow.
    auto put = [&](s32 depth, u32 colour, s32 picture, s32 rect) {
        begin(depth);
        DrawParam.texture = ranking;
        set_offset(x, y);
        set_colour(colour);
        Sprite_disp(&DrawParam, picture, rect);
    };
    // Two pictures for each row: row 0 uses 21 and 22, row 7 uses 35 and 36, just below the side
    // pictures 37 and 38.
    put(5, cock2_color[0], 21 + 2 * r, 5);
    put(5, cock2_color[0], 22 + 2 * r, 6);
    put(5, cock2_color[1], 37 + (e.side ? 1 : 0), 7);
    // The score in five places; a score past 99999 shows 99999.
    const s32 score = e.points < 0 ? 0 : e.points > 99999 ? 99999 : e.points;
    s32 div = 10000;
    bool drawn = false;
    for (s32 i = 0; i < 5; i++, div /= 10) {
        const s32 d = score / div % 10;
        // Skips leading zeros but keeps the last place, so a score of 0 still shows one digit.
        // 4070 skips the first place and puts 4, 0, 7, 0 into rectangles 9 to 12, which keeps
        // scores right-aligned.
        if (d == 0 && !drawn && i < 4) continue;
        drawn = true;
        put(5, cock2_color[0], d, 8 + i);
    }
    // The clamp keeps the picture within 41 to 47; 48 already belongs to another label.
    const s32 cls = e.grade_count < 0 ? 0 : e.grade_count > 6 ? 6 : e.grade_count;
    put(5, cock2_color[0], 39, 13);
    put(5, cock2_color[0], 41 + cls, 14);
    put(5, cock2_color[0], 40, 15);
    put(5, cock2_color[0], 48, 16);
    // Exactly 13 wins shows picture 49 in place of the number and its suffix picture.
    if (e.wins == 13) {
        put(5, cock2_color[0], 49, 17);
    } else {
        // Two places are drawn, leading zero included, so 7 appears as 07. The remainder keeps the
        // tens digit within the digit pictures 10 to 19.
        const s32 won = e.wins < 0 ? 0 : e.wins % 100;
        put(5, cock2_color[0], 10 + won / 10, 18);
        put(5, cock2_color[0], 10 + won % 10, 19);
        put(5, cock2_color[0], 50, 20);
    }
    put(5, cock2_color[0], 51, 21);
    put(5, cock2_color[0], 52, 22);
    const s32 tally = e.destroyed < 0 ? 0 : e.destroyed > 999 ? 999 : e.destroyed;
    drawn = false;
    div = 100;
    for (s32 i = 0; i < 3; i++, div /= 10) {
        const s32 d = tally / div % 10;
        if (d == 0 && !drawn && i < 2) continue;
        drawn = true;
        put(5, cock2_color[0], 10 + d, 23 + i);
    }
    // The two unit pictures.
    const s32 pics[2] = {rank_kx_model_no(e.unit_ground, e.variant_ground), rank_kx_model_no(e.unit_space, e.variant_space)};
    for (s32 k = 0; k < 2; k++) {
        // Skips a unit with no picture number or no loaded picture; the rest of the entry is still
        // drawn.
        if (pics[k] < 0 || pics[k] >= kResultTypes || !Ranking_miniKX[pics[k]]) continue;
        const u32 a = Ranking_miniKX[pics[k]];
        // The two pictures overlap between x 289 and 380, so they get different depths.
        begin(5 + k);
        DrawParam.texture = ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
        set_offset(x, y);
        set_colour(cock2_color[0]);
        Sprite_disp(&DrawParam, 53, 26 + k);
    }
    // The name and its shadow.
    begin(6);
    DrawParam.texture = sheet(kSheetName);
    DrawParam.alpha_mode = 2;
    set_offset(x, y);
    set_colour(cock2_color[2]);
    Sprite_disp(&DrawParam, 65 + r, 28);
    // The shadow keeps the name's texture and offset, changing depth, blend mode and colour;
    // rectangle 29 is rectangle 28 moved one pixel right.
    DrawParam.depth = 7;
    DrawParam.alpha_mode = 4;
    set_colour(cock2_color[3]);
    Sprite_disp(&DrawParam, 65 + r, 29);
    // Underline and row line with fading ends.
    begin(4);
    set_offset(x, y);
    DrawParam.colours = &cock2_color[12];
    back_disp(&DrawParam, 8, 4);
    DrawParam.colours = &cock2_color[12];
    back_disp(&DrawParam, 12, 4);
    // The row line is three strips: a solid middle from x 40 to 600, then this left end rising
    // from clear at x 8, and a right end falling to clear at x 632.
    DrawParam.colours = &cock2_color[16];
    back_disp(&DrawParam, 16, 4);
    DrawParam.colours = &cock2_color[20];
    back_disp(&DrawParam, 20, 4);
}

void type01_trans(ObjWork* w) {
    const s32 sx = cock02_work(w)->slide_x;
    // Rows 0 to 3 travel one screen width behind rows 4 to 7. At slide_x 0 the lower four places
    // are in view, and at 640 the top four have replaced them.
    for (s32 r = 0; r < kRankRows; r++) entry_trans(RankWork.rows[r], r, r < 4 ? sx - 640 : sx, 41 * (r % 4));
}

// ---- type 2: faction share background --------------------------------------------------------

void type02_main(ObjWork* w) {
    Cock02Work* r = cock02_work(w);
    switch (w->step) {
    case 0:
        w->step = 1;
        r->fade[0] = r->fade[1] = 0.0f;
        break;
    case 1:
        // The two fades run one after the other: the title and frame over about 40 calls, then the
        // picture, lines and labels over about 20. Only then are the graphs released.
        r->fade[0] += 0.025f;
        if (r->fade[0] >= 1.0f) r->fade[0] = 1.0f, w->step = 2;
        break;
    case 2:
        r->fade[1] += 0.05f;
        if (r->fade[1] >= 1.0f) {
            r->fade[1] = 1.0f;
            w->step = 3;
            type03_disp_flag = 1;
        }
        break;
    default: break;
    }
    draw_req(w);
}

void type02_trans(ObjWork* w) {
    const Cock02Work* r = cock02_work(w);
    backgrounds(4);
    begin(3);
    DrawParam.texture = sheet(kSheetFaction);
    set_colour(rgba(128, 128, 128, alpha_of(r->fade[1])));
    Sprite_disp(&DrawParam, 57, 4);
    begin(5);
    static const f32 line_alpha[5] = {128, 40, 64, 40, 128};
    for (s32 i = 0; i < 5; i++) {
        // DrawParam.vertices still points here after the function returns, hence static storage.
        static s32 v[4];
        v[0] = 0, v[1] = type02_line_pos[i], v[2] = 0, v[3] = 1;
        set_colour(rgba(255, 255, 255, u32(line_alpha[i] * r->fade[1])));
        DrawParam.vertices = v;
        DrawParam.tile_size = &type02_line_wh;
        DrawTile2D(&DrawParam);
    }
    begin(6);
    DrawParam.texture = sheet(kSheetRanking);
    set_colour(rgba(128, 128, 128, alpha_of(r->fade[0])));
    Sprite_disp(&DrawParam, 54, 1);
    DrawParam.texture = sheet(kSheetFaction);
    set_colour(rgba(128, 128, 128, alpha_of(r->fade[1])));
    Sprite_disp(&DrawParam, 55, 2);
    Sprite_disp(&DrawParam, 56, 3);
    begin(5);
    GFlameTrans(0, r->fade[0]);
}

// ---- type 3: bar and circle graph ------------------------------------------------------------

s16 digit_count(s32 n) { return s16(n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1); }

void type03_main(ObjWork* w) {
    if (!type03_disp_flag) return;
    Cock02Work* r = cock02_work(w);
    const s32 A = RankWork.side_wins[0], B = RankWork.side_wins[1];
    if (w->step == 0) {
        w->step = 1;
        w->scale[1] = w->scale[2] = 0.0f;
        r->shown_a = r->shown_b = 0.0f;
        r->digits_a = digit_count(A), r->digits_b = digit_count(B);
        // With no battles at all the division would be by zero, so both bars rise to half height
        // instead.
        if (A + B == 0) {
            r->share_a = r->share_b = 0.5f;
        } else {
            r->share_a = f32(A) / f32(A + B);
            r->share_b = f32(B) / f32(A + B);
            // A side with at least one win keeps a visible sliver: 1 win against 4999 is a share
            // of 0.0002, raised to 0.001 with the other side set to 0.999.
            if (A != 0 && r->share_a < 0.001f) r->share_a = 0.001f, r->share_b = 0.999f;
            if (B != 0 && r->share_b <= 0.001f) r->share_a = 0.999f, r->share_b = 0.001f;
        }
        // Rounds to the nearest percent. These values also serve as the number of calls the
        // counters need, and type 4 reads them to choose its comment.
        auren_timer = s16(100.0f * r->share_a + 0.5f);
        ostrum_timer = s16(100.0f * r->share_b + 0.5f);
        // The bar grows by 0.01 per call, so dividing the wins by the percent makes number and bar
        // arrive together. With 30 wins against 10, side 0 counts 0.4 per call for 75 calls.
        if (auren_timer) r->speed_a = f32(A) / f32(auren_timer);
        if (ostrum_timer) r->speed_b = f32(B) / f32(ostrum_timer);
        if (A + B == 0) {
            r->pct_a = r->pct_b = 50;
        } else {
            r->pct_a = auren_timer;
            // Taken as the remainder because rounding both shares can give 101: 1 win against 7
            // rounds to 13 and 88, while the circle must close at 13 and 87.
            r->pct_b = s16(100 - r->pct_a);
            // A side with wins gets at least one percent of the circle. 1 win against 999 rounds
            // to 0 and becomes 1 and 99; the timers keep their unadjusted values.
            if (A != 0 && r->pct_a == 0) r->pct_a = 1, r->pct_b = 99;
            if (B != 0 && r->pct_b == 0) r->pct_a = 99, r->pct_b = 1;
        }
        r->cur_a = r->cur_b = 0;
        KX_TRACE("faction share %d/%d: shares %.3f %.3f timers %d %d percent %d %d", A, B, r->share_a, r->share_b,
                 auren_timer, ostrum_timer, r->pct_a, r->pct_b);
    } else if (w->step == 1) {
        if (s32(r->shown_a) >= A) r->shown_a = f32(A);
        else r->shown_a += r->speed_a;
        if (s32(r->shown_b) >= B) r->shown_b = f32(B);
        else r->shown_b += r->speed_b;
        if (r->pct_a && r->cur_a < r->pct_a) r->cur_a++;
        if (r->pct_b && r->cur_b < r->pct_b) r->cur_b++;
        bool ya = false, za = false;
        // scale[1] and scale[2] hold the current bar heights as fractions of a full bar, which
        // type03_trans reads directly.
        w->scale[1] += 0.01f;
        if (w->scale[1] >= r->share_a) w->scale[1] = r->share_a, ya = true;
        w->scale[2] += 0.01f;
        if (w->scale[2] >= r->share_b) w->scale[2] = r->share_b, za = true;
        // The larger share decides when this ends. The counters are then set to the exact totals,
        // since repeated float additions need not land on them.
        if (ya && za) {
            w->step = 2;
            r->shown_a = f32(A), r->shown_b = f32(B);
            type04_disp_flag = 1;
        }
    }
    draw_req(w);
}

void type03_trans(ObjWork* w) {
    const Cock02Work* r = cock02_work(w);
    static const f32 colour[4] = {128, 128, 128, 128};
    for (s32 k = 0; k < 2; k++) {
        const f32 x = k ? 0.3971f : -0.3971f;
        const f32 g = k ? w->scale[2] : w->scale[1];
        f32 m[4][4];
        cock_matrix(m, 1.0f, g, 0, 0, x, -0.2069f, -1.0f);
        CockMdlPut_P(&Type03ModelTbl[10 + k], m, colour, 7);
        // The bar's foot plus its scaled height; at g 0.5 this is 0.0017. The cap and the number
        // ride on this point.
        const f32 top = -0.2069f + 0.4172f * g;
        cock_matrix(m, 1.0f, 1.0f, 0, 0, x, top, -1.0f);
        CockMdlPut_P(&Type03ModelTbl[12 + k], m, colour, 7);
        const s32 shown = s32(k ? r->shown_b : r->shown_a);
        const s32 n = k ? r->digits_b : r->digits_a;
        const s32 places[4] = {shown / 1000 % 10, shown / 100 % 10, shown / 10 % 10, shown % 10};
        bool drawn = false;
        for (s32 p = 0; p < 4; p++) {
            if (places[p] == 0 && !drawn && p < 3) continue;
            drawn = true;
            // Centres the number over the bar by the digit count of the final total, so digits
            // keep their place while counting up. For three digits the places fall at x - 0.0405,
            // x and x + 0.0405.
            const f32 px = n == 1 ? x : x + 0.0405f * f32(n - 1) / 2.0f - 0.0405f * f32(3 - p);
            cock_matrix(m, 1.0f, 1.0f, 0, 0, px, top, -1.0f);
            CockMdlPut_P(&Type03ModelTbl[places[p]], m, colour, 8);
        }
    }
    f32 m[4][4];
    cock_matrix(m, 1.0f, 1.0f, 0, 0, 0, 0, -1.0f);
    // Side 0 sweeps left from the top and side 1 right, so the two fans meet when their
    // percentages reach 100 together. A side still at 0 gives null and is skipped.
    for (s32 k = 0; k < 2; k++)
        if (const CockMdlRecord* c = Make_RankCircleGraph(k, k ? r->cur_b : r->cur_a, 5)) CockMdlPut(c, m, colour);
}

// ---- type 4: the comment band ----------------------------------------------------------------

void type04_main(ObjWork* w) {
    if (!type04_disp_flag) return;
    Cock02Work* r = cock02_work(w);
    switch (w->step) {
    case 0:
        w->step = 1;
        w->timer[0] = 0;
        r->ready = 0;
        r->fade[0] = 0.0f, r->fade[1] = 1.0f, r->fade[2] = 0.0f;
        {
            const s32 d = auren_timer > ostrum_timer ? auren_timer - ostrum_timer : ostrum_timer - auren_timer;
            const s32 wv = auren_timer < ostrum_timer ? 3 : 0;
            // The gap between the shares picks the comment. Below 10 it is 64 for either side;
            // otherwise there are three grades, shifted by 3 when side 1 leads. 67 against 33 is a
            // gap of 34 and gives 59; the reverse gives 62.
            r->comment = s16(d < 10 ? 64 : d < 30 ? 58 + wv : d < 60 ? 59 + wv : 60 + wv);
        }
        break;
    case 1:
        // The timer is also the distance of the two edge lines from the centre: they part for 4
        // calls before the body starts to fade in.
        if (++w->timer[0] >= 4) w->step = 2;
        break;
    case 2:
        if (w->timer[0] < 9) w->timer[0]++;
        rise(r->fade[0], 0.05f);
        // Waits for both the lines at distance 9 and the full body, then lets the comment picture
        // appear.
        if (w->timer[0] == 9 && r->fade[0] >= 1.0f) w->step = 3, r->ready = 1;
        break;
    default:
        rise(r->fade[2], 0.05f);
        break;
    }
    draw_req(w);
}

void type04_trans(ObjWork* w) {
    const Cock02Work* r = cock02_work(w);
    static u32 edge[8], body[8];
    for (s32 i = 0; i < 8; i++) {
        edge[i] = rgba(255, 255, 255, u32(r->fade[1] * type04_alpha[i]));
        body[i] = rgba(128, 128, 128, u32(r->fade[0] * type04_alpha[i]));
    }
    begin(6);
    DrawParam.colours = edge;
    // The lines start together near y 198 and end at 189 and 207, the top and bottom of the body
    // strip.
    set_offset(0, 198 - w->timer[0]);
    back_disp(&DrawParam, 24, 8);
    set_offset(0, 198 + w->timer[0]);
    back_disp(&DrawParam, 24, 8);
    // begin also drops the offset, which the body needs because its corners are absolute screen
    // positions.
    begin(5);
    DrawParam.colours = body;
    back_disp(&DrawParam, 32, 8);
    if (!r->ready) return;
    begin(6);
    DrawParam.texture = sheet(kSheetComment);
    set_colour(rgba(128, 128, 128, alpha_of(r->fade[2])));
    Sprite_disp(&DrawParam, r->comment, 30);
}

// ---- dispatch --------------------------------------------------------------------------------

const ObjFunc cock02_main_jmp[5] = {type00_main, type01_main, type02_main, type03_main, type04_main};
const ObjFunc type_trans_tbl[5] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans};

void cock02_move(ObjWork* w) {
    switch (w->phase) {
    case PHASE_INIT:
        w->phase = PHASE_MAIN;
        // Each step routine sets up its own fields at step 0, so the step has to be 0 before the
        // first main call, which comes on the next move.
        w->step = 0;
        w->trans = type_trans_tbl[w->type < 5 ? w->type : 0];
        break;
    case PHASE_MAIN:
        if (w->type < 5) cock02_main_jmp[w->type](w);
        break;
    case PHASE_DIE: w->phase = PHASE_ERASE; break;
    case PHASE_ERASE: PshWork(w); break;
    default: break;
    }
}

}  // namespace

const CockMdlRecord* Make_RankCircleGraph(s32 side, s32 percent, u32 depth) {
    if (percent <= 0) return nullptr;
    if (percent > 100) percent = 100;
    side &= 1;
    // Each side alternates between two buffers, so this frame's vertices do not overwrite those of
    // the frame before. The returned record is reused when the same side is built again at the
    // same parity.
    const u32 parity = Ps2_w->draw_index & 1;
    const u32 buf = kCircleVerts + (u32(side) * 2 + parity) * kCircleVertices * kVertexBytes;
    static const u32 colours[2] = {rgba(0, 198, 255, 64), rgba(255, 89, 106, 64)};
    const u32 c = colours[side];
    u32 at = buf;
    auto vertex = [&](f32 x, f32 y, bool start) {
        const f32 v[8] = {x, y, 0, start ? 32768.0f : 0.0f, f32(c & 0xff), f32(c >> 8 & 0xff), f32(c >> 16 & 0xff),
                          f32(c >> 24)};
        std::memcpy(ee_ptr(at), v, sizeof v);
        at += kVertexBytes;
    };
    vertex(0, 0, true);
    constexpr f32 kR = 0.26015f;
    // Each percent is a 3.6 degree slice starting at the top. The end is inclusive: 25 percent
    // writes 26 rim points plus the centre, the 27 vertices counted as percent + 2.
    for (s32 i = 0; i <= percent; i++) {
        const f32 a = 6.28318531f * f32(i) / 100.0f;
        const f32 x = kR * std::sin(a);
        vertex(side == 0 ? -x : x, kR * std::cos(a), i == 0);
    }
    CockMdlRecord& h = circlegraph_model[side][parity];
    h = CockMdlRecord{};
    h.count = u8(percent + 2);
    h.fan = 1;
    h.model = buf;
    h.texture = -1;
    h.alpha = 1;
    h.depth = depth;
    return &h;
}

void RankScoreSet() {
    KX_TRACE("RankScoreSet");
    cock02_spawn(0);
    cock02_spawn(1);
}

void RankEarthSet() {
    KX_TRACE("RankEarthSet %d/%d", RankWork.side_wins[0], RankWork.side_wins[1]);
    // Flags left raised by an earlier showing would start the graphs and the band at once, before
    // the background has faded in.
    type03_disp_flag = type04_disp_flag = 0;
    rank_models_setup();
    cock02_spawn(2);
    cock02_spawn(3);
    cock02_spawn(4);
}
