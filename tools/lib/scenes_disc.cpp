#include "tools/lib/scenes_disc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "demo/demo_models.h"
#include "demo/sby_face.h"
#include "demo/sort_opening.h"
#include "demo/title_mech.h"
#include "demo/start_demo.h"
#include "services/load_map.h"
#include "services/load_tables.h"
#include "frontend/ocock1_layout.h"
#include "frontend/ocock_layout.h"
#include "services/scene_loaders.h"
#include "tools/lib/disc_brontar.h"
#include "tools/lib/disc_motion.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/disc_words.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/font_write.h"
#include "tools/lib/free_sheets.h"
#include "tools/lib/ipu_encode.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"

namespace {

using Bytes = std::vector<u8>;
using namespace kxtools;

// ---- content ---------------------------------------------------------------------------

// A small 4-bit picture (16 colours), or an 8-bit one (256 colours) for the
// pictures that go to the shared CLUT areas. Colour 0 carries the file's tag.
// Its texels a calm two-tone checker in one of a few muted colours (by tag).
Bytes picture(int w, int h, u32 tag, bool eight_bit = false) {
    static const u32 kTones[8] = {0xa0a0a0u, 0x8c9cb0u, 0x7c9c84u, 0xb0a088u,
                                  0x9090a8u, 0xa89080u, 0x88a8a8u, 0x98a070u};
    Tim2Picture p = tim2_calm(eight_bit ? TIM2_8BIT : TIM2_4BIT, w, h, 1, 3, eight_bit ? 256 : 16, kTones[tag % 8]);
    for (int i = 0; i < 3; i++) p.clut[std::size_t(i)] = u8(tag >> (8 * i));
    return tim2_write(p);
}

Bytes pictures(int n, int w, int h, u32 tag, bool eight_bit = false) {
    std::vector<Bytes> files;
    for (int i = 0; i < n; i++) files.push_back(picture(w, h, tag * 16 + u32(i), eight_bit));
    return tim2_pack_write(files);
}

}  // namespace

// The campaign packs' garage textures (entry 1): unit texture t of the
// large models, the body cell the unit's figure in a colour of the type on
// clear texels and the cells of the type's weapon models each a hand weapon
// in a colour of the weapon (another than the body's); (entry 2) the small
// unit pictures, name plate and picture.
std::vector<u8> garage_unit_texture(int t, u32 tag) {
    using namespace ocock1_layout;
    const int body = t % 12;
    std::vector<SheetCell> cells{
        {kKxBodyUv.u0, kKxBodyUv.v0, kKxBodyUv.u1, kKxBodyUv.v1, "", kCellFigure | kCellSquare | kCellClear, body}};
    for (int e = 1; e < kWpModels; e++) {
        if (kWpOwner[e] != (t == 21 ? 33 : t)) continue;
        const ocock_cells::Uv c = wp_uv(e);
        const int weapon = (e * 5) % 12;
        cells.push_back({c.u0, c.v0, c.u1, c.v1, "", kCellGun, weapon == body ? (weapon + 1) % 12 : weapon});
    }
    return labelled_sheet(kKxTexW, kKxTexH, cells, tag);
}

int mini_type(int p) { return p < 4 ? 0 : p == 25 ? 4 : p < 25 ? p - 3 : -1; }

std::vector<u8> garage_mini_picture(int p, u32 tag) {
    using namespace ocock1_layout;
    const int t = mini_type(p);
    const MiniCell f = kMiniFigure;
    return labelled_sheet(kMiniW, kMiniH,
                          {{0, 0, kMiniW, 16, unit_name(t)}, {f.u0, f.v0, f.u1, f.v1, "", kCellFigure, t < 0 ? 11 : t % 12}},
                          tag);
}

namespace {

Bytes garage_unit_pictures(u32 tag) {
    std::vector<Bytes> files;
    for (int t = 0; t < ocock1_layout::kKxModels; t++) files.push_back(garage_unit_texture(t, tag * 32 + u32(t)));
    return tim2_pack_write(files);
}
Bytes garage_mini_pictures(u32 tag) {
    std::vector<Bytes> files;
    for (int p = 0; p < ocock1_layout::kMiniPictures; p++) files.push_back(garage_mini_picture(p, tag * 64 + u32(p)));
    return tim2_pack_write(files);
}
// A mission picture file: picture j (the place of the mission in its map
// point's row) in two halves, the upper the faction whose missions the file
// shows, the lower which mission of the row it is. A file serves every other
// stage of its faction, so the pictures name no stage.
Bytes mission_pictures(s32 file) {
    using namespace ocock_layout;
    static const char* const kOrdinals[kMissionPicturesPerFile] = {"FIRST", "SECOND", "THIRD",   "FOURTH",
                                                                   "FIFTH", "SIXTH",  "SEVENTH", "EIGHTH"};
    int faction = -1;
    for (s32 s = 0; s < kSceneStages && faction < 0; s++)
        faction = campaign_mission_tex_auren[s] == file ? 0 : campaign_mission_tex_ostrum[s] == file ? 1 : -1;
    const std::string place = faction >= 0 ? faction_name(faction) + " ORDERS" : "ORDERS";
    std::vector<Bytes> files;
    for (int j = 0; j < kMissionPicturesPerFile; j++)
        files.push_back(labelled_sheet(kMissionW, kMissionH,
                                       {{0, 0, kMissionW, kMissionH / 2, place},
                                        {0, kMissionH / 2, kMissionW, kMissionH, std::string(kOrdinals[j]) + " MISSION"}},
                                       u32(file) * 16 + u32(j)));
    return tim2_pack_write(files);
}

}  // namespace

StandByWindow stand_by_window(s32 id) {
    if (id >= kFirstOperatorFace) return {18, 14, 162, 122};
    return {0, 0, 256, 192};
}

bool stand_by_mouth_in_window(s32 id) {
    if (id <= 0 || id >= kSbyMouthFaces) return true;
    const StandByWindow w = stand_by_window(id);
    const u16* m = kuchi_paku_tbl[id][0];
    return m[0] < w.u1 && w.u0 < m[0] + m[2] && m[1] < w.v1 && w.v0 < m[1] + m[3];
}

namespace {

// A face picture of the briefing and the stand-by scenes (256 x 256): the
// face over the pilot's texel rectangle, and for each face id the file
// serves the two open mouth cells where kuchi_paku_tbl
// takes them (the wider mouths first, so a narrower one stays whole).
//
// The stand-by scene draws a speaking face's mouth cell at the table's
// screen place over the face: the pilot window shows texels (0, 0)-(256,
// 192) on 256 x 96 pixels, the operator window (18, 14)-(162, 122) on 144 x
// 54, so a mouth at screen offset (dx, dy), dw x dh covers the face's texels
// from (dx, 2 dy) (operator: (18 + dx, 14 + 2 dy)), dw x 2 dh. The face is
// placed so that its closed mouth lies at the middle of those places of the
// pilots the file serves (of its operators when it serves no pilot), and
// the cells, open mouths on skin, open it there.
Bytes face_sheet(s32 file) {
    std::vector<SheetCell> cells(std::size_t(file % 6), SheetCell{0, 0, 0, 0, "", 0});   // they pick the face's look
    std::vector<s32> ids;
    for (s32 id = 1; id < kSbyFaceWords && id < kSbyMouthFaces; id++)
        if (sby_face_load_tbl[id] == file) ids.push_back(id);
    int sum[2][2] = {}, count[2] = {};
    for (s32 id : ids) {
        const u16* e = kuchi_paku_tbl[id][0];
        const int op = id >= kFirstOperatorFace ? 1 : 0;
        if (stand_by_mouth_in_window(id)) continue;
        sum[op][0] += (op ? 18 : 0) + e[4] + e[6] / 2;
        sum[op][1] += (op ? 14 : 0) + 2 * e[5] + e[7];
        count[op]++;
    }
    // The face's closed mouth is at (1/2, 116/192) of its cell: the cell as
    // large as the window's texels (256 x 192, operators 144 x 108).
    const int at = count[0] ? 0 : 1;
    const int fw = at ? 144 : 256, fh = at ? 108 : 192;
    const int mx = count[at] ? sum[at][0] / count[at] : 128, my = count[at] ? sum[at][1] / count[at] : 116;
    const int fu = mx - fw / 2, fv = my - fh * 116 / 192;
    cells.push_back({fu, fv, fu + fw, fv + fh, "", kCellFace});
    std::sort(ids.begin(), ids.end(), [](s32 a, s32 b) { return kuchi_paku_tbl[a][0][2] > kuchi_paku_tbl[b][0][2]; });
    for (s32 id : ids) {
        // A cell inside the texels its window shows would show on every
        // face drawn from the picture: such an id (a table row that reads
        // the picture's corner) has no cell of its own.
        if (stand_by_mouth_in_window(id)) continue;
        for (int k = 0; k < 2; k++) {
            const u16* e = kuchi_paku_tbl[id][k];
            if (k == 1 && e[0] == kuchi_paku_tbl[id][0][0]) break;   // one cell serves both shapes
            cells.push_back({e[0], e[1], e[0] + e[2], e[1] + e[3], "", kCellMouth});
        }
    }
    return labelled_sheet8(256, 256, cells, u32(file));
}

}  // namespace

std::vector<u8> stand_by_face_picture(s32 file) { return face_sheet(file); }


// The ending's 2D picture (256 x 512): the 77 glyph cells of the credits
// (ten to a row, 24 x 20 texels apart, each its character alone on clear
// texels, as wide as tall; the space cell is left empty), the two title decorations and the nine banner
// strips at the texel rows the banner draws from. The banner's strips scroll
// by one after another, left to right, so their words read as one line.
const char* const kEndingBannerWords[kEndingBannerStrips] = {"THE WAR",  "IS OVER", "PEACE",     "RETURNS", "TO THE",
                                                              "COLONIES", "THANK YOU", "FOR",     "PLAYING"};
std::vector<SheetCell> ending_2d_cells() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-&:'/()!?\"+#";
    std::vector<SheetCell> cells;
    for (int g = 0; g < 76; g++) {
        const int w = g == 22 ? 24 : (g == 12 || g == 38 || g == 48) ? 19 : 16;
        const int u = (g % 10) * 24, v = (g / 10) * 20;
        cells.push_back({u, v, u + w, v + 16, std::string(1, kChars[g]), kCellClear | kCellSquare});
    }
    cells.push_back({0, 200, 96, 220, "", kCellPlain});
    cells.push_back({128, 200, 224, 220, "", kCellPlain});
    static const int kStripTop[kEndingBannerStrips] = {256, 280, 304, 328, 352, 376, 448, 472, 176};
    for (int p = 0; p < kEndingBannerStrips; p++)
        cells.push_back({0, kStripTop[p], 256, kStripTop[p] + 24, kEndingBannerWords[p], kCellClear});
    return cells;
}

// A slide of the campaign ending (256 x 256): image A in the upper half,
// image B in the lower half, each a flat picture with its caption along
// its foot.
const char* const kEndingSlideWords[kEndPictures][2] = {
    {"THE LAST BATTLE", "THE GUNS FALL SILENT"}, {"THE FLEET", "COMES HOME"},        {"THE FRONT", "IS QUIET"},
    {"THE PILOTS", "STAND DOWN"},                {"THE UNITS", "RETURN TO BASE"},   {"THE COLONIES", "REBUILD"},
    {"THE HOME WORLD", "SIGNS THE PEACE"},       {"OLD FOES", "MEET AGAIN"},        {"THE HANGARS", "FALL EMPTY"},
    {"A NEW DAY", "BEGINS"}};
std::vector<SheetCell> ending_slide_cells(int i) {
    const int s = i >= 0 && i < kEndPictures ? i : 0;
    std::vector<SheetCell> cells;
    for (int half = 0; half < 2; half++) {
        const int v = half * 128;
        cells.push_back({0, v, 256, v + 128, "", kCellPlain, (3 * s + half) % 12});
        cells.push_back({8, v + 100, 248, v + 124, kEndingSlideWords[s][half], kCellClear});
    }
    return cells;
}

namespace {

Bytes ending_2d_sheet(u32 tag) { return labelled_sheet8(256, 512, ending_2d_cells(), tag); }
Bytes ending_slide(int i, u32 tag) { return labelled_sheet8(256, 256, ending_slide_cells(i), tag); }

// Bytes that differ from file to file (motion files, the font pack's third entry).
Bytes filler(std::size_t n, u32 tag) {
    Bytes b(n);
    u32 x = tag * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = u8(x >> 16);
    }
    return b;
}

DiscContent raw(Bytes b) {
    DiscContent c;
    c.bytes = std::move(b);
    return c;
}

PackEntry entry(Bytes b, Packing p = Packing::none) { return {std::move(b), p, false}; }
PackEntry empty_entry() { return {{}, Packing::none, true}; }

DiscContent pack(std::vector<PackEntry> e) {
    DiscContent c;
    c.entries = std::move(e);
    return c;
}

// The tightest region of the scene map that holds addr, start-up regions left out.
u32 end_of(u32 addr) {
    u32 end = 0;
    for (const LoadRegion& r : kLoadRegionsScenes)
        if (r.scenes != LS_BOOT && addr >= r.start && addr < r.end && (end == 0 || r.end < end)) end = r.end;
    return end;
}

struct Adder {
    DiscSpec* spec;
    void add(s32 no, DiscKind kind, u32 at, u32 end, std::string what, std::function<DiscContent()> make) {
        spec->files.push_back({no, kind, at, end ? end : end_of(at), std::move(what), [make](int) { return make(); }});
    }
    void file(s32 no, u32 at, std::string what, std::function<Bytes()> make, u32 end = 0) {
        add(no, DiscKind::raw, at, end, std::move(what), [make] { return raw(make()); });
    }
    void melt(s32 no, u32 at, std::string what, std::function<Bytes()> make, u32 end = 0) {
        add(no, DiscKind::melt, at, end, std::move(what), [make] { return raw(make()); });
    }
};

// A set piece's kinds per sortie, as the stand-by scenes' model sets name them.
constexpr s8 kSortieKindsOf[kSorties][2] = {{0, 4}, {1, 10}, {1, 9}, {1, 7}, {1, 8}, {2, 10}, {2, 9},
                                            {2, 8}, {3, 9}, {3, 7}, {5, -1}, {6, -1}, {7, -1}};

int set_piece_parts(int kind) { return 1 + kind % 4; }

// How far below its origin a hangar or carrier piece (kinds 0 to 3) has the
// floor the stand-by scene stands on (the scene's height 0): the pieces
// stand 200 (kinds 0 and 3) or 400 (kinds 1 and 2) above it.
float set_piece_floor_depth(int kind) { return kind == 1 || kind == 2 ? 400.0f : 200.0f; }

// A stand-by set piece's model: its parts, part i at (i, 0, 0), each a small
// textured square the VU1 programs draw. The hangar and carrier pieces
// (kinds 0 to 3) carry the scene's ground in part 0 as a battle stage has
// one: a deck 960 across of 60-wide plates in two greys, its top just under
// the scene's floor, with a raised rim of darker plates round it.
Bytes set_piece_model(int kind) {
    PmfModelDesc m;
    m.texture_use = true;
    for (int i = 0; i < set_piece_parts(kind); i++) {
        PmfPartDesc p;
        p.program = 0;
        p.offset[0] = float(i);
        p.entries = {{-1, 0, 0, 1}, {1, 2, 0, 4}};
        if (i == 0 && kind >= 0 && kind <= 3) {
            const float top = -set_piece_floor_depth(kind), plate = 60.0f;
            const float tone[3][4] = {{104, 106, 110, 128}, {62, 66, 74, 128}, {44, 46, 52, 128}};
            constexpr int kPlates = 16;
            for (int a = 0; a < kPlates; a++)
                for (int b = 0; b < kPlates; b++) {
                    // The plates' tops a hair under the floor, so that the
                    // shadows and feet on the floor stay above them; the rim
                    // stands 2 over it.
                    const bool rim = a == 0 || b == 0 || a == kPlates - 1 || b == kPlates - 1;
                    const float h = rim ? 3.0f : 1.0f, up = rim ? 2.0f : -0.1f;
                    const float centre[3] = {(float(a) - (kPlates - 1) / 2.0f) * plate, top + up - h,
                                             (float(b) - (kPlates - 1) / 2.0f) * plate};
                    const float half[3] = {plate / 2, h, plate / 2};
                    p.entries.push_back(pmf_box_entry(centre, half, 2, tone[rim ? 2 : (a + b) & 1]));
                }
        }
        m.parts.push_back(p);
    }
    m.materials = {0};
    m.textures = {{0, 0, 0, 0, 0, 0}};
    return pmf_write(m);
}

// A set piece's texture pack: two small pattern pictures, then six 64 x 64
// sheets for the translucent strips (words 2 to 7): a soft round glow, a
// wider and fainter one for the cloud banks (word 5 of kind 8, word 4 of
// kind 10).
Bytes set_piece_pictures(int kind, u32 tag) {
    std::vector<Bytes> files;
    for (int i = 0; i < 2; i++) files.push_back(picture(16, 16, tag * 16 + u32(i)));
    for (int i = 2; i < 8; i++) {
        const bool cloud = (kind == 8 && i == 5) || (kind == 10 && i == 4);
        files.push_back(glow_sheet(64, 64, {{0, 0, 64, 64, cloud ? GlowShape::cloud : GlowShape::round}}, tag * 16 + u32(i)));
    }
    return tim2_pack_write(files);
}

}  // namespace

// Entry 0: the ranking, faction and comment sheets; entry 1 a small unit
// picture per picture number the ranking table names.
std::vector<PackEntry> ranking_pack_entries() {
    std::vector<Bytes> sheets, units;
    for (int k = 0; k < 3; k++) sheets.push_back(ranking_sheet(k, 770 * 16 + u32(k)));
    for (int n = 0; n < kRankingPictures; n++) units.push_back(ranking_unit_picture(mini_type(n), 771 * 128 + u32(n)));
    return {entry(tim2_pack_write(sheets)), entry(tim2_pack_write(units))};
}

namespace {


// The opening's captions, in English in every language (the pieces of
// caption c share out its words). Captions 0 and 1 are fixed (one piece,
// the words wrapped in it), 2 to 7 scroll by.
const char* const kOpeningLines[kCaptions][4] = {
    {"THE WAR OF", "THE TWO SIDES", "", ""},
    {"AUREN", "AGAINST", "OSTRUM", ""},
    {"THE COLONIES", "BROKE AWAY", "FROM THE HOME WORLD", ""},
    {"BOTH SIDES", "BUILT WAR MACHINES", "OF A NEW KIND", ""},
    {"ON LAND", "AT SEA", "AND IN SPACE", "THEY MET"},
    {"EVERY BATTLE", "DECIDED", "BY ITS PILOTS", ""},
    {"NOW A NEW PILOT", "TAKES THE FIELD", "", ""},
    {"THE BATTLE", "BEGINS", "", ""},
};
// The campaign start demo's caption blocks: block b's line i.
const char* const kStartDemoLines[kSdemoBlocks][4] = {
    {"A NEW PILOT", "REPORTS FOR DUTY", "AT THE FRONT", "OF THE WAR"},
    {"THE FIRST ORDERS", "HAVE COME IN", "FROM THE COMMAND", "TO ALL UNITS"},
    {"THE ENEMY", "IS ON THE MOVE", "ALONG THE BORDER", "AND IN ORBIT"},
    {"THE CAMPAIGN", "BEGINS", "GOOD LUCK", "PILOT"},
};
// Piece k of a caption drawn in n pieces, in the order they show: the
// caption's words (all its lines) shared out over the pieces in order, as
// evenly as they go; with fewer words than pieces, one word a piece and the
// last pieces empty. So a language whose caption takes more pieces than the
// caption has lines reads the caption once, not its last line again.
std::string caption_line(const char* const (&lines)[4], int k, int n) {
    std::vector<std::string> words;
    for (int i = 0; i < 4; i++) {
        std::string w;
        for (const char* c = lines[i];; c++) {
            if (*c && *c != ' ') {
                w += *c;
                continue;
            }
            if (!w.empty()) words.push_back(w);
            w.clear();
            if (!*c) break;
        }
    }
    const int total = int(words.size());
    if (n <= 0 || k < 0 || k >= n) return "";
    int first = k, last = k + 1;
    if (total >= n) first = k * total / n, last = (k + 1) * total / n;
    std::string out;
    for (int i = first; i < last && i < total; i++) out += (out.empty() ? "" : " ") + words[std::size_t(i)];
    return out;
}

}  // namespace

std::vector<std::string> opening_caption_pieces(int language, int c) {
    const int l = language >= 0 && language < kLanguages ? language : 0;
    std::vector<std::string> out;
    if (c < 0 || c >= kCaptions) return out;
    int n = 0;
    while (n < kCaptionPieces && telop_data_tbl_tbl[l][c][n].piece >= 0) n++;
    for (int k = 0; k < n; k++) out.push_back(caption_line(kOpeningLines[c], k, n));
    return out;
}

std::string opening_caption_text(int c) { return c >= 0 && c < kCaptions ? caption_line(kOpeningLines[c], 0, 1) : ""; }

// A caption sheet of a language: every piece rectangle the language's
// caption table takes from texture word `word` (7 or 8) with its line.
std::vector<u8> opening_caption_sheet(int language, int word, u32 tag) {
    const int l = language >= 0 && language < kLanguages ? language : 0;
    std::vector<SheetCell> cells;
    for (int c = 0; c < kCaptions; c++) {
        int n = 0;
        while (n < kCaptionPieces && telop_data_tbl_tbl[l][c][n].piece >= 0) n++;
        for (int k = 0; k < n; k++) {
            const TelopPiece& p = telop_data_tbl_tbl[l][c][k];
            if (p.tex != word) continue;
            const TexPiece& r = tex_data_tbl_tbl[l][p.piece];
            cells.push_back({r.u, r.v, r.u + r.w, r.v + r.h, caption_line(kOpeningLines[c], k, n), kCellClear});
        }
    }
    return labelled_sheet(512, 256, cells, tag * 16 + u32(l));
}

// The campaign start demo's pack: words 0 and 1 the caption sheets (a cell
// for every line the language's blocks draw: blocks 0 to 2 stacked in sheet
// 0, block 3 in sheet 1), words 2 and 3 the pictures 0 to 4 and 5 to 9 (a
// cell for each layer of OneOpenMdlData).
namespace {
std::vector<u8> start_demo_pack(int language, u32 tag) {
    const int l = language >= 0 && language < kSdemoLanguages ? language : 0;
    std::vector<SheetCell> captions[2];
    const int h = one_op_telop_tex_h_tbl[l];
    for (int b = 0; b < kSdemoBlocks; b++)
        for (int i = 0; i < one_op_lines_tbl[l][b]; i++) {
            const int v = one_op_tex_offset_y[l][b] + h * i;
            captions[one_op_tex_tbl[b]].push_back(
                {0, v, kSdemoCaptionW, v + h, caption_line(kStartDemoLines[b], i, one_op_lines_tbl[l][b]), kCellClear});
        }
    // The pictures: the first layer of each holds a word of what it shows,
    // the strip, side and tag layers are plain.
    static const char* const kPictureWords[kSdemoPictures] = {"ORDERS", "FRONT", "BASE",  "FLEET", "ENEMY",
                                                               "ALLIES", "MAP",   "UNITS", "PILOT", "SORTIE"};
    std::vector<SheetCell> pics[2];
    for (int p = 0; p < kSdemoPictures; p++)
        for (int i = 0; i < kSdemoLayers; i++) {
            const OneOpenMdl& m = OneOpenMdlData[p][i];
            pics[m.tex - 2].push_back({m.u0, m.v0, m.u1, m.v1, i == 0 ? kPictureWords[p] : "", i == 0 ? 0u : kCellPlain});
        }
    const u32 t = tag * 16 + u32(l) * 4;
    return tim2_pack_write({labelled_sheet(kSdemoCaptionW, kSdemoCaption0H, captions[0], t),
                            labelled_sheet(kSdemoCaptionW, kSdemoCaption1H, captions[1], t + 1),
                            labelled_sheet8(kSdemoPictureSheet, kSdemoPictureSheet, pics[0], t + 2),
                            labelled_sheet8(kSdemoPictureSheet, kSdemoPictureSheet, pics[1], t + 3)});
}
}  // namespace

// Opening page 5: the four flame cells and the two side-flare cells of the
// title mech's flares, the emitters' puff, two specks and streak.
std::vector<GlowCell> opening_page5_cells() {
    return {{1, 1, 63, 63, GlowShape::flame},      {65, 1, 127, 63, GlowShape::flame},   {129, 1, 191, 63, GlowShape::flame},
            {193, 1, 255, 63, GlowShape::flame},   {1, 65, 63, 127, GlowShape::flame},   {65, 65, 127, 127, GlowShape::flame},
            {129, 65, 191, 127, GlowShape::cloud}, {193, 65, 223, 95, GlowShape::round}, {193, 97, 223, 127, GlowShape::round},
            {225, 65, 255, 127, GlowShape::streak}};
}

// Opening page 6: the eye glints (graphics 6 to 8) and the eye-flash cells.
std::vector<GlowCell> opening_page6_cells() {
    return {{1, 1, 63, 63, GlowShape::round},       {65, 1, 127, 63, GlowShape::round},     {225, 33, 255, 63, GlowShape::round},
            {225, 1, 255, 31, GlowShape::round},    {161, 225, 175, 239, GlowShape::round}, {177, 225, 191, 239, GlowShape::round},
            {177, 241, 191, 255, GlowShape::round}, {161, 241, 175, 255, GlowShape::round}};
}

// Colours: 0 clear (the file's tag), 1 to 7 a warm white rising in strength
// and cover, 8 to 15 flame colours from deep red to a pale yellow core.
std::vector<u8> glow_sheet(int w, int h, const std::vector<GlowCell>& cells, u32 tag) {
    Tim2Picture p = tim2_pattern(TIM2_4BIT, w, h, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), u8(0));
    auto put = [&](int u, int v, int i) {
        const std::size_t at = std::size_t(v) * std::size_t(w) + std::size_t(u);
        const int shift = int(at & 1) * 4;
        p.pixels[at / 2] = u8((p.pixels[at / 2] & ~(15 << shift)) | (i & 15) << shift);
    };
    // A flame: a round foot and a pointed tip, in the cell's units (x -1 to
    // 1 across, y 0 at the top to 1 at the foot).
    auto in_flame = [](float x, float y) {
        const float cy = 0.66f, rx = 0.9f, ry = 0.3f;
        if (y >= cy) return (x / rx) * (x / rx) + ((y - cy) / ry) * ((y - cy) / ry) < 1.0f;
        return y > 0.03f && std::fabs(x) < rx * std::sqrt((y - 0.03f) / (cy - 0.03f));
    };
    for (const GlowCell& c : cells) {
        const int u0 = std::max(c.u0, 0), v0 = std::max(c.v0, 0), u1 = std::min(c.u1, w), v1 = std::min(c.v1, h);
        if (u0 >= u1 || v0 >= v1) continue;
        for (int v = v0; v < v1; v++)
            for (int u = u0; u < u1; u++) {
                const float x = (float(u - u0) + 0.5f) / float(u1 - u0) * 2.0f - 1.0f;
                const float y = (float(v - v0) + 0.5f) / float(v1 - v0) * 2.0f - 1.0f;
                int i = 0;
                if (c.shape == GlowShape::flame) {
                    static const float kScale[3] = {1.0f, 0.68f, 0.4f};
                    static const int kColour[3] = {9, 11, 14};
                    const float y01 = (y + 1.0f) * 0.5f, foot = 0.95f;
                    for (int k = 0; k < 3; k++)
                        if (in_flame(x / kScale[k], foot - (foot - y01) / kScale[k])) i = kColour[k];
                } else {
                    const float d = c.shape == GlowShape::streak ? std::max(std::fabs(y), x * x)
                                                                 : std::sqrt(x * x + y * y);
                    const float f = d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f;
                    i = std::min(7, int(f * (c.shape == GlowShape::cloud ? 5.0f : 9.0f)));
                    if (c.shape == GlowShape::cloud && d < 0.9f) i = std::max(i, 1);
                }
                if (i) put(u, v, i);
            }
    }
    for (int i = 0; i < 16; i++) {
        u32 rgba = tag & 0xffffffu;   // 0: the file's tag, fully transparent
        if (i >= 1 && i <= 7)
            rgba = u32(255 * i / 7) | u32(244 * i / 7) << 8 | u32(214 * i / 7) << 16 | u32(0x80 * i / 7) << 24;
        else if (i >= 8)
            rgba = u32(200 + 55 * (i - 8) / 7) | u32(40 + 210 * (i - 8) / 7) << 8 | u32(10 + 190 * (i - 8) / 7) << 16 |
                   0x80u << 24;
        for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = u8(rgba >> (8 * b));
    }
    return tim2_write(p);
}

std::vector<u8> scenes_disc_model(int parts, bool textured) {
    PmfModelDesc m;
    m.texture_use = textured;
    for (int i = 0; i < parts; i++) {
        PmfPartDesc p;
        p.program = 0;
        p.offset[0] = float(i);
        if (textured && i == 0) p.entries = {{-1, 0, 0, 1}, {1, 2, 0, 4}};
        else p.entries = {{0, 1, 0, 3}};
        m.parts.push_back(p);
    }
    if (textured) {
        m.materials = {0};
        m.textures = {{0, 0, 0, 0, 0, 0}};
    }
    return pmf_write(m);
}

// The title craft (file 24): 32 untextured parts in flat colours on the
// skeleton the title scene poses (demo_pelmar_parent): part 0 the hull, 2
// the cockpit on it, 4 and 5 the wings with 6 to 8 the right wing's tip
// segments, 9 the keel with 10 to 14 its fins and tail boom, 15 and 16 the
// fin, 17 to 22 engine pods, 23 the tail with 24 to 31 its vanes. Each part
// sits a short way from its parent, so no pose flings a part off the craft.
std::vector<u8> title_craft_model() {
    struct Part {
        float offset[3], centre[3], half[3];
        int colour;
    };
    const float colours[4][4] = {{70, 80, 100, 128}, {100, 104, 112, 128}, {120, 60, 40, 128}, {40, 60, 90, 128}};
    Part parts[kTitleMechParts] = {};
    auto set = [&](int i, std::initializer_list<float> o, std::initializer_list<float> c, std::initializer_list<float> h, int col) {
        std::copy(o.begin(), o.end(), parts[i].offset);
        std::copy(c.begin(), c.end(), parts[i].centre);
        std::copy(h.begin(), h.end(), parts[i].half);
        parts[i].colour = col;
    };
    for (int i = 0; i < kTitleMechParts; i++) set(i, {0, 0, 0}, {0, 0, 0}, {0.3f, 0.3f, 0.3f}, 1);
    set(0, {0, 0, 0}, {0, 0, 0}, {2.5f, 1.2f, 6}, 0);
    set(1, {0, 1.2f, 0}, {0, 0, 0}, {1.5f, 0.4f, 3}, 1);
    set(2, {0, 0.4f, 1.5f}, {0, 0.6f, 0}, {1.2f, 0.6f, 1.8f}, 3);
    set(3, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.3f, 0.5f}, 1);
    set(4, {-2.5f, -0.4f, 0}, {-3, 0, 0}, {3, 0.25f, 2}, 0);
    set(5, {2.5f, -0.4f, 0}, {3, 0, 0}, {3, 0.25f, 2}, 0);
    for (int i = 6; i <= 8; i++) set(i, {i == 6 ? 6.0f : 1.5f, 0, 0}, {0.75f, 0, 0}, {0.75f, 0.2f, 1.2f}, 2);
    set(9, {0, -1.6f, -1}, {0, 0, 0}, {0.8f, 0.4f, 3}, 1);
    set(10, {-0.8f, 0, -2}, {-0.6f, 0, 0}, {0.6f, 0.2f, 0.8f}, 0);
    set(11, {0.8f, 0, -2}, {0.6f, 0, 0}, {0.6f, 0.2f, 0.8f}, 0);
    for (int i = 12; i <= 14; i++) set(i, {0, 0, -1.5f}, {0, 0, -0.75f}, {0.3f, 0.3f, 0.75f}, 1);
    set(15, {0, 1.6f, -4}, {0, 1, 0}, {0.2f, 1, 1.2f}, 2);
    set(16, {0, 2, 0}, {0, 0.3f, 0}, {0.2f, 0.3f, 0.6f}, 2);
    for (int k = 0; k < 6; k++) set(17 + k, {float(k % 2 ? 1.6f : -1.6f), -0.8f, float(k / 2) * 2.0f - 3.0f}, {0, 0, 0}, {0.5f, 0.5f, 0.9f}, 3);
    set(23, {0, 0, -6}, {0, 0, -1}, {1.2f, 0.8f, 1.2f}, 1);
    for (int k = 0; k < 8; k++) set(24 + k, {float(k % 4) * 0.6f - 0.9f, float(k / 4) * 0.8f - 0.4f, -1.5f}, {0, 0, -0.4f}, {0.25f, 0.25f, 0.4f}, 2);
    // Textured with the title mech pictures (file 54), which are flat light
    // grey: the boxes show their own colours.
    PmfModelDesc m;
    m.texture_use = true;
    for (const Part& q : parts) {
        PmfPartDesc p;
        p.program = 0;
        for (int a = 0; a < 3; a++) p.offset[a] = q.offset[a];
        p.entries = {{-1, 0, 0, 1}, pmf_box_entry(q.centre, q.half, 2, colours[q.colour])};
        m.parts.push_back(p);
    }
    m.materials = {0};
    m.textures = {{0, 0, 0, 0, 0, 0}};
    return pmf_write(m);
}

// The title mech pictures (file 54): n flat light-grey 16 x 16 pictures,
// the first colour of each carrying the file's tag in its low bits.
Bytes flat_pictures(int n, u32 tag) {
    std::vector<Bytes> files;
    for (int i = 0; i < n; i++) {
        Tim2Picture p = tim2_pattern(TIM2_4BIT, 16, 16, 1, 3, 16);
        std::fill(p.pixels.begin(), p.pixels.end(), u8(0));
        const u32 t = tag * 16 + u32(i);
        for (int c = 0; c < 16; c++) {
            const u32 v = (c == 0 ? 0xb0b0b0u | (t & 0x0f0f0fu) : 0xb8b8b8u) | 0x80000000u;
            for (int b = 0; b < 4; b++) p.clut[std::size_t(c) * 4 + std::size_t(b)] = u8(v >> (8 * b));
        }
        files.push_back(tim2_write(p));
    }
    return tim2_pack_write(files);
}

// Selection model n (files 28 to 46): one untextured part, a figure of boxes
// 8.4 units tall hanging 2.6 below its origin (the screen's view has up +y,
// so the figure runs down -y), its front +z. The selection screen rests the
// origin about 11.5 above its eye, 17 ahead and a little left, looking
// slightly up: so placed, the figure stands from under the header to the
// bottom band in the screen's left part, its head at y -3.65 where the
// screen's eye strips sit. Its
// build and colour tell the models apart (shoulders and head widen with n,
// the colour steps round a wheel). Model 18 is the extra part some types add:
// a pack of two upright boxes behind the shoulders.
std::vector<SelectModelBox> select_model_boxes(int n) {
    std::vector<SelectModelBox> out;
    const float hue[6][4] = {{128, 40, 40, 128}, {40, 128, 40, 128}, {40, 40, 128, 128},
                             {128, 128, 40, 128}, {40, 128, 128, 128}, {128, 40, 128, 128}};
    const float* c = hue[((n % 6) + 6) % 6];
    const float light[4] = {c[0] / 2 + 64, c[1] / 2 + 64, c[2] / 2 + 64, 128};
    auto box = [&](float x, float y, float z, float hx, float hy, float hz, const float* col) {
        // The figure below stands 5.6 high on y 0; drawn 1.5 times as large
        // with its top 2.6 below the origin.
        constexpr float k = 1.5f, top = 5.6f, drop = 2.6f;
        SelectModelBox b{{k * x, k * (y - top) - drop, k * z}, {k * hx, k * hy, k * hz}, {}};
        std::copy(col, col + 4, b.colour);
        out.push_back(b);
    };
    if (n == 18) {
        box(-0.6f, 4.2f, 0.8f, 0.35f, 0.9f, 0.35f, light);
        box(0.6f, 4.2f, 0.8f, 0.35f, 0.9f, 0.35f, light);
    } else {
        const float sh = 0.8f + 0.04f * float(n % 7), head = 0.35f + 0.03f * float(n % 5);
        box(0, 3.7f, 0, sh, 0.8f, 0.55f, c);                     // chest
        box(0, 2.65f, 0, 0.5f, 0.3f, 0.4f, light);               // waist
        box(0, 4.9f, 0, head, head, head, light);                // head
        box(-sh - 0.32f, 3.3f, 0, 0.25f, 1.1f, 0.28f, c);        // arms
        box(sh + 0.32f, 3.3f, 0, 0.25f, 1.1f, 0.28f, c);
        box(-0.4f, 1.2f, 0, 0.28f, 1.2f, 0.32f, c);              // legs
        box(0.4f, 1.2f, 0, 0.28f, 1.2f, 0.32f, c);
    }
    return out;
}

namespace {
std::vector<u8> select_model(int n) {
    PmfModelDesc m;
    PmfPartDesc p;
    p.program = 0;
    for (const SelectModelBox& b : select_model_boxes(n)) p.entries.push_back(pmf_box_entry(b.centre, b.half, 2, b.colour));
    m.parts.push_back(p);
    return pmf_write(m);
}
}  // namespace

namespace {

// The title pack: the title logo's three pictures, each drawn whole by the
// logo's quads (elements 0 and 3 and 6 picture 0, and so on), one cell each.
Bytes title_pack(u32 tag) {
    static const char* const kTitleWords[kScenesDiscTitlePictures] = {"KESTRAX", "MECH BATTLE", "PRESS START"};
    std::vector<Bytes> sheets;
    for (int i = 0; i < kScenesDiscTitlePictures; i++)
        sheets.push_back(labelled_sheet(256, 64, {{0, 0, 256, 64, kTitleWords[i]}}, tag * 16 + u32(i)));
    return tim2_pack_write(sheets);
}

// The opening's set-piece models (files 47, 48, 49: sortie-model rows 11, 12
// and 13), untextured boxes, up +y, one colour per part.
//
// Row 11, part 1's scenery: parts 1 and 2 two blocks of buildings beyond the
// mechs' path (first shot), part 0 a wheel of two crossed beams far off that
// the second shot turns about z, part 3 a long ridge (third shot).
// Row 12, part 2: part 0 the deck the figures stand on (its top at the set
// piece's origin), parts 2 to 7 and 9 to 14 the two kinds of figure (hips,
// trunk, head, arms, legs; each part's offset is the joint it turns about,
// from the part before it in the figure's hierarchy), parts 1 and 8 unused.
// Row 13: part 2 a great body high above the field (the title's sky too),
// part 3 the tumbling piece; parts 0 and 1 unused.
Bytes opening_set_piece_model(s32 k) {
    struct Box {
        int part;
        float c[3], h[3];
    };
    struct Part {
        float offset[3];
        float colour[3];
    };
    std::vector<Part> parts;
    std::vector<Box> boxes;
    const float unused[3] = {0.3f, 0.3f, 0.3f};
    auto figure = [&](int first, int legs, const float (&tint)[3]) {
        // first: hips; first + 1 trunk, + 2 head, + 3 and + 4 the arms; legs.
        const float o[6][3] = {{0, 0, 0}, {0, 1.8f, 0}, {0, 1.3f, 0}, {-0.6f, 1.1f, 0}, {0.6f, 1.1f, 0}, {0, 0, 0}};
        const int at[6] = {first, first + 1, first + 2, first + 3, first + 4, legs};
        for (int i = 0; i < 6; i++) {
            Part& p = parts[std::size_t(at[i])];
            for (int a = 0; a < 3; a++) {
                p.offset[a] = o[i][a];
                p.colour[a] = tint[a] * (i == 2 ? 1.0f : 0.8f);
            }
        }
        boxes.push_back({first, {0, 1.6f, 0}, {0.45f, 0.25f, 0.3f}});
        boxes.push_back({first + 1, {0, 0.6f, 0}, {0.45f, 0.6f, 0.28f}});
        boxes.push_back({first + 2, {0, 0.25f, 0}, {0.22f, 0.25f, 0.22f}});
        boxes.push_back({first + 3, {0, -0.5f, 0}, {0.12f, 0.55f, 0.12f}});
        boxes.push_back({first + 4, {0, -0.5f, 0}, {0.12f, 0.55f, 0.12f}});
        boxes.push_back({legs, {-0.25f, 0.8f, 0}, {0.15f, 0.8f, 0.15f}});
        boxes.push_back({legs, {0.25f, 0.8f, 0}, {0.15f, 0.8f, 0.15f}});
    };
    auto part = [&](int n, std::initializer_list<float> offset, std::initializer_list<float> colour) {
        Part& p = parts[std::size_t(n)];
        std::copy(offset.begin(), offset.end(), p.offset);
        std::copy(colour.begin(), colour.end(), p.colour);
    };
    if (k == 0) {
        parts.resize(4);
        part(0, {-60, 25, 60}, {90, 90, 110});
        boxes.push_back({0, {0, 0, 0}, {12, 1.5f, 1.5f}});
        boxes.push_back({0, {0, 0, 0}, {1.5f, 12, 1.5f}});
        part(1, {-30, 0, 90}, {110, 80, 60});
        boxes.push_back({1, {0, 15, 0}, {8, 15, 8}});
        boxes.push_back({1, {14, 8, 4}, {5, 8, 6}});
        part(2, {28, 0, 100}, {70, 90, 70});
        boxes.push_back({2, {0, 22, 0}, {10, 22, 10}});
        part(3, {40, 0, 70}, {100, 100, 70});
        boxes.push_back({3, {0, 6, 0}, {25, 6, 5}});
    } else if (k == 1) {
        parts.resize(15);
        part(0, {23, 0, 5}, {80, 80, 90});
        boxes.push_back({0, {0, -2.5f, 0}, {15, 2.5f, 7}});
        for (int n : {1, 8}) {
            part(n, {0, 0, 0}, {60, 60, 60});
            boxes.push_back({n, {0, 0, 0}, {unused[0], unused[1], unused[2]}});
        }
        const float first[3] = {120, 100, 60}, second[3] = {60, 110, 120};
        figure(2, 7, first);
        figure(9, 14, second);
    } else {
        parts.resize(4);
        for (int n : {0, 1}) {
            part(n, {0, 0, 0}, {60, 60, 60});
            boxes.push_back({n, {0, 0, 0}, {unused[0], unused[1], unused[2]}});
        }
        part(2, {0, 0, 0}, {120, 110, 100});
        boxes.push_back({2, {0, 0, 0}, {150, 150, 150}});
        part(3, {0, 0, 0}, {110, 90, 80});
        boxes.push_back({3, {0, 0, 0}, {1.2f, 0.6f, 0.9f}});
        boxes.push_back({3, {0.8f, 0.5f, 0}, {0.4f, 0.3f, 0.4f}});
    }
    PmfModelDesc m;
    for (std::size_t n = 0; n < parts.size(); n++) {
        PmfPartDesc p;
        p.program = 0;
        for (int a = 0; a < 3; a++) p.offset[a] = parts[n].offset[a];
        const float colour[4] = {parts[n].colour[0], parts[n].colour[1], parts[n].colour[2], 128};
        for (const Box& b : boxes)
            if (b.part == int(n)) p.entries.push_back(pmf_box_entry(b.c, b.h, 2, colour));
        m.parts.push_back(p);
    }
    return pmf_write(m);
}

}  // namespace

void scenes_disc_add(DiscSpec* spec) {
    Adder a{spec};

    // ---- start-up and menus ----
    // The opening's logo screens draw each sheet whole (the notice as its two
    // halves side by side).
    a.file(685, kSceneScratch, "logo pack (publisher logo, rights notice)", [] {
        return tim2_pack_write(
            {labelled_sheet(256, 256, {{0, 0, 256, 256, "PUBLISHER LOGO"}}, 685 * 16),
             labelled_sheet(256, 256, {{0, 0, 256, 128, "RIGHTS NOTICE 1"}, {0, 128, 256, 256, "RIGHTS NOTICE 2"}},
                            685 * 16 + 1)});
    });
    a.file(709, kSceneScratch, "menu pack (menu sheet, title logo, card sheet)",
           [] {
               return tim2_pack_write({menu_sheet_picture(709 * 16), title_logo_picture(709 * 16 + 1),
                                       picture(32, 16, 709 * 16 + 2)});
           });
    a.file(553, kSceneScratch, "keyboard picture", [] { return keyboard_picture(553); });
    spec->files.push_back({710, DiscKind::raw, kSceneScratch, end_of(kSceneScratch), "card-screen sheet of the language",
                           [](int language) { return raw(card_sheet_picture(language, 710 * 16 + u32(language))); }});
    spec->files.push_back({708, DiscKind::melt, kSceneScratch, end_of(kSceneScratch), "menu picture of the language",
                           [](int language) { return raw(menu_sheet_picture(708 * 8 + u32(language), language)); }});
    for (s32 n : {468, 469}) {
        a.add(n, DiscKind::pack, kFontPackTable[0], 0x01C40000, "font and keyboard pack", [n] {
            return pack({entry(font_write(), Packing::meltw), entry(keyboard_picture(u32(n))), entry(filler(512, u32(n)))});
        });
    }

    // ---- selection screens and the free-battle menu ----
    spec->files.push_back({718, DiscKind::raw, kTeamSelectPictures, end_of(kTeamSelectPictures),
                           "selection common pictures of the language", [](int language) {
                               return raw(select_common_pack(language, 718 * 8 + u32(language)));
                           }});
    a.file(719, kSideSelectPictures, "side 0 select pictures", [] { return select_side_pack(0, 719); });
    a.file(720, kSideSelectPictures, "side 1 select pictures", [] { return select_side_pack(1, 720); });
    for (s32 i = 0; i < kSelectModelFiles; i++)
        a.file(28 + i, model_param_tbl[i].address, "unit select model", [i] { return select_model(i); },
               model_param_tbl[i].end);
    a.file(721, kSceneScratch2, "stage select pictures", [] { return select_stage_pack(721); }, kFreePackEntry1);
    a.file(66, kUnitSelectPicture, "unit select pictures, side 0", [] { return select_unit_pack(0, 66); });
    a.file(67, kUnitSelectPicture, "unit select pictures, side 1", [] { return select_unit_pack(1, 67); });
    a.add(769, DiscKind::pack, kSceneScratch2, kUnitSelectPicture, "free-battle pack", [] {
        return pack({entry(free_pictures_pack(769)), entry(free_backdrops_pack(770, kUnitSelectPicture - kFreePackEntry1))});
    });

    // ---- campaign ----
    for (s32 n = 712; n <= 715; n++) {
        a.add(n, DiscKind::pack, kCampaignPack[0], end_of(kCampaignPack[4]),
              "campaign pack (parts and map pages, garage textures, small unit pictures, faces, card sheet)", [n] {
            // Entry 0: the screen parts sheet, then map pages 1 and 2; entry 1: the garage textures;
            // entry 2: the small unit pictures; entry 3: faces 73 to 83; entry 4:
            // the card-screen sheet the campaign's card screen shows.
            std::vector<Bytes> parts{campaign_parts_picture(u32(n) * 16), campaign_map_picture(0, u32(n) * 16 + 1),
                                     campaign_map_picture(1, u32(n) * 16 + 2)};
            std::vector<Bytes> faces;
            for (int f = 73; f <= 83; f++) faces.push_back(campaign_face_picture(f, u32(n) * 5 * 16 + u32(f - 73)));
            return pack({entry(tim2_pack_write(parts)), entry(garage_unit_pictures(u32(n) * 2)),
                         entry(garage_mini_pictures(u32(n) * 3)),
                         entry(tim2_pack_write(faces)),
                         entry(card_sheet_picture(0, u32(n) * 7))});
        });
    }
    // The pack shares its place with the campaign pack's entry 1 (up to entry 2).
    spec->files.push_back({707, DiscKind::raw, kSceneScratch2, kCampaignPack[2],
                           "campaign start demo pack of the language (captions, pictures)",
                           [](int language) { return raw(start_demo_pack(language, 707)); }});
    // The first picture of a stage's list is its stage picture (a view of
    // the stage, no words); the rest are overlays.
    std::map<s32, int> stage_pictures;   // file -> the first stage that shows it
    std::set<s32> overlays;
    for (int s = 0; s < kSceneStages; s++)
        for (const s16* l = campaign_map_tex[s]; *l >= 0; l++) {
            if (l == campaign_map_tex[s]) stage_pictures.emplace(*l, s);
            else overlays.insert(*l);
        }
    for (const auto& sp : stage_pictures) {
        const s32 f = sp.first;
        const int stage = sp.second;
        a.file(f, kSceneScratch, "campaign stage picture", [f, stage] {
            return stage_view_picture(stage, ocock_layout::kStagePictureW, ocock_layout::kStagePictureH, u32(f));
        });
    }
    for (s32 f : overlays)
        if (!stage_pictures.count(f))
            a.file(f, kSceneScratch, "campaign map overlay picture", [f] { return picture(32, 32, u32(f)); });
    std::set<s32> missions;
    for (s32 s = 0; s < kSceneStages; s++) {
        if (campaign_mission_tex_auren[s] > 0) missions.insert(campaign_mission_tex_auren[s]);
        if (campaign_mission_tex_ostrum[s] > 0) missions.insert(campaign_mission_tex_ostrum[s]);
    }
    for (s32 f : missions)
        a.file(f, kMissionPictures, "campaign mission pictures", [f] { return mission_pictures(f); });
    // The campaign result: file 1060 holds result texture slots 4, 5 and 6
    // (labelled sheets of the result's layout), 1061 slots 0 to 3, 1062 slot 7.
    a.file(campaign_result_files[0], kSceneScratch, "campaign result pack", [] {
        const u32 f = u32(campaign_result_files[0]);
        return tim2_pack_write({campaign_result_sheet(4, f * 16), campaign_result_sheet(5, f * 16 + 1),
                                campaign_result_sheet(6, f * 16 + 2)});
    });
    a.file(campaign_result_files[1], kSceneScratch, "campaign result pack",
           [] { return pictures(4, 16, 16, u32(campaign_result_files[1])); });
    a.file(campaign_result_files[2], kSceneScratch, "campaign result picture",
           [] { return campaign_result_sheet(7, u32(campaign_result_files[2])); });

    // ---- briefing ----
    std::set<s32> faces, minis;
    std::map<s32, int> briefs;   // file -> the first stage that loads it
    for (int s = 0; s < kSceneStages; s++)
        for (s16 f : brief_load_tbl[s]) briefs.emplace(f, s);
    for (s16 f : sby_face_load_tbl)
        if (f > 0) faces.insert(f);
    for (auto& t : mini_pl_load_tbl)
        for (auto& v : t)
            for (s16 f : v)
                if (f > 0) minis.insert(f);
    // Picture 0 the common sheet (labelled cells of the briefing's layout),
    // picture 1 the map of the stage.
    for (const auto& brief : briefs) {
        const s32 f = brief.first;
        const int stage = brief.second;
        a.melt(f, kSceneScratch, "briefing pack", [f, stage] {
            return tim2_pack_write({brief_common_sheet(u32(f) * 16), brief_map_picture(stage, u32(f) * 16 + 1)});
        });
    }
    for (s32 f : faces)
        a.file(f, kSbyFaces, "face picture", [f] { return face_sheet(f); }, kSbyFacesEnd);
    // File 1040 + 2 (type mod 8) + side: the name plate and unit picture.
    for (s32 f : minis)
        a.file(f, kSceneScratch, "small unit picture",
               [f] { return brief_unit_picture((f - 1040) / 2, (f - 1040) % 2, u32(f)); });

    // ---- ranking ----
    a.add(770, DiscKind::pack, kSceneScratch, kSceneScratchEnd, "ranking pack", [] { return pack(ranking_pack_entries()); });

    // ---- stand-by and sortie scenes ----
    a.file(1, kDemoFloor, "demo stage floor data", [] { return demo_floor(); });
    for (s32 n = 0; n < kSorties; n++) {
        const s32 ka = kSortieKindsOf[n][0], kb = kSortieKindsOf[n][1];
        a.add(sort_pzz_load_tbl[n], DiscKind::pack, kSortieModelArea, end_of(kSortieStream), "set-piece pack",
              [n, ka, kb] {
                  std::vector<PackEntry> e;
                  e.push_back(entry(set_piece_model(ka)));
                  e.push_back(kb < 0 ? empty_entry() : entry(set_piece_model(kb)));
                  e.push_back(entry(set_piece_pictures(ka, u32(100 + n))));
                  e.push_back(kb < 0 ? empty_entry() : entry(set_piece_pictures(kb, u32(200 + n))));
                  e.push_back(entry(demo_floor()));
                  if (n == kSortieWithStream) {
                      std::vector<Bytes> frames;
                      for (int phase = 0; phase < 3; phase++)
                          frames.push_back(ipu_test_frame(IpuPattern::Bars, 96, 64, phase));
                      e.push_back(entry(ipu_encode_stream(frames, 96, 64)));
                  }
                  return pack(std::move(e));
              });
    }

    // ---- endings ----
    a.add(ending_model_pack, DiscKind::pack, kEndModel1, end_of(kEndPicture), "ending models and picture", [] {
        return pack({entry(scenes_disc_model(kEndingModelParts, true)), entry(pictures(2, 16, 16, 1082)),
                     entry(scenes_disc_model(kEndingModelParts, true)), entry(pictures(2, 16, 16, 1083)),
                     entry(ending_2d_sheet(1084))});
    });
    a.add(campaign_end_model_pack, DiscKind::pack, kCampaignEndModel, end_of(kCampaignEndTextures),
          "campaign ending set piece", [] {
              return pack({entry(scenes_disc_model(set_piece_parts(7), true)), entry(pictures(2, 16, 16, 1080))});
          });
    a.file(campaign_end_picture_file, kCampaignEndPicture, "campaign ending picture",
           [] { return ending_2d_sheet(1081); }, 0x01250800);
    for (s32 i = 0; i < kEndPictures; i++) {
        const u32 at = kEndPictureStart + u32(i) * kEndPictureStep;
        a.melt(campaign_end_tm2_ptr[i], at, "campaign ending slide picture",
               [i] { return ending_slide(i, u32(1070 + i)); }, at + kEndPictureStep);
    }

    // ---- opening and title ----
    // Caption sheets per language: word 7 the fixed captions (and German
    // captions 6 and 7), word 8 the scrolling captions' pieces.
    spec->files.push_back({716, DiscKind::raw, kSceneScratch2, kOpeningPicture1, "opening caption sheet",
                           [](int language) { return raw(opening_caption_sheet(language, 7, 716)); }});
    spec->files.push_back({717, DiscKind::raw, kOpeningPicture1, end_of(kOpeningPicture1),
                           "opening caption pieces", [](int language) {
                               return raw(opening_caption_sheet(language, 8, 717));
                           }});
    a.file(79, kOpeningPicture2, "opening pages 5 and 6 (flares, emitter glyphs, eye flash)", [] {
        return tim2_pack_write({glow_sheet(256, 128, opening_page5_cells(), 79 * 16),
                                glow_sheet(256, 256, opening_page6_cells(), 79 * 16 + 1)});
    }, kTitlePack);
    // The opening's mechs are unit type 0x04 on team 1: its unit model and
    // the team's pictures; the motion pack is type 0x04's stand-by pack, the
    // opening's motions in its file 8.
    a.file(25, kOpenMechModel, "opening mech model (unit type 0x04)", [] { return disc_unit_model(4); });
    a.file(55, kOpenMechTextures, "opening mech textures (team 1)", [] { return disc_unit_textures(1); });
    a.file(50, kOpenMechMotion, "opening mech motion (stand-by motions of type 4)",
           [] { return mech_motion_pack(4, MechPack::standby); });
    a.file(24, kTitleMechModel, "title mech model (the title craft)", [] { return title_craft_model(); });
    a.file(54, kTitleMechTextures, "title mech textures",
           [] { return flat_pictures(kScenesDiscTitleMechPictures, 54); });
    a.file(51, kTitleMechMotion, "title mech motion (720 frames)", [] { return title_mech_motion_pack(); });
    a.file(554, kTitlePack, "title pack (the title logo's three pictures)", [] { return title_pack(554); });
    const s32 piece_models[3] = {47, 48, 49}, piece_textures[3] = {76, 77, 78};
    for (s32 k = 0; k < 3; k++) {
        a.file(piece_models[k], kOpenSetPiece[k][0], "opening set piece model",
               [k] { return opening_set_piece_model(k); });
        a.file(piece_textures[k], kOpenSetPiece[k][1], "opening set piece textures",
               [k] { return pictures(2, 16, 16, u32(76 + k)); });
    }
}
