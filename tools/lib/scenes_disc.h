// The test disc's files of the menu, demo and campaign scene loaders: every
// picture, texture pack, model, motion and pack file that those loaders read,
// each of the kind and shape its loader expects and small enough for its place.
//
// Pictures are small indexed TIM2 pictures (faces 8-bit, for the shared CLUT
// areas); each file's first CLUT colour carries a number of its own, so two
// files never hold the same bytes. Models are containers of the builder's
// format whose part 0 is textured with picture 0 of their pack.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"
#include "tools/lib/menu_sheets.h"

// Pictures per texture pack of the disc's files, as the tests expect them.
constexpr int kScenesDiscMenuPictures = 3;      // file 709
constexpr int kScenesDiscLogoPictures = 2;      // file 685
constexpr int kScenesDiscTitlePictures = 3;     // file 554
constexpr int kScenesDiscTitleMechPictures = 5;  // file 54
constexpr int kScenesDiscSetPieceParts[3] = {4, 15, 4};   // opening set pieces 47, 48, 49
constexpr int kScenesDiscMechParts = 32;        // file 24 (file 25 is unit type 0x04's model)

// The boxes of selection model n (files 28 + n): centre, half sizes and
// colour in the model's own space (up +y, front +z).
struct SelectModelBox {
    float centre[3], half[3], colour[4];
};
std::vector<SelectModelBox> select_model_boxes(int n);

// The model container the disc holds for a set piece of `parts` parts.
std::vector<u8> scenes_disc_model(int parts, bool textured);

void scenes_disc_add(DiscSpec* spec);

// The opening's pictures (shared with the tests): a caption sheet of a
// language for texture word 7 or 8, and the cells of pages 5 and 6.
std::vector<std::uint8_t> opening_caption_sheet(int language, int word, std::uint32_t tag);
// The stand-by scene's face windows: face ids from 18 on are the operators'
// (the upper right window), the others the pilots'. A window shows the face
// picture's texels (u0, v0)-(u1, v1) (end exclusive) at half their height.
constexpr s32 kFirstOperatorFace = 18;
struct StandByWindow {
    int u0, v0, u1, v1;
};
StandByWindow stand_by_window(s32 id);
// Whether face id's mouth row reads texels its window shows (the rows of
// the faces that have no mouth of their own): such ids get no mouth cell.
bool stand_by_mouth_in_window(s32 id);
// Face picture `file` (1030 to 1037) of the briefing and the stand-by scenes.
std::vector<std::uint8_t> stand_by_face_picture(s32 file);
// The words of the opening caption c's pieces in a language, in the order
// they show, and the whole caption's words.
std::vector<std::string> opening_caption_pieces(int language, int c);
std::string opening_caption_text(int c);
// The light pictures (4-bit, w x h): each cell a soft round glow, a wide
// faint cloud, a soft streak across or a flat flame of three colours, the
// rest clear.
enum class GlowShape { round, cloud, streak, flame };
struct GlowCell {
    int u0, v0, u1, v1;   // end exclusive
    GlowShape shape;
};
std::vector<std::uint8_t> glow_sheet(int w, int h, const std::vector<GlowCell>& cells, std::uint32_t tag);
std::vector<GlowCell> opening_page5_cells();
std::vector<GlowCell> opening_page6_cells();

// The campaign garage's texture of large unit model t (flat colours of the
// type and of its weapons at the cells the models read).
std::vector<std::uint8_t> garage_unit_texture(int t, std::uint32_t tag);
// The garage's small unit picture p (ocock1_layout's kMini numbers): the
// unit's name plate and, in kMiniFigure alone, its figure on a plain ground.
std::vector<std::uint8_t> garage_mini_picture(int p, std::uint32_t tag);
// The unit type small picture p shows (pictures 0 to 3 type 0's weapon
// sets, 3 + t type t, 25 type 4's variant; the rest are spare: -1).
int mini_type(int p);
// The ranking pack's entries (file 770): the three sheets, then the unit
// pictures.
std::vector<PackEntry> ranking_pack_entries();
// The ending's pictures' cells: the 2D sheet's (glyphs, decorations and the
// banner's nine strips) and slide i's.
constexpr int kEndingBannerStrips = 9;
std::vector<kxtools::SheetCell> ending_2d_cells();
std::vector<kxtools::SheetCell> ending_slide_cells(int i);
