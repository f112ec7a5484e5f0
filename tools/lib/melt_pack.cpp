/*
 * Compresses a buffer into flagged groups of literals and back-references, in 16-bit units
 * (melt_pack_w) or 64-bit units (melt_pack_l). Both loops ask Matcher for an earlier repeat,
 * announce the item through FlagWriter, append its payload, then insert the units just covered.
 * Finding before inserting keeps distances at 1 or more, and announcing before appending keeps
 * each flag word ahead of its group.
 */
#include "tools/lib/melt_pack.h"

#include <algorithm>
#include <cstring>

namespace {

template <class U>
std::vector<U> to_units(const u8* data, std::size_t size) {
    // The unit count rounds up and the tail stays zero: 5 bytes make three 16-bit units.
    std::vector<U> units((size + sizeof(U) - 1) / sizeof(U), 0);
    if (size) std::memcpy(units.data(), data, size);
    return units;
}

template <class U>
void put(std::vector<u8>& out, U v) {
    std::size_t at = out.size();
    out.resize(at + sizeof(U));
    std::memcpy(out.data() + at, &v, sizeof(U));
}

// Flag words ahead of each group of items, filled in as the items go out.
template <class Flag, int kGroup, int kTopBit>
struct FlagWriter {
    std::vector<u8>& out;
    // An offset, not a pointer, since `out` may reallocate as it grows.
    std::size_t flag_at = 0;
    int used = kGroup;   // a new flag word is due before the first item

    void item(bool command) {
        if (used == kGroup) {
            flag_at = out.size();
            put<Flag>(out, 0);
            used = 0;
        }
        if (command) {
            Flag f;
            std::memcpy(&f, out.data() + flag_at, sizeof f);
            // The group's first item takes kTopBit and later ones the bits below; a set bit marks
            // a command, a clear one a literal.
            f |= Flag(1) << (kTopBit - used);
            std::memcpy(out.data() + flag_at, &f, sizeof f);
        }
        used++;
    }
};

// Hash chains over pairs of units.
template <class U>
struct Matcher {
    static constexpr int kHashBits = 16;
    const std::vector<U>& u;
    // head holds the latest position for a hash and prev the one before it with the same hash; -1
    // ends a chain.
    std::vector<s32> head, prev;
    std::size_t max_dist, max_len;
    int max_chain;

    Matcher(const std::vector<U>& units, std::size_t dist, std::size_t len, int chain)
        : u(units), head(std::size_t(1) << kHashBits, -1), prev(units.size(), -1), max_dist(dist), max_len(len),
          max_chain(chain) {}

    u32 hash(std::size_t i) const {
        u64 a = u64(u[i]), b = u64(u[i + 1]);
        u64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
        return u32(h >> (64 - kHashBits));
    }
    void insert(std::size_t i) {
        // The last unit has no partner to hash. Positions must be inserted in rising order, as
        // find expects the nearest first.
        if (i + 1 >= u.size()) return;
        u32 h = hash(i);
        prev[i] = head[h];
        head[h] = s32(i);
    }
    // Longest earlier match at i: returns its length (0 when shorter than 2) and distance.
    std::size_t find(std::size_t i, std::size_t* dist) const {
        if (i + 1 >= u.size()) return 0;
        std::size_t best = 0;
        std::size_t limit = std::min(max_len, u.size() - i);
        int chain = max_chain;
        // Distances only grow along the chain, so the first one too far ends the search. Hash
        // collisions do no harm because the units themselves are compared.
        for (s32 j = head[hash(i)]; j >= 0 && chain-- > 0; j = prev[std::size_t(j)]) {
            std::size_t d = i - std::size_t(j);
            if (d > max_dist) break;
            std::size_t n = 0;
            while (n < limit && u[std::size_t(j) + n] == u[i + n]) n++;
            // A tie keeps the nearer match. A match may run past i into its own output: in 7 7 7
            // 7, position 1 matches at distance 1 for 3 units.
            if (n > best) {
                best = n;
                *dist = d;
                if (n == limit) break;
            }
        }
        return best >= 2 ? best : 0;
    }
};

}  // namespace

std::vector<u8> melt_pack_w(const u8* data, std::size_t size) {
    std::vector<u16> u = to_units<u16>(data, size);
    std::vector<u8> out;
    out.reserve(u.size() * 2 + 64);
    FlagWriter<u16, 16, 15> flags{out};
    Matcher<u16> m(u, 2047, 65535, 48);
    auto command = [&](u32 dist, std::size_t count) {
        flags.item(true);
        // The short form has 5 bits of count above 11 of distance: count 3 at distance 5 is
        // 0x1805. A longer count leaves the top five bits zero and follows in its own word.
        if (count <= 31) {
            put<u16>(out, u16((count << 11) | dist));
        } else {
            put<u16>(out, u16(dist));
            put<u16>(out, u16(count));
        }
    };
    std::size_t i = 0;
    while (i < u.size()) {
        std::size_t zeros = 0;
        while (i + zeros < u.size() && zeros < 65535 && u[i + zeros] == 0) zeros++;
        std::size_t dist = 0;
        std::size_t len = m.find(i, &dist);
        std::size_t step;
        // Distance 0 means zero fill, which wins ties with a match; a single zero goes out as a
        // literal unless a match covers it.
        if (zeros >= 2 && zeros >= len) {
            command(0, zeros);
            step = zeros;
        } else if (len) {
            command(u32(dist), len);
            step = len;
        } else {
            flags.item(false);
            put<u16>(out, u[i]);
            step = 1;
        }
        // Positions inside a match are inserted too, so later matches can start there.
        for (std::size_t k = 0; k < step; k++) m.insert(i + k);
        i += step;
    }
    // The end is a long-form command with distance and count 0, distinct from the others because
    // their counts are at least 2.
    flags.item(true);
    put<u16>(out, 0);
    put<u16>(out, 0);
    return out;
}

std::vector<u8> melt_pack_l(const u8* data, std::size_t size) {
    std::vector<u64> u = to_units<u64>(data, size);
    std::vector<u8> out;
    out.reserve(u.size() * 8 + 64);
    FlagWriter<u64, 32, 63> flags{out};
    Matcher<u64> m(u, 0xffff, std::size_t(1) << 20, 48);
    std::size_t i = 0;
    while (i < u.size()) {
        std::size_t dist = 0;
        std::size_t len = m.find(i, &dist);
        std::size_t step;
        if (len) {
            flags.item(true);
            // The length sits from bit 24 up, above a 16-bit distance: length 3 at distance 2 is
            // 0x03000002.
            put<u64>(out, (u64(len) << 24) | u64(dist));
            step = len;
        } else {
            flags.item(false);
            put<u64>(out, u[i]);
            step = 1;
        }
        for (std::size_t k = 0; k < step; k++) m.insert(i + k);
        i += step;
    }
    // A zero unit flagged as a command ends the stream; real commands have a length of at least 2.
    // Empty input gives just the flag word and this unit.
    flags.item(true);
    put<u64>(out, 0);
    return out;
}
