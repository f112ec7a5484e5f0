// Writers of the disc's containers: AFS archives and pack files.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

// Pads bytes with zeros up to a whole number of 2,048-byte sectors.
void pad_sectors(std::vector<u8>& bytes);

// An AFS archive: "AFS\0", the file count, one {offset, size} pair per file,
// then an empty name-table pair; files start on 2,048-byte boundaries and are
// padded to whole sectors. A file without a value is an empty entry (offset 0).
std::vector<u8> afs_build(const std::vector<std::optional<std::vector<u8>>>& files);

enum class Packing { none, meltw, meltl, both };

struct PackEntry {
    std::vector<u8> data;     // the entry as the program sees it after loading
    Packing packing = Packing::none;
    bool empty = false;       // an empty entry (word 0)
};

// A pack file: the 2,048-byte header (count and one word per entry), then the
// entries' stored data in whole sectors. Refuses (returns false) more than 511
// entries or a stored entry too large for its word.
bool pack_build(const std::vector<PackEntry>& entries, std::vector<u8>* out, std::string* err);

// The stored form of one entry (packed when asked, padded to sectors).
std::vector<u8> pack_stored(const PackEntry& e);
