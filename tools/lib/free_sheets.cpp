#include "tools/lib/free_sheets.h"

#include <algorithm>
#include <string>

#include "frontend/pset00.h"
#include "frontend/pset00_layout.h"
#include "frontend/select_layout.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {

namespace {

using namespace pset00_layout;
using Bytes = std::vector<std::uint8_t>;

struct Cells {
    std::vector<SheetCell> list;
    // One cell per rectangle: a mirrored sprite names its cell end first.
    void add(const Spr& s, const std::string& label) {
        const int u0 = std::min(s.u0, s.u1), u1 = std::max(s.u0, s.u1);
        const int v0 = std::min(s.v0, s.v1), v1 = std::max(s.v0, s.v1);
        for (const SheetCell& c : list)
            if (c.u0 == u0 && c.v0 == v0 && c.u1 == u1 && c.v1 == v1) return;
        list.push_back({u0, v0, u1, v1, label});
    }
};

Bytes common_sheet(std::uint32_t tag) {
    Cells c;
    c.add(pset00_tex_tbl00[4], "TITLE");
    c.add(pset00_tex_tbl00[2], "BAND A");
    c.add(pset00_tex_tbl00[3], "BAND B");
    static const char* items[4] = {"NAME", "STAGE", "UNITS", "START"};
    for (int i = 0; i < 4; i++) c.add(pset00_tex_tbl02[i], items[i]);
    c.add(pset00_tex_tbl02[4], "<");
    c.add(pset00_tex_tbl02[5], ">");
    c.add(pset00_tex_tbl02[6], "<<");
    c.add(pset00_tex_tbl02[7], ">>");
    c.add(pset00_tex_tbl02[8], "1P");
    c.add(pset00_tex_tbl02[9], "2P");
    for (int s = 0; s < kStageNames; s++)
        c.add(pset00_tex_uv02(s), s == kStageNames - 1 ? "STAGE RANDOM" : "STAGE " + std::to_string(s));
    static const char* slot[kTbl01] = {"EMPTY", "NO", "CPU", "PAD1", "PAD2", "X", "X", "SIDE0", "SIDE1"};
    for (int i = 0; i < kTbl01; i++) c.add(pset00_tex_tbl01[i], slot[i]);
    for (int n = 0; n < kDigits; n++) c.add(digit_cell(n), std::to_string(n));
    c.add(pset00_tex_tbl03[0], "PT1");
    c.add(pset00_tex_tbl03[1], "PT2");
    c.add(pset00_tex_tbl04[2], "BY PAD");
    c.add(pset00_tex_tbl04[3], "BY CPU");
    c.add(pset00_tex_tbl06[0], "LEAVE?");
    c.add(pset00_tex_tbl06[1], "START?");
    c.add(pset00_tex_tbl06[2], "YES");
    c.add(pset00_tex_tbl06[3], "NO");
    static const char* hints[4] = {"HINT JOIN", "HINT WAIT", "HINT STAGE", "HINT UNIT"};
    for (int h = 0; h < 4; h++) c.add(pset00_tex_uv07[h], hints[h]);
    c.add(glow_cell, "GLOW");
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
    const std::string name = type == 32 ? "RANDOM" : "UNIT " + std::to_string(type) + " V" + std::to_string(variant);
    std::vector<SheetCell> cells;
    const Spr& all = pset00_portrait_all;
    const Spr& top = pset00_portrait_top;
    cells.push_back({all.u0, top.v1, all.u1, all.v1, name});
    cells.push_back({top.u0, top.v0, top.u1, top.v1, "TOP " + std::to_string(type)});
    return labelled_sheet8(kPortraitW, kPortraitH, cells, tag);
}

}  // namespace

std::vector<std::uint8_t> free_pictures_pack(std::uint32_t tag) {
    std::vector<Bytes> files{common_sheet(tag * 64)};
    const int last = *std::max_element(std::begin(pset00_vram_index01), std::end(pset00_vram_index01));
    for (int w = 1; w <= last; w++) files.push_back(portrait(w, tag * 64 + std::uint32_t(w)));
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> free_backdrops_pack(std::uint32_t tag, std::size_t room) {
    std::vector<Bytes> files;
    std::size_t size = 2048;
    for (int s = 0; s < kStageNames; s++) {
        const std::string n = s == kStageNames - 1 ? "RANDOM" : std::to_string(s);
        const Spr& a = pset00_tex_tbl00[0];
        const Spr& b = pset00_tex_tbl00[1];
        files.push_back(labelled_sheet(kBackdropW, kBackdropH,
                                       {{a.u0, a.v0, a.u1, a.v1, "BACKDROP " + n + " LEFT"},
                                        {b.u0, b.v0, b.u1, b.v1, "BACKDROP " + n + " RIGHT"}},
                                       tag * 32 + std::uint32_t(s)));
        size += (files.back().size() + 2047) / 2048 * 2048;
        if (size > room) {
            files.pop_back();
            break;
        }
    }
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_stage_pack(std::uint32_t tag) {
    std::vector<Bytes> files;
    for (int n = 0; n < 24; n++) {
        const std::string name = n == 23 ? "RANDOM" : "STAGE " + std::to_string(n);
        std::vector<SheetCell> cells;
        for (int r = 0; r < 6; r++) cells.push_back({0, 38 * r, 192, 38 * r + 38, name + " ROW " + std::to_string(r)});
        cells.push_back({0, 228, 256, 256, name + " NAME"});
        files.push_back(labelled_sheet(256, 256, cells, tag * 32 + std::uint32_t(n)));
    }
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_unit_pack(int side, std::uint32_t tag) {
    std::vector<Bytes> files;
    for (int t = 0; t < 22; t++)
        files.push_back(labelled_sheet(128, 128, {{0, 0, 128, 128, "UNIT " + std::to_string(t) + " SIDE " + std::to_string(side)}},
                                       tag * 32 + std::uint32_t(t)));
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_side_pack(int side, std::uint32_t tag) {
    const std::string sd = " SIDE " + std::to_string(side);
    std::vector<SheetCell> sheet{{0, 0, 48, 12, "TAB 0"}, {0, 12, 48, 24, "TAB 1"}, {156, 88, 180, 112, "GLOW"}};
    for (int r = 0; r < 14; r++) sheet.push_back({0, 24 + 12 * r, 96, 36 + 12 * r, "WEAPON " + std::to_string(r)});
    for (int n = 0; n < select_layout::kNames; n++) {
        const select_layout::Cell c = select_layout::name_cell(n);
        sheet.push_back({c.u0, c.v0, c.u1, c.v1, n == 22 ? "NAME EXTRA" : "NAME " + std::to_string(n)});
    }
    std::vector<SheetCell> weapons;
    for (int i = 0; i < select_layout::kWeaponPictures; i++) {
        const select_layout::Cell c = select_layout::weapon_cell(i);
        weapons.push_back({c.u0, c.v0, c.u1, c.v1, "W" + std::to_string(i)});
    }
    std::vector<Bytes> files{labelled_sheet(256, 256, sheet, tag * 16),
                             labelled_sheet(64, 64, {{0, 0, 64, 64, "AURA" + sd}}, tag * 16 + 1),
                             labelled_sheet(128, 128, weapons, tag * 16 + 2),
                             labelled_sheet(64, 64, {{0, 0, 64, 64, "EYES" + sd}}, tag * 16 + 3)};
    for (int n = 0; n < 4; n++)
        files.push_back(labelled_sheet(256, 128, {{0, 0, 256, 128, "PLATE " + std::to_string(n) + sd}},
                                       tag * 16 + 4 + std::uint32_t(n)));
    return tim2_pack_write(files);
}

std::vector<std::uint8_t> select_common_pack(int language, std::uint32_t tag) {
    namespace sl = select_layout;
    auto at = [](const sl::Cell& c, const std::string& label) { return SheetCell{c.u0, c.v0, c.u1, c.v1, label}; };
    static const char* kLang = "EFGIS";
    const std::string lang(1, kLang[language < 0 || language > 4 ? 0 : language]);
    std::vector<SheetCell> common{at(sl::side_picture, "SIDE 0 PICTURE"), at(sl::band, "BAND"),
                                  at(sl::arrow_right, ">"), at(sl::arrow_left, "<"),
                                  at(sl::name_label(language), "NAME " + lang), at(sl::ring, "RING"),
                                  at(sl::line, "LINE")};
    for (int i = 0; i < sl::kCaptionCount[language]; i++) {
        const sl::Spr c = sl::caption_sprite(language, i, 0, 0);
        common.push_back({c.u0, c.v0, c.u1, c.v1, lang + " TEXT " + std::to_string(i)});
    }
    auto side_sheet = [&](int emblem_side, bool picture, std::uint32_t t) {
        const std::string sd = " SIDE " + std::to_string(emblem_side);
        std::vector<SheetCell> cells{at(sl::emblem, "EMBLEM" + sd), at(sl::emblem_label, "LABEL" + sd)};
        if (picture) cells.push_back(at(sl::side_picture, "SIDE 1 PICTURE"));
        return labelled_sheet(sl::kSideW, sl::kSideH, cells, t);
    };
    return tim2_pack_write({labelled_sheet(sl::kCommonW, sl::kCommonH, common, tag * 4),
                            side_sheet(0, true, tag * 4 + 1), side_sheet(1, false, tag * 4 + 2)});
}

}  // namespace kxtools
