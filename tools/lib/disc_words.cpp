/*
 * Turns numbers into short display words from fixed tables. The functions share no state and
 * differ in how they treat a number outside the table: a dash, a repeat of the list or a default
 * word.
 */
#include "tools/lib/disc_words.h"

namespace kxtools {

std::string unit_name(int type) {
    static const char* const kNames[41] = {
        "HAWK",  "LANCE", "ROOK",  "WOLF",  "BEAR",  "FORT",  "WASP",  "KITE",  "TALON", "VIPER", "OGRE",
        "PIKE",  "SABRE", "HALO",  "RAVEN", "BRUTE", "GHOST", "STORM", "FANG",  "AEGIS", "GUARD",
        "NOMAD", "COMET", "NOVA",  "ORBIT", "ZEST",  "FLARE", "PULSE", "ARROW", "DRIFT", "ORCA",
        "ECHO",  "SOLAR", "NOMAD",   // 33: drawn as type 21
        "LUNA",  "STAR",  "VEGA",  "ATLAS", "TITAN", "APEX",  "CREST"};
    // The bound must match the table's 41 entries, or the index runs past its end.
    return type >= 0 && type < 41 ? kNames[type] : "-";
}

std::string weapon_name(int i) {
    static const char* const kNames[19] = {"RIFLE",  "MGUN",    "BAZOOKA", "MISSILE", "SABRE",   "CANNON", "GRENADE",
                                           "SHIELD", "AXE",     "VULCAN",  "ROCKETS", "LANCE",   "FLAMER", "MINES",
                                           "SNIPER", "SHOTGUN", "HAMMER",  "LASER",   "BOMBS"};
    // C++ % keeps the sign of i, so 19 is added before the second %: i = -1 gives 18, BOMBS, and i
    // = 19 gives 0, RIFLE.
    return kNames[(i % 19 + 19) % 19];
}

std::string stage_name(int stage) {
    static const char* const kNames[24] = {
        "HARBOUR",   "DESERT BASE", "OLD CITY",   "CANYON",     "FOREST",    "SNOWFIELD", "RIVERSIDE", "FACTORY",
        "HIGHLANDS", "SEA FORT",    "RUINS",      "AIRFIELD",   "ORBIT GATE", "ASTEROIDS", "SPACE DOCK", "MOON BASE",
        "DEBRIS",    "VALLEY",      "SWAMP",      "MINES",      "ISLAND",     "CAPITAL",   "GORGE",     "RANDOM"};
    // Stage 23 and numbers outside the table both read RANDOM.
    return stage >= 0 && stage < 24 ? kNames[stage] : "RANDOM";
}

std::string point_name(int point) {
    static const char* const kNames[25] = {
        "NORTH GATE", "IRON RIDGE", "BLUE BAY",   "RED SANDS",  "OLD TOWN",   "WEST FORT",  "STONE PASS",
        "LAKESIDE",   "PINE WOOD",  "SALT FLATS", "EAST PORT",  "HILL CAMP",  "DRY RIVER",  "TWIN PEAKS",
        "COAST ROAD", "GREY MOOR",  "HIGH WALL",  "DEEP MINE",  "SUN VALLEY", "CLIFFSIDE",  "FAR ISLE",
        "ASH FIELD",  "CROSSROADS", "SKY PORT",   "CAPITAL"};
    return point >= 0 && point < 25 ? kNames[point] : "-";
}

// Only 1 gives OSTRUM; every other number gives AUREN.
std::string faction_name(int faction) { return faction == 1 ? "OSTRUM" : "AUREN"; }

}  // namespace kxtools
