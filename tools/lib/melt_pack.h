// Packers for the program's two packings (the unpackers are in services/melt.h).
//
// Both find repeats with a hash chain over pairs of units and emit the longest
// match found (greedy); Meltw also uses its zero-fill command for runs of zero
// units. Input whose size is not a whole number of units is padded with zero
// bytes. The streams end with the end command and are not padded to sectors
// (the pack and archive writers do that).
#pragma once
#include <cstddef>
#include <vector>

#include "platform/types.h"

std::vector<u8> melt_pack_w(const u8* data, std::size_t size);
std::vector<u8> melt_pack_l(const u8* data, std::size_t size);
