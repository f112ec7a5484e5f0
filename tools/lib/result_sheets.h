// The result picture pack of the test disc (entry 1 of the cockpit packs):
// the four pictures of frontend/result_sheet.h drawn in flat colours, words in
// light ink with a dark shadow on a clear ground, marks and emblems in the
// sides' colours, and grey bands for the static noise.
#pragma once
#include <cstdint>
#include <vector>

namespace kxtools {

// One picture of the pack (slot 0 to 3) as a TIM2 file.
std::vector<std::uint8_t> result_sheet_picture(int slot);
// The pack: the four pictures in slot order.
std::vector<std::uint8_t> result_picture_pack();
// The link-play cockpit pack's result pictures (set 01): four pictures in
// slot order whose every rectangle the link-play overlay reads holds its
// words, digit or mark (frontend/result01_layout.h).
std::vector<std::uint8_t> result_link_picture_pack();
// The small unit picture of the results' ranking page (files 542 mechs, 543
// Brontars, 544 battleships): 128 x 128, 4-bit, the name strip on v 0 to 16
// and the unit's shape below it, as set 04 draws them (rectangles 92, 93).
std::vector<std::uint8_t> result_unit_picture(int file_no);

}  // namespace kxtools
