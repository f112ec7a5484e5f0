/*
 * Generates the two files behind a memory card save's icon: the description with title, background
 * and lights, and the model with its animation and texture. Both are written field by field into
 * zero-filled buffers of fixed size, so skipped bytes stay zero. The description names the model
 * file, and the registration function puts the two into one pack entry list in that order.
 */
#include "tools/lib/card_icons.h"

#include <cmath>
#include <cstring>

#include "platform/memory.h"

std::vector<u8> card_icon_sys() {
    std::vector<u8> bytes(964, 0);
    u8* out = bytes.data();
    std::memcpy(out, "PS2D", 4);
    // Title: two lines of full-width letters (Shift-JIS), the second starting at
    // the byte offset stored at +6.
    static const char line1[] = "KESTRAX";
    static const char line2[] = "SAVE";
    u8* t = out + 0xC0;
    u32 n = 0;
    // Full-width capitals run on from 0x82 0x60 for A, so K becomes 0x82 0x6A. Only A to Z map
    // correctly; the seven letters here leave n at 14, where the second line starts.
    for (const char* c = line1; *c; c++) { t[n++] = 0x82; t[n++] = u8(0x60 + (*c - 'A')); }
    ee_st16(out + 6, u16(n));
    for (const char* c = line2; *c; c++) { t[n++] = 0x82; t[n++] = u8(0x60 + (*c - 'A')); }
    ee_st32(out + 0x0C, 0x60);   // background opacity
    static const u32 corners[4][3] = {{0x20, 0x30, 0x60}, {0x20, 0x30, 0x60}, {0x00, 0x08, 0x20}, {0x00, 0x08, 0x20}};
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++) ee_st32(out + 0x10 + 16 * i + 4 * c, corners[i][c]);
    // Copies the float's bit pattern into an integer, since the store takes a 32-bit word.
    auto put_f = [&](u32 off, float v) {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        ee_st32(out + off, bits);
    };
    const float dirs[3][3] = {{0.5f, 0.5f, 0.5f}, {0.0f, -0.4f, -0.1f}, {-0.5f, -0.5f, 0.5f}};
    const float cols[3][3] = {{0.6f, 0.6f, 0.6f}, {0.5f, 0.5f, 0.6f}, {0.3f, 0.3f, 0.3f}};
    // Each light vector takes 16 bytes but only three floats are written; the fourth stays zero.
    for (int i = 0; i < 3; i++)
        for (int c = 0; c < 3; c++) {
            put_f(0x50 + 16 * i + 4 * c, dirs[i][c]);
            put_f(0x80 + 16 * i + 4 * c, cols[i][c]);
        }
    for (int c = 0; c < 3; c++) put_f(0xB0 + 4 * c, 0.35f);
    // The 12 characters are copied without a terminator; the zeroed buffer supplies it.
    for (u32 off : {0x104u, 0x144u, 0x184u}) std::memcpy(out + off, "pelmar00.ico", 12);
    return bytes;
}

std::vector<u8> card_icon_file() {
    // One shape of 3,360 vertices (a faceted double cone of 560 segments), one
    // animation frame, and an uncompressed 128 x 128 texture: exactly 0x1BB40 bytes.
    std::vector<u8> bytes(0x1BB40, 0);
    u8* out = bytes.data();
    constexpr u32 kSegments = 560;
    constexpr u32 kVertices = kSegments * 2 * 3;
    u8* p = out;
    ee_st32(p + 0, 0x00010000);
    ee_st32(p + 4, 1);          // shapes
    ee_st32(p + 8, 0x07);       // texture kind: uncompressed
    float one = 1.0f;
    u32 bits;
    std::memcpy(&bits, &one, 4);
    ee_st32(p + 12, bits);
    ee_st32(p + 16, kVertices);
    p += 20;
    // Writes one 24-byte vertex at p and moves p on, so the calls must come in file order, three
    // to a triangle. Coordinates are fixed point with 4096 as 1.0: -1.2 becomes -4915. Offsets 6
    // and 14 are left zero.
    auto vertex = [&](float x, float y, float z, float nx, float ny, float nz, float u, float v, u8 shade) {
        ee_st16(p + 0, u16(s16(std::lround(x * 4096))));
        ee_st16(p + 2, u16(s16(std::lround(y * 4096))));
        ee_st16(p + 4, u16(s16(std::lround(z * 4096))));
        ee_st16(p + 8, u16(s16(std::lround(nx * 4096))));
        ee_st16(p + 10, u16(s16(std::lround(ny * 4096))));
        ee_st16(p + 12, u16(s16(std::lround(nz * 4096))));
        ee_st16(p + 16, u16(std::lround(u * 4096)));
        ee_st16(p + 18, u16(std::lround(v * 4096)));
        p[20] = shade;
        p[21] = shade;
        p[22] = 0x80;
        p[23] = 0x80;
        p += 24;
    };
    const float kPi = 3.14159265f;
    for (u32 i = 0; i < kSegments; i++) {
        float a0 = 2 * kPi * float(i) / kSegments, a1 = 2 * kPi * float(i + 1) / kSegments;
        float am = (a0 + a1) / 2;
        float x0 = std::cos(a0) * 0.8f, z0 = std::sin(a0) * 0.8f;
        float x1 = std::cos(a1) * 0.8f, z1 = std::sin(a1) * 0.8f;
        // The normal is taken at the middle of the segment and shared by both rim vertices, which
        // gives the faceted look. With 0.7 across and 0.7 up or down its length is about 0.99.
        float nx = std::cos(am) * 0.7f, nz = std::sin(am) * 0.7f;
        float u0 = float(i) / kSegments, u1 = float(i + 1) / kSegments;
        // Rises around the cone from 0x40 to 0x7F, as 559 * 64 / 560 is 63 in integer division.
        u8 shade = u8(0x40 + (i * 64 / kSegments));
        // upper cone (y grows downward in icon space)
        vertex(0, -1.2f, 0, 0, -1, 0, (u0 + u1) / 2, 0, shade);
        vertex(x0, 0, z0, nx, -0.7f, nz, u0, 0.5f, shade);
        vertex(x1, 0, z1, nx, -0.7f, nz, u1, 0.5f, shade);
        // lower cone
        vertex(x0, 0, z0, nx, 0.7f, nz, u0, 0.5f, shade);
        vertex(0, 0.6f, 0, 0, 1, 0, (u0 + u1) / 2, 1, shade);
        vertex(x1, 0, z1, nx, 0.7f, nz, u1, 0.5f, shade);
    }
    // Animation: one frame, one key.
    ee_st32(p + 0, 0x01);
    ee_st32(p + 4, 1);           // frame length
    std::memcpy(&bits, &one, 4);
    ee_st32(p + 8, bits);        // speed
    ee_st32(p + 12, 0);          // play offset
    ee_st32(p + 16, 1);          // frames
    p += 20;
    ee_st32(p + 0, 0);           // shape
    ee_st32(p + 4, 1);           // keys
    // Moves 16 bytes on though only 8 were written; the other 8 stay zero.
    p += 16;
    std::memcpy(&bits, &one, 4);
    ee_st32(p + 0, bits);        // time
    ee_st32(p + 4, bits);        // value
    p += 8;
    // Texture: RGB5A1, a diagonal two-tone pattern.
    for (u32 y = 0; y < 128; y++)
        for (u32 x = 0; x < 128; x++) {
            // Diagonal bands 16 texels wide: x + y from 0 to 15 is dark, 16 to 31 light, and so
            // on.
            bool band = ((x + y) / 16) & 1;
            u16 r = band ? 6 : 2, g = band ? 14 : 6, b = band ? 28 : 16;
            // Red takes the lowest five bits, then green and blue; the top bit is the one-bit
            // alpha, set for every texel.
            ee_st16(p, u16(r | g << 5 | b << 10 | 0x8000));
            p += 2;
        }
    return bytes;
}

void card_icons_disc_add(DiscSpec* spec) {
    // The contents are built when the callback runs, not here. Its argument is ignored, so every
    // call gives the same two entries; entry 0 must stay the description and entry 1 the icon.
    spec->files.push_back({kCardIconPackFile, DiscKind::pack, 0, 0, "card icon files: icon.sys, pelmar00.ico", [](int) {
                               DiscContent c;
                               c.entries.resize(2);
                               c.entries[0].data = card_icon_sys();
                               c.entries[1].data = card_icon_file();
                               return c;
                           }});
}
