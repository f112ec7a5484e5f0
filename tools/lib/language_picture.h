// The test disc's language basic picture (file 772, one per language): an
// 8-bit picture of 256 x 128 texels whose rows 0 to 55 hold the challenger
// text on a transparent ground (two lines of 28 rows, drawn side by side by
// the challenger banner); the rows below hold the button icons of the key
// configuration (circle, triangle, cross, square at (24 k, 104), L1, R1, L2,
// R2 at (128 + 32 k, 104), START and SELECT at (128, 80) and (192, 80)) as
// named cells, and elsewhere the one texel the boot panels' cursor band
// (texels 100-124 x 80-106) read from the first test picture of this file,
// so the boot's frames stay as they were.
#pragma once
#include <cstdint>
#include <vector>

// The picture's TIM2 file for language 0 to 4.
std::vector<std::uint8_t> language_basic_picture(int lang);
// The second picture of the basic texture pack (file 771): as many VRAM pages
// as the language basic picture, which takes its place when the language is
// chosen, so both stay in the VRAM pages every scene keeps; it holds the one
// texel the cursor band read from the first test picture there (16-bit,
// 320 x 64).
std::vector<std::uint8_t> basic_second_picture(int lang);
// The two text lines of a language.
const char* const* language_challenger_text(int lang);
