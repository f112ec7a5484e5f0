// The cockpit pictures of the test disc: the HUD picture (digits, words and
// marks of the sprites, the glyph cells of the information lines and the name
// tags, all at the places of the HUD's layout tables), the radar and emblem
// picture, the message-word picture, the weapon icon files and the faces.
#pragma once
#include <cstdint>
#include <vector>

namespace kxtools {

// The cockpit pack's texture pack entry: the HUD, radar and word pictures.
std::vector<std::uint8_t> cockpit_texture_pack(int lang);
// One picture of each (TIM2 files). The HUD picture's labels of the pause,
// key configuration and win-condition screens carry the language's tag
// (EN, FR, DE, IT, ES) and the language's cell colours.
std::vector<std::uint8_t> cockpit_hud_picture(int lang);
// The tutorial's: its cells (its marker and first blinking picture ...) in
// place of the pause labels.
std::vector<std::uint8_t> cockpit_hud_picture(int lang, bool tutorial);
// The tutorial's cockpit pack entry: the HUD picture with the tutorial's
// cells (headings, the pad and its highlights, the warning label, the marker
// and a blinking picture) in place of the pause labels, the radar and word
// pictures, and the glyph sheet (word 3).
std::vector<std::uint8_t> tutorial_texture_pack(int lang);
std::vector<std::uint8_t> tutorial_sheet_picture();
std::vector<std::uint8_t> cockpit_radar_picture();
std::vector<std::uint8_t> cockpit_word_picture(int lang);
// Weapon icon file 532 to 535 (main and sub weapon cells), face file 536 to 541.
std::vector<std::uint8_t> weapon_icon_picture(int file_no);
std::vector<std::uint8_t> face_picture(int file_no);

}  // namespace kxtools
