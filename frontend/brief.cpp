// The briefing screen's elements (effect family 22, move list 3). The header
// fades in and brings the map panels and the stage title; the last panel lets
// the arrows slide in from the corner each side enters by; arrow 0 of the
// player's side, once the unit pictures are loaded, lets the markers and cards
// appear and starts the grid; the grid opens the operator window, whose voice
// lines end the briefing; the operator window starts the prompt band.
#include "frontend/brief.h"

#include <cmath>
#include <cstring>

#include "battle/game_result.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/brief_layout.h"
#include "frontend/rank.h"
#include "frontend/result_work.h"
#include "frontend/window_frame.h"
#include "platform/memory.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "unit/pl_appear.h"
#include "world/work.h"

// Runs the briefing as a set of small elements on one work list. efct16_move sends each element
// through init and then its type's main once per call, and a main that wants to be drawn requests
// its trans function again every time. Elements keep their own state in BriefWork and ObjWork, and
// meet through the globals below. The map panels publish the map's model and direction, the unit
// elements use these to turn world positions into screen points, and the arrows pick their corners
// from those points. BriefSet must run first, because it clears the shared flags and builds the
// arrow model.
u8 mark_disp_flag;
u8 yazi_disp_flag;
// Screen points by order within the side, 0 to 3, rewritten on every type05_main call. BriefSet
// clears them so that units of an earlier briefing do not count in the corner sums.
BriefTeamPos my_team_pos[4], em_team_pos[4];
f32 my_all_dist[4], em_all_dist[4];
// Corner indices 0 to 3. em_yazi_set reads my_yazi_type, so the own side has to choose first.
s8 my_yazi_type, em_yazi_type;
// Written by type02_main on each call. The five panels hold equal values because all read the same
// stage row for the same side. brief_map_point depends on both, so points computed before the
// panels run are provisional.
s16 map_model, map_dir_z;
// Nonzero makes skip() true, which rushes fades, waits and slides to their ends. BriefSet does not
// touch this flag or the two below.
s16 sdemo_disp_flag;
// Set to 1 by type04_main, 60 calls after it finds no further voice line.
s16 sdemo_end_flag;
// Polled by arrow 0 of the player's side, which holds back the markers and the grid until it is
// nonzero.
s32 sdemo_load_flag;

// One row per stage: map model code, then direction, where -32768 is a half turn in 65536 units.
// This table serves side 0 and the next one side 1. On every stage the two directions are
// opposite, and on stages 6 to 8 the model codes differ as well.
const s16 auren_map_data[23][2] = {
    {38, -32768}, {38, -32768}, {35, 0},      {35, -32768}, {35, -32768}, {35, -32768}, {35, -32768}, {35, 0},
    {35, -32768}, {35, -32768}, {35, 0},      {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768},
    {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768}, {38, -32768},
};
const s16 ostrum_map_data[23][2] = {
    {38, 0}, {38, 0}, {35, -32768}, {35, 0}, {35, 0}, {35, 0}, {38, 0}, {38, -32768}, {38, 0}, {35, 0}, {35, -32768},
    {38, 0}, {38, 0}, {38, 0},      {38, 0}, {38, 0}, {38, 0}, {38, 0}, {38, 0},       {38, 0}, {38, 0}, {38, 0},
    {38, 0},
};
// Style per stage and side. 24 draws the entry arrows and suppresses the ring around that side's
// units; 36 does the reverse.
const s16 type08_model_tbl[23][2] = {
    {36, 24}, {24, 24}, {24, 24}, {24, 24}, {36, 24}, {24, 36}, {36, 24}, {36, 24}, {36, 24}, {24, 36}, {24, 36}, {24, 36},
    {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24}, {36, 24},
};

// ---- operator voice tables ---------------------------------------------------------------------
// Stage s speaks lines 5 + 2 s and 6 + 2 s; the third line of set 2 (stages 0
// to 11 and 17 to 22) and of set 1 (stage 11) is 51 + s. The voice lines
// themselves (ope_str_tbl) are content of the game's data.
namespace {
// Marks an empty voice slot. type04_main tries extra_line on the first one it meets and otherwise
// ends the talk.
constexpr u32 kNone = 0xff;
// Four slots per stage, read as v[4 * stage + line]. Set 2 at stage 3 gives 11, 12, 54 and an
// empty slot; set 0 at the same stage gives 11, 12 and two empty slots.
struct OpeSet {
    u32 v[23 * 4];
    constexpr explicit OpeSet(int set) : v{} {
        for (int s = 0; s < 23; s++) {
            v[4 * s + 0] = u32(5 + 2 * s);
            v[4 * s + 1] = u32(6 + 2 * s);
            const bool third = (set == 2 && (s <= 11 || s >= 17)) || (set == 1 && s == 11);
            v[4 * s + 2] = third ? u32(51 + s) : kNone;
            v[4 * s + 3] = kNone;
        }
    }
};
constexpr OpeSet ope00_tbl(0), ope01_tbl(1), ope02_tbl(2), ope03_tbl(3), ope04_tbl(4), ope05_tbl(5), ope06_tbl(6);
}  // namespace

const u32* const OpeVoiceTbl[kOpeVoiceSets] = {ope00_tbl.v, ope01_tbl.v, ope02_tbl.v, ope03_tbl.v,
                                               ope04_tbl.v, ope05_tbl.v, ope06_tbl.v};

namespace {

using namespace brief_layout;

// Red in the low byte and alpha in the top byte, the order with_alpha relies on when it swaps the
// alpha.
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
constexpr u32 kGrey = rgba(128, 128, 128, 128);

// ---- tables ------------------------------------------------------------------------------------

struct ArrowParam {
    f32 sx, sy, ex, ey, ang;
};
// Indexed by corner, then arrow number. Corners 2 and 3 are corners 0 and 1 with x and angle
// negated, so a change to one half needs its mirror in the other.
const ArrowParam type08_param_tbl[4][3] = {
    {{-0.2164f, 0.4689f, -0.07f, 0.14f, -28399}, {-0.4754f, 0.4251f, -0.087f, 0.05f, -24394},
     {-0.6085f, 0.0515f, -0.14f, -0.006f, -17658}},
    {{-0.2197f, -0.5362f, -0.07f, -0.2f, -4369}, {-0.4742f, -0.4579f, -0.087f, -0.11f, -8738},
     {-0.6082f, -0.11f, -0.14f, -0.05f, -15055}},
    {{0.2164f, 0.4689f, 0.07f, 0.14f, 28399}, {0.4754f, 0.4251f, 0.087f, 0.05f, 24394},
     {0.6085f, 0.0515f, 0.14f, 0.006f, 17658}},
    {{0.2197f, -0.5362f, 0.07f, -0.2f, 4369}, {0.4742f, -0.4579f, 0.087f, -0.11f, 8738},
     {0.6082f, -0.11f, 0.14f, -0.05f, 15055}},
};
struct ArrowVertex {
    f32 x, y;
    bool brk;
    f32 a;
};
// A strip of 11 points giving seven triangles; brk marks points at which no triangle ends. Points
// 0 to 2 form the left barb, 2 to 7 carry on through the shaft, and 8 to 10 restart for the right
// barb. The tip lies practically at the origin, so the arrow turns about its tip, and the two tail
// points have alpha 0 so that the shaft fades out.
const ArrowVertex type08_model_vertex[11] = {
    {-0.0461f, -0.0512f, true, 128},  {0.0f, -0.0003f, true, 128},    {-0.0194f, -0.0512f, false, 128},
    {0.0194f, -0.0512f, false, 128},  {-0.03f, -0.207f, false, 128},  {0.03f, -0.207f, false, 128},
    {-0.0439f, -0.4471f, false, 0},   {0.0439f, -0.4471f, false, 0},  {0.0194f, -0.0512f, true, 128},
    {0.0461f, -0.0512f, true, 128},   {0.0f, -0.0003f, false, 128},
};
// Index 0 is the player's side, 1 the enemy, as in the arrow's param[0].
const f32 type08_color_tbl[2][4] = {{97, 166, 227, 40}, {255, 103, 79, 40}};
CockMdlRecord type08_model_data;
// The arrow's vertices share the ranking screens' model area: the two
// screens never show together and each builds its models when it starts.
constexpr u32 kArrowVerts = EE_RANK_MODELS;

// Corners x0, y0, x1, y1 of each panel. Every panel is 320 by 136, shifted 40 left and 8 down from
// the one before.
const s16 type02_pos_tbl[5][4] = {
    {240, 36, 560, 172}, {200, 44, 520, 180}, {160, 52, 480, 188}, {120, 60, 440, 196}, {80, 68, 400, 204},
};
// Rows 5 to 9 show the same windows for a map turned by half: row 5 + p is row 4 - p with both
// corner pairs swapped, which flips the picture in both directions. Row 5 is row 4 reversed, for
// example.
const Rect4 type02_uv_tbl[10] = {
    {84, 0, 255, 208},   {63, 12, 234, 220},  {42, 24, 213, 232},  {21, 36, 192, 244},  {0, 48, 171, 256},
    {171, 256, 0, 48},   {192, 244, 21, 36},  {213, 232, 42, 24},  {234, 220, 63, 12},  {255, 208, 84, 0},
};

using CardRow = s16[6][2];
// Seven card places, each with six points: emblem, player label, unit name, unit picture, entry
// name, and the card's end of the line to the marker. Rows 0 to 2 are card group 0, rows 3 to 5
// group 1, and row 6 is for computer units that are not mechs, outside free battle.
const CardRow type05_kx_pos_tbl[7] = {
    {{36, 157}, {36, 169}, {36, 176}, {24, 150}, {36, 184}, {92, 170}},
    {{36, 113}, {36, 125}, {36, 132}, {24, 106}, {36, 140}, {92, 128}},
    {{508, 77}, {508, 89}, {508, 96}, {496, 70}, {508, 104}, {556, 92}},
    {{508, 33}, {508, 45}, {508, 52}, {496, 26}, {508, 60}, {556, 50}},
    {{508, 77}, {508, 89}, {508, 96}, {496, 70}, {508, 104}, {556, 92}},
    {{36, 113}, {36, 125}, {36, 132}, {24, 106}, {36, 140}, {92, 128}},
    {{488, 144}, {488, 168}, {488, 176}, {472, 132}, {464, 184}, {536, 163}},
};
const CardRow type05_kx_pos_tbl_free22[7] = {
    {{36, 157}, {36, 169}, {36, 176}, {24, 150}, {36, 184}, {92, 170}},
    {{36, 87}, {36, 99}, {36, 106}, {24, 80}, {36, 114}, {92, 106}},
    {{508, 77}, {508, 89}, {508, 96}, {496, 70}, {508, 104}, {556, 92}},
    {{508, 39}, {508, 51}, {508, 58}, {496, 32}, {508, 66}, {556, 56}},
    {{508, 109}, {508, 121}, {508, 128}, {496, 102}, {508, 136}, {556, 124}},
    {{36, 113}, {36, 125}, {36, 132}, {24, 106}, {36, 140}, {92, 128}},
    {{488, 144}, {488, 168}, {488, 176}, {472, 132}, {464, 184}, {536, 163}},
};
// Used in free battle when a side fields three units. Rows 3 to 5 then belong to the side of
// three.
const CardRow type05_kx_pos_tbl_free31[7] = {
    {{36, 113}, {36, 125}, {36, 132}, {24, 106}, {36, 140}, {92, 128}},
    {{508, 34}, {508, 46}, {508, 53}, {508, 27}, {508, 61}, {556, 51}},
    {{508, 77}, {508, 89}, {508, 96}, {496, 70}, {508, 104}, {556, 92}},
    {{508, 34}, {508, 46}, {508, 53}, {496, 27}, {508, 61}, {556, 51}},
    {{508, 91}, {508, 103}, {508, 110}, {496, 84}, {508, 118}, {556, 106}},
    {{508, 148}, {508, 160}, {508, 167}, {496, 141}, {508, 175}, {556, 163}},
    {{488, 144}, {488, 168}, {488, 176}, {472, 132}, {464, 184}, {536, 163}},
};
// Indexed by r->enemy: 0 for the player's side, 1 for the other.
const u32 type05_mk_col_tbl[2] = {rgba(7, 110, 125, 128), rgba(128, 55, 11, 128)};
// Unlike its neighbours this is not indexed by side: the two entries are the colours of the line's
// two ends.
const u32 type05_ln_col_tbl[2] = {rgba(226, 234, 203, 64), rgba(226, 234, 203, 64)};
const u32 type05_cl_col_tbl[2] = {rgba(48, 83, 113, 45), rgba(127, 51, 39, 45)};
const u32 type05_emb_col = rgba(128, 115, 0, 128);
const u32 type05_shadow_col = rgba(32, 32, 32, 128);

// Header layout: x of title, label, hundreds, tens, ones (-1 not drawn).
const s16 type00_pos_tbl[6][5] = {
    {280, 417, -1, 437, 457}, {263, 407, -1, 427, 447}, {224, 364, -1, 384, 404},
    {269, 406, 426, 446, 466}, {253, 397, 417, 437, 457}, {216, 349, 369, 389, 409},
};
const s16 type00_pos_fre_tbl[6][5] = {
    {263, 417, -1, 437, 457}, {263, 407, -1, 427, 447}, {224, 364, -1, 384, 404},
    {253, 406, 426, 446, 466}, {253, 397, 417, 437, 457}, {216, 349, 369, 389, 409},
};
// One layout per language. Languages 1 and 3 take the second table, which differs from the first
// only in the title x of rows 0 and 3.
const s16 (*const t00_pos_tbl_p_tbl[5])[5] = {type00_pos_tbl, type00_pos_fre_tbl, type00_pos_tbl,
                                              type00_pos_fre_tbl, type00_pos_tbl};
const s32 type00_g_pos_tbl[6][4] = {{0, 0, 0, 0},     {640, 0, 0, 0},   {0, 128, 0, 0},
                                    {640, 128, 0, 0}, {0, 224, 0, 0},   {640, 224, 0, 0}};
// The alpha bytes are 0 here because type00_trans puts in the current fade.
const u32 type00_g_col_tbl[6] = {rgba(72, 72, 72, 0),    rgba(72, 72, 72, 0),    rgba(118, 118, 112, 0),
                                 rgba(118, 118, 112, 0), rgba(147, 146, 110, 0), rgba(147, 146, 110, 0)};

// Pairs of emblem and name boxes as x, y, width, height. The pair starts at 2 * side, plus 4 in
// free battle: side 1 in free battle uses rows 6 and 7.
const s16 type01_pos_tbl[8][4] = {
    {160, 16, 32, 16}, {192, 22, 120, 10}, {169, 16, 32, 16}, {201, 22, 120, 10},
    {149, 16, 32, 16}, {181, 22, 120, 10}, {159, 16, 32, 16}, {191, 22, 120, 10},
};

// Offset of the mouth patch from the window's corner at (12, 50), by face code.
const s16 type04_mouth_ofst[28][2] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},   {0, 0},   {0, 0},   {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},   {0, 0},   {81, 32}, {77, 35},
    {82, 34}, {79, 34}, {81, 35}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {82, 33},
};

// width, height, x, y
const s16 t06_line_d_tbl[16][4] = {
    {64, 1, 120, 52},  {64, 1, 288, 52},  {64, 1, 456, 52},   {64, 1, 120, 187}, {64, 1, 288, 187}, {64, 1, 456, 187},
    {22, 1, 186, 119}, {22, 1, 432, 119}, {32, 1, 304, 119},  {2, 134, 120, 53}, {2, 134, 518, 53}, {2, 32, 184, 104},
    {2, 32, 454, 104}, {2, 11, 319, 53},  {2, 11, 319, 176},  {2, 16, 319, 112},
};
const s16 t06_line_d_tbl2[4][4] = {{240, 2, 200, 64}, {240, 2, 200, 174}, {4, 108, 200, 66}, {4, 108, 436, 66}};

// A band's two strips of eight points: x by column, the edge strip's and the
// body strip's two rows.
struct Band {
    s16 x[4];
    s16 edge_y[2], body_y[2];
    s16 pos[4];
    s16 second_edge;   // y offset of the edge strip's second copy
};
const Band type07_band = {{64, 112, 528, 576}, {197, 198}, {198, 214}, {124, 197, 516, 213}, 17};
const Band type09_band = {{96, 144, 496, 544}, {110, 111}, {111, 124}, {128, 111, 512, 123}, 14};
// Alpha by column: both ends are transparent, so the bands fade out to the left and right.
const u8 band_alpha[4] = {0, 128, 128, 0};

// ---- drawing helpers -------------------------------------------------------------------------------

VramW* brief_tex(s32 i) {
    // Returns null for an empty slot or an address that does not hold a whole VramW; sprite then
    // draws nothing.
    const u32 a = Briefing_texture[i];
    return a && ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
}

// 128 is full opacity on the GS, hence the scale for a fade of 1.0.
u32 alpha_of(f32 f) { return fade_channel(128, f); }
u32 with_alpha(u32 c, u32 a) { return (c & 0x00ffffffu) | a << 24; }

// Resets the shared DrawParam. Call it before each group of draws: a sprite leaves its texture
// behind, and any alpha mode stays set until the next begin.
void begin(s32 depth, s32 alpha_mode = 1) {
    DrawParam.layer = Ot_Cockpit;
    DrawParam.depth = u16(depth);
    DrawParam.alpha_mode = u8(alpha_mode);
    DrawParam.offset = nullptr;
    DrawParam.texture = nullptr;
}

// A textured sprite from (x0, y0) to (x1, y1).
void sprite(VramW* tex, const Rect4& uv, s32 x0, s32 y0, s32 x1, s32 y1, u32 colour) {
    if (!tex) return;
    // DrawParam still holds pointers to these arrays after the return, so they need static
    // storage.
    static s32 v[2][4];
    static u32 uvw[2], col;
    v[0][0] = x0, v[0][1] = y0, v[0][2] = 0xffff18, v[0][3] = 1;
    v[1][0] = x1, v[1][1] = y1, v[1][2] = 0xffff18, v[1][3] = 1;
    // Left and top, then right and bottom, packed into 16 bits each. A rectangle whose left
    // exceeds its right draws mirrored, which the half-turned map panels use.
    uvw[0] = u32(u16(uv.l)) | u32(u16(uv.t)) << 16;
    uvw[1] = u32(u16(uv.r)) | u32(u16(uv.b)) << 16;
    col = colour;
    DrawParam.texture = tex;
    DrawParam.vertices = v;
    DrawParam.uvs = uvw;
    DrawParam.colours = &col;
    DrawSprite2D2(&DrawParam);
}

void tile(s32 x, s32 y, s32 w, s32 h, u32 colour) {
    static s32 v[4];
    static u32 wh, col;
    v[0] = x, v[1] = y, v[2] = 0xffff18, v[3] = 1;
    wh = u32(u16(w)) | u32(u16(h)) << 16;
    col = colour;
    DrawParam.texture = nullptr;
    DrawParam.vertices = v;
    DrawParam.tile_size = &wh;
    DrawParam.colours = &col;
    DrawTile2D(&DrawParam);
}

// One Gouraud strip of n points.
void strip(const s32 (*pts)[4], const u32* colours, s32 n, s32 dx, s32 dy) {
    static s32 ofs[4];
    ofs[0] = dx, ofs[1] = dy, ofs[2] = ofs[3] = 0;
    DrawParam.texture = nullptr;
    DrawParam.offset = ofs;
    DrawParam.vertices = pts;
    DrawParam.colours = colours;
    DrawParam.count = u16(n);
    DrawStripG2D(&DrawParam);
    // Cleared again so that later draws are not shifted by this strip's offset.
    DrawParam.offset = nullptr;
}

void rise(f32& f, f32 by) {
    f += by;
    if (f >= 1.0f) f = 1.0f;
}

s32 own_side() { return Sys2->player_side & 1; }
// A stage number out of range falls back to 0, so the per-stage tables can be indexed without
// further checks.
s32 stage() {
    const s32 s = Sys->stage_no;
    return s >= 0 && s < kStages ? s : 0;
}
constexpr s8 kGameKindLink = 4;
bool free_battle() { return Sys2->game_kind == kGameKindFree; }
bool skip() { return sdemo_disp_flag != 0; }
// efct16_move clears trans_req before each step, so a main that returns before this call leaves
// its element undrawn for that frame.
void draw_req(ObjWork* w) { w->trans_req = 2; }
const AppDemoEntry& entry_of(const ObjWork* w) { return AppDemoWork[w->param[0] % kAppDemoEntries]; }

// Returns null when no work is free. The element's init runs only on its first move call, so a
// value the caller stores after spawn survives only if efct16_init does not write the same field.
// Type 8 has no init case, which is why type05_main can hand its arrows a number and a delay.
ObjWork* spawn(s32 type, s32 param) {
    ObjWork* w = PulWork(0, kBriefList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_EFFECT;
    w->number = 22;
    w->type = u8(type);
    w->param[0] = u8(param);
    w->trans_layer = 0;
    w->move = efct16_move;
    return w;
}

// ---- type 0: header -------------------------------------------------------------------------------

void type00_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (skip()) r->fade = 1.0f;
    r->fade += 0.04f;
    if (r->fade >= 1.0f) {
        r->fade = 1.0f;
        // The fade stays at 1.0 from here on, so the step makes sure that the panels and title are
        // spawned once.
        if (w->step == 0) {
            w->step = 1;
            for (s32 n = 0; n < 5; n++) spawn(2, n);
            spawn(3, 0);
            KX_TRACE("brief header in: map panels and title");
        }
    }
    draw_req(w);
}

// Draws the title with the battle number, then the flame and the full-screen gradient. Rows 0 to 2
// of the layout have no hundreds column, so the number is capped at 99 there; rows 3 to 5, for
// free battle, allow 999.
void type00_trans(ObjWork* w) {
    const f32 f = brief_work(w)->fade;
    const s32 side = own_side();
    s32 n = 0, row = 0;
    if (free_battle()) {
        n = Sys2->free_battles + 1;
        if (n > 999) n = 999;
        row = Sys2->versus || Sys2->watch_mode ? 5 : 3 + side;
    } else if (Sys2->game_kind == kGameKindLink) {
        n = 1;   // link play keeps no count of its own battles
        row = Sys2->versus ? 2 : side;
    } else {
        n = 1 + (Sys2->versus ? Sys2->side_vs_wins[side] : Sys2->side_round[side]);
        if (n > 99) n = 99;
        row = Sys2->versus ? 2 : side;
    }
    if (n < 1) n = 1;
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    const s16* pos = t00_pos_tbl_p_tbl[lang][row];
    VramW* tex = brief_tex(0);
    const u32 c = with_alpha(kGrey, alpha_of(f));
    begin(10);
    if (pos[0] >= 0) sprite(tex, type00_title, pos[0], 16, pos[0] + 128, 32, c);
    if (pos[1] >= 0) sprite(tex, type00_label, pos[1], 20, pos[1] + 24, 32, c);
    const s32 digits[3] = {n / 100 % 10, n / 10 % 10, n % 10};
    bool drawn = false;
    for (s32 i = 0; i < 3; i++) {
        if (pos[2 + i] < 0) continue;
        // Drops leading zeros but keeps inner ones: 7 shows one digit, 40 shows 4 and 0, and 105
        // shows all three. The ones digit is always drawn.
        if (digits[i] == 0 && !drawn && i < 2) continue;
        drawn = true;
        sprite(tex, type00_digit(digits[i]), pos[2 + i], 20, pos[2 + i] + 24, 32, c);
    }
    begin(10);
    const bool plain = Sys2->versus || (free_battle() && Sys2->watch_mode);
    GFlameTrans(plain ? 0 : 1, f);
    begin(0);
    static u32 cols[6];
    for (s32 i = 0; i < 6; i++) cols[i] = with_alpha(type00_g_col_tbl[i], alpha_of(f));
    strip(type00_g_pos_tbl, cols, 6, 0, 0);
}

// ---- type 1: faction banner -----------------------------------------------------------------------

void type01_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (skip()) r->fade = 1.0f;
    rise(r->fade, 0.04f);
    draw_req(w);
}

void type01_trans(ObjWork* w) {
    const f32 f = brief_work(w)->fade;
    const s32 side = own_side();
    const s32 b = 2 * side + (free_battle() ? 4 : 0);
    VramW* tex = brief_tex(0);
    begin(10);
    const s16* e = type01_pos_tbl[b];
    sprite(tex, type01_emblem[side], e[0], e[1], e[0] + e[2], e[1] + e[3], with_alpha(type05_emb_col, alpha_of(f)));
    const s16* m = type01_pos_tbl[b + 1];
    sprite(tex, type01_name[side], m[0], m[1], m[0] + m[2], m[1] + m[3], with_alpha(kGrey, alpha_of(f)));
}

// ---- type 2: map panels ---------------------------------------------------------------------------

void type02_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (w->step == 0) {
        if (skip()) r->fade = 1.0f, r->wait = 0;
        if (r->wait) {
            r->wait--;
        } else {
            r->fade += 0.02f;
            if (r->fade >= 1.0f) {
                r->fade = 1.0f;
                w->step = 1;
                if (w->param[0] == 4) {
                    yazi_disp_flag = 1;
                    KX_TRACE("brief map complete: arrows may appear");
                }
            }
        }
    }
    draw_req(w);
    // Written on every call, also after the fade, because the unit elements convert their
    // positions again each frame.
    map_model = r->map_code;
    map_dir_z = s16(w->ang[2]);
}

void type02_trans(ObjWork* w) {
    const BriefWork* r = brief_work(w);
    const s32 p = w->param[0] % 5;
    const s16* at = type02_pos_tbl[p];
    begin(1);
    sprite(brief_tex(1), type02_uv_tbl[w->ang[2] ? 5 + p : p], at[0], at[1], at[2], at[3],
           with_alpha(kGrey, alpha_of(r->fade)));
}

// ---- type 3: stage title --------------------------------------------------------------------------

void type03_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (skip()) r->fade = 1.0f;
    if (r->wait) r->wait--;
    else rise(r->fade, 0.02f);
    draw_req(w);
}

void type03_trans(ObjWork* w) {
    const f32 f = brief_work(w)->fade;
    VramW* tex = brief_tex(0);
    const u32 c = with_alpha(kGrey, alpha_of(f));
    begin(4);
    sprite(tex, type03_stage(stage()), 112, 37, 368, 49, c);
    sprite(tex, type03_map_uv, 56, 40, 112, 48, c);
    tile(56, 48, 312, 1, rgba(226, 234, 203, fade_channel(60, f)));
}

// ---- type 4: operator window ----------------------------------------------------------------------

s32 pilot_face_type() {
    if (Sys2->versus) {
        s32 f = 0;
        for (s32 p = 0; p < 2; p++)
            if (Sys2->pl_side[p] == own_side()) f = Sys2->pl_face[p];
        return f;
    }
    return Sys2->pl_face[Sys2->local_slot & 3];
}

// The extra line that takes the place of an empty one, by voice set and the
// pilot's face type; 0xff none.
u32 extra_line(s32 set, s32 face) {
    if (set == 0 && face == 1) return 0x71;
    if (set == 0 && face == 3) return 0x70;
    if (set == 1 && face == 5) return 0x6a;
    if (set == 2 && face == 1) return 0xa5;
    if (set == 2 && face == 2) return 0xa8;
    if (set == 6 && face == 6) return 0x34;
    return kNone;
}

// Opens the window, speaks the lines one after another and finally raises sdemo_end_flag. Each
// line waits until the stream is idle and then for a pause of 60 calls.
void type04_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    const s32 face = pilot_face_type();
    const s32 set = Sys->ope_voice_no < kOpeVoiceSets ? Sys->ope_voice_no : 0;
    const u32* T = OpeVoiceTbl[set];
    switch (w->step) {
    case 0:
        w->step = 1;
        r->mouth = r->talk_clock = 0;
        r->talking = r->line_no = 0;
        CpSnd_comn_se(nullptr, own_side() == 0 ? 11 : 33);
        [[fallthrough]];
    case 1:
        if (skip()) w->scale[1] = 1.0f;
        // About ten calls to full height. A skip sets 1.0 first, so the addition passes the limit
        // and the window is open within the same call.
        w->scale[1] += 0.1f;
        if (w->scale[1] > 1.0f) {
            w->scale[1] = 1.0f;
            w->step = 2;
            r->wait = 0;
            BriefSet3();
        }
        break;
    case 2: {
        r->talk_clock++;
        const s32 m = CpSnd_stream_mono_mouth(0);
        // A negative value means no mouth position from the stream. A random one of three is then
        // chosen every eighth call, moved on by one if it equals the current one so that the mouth
        // always changes.
        if (m >= 0) {
            r->mouth = s16(m);
        } else if (r->talk_clock % 8 == 0) {
            s32 x = Random() % 3;
            if (x == r->mouth) x = (x + 1) % 3;
            r->mouth = s16(x);
        }
        // Nothing below runs while the stream is busy, so the pause is counted only after a line
        // has ended.
        if (CpSnd_stream_mono_status(0) != 0) break;
        r->talking = 0;
        if (r->wait) {
            r->wait--;
            break;
        }
        u32 v = kNone;
        if (r->line_no < 4) {
            v = T[4 * stage() + r->line_no];
            if (v == kNone) {
                v = extra_line(set, face);
                // Makes the extra line the last: the increment below takes line_no to 4, past the
                // stage's slots. With set 0, face 1 and stage 0 the order is 5, 6, 0x71, end.
                if (v != kNone) r->line_no = 3;
            }
        }
        if (v != kNone && v <= u32(kOpeBriefVoiceMax)) {
            r->line_no++;
            r->talking = 1;
            KX_TRACE("brief operator line %d voice 0x%02x set %d face %d", r->line_no, v, set, face);
            CpSnd_stream_mono_req(ope_str_tbl, 0, set, s32(v));
            r->wait = 60;
        } else {
            w->step = 3;
            r->talking = 0;
            r->wait = 60;
            KX_TRACE("brief operator done after %d lines", r->line_no);
        }
        break;
    }
    case 3:
        if (r->wait) r->wait--;
        if (r->wait == 0) {
            w->step = 4;
            sdemo_end_flag = 1;
            KX_TRACE("brief operator ends the briefing");
        }
        break;
    default: break;
    }
    // Face code 0, which free battle always gets, hides the window, but the steps above still run
    // so that the briefing can end.
    if (w->param[0]) draw_req(w);
}

void type04_trans(ObjWork* w) {
    const BriefWork* r = brief_work(w);
    const f32 sy = w->scale[1];
    s32 y0 = 50, y1 = 117;
    // The window opens both ways from y 83: at half scale it spans 67 to 99. The full size is the
    // fixed 50 to 117, one row taller than the formula would give.
    if (sy != 1.0f) y0 = 83 - s32(33.0f * sy), y1 = 83 + s32(33.0f * sy);
    VramW* face = brief_tex(8);
    begin(7);
    sprite(face, type04_face_uv, 12, y0, 192, y1, kGrey);
    // Mouth 0 needs no patch, as the face picture itself is shown; 1 and 2 lay a 16 by 16 patch
    // over it.
    if (sy == 1.0f && r->talking && r->mouth > 0 && r->mouth < 3) {
        const s16* o = type04_mouth_ofst[w->param[0] % 28];
        begin(8);
        sprite(face, type04_mouth_uv[r->mouth - 1], 12 + o[0], 50 + o[1], 28 + o[0], 66 + o[1], kGrey);
    }
}

// ---- type 5: unit markers and cards ---------------------------------------------------------------

bool counts_as_mech(s32 type) { return type < 0x20 || type == 0x21; }

// Keeps one unit's map point up to date from the start, spawns its side's arrows if it is first in
// order, and shows its marker and card once mark_disp_flag is set. Entries that are not present do
// nothing.
void type05_main(ObjWork* w) {
    const AppDemoEntry& a = entry_of(w);
    if (!a.present) return;
    BriefWork* r = brief_work(w);
    const bool first = w->step == 0;
    if (first) {
        w->step = 1;
        w->scale[0] = w->scale[1] = 0.0f;
        r->team_no = s8(a.order_side);
        r->card_no = s8(a.order_mech);
        r->unit_type = s8(a.unit_type);
        r->enemy = (a.side & 1) == own_side() ? 0 : 1;
        r->ring_off = type08_model_tbl[stage()][a.side & 1] == 24 ? 1 : 0;
        r->se_done = 0;
        r->three_side = 0;
        r->card_group = r->enemy;
        if (free_battle()) {
            const s32 t0 = Sys->side_humans[0] + Sys2->side_cpu_need[0];
            const s32 t1 = Sys->side_humans[1] + Sys2->side_cpu_need[1];
            // With a side of three the card group no longer means friend or foe but whether the
            // unit's side has three. One human and two computer units on side 0 put that side in
            // rows 3 to 5, whichever side the player is on.
            if (t0 == 3 || t1 == 3) {
                r->three_side = 1;
                r->card_group = ((a.side & 1) ? t1 : t0) == 3 ? 1 : 0;
            }
        }
    }
    f32 x = 0, y = 0;
    brief_map_point(a.pos[0], a.pos[2], &x, &y);
    w->pos[0] = x, w->pos[1] = y;
    // Stored before any of the returns below, because the arrows choose their corners while the
    // cards are still hidden. Units that do not count as mechs leave the choice unaffected.
    if (counts_as_mech(a.unit_type) && r->team_no >= 0 && r->team_no < 4)
        (r->enemy ? em_team_pos : my_team_pos)[r->team_no] = {x, y, 1.0f};
    // Waits for the second call and then spawns three arrows for the unit's side. The player's
    // side needs a present entry with order 0: its arrow 0 is what lets the briefing go on to the
    // markers and the grid.
    if (!first && w->step == 1 && r->team_no == 0) {
        for (s32 k = 0; k < 3; k++) {
            ObjWork* arrow = spawn(8, r->enemy);
            if (!arrow) continue;
            brief_work(arrow)->arrow_no = s8(k);
            // The enemy's arrows start one call later than the player's, so my_yazi_type is
            // already chosen when em_yazi_set excludes that corner.
            arrow->timer[0] = s16(r->enemy);
        }
        w->step = 2;
    }
    if (!mark_disp_flag) return;
    if (skip()) w->timer[0] = 0, w->scale[0] = w->scale[1] = 1.0f;
    // Counts only after the markers are released, so the cards follow each other at 24 calls: 16,
    // 40, 64, 88 and 112 for entries 0 to 4.
    if (w->timer[0]) {
        w->timer[0]--;
        return;
    }
    if (!r->se_done) {
        r->se_done = 1;
        CpSnd_comn_se(nullptr, 43);
        KX_TRACE("brief card %d appears at (%.1f, %.1f) row side %d", w->param[0], x, y, r->enemy);
    }
    if (w->scale[0] < 1.0f) w->scale[0] += 0.02f, w->scale[1] += 0.02f;
    else w->scale[0] = w->scale[1] = 1.0f;
    draw_req(w);
}

void type05_trans(ObjWork* w) {
    const AppDemoEntry& a = entry_of(w);
    const BriefWork* r = brief_work(w);
    const bool mech = counts_as_mech(a.unit_type);
    s32 row = r->card_no + 3 * r->card_group;
    if (!mech && a.cpu && !free_battle()) row = 6;
    // An order number outside the table draws neither marker nor card.
    if (row < 0 || row > 6) return;
    const CardRow* tbl = !free_battle() ? type05_kx_pos_tbl
                         : r->three_side ? type05_kx_pos_tbl_free31
                                         : type05_kx_pos_tbl_free22;
    const CardRow& p = tbl[row];
    const s32 px = s32(w->pos[0]), py = s32(w->pos[1]);
    VramW* common = brief_tex(0);
    VramW* unit = brief_tex(2 + w->param[0] % kAppDemoEntries);
    const s32 e = r->enemy;
    begin(6);
    sprite(common, type05_mk_uv, px - 16, py - 8, px + 16, py + 8, type05_mk_col_tbl[e]);
    // Needed for more than the depth: it also clears the texture that the marker sprite left in
    // DrawParam, which the line does not set itself.
    begin(5);
    {
        static s32 v[2][4];
        v[0][0] = p[5][0], v[0][1] = p[5][1], v[0][2] = 0xffff18, v[0][3] = 1;
        v[1][0] = px, v[1][1] = py, v[1][2] = 0xffff18, v[1][3] = 1;
        DrawParam.vertices = v;
        DrawParam.colours = type05_ln_col_tbl;
        DrawParam.count = 1;
        DrawLineG2D(&DrawParam);
    }
    // The ring grows from the marker's centre to 128 by 60 as the scale goes from 0 to 1; the card
    // itself does not scale.
    if (Sys2->game_kind == kGameKindArcade && !r->ring_off) {
        begin(3);
        const s32 x0 = px - s32(64.0f * w->scale[0]), y0 = py - s32(30.0f * w->scale[1]);
        sprite(common, type05_cl_uv, x0, y0, x0 + s32(128.0f * w->scale[0]), y0 + s32(60.0f * w->scale[1]),
               type05_cl_col_tbl[e]);
    }
    begin(9);
    sprite(common, type05_emb_uv[a.side & 1], p[0][0], p[0][1], p[0][0] + 24, p[0][1] + 12, type05_emb_col);
    sprite(unit, type05_nm_uv, p[2][0], p[2][1], p[2][0] + 128, p[2][1] + 8, kGrey);
    const s32 humans = Sys->side_humans[0] + Sys->side_humans[1];
    s32 label = 0;
    if (a.cpu == 0) label = humans == 1 ? 3 : w->param[0] + 4;
    else label = humans == 0 || Sys2->versus ? 2 : e;
    // Entry 4 of a player slot with no or two humans would read past the
    // eight labels: it shows none.
    if (label >= 0 && label < 8) sprite(common, type05_aep_uv(label), p[1][0], p[1][1], p[1][0] + 96, p[1][1] + 8, kGrey);
    if (a.cpu == 0 && NfName_texture) {
        const s32 n = w->param[0];
        // Each entry's name has a band of 24 rows in the texture. Entry 2 takes rows 49 to 71,
        // with one texel left out at the edges.
        const Rect4 uv = {1, s16(24 * n + 1), 161, s16(24 * n + 23)};
        begin(9, 2);
        sprite(NfName_texture, uv, p[4][0], p[4][1], p[4][0] + 128, p[4][1] + 8, kGrey);
        begin(9, 4);
        // The same name one pixel right and down in dark grey. The begin after it returns to alpha
        // mode 1 for the unit picture.
        sprite(NfName_texture, uv, p[4][0] + 1, p[4][1] + 1, p[4][0] + 129, p[4][1] + 9, type05_shadow_col);
    }
    begin(9);
    sprite(unit, type05_kx_uv, p[3][0], p[3][1], p[3][0] + 128, p[3][1] + 56, kGrey);
}

// ---- type 6: grid ---------------------------------------------------------------------------------

void type06_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (w->step == 0) {
        if (skip()) w->timer[0] = 0;
        if (w->timer[0]) w->timer[0]--;
        if (w->timer[0] == 0) {
            w->step = 1;
            KX_TRACE("brief grid opens the operator window");
            BriefSet2();
        }
    }
    // A full wave takes about 73 calls. It starts at 0xc000, where the sine is -1, so the fade
    // begins at 0.
    w->ang[0] = (w->ang[0] + 0x380) & 0xffff;
    r->fade = 0.5f + 0.5f * gSin(w->ang[0]);
    // The peak only rises: the grid lines fade in during the first half wave and then stay, while
    // the area frame, drawn with fade itself, keeps pulsing.
    if (r->fade > r->fade_peak) r->fade_peak = r->fade;
    draw_req(w);
}

void type06_trans(ObjWork* w) {
    const BriefWork* r = brief_work(w);
    begin(2);
    const u32 grid = rgba(226, 234, 203, fade_channel(40, r->fade_peak));
    for (const auto& t : t06_line_d_tbl) tile(t[2], t[3], t[0], t[1], grid);
    if (Sys->space_stage) return;
    begin(4);
    const u32 area = rgba(255, 60, 22, alpha_of(r->fade));
    for (const auto& t : t06_line_d_tbl2) tile(t[2], t[3], t[0], t[1], area);
}

// ---- types 7 and 9: prompt and notice bands ------------------------------------------------------------

void band_trans(const Band& b, const Rect4& uv, f32 f) {
    begin(10);
    sprite(brief_tex(0), uv, b.pos[0], b.pos[1], b.pos[2], b.pos[3], with_alpha(kGrey, alpha_of(f)));
    static s32 edge[8][4], body[8][4];
    static u32 edge_c[8], body_c[8];
    for (s32 i = 0; i < 8; i++) {
        // The points run in pairs along the band, upper then lower: i = 5 is column 2, lower row.
        const s32 col = i / 2, lower = i % 2;
        edge[i][0] = body[i][0] = b.x[col];
        edge[i][1] = b.edge_y[lower];
        body[i][1] = b.body_y[lower];
        edge[i][2] = body[i][2] = 0xffff18;
        edge[i][3] = body[i][3] = 1;
        const u32 a = u32(f32(band_alpha[col]) * f);
        edge_c[i] = rgba(255, 255, 255, a);
        body_c[i] = rgba(128, 128, 128, a);
    }
    strip(edge, edge_c, 8, 0, 0);
    strip(edge, edge_c, 8, 0, b.second_edge);
    strip(body, body_c, 8, 0, 0);
}

// Blinks without end: about 20 calls up, 10 held, 50 down.
void type07_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    if (r->blink == 0) {
        r->fade += 0.05f;
        if (r->fade >= 1.0f) r->fade = 1.0f, r->blink = 1, r->wait = 10;
    } else if (r->wait) {
        r->wait--;
    } else {
        r->fade -= 0.02f;
        if (r->fade <= 0.0f) r->fade = 0.0f, r->blink = 0;
    }
    draw_req(w);
}

void type07_trans(ObjWork* w) { band_trans(type07_band, type07_uv, brief_work(w)->fade); }

// Shows the notice once: about 50 calls up, 150 held, 25 down. It then stays in step 2 with fade
// 0, as nothing here removes the element.
void type09_main(ObjWork* w) {
    BriefWork* r = brief_work(w);
    switch (w->step) {
    case 0:
        r->fade += 0.02f;
        if (r->fade >= 1.0f) w->step = 1, r->fade = 1.0f, r->wait = 150;
        break;
    case 1:
        if (r->wait) {
            r->wait--;
        } else {
            r->fade -= 0.04f;
            if (r->fade <= 0.0f) w->step = 2, r->fade = 0.0f;
        }
        break;
    default: break;
    }
    draw_req(w);
}

void type09_trans(ObjWork* w) {
    const s32 s = stage();
    band_trans(type09_band, type09_uv[s >= 9 && s <= 17 ? 1 : 0], brief_work(w)->fade);
}

// ---- type 8: entry arrows -------------------------------------------------------------------------

void type08_main(ObjWork* w) {
    if (!yazi_disp_flag) return;
    BriefWork* r = brief_work(w);
    const bool mine = w->param[0] == 0;
    if (w->step == 0) {
        if (skip()) w->timer[0] = 0;
        if (w->timer[0]) {
            w->timer[0]--;
            return;
        }
        w->step = 1;
        r->wait = 30;
        if (mine) {
            my_yazi_set(w);
            r->corner = my_yazi_type;
            r->map_code = type08_model_tbl[stage()][own_side()];
        } else {
            em_yazi_set(w);
            r->corner = em_yazi_type;
            r->map_code = type08_model_tbl[stage()][own_side() ^ 1];
        }
        if (r->map_code == 24) {
            // All three arrows of a side choose the same corner, since they read the same points;
            // arrow_no selects one of the three paths into it.
            const ArrowParam& p = type08_param_tbl[r->corner & 3][r->arrow_no % 3];
            w->pos[0] = p.sx, w->pos[1] = p.sy;
            r->end_x = p.ex, r->end_y = p.ey;
            w->ang[2] = s32(p.ang);
        }
        if (r->arrow_no == 0)
            KX_TRACE("brief arrows side %d corner %d style %d", mine ? 0 : 1, r->corner, r->map_code);
    }
    if (w->step == 1 || w->step == 2) {
        if (skip()) w->step = 2, r->wait = 0, r->fade = 0.5f;
        if (w->step == 1) {
            if (r->wait) r->wait--;
            if (r->wait == 0) w->step = 2;
        }
        // The fade is only a clock here: type08_trans takes the position from wait and does not
        // read fade. It reaches 0.5 after about 50 calls, 20 after the slide ends.
        r->fade += 0.01f;
        if (r->fade >= 0.5f) {
            r->fade = 0.5f;
            if (w->step == 2) w->step = 3;
        }
    }
    if (w->step == 3) {
        if (mine && r->arrow_no == 0) {
            // Tested again on every call until the pictures are loaded, also after a skip.
            if (sdemo_load_flag) {
                w->step = 4;
                mark_disp_flag = 1;
                KX_TRACE("brief markers may appear");
                BriefSet1();
            }
        } else {
            w->step = 4;
        }
    }
    // Only the drawing depends on style and game kind. Undrawn arrows still run their steps,
    // because the markers and the grid wait for them.
    if (r->map_code == 24 && Sys2->game_kind == kGameKindArcade) draw_req(w);
}

void type08_trans(ObjWork* w) {
    const BriefWork* r = brief_work(w);
    const f32 t = f32(r->wait);
    const f32 a = f32(w->ang[2]) * 6.2831855f / 65536.0f;
    const f32 c = std::cos(a), s = std::sin(a);
    // Rotation about z with the translation in the last row. The wait runs from 30 to 0, so the
    // point goes from start to end: with x from -0.2164 to -0.07, a wait of 15 gives -0.1432.
    const f32 m[4][4] = {{c, s, 0, 0},
                         {-s, c, 0, 0},
                         {0, 0, 1, 0},
                         {r->end_x - (r->end_x - w->pos[0]) * t / 30.0f, r->end_y - (r->end_y - w->pos[1]) * t / 30.0f,
                          -1.0f, 1}};
    CockMdlPut_P(&type08_model_data, m, type08_color_tbl[w->param[0] & 1], 3);
}

// Writes each vertex as 32 bytes, position then colour, into console memory. A brk vertex gets
// 32768 in w, the value that stops a triangle from ending there. The count set below must match
// the vertex table.
void type08_model_build() {
    u32 at = kArrowVerts;
    for (const ArrowVertex& v : type08_model_vertex) {
        const f32 f[8] = {v.x, v.y, 0.0f, v.brk ? 32768.0f : 0.0f, 128, 128, 128, v.a};
        std::memcpy(ee_ptr(at), f, sizeof f);
        at += sizeof f;
    }
    type08_model_data = CockMdlRecord{};
    type08_model_data.count = 11;
    type08_model_data.model = kArrowVerts;
    type08_model_data.texture = -1;
    type08_model_data.alpha = 1;
    type08_model_data.depth = 3;
}

// ---- family frame ---------------------------------------------------------------------------------

const ObjFunc type_main_tbl[kBriefTypes] = {type00_main, type01_main, type02_main, type03_main, type04_main,
                                            type05_main, type06_main, type07_main, type08_main, type09_main};
const ObjFunc type_trans_tbl[kBriefTypes] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans,
                                             type05_trans, type06_trans, type07_trans, type08_trans, type09_trans};

// First call of an element: sets its start values but draws nothing until the next call. An
// unknown type goes to PHASE_DIE here, so efct16_main can index the type tables unchecked.
void efct16_init(ObjWork* w) {
    if (w->type >= kBriefTypes) {
        w->phase = PHASE_DIE;
        return;
    }
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->trans = type_trans_tbl[w->type];
    BriefWork* r = brief_work(w);
    switch (w->type) {
    case 1:
        if (Sys2->versus || Sys2->watch_mode) w->phase = PHASE_DIE;
        break;
    case 2: {
        const s16* md = (own_side() ? ostrum_map_data : auren_map_data)[stage()];
        r->map_code = md[0];
        w->ang[2] = md[1];
        r->wait = s16(12 * w->param[0]);
        break;
    }
    case 3: r->wait = 32; break;
    case 4:
        w->scale[0] = 1.0f;
        w->scale[1] = 0.0f;
        // Replaces the parameter given to spawn with the face code, 0 in free battle.
        w->param[0] = free_battle() ? 0 : u8(Sys->side_face[own_side()]);
        break;
    case 5: w->timer[0] = s16(24 * w->param[0] + 16); break;
    case 6:
        w->timer[0] = 144;
        r->fade = r->fade_peak = 0.0f;
        w->ang[0] = 0xc000;
        break;
    default: break;
    }
}
void efct16_main(ObjWork* w) { type_main_tbl[w->type](w); }
void efct16_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void efct16_erase(ObjWork* w) { PshWork(w); }
const ObjFunc efct16_jmp_tbl[4] = {efct16_init, efct16_main, efct16_die, efct16_erase};

// Corner choice: the corner with the smallest sum of distances from the
// side's first three units (ties: the lower corner).
s8 choose_corner(const BriefTeamPos* pos, f32* sums, s32 taken) {
    static const f32 corner[4][2] = {{200, 64}, {200, 176}, {440, 64}, {440, 176}};
    for (s32 k = 0; k < 4; k++) sums[k] = 0.0f;
    for (s32 i = 0; i < 3; i++) {
        if (pos[i].present == 0.0f) continue;
        for (s32 k = 0; k < 4; k++) {
            const f32 dx = pos[i].x - corner[k][0], dy = pos[i].y - corner[k][1];
            sums[k] += std::sqrt(dx * dx + dy * dy);
        }
    }
    // Larger than a sum of three on-screen distances can get, so the other side's corner is not
    // chosen. With no units present all sums are 0 and corner 0 wins, or corner 1 if 0 is taken.
    if (taken >= 0 && taken < 4) sums[taken] = 10000.0f;
    s8 best = 0;
    for (s32 k = 1; k < 4; k++)
        if (sums[k] < sums[best]) best = s8(k);
    return best;
}

}  // namespace

void efct16_move(ObjWork* w) {
    w->trans_req = 0;
    if (w->phase < 4) efct16_jmp_tbl[w->phase](w);
}

void my_yazi_set(ObjWork*) { my_yazi_type = choose_corner(my_team_pos, my_all_dist, -1); }
void em_yazi_set(ObjWork*) { em_yazi_type = choose_corner(em_team_pos, em_all_dist, my_yazi_type); }

void brief_map_point(f32 x, f32 z, f32* sx, f32* sy) {
    if (map_model == 35) {
        if (map_dir_z == 0) *sx = 440.0f - 0.24f * (x - 488.0f), *sy = 176.0f - 0.12f * (z - 488.0f);
        else *sx = 200.0f + 0.24f * (x - 488.0f), *sy = 64.0f + 0.12f * (z - 488.0f);
    } else {
        if (map_dir_z == 0) *sx = 440.0f - 0.24f * (z - 488.0f), *sy = 64.0f + 0.12f * (x - 488.0f);
        else *sx = 200.0f + 0.24f * (z - 488.0f), *sy = 176.0f - 0.12f * (x - 488.0f);
    }
}

void BriefSet() {
    KX_TRACE("BriefSet stage %d side %d kind %d versus %d", Sys->stage_no, Sys2->player_side, Sys2->game_kind,
             Sys2->versus);
    mark_disp_flag = yazi_disp_flag = 0;
    for (s32 i = 0; i < 4; i++) my_team_pos[i] = em_team_pos[i] = BriefTeamPos{};
    // Has to be built anew for each briefing, because the ranking screens write their models to
    // the same memory.
    type08_model_build();
    spawn(0, 0);
    spawn(1, 0);
    // One element per unit entry; those not present stay idle.
    for (s32 n = 0; n < 5; n++) spawn(5, n);
}
// The next three are called from within the chain: BriefSet1 by the player's arrow 0, BriefSet2 by
// the grid, BriefSet3 by the operator window once it is open.
void BriefSet1() { spawn(6, 0); }
void BriefSet2() { spawn(4, 0); }
void BriefSet3() { spawn(7, 0); }
void BriefSet4() {
    KX_TRACE("BriefSet4 stage kind changed");
    spawn(9, 0);
}
