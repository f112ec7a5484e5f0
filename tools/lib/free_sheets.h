// The free-battle pack's pictures (file 769): the common sheet with a
// labelled cell at every rectangle the free-battle panels draw from it, the
// unit portraits of the texture table, and one backdrop per stage picture
// index, so that a wrong rectangle or a wrong picture shows in a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxtools {

// Entry 0: the common sheet (word 0) and the portraits (words 1 to 46), as
// one TIM2 pack.
std::vector<std::uint8_t> free_pictures_pack(std::uint32_t tag);
// Entry 1: the backdrops (256 x 176) by stage number, as one pack of at most
// `room` bytes: the entry's load area holds those of stages 0 to 19; the
// later stages and the random entry (23) have none on the test disc.
std::vector<std::uint8_t> free_backdrops_pack(std::uint32_t tag, std::size_t room);

}  // namespace kxtools
