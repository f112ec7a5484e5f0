// The font file (disc file 471) of any bytes: every glyph a text can name,
// full-width and half-width, in both palettes, expanded from it; glyphs past
// the end of the file draw blank.
#include <cstdint>
#include <cstring>

#include "platform/log.h"
#include "platform/memory.h"
#include "services/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    constexpr u32 kRoom = 0x20000;   // the font's load region
    if (size > kRoom) size = kRoom;
    std::memset(ee_ptr(EE_FONT_DATA), 0, kRoom);
    np->font_data = EE_FONT_DATA;
    if (size) std::memcpy(ee_ptr(EE_FONT_DATA), data, size);
    nf_font_bytes = u32(size);
    static u16 glyph[22 * 32];
    // The codes of a text: its bytes taken two by two, and a sweep of glyph
    // numbers around the end of the file.
    for (std::size_t i = 0; i + 1 < size && i < 512; i += 2) {
        const u16 code = u16(data[i] << 8 | data[i + 1]);
        ExpandFont(SJisToJisindex(code), glyph, data[i] & 1);
    }
    const s32 last = s32(size / kFontGlyphBytes);
    for (s32 g = last - 2; g <= last + 1; g++) ExpandFont(g, glyph, g & 1);
    ExpandFont(-1, glyph, 0);
    return 0;
}
