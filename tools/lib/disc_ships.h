// The battleships' shells on the test disc: every group-0 hit list that a
// row the ships fire registers in the battleship collision blocks (0x17,
// 0x18) gets the boss shells' lasting attack sphere (id 33, radius 3,
// attack row 7) unless it already holds shapes (docs/disc.md).
#pragma once
#include <vector>

#include "platform/types.h"

namespace kxtools {

// The hit lists of the rows the battleships fire (cannon rows 14 to 56, beam
// rows 0x50 to 0x5f and 0x8b to 0x9c, bullet rows 0x27 and 0x29 to 0x6e,
// missile rows 0 to 23 and 0x36 to 0x4d of both tables), each once.
std::vector<int> ship_shell_lists();
std::vector<u8> ship_shell_hit_lists(std::vector<u8> blocks);

}  // namespace kxtools
