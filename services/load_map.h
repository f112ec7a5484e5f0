// The fixed load regions of main memory: where every loader places its files.
//
// The regions lie between the program's own records (below 0xB52000) and the
// font's glyph images (0x1F00000). Many addresses are reused by different
// scenes (the 2D scratch area at 0xC13800 holds the menu pictures in the
// menus and the stage textures in a battle), so each region names the scenes
// in which it holds its data; two regions that share a scene must not
// overlap, which is checked at compile time. A region that holds its data in
// every scene (the effect models, the hit data) has every scene bit.
//
// A load into a region may fill it up to its end: `load_region_end` gives the
// end for a destination address, and the loaders refuse (with a message) a
// file that would run past it.
#pragma once
#include <cstddef>
#include <iterator>

#include "platform/types.h"

constexpr u32 kLoadMapBegin = 0x00B52000;
constexpr u32 kLoadMapEnd = 0x01F00000;   // the font's glyph images lie above

// Scenes in which a region holds its data.
enum : u32 {
    LS_BOOT = 1u << 0,        // start-up and the boot steps
    LS_MENU = 1u << 1,        // main menu, options, selection screens, free-battle menu, card screens
    LS_BATTLE = 1u << 2,      // a battle (every mode), its result and ranking overlays
    LS_STANDBY = 1u << 3,     // stand-by and sortie scenes
    LS_OPENING = 1u << 4,     // opening and title
    LS_CAMPAIGN = 1u << 5,    // campaign map, mission, briefing and result screens
    LS_ENDING = 1u << 6,      // endings
    LS_RANKING = 1u << 7,     // the ranking scene
    LS_ALWAYS = 0xFFu,
};

struct LoadRegion {
    const char* name;
    u32 start;
    u32 end;       // first byte past the region
    u32 scenes;    // LS_* bits
};

// ---- unit models and motions ----------------------------------------------------------
inline constexpr LoadRegion kLoadRegionsUnits[] = {
    {"unit models", 0x00F55800, 0x013F9800, LS_BATTLE | LS_STANDBY},
};

// ---- menu, demo and campaign scenes ----------------------------------------------------
inline constexpr LoadRegion kLoadRegionsScenes[] = {
    {"now-loading picture", 0x00B52000, 0x00B88000, LS_ALWAYS},
    // The shared CLUT areas' staging buffers (engine/vram.h) follow it.
    {"CLUT staging", 0x00B88000, 0x00BA8000, LS_ALWAYS},
    {"licensee logo pack", 0x00C13800, 0x00C53800, LS_BOOT},
    {"50/60 Hz test picture", 0x00C53800, 0x00C93800, LS_BOOT},
};

// ---- battle stage, enemies, effects, cockpit; start-up data ----------------------------
inline constexpr LoadRegion kLoadRegionsBattle[] = {
    {"effect models", 0x00BA8000, 0x00BBE800, LS_ALWAYS},
};

// ---- shared staging ----------------------------------------------------------------------
inline constexpr LoadRegion kLoadRegionsStaging[] = {
    {"packed-data staging", 0x00D93800, 0x00E73800, LS_ALWAYS},
};

namespace load_map_detail {
template <std::size_t A, std::size_t B>
constexpr bool disjoint(const LoadRegion (&a)[A], const LoadRegion (&b)[B], bool same) {
    for (std::size_t i = 0; i < A; i++) {
        const LoadRegion& r = a[i];
        if (r.start < kLoadMapBegin || r.end > kLoadMapEnd || r.start >= r.end) return false;
        for (std::size_t j = same ? i + 1 : 0; j < B; j++) {
            const LoadRegion& s = b[j];
            if ((r.scenes & s.scenes) != 0 && r.start < s.end && s.start < r.end) return false;
        }
    }
    return true;
}
}  // namespace load_map_detail

constexpr bool load_regions_disjoint() {
    using load_map_detail::disjoint;
    return disjoint(kLoadRegionsUnits, kLoadRegionsUnits, true) &&
           disjoint(kLoadRegionsUnits, kLoadRegionsScenes, false) &&
           disjoint(kLoadRegionsUnits, kLoadRegionsBattle, false) &&
           disjoint(kLoadRegionsUnits, kLoadRegionsStaging, false) &&
           disjoint(kLoadRegionsScenes, kLoadRegionsScenes, true) &&
           disjoint(kLoadRegionsScenes, kLoadRegionsBattle, false) &&
           disjoint(kLoadRegionsScenes, kLoadRegionsStaging, false) &&
           disjoint(kLoadRegionsBattle, kLoadRegionsBattle, true) &&
           disjoint(kLoadRegionsBattle, kLoadRegionsStaging, false) &&
           disjoint(kLoadRegionsStaging, kLoadRegionsStaging, true);
}
static_assert(load_regions_disjoint(), "two load regions of one scene overlap");

// The end of the room a load to dst may fill: the largest end among the
// regions that contain dst (0 when dst lies in no region).
constexpr u32 load_region_end(u32 dst) {
    u32 end = 0;
    auto scan = [&](const LoadRegion* r, std::size_t n) {
        for (std::size_t i = 0; i < n; i++)
            if (dst >= r[i].start && dst < r[i].end && r[i].end > end) end = r[i].end;
    };
    scan(kLoadRegionsUnits, std::size(kLoadRegionsUnits));
    scan(kLoadRegionsScenes, std::size(kLoadRegionsScenes));
    scan(kLoadRegionsBattle, std::size(kLoadRegionsBattle));
    scan(kLoadRegionsStaging, std::size(kLoadRegionsStaging));
    return end;
}
