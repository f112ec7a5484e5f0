// The menu pictures of the test disc: the 512 x 512 menu sheet and the
// 512 x 256 title-logo sheet. Every texel rectangle the main-menu panels
// draw from is a cell of its own colour with its name written in it
// (LABEL n for choice label n, BAND for the cursor band, LOGO, SHADOW GLOW),
// so a wrong rectangle shows in a frame; the rest is transparent black.
#pragma once
#include <cstdint>
#include <vector>

namespace kxtools {

std::vector<std::uint8_t> menu_sheet_picture(std::uint32_t tag);
std::vector<std::uint8_t> title_logo_picture(std::uint32_t tag);
// The campaign screen parts (texture 0 of the campaign packs): the mouth
// cells "Mgf" of face group g and mouth frame f, and the decide prompt "OK".
std::vector<std::uint8_t> campaign_parts_picture(std::uint32_t tag);
// A pilot face of the campaign (256 x 192): one cell "FACE n" over the face's
// rectangle (256 x 192 for faces 80 to 82, 180 x 134 for the others).
std::vector<std::uint8_t> campaign_face_picture(int face, std::uint32_t tag);

}  // namespace kxtools
