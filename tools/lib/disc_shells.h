// The test disc's shell data: the hit shapes the shells register.
#pragma once
#include <vector>

#include "platform/types.h"

namespace kxtools {

// The shells' shape list of the mech collision blocks: group 3, lists 0 to 12.
constexpr int kHitShellLists = 13;
constexpr u8 kHitIdShell = 30;
constexpr float kHitShellRadius = 2.0f;
// The rockets and missiles that other shots can bring down also hold a
// damage sphere of the same radius: list 3 of types 0x00 and 0x13 (their
// rockets), list 4 of types 0x04 and 0x05 (the missiles of 0x04, the rocket
// of 0x05). The cracker's lists hold none: its fragments, born together,
// would hit one another.
constexpr u8 kHitIdShellBody = 31;

// The collision blocks with every mech block's group 3 lists 0 to 12 holding
// one attack sphere at the shell's head, the rockets' and missiles' lists a
// damage sphere too.
std::vector<u8> shell_hit_lists(std::vector<u8> blocks);

// The boss shells' group-0 lists on the Brontar block 0x15 (0x2f the sub
// missile, 44 the mouth beam's probe, 55 the layered shot) and the battleship
// blocks 0x17 and 0x18 (those and 0x2d the turret's sub missile, 62 the bay
// bomb, 71 the tube rocket, 72 and 73 their blasts): an attack sphere (id 33,
// radius 3; the blasts' id 34, radius 4), the shells that other shots can
// bring down a damage sphere too (id 35). Group 0's lists past 16 lie over
// the tables of groups 1 to 3, unused there at these numbers.
constexpr u8 kHitIdBossShell = 33, kHitIdBossBlast = 34, kHitIdBossBody = 35;
// The Brontar block's lists 0x22 and 0x29: the damage sphere (id 35) of the
// orbiting pods and of the detachable parts.
constexpr int kHitListOrbitPod = 0x22, kHitListPart = 0x29;
// The Brontar block's lists 61 (the drifting electric net: damage sphere id
// 240) and 58 (the electric net's strike: attack sphere id 239, attack row 7).
constexpr int kHitListNetDrift = 61, kHitListNetStrike = 58;
constexpr u8 kHitIdNetStrike = 239, kHitIdNetBody = 240;
std::vector<u8> boss_shell_hit_lists(std::vector<u8> blocks);

// The shells the Brontars and the small enemies fire register group-0 lists
// of their root's block (0x15, 0x16). Which rows each fires, by family
// (1 beam, 2 bullets, 3 cannon shell, 0x1d missile; the space shell 0x0d
// takes the same rows from its own tables):
struct ShellRows {
    u8 family;
    s16 first, last;
};
const std::vector<ShellRows>& brontar_shell_rows();
const std::vector<ShellRows>& enemy_shell_rows();
// The group-0 lists those rows name (ground and space tables; missile rows
// that register through group 3 left out), each once.
std::vector<int> shell_rows_lists(const std::vector<ShellRows>& rows);
// Every such list still empty gets an attack sphere: in block 0x15 the boss
// shells' (id 33), in block 0x16 the mechs' shell sphere (id 30). Lists that
// already hold shapes keep them.
std::vector<u8> unit_shell_hit_lists(std::vector<u8> blocks);

// One shape row of a collision block (80 bytes): a sphere on its object's own
// matrix, lasting for good, of `kind` (1 attack, 2 damage), hit row `hit_row`
// and the given radius.
void write_lasting_sphere(u8* row, u8 kind, u8 hit_row, float radius);

// The sabers' melee lists: every collision-group-1 list a saber type of the
// block's mech names for a melee motion (ground and space tables) that is
// still empty gets the blade: one attack sphere (id 250, attack row 1) on the
// saber's own matrix from the hilt to the tip, live from the start of the
// motion that registers it. A block whose group-1 table holds 16 lists has it
// moved to 0x4000 (64 lists) first.
constexpr u8 kHitIdBlade = 250;
constexpr u8 kHitBladeRow = 1;
constexpr float kHitBladeWidth = 1.5f;
std::vector<u8> saber_hit_lists(std::vector<u8> blocks);

}  // namespace kxtools
