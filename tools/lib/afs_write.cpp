/*
 * Builds AFS archives and pack files in memory, both as a table of entries followed by data in
 * whole 2,048-byte sectors. The table is reserved first and filled in as each entry is appended,
 * so the output must be sector-aligned before every append. AFS entries record byte offsets and
 * sizes, while pack entries record only a sector count and the packing bits.
 */
#include "tools/lib/afs_write.h"

#include <cstring>

#include "tools/lib/melt_pack.h"

namespace {
void put32(std::vector<u8>& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
}  // namespace

// A size that is already whole stays as it is: 2048 stays 2048, 2049 becomes 4096, and empty stays
// empty.
void pad_sectors(std::vector<u8>& bytes) { bytes.resize((bytes.size() + 2047) / 2048 * 2048, 0); }

std::vector<u8> afs_build(const std::vector<std::optional<std::vector<u8>>>& files) {
    std::vector<u8> out(8 + 8 * files.size() + 8, 0);
    std::memcpy(out.data(), "AFS\0", 4);
    put32(out, 4, u32(files.size()));
    pad_sectors(out);
    for (std::size_t i = 0; i < files.size(); i++) {
        if (!files[i]) continue;
        u32 at = u32(out.size());
        put32(out, 8 + 8 * i, at);
        put32(out, 12 + 8 * i, u32(files[i]->size()));
        out.insert(out.end(), files[i]->begin(), files[i]->end());
        pad_sectors(out);
    }
    return out;
}

std::vector<u8> pack_stored(const PackEntry& e) {
    std::vector<u8> s;
    switch (e.packing) {
        case Packing::none: s = e.data; break;
        case Packing::meltw:
        // both is packed by the same call as meltw; only the header bits set in pack_build tell
        // them apart.
        case Packing::both: s = melt_pack_w(e.data.data(), e.data.size()); break;
        case Packing::meltl: s = melt_pack_l(e.data.data(), e.data.size()); break;
    }
    pad_sectors(s);
    return s;
}

bool pack_build(const std::vector<PackEntry>& entries, std::vector<u8>* out, std::string* err) {
    // The count and 511 words take 4 + 4 * 511 = 2,048 bytes, exactly the header sector.
    if (entries.size() > 511) {
        *err = "a pack holds at most 511 entries";
        return false;
    }
    out->assign(2048, 0);
    put32(*out, 0, u32(entries.size()));
    for (std::size_t i = 0; i < entries.size(); i++) {
        if (entries[i].empty) continue;
        std::vector<u8> s = pack_stored(entries[i]);
        u32 sectors = u32(s.size() / 2048);
        if (sectors == 0) continue;   // nothing stored: an empty entry
        // The top two bits of the word hold the packing, which leaves 30 for the sector count.
        if (sectors > 0x3fffffff) {
            *err = "pack entry " + std::to_string(i) + " is too large";
            return false;
        }
        u32 bits = entries[i].packing == Packing::meltw  ? 0x40000000u
                   : entries[i].packing == Packing::meltl ? 0x80000000u
                   : entries[i].packing == Packing::both  ? 0xc0000000u
                                                          : 0;
        put32(*out, 4 + 4 * i, sectors | bits);
        out->insert(out->end(), s.begin(), s.end());
    }
    return true;
}
