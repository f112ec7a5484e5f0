#include "tools/lib/cockpit_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "battle/cockpit_tbl.h"
#include "frontend/keyconf.h"
#include "frontend/pause.h"
#include "frontend/wincond.h"
#include "battle/tutorial_window.h"
#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The palette every cockpit picture shares: 0 clear, 1 to 15 white at rising
// alpha (the font's intensities), then the colours of the drawings.
enum : std::uint8_t { kClear = 0, kWhite = 15, kSkin = 32, kHair, kEye, kMouth, kCloth, kRim, kGrid, kIconA, kIconB, kShade, kCell = 48 };
constexpr int kCellColours = 12;   // the label cells' colours from kCell on

struct Canvas {
    Tim2Picture pic;
    int w, h;
    Canvas(int width, int height) : pic(tim2_pattern(TIM2_8BIT, width, height, 1, 3, 256)), w(width), h(height) {
        auto colour = [&](int i, std::uint32_t c) { std::memcpy(pic.clut.data() + csm1_position(unsigned(i)) * 4, &c, 4); };
        for (int i = 0; i < 256; i++) colour(i, 0);
        for (int i = 1; i < 16; i++) colour(i, 0x00ffffffu | std::uint32_t(i * 0x80 / 15) << 24);
        colour(kSkin, 0x80a0c8f0u);
        colour(kHair, 0x80203060u);
        colour(kEye, 0x80200000u);
        colour(kMouth, 0x802030a0u);
        colour(kCloth, 0x80806040u);
        colour(kRim, 0x80ffffffu);
        colour(kGrid, 0x40ffffffu);
        colour(kIconA, 0x8040e0ffu);
        colour(kIconB, 0x80ffc040u);
        colour(kShade, 0x80000000u);
        // Label cells: dark colours of their own, so white writing reads.
        const std::uint32_t cells[kCellColours] = {0x80602020u, 0x80206020u, 0x80202060u, 0x80505010u,
                                                   0x80501050u, 0x80105050u, 0x80703010u, 0x80107030u,
                                                   0x80301070u, 0x80404040u, 0x80603050u, 0x80305060u};
        for (int i = 0; i < kCellColours; i++) colour(kCell + i, cells[i]);
        std::fill(pic.pixels.begin(), pic.pixels.end(), kClear);
    }
    void set(int x, int y, std::uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < h) pic.pixels[std::size_t(y * w + x)] = v;
    }
    void rect(int x0, int y0, int x1, int y1, std::uint8_t v) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) set(x, y, v);
    }
    Bytes bytes() const { return tim2_write(pic); }
};

// One character scaled into a cell of cw x ch at (x, y), drawn from the
// font's 5 x 7 bitmap so that every row and column of the glyph is in the cell.
void glyph(Canvas& cv, char c, int x, int y, int cw, int ch) {
    if (c == ' ') return;
    const std::vector<std::uint8_t> g = font_small_glyph(c);
    for (int yy = 0; yy < ch; yy++)
        for (int xx = 0; xx < cw; xx++)
            if (g[std::size_t((yy * 7 / ch) * 5 + xx * 5 / cw)]) cv.set(x + xx, y + yy, kWhite);
}

// A text in characters of cw x ch from (x, y).
void text(Canvas& cv, const char* s, int x, int y, int cw, int ch) {
    for (int i = 0; s[i]; i++) glyph(cv, s[i], x + i * cw, y, cw, ch);
}

// A glyph cell drawn for the size it is shown at. A cell of cw x ch texels
// shown on sw x sh screen pixels is cut into sw x sh bands of whole texels,
// one band a screen pixel: wherever the drawing samples inside a band, it
// finds that pixel's ink, so the font's 5 x 7 glyph comes out whole and
// sharp at sizes the 10 x 14 glyphs would lose rows at. The glyph starts at
// screen pixel (x0, y0) of the cell, xs screen pixels a font column.
void shown_glyph(Canvas& cv, char c, int u0, int v0, int cw, int ch, int sw, int sh, int x0, int y0, int xs) {
    const std::vector<std::uint8_t> g = font_small_glyph(c);
    for (int j = 0; j < sh; j++)
        for (int i = 0; i < sw; i++) {
            const int fx = (i - x0) / xs, fy = j - y0;
            if (i < x0 || fx >= 5 || fy < 0 || fy >= 7 || !g[std::size_t(fy * 5 + fx)]) continue;
            cv.rect(u0 + i * cw / sw, v0 + j * ch / sh, u0 + (i + 1) * cw / sw - 1, v0 + (j + 1) * ch / sh - 1, kWhite);
        }
}

// The labels the pause menu, its key configuration and the win-condition
// display draw from the HUD picture: every texel rectangle they name (end
// exclusive) is a cell of its own colour with its wording written in it.
// Rectangles two tables share are one cell. The options screen's title and
// pad headings are on the options screen's own sheet and are not here.
struct LabelCell {
    int u0, v0, u1, v1;
    const char* label;
};
const LabelCell kPauseCells[] = {
    // the pause menu: title, pad marks, items, the quit dialog, the cursor band
    {0, 256, 128, 276, "PAUSE"},          {20, 24, 40, 44, "1P"},             {40, 24, 60, 44, "2P"},
    {0, 296, 128, 316, "RESUME"},         {128, 276, 256, 296, "KEY CONFIG"}, {128, 296, 256, 316, "QUIT"},
    {256, 100, 396, 120, "QUIT TO SELECT"}, {0, 276, 128, 296, "RESUME"},     {256, 80, 384, 100, "WIN CONDITIONS"},
    {128, 256, 256, 276, "QUIT MISSION"}, {0, 316, 128, 336, "QUIT GAME?"},   {128, 316, 192, 336, "YES"},
    {192, 316, 256, 336, "NO"},           {224, 488, 248, 508, "B"},
    // the key configuration (key_tex_tbl entries)
    {0, 336, 256, 368, "KEY CONFIGURATION"}, {0, 464, 112, 488, "VIBRATION"}, {64, 488, 216, 512, "DEFAULT"},
    {96, 368, 256, 392, "EXIT"},          {0, 416, 96, 440, "MAIN"},          {80, 392, 256, 416, "MELEE"},
    {0, 440, 112, 464, "TARGET"},         {0, 392, 80, 416, "JUMP"},          {96, 416, 256, 440, "SUB WEAPON"},
    {0, 368, 96, 392, "JUMP +"},          {112, 440, 232, 464, "SIDE ORDER"}, {0, 488, 64, 512, "NONE"},
    {160, 464, 208, 488, "OFF"},          {112, 464, 160, 488, "ON"},         {240, 440, 256, 464, ">"},
    {64, 64, 112, 88, "PAD 1"},           {128, 64, 176, 88, "PAD 2"},
    // the win-condition display: the difficulty label, its second picture, grades 2 to 4
    {320, 220, 432, 240, "DIFFICULTY"},   {256, 224, 320, 240, "LEVEL"},      {256, 240, 328, 256, "EASY"},
    {328, 240, 408, 256, "NORMAL"},       {408, 240, 480, 256, "HARD"},
};

// The labels in the other languages (French, German, Italian, Spanish), by
// the English label, without accents; labels not listed read the same in
// every language.
struct Wording {
    const char* en;
    const char* other[4];
};
const Wording kPauseWords[] = {
    {"PAUSE", {"PAUSE", "PAUSE", "PAUSA", "PAUSA"}},
    {"RESUME", {"REPRENDRE", "WEITER", "RIPRENDI", "SEGUIR"}},
    {"KEY CONFIG", {"TOUCHES", "TASTEN", "TASTI", "BOTONES"}},
    {"QUIT", {"QUITTER", "BEENDEN", "ESCI", "SALIR"}},
    {"QUIT TO SELECT", {"RETOUR AU CHOIX", "ZUR AUSWAHL", "TORNA ALLA SCELTA", "VOLVER A ELEGIR"}},
    {"WIN CONDITIONS", {"OBJECTIFS", "SIEGBEDINGUNG", "OBIETTIVI", "OBJETIVOS"}},
    {"QUIT MISSION", {"QUITTER MISSION", "MISSION ENDE", "LASCIA MISSIONE", "DEJAR MISION"}},
    {"QUIT GAME?", {"QUITTER?", "BEENDEN?", "USCIRE?", "SALIR?"}},
    {"YES", {"OUI", "JA", "SI", "SI"}},
    {"NO", {"NON", "NEIN", "NO", "NO"}},
    {"KEY CONFIGURATION", {"CONFIGURATION", "TASTENBELEGUNG", "CONFIGURAZIONE", "CONFIGURACION"}},
    {"DEFAULT", {"PAR DEFAUT", "STANDARD", "PREDEFINITO", "PREDETERMINADO"}},
    {"EXIT", {"QUITTER", "ZURUCK", "ESCI", "SALIR"}},
    {"MAIN", {"PRINCIPALE", "HAUPTWAFFE", "PRINCIPALE", "PRINCIPAL"}},
    {"MELEE", {"CORPS A CORPS", "NAHKAMPF", "CORPO A CORPO", "CUERPO A CUERPO"}},
    {"TARGET", {"CIBLE", "ZIEL", "BERSAGLIO", "OBJETIVO"}},
    {"JUMP", {"SAUT", "SPRUNG", "SALTO", "SALTO"}},
    {"SUB WEAPON", {"ARME SECONDAIRE", "ZWEITWAFFE", "ARMA SECONDARIA", "ARMA SECUNDARIA"}},
    {"JUMP +", {"SAUT +", "SPRUNG +", "SALTO +", "SALTO +"}},
    {"SIDE ORDER", {"ORDRE ALLIE", "BEFEHL", "ORDINE ALLEATO", "ORDEN ALIADO"}},
    {"NONE", {"AUCUNE", "KEINE", "NESSUNA", "NINGUNA"}},
    {"OFF", {"NON", "AUS", "NO", "NO"}},
    {"ON", {"OUI", "AN", "SI", "SI"}},
    {"PAD 2", {"PAD 2", "PAD 2", "PAD 2", "MANDO 2"}},
    {"PAD 1", {"PAD 1", "PAD 1", "PAD 1", "MANDO 1"}},
    {"DIFFICULTY", {"DIFFICULTE", "STUFE", "DIFFICOLTA", "DIFICULTAD"}},
    {"LEVEL", {"NIVEAU", "GRAD", "LIVELLO", "NIVEL"}},
    {"EASY", {"FACILE", "LEICHT", "FACILE", "FACIL"}},
    {"NORMAL", {"NORMAL", "NORMAL", "NORMALE", "NORMAL"}},
    {"HARD", {"DIFFICILE", "SCHWER", "DIFFICILE", "DIFICIL"}},
};
// A label's words in a language (the HUD font's letters carry no marks).
std::string pause_words(const char* en, int lang) {
    for (const Wording& w : kPauseWords)
        if (lang > 0 && std::strcmp(w.en, en) == 0) return w.other[lang - 1];
    return en;
}

// The texel columns a cell's ground and wording take in a language (end
// exclusive). Where a screen draws another picture over part of a label, at
// places that differ by language, the label leaves those columns clear: the
// later picture of the same depth lies under it and shows only through
// clear texels. So the pad mark shows through a gap in the pause title, the
// second label of the jump-and-attack actions after the jump label, and the
// grade word after the difficulty label and its second picture. These cells
// are drawn one texel a pixel across.
struct Spans {
    int n = 1;
    int u0[2], u1[2];
    int text = 0;   // the span the wording goes in
};
Spans label_spans(const LabelCell& c, int lang) {
    Spans s;
    s.u0[0] = c.u0;
    s.u1[0] = c.u1;
    const StripEntry& title = arcade_pause_strip_tbl[0];
    const StripEntry& jump = key_tex_tbl[17];
    const s16(*nando)[3] = nando_pos_x_tbl[lang];
    if (c.u0 == title.u0 && c.v0 == title.v0) {
        // The mark covers the title from texel m on.
        const int m = c.u0 + p_pause_pos_x_tbl[lang] - title.x, right = m + arcade_pause_strip_tbl[1].w;
        s.n = 2;
        s.u1[0] = m;
        s.u0[1] = right;
        s.u1[1] = c.u1;
        if (m - c.u0 < c.u1 - right) s.text = 1;
        if (m <= c.u0) s.n = 1, s.u0[0] = right, s.text = 0;
    } else if (c.u0 == jump.u0 && c.v0 == jump.v0) {
        s.u1[0] = c.u0 + std::min(spe_key_pos_tbl[lang][0], spe_key_pos_tbl[lang][1]) - jump.x;
    } else if (c.u0 == 320 && c.v0 == 220) {
        // The difficulty label up to the next picture of any grade.
        int w = c.u1 - c.u0;
        for (int g = 0; g < 5; g++) w = std::min(w, (nando[g][1] ? nando[g][1] : nando[g][2]) - nando[g][0]);
        s.u1[0] = c.u0 + w;
    } else if (c.u0 == 256 && c.v0 == 224) {
        // The second picture (grades 0 and 4) up to the grade word.
        int w = c.u1 - c.u0;
        for (int g = 0; g < 5; g++)
            if (nando[g][1]) w = std::min(w, nando[g][2] - nando[g][1]);
        s.u1[0] = c.u0 + w;
    }
    return s;
}

void label_cells(Canvas& cv, int lang) {
    int k = 0;
    for (const LabelCell& c : kPauseCells) {
        const bool band = std::strcmp(c.label, "B") == 0;
        const Spans s = label_spans(c, lang);
        // Each language rotates the cells' colours; the cursor band keeps its.
        const std::uint8_t ground = std::uint8_t(kCell + (k++ + (band ? 0 : 5 * lang)) % kCellColours);
        for (int i = 0; i < s.n; i++) cv.rect(s.u0[i], c.v0, s.u1[i] - 1, c.v1 - 1, ground);
        const int u0 = s.u0[s.text], w = s.u1[s.text] - u0, h = c.v1 - c.v0;
        if (band) {   // the cursor band: white edges above and below, no words
            cv.rect(c.u0, c.v0, c.u1 - 1, c.v0, kWhite);
            cv.rect(c.u0, c.v1 - 1, c.u1 - 1, c.v1 - 1, kWhite);
            continue;
        }
        const std::string label = pause_words(c.label, lang);
        const int n = int(label.size());
        // Texels are shown half as tall as wide: a glyph of 5 x 7 font pixels
        // in cw x ch texels with ch = 2 x 7 (4 x 7 in the tall titles).
        const int ch = h >= 32 ? 28 : 14, cw = std::min(10, (w - 2) / n);
        text(cv, label.c_str(), u0 + (w - n * cw) / 2, c.v0 + (h - ch) / 2, cw, ch);
    }
}

// The HUD draws its labels faint (white at a third of full alpha): on a
// light sky they would vanish. Every clear texel of the cell (u0, v0)-(u1,
// v1) (inclusive) left or right of a letter's texel turns black, so the
// letters stand in a dark rim on any ground; only across, since the cells
// are shown at about half their height and a rim above and below would
// take the place of the letters' own rows.
void outline(Canvas& cv, int u0, int v0, int u1, int v1) {
    // Cells past the sheet's edge (the tutorial's smaller sheet) keep to it.
    u0 = std::max(u0, 0), v0 = std::max(v0, 0);
    u1 = std::min(u1, cv.w - 1), v1 = std::min(v1, cv.h - 1);
    if (u1 < u0 || v1 < v0) return;
    auto at = [&](int x, int y) { return cv.pic.pixels[std::size_t(y * cv.w + x)]; };
    std::vector<std::uint8_t> rim(std::size_t((u1 - u0 + 1) * (v1 - v0 + 1)), 0);
    for (int y = v0; y <= v1; y++)
        for (int x = u0; x <= u1; x++) {
            if (at(x, y) != kClear) continue;
            for (int dx = -1; dx <= 1; dx += 2) {
                const int nx = x + dx;
                if (nx >= u0 && nx <= u1 && at(nx, y) == kWhite) rim[std::size_t((y - v0) * (u1 - u0 + 1) + x - u0)] = 1;
            }
        }
    for (int y = v0; y <= v1; y++)
        for (int x = u0; x <= u1; x++)
            if (rim[std::size_t((y - v0) * (u1 - u0 + 1) + x - u0)]) cv.set(x, y, kShade);
}

void disc(Canvas& cv, int cx, int cy, int r) {
    for (int y = -r; y <= r; y++)
        for (int x = -r; x <= r; x++) {
            const float d = std::sqrt(float(x * x + y * y));
            if (d <= r && d > r - 1.5f) cv.set(cx + x, cy + y, kRim);
            else if (d <= r && (x == 0 || y == 0 || std::fabs(d - r / 2.0f) < 0.6f)) cv.set(cx + x, cy + y, kGrid);
        }
}


// A labelled cell: the rectangle (end exclusive) in a colour of its own with
// its wording centred in characters of cw x ch.
void labelled_cell(Canvas& cv, const s16* r, const char* label, int colour, int cw, int ch) {
    cv.rect(r[0], r[1], r[2] - 1, r[3] - 1, std::uint8_t(kCell + colour % kCellColours));
    const int n = int(std::strlen(label)), w = r[2] - r[0], h = r[3] - r[1];
    const int fit = std::min(cw, n ? w / n : cw);
    text(cv, label, r[0] + (w - n * fit) / 2, r[1] + (h - std::min(ch, h)) / 2, fit, std::min(ch, h));
}

void hud_cells(Canvas& cv, int lang, bool tutorial);

}  // namespace

Bytes cockpit_hud_picture(int lang) { return cockpit_hud_picture(lang, false); }

Bytes cockpit_hud_picture(int lang, bool tutorial) {
    // The tutorial's picture leaves out the pause menu's labels and stops
    // above the rows only they use; the tutorial's cells take their place.
    Canvas cv(kHudPicW, tutorial ? kTutoHudPicH : kHudPicH);
    hud_cells(cv, lang >= 0 && lang < 5 ? lang : 0, tutorial);
    return cv.bytes();
}

namespace {

void hud_cells(Canvas& cv, int lang, bool tutorial) {
    if (!tutorial) label_cells(cv, lang);
    for (int s = 0; s < kCockSprites; s++) {
        const CockSpriteArt& a = kCockSpriteArt.s[s];
        if (!a.text || a.picture != 0) continue;
        const int cw = s < 10 ? 12 : s < 30 ? 8 : 10, ch = a.v1 - a.v0 + 1 - (s < 30 ? 0 : 0);
        text(cv, a.text, a.u0 + (s >= 30 ? 1 : 0), a.v0, cw, ch);
        if (s >= 30) outline(cv, a.u0, a.v0, a.u1, a.v1);   // the words, not the digits
    }
    // Information line glyphs: 20 x 20 texels shown 10 x 7 (advancing 8);
    // the two name marks 14 x 7 in doubled columns; the closing pair 19 x 19
    // texels shown 14 x 7, doubled too.
    for (int c = 0; c < kInfoGlyphs; c++) {
        const char ch = kInfoGlyphChars[c];
        const int u = info_glyph_u(c), v = info_glyph_v(c);
        if (c == kInfoGlyphMarkA || c == kInfoGlyphMarkB) shown_glyph(cv, ch, u, v, 20, 20, 14, 7, 2, 0, 2);
        else if (c == kInfoGlyphMarkB + 1 || c == kInfoGlyphMarkB + 2) shown_glyph(cv, ch, u, v, 19, 19, 14, 7, 2, 0, 2);
        else shown_glyph(cv, ch, u, v, 20, 20, 10, 7, 1, 0, 1);
    }
    // Name tag glyphs: 20 x 20 texels on a character quad of 8 x 7 pixels,
    // which the tag scales by 1.1 and 1.25 (about 9 x 9).
    for (int c = 0; c < kNameGlyphs; c++) shown_glyph(cv, kNameGlyphChars[c], name_glyph_u(c), name_glyph_v(c), 20, 20, 9, 9, 2, 1, 1);
    if (!tutorial) return;
    // The tutorial's gauge marker (shown 64 x 30, an arrow under its label)
    // and its first blinking picture (shown 64 x 12) in a free part of the
    // picture; the headings, the pad and the warning label where the pause
    // labels are in the other packs.
    labelled_cell(cv, t04_uv_tbl, "MARK", 0, 12, 24);
    cv.rect(t04_uv_tbl[0] + 28, t04_uv_tbl[1] + 30, t04_uv_tbl[0] + 35, t04_uv_tbl[3] - 1, kWhite);
    labelled_cell(cv, t06_uv_tbl[0], "BLINK", 1, 10, 20);
    for (int h = 0; h < 8; h++) labelled_cell(cv, t02_uv_tbl[h], t02_labels[h], h, 10, 14);
    const s16* body = t03_uv_tbl[8];
    labelled_cell(cv, body, "", 9, 10, 14);
    text(cv, "PAD", body[0] + 84, body[1] + 24, 8, 12);
    for (int i = 0; i < 8; i++) {
        // The highlight's place on the body, outlined.
        const s16* p = t03_pos_tbl[i];
        const int u = body[0] + p[0] - t03_pos_tbl[8][0], v = body[1] + p[1] - t03_pos_tbl[8][1];
        const int w = p[2] - p[0], h = p[3] - p[1];
        cv.rect(u, v, u + w - 1, v, kWhite);
        cv.rect(u, v + h - 1, u + w - 1, v + h - 1, kWhite);
        cv.rect(u, v, u, v + h - 1, kWhite);
        cv.rect(u + w - 1, v, u + w - 1, v + h - 1, kWhite);
        // The highlight: a bright cell with its button's mark, 7 x 7 in the
        // middle: the four arrows of the directions, then the square,
        // triangle, cross and circle of the face buttons.
        static const char* const kMarks[8] = {
            "...#.....###...#####....#......#......#......#...", "...#......#......#......#....#####...###.....#...",
            "...#.....##....#############.######..##......#...", "...#......##..######.#############....##.....#...",
            "########.....##.....##.....##.....##.....########", "...#.....#.#....#.#...#...#..#...#.#.....########",
            "#.....#.#...#...#.#.....#.....#.#...#...#.#.....#", "..###...#...#.#.....##.....##.....#.#...#...###.."};
        const s16* c = t03_uv_tbl[i];
        cv.rect(c[0], c[1], c[2] - 1, c[3] - 1, kIconB);
        const int mx = (c[0] + c[2]) / 2 - 3, my = c[1];
        for (int k = 0; k < 49 && kMarks[i][k]; k++)
            if (kMarks[i][k] == '#' && k / 7 < c[3] - c[1]) cv.rect(mx + k % 7, my + k / 7, mx + k % 7, my + k / 7, kWhite);
    }
    labelled_cell(cv, t05_uv_tbl, "WARNING", 3, 10, 8);
}

}  // namespace


Bytes cockpit_radar_picture() {
    Canvas cv(kRadarPicW, kRadarPicH);
    disc(cv, 32, 32, 31);
    // Emblems of the two sides: a frame and the row's letter.
    for (int e = 0; e < 32; e++) {
        const int x = emblem_u(e), y = emblem_v(e);
        cv.rect(x + 1, y + 1, x + 14, y + 1, kRim);
        cv.rect(x + 1, y + 14, x + 14, y + 14, kRim);
        cv.rect(x + 1, y + 1, x + 1, y + 14, kRim);
        cv.rect(x + 14, y + 1, x + 14, y + 14, kRim);
        glyph(cv, char((e < 16 ? 'A' : 'a') + e % 16), x + 3, y + 2, 10, 12);
    }
    return cv.bytes();
}

Bytes cockpit_word_picture(int lang) {
    static const char* const kWords[5][4] = {
        {"READY GO!", "YOU WIN", "YOU LOSE", "TIME OVER"},
        {"EN AVANT!", "VICTOIRE", "DEFAITE", "TEMPS FINI"},
        {"LOS!", "SIEG", "NIEDERLAGE", "ZEIT UM"},
        {"ADELANTE!", "VICTORIA", "DERROTA", "TIEMPO"},
        {"VIA!", "VITTORIA", "SCONFITTA", "TEMPO FINITO"},
    };
    // 128 x 64: a word of up to 12 characters of 8 x 14 texels a row of 16.
    Canvas cv(128, 64);
    const int l = lang >= 0 && lang < 5 ? lang : 0;
    for (int p = 0; p < 4; p++) {
        const char* s = kWords[l][p];
        const int n = int(std::strlen(s));
        text(cv, s, (128 - n * 8) / 2, 16 * p + 1, 8, 14);
    }
    return cv.bytes();
}

Bytes cockpit_texture_pack(int lang) {
    return tim2_pack_write({cockpit_hud_picture(lang), cockpit_radar_picture(), cockpit_word_picture(lang)});
}

Bytes tutorial_sheet_picture() {
    // Glyph cells of 12 x 24 texels, 21 a row, shown 12 x 12.
    Canvas cv(kTutoSheetW, kTutoSheetH);
    for (int g = 0; g < kTutoGlyphs; g++) glyph(cv, kTutoGlyphChars[g], g % 21 * 12 + 1, g / 21 * 24 + 2, 10, 20);
    return cv.bytes();
}

Bytes tutorial_texture_pack(int lang) {
    return tim2_pack_write(
        {cockpit_hud_picture(lang, true), cockpit_radar_picture(), cockpit_word_picture(lang), tutorial_sheet_picture()});
}

Bytes weapon_icon_picture(int file_no) {
    Canvas cv(64, 16 + 8 * (file_no % 2));
    // Main weapon: a rifle; sub weapon: a missile.
    cv.rect(2, 6, 28, 8, kIconA);
    cv.rect(6, 9, 9, 13, kIconA);
    cv.rect(20, 4, 23, 5, kIconA);
    cv.rect(36, 6, 58, 9, kIconB);
    cv.rect(58, 7, 61, 8, kIconB);
    cv.rect(34, 4, 37, 11, kIconB);
    text(cv, file_no < 534 ? "1" : "2", 12, 1, 6, 6);
    return cv.bytes();
}

Bytes face_picture(int file_no) {
    Canvas cv(64, 48 + 4 * (file_no % 4));
    const int k = file_no - 536;
    // The face: head, hair (a different cut per file), eyes, closed mouth.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 48; x++) {
            const float dx = (x - 24) / 16.0f, dy = (y - 26) / 20.0f;
            if (dx * dx + dy * dy <= 1.0f) cv.set(x, y, kSkin);
        }
    cv.rect(8, 4, 40, 10 + 2 * (k % 3), kHair);
    cv.rect(16, 20, 20, 23, kEye);
    cv.rect(28, 20, 32, 23, kEye);
    cv.rect(20, 36, 28, 37, kMouth);
    cv.rect(0, 44, 47, 47, kCloth);
    text(cv, std::to_string(k).c_str(), 40, 36, 6, 8);
    // Mouth cells: half open, open.
    cv.rect(48, 0, 63, 7, kSkin);
    cv.rect(52, 2, 59, 5, kMouth);
    cv.rect(48, 8, 63, 15, kSkin);
    cv.rect(51, 9, 60, 14, kMouth);
    return cv.bytes();
}

}  // namespace kxtools
