// Pictures of the free-battle and selection screens for the test disc: the
// free-battle pack (file 769) with its common sheet (a labelled cell at every
// rectangle the free-battle panels draw from it), the unit portraits of the
// texture table and the stage backdrops; the stage select's pictures (721)
// and the unit select's unit pictures (66, 67). A wrong rectangle or a wrong
// picture shows in a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxtools {

// Entry 0: the common sheet (word 0) and the portraits (words 1 to 46), as
// one TIM2 pack.
std::vector<std::uint8_t> free_pictures_pack(std::uint32_t tag);
// Entry 1: the backdrops (256 x 176) by stage number, as one pack of at most
// `room` bytes: the entry's load area holds those of stages 0 to 19; the
// later stages and the random entry (23) have none on the test disc.
std::vector<std::uint8_t> free_backdrops_pack(std::uint32_t tag, std::size_t room);
// Backdrop s (23 the random stage): a view of the stage without words, its
// left half over texels (0, 0)-(256, 88) and its right half below.
std::vector<std::uint8_t> free_backdrop_picture(int s, std::uint32_t tag);
// A w x h view of stage s (23 the random stage) without words, in the same
// colours as its backdrop: sky bands, the far ridge and the ground's checker
// running to the horizon (stars on dark blue in space); every texel opaque.
std::vector<std::uint8_t> stage_view_picture(int s, int w, int h, std::uint32_t tag);

// The stage select's pictures (file 721): 24 pictures of 256 x 256, picture
// n with six 192 x 38 panorama rows "STAGE n ROW r" at v = 38 r and the name
// bar "STAGE n NAME" over rows 228 to 256; picture 23 is the random entry.
std::vector<std::uint8_t> select_stage_pack(std::uint32_t tag);
// The unit select's unit pictures of a side (files 66 and 67): 22 pictures of
// 128 x 128, picture t a cell "UNIT t SIDE s" (picture 21 also serves type 33).
std::vector<std::uint8_t> select_unit_pack(int side, std::uint32_t tag);
// A side's picture pack of the selection screens (files 719 and 720), texture
// list entries 3 to 10: the unit-select sheet (tabs "TAB k", the weapon-list
// rows "WEAPON s" at (0, 24 + 12 s)-(96, 36 + 12 s), the cursor-bar glow
// "GLOW" at (156, 88)-(180, 112)), the aura, weapon-picture and eye-strip
// pictures as single cells, and the four unit plates "PLATE n SIDE s"
// (256 x 128) that the plate element draws whole.
std::vector<std::uint8_t> select_side_pack(int side, std::uint32_t tag);

// The selection screens' common pack of a language (file 718), texture list
// entries 0 to 2 as frontend/select_layout.h lays them out: a labelled cell
// at every rectangle the panels read.
std::vector<std::uint8_t> select_common_pack(int language, std::uint32_t tag);

}  // namespace kxtools
