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

}  // namespace kxtools
