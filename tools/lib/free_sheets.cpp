#include "tools/lib/free_sheets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/pset00.h"
#include "frontend/pset00_layout.h"
#include "frontend/select_layout.h"
#include "tools/lib/disc_words.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/stage_scenery.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {

namespace {

using namespace pset00_layout;
using Bytes = std::vector<std::uint8_t>;

struct Cells {
    std::vector<SheetCell> list;
    // One cell per rectangle: a mirrored sprite names its cell end first.
    void add(const Spr& s, const std::string& label, unsigned flags = 0) {
        const int u0 = std::min(s.u0, s.u1), u1 = std::max(s.u0, s.u1);
        const int v0 = std::min(s.v0, s.v1), v1 = std::max(s.v0, s.v1);
        for (const SheetCell& c : list)
            if (c.u0 == u0 && c.v0 == v0 && c.u1 == u1 && c.v1 == v1) return;
        list.push_back({u0, v0, u1, v1, label, flags});
    }
};

Bytes common_sheet(std::uint32_t tag) {
    Cells c;
    c.add(pset00_tex_tbl00[4], "FREE BATTLE");
    c.add(pset00_tex_tbl00[2], "", kCellPlain);   // the two faint bands
    c.add(pset00_tex_tbl00[3], "", kCellPlain);
    static const char* items[4] = {"NAME", "STAGE", "UNITS", "START"};
    for (int i = 0; i < 4; i++) c.add(pset00_tex_tbl02[i], items[i]);
    c.add(pset00_tex_tbl02[4], "<");
    c.add(pset00_tex_tbl02[5], ">");
    c.add(pset00_tex_tbl02[6], "<<");
    c.add(pset00_tex_tbl02[7], ">>");
    c.add(pset00_tex_tbl02[8], "1P");
    c.add(pset00_tex_tbl02[9], "2P");
    for (int s = 0; s < kStageNames; s++)
        c.add(pset00_tex_uv02(s), stage_name(s == kStageNames - 1 ? 23 : s));
    static const char* slot[kTbl01] = {"EMPTY", "NO.", "CPU", "PAD 1", "PAD 2", "X", "X", "A", "O"};
    for (int i = 0; i < kTbl01; i++) c.add(pset00_tex_tbl01[i], slot[i]);
    for (int n = 0; n < kDigits; n++) c.add(digit_cell(n), std::to_string(n));
    c.add(pset00_tex_tbl03[0], "1P");   // the pads' pointers
    c.add(pset00_tex_tbl03[1], "2P");
    c.add(pset00_tex_tbl04[2], "BY PAD");
    c.add(pset00_tex_tbl04[3], "BY CPU");
    c.add(pset00_tex_tbl06[0], "LEAVE?");
    c.add(pset00_tex_tbl06[1], "START?");
    c.add(pset00_tex_tbl06[2], "YES");
    c.add(pset00_tex_tbl06[3], "NO");
    static const char* hints[4] = {"PRESS START TO JOIN", "PLEASE WAIT", "CHOOSE A STAGE", "CHOOSE A UNIT"};
    for (int h = 0; h < 4; h++) c.add(pset00_tex_uv07[h], hints[h]);
    c.add(glow_cell, "", kCellPlain);   // the cursor bars' glow
    return labelled_sheet8(kSheetW, kSheetH, c.list, tag);
}

// The unit type and variant of texture-table word `word` (1 to 46).
void portrait_of(int word, int* type, int* variant) {
    int best = -1;
    for (int t = 0; t < 33; t++)
        if (pset00_vram_index01[t] <= word && (best < 0 || pset00_vram_index01[t] > pset00_vram_index01[best])) best = t;
    *type = best;
    *variant = word - pset00_vram_index01[best];
}

Bytes portrait(int word, std::uint32_t tag) {
    int type = 0, variant = 0;
    portrait_of(word, &type, &variant);
    static const char* const kVariants[4] = {"", " II", " III", " IV"};
    const std::string name = type == 32 ? "RANDOM" : unit_name(type) + kVariants[variant & 3];
    std::vector<SheetCell> cells;
    const Spr& all = pset00_portrait_all;
    const Spr& top = pset00_portrait_top;
    cells.push_back({all.u0, top.v1, all.u1, all.v1, name});
    cells.push_back({top.u0, top.v0, top.u1, top.v1, type == 32 ? "?" : unit_name(type)});   // the upper part
    return labelled_sheet8(kPortraitW, kPortraitH, cells, tag);
}

}  // namespace

std::vector<std::uint8_t> free_pictures_pack(std::uint32_t tag) {
    std::vector<Bytes> files{common_sheet(tag * 64)};
    const int last = *std::max_element(std::begin(pset00_vram_index01), std::end(pset00_vram_index01));
    for (int w = 1; w <= last; w++) files.push_back(portrait(w, tag * 64 + std::uint32_t(w)));
    return tim2_pack_write(files);
}

namespace {

// A view of stage s (23 the random stage) across a w x h panorama, no words:
// on a ground stage sky bands over a ridge of far mountains in its cliff
// colour and its ground as a checker running to the horizon; on a space
// stage stars on dark blue; the random stage a plain dark grey with a faint
// checker. Texel (x, y) takes CLUT index first + view_texel(...) - 1, seven
// colours from `first` on.
struct StageView {
    int stage;
    std::uint32_t colours[7] = {};
    bool stars = false;
    explicit StageView(int s) : stage(s) {
        const bool random = s >= 23;
        const StageMapColours look = stage_map_colours(random ? 0 : s);
        if (random) {
            colours[0] = colours[1] = colours[2] = colours[3] = 0x302c2cu;
            colours[4] = 0x403c3cu, colours[5] = 0x363232u;
        } else if (look.space) {
            for (int i = 0; i < 6; i++) colours[i] = 0x40180cu;
            stars = true;
        } else {
            colours[0] = 0xa06e46u, colours[1] = 0xc0966cu, colours[2] = 0xd8bc9cu;
            colours[3] = look.cliff, colours[4] = look.ground_a, colours[5] = look.ground_b;
        }
        colours[6] = 0xf0e0d0u;   // stars
    }
    // 0 to 6: sky bands, far ridge, the two ground tones, a star.
    int at(int x, int y, int w, int h) const {
        const int horizon = h * 46 / 88;
        int t = y < horizon / 3 ? 0 : y < 2 * horizon / 3 ? 1 : 2;
        const double k = 88.0 / h;
        const double ridge = horizon - (8 + 6 * std::sin(x * k * 0.031 + stage) + 3 * std::sin(x * k * 0.087 + 2 * stage)) / k;
        if (y >= ridge) t = 3;
        if (y >= horizon) {   // the ground: a checker in perspective
            const double d = (y - horizon) * k + 2;
            const int across = int(std::floor((x - w / 2) * k * 0.35 / d)), away = int(std::floor(60.0 / d));
            t = ((across + away) & 1) ? 5 : 4;
        }
        if (stars && (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u * 2654435761u) % 97 == 0) t = 6;
        return t;
    }
};

void set_clut(Tim2Picture& p, int i, std::uint32_t bgr) {
    const std::uint32_t c = bgr | 0x80u << 24;
    for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(c >> (8 * b));
}

}  // namespace

std::vector<std::uint8_t> free_backdrop_picture(int s, std::uint32_t tag) {
    // The two halves (texels (0, 0)-(256, 88) and (0, 88)-(256, 176)) show
    // side by side, 512 x 44 pixels behind the unit slots: one view.
    constexpr int kW = 2 * kBackdropW, kH = kBackdropH / 2;
    const StageView view(s);
    Tim2Picture p = tim2_pattern(TIM2_4BIT, kBackdropW, kBackdropH, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    std::fill(p.clut.begin(), p.clut.end(), 0);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            // Picture texel: the left half above, the right half below.
            const int u = x % kBackdropW, v = y + (x / kBackdropW) * kH;
            const std::size_t i = std::size_t(v) * kBackdropW + std::size_t(u);
            p.pixels[i / 2] |= std::uint8_t((1 + view.at(x, y, kW, kH)) << ((i & 1) * 4));
        }
    for (int b = 0; b < 3; b++) p.clut[std::size_t(b)] = std::uint8_t(tag >> (8 * b));   // 0: the file's tag, unused
    for (int i = 0; i < 7; i++) set_clut(p, 1 + i, view.colours[i]);
    return tim2_write(p);
}

std::vector<std::uint8_t> stage_view_picture(int s, int w, int h, std::uint32_t tag) {
    const StageView view(s);
    Tim2Picture p = tim2_pattern(TIM2_4BIT, w, h, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    std::fill(p.clut.begin(), p.clut.end(), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            p.pixels[i / 2] |= std::uint8_t((1 + view.at(x, y, w, h)) << ((i & 1) * 4));
        }
    for (int b = 0; b < 3; b++) p.clut[std::size_t(b)] = std::uint8_t(tag >> (8 * b));   // 0: the file's tag, unused
    for (int i = 0; i < 7; i++) set_clut(p, 1 + i, view.colours[i]);
    return tim2_write(p);
}

std::vector<std::uint8_t> free_backdrops_pack(std::uint32_t tag, std::size_t room) {
    std::vector<Bytes> files;
    std::size_t size = 2048;
    for (int s = 0; s < kStageNames; s++) {
        files.push_back(free_backdrop_picture(s == kStageNames - 1 ? 23 : s, tag * 32 + std::uint32_t(s)));
        size += (files.back().size() + 2047) / 2048 * 2048;
        if (size > room) {
            files.pop_back();
            break;
        }
    }
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_stage_pack(std::uint32_t tag) {
    // The strip shows windows of 64 x 36 texels of the six rows of 192 x 38
    // stretched to 96 x 36 pixels, scrolling from row to row: the rows are
    // one 1152 x 38 panorama of the stage without words. The name band
    // (0, 228)-(256, 256) holds the stage's name. The labelled sheet's
    // colours 9 to 15 (grounds it does not use here) become the view's.
    std::vector<Bytes> files;
    for (int n = 0; n < 24; n++) {
        const std::string name = stage_name(n);
        SheetCell band{0, 228, 256, 256, name};
        band.ground = 0;
        Bytes file = labelled_sheet(256, 256, {band}, tag * 32 + std::uint32_t(n));
        const std::size_t pixels = 16 + std::size_t(file[16 + 12] | file[16 + 13] << 8), clut = file.size() - 64;
        const StageView view(n);
        for (int r = 0; r < 6; r++)
            for (int y = 0; y < 38; y++)
                for (int x = 0; x < 192; x++) {
                    const std::size_t i = std::size_t(38 * r + y) * 256 + std::size_t(x);
                    std::uint8_t& b = file[pixels + i / 2];
                    const int t = 9 + view.at(192 * r + x, y, 6 * 192, 38);
                    b = std::uint8_t((b & ~(15 << ((i & 1) * 4))) | t << ((i & 1) * 4));
                }
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 4; k++)
                file[clut + 4 * std::size_t(9 + i) + std::size_t(k)] = std::uint8_t((view.colours[i] | 0x80u << 24) >> (8 * k));
        files.push_back(file);
    }
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_unit_pack(int side, std::uint32_t tag) {
    std::vector<Bytes> files;
    for (int t = 0; t < 22; t++)
        files.push_back(labelled_sheet(128, 128, {{0, 0, 128, 128, unit_name(t) + " " + faction_name(side)}},
                                       tag * 32 + std::uint32_t(t)));
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_side_pack(int side, std::uint32_t tag) {
    const std::string sd = " " + faction_name(side);
    std::vector<SheetCell> sheet{{0, 0, 48, 12, "UNIT 1"}, {0, 12, 48, 24, "UNIT 2"}, {156, 88, 180, 112, "", kCellPlain}};
    for (int r = 0; r < 14; r++) sheet.push_back({0, 24 + 12 * r, 96, 36 + 12 * r, weapon_name(r)});
    for (int n = 0; n < select_layout::kNames; n++) {
        const select_layout::Cell c = select_layout::name_cell(n);
        sheet.push_back({c.u0, c.v0, c.u1, c.v1, n == 22 ? "CUSTOM" : unit_name(n)});
    }
    std::vector<SheetCell> weapons;
    for (int i = 0; i < select_layout::kWeaponPictures; i++) {
        const select_layout::Cell c = select_layout::weapon_cell(i);
        weapons.push_back({c.u0, c.v0, c.u1, c.v1, weapon_name(i)});
    }
    std::vector<Bytes> files{labelled_sheet(256, 256, sheet, tag * 16),
                             labelled_sheet(64, 64, {{0, 0, 64, 64, "", kCellPlain}}, tag * 16 + 1),   // the aura
                             labelled_sheet(128, 128, weapons, tag * 16 + 2),
                             labelled_sheet(64, 64, {{0, 0, 64, 64, "", kCellPlain}}, tag * 16 + 3)};   // the eyes
    for (int n = 0; n < 4; n++)
        files.push_back(labelled_sheet(256, 128, {{0, 0, 256, 128, "UNIT " + std::to_string(n + 1) + sd}},
                                       tag * 16 + 4 + std::uint32_t(n)));
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_common_pack(int language, std::uint32_t tag) {
    namespace sl = select_layout;
    auto at = [](const sl::Cell& c, const std::string& label, unsigned flags = 0) {
        return SheetCell{c.u0, c.v0, c.u1, c.v1, label, flags};
    };
    const int l = language < 0 || language > 4 ? 0 : language;
    // The caption texts of each language's list, in the screens' order: the
    // team caption, the stage caption, the name caption, then the unit
    // caption (its first two texts alternate: first unit, second unit).
    static const char* const kCaptions[5][15] = {
        {"CHOOSE YOUR SIDE", "CHOOSE", "A STAGE", "ENTER", "YOUR NAME", "FIRST UNIT", "SECOND UNIT", "CHOOSE",
         "THE UNIT YOU PILOT"},
        {"CHOISIS", "TON", "CAMP", "CHOISIS", "LE", "TERRAIN", "DU", "PROCHAIN", "COMBAT", "ENTRE", "TON NOM",
         "1RE UNITÉ", "2E UNITÉ", "CHOISIS", "TON UNITÉ"},
        {"WÄHLE", "DEINE SEITE", "ARENA WAHL", "NAME", "EINGEBEN", "1. EINHEIT", "2. EINHEIT", "WÄHLE", "DEINE",
         "EINHEIT", "FÜR", "DEN", "KAMPF"},
        {"FAZIONE", "SCEGLI", "L'ARENA", "INSERISCI", "IL", "NOME", "UNITÀ 1", "UNITÀ 2", "SCEGLI", "LA TUA", "UNITÀ"},
        {"ELIGE", "BANDO", "ELIGE", "EL", "CAMPO DE", "BATALLA", "ESCRIBE", "TU", "NOMBRE", "UNIDAD 1", "UNIDAD 2",
         "ELIGE"},
    };
    static const char* const kName[5] = {"NAME", "NOM", "NAME", "NOME", "NOMBRE"};
    // A side's backdrop picture is stretched to twice its width behind the
    // whole unit view: a ground of the side's colour with its rim, no words.
    auto side_picture = [&](int side) {
        SheetCell c = at(sl::side_picture, "");
        c.ground = side ? 5 : 0;
        return c;
    };
    std::vector<SheetCell> common{side_picture(0), at(sl::band, "", kCellPlain),
                                  at(sl::arrow_right, ">"), at(sl::arrow_left, "<"),
                                  at(sl::name_label(language), kName[l]), at(sl::ring, "", kCellPlain),
                                  at(sl::line, "", kCellPlain)};
    for (int i = 0; i < sl::kCaptionCount[l]; i++) {
        const sl::Spr c = sl::caption_sprite(l, i, 0, 0);
        common.push_back({c.u0, c.v0, c.u1, c.v1, kCaptions[l][i], kCellClear});
    }
    auto side_sheet = [&](int emblem_side, bool picture, std::uint32_t t) {
        std::vector<SheetCell> cells{at(sl::emblem, faction_name(emblem_side).substr(0, 1)),
                                     at(sl::emblem_label, faction_name(emblem_side))};
        if (picture) cells.push_back(side_picture(1));
        return labelled_sheet(sl::kSideW, sl::kSideH, cells, t);
    };
    return tim2_pack_write({labelled_sheet(sl::kCommonW, sl::kCommonH, common, tag * 4),
                            side_sheet(0, true, tag * 4 + 1), side_sheet(1, false, tag * 4 + 2)});
}

}  // namespace kxtools
