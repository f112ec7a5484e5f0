#include "tools/lib/menu_sheets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "services/keyboard.h"
#include "tools/lib/disc_words.h"
#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {
namespace {

struct Cell {
    int u0, v0, u1, v1;   // end exclusive
    const char* label;
    unsigned flags = 0;
    int ground = -1;
};

// The menu sheet's cells with their words in the five languages (English,
// French, German, Italian, Spanish). Rectangles two tables share are one
// cell.
struct MenuCell {
    int u0, v0, u1, v1;
    unsigned flags;
    const char* words[5];
};
constexpr unsigned kLabel = kCellClear | kCellLeft;   // the main menu's choices: words alone, flush left
constexpr unsigned kName = kCellClear | kCellRight;   // the game settings' names, flush right at the values
const MenuCell kMenuCells[] = {
    // The main menu's choices 0 to 4 (arcade, free battle, campaign, options,
    // quit) and its cursor band. Choices 2 and 4 are drawn 304 pixels wide
    // from x 28 and the logo starts at x 309: their words end well before.
    {0, 64, 256, 96, kLabel, {"ARCADE", "ARCADE", "ARCADE", "ARCADE", "ARCADE"}},
    {0, 96, 192, 128, kLabel, {"FREE BATTLE", "COMBAT LIBRE", "FREIER KAMPF", "BATTAGLIA LIBERA", "BATALLA LIBRE"}},
    {0, 0, 304, 32, kLabel, {"CAMPAIGN", "CAMPAGNE", "KAMPAGNE", "CAMPAGNA", "CAMPAÑA"}},
    {0, 128, 256, 160, kLabel, {"OPTIONS", "OPTIONS", "OPTIONEN", "OPZIONI", "OPCIONES"}},
    {0, 32, 304, 64, kLabel, {"QUIT", "QUITTER", "BEENDEN", "ESCI", "SALIR"}},
    {432, 376, 448, 408, kCellPlain, {"", "", "", "", ""}},
    // The options screen: the headers (top list, language; the game
    // settings' header shares the options choice's texels).
    {0, 164, 256, 200, kCellClear, {"OPTIONS", "OPTIONS", "OPTIONEN", "OPZIONI", "OPCIONES"}},
    {0, 272, 256, 308, kCellClear, {"LANGUAGE", "LANGUE", "SPRACHE", "LINGUA", "IDIOMA"}},
    // The game settings' names and the ends of their scales (drawn dark).
    {376, 56, 512, 80, kName, {"DIFFICULTY", "DIFFICULTÉ", "SCHWIERIGKEIT", "DIFFICOLTÀ", "DIFICULTAD"}},
    {352, 80, 512, 104, kName, {"DAMAGE", "DÉGÂTS", "SCHADEN", "DANNI", "DAÑO"}},
    {368, 104, 512, 128, kName, {"TIME LIMIT", "TEMPS LIMITE", "ZEITLIMIT", "TEMPO LIMITE", "TIEMPO LÍMITE"}},
    {304, 56, 376, 80, kName, {"SOUND", "SON", "TON", "AUDIO", "SONIDO"}},
    {224, 104, 368, 128, kName, {"EFFECTS", "EFFETS", "EFFEKTE", "EFFETTI", "EFECTOS"}},
    {256, 80, 352, 104, kName, {"MUSIC", "MUSIQUE", "MUSIK", "MUSICA", "MÚSICA"}},
    {440, 136, 512, 160, kName, {"VOICE", "VOIX", "STIMME", "VOCE", "VOZ"}},
    {448, 8, 512, 32, kCellClear, {"EASY", "FACILE", "LEICHT", "FACILE", "FÁCIL"}},
    {440, 32, 512, 56, kCellClear, {"HARD", "DIFFICILE", "SCHWER", "DIFFICILE", "DIFÍCIL"}},
    {384, 8, 448, 32, kCellClear, {"LOW", "FAIBLE", "NIEDRIG", "BASSO", "BAJO"}},
    {384, 32, 440, 56, kCellClear, {"HIGH", "FORT", "HOCH", "ALTO", "ALTO"}},
    {304, 8, 384, 32, kCellClear, {"MIN", "MIN", "MIN", "MIN", "MÍN"}},
    {304, 32, 384, 56, kCellClear, {"MAX", "MAX", "MAX", "MAX", "MÁX"}},
    {256, 160, 408, 184, kCellClear, {"DEFAULTS", "PAR DÉFAUT", "STANDARD", "PREDEFINITI", "PREDETERMINADO"}},
    // The values: the time limits (seconds; the last is no limit), the
    // sound output.
    {256, 232, 288, 256, 0, {"120", "120", "120", "120", "120"}},
    {288, 232, 320, 256, 0, {"150", "150", "150", "150", "150"}},
    {320, 232, 352, 256, 0, {"180", "180", "180", "180", "180"}},
    {352, 232, 384, 256, 0, {"210", "210", "210", "210", "210"}},
    {384, 232, 416, 256, 0, {"--", "--", "--", "--", "--"}},
    {256, 136, 344, 160, 0, {"STEREO", "STÉRÉO", "STEREO", "STEREO", "ESTÉREO"}},
    {344, 136, 440, 160, 0, {"MONO", "MONO", "MONO", "MONO", "MONO"}},
    // The display adjustment's arrows, signs and labels.
    {256, 256, 280, 280, kCellClear, {"\x01", "\x01", "\x01", "\x01", "\x01"}},
    {280, 256, 304, 280, kCellClear, {"\x02", "\x02", "\x02", "\x02", "\x02"}},
    {304, 256, 328, 280, kCellClear, {"-", "-", "-", "-", "-"}},
    {328, 256, 352, 280, kCellClear, {"+", "+", "+", "+", "+"}},
    {256, 408, 416, 432, kCellClear, {"POSITION", "POSITION", "POSITION", "POSIZIONE", "POSICIÓN"}},
    {416, 232, 440, 256, kCellClear, {"X", "X", "X", "X", "X"}},
    {440, 232, 464, 256, kCellClear, {"Y", "Y", "Y", "Y", "Y"}},
    {256, 432, 416, 456, kCellClear, {"TEST PATTERN", "MIRE", "TESTBILD", "MONOSCOPIO", "CARTA DE AJUSTE"}},
    {256, 456, 416, 480, kCellClear, {"DEFAULTS", "PAR DÉFAUT", "STANDARD", "PREDEFINITI", "PREDETERMINADO"}},
    {256, 480, 336, 504, kCellClear, {"MOVE", "DÉPLACER", "VERSCHIEBEN", "SPOSTA", "MOVER"}},
    {336, 480, 416, 504, kCellClear, {"VIEW", "VOIR", "ANZEIGEN", "MOSTRA", "VER"}},
    // The top list and the languages (each in its own language).
    {256, 208, 512, 232, kCellClear, {"GAME SETTINGS", "RÉGLAGES DU JEU", "SPIELEINSTELLUNGEN", "IMPOSTAZIONI GIOCO",
                                      "AJUSTES DE JUEGO"}},
    {256, 304, 512, 328, kCellClear, {"CONTROLS", "COMMANDES", "STEUERUNG", "COMANDI", "CONTROLES"}},
    {256, 328, 512, 352, kCellClear, {"SCREEN", "ÉCRAN", "BILDSCHIRM", "SCHERMO", "PANTALLA"}},
    {256, 280, 512, 304, kCellClear, {"LANGUAGE", "LANGUE", "SPRACHE", "LINGUA", "IDIOMA"}},
    {0, 308, 128, 336, kCellClear, {"ENGLISH", "ENGLISH", "ENGLISH", "ENGLISH", "ENGLISH"}},
    {0, 336, 128, 364, kCellClear, {"FRANÇAIS", "FRANÇAIS", "FRANÇAIS", "FRANÇAIS", "FRANÇAIS"}},
    {128, 308, 256, 336, kCellClear, {"DEUTSCH", "DEUTSCH", "DEUTSCH", "DEUTSCH", "DEUTSCH"}},
    {128, 336, 256, 364, kCellClear, {"ITALIANO", "ITALIANO", "ITALIANO", "ITALIANO", "ITALIANO"}},
    {256, 376, 384, 404, kCellClear, {"ESPAÑOL", "ESPAÑOL", "ESPAÑOL", "ESPAÑOL", "ESPAÑOL"}},
    // The key configuration (key_tex_tbl entries): title, pad headings,
    // the rows and the actions, as the pause's key configuration names them.
    {0, 236, 256, 272, kCellClear, {"KEY CONFIGURATION", "CONFIGURATION DES TOUCHES", "TASTENBELEGUNG",
                                    "CONFIGURAZIONE TASTI", "CONFIGURACIÓN DE BOTONES"}},
    {384, 184, 432, 208, kCellClear, {"PAD 1", "PAD 1", "PAD 1", "PAD 1", "MANDO 1"}},
    {448, 184, 496, 208, kCellClear, {"PAD 2", "PAD 2", "PAD 2", "PAD 2", "MANDO 2"}},
    {0, 464, 112, 488, kCellClear, {"VIBRATION", "VIBRATION", "VIBRATION", "VIBRAZIONE", "VIBRACIÓN"}},
    {64, 488, 216, 512, kCellClear, {"DEFAULT", "PAR DÉFAUT", "STANDARD", "PREDEFINITO", "PREDETERMINADO"}},
    {96, 368, 256, 392, kCellClear, {"EXIT", "QUITTER", "ZURÜCK", "ESCI", "SALIR"}},
    {0, 416, 96, 440, kCellClear | kCellLeft, {"MAIN", "PRINCIPALE", "HAUPTWAFFE", "PRINCIPALE", "PRINCIPAL"}},
    {80, 392, 256, 416, kCellClear | kCellLeft, {"MELEE", "CORPS À CORPS", "NAHKAMPF", "CORPO A CORPO", "CUERPO A CUERPO"}},
    {0, 440, 112, 464, kCellClear | kCellLeft, {"TARGET", "CIBLE", "ZIEL", "BERSAGLIO", "OBJETIVO"}},
    {0, 392, 80, 416, kCellClear | kCellLeft, {"JUMP", "SAUT", "SPRUNG", "SALTO", "SALTO"}},
    {96, 416, 256, 440, kCellClear | kCellLeft, {"SUB WEAPON", "ARME SECONDAIRE", "ZWEITWAFFE", "ARMA SECONDARIA",
                                                 "ARMA SECUNDARIA"}},
    {0, 368, 96, 392, kCellClear | kCellLeft, {"JUMP +", "SAUT +", "SPRUNG +", "SALTO +", "SALTO +"}},
    {112, 440, 232, 464, kCellClear | kCellLeft, {"SIDE ORDER", "ORDRE ALLIÉ", "BEFEHL", "ORDINE ALLEATO", "ORDEN ALIADO"}},
    {0, 488, 64, 512, kCellClear | kCellLeft, {"NONE", "AUCUNE", "KEINE", "NESSUNA", "NINGUNA"}},
    {160, 464, 208, 488, kCellClear, {"OFF", "NON", "AUS", "NO", "NO"}},
    {112, 464, 160, 488, kCellClear, {"ON", "OUI", "AN", "SÌ", "SÍ"}},
    {240, 440, 256, 464, kCellClear, {"\x03", "\x03", "\x03", "\x03", "\x03"}},
    {224, 488, 248, 512, kCellPlain, {"", "", "", "", ""}},
};
// The digits of the values: digit d at (352 + 16 d, 256)-(368 + 16 d, 280).
constexpr int kDigitU = 352, kDigitV = 256;
// The jump-and-attack actions draw their second label from this x of the
// first label's picture on, by language: the first label leaves those
// columns clear.
constexpr int kJumpPlusU = 0, kJumpPlusV = 368;
const int kJumpPlusSecond[5] = {151 - 92, 149 - 92, 176 - 92, 159 - 92, 170 - 92};

// The main-menu emblem's cell (its flat models take texture coordinates 0.8125
// to 1.0 of the sheet): a plain ground, drawn last.
const Cell kEmblemCell = {416, 416, 512, 512, "", kCellPlain};

// ---- lettering -----------------------------------------------------------------------

// A 5 x 7 glyph (35 cells, row after row, 1 ink) of a character of a label:
// ASCII from the font's small bitmaps, the accented capitals the labels use
// (the capital pressed into five rows under its mark), and the arrows.
std::vector<std::uint8_t> label_glyph(std::uint32_t c) {
    auto rows = [](const char* s) {
        std::vector<std::uint8_t> g(35, 0);
        for (int i = 0; i < 35 && s[i]; i++) g[std::size_t(i)] = s[i] == '#';
        return g;
    };
    switch (c) {
        case kArrowUp: return rows("...........#...###.#####...........");
        case kArrowDown: return rows("..........#####.###...#............");
        case kArrowRight: return rows("#....##...###..####.###..##...#....");
        default: break;
    }
    if (c < 0x80) return font_small_glyph(char(c));
    if (c == 0xa1 || c == 0xbf) {   // the inverted marks
        const std::vector<std::uint8_t> b = font_small_glyph(c == 0xa1 ? '!' : '?');
        std::vector<std::uint8_t> g(35, 0);
        for (int i = 0; i < 35; i++) g[std::size_t(i)] = b[std::size_t(34 - i)];
        return g;
    }
    if (c == 0xdf) return rows(".##..#..#.#.##.#...##...##.##.#....");   // sharp s
    if (c == 0xf8) return rows("..........##.#.#.####.#...#.##.#...");   // o-e
    // Letters with a mark: capitals pressed into five rows under it, small
    // letters (five rows high already) as they are.
    static const char* const kMarks[5] = {".#.....#..", "...#..#...", "..#...#.#.", ".#.#......", ".##.##..#."};
    enum { GRAVE, ACUTE, CIRC, DIAER, TILDE, CEDILLA };
    static const struct { std::uint32_t code; char base; int mark; } kAccents[] = {
        {0xc0, 'A', GRAVE}, {0xc1, 'A', ACUTE}, {0xc2, 'A', CIRC},  {0xc4, 'A', DIAER}, {0xc7, 'C', CEDILLA},
        {0xc8, 'E', GRAVE}, {0xc9, 'E', ACUTE}, {0xca, 'E', CIRC},  {0xcc, 'I', GRAVE}, {0xcd, 'I', ACUTE},
        {0xd1, 'N', TILDE}, {0xd2, 'O', GRAVE}, {0xd3, 'O', ACUTE}, {0xd4, 'O', CIRC},  {0xd6, 'O', DIAER},
        {0xd9, 'U', GRAVE}, {0xda, 'U', ACUTE}, {0xdb, 'U', CIRC},  {0xdc, 'U', DIAER}, {0xe0, 'a', GRAVE},
        {0xe1, 'a', ACUTE}, {0xe2, 'a', CIRC},  {0xe4, 'a', DIAER}, {0xe7, 'c', CEDILLA}, {0xe8, 'e', GRAVE},
        {0xe9, 'e', ACUTE}, {0xea, 'e', CIRC},  {0xeb, 'e', DIAER}, {0xec, 'i', GRAVE}, {0xed, 'i', ACUTE},
        {0xee, 'i', CIRC},  {0xef, 'i', DIAER}, {0xf1, 'n', TILDE}, {0xf2, 'o', GRAVE}, {0xf3, 'o', ACUTE},
        {0xf4, 'o', CIRC},  {0xf6, 'o', DIAER}, {0xf9, 'u', GRAVE}, {0xfa, 'u', ACUTE}, {0xfb, 'u', CIRC},
        {0xfc, 'u', DIAER}, {0xff, 'y', DIAER},
    };
    for (const auto& a : kAccents) {
        if (a.code != c) continue;
        const std::vector<std::uint8_t> b = font_small_glyph(a.base);
        const bool small = a.base >= 'a';
        std::vector<std::uint8_t> g(35, 0);
        static const int kKeep[5] = {0, 2, 3, 5, 6};
        const int top = a.mark == CEDILLA ? 0 : 2;
        for (int r = 0; r < 5; r++)
            for (int x = 0; x < 5; x++)
                g[std::size_t((top + r) * 5 + x)] = small ? b[std::size_t((2 + r) * 5 + x)] : b[std::size_t(kKeep[r] * 5 + x)];
        if (a.mark == CEDILLA) g[5 * 5 + 2] = g[6 * 5 + 1] = 1;
        else
            for (int i = 0; i < 10; i++) g[std::size_t(i)] = kMarks[a.mark][i] == '#';
        return g;
    }
    return std::vector<std::uint8_t>(35, 0);
}

// The characters of a label: UTF-8 of Latin-1 (two bytes) and ASCII.
std::vector<std::uint32_t> label_chars(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size(); i++) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xe0) == 0xc0 && i + 1 < s.size()) {
            out.push_back(std::uint32_t(b & 0x1f) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3f));
            i++;
        } else {
            out.push_back(b);
        }
    }
    return out;
}

struct Lettering {
    int sx = 0, sy = 0;   // texels per font pixel; 0: nothing fits
    std::vector<std::vector<std::uint32_t>> lines;
};

// Width in texels of n glyphs at sx, with the outline.
int line_width(std::size_t n, int sx) { return n ? int(n) * 6 * sx - sx + 2 : 0; }

// The largest lettering of the label that fits w x h texels: the glyphs as
// tall as wide on the screen where they can be (the 2D screens show texels
// half as tall as wide, so sy = 2 sx), then flatter; words wrapped onto lines
// only where one line does not fit.
Lettering fit(const std::string& label, int w, int h, bool square, bool wide = false) {
    const std::vector<std::uint32_t> all = label_chars(label);
    if (wide && !all.empty()) {   // one line, the glyphs as tall as fits and stretched across the cell
        for (int sy = 8; sy >= 1; sy--) {
            const int sx = (w - 2) / (6 * int(all.size()) - 1);
            if (7 * sy + 2 > h || sx < 1) continue;
            Lettering l;
            l.sx = sx;
            l.sy = sy;
            l.lines.push_back(all);
            return l;
        }
        return {};
    }
    std::vector<std::vector<std::uint32_t>> words(1);
    for (std::uint32_t c : all) {
        if (c == ' ') words.emplace_back();
        else words.back().push_back(c);
    }
    for (int sy = 8; sy >= 1; sy--) {
        for (int sx = square ? sy : (sy + 1) / 2; sx >= 1 && sx * 2 >= sy; sx--) {
            Lettering l;
            l.sx = sx;
            l.sy = sy;
            std::vector<std::uint32_t> line;
            bool ok = true;
            for (const auto& word : words) {
                std::vector<std::uint32_t> joined = line;
                if (!joined.empty()) joined.push_back(' ');
                joined.insert(joined.end(), word.begin(), word.end());
                if (line_width(joined.size(), sx) <= w) {
                    line = joined;
                    continue;
                }
                if (line_width(word.size(), sx) > w) ok = false;
                l.lines.push_back(line);
                line = word;
            }
            l.lines.push_back(line);
            const int lines = int(l.lines.size());
            if (ok && lines * 7 * sy + (lines - 1) * 2 * sy + 2 <= h) return l;
            if (square) break;
        }
    }
    return {};
}

// Writes the label into the texels of cell (u0, v0)-(u1, v1) (end
// exclusive) of a w-texel-wide picture: `ink` letters with an `edge`
// outline one texel wide, centred (or flush left or right by `flags`).
void letter(std::vector<std::uint8_t>& px, int w, int u0, int v0, int u1, int v1, const std::string& label,
            unsigned flags, std::uint8_t ink, std::uint8_t edge) {
    const int cw = u1 - u0, ch = v1 - v0;
    const Lettering l = fit(label, cw, ch, (flags & kCellSquare) != 0, (flags & kCellWide) != 0);
    if (l.sx == 0) return;
    const int lines = int(l.lines.size());
    const int th = lines * 7 * l.sy + (lines - 1) * 2 * l.sy + 2;
    int y = v0 + (ch - th) / 2 + 1;
    std::vector<std::uint8_t> mask(std::size_t(cw) * std::size_t(ch), 0);
    for (const auto& line : l.lines) {
        const int lw = line_width(line.size(), l.sx);
        int x = (flags & kCellLeft) ? u0 + 1 : (flags & kCellRight) ? u1 - lw + 1 : u0 + (cw - lw) / 2 + 1;
        for (std::uint32_t c : line) {
            const std::vector<std::uint8_t> g = label_glyph(c);
            for (int gy = 0; gy < 7; gy++)
                for (int gx = 0; gx < 5; gx++)
                    if (g[std::size_t(gy * 5 + gx)])
                        for (int yy = 0; yy < l.sy; yy++)
                            for (int xx = 0; xx < l.sx; xx++) {
                                const int X = x + gx * l.sx + xx - u0, Y = y + gy * l.sy + yy - v0;
                                if (X >= 0 && X < cw && Y >= 0 && Y < ch) mask[std::size_t(Y * cw + X)] = 1;
                            }
            x += 6 * l.sx;
        }
        y += 9 * l.sy;
    }
    for (int Y = 0; Y < ch; Y++)
        for (int X = 0; X < cw; X++) {
            std::uint8_t& t = px[std::size_t(v0 + Y) * std::size_t(w) + std::size_t(u0 + X)];
            if (mask[std::size_t(Y * cw + X)]) {
                t = ink;
                continue;
            }
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int x2 = X + dx, y2 = Y + dy;
                    if (x2 >= 0 && x2 < cw && y2 >= 0 && y2 < ch && mask[std::size_t(y2 * cw + x2)]) t = edge;
                }
        }
}

// Colours: 0 transparent (the file's tag), 1 the letters' outline, 2 the
// letters, 3 a cell's rim, 4 to 15 the cells' grounds.
constexpr std::uint8_t kEdge = 1, kInk = 2, kRim = 3, kGround = 4, kGrounds = 12;
std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | 0x80u << 24; }
std::uint32_t cell_colour(int i) {
    static const std::uint32_t kGroundColours[kGrounds] = {
        rgb(40, 60, 120), rgb(30, 100, 110), rgb(40, 100, 50),  rgb(100, 96, 40), rgb(120, 70, 40), rgb(120, 40, 50),
        rgb(90, 50, 120), rgb(70, 80, 100),  rgb(50, 80, 140), rgb(20, 90, 130), rgb(110, 50, 90), rgb(80, 80, 80)};
    if (i == kEdge) return rgb(16, 16, 24);
    if (i == kInk) return rgb(240, 240, 240);
    if (i == kRim) return rgb(150, 160, 180);
    return i >= kGround && i < kGround + kGrounds ? kGroundColours[i - kGround] : 0u;
}

// A face of flat colours filling (u0, v0)-(u1, v1): a plain backdrop, the
// shoulders, the neck, the head with its hair, two eyes, brows and a closed
// mouth. `look` picks the backdrop, hair and suit among the grounds.
void face(std::vector<std::uint8_t>& px, int w, int h, int u0, int v0, int u1, int v1, int look) {
    const int cw = u1 - u0, ch = v1 - v0;
    if (cw < 8 || ch < 8) return;
    const std::uint8_t back = std::uint8_t(kGround + 7 + look % 2 * 4), suit = std::uint8_t(kGround + look % 3),
                       skin = std::uint8_t(kGround + 4), hair = look % 2 ? kEdge : std::uint8_t(kGround + 3),
                       lip = std::uint8_t(kGround + 5);
    // Positions in 1/64 of the cell's width and height.
    auto inside = [](int x, int y, int cx, int cy, int rx, int ry) {   // in the ellipse (all in 1/64)
        const long dx = x - cx, dy = y - cy;
        return dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry;
    };
    // The cell may reach past the picture's edges (a face placed for its
    // mouth): only its texels inside the picture are drawn.
    for (int v = std::max(v0, 0); v < std::min(v1, h); v++)
        for (int u = std::max(u0, 0); u < std::min(u1, w); u++) {
            const int x = (u - u0) * 64 * 2 / cw, y = (v - v0) * 64 * 2 / ch;   // 1/128 of the cell
            std::uint8_t t = back;
            if (inside(x, y, 64, 140, 52, 34)) t = suit;
            if (x >= 54 && x < 74 && y >= 80 && y < 112) t = skin;
            if (inside(x, y, 64, 44, 30, 38)) t = hair;
            if (inside(x, y, 64, 56, 25, 34)) t = skin;
            if (y < 34 && inside(x, y, 64, 44, 30, 38)) t = hair;
            for (int side : {-1, 1}) {
                const int ex = 64 + side * 11;
                if (y >= 43 && y < 46 && x >= ex - 6 && x < ex + 6) t = hair;
                if (inside(x, y, ex, 53, 6, 4)) t = inside(x, y, ex, 53, 2, 3) ? kEdge : kInk;
            }
            if (y >= 76 && y < 79 && x >= 56 && x < 72) t = lip;
            px[std::size_t(v) * std::size_t(w) + std::size_t(u)] = t;
        }
}

// A unit's figure in (u0, v0)-(u1, v1) on a plain ground with a rim: the
// body in ground colour `body`, a dark outline, a light visor, the weapon
// darker in its right hand. The figure keeps its proportions on the screen,
// where a texel is half as tall as wide: it is as tall as the cell, its
// width 0.8 of its height on the screen (at most the cell's width).
// With `square` the texels show about as tall as wide (a flat model's
// texture): the figure as wide as tall in texels, a stocky mech. With `clear`
// it stands alone, its outline on clear texels.
void figure(std::vector<std::uint8_t>& px, int w, int u0, int v0, int u1, int v1, int body, bool square = false,
            bool clear = false) {
    const int cw = u1 - u0, ch = v1 - v0;
    if (cw < 8 || ch < 8) return;
    const std::uint8_t back = std::uint8_t(kGround + 7), fill = std::uint8_t(kGround + body % kGrounds),
                       arm = std::uint8_t(kGround + 11);
    std::vector<std::uint8_t> t(std::size_t(cw) * std::size_t(ch), 0);   // 0 ground, else the figure's colour
    // fh texels tall shows fh / 2 pixels tall: fw = 0.8 x fh / 2 texels wide.
    const int fh = ch - 4, fw = std::min(cw - 4, square ? fh : fh * 4 / 10);
    const int cx = cw / 2, top = 2;
    // Boxes: y in 1/100 of the height from the top, x in 1/150 of the width
    // from the middle.
    auto box = [&](int x0, int x1, int y0, int y1, std::uint8_t c) {
        for (int y = top + y0 * fh / 100; y < top + y1 * fh / 100; y++)
            for (int x = cx + x0 * fw / 150; x < cx + x1 * fw / 150; x++)
                if (x >= 0 && x < cw && y >= 0 && y < ch) t[std::size_t(y * cw + x)] = c;
    };
    box(-62, -40, 18, 30, fill);   // shoulders
    box(40, 62, 18, 30, fill);
    box(-40, 40, 14, 24, arm);      // backpack behind the shoulders
    box(-36, 36, 17, 52, fill);    // torso
    box(-26, 26, 52, 60, arm);      // waist
    box(-16, 16, 0, 16, fill);     // head
    box(-11, 11, 5, 9, kInk);      // visor
    box(-60, -42, 30, 62, arm);    // arms
    box(42, 60, 30, 62, arm);
    box(58, 86, 44, 54, kEdge);    // weapon
    box(-32, -6, 60, 96, fill);    // legs
    box(6, 32, 60, 96, fill);
    box(-36, -4, 96, 100, arm);    // feet
    box(4, 36, 96, 100, arm);
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++) {
            std::uint8_t c = t[std::size_t(y * cw + x)];
            if (!c) {
                bool near = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        const int x2 = x + dx, y2 = y + dy;
                        if (x2 >= 0 && x2 < cw && y2 >= 0 && y2 < ch && t[std::size_t(y2 * cw + x2)]) near = true;
                    }
                c = near ? kEdge : clear ? 0 : (x == 0 || y == 0 || x == cw - 1 || y == ch - 1) ? kRim : back;
            }
            px[std::size_t(v0 + y) * std::size_t(w) + std::size_t(u0 + x)] = c;
        }
}

// Every cell (end exclusive) a flat ground of its own colour with a rim, its
// words written in it; clear cells hold only their words; the rest of the
// picture is transparent.
std::vector<std::uint8_t> sheet_texels(int w, int h, const Cell* cells, int n) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h), 0);
    for (int k = 0; k < n; k++) {
        const Cell& c = cells[k];
        const int u0 = std::max(c.u0, 0), v0 = std::max(c.v0, 0), u1 = std::min(c.u1, w), v1 = std::min(c.v1, h);
        if (u0 >= u1 || v0 >= v1) continue;
        if (c.flags & kCellFigure) {
            figure(px, w, u0, v0, u1, v1, c.ground >= 0 ? c.ground : k, (c.flags & kCellSquare) != 0,
                   (c.flags & kCellClear) != 0);
        } else if (c.flags & kCellGun) {
            // A hand weapon seen from the side, muzzle to the right: the
            // barrel along the upper rows, the body behind it, the grip
            // below the body's back; outlined, on clear texels.
            const int cw = u1 - u0, ch = v1 - v0;
            const std::uint8_t fill = std::uint8_t(kGround + (c.ground >= 0 ? c.ground : k) % kGrounds);
            std::vector<std::uint8_t> t(std::size_t(cw) * std::size_t(ch), 0);
            auto box = [&](int x0, int x1, int y0, int y1) {   // in 1/32 of the width, 1/16 of the height
                for (int y = y0 * ch / 16; y < y1 * ch / 16; y++)
                    for (int x = x0 * cw / 32; x < x1 * cw / 32; x++) t[std::size_t(y * cw + x)] = 1;
            };
            box(2, 16, 1, 8);    // body
            box(16, 31, 2, 5);   // barrel
            box(4, 10, 8, 15);   // grip
            for (int y = 0; y < ch; y++)
                for (int x = 0; x < cw; x++) {
                    bool near = false;
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++) {
                            const int x2 = x + dx, y2 = y + dy;
                            if (x2 >= 0 && x2 < cw && y2 >= 0 && y2 < ch && t[std::size_t(y2 * cw + x2)]) near = true;
                        }
                    px[std::size_t(v0 + y) * std::size_t(w) + std::size_t(u0 + x)] =
                        t[std::size_t(y * cw + x)] ? fill : near ? kEdge : 0;
                }
        } else if (c.flags & kCellFace) {
            face(px, w, h, c.u0, c.v0, c.u1, c.v1, k);
        } else if (c.flags & kCellMouth) {
            // An open mouth on the face's skin: a dark oval in a lip ring
            // filling the cell's middle, so that the cell drawn over the
            // face's closed mouth opens it.
            const long cx = u0 + u1, cy = v0 + v1, rx = u1 - u0, ry = v1 - v0;   // doubled
            for (int v = v0; v < v1; v++)
                for (int u = u0; u < u1; u++) {
                    const long dx = 2 * u + 1 - cx, dy = 2 * v + 1 - cy;
                    auto in = [&](long a, long b) { return dx * dx * b * b + dy * dy * a * a <= a * a * b * b; };
                    std::uint8_t t = std::uint8_t(kGround + 4);
                    if (in(rx * 7 / 10, ry * 5 / 10)) t = std::uint8_t(kGround + 5);
                    if (in(rx * 5 / 10, ry * 3 / 10)) t = kEdge;
                    px[std::size_t(v) * std::size_t(w) + std::size_t(u)] = t;
                }
        } else if (!(c.flags & kCellClear)) {
            const std::uint8_t body = std::uint8_t(kGround + (c.ground >= 0 ? c.ground : k) % kGrounds);
            const bool rim = u1 - u0 >= 8 && v1 - v0 >= 8 && !(c.flags & kCellPlain);
            for (int v = v0; v < v1; v++)
                for (int u = u0; u < u1; u++) {
                    const bool edge = rim && (u == u0 || v == v0 || u == u1 - 1 || v == v1 - 1);
                    px[std::size_t(v) * std::size_t(w) + std::size_t(u)] = edge ? kRim : body;
                }
        }
        if (c.label && *c.label) letter(px, w, u0, v0, u1, v1, c.label, c.flags, kInk, kEdge);
    }
    return px;
}

// A 4-bit picture of colour indices, colour 0 the file's tag (transparent).
std::vector<std::uint8_t> write4(const std::vector<std::uint8_t>& px, int w, int h, std::uint32_t tag,
                                 const std::uint32_t (&colours)[16]) {
    Tim2Picture p = tim2_pattern(TIM2_4BIT, w, h, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (std::size_t i = 0; i < px.size(); i++) p.pixels[i / 2] |= std::uint8_t((px[i] & 15) << ((i & 1) * 4));
    for (int i = 0; i < 16; i++) {
        const std::uint32_t c = i == 0 ? tag & 0xffffffu : colours[i];
        for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(c >> (8 * b));
    }
    return tim2_write(p);
}

std::vector<std::uint8_t> sheet(int w, int h, const Cell* cells, int n, std::uint32_t tag, bool direct16 = false,
                                bool eight_bit = false) {
    const std::vector<std::uint8_t> px = sheet_texels(w, h, cells, n);
    if (direct16) {   // 16-bit texels (ABGR 1555), no CLUT
        Tim2Picture p = tim2_pattern(TIM2_16, w, h, 1, 3, 0);
        for (std::size_t i = 0; i < px.size(); i++) {
            const int k = px[i] & 15;
            const std::uint32_t c = cell_colour(k);
            const std::uint16_t t = std::uint16_t((c & 0xff) >> 3 | (c >> 8 & 0xff) >> 3 << 5 | (c >> 16 & 0xff) >> 3 << 10 |
                                                  (k ? 0x8000 : 0));
            p.pixels[2 * i] = std::uint8_t(t);
            p.pixels[2 * i + 1] = std::uint8_t(t >> 8);
        }
        (void)tag;
        return tim2_write(p);
    }
    if (eight_bit) {   // 8-bit texels, the 16 colours at the start of a 256-entry CLUT
        Tim2Picture p = tim2_pattern(TIM2_8BIT, w, h, 1, 3, 256);
        for (std::size_t i = 0; i < px.size(); i++) p.pixels[i] = std::uint8_t(px[i] & 15);
        std::fill(p.clut.begin(), p.clut.end(), 0);
        for (int i = 0; i < 16; i++) {
            const std::uint32_t c = i == 0 ? tag & 0xffffffu : cell_colour(i);
            const std::size_t at = std::size_t(csm1_position(unsigned(i))) * 4;
            for (int b = 0; b < 4; b++) p.clut[at + std::size_t(b)] = std::uint8_t(c >> (8 * b));
        }
        return tim2_write(p);
    }
    std::uint32_t colours[16];
    for (int i = 0; i < 16; i++) colours[i] = cell_colour(i);
    return write4(px, w, h, tag, colours);
}

}  // namespace

std::vector<std::uint8_t> campaign_face_picture(int face_no, std::uint32_t tag) {
    const bool wide = face_no >= 80 && face_no <= 82;
    // Empty cells ahead of the face pick its look by the face number.
    std::vector<Cell> cells(std::size_t(std::max(face_no, 0) % 6 + 1), Cell{0, 0, 0, 0, "", 0});
    cells.back() = Cell{0, 0, wide ? 256 : 180, wide ? 192 : 134, "", kCellFace};
    return sheet(256, 192, cells.data(), int(cells.size()), tag);
}

std::vector<std::uint8_t> labelled_sheet(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag) {
    std::vector<Cell> c;
    c.reserve(cells.size());
    for (const SheetCell& s : cells) c.push_back({s.u0, s.v0, s.u1, s.v1, s.label.c_str(), s.flags, s.ground});
    return sheet(w, h, c.data(), int(c.size()), tag);
}

std::vector<std::uint8_t> labelled_sheet8(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag) {
    std::vector<Cell> c;
    c.reserve(cells.size());
    for (const SheetCell& s : cells) c.push_back({s.u0, s.v0, s.u1, s.v1, s.label.c_str(), s.flags, s.ground});
    return sheet(w, h, c.data(), int(c.size()), tag, false, true);
}

std::vector<SheetCell> menu_sheet_cells(int language) {
    const int l = language >= 0 && language < 5 ? language : 0;
    std::vector<SheetCell> cells;
    for (const MenuCell& c : kMenuCells) {
        SheetCell s{c.u0, c.v0, c.u1, c.v1, c.words[l], c.flags};
        // The jump label stops where the second label of the action starts.
        if (c.u0 == kJumpPlusU && c.v0 == kJumpPlusV) s.u1 = c.u0 + kJumpPlusSecond[l];
        cells.push_back(s);
    }
    for (int d = 0; d < 10; d++)
        cells.push_back({kDigitU + 16 * d, kDigitV, kDigitU + 16 * d + 16, kDigitV + 24, std::to_string(d), 0});
    cells.push_back({kEmblemCell.u0, kEmblemCell.v0, kEmblemCell.u1, kEmblemCell.v1, "", kEmblemCell.flags});
    return cells;
}

std::vector<std::uint8_t> menu_sheet_picture(std::uint32_t tag, int language) {
    return labelled_sheet(512, 512, menu_sheet_cells(language), tag);
}

namespace {

// The character a key of the keyboard's planes enters, as a label: the
// full-width forms as their ASCII characters, the font's accent escapes as
// the accented letters ('^' 'A' to 'Z': the grave, acute, circumflex and
// diaeresis vowels, then the grave capitals and A-acute; '~' 'A' to 'S': the
// other capitals with marks, sharp s, n-tilde, the inverted marks, N-tilde,
// y-diaeresis, c-cedilla, o-e).
std::string key_label(const char* token) {
    const auto a = static_cast<unsigned char>(token[0]), b = static_cast<unsigned char>(token[1]);
    auto utf8 = [](std::uint32_t c) {
        std::string s;
        if (c < 0x80) s += char(c);
        else s += char(0xc0 | (c >> 6)), s += char(0x80 | (c & 0x3f));
        return s;
    };
    static const std::uint32_t kCaret[26] = {0xe0, 0xe8, 0xec, 0xf2, 0xf9, 0xe1, 0xe9, 0xed, 0xf3, 0xfa, 0xe2, 0xea, 0xee,
                                             0xf4, 0xfb, 0xe4, 0xeb, 0xef, 0xf6, 0xfc, 0xc0, 0xc8, 0xcc, 0xd2, 0xd9, 0xc1};
    static const std::uint32_t kTilde[19] = {0xc9, 0xcd, 0xd3, 0xda, 0xc4, 0xd6, 0xdc, 0xdf, 0xf1, 0xa1,
                                             0xbf, 0xd1, 0xff, 0xe7, 0xf8, 0xc2, 0xca, 0xd4, 0xdb};
    if (a == '^' && b >= 'A' && b <= 'Z') return utf8(kCaret[b - 'A']);
    if (a == '~' && b >= 'A' && b <= 'S') return utf8(kTilde[b - 'A']);
    const std::uint16_t code = std::uint16_t(a << 8 | b);
    for (int c = ' ' + 1; c <= '~'; c++)
        if (kb_zen_code(char(c)) == code) return std::string(1, char(c));
    return "";   // the full-width space and anything else: a blank key
}

}  // namespace

std::vector<SheetCell> keyboard_label_cells() {
    std::vector<SheetCell> cells;
    static const char* const kCommands[KB_LANGUAGES][5] = {
        {"DEL", "RANDOM", "ABC", "abc", "ENTER"},
        {"EFFACER", "HASARD", "ABC", "abc", "VALIDER"},
        {"LÖSCHEN", "ZUFALL", "ABC", "abc", "FERTIG"},
        {"CANCELLA", "CASUALE", "ABC", "abc", "INVIO"},
        {"BORRAR", "AZAR", "ABC", "abc", "ACEPTAR"},
    };
    for (int l = 0; l < KB_LANGUAGES; l++) {
        for (int plane = 2; plane <= 3; plane++) {
            const char* keys = skb_zen_moji[l][plane];
            for (int i = 0; i < 60 && keys[0] && keys[2 * i]; i++) {
                const int u = (plane == 3 ? 192 : 0) + 16 * (i % 12), v = kKeyboardLabelTop + 24 * (5 * l + i / 12);
                cells.push_back({u, v, u + 16, v + 24, key_label(keys + 2 * i), kCellClear});
            }
        }
        for (int k = 0; k < 5; k++) {
            const int v = kKeyboardLabelTop + 24 * (5 * l + k);
            cells.push_back({384, v, 448, v + 24, kCommands[l][k], kCellClear});
        }
    }
    return cells;
}

std::vector<std::uint8_t> keyboard_picture(std::uint32_t tag) {
    constexpr int w = kKeyboardW, h = kKeyboardH;
    // Colours: 0 clear, 1 the letters' outline, 2 the letters, then the caps'
    // grounds and rims (normal, active, cursor).
    std::vector<std::uint8_t> px(std::size_t(w) * h, 0);
    for (int state = 0; state < 3; state++)
        for (int big = 0; big < 2; big++) {
            const int u0 = big ? 32 : 0, u1 = big ? 96 : 32, v0 = 12 * state, v1 = v0 + 12;
            for (int v = v0; v < v1; v++)
                for (int u = u0; u < u1; u++) {
                    const bool rim = u == u0 || u == u1 - 1 || v == v0 || v == v1 - 1;
                    px[std::size_t(v) * w + std::size_t(u)] = std::uint8_t(3 + 2 * state + (rim ? 1 : 0));
                }
        }
    // The letters bare (the keyboard tints them dark on the light caps).
    for (const SheetCell& c : keyboard_label_cells())
        letter(px, w, c.u0, c.v0, c.u1, c.v1, c.label, c.flags, kInk, 0);
    static const std::uint32_t kCaps[6] = {rgb(190, 195, 205), rgb(100, 105, 120), rgb(150, 200, 235),
                                           rgb(70, 110, 150),  rgb(40, 60, 140),   rgb(230, 230, 240)};
    Tim2Picture p = tim2_pattern(TIM2_4BIT, w, h, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (std::size_t i = 0; i < px.size(); i++) p.pixels[i / 2] |= std::uint8_t((px[i] & 15) << ((i & 1) * 4));
    for (int i = 0; i < 16; i++) {
        const std::uint32_t c = i == 0 ? tag & 0xffffffu : i < 3 ? cell_colour(i) : i < 9 ? kCaps[i - 3] : 0u;
        for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(c >> (8 * b));
    }
    return tim2_write(p);
}

std::vector<SheetCell> title_logo_cells() {
    // The logo (drawn at half height) and the shadow and glow (drawn twice
    // as wide), a plain ground behind the logo's place.
    return {{0, 0, 304, 256, "KESTRAX", 0}, {360, 0, 512, 256, "", kCellPlain}};
}

std::vector<std::uint8_t> title_logo_picture(std::uint32_t tag) { return labelled_sheet(512, 256, title_logo_cells(), tag); }

}  // namespace kxtools

#include "frontend/result07_layout.h"

namespace kxtools {

namespace {

// The words of the campaign result page's captions (caption7's order): the
// left rows, the grade grid's heading, the shot-down heading and its six
// kinds, the kills heading and its two rows, the hours sign and the page
// headings.
const char* const kResultCaption[20] = {"POINTS",    "WIN RATE",   "HIT RATE", "EVASION",   "PLAY TIME",
                                        "CLASS",     "GRADES",     "SHOT DOWN", "UNITS",    "BRONTARS",
                                        "CRAFT",     "OBJECTS",    "SHIP PARTS", "SHIPS",   "KILLS",
                                        "BY YOU",    "BY TEAM",    "H",         "RECORD",    "TALLY"};
// Captions 7, 8, 15 and 16 in languages 1 to 4, and caption 19 in language 4.
const char* const kResultCaptionLang[4][4] = {{"ABATTUS", "UNITÉS", "PAR VOUS", "PAR ÉQUIPE"},
                                              {"ABSCHÜSSE", "EINHEITEN", "VON IHNEN", "VOM TEAM"},
                                              {"ABBATTUTI", "UNITÀ", "DA TE", "SQUADRA"},
                                              {"DERRIBOS", "UNIDADES", "POR TI", "POR EQUIPO"}};
// The classes of the final rank 0 to 14.
const char* const kResultClass[15] = {"CADET",   "PRIVATE", "CORPORAL", "SERGEANT", "STAFF SGT",
                                      "WARRANT", "ENSIGN",  "LIEUTENANT", "CAPTAIN", "MAJOR",
                                      "LT COLONEL", "COLONEL", "BRIGADIER", "GENERAL", "MARSHAL"};
const char* const kResultInsignia[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

// The words or marks of texture rectangle i of set 07, and its look.
SheetCell campaign_result_cell(int i) {
    using namespace result07_layout;
    const Rect4 r = uv7_of(i);
    SheetCell c{r.l, r.t, r.r, r.b, "", 0};
    if (i == 0) {   // the background: a calm plain ground
        c.flags = kCellPlain;
        c.ground = 0;
    } else if (i == 1 || i == 4) {
        c.label = faction_name(i == 1 ? 0 : 1);
    } else if (i == 2 || i == 5) {
        c.label = "CAMPAIGN RESULT";
    } else if (i == 3 || i == 6) {
        c.label = faction_name(i == 3 ? 0 : 1).substr(0, 1);
    } else if (i >= 31 && i <= 36) {
        c.label = std::to_string(6 - (i - 31));   // the grade of the grid's column
        c.flags = kCellClear;
    } else if (i == 48 || i == 49 || i == 50) {   // the rank pips and bar: plain marks
        c.flags = kCellPlain;
    } else if (i >= 38 && i <= 47) {
        c.label = kResultInsignia[i - 38];
    } else if (i >= 75 && i < 105) {
        c.label = std::to_string((i - 75) % 10);
        c.flags = kCellClear;
    } else if (i >= 51 && i <= 65) {
        c.label = kResultClass[i - 51];
    } else if (i >= 7 && i <= 26) {
        c.label = kResultCaption[i - 7];
        // The hours sign shows its 64 texels in 20 pixels: its letter
        // stretched across the cell, alone on clear texels.
        if (i == 24) c.flags = kCellClear | kCellWide;
    } else if (i >= 105 && i <= 120) {
        c.label = kResultCaptionLang[(i - 105) / 4][(i - 105) % 4];
    } else if (i == 121) {
        c.label = "HISTORIAL";
    } else {
        switch (i) {
            case 29: c.label = "."; break;
            case 30: c.label = "%"; break;
            case 66: c.label = ":"; break;
            case 67: c.label = "0"; break;
            case 37: c.label = "x"; break;
            case 71: c.label = "FINAL SCORE"; break;
            case 72: c.label = "POINTS"; break;
            case 73: c.label = "CAMPAIGN COMPLETE"; break;
            case 74: c.label = "END OF CAMPAIGN"; break;
            default: c.flags = kCellPlain; break;   // the spare cells no page reads
        }
        if (i == 29 || i == 30 || i == 66 || i == 67 || i == 37) c.flags = kCellClear;
    }
    return c;
}

}  // namespace

std::vector<SheetCell> campaign_result_cells(int slot, int* w, int* h) {
    using namespace result07_layout;
    *w = kTextW, *h = kTextH;
    if (slot == kSlotIcons) *w = kIconsW, *h = kIconsH;
    if (slot == kSlotBack) *w = kBackW, *h = kBackH;
    if (slot == kSlotPage2) *w = kPage2W, *h = kPage2H;
    std::vector<SheetCell> cells;
    if (slot == kSlotDemo) {
        *w = 512, *h = 448;
        cells.push_back({0, 0, 512, 448, "GAME OVER"});
        return cells;
    }
    for (int i = 0; i < kUv7Count; i++)
        if (uv7_slot(i) == slot) cells.push_back(campaign_result_cell(i));
    return cells;
}

std::vector<std::uint8_t> campaign_result_sheet(int slot, std::uint32_t tag) {
    int w = 0, h = 0;
    const std::vector<SheetCell> cells = campaign_result_cells(slot, &w, &h);
    return labelled_sheet(w, h, cells, tag);
}

}  // namespace kxtools

#include "frontend/rank_layout.h"

namespace kxtools {

std::vector<SheetCell> ranking_sheet_cells(int sheet) {
    using namespace rank_layout;
    // The words each cell shows: the rank numbers and their ordinal endings,
    // the side emblems' initials, the class insignia as Roman numerals, the
    // factions' names under the globe, and the comment the share picks
    // (sides level; side 0 ahead by under 30, under 60, more; then side 1).
    static const char* const kEndings[8] = {"ST", "ND", "RD", "TH", "TH", "TH", "TH", "TH"};
    static const char* const kInsignia[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    auto comment = [](int c) {
        if (c == 6) return std::string("THE TWO SIDES ARE EVEN");
        const std::string side = faction_name(c < 3 ? 0 : 1);
        static const char* const kLead[3] = {" LEADS THE WAR", " HOLDS THE UPPER HAND", " RULES THE WAR"};
        return side + kLead[c % 3];
    };
    std::vector<SheetCell> cells;
    for (int i = 0; i < kUv2Count; i++) {
        if (uv2_sheet(i) != sheet) continue;
        const Rect4 r = uv2_of(i);
        int n = -1;
        const std::string kind = uv2_label(i, &n);
        std::string label = kind;
        unsigned flags = 0;
        int ground = -1;
        if (kind.empty()) label = std::to_string(n);   // the digits
        else if (kind == "RANK") label = std::to_string(n);
        else if (kind == "END") label = kEndings[(n - 1) & 7];
        else if (kind == "SIDE") label = faction_name(n).substr(0, 1);
        else if (kind == "CLASS" && n >= 0) label = kInsignia[n % 7];
        else if (kind == "COMMENT") label = comment(n);
        else if (kind == "TABLE TITLE") label = "RANKING";
        else if (kind == "FACTION TITLE") label = "THE WAR SO FAR";
        else if (kind == "SIDE LABEL") label = faction_name(n);
        else if (kind == "GLOBE") label = "", flags = kCellPlain, ground = 0;   // a plain dark blue ground
        // The row's captions and the class numerals are words alone (the
        // row's pieces overlap by a few pixels): the battles ending a W
        // between the battles label and the digits that show over its
        // ends; the two tally labels, the upper over the lower by two
        // thirds of their height, one line each in the part the other
        // leaves: SHOT over DOWN.
        int t = r.t, b = r.b;
        if (kind == "SCORE" || kind == "CLASS" || kind == "BATTLES") flags = kCellClear;
        if (kind == "WON") label = "W", flags = kCellClear;
        if (kind == "CLASS" && n >= 0) t = b - 18;   // the numeral below the class label's letters
        if (i == 52) label = "SHOT", flags = kCellClear, b = t + 16;
        if (i == 51) label = "DOWN", flags = kCellClear, t = b - 16;
        cells.push_back({r.l, t, r.r, b, label, flags, ground});
    }
    if (sheet == kSheetRanking) cells.push_back({kCapCell.l, kCapCell.t, kCapCell.r, kCapCell.b, "", kCellPlain});
    return cells;
}

std::vector<std::uint8_t> ranking_sheet(int sheet, std::uint32_t tag) {
    using namespace rank_layout;
    const int w = sheet == kSheetFaction ? kFactionW : kRankingW, h = sheet == kSheetFaction ? kFactionH : kRankingH;
    return labelled_sheet(w, h, ranking_sheet_cells(sheet), tag);
}

std::vector<std::uint8_t> ranking_unit_picture(int type, std::uint32_t tag) {
    // The ranking draws the whole 128 x 128 picture 64 pixels tall from 35
    // rows above its row's band, the row's two pictures 37 pixels apart, so
    // the figure (the 2D screens' one: texels half as tall as wide) stands
    // in the picture's lower part, where it meets its own row between the
    // CLASS caption and BATTLES, on clear texels. 4-bit with its own CLUT,
    // five sectors a picture.
    constexpr int kU0 = 56, kU1 = 88, kV0 = 70, kV1 = 126;
    return labelled_sheet(kRankingPictureW, kRankingPictureH,
                          {{kU0, kV0, kU1, kV1, "", kCellFigure | kCellClear, type < 0 ? 11 : type % 12}}, tag);
}

}  // namespace kxtools

#include "frontend/brief_layout.h"
#include "tools/lib/stage_scenery.h"

namespace kxtools {

std::vector<std::uint8_t> brief_common_sheet(std::uint32_t tag) {
    using namespace brief_layout;
    // The player labels by index: own side, other side, the computer's, the
    // lone player's, then players 1 to 4.
    static const char* const kPlayerLabels[8] = {"ALLY", "ENEMY", "CPU", "PLAYER", "1P", "2P", "3P", "4P"};
    std::vector<SheetCell> cells;
    for (int i = 0; i < kCommonCells; i++) {
        const brief_layout::Cell c = common_cell(i);
        const std::string kind = c.label;
        std::string label = kind;
        unsigned flags = 0;
        if (kind.empty()) label = std::to_string(c.n);   // the digits
        else if (kind == "EMB" || kind == "E") label = faction_name(c.n).substr(0, 1);
        else if (kind == "FACTION") label = faction_name(c.n), flags = kCellClear;   // its band reaches under the title
        else if (kind == "STAGE") label = stage_name(c.n);
        else if (kind == "LABEL") label = kPlayerLabels[c.n];
        else if (kind == "NO") label = "NO.";
        else if (kind == "PROMPT") label = "PRESS START";
        else if (kind == "NOTICE") label = c.n == 0 ? "TO SPACE" : "TO THE GROUND";
        else if (kind == "MK" || kind == "RING") label = "", flags = kCellPlain;   // the unit marker and its ring
        cells.push_back({c.r.l, c.r.t, c.r.r, c.r.b, label, flags});
    }
    return labelled_sheet(kCommonW, kCommonH, cells, tag);
}

std::vector<std::uint8_t> brief_map_picture(int stage, std::uint32_t tag) {
    using namespace brief_layout;
    // The panels show windows of about 171 x 208 texels stretched to 320 x
    // 136 pixels, so the map holds no words: a top view of the stage in its
    // ground tones, a checker of 32-texel squares under grid lines, the
    // border walls as a band of cliff colour with a dark crest; a space
    // stage dark blue with a faint grid and stars.
    const StageMapColours look = stage_map_colours(stage);
    enum : std::uint8_t { kTone0 = 1, kTone1, kGrid, kWall, kCrest, kOutside, kStar };
    auto darker = [](std::uint32_t c, int num, int den) {
        std::uint32_t out = 0;
        for (int b = 0; b < 3; b++) out |= std::uint32_t(int(c >> (8 * b) & 0xff) * num / den) << (8 * b);
        return out;
    };
    std::uint32_t colours[16] = {};
    if (look.space) {
        colours[kTone0] = colours[kTone1] = 0x40180cu;
        colours[kGrid] = 0x90583cu;
        colours[kStar] = 0xf0e0d0u;
    } else {
        colours[kTone0] = look.ground_a;
        colours[kTone1] = look.ground_b;
        colours[kGrid] = darker(look.ground_b, 3, 4);
        colours[kWall] = look.cliff;
        colours[kCrest] = darker(look.cliff, 1, 2);
        colours[kOutside] = look.outside;
    }
    constexpr int kSquare = 32, kBorder = 6;
    Tim2Picture p = tim2_pattern(TIM2_4BIT, kMapW, kMapH, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (int v = 0; v < kMapH; v++)
        for (int u = 0; u < kMapW; u++) {
            std::uint8_t t = ((u / kSquare + v / kSquare) & 1) ? kTone1 : kTone0;
            if (u % kSquare == 0 || v % kSquare == 0) t = kGrid;
            if (look.space) {
                const std::uint32_t h = std::uint32_t(u) * 73856093u ^ std::uint32_t(v) * 19349663u ^ std::uint32_t(stage) * 83492791u;
                if ((h * 2654435761u) >> 24 == 0) t = kStar;
            } else {
                const int edge = std::min(std::min(u, v), std::min(kMapW - 1 - u, kMapH - 1 - v));
                if (edge < kBorder) t = edge == kBorder - 1 ? kCrest : edge == 0 ? kOutside : kWall;
            }
            const std::size_t i = std::size_t(v) * kMapW + std::size_t(u);
            p.pixels[i / 2] |= std::uint8_t(t << ((i & 1) * 4));
        }
    for (int i = 0; i < 16; i++) {
        const std::uint32_t c = i == 0 ? tag & 0xffffffu : colours[i] | 0x80u << 24;   // 0: the file's tag, unused
        for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(c >> (8 * b));
    }
    return tim2_write(p);
}

// A unit's briefing pictures: the name line, and the card's panel that the
// emblem, label, name and pilot lines are drawn over. The card is drawn at
// half height and the briefing stacks its cards kBriefCardPitch rows apart,
// so the panel fills only that many drawn rows (twice as many texels) and
// is clear below: the next card's panel starts where this one ends. The
// panel holds no words of its own (the lines over it say what it is); the
// side's tone tells the two sides' cards apart.
std::vector<std::uint8_t> brief_unit_picture(int type, int side, std::uint32_t tag) {
    using namespace brief_layout;
    const int panel_end = type05_kx_uv.t + 2 * kBriefCardPitch;
    std::vector<SheetCell> cells = {
        {type05_nm_uv.l, type05_nm_uv.t, type05_nm_uv.r, type05_nm_uv.b, unit_name(type)},
        {type05_kx_uv.l, type05_kx_uv.t, type05_kx_uv.r, panel_end, ""},
    };
    cells.back().ground = side & 1 ? 5 : 0;
    return labelled_sheet(kUnitW, kUnitH, cells, tag);
}

}  // namespace kxtools

namespace kxtools {

// The card screens' sheet of a language (256 x 256): the title of the card
// menu with the auto-save title (its rectangle by language) over its right
// part, the menu items 0 to 5, the slot choices, the slot numbers, the
// faction emblems (their initials), the turn digits, the turn mark and the
// extra-mode mark, in the language's words.
std::vector<std::uint8_t> card_sheet_picture(int language, std::uint32_t tag) {
    static const int kAutoTitleU[5] = {138, 109, 106, 144, 126};
    struct Words {
        const char *title, *autosave, *items[6], *slots[3], *turn, *extra;
    };
    static const Words kWords[5] = {
        {"MEMORY CARD", "AUTOSAVE", {"LOAD", "SAVE", "AUTOSAVE SETTING", "LOAD", "SAVE", "OPTIONS"},
         {"MEMORY CARD SLOT 1", "MEMORY CARD SLOT 2", "OFF"}, "#", "EX"},
        {"CARTE MÉMOIRE", "AUTO", {"CHARGER", "SAUVER", "SAUVEGARDE AUTO", "CHARGER", "SAUVER", "OPTIONS"},
         {"CARTE MÉMOIRE FENTE 1", "CARTE MÉMOIRE FENTE 2", "NON"}, "#", "EX"},
        {"MEMORY CARD", "AUTO", {"LADEN", "SICHERN", "AUTO-SICHERUNG", "LADEN", "SICHERN", "OPTIONEN"},
         {"MEMORY CARD STECKPLATZ 1", "MEMORY CARD STECKPLATZ 2", "AUS"}, "#", "EX"},
        {"MEMORY CARD", "AUTO", {"CARICA", "SALVA", "SALVATAGGIO AUTO", "CARICA", "SALVA", "OPZIONI"},
         {"MEMORY CARD SLOT 1", "MEMORY CARD SLOT 2", "NO"}, "#", "EX"},
        {"MEMORY CARD", "AUTO", {"CARGAR", "GUARDAR", "GUARDADO AUTO", "CARGAR", "GUARDAR", "OPCIONES"},
         {"MEMORY CARD RANURA 1", "MEMORY CARD RANURA 2", "NO"}, "#", "EX"},
    };
    const int l = language >= 0 && language < 5 ? language : 0;
    const Words& w = kWords[l];
    std::vector<SheetCell> cells = {
        {0, 0, kAutoTitleU[l], 36, w.title},
        {kAutoTitleU[l], 0, 256, 36, w.autosave},
        {0, 40, 160, 64, w.items[0]},   {0, 64, 168, 88, w.items[1]},   {0, 232, 256, 256, w.items[2]},
        {0, 88, 160, 112, w.items[3]},  {160, 40, 256, 64, w.items[4]}, {0, 208, 128, 232, w.items[5]},
        {0, 112, 256, 136, w.slots[0]}, {0, 136, 256, 160, w.slots[1]}, {128, 208, 200, 232, w.slots[2]},
        {208, 160, 232, 184, faction_name(0).substr(0, 1)}, {232, 160, 256, 184, faction_name(1).substr(0, 1)},
        {200, 184, 220, 208, w.turn}, {224, 184, 256, 208, w.extra},
    };
    for (int s = 0; s < 8; s++) cells.push_back({24 * s, 160, 24 * s + 24, 184, std::to_string(s + 1)});
    for (int d = 0; d < 10; d++) cells.push_back({20 * d, 184, 20 * d + 20, 208, std::to_string(d)});
    return labelled_sheet(256, 256, cells, tag);
}

}  // namespace kxtools

#include "frontend/ocock1_layout.h"
#include "battle/one_misn_layout.h"
#include "frontend/ocock_layout.h"

namespace kxtools {

namespace {

// The words of a campaign cell: the layout's, or for the cells it leaves
// to the builder the unit, point and weapon names.
std::string campaign_words(int k, const char* label, bool garage) {
    if (garage && k >= 46 && k < 87) return unit_name(k - 46);
    if (garage && k >= 87 && k < 128) return unit_name(k - 87);   // the chosen row
    if (garage && k >= 152 && k < 171) return weapon_name(k - 152);
    if (!garage && k >= 54 && k < 79) return point_name(k - 54);
    return label;
}

}  // namespace

// Every rectangle of the parts sheet with its words (the marks, cursors,
// pips and mouths plain). The digits and small digits (cells 0 to 19) are
// figures alone on clear texels, as wide as tall: the screens squeeze their
// 20 x 20 and 16 x 16 cells into 12 x 16 sprites, where a ground and rim
// would read as a framed box and letters of the 2D screens' proportion
// would be a texel or two wide.
std::vector<std::uint8_t> campaign_parts_picture(std::uint32_t tag) {
    using namespace ocock_layout;
    std::vector<SheetCell> cells;
    for (int k = 0; k < kUvs; k++) {
        const Uv& c = kUv.v[k];
        if (c.sheet == 0 && c.label)
            cells.push_back({c.u0, c.v0, c.u1, c.v1, campaign_words(k, c.label, false),
                             k < 20 ? kCellClear | kCellSquare : 0u});
    }
    // The garage's cells (the rows it shares with the map are drawn once).
    for (int k = 29; k < ocock1_layout::kUvs; k++) {
        const ocock1_layout::Uv& c = ocock1_layout::kUv.v[k];
        if (c.sheet == 0 && c.label) cells.push_back({c.u0, c.v0, c.u1, c.v1, campaign_words(k, c.label, true)});
    }
    return labelled_sheet(kSheetW, kSheetH, cells, tag);
}

// A map page: the 512 x 320 map picture (clear under the header band) and
// the page's point names and difficulty captions below it. The map is drawn
// from the points of the page: each ground point the middle of an area of
// land in its stage's ground tone (a wavy coast of its own size, sand along
// the shore, dark lines where two areas meet), each space point a patch of
// starry dark, the rest sea under a chart grid.
std::vector<std::uint8_t> campaign_map_picture(int page, std::uint32_t tag) {
    using namespace ocock_layout;
    std::vector<Cell> words;
    std::vector<std::string> labels;   // kept alive for the cells
    auto word = [&](int u0, int v0, int u1, int v1, std::string w) {
        labels.push_back(std::move(w));
        words.push_back({u0, v0, u1, v1, nullptr, 0u, 0});   // one ground: colours 5 to 15 are the map's
    };
    for (int k = 0; k < kUvs; k++) {
        const Uv& c = kUv.v[k];
        if (c.sheet == 1 && k != 49 && c.label) word(c.u0, c.v0, c.u1, c.v1, campaign_words(k, c.label, false));
    }
    for (int k = 0; k < ocock1_layout::kUvs; k++) {
        const ocock1_layout::Uv& c = ocock1_layout::kUv.v[k];
        if (c.sheet == 1 && c.label) word(c.u0, c.v0, c.u1, c.v1, campaign_words(k, c.label, true));
    }
    for (std::size_t i = 0; i < words.size(); i++) words[i].label = labels[i].c_str();
    std::vector<std::uint8_t> px = sheet_texels(kSheetW, kSheetH, words.data(), int(words.size()));

    std::uint32_t colours[16];
    for (int i = 0; i < 16; i++) colours[i] = cell_colour(i);
    colours[kMapSea] = rgb(34, 66, 118);
    colours[kMapGrid] = rgb(52, 88, 140);
    colours[kMapCoast] = rgb(186, 170, 116);
    colours[kMapBorder] = rgb(44, 40, 30);
    colours[kMapSpace] = rgb(12, 12, 32);
    colours[kMapStar] = rgb(220, 220, 236);
    // The page's points: screen place (the mark's middle), area size, tone.
    struct Area {
        float x, y, r;
        bool space;
        int tone;
    };
    std::vector<Area> areas;
    std::vector<std::uint32_t> tones;
    for (int p = 0; p < 25; p++) {
        if (point_page(p) != page || p == 12 || p == 13) continue;
        const StageMapColours look = stage_map_colours(misn_layout::stage(0, point_first_mission(p)));
        const std::uint32_t ground = look.ground_a | 0x80u << 24;
        int tone = -1;
        for (std::size_t t = 0; t < tones.size(); t++)
            if (tones[t] == ground) tone = int(t);
        if (tone < 0 && !look.space) {
            if (int(tones.size()) < kMapTones) {
                tone = int(tones.size());
                tones.push_back(ground);
            } else {   // the nearest tone already taken
                auto d = [&](std::uint32_t a) {
                    int s = 0;
                    for (int b = 0; b < 24; b += 8) s += std::abs(int(a >> b & 0xff) - int(ground >> b & 0xff));
                    return s;
                };
                tone = 0;
                for (int t = 1; t < kMapTones; t++)
                    if (d(tones[std::size_t(t)]) < d(tones[std::size_t(tone)])) tone = t;
            }
        }
        areas.push_back({float(point_x(p) + 4), float(point_y(p) + 4), 58.0f + float((p * 37) % 23), look.space,
                         std::max(tone, 0)});
    }
    for (std::size_t t = 0; t < tones.size(); t++) colours[kMapLand + t] = tones[t];
    for (int v = kMapTop; v < kMapH; v++)
        for (int u = 0; u < kMapW; u++) {
            // In screen pixels, so that the areas are round on the screen.
            const float x = (float(u) + 0.5f) * 640.0f / float(kMapW), y = (float(v) + 0.5f) * 224.0f / float(kMapH);
            float best = 1e9f, second = 1e9f;
            int at = -1;
            for (std::size_t i = 0; i < areas.size(); i++) {
                const Area& a = areas[i];
                const float dx = x - a.x, dy = y - a.y, th = std::atan2(dy, dx);
                const float r = a.r + 7.0f * std::sin(3.0f * th + float(i)) + 4.0f * std::sin(7.0f * th + 2.0f * float(i));
                const float s = std::sqrt(dx * dx + dy * dy) / r;
                if (s < best) second = best, best = s, at = int(i);
                else if (s < second) second = s;
            }
            std::uint8_t t = (u % 32 == 0 || v % 32 == 0) ? kMapGrid : kMapSea;
            if (at >= 0 && best < 1.0f) {
                const Area& a = areas[std::size_t(at)];
                if (a.space) {
                    const std::uint32_t h = std::uint32_t(u) * 73856093u ^ std::uint32_t(v) * 19349663u;
                    t = (h * 2654435761u) >> 26 == 0 ? kMapStar : kMapSpace;
                    if (best > 0.95f) t = kMapBorder;
                } else {
                    t = std::uint8_t(kMapLand + a.tone);
                    if (best > 0.92f) t = kMapCoast;
                }
                if (second < 1.0f && second - best < 0.035f) t = kMapBorder;
            }
            px[std::size_t(v) * kSheetW + std::size_t(u)] = t;
        }
    return write4(px, kSheetW, kSheetH, tag, colours);
}

}  // namespace kxtools

// ---- campaign win-condition pictures ---------------------------------------------------------

#include "frontend/one_text_plan.h"
#include "services/load_tables.h"

namespace kxtools {

std::vector<SheetCell> win_condition_cells(int file, int language) {
    static const char* const kHeading[5] = {"WIN CONDITIONS", "OBJECTIFS", "SIEGBEDINGUNG", "OBIETTIVI", "OBJETIVOS"};
    std::vector<SheetCell> cells;
    cells.push_back({0, 0, 256, 44, kHeading[language >= 0 && language < 5 ? language : 0], kCellClear});
    // The mission this file serves: the first of its faction whose picture
    // it is; the two fallback files serve every mission without its own.
    std::vector<std::string> lines;
    for (int faction = 0; faction < 2 && lines.empty(); faction++) {
        if (file == win_condition_file(-1, faction)) {
            lines = {"EMPTY THE ENEMY FORCE GAUGE", "LOST IF THE OWN", "FORCE GAUGE EMPTIES"};
            break;
        }
        const auto* missions = faction ? text_plan::kMissionZ : text_plan::kMissionR;
        const auto* text = faction ? text_plan::kMissionLinesZ : text_plan::kMissionLinesR;
        const int count = faction ? 111 : 110;
        for (int m = 0; m < count && lines.empty(); m++) {
            if (win_condition_file(m, faction) != file || missions[m].lines <= 0) continue;
            for (int i = 0; i < missions[m].lines && i < 5; i++) lines.push_back(text[missions[m].first + i]);
        }
    }
    if (lines.empty()) lines = {"FOLLOW THE MISSION ORDERS"};
    const int h = std::min(40, (256 - 52) / int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); i++) {
        const int v = 52 + int(i) * h;
        cells.push_back({4, v, 252, v + h - 4, lines[i], kCellClear});
    }
    return cells;
}

}  // namespace kxtools
