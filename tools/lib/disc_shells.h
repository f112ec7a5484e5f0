// The test disc's shell data: the hit shapes the shells register.
#pragma once
#include <vector>

#include "platform/types.h"

namespace kxtools {

// The shells' shape list of the mech collision blocks: group 3, lists 0 to 12.
constexpr int kHitShellLists = 13;
constexpr u8 kHitIdShell = 30;
constexpr float kHitShellRadius = 2.0f;
// Lists 3 and 4 (the rocket of type 0x00, the missiles of type 0x04, the
// cracker fragments) also hold a damage sphere of the same radius.
constexpr u8 kHitIdShellBody = 31;

// The collision blocks with every mech block's group 3 lists 0 to 12 holding
// one attack sphere at the shell's head, lists 3 and 4 a damage sphere too.
std::vector<u8> shell_hit_lists(std::vector<u8> blocks);

}  // namespace kxtools
