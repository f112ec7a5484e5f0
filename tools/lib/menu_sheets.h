// The menu pictures of the test disc: the 512 x 512 menu sheet and the
// 512 x 256 title-logo sheet, and the labelled sheets of the other screens.
// Every texel rectangle a screen draws from is a cell holding the words it
// shows (a flat ground with a rim, or the words alone on clear texels),
// written in outlined 5 x 7 letters; the rest is transparent black.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kxtools {

// A cell's look (SheetCell::flags): words alone on clear texels; words
// flush left or right; glyphs as tall as wide in texels (for pictures shown
// one texel a pixel down as well as across; the others take two texels a
// pixel down); a ground with no rim; a talking face of flat colours (a
// pilot's picture: hair, skin, eyes, a closed mouth and shoulders) in place
// of the ground; an open mouth (lips round a dark inside) for a face's
// speaking frames; a unit's figure (head with its visor, torso, shoulders,
// arms, weapon and legs in the cell's ground colour, outlined, standing on
// a plain dim ground with a rim), drawn for the 2D screens' texels half as
// tall as wide (with kCellSquare for texels as tall as wide, with kCellClear
// alone on clear texels); a hand weapon (body, barrel and grip in the cell's
// ground colour, outlined, on clear texels); words on one line stretched
// across the cell (for a cell shown much narrower than its texels).
constexpr unsigned kCellClear = 1, kCellLeft = 2, kCellRight = 4, kCellSquare = 8, kCellPlain = 16, kCellFace = 32,
                   kCellMouth = 64, kCellFigure = 128, kCellGun = 256, kCellWide = 512;
// The arrows a label can hold (as characters): up, down, right.
constexpr char kArrowUp = 1, kArrowDown = 2, kArrowRight = 3;

// A 4-bit sheet of w x h texels: every cell (end exclusive) with its words.
struct SheetCell {
    int u0, v0, u1, v1;
    std::string label;
    unsigned flags = 0;
    int ground = -1;   // the ground colour (0 to 11); -1 takes the cell's place in the list
};

// `language` 0 to 4: the language archive's menu sheet (file 708), its words
// in that language; -1 the common menu pack's sheet (English).
std::vector<std::uint8_t> menu_sheet_picture(std::uint32_t tag, int language = -1);
std::vector<SheetCell> menu_sheet_cells(int language);
std::vector<std::uint8_t> title_logo_picture(std::uint32_t tag);
std::vector<SheetCell> title_logo_cells();
// The software keyboard's picture (512 x 640): the key caps (small 32 x 12
// at u 0, large 64 x 12 at u 32; v 0 normal, 12 active, 24 cursor) and from
// v 40, per language l, five rows of 24 texels (row 5 l + r) holding the
// letters of plane 2 (16 x 24 at u 16 c), of plane 3 (at u 192 + 16 c) and
// the command key k's word (64 x 24 at u 384, row 5 l + k), white on clear
// texels. keyboard_label_cells lists those cells and their words.
constexpr int kKeyboardW = 512, kKeyboardH = 640, kKeyboardLabelTop = 40;
std::vector<std::uint8_t> keyboard_picture(std::uint32_t tag);
std::vector<SheetCell> keyboard_label_cells();
// The campaign screen parts (texture 0 of the campaign packs): the mouth
// cells "Mgf" of face group g and mouth frame f, and the decide prompt "OK".
std::vector<std::uint8_t> campaign_parts_picture(std::uint32_t tag);
// A campaign map page (0 or 1), 512 x 512: the map picture of the page's
// points at the top (rows kMapTop to 320: sea, the points' land areas in
// their stages' ground tones, space patches), its names and captions below.
// Its colours: 0 clear, 1 to 4 the words' (outline, ink, rim, ground), then
// the map's.
constexpr int kMapTop = 40, kMapTones = 5;
constexpr std::uint8_t kMapSea = 5, kMapGrid = 6, kMapCoast = 7, kMapBorder = 8, kMapSpace = 9, kMapStar = 10,
                       kMapLand = 11;   // kMapLand + t: land tone t
std::vector<std::uint8_t> campaign_map_picture(int page, std::uint32_t tag);
// A pilot face of the campaign (256 x 192): one face cell over the face's
// rectangle (256 x 192 for faces 80 to 82, 180 x 134 for the others), its
// colours by the face number.
std::vector<std::uint8_t> campaign_face_picture(int face, std::uint32_t tag);

std::vector<std::uint8_t> labelled_sheet(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag);
// The card screens' sheet of a language (file 710), 256 x 256: a labelled
// cell at every rectangle the card-screen panels draw from it.
std::vector<std::uint8_t> card_sheet_picture(int language, std::uint32_t tag);

// The same as an 8-bit sheet (a 256-entry CLUT, for the shared CLUT areas).
std::vector<std::uint8_t> labelled_sheet8(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag);
// The campaign result sheets of result texture slot 4, 5, 6 or 7 (set 07's
// layout), and the demo-show game-over picture (512 x 448).
std::vector<std::uint8_t> campaign_result_sheet(int slot, std::uint32_t tag);
// The cells of such a sheet with their words and the sheet's size.
std::vector<SheetCell> campaign_result_cells(int slot, int* w, int* h);
// The campaign's win-condition picture `file` (697 to 706, 256 x 256) in a
// language (0 to 4): the heading over the goal lines of the mission the file
// serves, or the common goal where the file serves every other mission.
std::vector<SheetCell> win_condition_cells(int file, int language);
// The ranking sheets (0 ranking, 1 faction, 2 comment) of the ranking
// screens' layout, and the small unit picture of a unit type (128 x 128,
// 4-bit: the type's figure in its colour on clear texels; type -1 a spare
// picture's). The ranking pack holds the pictures the ranking table can name
// (numbers 0 to kRankingPictures - 1): eighty full-size pictures would not
// fit the 2D scratch area.
constexpr int kRankingPictureW = 128, kRankingPictureH = 128, kRankingPictures = 25;
std::vector<std::uint8_t> ranking_sheet(int sheet, std::uint32_t tag);
// The cells of ranking sheet 0 (ranking), 1 (faction) or 2 (comments) with
// their words.
std::vector<SheetCell> ranking_sheet_cells(int sheet);
std::vector<std::uint8_t> ranking_unit_picture(int n, std::uint32_t tag);
// The briefing's common sheet (brief_layout's cells), the map of a stage (a
// top view without words: its ground tones under a grid, the border walls)
// and the picture set of a unit type and side (name plate and unit picture).
std::vector<std::uint8_t> brief_common_sheet(std::uint32_t tag);
std::vector<std::uint8_t> brief_map_picture(int stage, std::uint32_t tag);
std::vector<std::uint8_t> brief_unit_picture(int type, int side, std::uint32_t tag);

}  // namespace kxtools
