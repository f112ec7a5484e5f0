/*
 * Tests the two unpackers, Meltw on 16-bit units and Meltl on 64-bit units, and the packers that
 * make streams for them. Hand-made streams fix the format and the error codes first, so that the
 * round trips which follow cannot pass merely because packer and unpacker share a mistake. Output
 * buffers in the hand-made tests are larger than the room passed to the unpacker, and the bytes
 * behind it are checked for stray writes even when the stream is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "services/melt.h"
#include "tests/services/disc/disc_fixture.h"
#include "tools/lib/melt_pack.h"

namespace {

// Lays the units out in the host's byte order, which is how the test streams are written
// throughout.
std::vector<u8> w16(std::initializer_list<u16> units) {
    std::vector<u8> b(units.size() * 2);
    std::size_t i = 0;
    for (u16 u : units) { std::memcpy(&b[i], &u, 2); i += 2; }
    return b;
}
std::vector<u8> w64(std::initializer_list<u64> units) {
    std::vector<u8> b(units.size() * 8);
    std::size_t i = 0;
    for (u64 u : units) { std::memcpy(&b[i], &u, 8); i += 8; }
    return b;
}

// Both bytes of A are equal, so a run of A can be written below as a vector of 0x11 bytes.
constexpr u16 A = 0x1111, B = 0x2222;

// For a stream that is refused, result is negative and want is left empty and not compared.
struct WCase {
    const char* name;
    std::vector<u8> stream;
    std::vector<u8> want;   // expected output
    s32 result;             // bytes, or a MELT_ERR code
};

TEST(Meltw, HandMadeStreams) {
    // A flag word is read from its top bit, 0 for a literal and 1 for a command, so 0x3000 means
    // two literals, then two commands. A command holds the count in its top 5 bits and the
    // distance in the low 11: 0x2002 copies 4 units from 2 back. A count of 0 takes the count from
    // the next word, distance 0 writes zeros, and two zero words end the stream.
    const std::vector<WCase> cases = {
        {"literal literal copy d2 n4 end", w16({0x3000, A, B, 0x2002, 0, 0}), w16({A, B, A, B, A, B}), 12},
        {"0x0801 repeats once", w16({0x6000, A, 0x0801, 0, 0}), w16({A, A}), 4},
        {"0xF801 repeats 31 times", w16({0x6000, A, 0xF801, 0, 0}), std::vector<u8>(w16({A}).size() * 32, 0x11), 64},
        {"extra count 64", w16({0x6000, A, 0x0001, 0x0040, 0, 0}), std::vector<u8>(65 * 2, 0x11), 130},
        {"0x1800 fills three zeros", w16({0xC000, 0x1800, 0, 0}), w16({0, 0, 0}), 6},
        {"0x0000 0x0005 fills five zeros", w16({0xC000, 0x0000, 0x0005, 0, 0}), w16({0, 0, 0, 0, 0}), 10},
        {"only the end", w16({0x8000, 0, 0}), {}, 0},
        {"16 literals need a second flag word before the end",
         [] {
             std::vector<u16> u{0x0000};
             // These sixteen literals use up all the bits of the first flag word, so the end
             // command needs a new one, 0x8000.
             for (u16 i = 0; i < 16; i++) u.push_back(u16(0x100 + i));
             u.insert(u.end(), {0x8000, 0, 0});
             std::vector<u8> b(u.size() * 2);
             std::memcpy(b.data(), u.data(), b.size());
             return b;
         }(),
         [] {
             std::vector<u8> b(32);
             for (u16 i = 0; i < 16; i++) { u16 v = u16(0x100 + i); std::memcpy(&b[i * 2], &v, 2); }
             return b;
         }(),
         32},
        // damaged streams
        {"no end command", w16({0x0000, A, B}), {}, MELT_ERR_SOURCE_END},
        {"count field cut off", w16({0x8000, 0x0003}), {}, MELT_ERR_SOURCE_END},
        {"copy before the start", w16({0x4000, A, 0x0802, 0, 0}), {}, MELT_ERR_DISTANCE},
        {"copy of 0 units", w16({0x4000, A, 0x0001, 0x0000, 0, 0}), {}, MELT_ERR_ZERO_COUNT},
        {"fill past the destination", w16({0x8000, 0x0000, 0xFFFF, 0, 0}), {}, MELT_ERR_OUTPUT_FULL},
    };
    for (auto& c : cases) {
        // Only 200 of the 256 bytes are offered as room; the other 56 must keep their 0xEE.
        std::vector<u8> out(256, 0xEE);
        s32 r = Meltw(c.stream.data(), out.data(), u32(c.stream.size()), 200);
        EXPECT_EQ(r, c.result) << c.name;
        if (r >= 0) {
            EXPECT_EQ(std::vector<u8>(out.begin(), out.begin() + r), c.want) << c.name;
        }
        for (std::size_t i = 200; i < out.size(); i++) ASSERT_EQ(out[i], 0xEE) << c.name << ": wrote past the room";
    }
}

TEST(Meltl, HandMadeStreams) {
    constexpr u64 P = 0x0102030405060708ull, Q = 0x1112131415161718ull;
    // Flags start at bit 63 and only the upper 32 bits of the unit count, so bits 61 and 60 mark
    // the third and fourth items as commands.
    const u64 flag = (1ull << 61) | (1ull << 60);   // literal, literal, command, command
    struct LCase {
        const char* name;
        std::vector<u8> stream;
        std::vector<u8> want;
        s32 result;
    };
    // A command keeps the distance in its low 24 bits and the count above them, and a zero unit
    // ends the stream. (3 << 24) + 2 copies 3 units from 2 back, the last of which the same copy
    // has just written: P Q becomes P Q P Q P. Distance 0 skips units and leaves the 0xEE there,
    // where Meltw would write zeros.
    const std::vector<LCase> cases = {
        {"P Q copy d2 n3 end", w64({flag, P, Q, (3ull << 24) + 2, 0}), w64({P, Q, P, Q, P}), 40},
        {"low half of the flag unit ignored", w64({flag | 0xFFFFFFFFull, P, Q, (3ull << 24) + 2, 0}),
         w64({P, Q, P, Q, P}), 40},
        {"only the end", w64({1ull << 63, 0}), {}, 0},
        {"distance 0 keeps the destination", w64({(1ull << 62) | (1ull << 61), P, (2ull << 24), 0}),
         w64({P, 0xEEEEEEEEEEEEEEEEull, 0xEEEEEEEEEEEEEEEEull}), 24},
        {"33 literals take a second flag unit",
         [&] {
             std::vector<u64> u{0};
             for (int i = 0; i < 32; i++) u.push_back(u64(i));
             u.insert(u.end(), {1ull << 62, 99, 0});
             std::vector<u8> b(u.size() * 8);
             std::memcpy(b.data(), u.data(), b.size());
             return b;
         }(),
         [] {
             std::vector<u8> b(33 * 8);
             for (u64 i = 0; i < 32; i++) std::memcpy(&b[i * 8], &i, 8);
             u64 v = 99;
             std::memcpy(&b[32 * 8], &v, 8);
             return b;
         }(),
         33 * 8},
        {"no end command", w64({0, P}), {}, MELT_ERR_SOURCE_END},
        {"copy before the start", w64({1ull << 62, P, (1ull << 24) + 2, 0}), {}, MELT_ERR_DISTANCE},
        {"copy of 0 units", w64({1ull << 62, P, 1, 0}), {}, MELT_ERR_ZERO_COUNT},
        {"huge count", w64({1ull << 62, P, (0xFFFFFFFFFFull << 24) + 1, 0}), {}, MELT_ERR_OUTPUT_FULL},
    };
    for (auto& c : cases) {
        // The room of 296 bytes is 37 units, enough for the longest valid case, 33 units or 264
        // bytes.
        std::vector<u8> out(400, 0xEE);
        s32 r = Meltl(c.stream.data(), out.data(), u32(c.stream.size()), 296);
        EXPECT_EQ(r, c.result) << c.name;
        if (r >= 0) {
            EXPECT_EQ(std::vector<u8>(out.begin(), out.begin() + r), c.want) << c.name;
        }
        for (std::size_t i = 296; i < out.size(); i++) ASSERT_EQ(out[i], 0xEE) << c.name << ": wrote past the room";
    }
}

// Inputs chosen for the packers' edges: empty, shorter than one unit, runs too long for a 16-bit
// count, an odd size, and data without repeats.
std::vector<std::vector<u8>> varied_data() {
    std::vector<std::vector<u8>> v;
    v.push_back({});
    v.push_back({7});
    v.push_back(std::vector<u8>(100000, 0));                 // zero runs longer than one command
    v.push_back(std::vector<u8>(70000 * 2, 0xAB));           // one repeated unit, past 65,535 units
    v.push_back(pattern(50001, 1));                           // odd size, repeats
    std::vector<u8> noise(30000);
    u32 x = 99;
    for (auto& b : noise) { x = x * 1664525u + 1013904223u; b = u8(x >> 24); }
    v.push_back(noise);                                       // nothing to find
    std::vector<u8> mix;
    for (int i = 0; i < 200; i++) {
        // Pieces of 3 to 225 bytes put the repeats at offsets that often do not fall on a unit
        // boundary, with zero runs of 0 to 80 bytes between them.
        auto p = pattern(std::size_t(37 * (i % 7) + 3), u32(i % 5));
        mix.insert(mix.end(), p.begin(), p.end());
        mix.insert(mix.end(), std::size_t(i % 11) * 8, 0);
    }
    v.push_back(mix);
    return v;
}

TEST(MeltPack, RoundTripsBothPackings) {
    for (auto& data : varied_data()) {
        for (int w = 0; w < 2; w++) {
            std::size_t unit = w ? 2 : 8;
            std::vector<u8> padded = data;
            // Packed data holds whole units, so the unpacked size is rounded up with zeros: 50001
            // bytes become 50002 for Meltw and 50008 for Meltl.
            padded.resize((data.size() + unit - 1) / unit * unit, 0);
            std::vector<u8> packed = w ? melt_pack_w(data.data(), data.size()) : melt_pack_l(data.data(), data.size());
            // The 0x5A fill shows whether zeros are really written. Since Meltl's distance 0
            // leaves the destination alone, a packer that used it for zero runs would fail the
            // comparison.
            std::vector<u8> out(padded.size() + 64, 0x5A);
            s32 r = w ? Meltw(packed.data(), out.data(), u32(packed.size()), u32(padded.size()))
                      : Meltl(packed.data(), out.data(), u32(packed.size()), u32(padded.size()));
            ASSERT_EQ(r, s32(padded.size())) << (w ? "Meltw" : "Meltl") << " size " << data.size();
            EXPECT_TRUE(std::equal(padded.begin(), padded.end(), out.begin()));
            // Repetitive data really gets smaller.
            if (data.size() >= 100000) {
                // This applies to the two long runs: 100000 bytes must pack below 2000, and 140000
                // below 2800.
                EXPECT_LT(packed.size(), data.size() / 50);
            }
        }
    }
}

TEST(MeltPack, TruncatedStreamsAreRefusedNotOverread) {
    auto data = pattern(20000, 3);
    for (int w = 0; w < 2; w++) {
        auto packed = w ? melt_pack_w(data.data(), data.size()) : melt_pack_l(data.data(), data.size());
        // The room is larger than the unpacked data, so a complete stream would fit and the
        // refusal has to come from the missing source.
        std::vector<u8> out(data.size() + 16);
        // The end command comes last, so even a cut of one byte damages it; the other cuts leave
        // nothing, part of the first flag unit, and half the stream.
        for (std::size_t cut : {std::size_t(0), std::size_t(1), packed.size() / 2, packed.size() - 1}) {
            std::vector<u8> part(packed.begin(), packed.begin() + cut);   // exact size: ASan sees any over-read
            s32 r = w ? Meltw(part.data(), out.data(), u32(part.size()), u32(out.size()))
                      : Meltl(part.data(), out.data(), u32(part.size()), u32(out.size()));
            EXPECT_LT(r, 0) << "cut at " << cut;
        }
    }
}

}  // namespace
