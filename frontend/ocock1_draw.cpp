// The garage elements' draw routines: header, page arrows, the information
// panel (the pilot record while browsing, the sortie's units with their
// small pictures and the stage picture), the unit rows, the sort key, the
// sortie step band, the cursor box and the three windows.
#include <algorithm>
#include <cstring>

#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "engine/draw_pass.h"
#include "engine/ordering_table.h"
#include "engine/trace.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/vram.h"
#include "frontend/ocock.h"
#include "frontend/ocock1.h"
#include "frontend/ocock1_layout.h"
#include "frontend/ocock_draw.h"
#include "frontend/result_work.h"
#include "platform/memory.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "services/scene_places.h"

using namespace ocock1_layout;
using namespace ocock_draw;

namespace {

// Draws the ten garage element types, each through the routine that type_trans_tbl gives it and
// Ocock1_init installs in its record. The routines change no garage state: they read OneWork, and
// the blink, alpha and open values left in the record by the main step, and turn them into
// sprites, strips and tiles picked by entry number from the layout tables. A higher depth lies in
// front. The large unit models are the exception to this table-driven drawing: their vertices are
// built in console memory at the first large draw after garage_models_renew, then reused.
struct OneWork& ow() { return OneWork; }

constexpr s32 kRows = 7;
constexpr s8 kNoUnit = 41;

// The garage's colour tables.
const u32 one_color[24] = {
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 0, 128),  rgba(128, 128, 128, 128),
    rgba(96, 96, 96, 128),    rgba(60, 60, 60, 128),    rgba(128, 32, 0, 128),   rgba(128, 128, 128, 128),
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128),
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128),
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128),
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128),
};
// Entries not set here stay 0, which is fully clear.
struct Colour1 {
    u32 v[36]{};
    constexpr Colour1() {
        for (int k = 0; k < 8; k++) v[k] = rgba(40 + 8 * k, 40 + 8 * k, 48 + 8 * k, 128);   // grey gradient
        // Entries 8 to 13 colour the six vertices of a unit row's band: two clear ones, then four
        // at alpha 64, so the band fades in from its left end.
        v[8] = v[9] = rgba(0, 0, 0, 0);
        for (int k = 10; k < 14; k++) v[k] = rgba(0, 0, 0, 64);
        v[14] = rgba(128, 128, 128, 128);
        v[18] = rgba(255, 127, 0, 128);
        v[22] = rgba(192, 0, 0, 128);
        v[34] = rgba(128, 128, 128, 128);
        v[35] = rgba(48, 48, 48, 128);
    }
};
constexpr Colour1 o_cock1_color;
struct Back {
    u32 v[20]{};
    constexpr Back() {
        for (int k = 0; k < 12; k++) v[k] = rgba(0, 16, 32, 96);
        v[12] = rgba(255, 255, 255, 0), v[13] = rgba(255, 255, 255, 0);
        v[14] = rgba(255, 255, 255, 128), v[15] = rgba(255, 255, 255, 128);
        for (int k = 16; k < 20; k++) v[k] = rgba(255, 255, 255, 128);
    }
};
constexpr Back one_back_color;
const s16 type04_data[5] = {44, 101, 103, 105, 107};
const s32 type06_alpha[6] = {0, 0, 64, 64, 64, 64};
const s32 type05_alpha[6] = {64, 64, 64, 64, 0, 0};
const s16 type05_ofs_tbl[3][2] = {{114, 153}, {154, 193}, {196, 211}};
// For each language, the first texture entry and the first position entry. A language takes nine
// of each: two for kinds 0 to 3 and one for kind 4.
const s16 type07_data[5][2] = {{138, 51}, {174, 109}, {183, 118}, {192, 127}, {201, 136}};
const s32 type07_alpha[8] = {0, 0, 128, 128, 128, 128, 0, 0};
const s16 type08_ofs_tbl[2][2] = {{124, 137}, {138, 151}};
// Two alpha lists side by side, the brackets' in column 0 and the bar's in column 1. brackets()
// walks one column with a stride of 2.
const s32 type08_alpha[8][2] = {{0, 0}, {0, 0}, {128, 96}, {128, 96}, {128, 96}, {128, 96}, {0, 0}, {0, 0}};
const s16 type09_buki_ofs[6] = {0, 6, 11, 13, 15, 13};
const s16 type09_ofs_tbl[5][2] = {{121, 132}, {133, 144}, {145, 156}, {157, 168}, {169, 180}};

s32 lang() { return std::clamp<s32>(Sys->language, 0, 4); }
// The button icon is on the parts sheet.
VramW* button_icon() { return brisval(0); }

const s32* at(s32 x, s32 y) { return offset_at(x, y); }

void sprite(VramW* tex, s32 uv, s32 pos, u32 colour, s32 depth, const s32* offset = nullptr, u8 mode = 1) {
    cell(kUv.v, kPos.v, tex, uv, pos, colour, depth, offset, mode);
}
void sprite1(s32 uv, s32 pos, s32 colour, s32 depth, const s32* offset = nullptr) {
    sprite(brisval(0), uv, pos, one_color[std::clamp(colour, 0, 23)], depth, offset);
}
void strip(s32 entry, s32 n, const u32* colours, s32 depth, const s32* offset = nullptr, bool flat = false) {
    rows(kStrip.v, entry, n, colours, depth, offset, flat);
}
// Strip_disp1: every vertex in one one_back_color entry.
void strip1(s32 entry, s32 colour, s32 n, s32 depth, const s32* offset = nullptr) {
    // Room for eight vertices, so n must not exceed 8.
    u32 c[8];
    std::fill(c, c + 8, one_back_color.v[std::clamp(colour, 0, 19)]);
    strip(entry, n, c, depth, offset);
}
void tiles(s32 pos, s32 size, s32 n, u32 colour, s32 depth) {
    ocock_draw::tiles(kWaku.pos, kWaku.wh, pos, size, n, colour, depth);
}
// Unlike sprite1 this does not clamp the colour; callers must pass 0 to 23.
void waku1(s32 pos, s32 size, s32 n, s32 colour, s32 depth) { tiles(pos, size, n, one_color[colour], depth); }
const u32* alphas(u32 rgb, const s32* a, f32 f, s32 n, s32 stride = 1) { return band_colours(rgb, a, f, n, stride); }
void flat_bar(s32 x0, s32 x1, s32 y0, s32 y1, u32 colour, s32 depth) {
    const u32 c[4] = {colour, colour, colour, colour};
    rect(x0, y0, x1, y1, c, depth, nullptr, true);
}
// The bar is 144 pixels for 720 points: vital 360 gives 72. A small rest such as 4 would round to
// 0, so at least one pixel is kept while vital is above 0. The fill is red only for a disabled
// unit below its maximum; otherwise it is orange.
void vital_bar(const KxDataRec& u, s32 x, s32 y, s32 depth) {
    flat_bar(x, x + u.vital_max * 144 / 720, y, y + 4, o_cock1_color.v[14], depth);
    if (u.vital <= 0) return;
    const bool full = u.vital >= u.vital_max || !u.disabled;
    flat_bar(x, x + std::max(1, u.vital * 144 / 720), y, y + 4, o_cock1_color.v[full ? 18 : 22], depth + 1);
}
bool sortie() { return ow().sortie != 0; }
// Bit 0x100 fixes the main unit and 0x200 leaves a single one. With both set there is nothing to
// pick, so the page arrows, unit rows and sort key are not drawn.
bool lineup_fixed() { return sortie() && (ow().misn_flags & 0x300) == 0x300; }

void header(s32 band_colour) {
    strip1(0, band_colour, 8, 2);
    for (s32 k = 0; k < 2; k++) {
        waku1(4 * k, 4 * k, 4, 0, 4);
        strip1(8 + 4 * k, 0, 4, 3);
    }
    sprite1(27 + (ow().faction & 1), 7, 3, 4);
    for (s32 k = 0; k < 7; k++) sprite1(20 + k, k, 1, 4);
    // Counts the sortie about to start, so 0 flown shows 001. The clamps keep the digit splits
    // below within three and four places; leading zeros are drawn.
    const s32 turn = std::clamp<s32>(ow().sorties + 1, 1, 999);
    const s32 points = std::clamp<s32>(ow().points, 0, 9999);
    const s32 t[3] = {turn / 100, turn / 10 % 10, turn % 10};
    for (s32 k = 0; k < 3; k++) sprite1(t[k], 8 + k, 1, 4);
    const s32 p[4] = {points / 1000, points / 100 % 10, points / 10 % 10, points % 10};
    for (s32 k = 0; k < 4; k++) sprite1(p[k], 11 + k, 1, 4);
}

void ocock1_00_trans(ObjWork*) { header(4); }

void ocock1_01_trans(ObjWork* w) {
    // A single page needs no arrows or page figures.
    if (lineup_fixed() || ow().last_page < 1) return;
    const OcockRec* r = ocock_rec(w);
    for (s32 k = 0; k < 2; k++) sprite1(29 + k, 15 + k, r->blink[k] ? 2 : 1, 4);
    for (s32 k = 0; k < 3; k++) sprite1(31 + k, 17 + k, 1, 4);
    // Shown from 1 and cut to two digits: page 0 with last_page 2 reads 01 and 03. Texture entries
    // 10 to 19 are the small digits.
    const s32 cur = (ow().page + 1) % 100, last = (ow().last_page + 1) % 100;
    const s32 d[4] = {cur / 10, cur % 10, last / 10, last % 10};
    for (s32 k = 0; k < 4; k++) sprite1(10 + d[k], 20 + k, 1, 4);
}

// Digits of the pilot record: totals without leading zeros (the units place
// always), ratios with the decimals in small digits.
void total_disp(s32 which) {
    const s32 v = garage_total(which);
    const s32 d[4] = {v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
    bool lead = true;
    for (s32 i = 0; i < 4; i++) {
        // A skipped zero leaves its place empty, so the figure stays right-aligned. 305 draws 3,
        // 0, 5 in the last three places, since lead ends at the 3; a total of 0 draws just the
        // units place.
        if (lead && d[i] == 0 && i < 3) continue;
        lead = false;
        sprite1(d[i], 70 + 4 * which + i, 1, 6);
    }
}
void ratio_disp(s32 which) {
    const s32 v = garage_ratio(which);
    const s32 d[5] = {v / 10000, v / 1000 % 10, v / 100 % 10, v / 10 % 10, v % 10};
    bool lead = true;
    for (s32 i = 0; i < 5; i++) {
        // The first two places may stay empty; the units and both decimals are drawn in any case.
        // 3750 splits into 0, 3, 7, 5, 0 and shows 37 with small 50, and 0 shows 0 with small 00.
        if (lead && i < 2 && d[i] == 0) continue;
        lead = false;
        sprite1(i < 3 ? d[i] : 10 + d[i], 78 + 5 * which + i, 1, 6);
    }
}

void pilot_name() {
    const s32 s = Sys2->local_slot & 1;
    // Held to eight characters, each 20 texels wide in the texture and 18 pixels on screen. The
    // two players' names lie 24 texels apart, hence the slot in the rows below.
    const s32 len = std::clamp<s32>(Sys2->pl_name_len[s], 0, 8);
    VramW* tex = NfName_texture;
    // Drawn twice from the same texels, the second time one pixel right and down in the darker
    // entry 35.
    raw_sprite(tex, 94, 30, 94 + 18 * len, 42, 1, 24 * s + 1, 1 + 20 * len, 24 * s + 23, o_cock1_color.v[34], 6, 2);
    raw_sprite(tex, 95, 31, 95 + 18 * len, 43, 1, 24 * s + 1, 1 + 20 * len, 24 * s + 23, o_cock1_color.v[35], 7, 4);
}

// The unit of a sortie slot: slot 0 the main unit (the on-site unit when the
// mission fixes it), slot 1 the second unit; null when none is chosen.
const KxDataRec* slot_unit(s32 slot) {
    if (slot == 0 && (ow().misn_flags & 0x100)) return ow().local_unit[0].pilot_sel ? &ow().local_unit[0] : nullptr;
    // The first flagged record wins. The pointer leads straight into unit_list, so it must be used
    // before the next sort moves the records.
    for (const KxDataRec& u : ow().unit_list)
        if (slot == 0 ? u.pilot_sel : u.partner_sel) return &u;
    return nullptr;
}

// The small unit picture of a slot: picture kx_model_no[t][w] of the
// garage's small pictures, uploaded into real-time slot 18 + slot.
void mini_kx_disp(const KxDataRec& u, s32 slot) {
    const s32 t = garage_model_type(u.type);
    if (t < 0) return;
    // The column is the record's variant, with two exceptions that use column 3: weapon_set 1, and
    // type 0 with variant 2 on terrain 1. garage_big_model makes the same terrain exception for
    // the large weapon.
    s32 wset = std::clamp<s32>(u.variant, 0, 4);
    if (u.weapon_set == 1) wset = 3;
    if (u.type == 0 && ow().terrain == 1 && u.variant == 2) wset = 3;
    const s32 p = ocock1_layout::kx_model_no[t][wset][0];
    VramW* tex = brisval(29 + p);
    if (!tex) return;
    // Each slot has its own upload place, so the second unit's picture does not replace the first
    // one's.
    Set_rt_load_tex(tex, 18 + slot);
    raw_sprite(tex, 147, 96 + 40 * slot, 275, 152 + 40 * slot, 0, 16, 128, 128, rgba(128, 128, 128, 128), 7);
}

// ---- the large unit model ----
// Unit model t: a textured strip of four rows (head, shoulders, waist,
// feet) over the whole body cell of garage texture 7 + t, which holds the
// unit's figure on clear texels. Weapon model e: a quad over its cell of its
// unit type's texture, at the figure's right hand. Both in the cockpit's model space,
// built once into console memory; KxModelTbl and WpModelTbl describe them.
// The figure stands above the main unit's panel, clear of the small
// pictures (its centre at about (210, 64) on the screen); its shadow falls
// up and right over the header band.
constexpr f32 kBodyX = -0.1598f, kBodyY = 0.1003f;   // the figure's centre
constexpr f32 kBodyW = 0.0513f, kBodyH = 0.0811f;    // half width and height
// KxModelTbl and WpModelTbl point into these arrays from the start, but the records are filled by
// garage_models_build, so nothing may be drawn from the tables before it has run.
CockMdlRecord kx_models[kKxModels], wp_models[kWpModels];
bool garage_models_built = false;

// Writes one vertex of 12 floats and moves the address on by 48 bytes. start marks the two opening
// vertices of a strip, which cannot complete a triangle yet.
void model_vertex(u32& at, f32 x, f32 y, bool start, f32 s, f32 t) {
    const f32 v[12] = {x, y, 0, start ? 32768.0f : 0.0f, 128, 128, 128, 128, s, t, 1.0f, 0};
    std::memcpy(ee_ptr(at), v, sizeof v);
    at += sizeof v;
}
CockMdlRecord model_record(u32 at, u8 count, s32 texture) {
    CockMdlRecord r{};
    r.count = count;
    r.model = at;
    r.texture = (1 << 16) | texture;
    r.alpha = 1;
    r.depth = 5;
    return r;
}
void garage_models_build() {
    // The models are written one after another: 22 units of 8 vertices and 20 weapons of 4 are 256
    // vertices, or 12288 bytes from this address. More rows or models need more room there.
    u32 at = EE_GARAGE_MODELS;
    const f32 tw = f32(kKxTexW), th = f32(kKxTexH);
    for (s32 t = 0; t < kKxModels; t++) {
        const u32 start = at;
        // Rows from the top: y in half heights, half width in half widths.
        const f32 rows[4][2] = {{1.0f, 1.0f}, {0.45f, 1.0f}, {-0.2f, 1.0f}, {-1.0f, 1.0f}};
        for (s32 r = 0; r < 4; r++) {
            const f32 y = rows[r][0], hw = rows[r][1];
            // Maps y from 1 at the top to -1 at the bottom onto the cell from v0 to v1. The row at
            // y 0.45 lies at 0.275 of the cell's height, so the figure keeps its proportions.
            const f32 v = (f32(kKxBodyUv.v0) + (1.0f - y) * 0.5f * f32(kKxBodyUv.v1 - kKxBodyUv.v0)) / th;
            for (s32 side = 0; side < 2; side++) {
                const f32 x = side ? hw : -hw;
                const f32 u = (f32(kKxBodyUv.u0) + (x + 1.0f) * 0.5f * f32(kKxBodyUv.u1 - kKxBodyUv.u0)) / tw;
                model_vertex(at, kBodyX + x * kBodyW, kBodyY + y * kBodyH, r == 0, u, v);
            }
        }
        kx_models[t] = model_record(start, 8, 7 + t);
    }
    for (s32 e = 0; e < kWpModels; e++) {
        const u32 start = at;
        const Uv c = wp_uv(e);
        // The grip (the cell's lower left) in the figure's right hand.
        const f32 x0 = kBodyX + 0.55f * kBodyW, x1 = x0 + 0.0478f;
        const f32 y1 = kBodyY + 0.3f * kBodyH, y0 = y1 - 0.0507f;
        // A quad as a strip of four: the top two vertices open it, the bottom two complete its two
        // triangles. Texture row v0 belongs to the top edge y1.
        model_vertex(at, x0, y1, true, f32(c.u0) / tw, f32(c.v0) / th);
        model_vertex(at, x1, y1, true, f32(c.u1) / tw, f32(c.v0) / th);
        model_vertex(at, x0, y0, false, f32(c.u0) / tw, f32(c.v1) / th);
        model_vertex(at, x1, y0, false, f32(c.u1) / tw, f32(c.v1) / th);
        // The weapon's picture lies in its owner's texture, so the one texture big_kx_disp uploads
        // for the unit serves the weapon as well.
        wp_models[e] = model_record(start, 4, 7 + garage_model_type(kWpOwner[e]));
    }
    garage_models_built = true;
}

// The large model of a unit (slot 0 or 1): the unit model at 1.4 times and
// its shadow, black at a quarter alpha, at 1.6 times behind it; the weapon
// model of its loadout over it.
void big_kx_disp(const KxDataRec& u, s32 slot) {
    // The record's variant goes in as the weapon set and its weapon_set as the variant flag; the
    // names cross here, so keep this argument order.
    const GarageBigModel m = garage_big_model(u.type, u.variant, u.weapon_set, ow().terrain);
    if (m.kx < 0) {
        static u64 told = 0;   // logged once a type
        // One bit for each type modulo 64 stops the trace from repeating every frame.
        const u64 bit = u64(1) << (u8(u.type) & 63);
        if (!(told & bit)) KX_TRACE("garage: unit type %d has no large model", u.type);
        told |= bit;
        return;
    }
    VramW* tex = brisval(7 + m.kx);
    if (!tex) return;
    // Must come before the first CockMdlPut_P, because the model records are empty until they are
    // built, and after garage_models_renew they are to be built anew.
    if (!garage_models_built) garage_models_build();
    Set_rt_load_tex(tex, 8);
    // The scale also moves the figure's centre, as the model is not centred on 0. For the body it
    // lands at 1.4 * -0.1598 + 0.04 = -0.184 across and 1.4 * 0.1003 + 0.03 = 0.170 up; the
    // shadow's comes to -0.156 and 0.230, thus further right and higher.
    const f32 body[4][4] = {{1.4f, 0, 0, 0}, {0, 1.4f, 0, 0}, {0, 0, 1, 0}, {0.04f, 0.03f, -1.0f, 1}};
    const f32 shade[4][4] = {{1.6f, 0, 0, 0}, {0, 1.6f, 0, 0}, {0, 0, 1, 0}, {0.1f, 0.07f, -1.0f, 1}};
    const f32 grey[4] = {128, 128, 128, 128}, black[4] = {0, 0, 0, 32};
    // The depths 4, 5 and 6 stack shadow, figure and weapon whatever the order of the calls. The
    // weapon takes the body's matrix so that it stays at the hand.
    CockMdlPut_P(KxModelTbl[m.kx], body, grey, 5);
    CockMdlPut_P(KxModelTbl[m.kx], shade, black, 4);
    if (m.wp >= 0) CockMdlPut_P(WpModelTbl[m.wp], body, grey, 6);
}

void ocock1_02_trans(ObjWork*) {
    if (!sortie()) {
        waku1(24, 24, 4, 0, 4);
        strip1(32, 0, 4, 3);
        for (s32 k = 0; k < 5; k++) tiles(28 + k, 28, 1, one_color[4], 6);
        for (s32 k = 0; k < 9; k++) sprite1(34 + k, 24 + k, 1, 6);
        pilot_name();
        total_disp(0);
        total_disp(1);
        ratio_disp(0);
        ratio_disp(1);
        return;
    }
    // A mission for one unit uses another set of frame, strip and label entries, without the
    // second unit's.
    const bool single = ow().misn_flags & 0x200;
    for (s32 k = 0; k < 2; k++) {
        const s32 f = single ? 16 + 4 * k : 8 + 4 * k;
        waku1(f, f, 4, 0, 4);
        strip1(single ? 24 + 4 * k : 16 + 4 * k, 0, 4, 3);
    }
    for (s32 k = 0; k < (single ? 1 : 2); k++) tiles(33 + k, 28, 1, one_color[4], 6);
    for (s32 k = 0; k < (single ? 2 : 3); k++) sprite1(43 + k, 33 + k, 1, 6);
    sprite(brisval(5), 171, 88, one_color[1], 6);
    for (s32 slot = 0; slot < 2; slot++) {
        const KxDataRec* u = slot_unit(slot);
        // A slot with nothing chosen yet keeps its empty frame.
        if (!u) continue;
        const s32 c = garage_unit_colour(*u);
        sprite1(46 + std::clamp<s32>(u->type, 0, 40), 89 + slot, c, 6);
        // One mark for each pilot grade, four at most, since a slot has four position entries: 93
        // to 96 for slot 0 and 97 to 100 for slot 1.
        for (s32 i = 0; i < std::clamp<s32>(u->pilot_grade, 0, 4); i++) sprite1(172, 93 + 4 * slot + i, c, 6);
        vital_bar(*u, 30, slot ? 180 : 140, 6);
        if (u->disabled) sprite1(173, 91 + slot, 6, 8);
        mini_kx_disp(*u, slot);
    }
    // The unit being considered: the cursor's record for the slot being
    // chosen (slot 1 in step 1, else slot 0; the fixed main unit when the
    // mission fixes it), never the no-unit entry.
    const s32 slot = ow().choice == 1 ? 1 : 0;
    const KxDataRec* u = nullptr;
    // The fixed main unit does not come from the list, so the list cursor says nothing about it.
    // This can give null, which the test below covers.
    if (slot == 0 && (ow().misn_flags & 0x100)) u = slot_unit(0);
    else u = &ow().unit_list[std::clamp<s32>(ow().page * kRows + ow().row, 0, kOneUnits - 1)];
    if (u && u->type != kNoUnit) big_kx_disp(*u, slot);
}

void ocock1_03_trans(ObjWork*) {
    if (lineup_fixed()) return;
    for (s32 r = 0; r < kRows; r++) {
        const s32 i = ow().page * kRows + r;
        // The last page can reach beyond the list; the rows after its end are left out.
        if (i < 0 || i >= kOneUnits) break;
        const KxDataRec& u = ow().unit_list[i];
        const s32* o = at(0, 22 * r);
        s32 keep[4] = {o[0], o[1], 0, 0};
        if (u.type == kNoUnit) {
            // The empty entry is a row of its own only in a sortie, with its sprite and band.
            // While browsing, the row is skipped together with its band.
            if (!sortie()) continue;
            sprite1(130, 43, 1, 5, keep);
        } else {
            // A record without a maximum vital holds no unit; its row and band are skipped, and
            // the bar has nothing to show.
            if (u.vital_max == 0) continue;
            const s32 c = garage_unit_colour(u);
            sprite1(46 + std::clamp<s32>(u.type, 0, 40), 36, c, 5, keep);
            // Marks the units already chosen. A main unit fixed by the mission is taken from
            // local_unit, so pilot_sel in the list is not marked then.
            if (sortie() && (u.partner_sel || (u.pilot_sel && !(ow().misn_flags & 0x100))))
                sprite(brisval(0), 87 + std::clamp<s32>(u.type, 0, 40), 37, one_color[c], 6, keep, 2);
            for (s32 k = 0; k < std::clamp<s32>(u.pilot_grade, 0, 4); k++) sprite1(128, 38 + k, c, 5, keep);
            if (u.disabled) sprite1(129, 42, 6, 7, keep);
            // vital_bar takes no offset, so the row's 22 pixels are added here; the sprites of the
            // row get them through keep.
            vital_bar(u, 472, 58 + 22 * r, 5);
        }
        u32 band[6];
        for (s32 k = 0; k < 6; k++) band[k] = o_cock1_color.v[8 + k];
        const s32 v[6][2] = {{312, 46}, {312, 64}, {464, 46}, {464, 64}, {640, 46}, {640, 64}};
        ocock_draw::strip(v, 6, band, 3, keep, false);
    }
}

void ocock1_04_trans(ObjWork* w) {
    if (lineup_fixed()) return;
    const OcockRec* r = ocock_rec(w);
    const s32 base = type04_data[lang()];
    sprite(button_icon(), 131, base, one_color[1], 4);
    sprite(brisval(1), 132, base + 1, one_color[1], 4);
    const s32 key = std::clamp<s32>(ow().sort_mode, 0, 4);
    // The label follows sort_mode directly and turns yellow, colour 2, while the key blinks after
    // a press.
    sprite(brisval(1), 133 + key, 46 + key, one_color[r->blink[0] ? 2 : 1], 4);
}

void ocock1_05_trans(ObjWork* w) {
    const s32 step = std::clamp<s32>(ow().choice, 0, 2);
    // The last step has its own strip, entry 42; the first two share entry 36 and differ only in
    // height.
    strip(step == 2 ? 42 : 36, 6, alphas(rgba(255, 0, 0, 0), type05_alpha, ocock_rec(w)->alpha, 6), 5,
          at(0, type05_ofs_tbl[step][0]));
}

void ocock1_06_trans(ObjWork* w) {
    const s32 y = 22 * std::clamp<s32>(ow().row, 0, 6);
    // The same pair of lines is drawn at the top and 19 pixels lower, framing the row. The fill
    // between them carries the pulse from the main step.
    for (s32 dy : {0, 19}) {
        s32 keep[4] = {0, y + dy, 0, 0};
        strip1(48, 12, 4, 4, keep);
        strip1(52, 16, 4, 4, keep);
    }
    strip(56, 6, alphas(rgba(208, 0, 0, 0), type06_alpha, ocock_rec(w)->alpha, 6), 4, at(0, y));
}

void ocock1_07_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 t = ocock_open(w);
    const u32* white = alphas(rgba(128, 128, 128, 0), type07_alpha, r->alpha2, 8);
    // The two bands start from one height and part by a pixel per call on either side: at t = 3
    // they stand at 111 and 117.
    strip(62, 8, white, 9, at(0, 114 - t));
    strip(62, 8, white, 9, at(0, 114 + t));
    // The dark body and the text wait until the bands have parted by eight, the count at which the
    // main step leaves its opening step.
    if (t <= 7) return;
    strip(70, 8, alphas(rgba(64, 64, 64, 0), type07_alpha, r->alpha, 8), 9);
    const s32 kind = std::clamp<s32>(w->param[0], 0, 4);
    const s16* base = type07_data[lang()];
    // Kind 4 has a single sprite, the others two. Language 1 and kind 2 take texture entries 178
    // and 179 at positions 113 and 114. The kind is clamped because it comes from the spawn
    // parameter.
    for (s32 i = 0; i < (kind == 4 ? 1 : 2); i++)
        sprite(brisval(0), base[0] + 2 * kind + i, base[1] + 2 * kind + i, with_alpha(kGrey, r->alpha), 10);
}

void brackets(s32 bracket, s32 bar, const s16* ofs, s32 bar_y, const OcockRec* r, s32 t) {
    // The brackets fade with alpha and the bar with alpha2, each from its own column of
    // type08_alpha. Growing t drives the brackets apart while the bar stays on its line.
    const u32* white = alphas(rgba(128, 128, 128, 0), &type08_alpha[0][0], r->alpha, 8, 2);
    strip(bracket, 8, white, 10, at(0, ofs[0] - t));
    strip(bracket, 8, white, 10, at(0, t + ofs[1]));
    strip(bar, 8, alphas(rgba(128, 0, 0, 0), &type08_alpha[0][1], r->alpha2, 8, 2), 9, at(0, bar_y));
}

void ocock1_08_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 cursor = std::clamp<s32>(ow().ok_cursor, 0, 1);
    tiles(35, 29, 4, with_alpha(kGrey, r->alpha), 10);
    u32 black[4];
    // Black with just the alpha byte set: alpha 0.5 gives 48, so the backing fades in along with
    // the frame.
    std::fill(black, black + 4, u32(u8(s32(r->alpha * 96))) << 24);
    strip(78, 4, black, 8);
    // Sprites 0 and 1 are the answers the cursor can reach; the third cannot equal the clamped
    // cursor, so it never blinks.
    for (s32 k = 0; k < 3; k++)
        sprite(brisval(0), 148 + k, 61 + k, r->blink[0] && k == cursor ? rgba(128, 128, 0, 128) : with_alpha(kGrey, r->alpha),
               11);
    brackets(82, 90, type08_ofs_tbl[cursor], 14 * cursor, r, ocock_open(w));
}

// The weapon window: frame group 4 (n - 2) for n variants.
void ocock1_09_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 menu = std::clamp<s32>(ow().wp_family, 0, 5);
    const s32 g = garage_weapon_group();
    // For four variants g is 8 and n comes back as 4. Adding g to the entry numbers selects the
    // frame and backing made for that many lines.
    const s32 n = g / 4 + 2;
    tiles(39 + g, 33 + g, 4, with_alpha(kGrey, r->alpha), 10);
    u32 black[4];
    std::fill(black, black + 4, u32(u8(s32(r->alpha * 96))) << 24);
    strip(98 + g, 4, black, 8);
    sprite(brisval(0), 151, 64, with_alpha(kGrey, r->alpha), 11);
    const s32 i = ow().page * kRows + ow().row;
    const KxDataRec& u = ow().unit_list[std::clamp(i, 0, kOneUnits - 1)];
    s32 h = std::clamp<s32>(u.variant, 0, 4);
    if (u.type == 4 && u.weapon_set == 1) h = 3;
    if (u.type == 0 && u.variant == 3) h = 2;
    h = std::min(h, 4);
    // Menu 0 has two sets of names, from 0 and from 3, chosen by the stage's terrain; menu 1
    // starts at 6.
    const s32 b = menu == 0 && ow().terrain == 1 ? 3 : type09_buki_ofs[menu];
    for (s32 k = 0; k < n; k++)
        sprite(brisval(1), 152 + b + k, 65 + k, r->blink[0] && k == h ? rgba(128, 128, 0, 128) : with_alpha(kGrey, r->alpha),
               11);
    {
        const s32 pos[2] = {398, 119};
        const s16 wh[2] = {179, 1};
        tile(pos, wh, (kGrey & 0xffffff) | u32(u8(s32(r->alpha * 64))) << 24, 11, nullptr);
    }
    // The lines are 12 pixels apart, in the bar's offset as in type09_ofs_tbl, so both must change
    // together.
    brackets(114, 122, type09_ofs_tbl[h], 12 * h, r, ocock_open(w));
}

}  // namespace

// Both tables below are written out by hand; this stops the build if a model count changes without
// them.
static_assert(kKxModels == 22 && kWpModels == 20);
const CockMdlRecord* const KxModelTbl[kKxModels] = {
    &kx_models[0],  &kx_models[1],  &kx_models[2],  &kx_models[3],  &kx_models[4],  &kx_models[5],
    &kx_models[6],  &kx_models[7],  &kx_models[8],  &kx_models[9],  &kx_models[10], &kx_models[11],
    &kx_models[12], &kx_models[13], &kx_models[14], &kx_models[15], &kx_models[16], &kx_models[17],
    &kx_models[18], &kx_models[19], &kx_models[20], &kx_models[21]};
const CockMdlRecord* const WpModelTbl[kWpModels] = {
    &wp_models[0],  &wp_models[1],  &wp_models[2],  &wp_models[3],  &wp_models[4],
    &wp_models[5],  &wp_models[6],  &wp_models[7],  &wp_models[8],  &wp_models[9],
    &wp_models[10], &wp_models[11], &wp_models[12], &wp_models[13], &wp_models[14],
    &wp_models[15], &wp_models[16], &wp_models[17], &wp_models[18], &wp_models[19]};

s32 garage_model_type(s32 type) { return type == 33 ? 21 : type >= 0 && type <= 20 ? type : -1; }

GarageBigModel garage_big_model(s32 type, s32 weapon_set, s32 variant_flag, s32 terrain) {
    GarageBigModel m{garage_model_type(type), -1};
    const s32 first = m.kx < 0 ? -1 : wp_first(m.kx);
    // Unit types without a weapon family, and types without a model, keep wp at -1.
    if (first < 0) return m;
    // Entries of one family lie together, so the weapon set counts on from the first; a negative
    // set counts as 0.
    s32 e = first + std::max<s32>(weapon_set, 0);
    if (type == 0 && terrain == 1 && weapon_set == 2) e++;
    // An absolute entry in the weapon table, not counted from the family's first, so it has to
    // follow if the table is rearranged.
    if (type == 4 && variant_flag == 1) e = 10;
    // A weapon set outside the type's family keeps to its last entry.
    m.wp = std::min(e, first + wp_count(m.kx) - 1);
    return m;
}

namespace ocock1 {
// Only drops the flag; the old vertices stay in place until the next large draw writes them again.
// OneCock1Set calls it before it spawns the elements.
void garage_models_renew() { garage_models_built = false; }
// Indexed by element type, in the same order as Ocock1_main_jmp; a type's step and draw routine
// must keep the same place.
ObjFunc const type_trans_tbl[kOcock1Types] = {ocock1_00_trans, ocock1_01_trans, ocock1_02_trans, ocock1_03_trans,
                                              ocock1_04_trans, ocock1_05_trans, ocock1_06_trans, ocock1_07_trans,
                                              ocock1_08_trans, ocock1_09_trans};
}  // namespace ocock1
