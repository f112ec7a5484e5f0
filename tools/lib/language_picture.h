// The test disc's language basic picture (file 772, one per language): an
// 8-bit picture of 256 x 128 texels whose rows 0 to 55 hold the challenger
// text (two lines of 28 rows, drawn side by side by the challenger banner)
// and whose rows from 56 on hold the first test picture of this file as the
// GS read it (64 x 16 + 16 lang, edges clamped), so the boot panels' cursor
// band (texels 100-124 x 80-106) reads what it read there.
#pragma once
#include <cstdint>
#include <vector>

// The picture's TIM2 file for language 0 to 4.
std::vector<std::uint8_t> language_basic_picture(int lang);
// The two text lines of a language.
const char* const* language_challenger_text(int lang);
