// Writes a font file in the program's glyph format (242 bytes a glyph: 22 rows
// of 11 bytes, 4 bits a pixel, high nibble the left pixel), drawn from the
// small 5 x 7 bitmap font of this file, scaled up: half-width glyphs 10 x 14,
// full-width ones 20 x 21.
//
// Glyph numbers: 0 the space; 0x01-0x5e ASCII 0x21-0x7e; 0x60-0x79 the
// letters written '$' 'A' to '$' 'Z' and 0x7a-0x8f those written '&' 'A' to
// '&' 'V' (accented letters, table below); 0x90-0xef the full-width symbols
// (the full-width forms of ASCII 0x20-0x7e, then the middle dot); 0xf0-0x109
// the '^' letters and 0x10a-0x11c the '~' letters (the accented letters the
// keyboard's keys show, docs/keyboard.md, centred in the full-width cell).
//
// Accents: '$' + letter gives a small letter with a mark and '&' + letter the
// capital: A a-grave, B a-acute, C a-circumflex, D a-diaeresis, E e-grave,
// F e-acute, G e-circumflex, H e-diaeresis, I i-grave, J i-acute,
// K i-circumflex, L i-diaeresis, M o-grave, N o-acute, O o-circumflex,
// P o-diaeresis, Q u-grave, R u-acute, S u-circumflex, T u-diaeresis,
// U c-cedilla, V n-tilde, W sharp s, X inverted question mark,
// Y inverted exclamation mark, Z a-ring.
#pragma once
#include <cstdint>
#include <vector>

namespace kxtools {

constexpr int kFontGlyphCount = 0x11d;
constexpr int kFontGlyphBytes = 242;

// The whole font file (kFontGlyphCount glyphs).
std::vector<std::uint8_t> font_write();
// One glyph as 22 x 22 intensities (0 to 15), row after row.
std::vector<std::uint8_t> font_glyph_pixels(const std::vector<std::uint8_t>& font, int glyph);
// The 5 x 7 bitmap the font is drawn from, of an ASCII character (35 bytes,
// row after row, 1 ink; all 0 for the space and characters it lacks), for
// pictures that draw their own glyph cells at a small size.
std::vector<std::uint8_t> font_small_glyph(char c);

}  // namespace kxtools
