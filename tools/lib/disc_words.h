// The words the test disc's pictures give the things the game only names by
// number: unit types, weapons, stages, map points and the two factions.
// Short English words of ours; the unit names fit the narrowest cells that
// show them (five letters), the weapon names seven.
#pragma once
#include <string>

namespace kxtools {

// Unit type t (0 to 40; 33 is shown as 21); other numbers a dash.
std::string unit_name(int type);
// Weapon picture or name i of a list (any i: the list repeats).
std::string weapon_name(int i);
// Stage s of the stage lists (0 to 22; 23 the random choice).
std::string stage_name(int stage);
// Map point p of the campaign map (0 to 24).
std::string point_name(int point);
// Faction 0 or 1.
std::string faction_name(int faction);

}  // namespace kxtools
