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
// file that would run past it. The loads do not say which scene they belong
// to, so the room at an address is that of the largest region holding it in
// any scene. A load thus never leaves the map and never reaches a region kept
// in every scene (those overlap no other region), but within one scene it may
// run into a neighbouring region that another scene's region spans.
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
// Unit packs: entries 1 and 2 (models) of each slot's pack one behind the
// other from the model region, entry 0 (textures) from the texture region.
// In the stand-by scenes the motions take the top of the model region.
inline constexpr LoadRegion kLoadRegionsUnits[] = {
    {"unit models", 0x00F55800, 0x013F9800, LS_BATTLE},
    {"unit models of the stand-by scenes", 0x00F55800, 0x01369800, LS_STANDBY},
    {"stand-by motions", 0x01369800, 0x013F9800, LS_STANDBY},
    {"unit textures", 0x013F9800, 0x014B3800, LS_BATTLE | LS_STANDBY},
    {"battle motions", 0x014B3800, 0x016CF800, LS_BATTLE},
};

// ---- menu, demo and campaign scenes ----------------------------------------------------
// The 2D scratch area at 0xC13800 is reused by every 2D screen: what one screen
// loads there is in VRAM before the next screen loads over it. The campaign,
// menu and opening keep further data above 0xF55800 while their screens run.
// At start-up the licensee logo (0xC13800) and the 50/60 Hz test picture
// (0xC53800) lie in the start-up region of the basic textures, and the font
// pack's entry 0 in the font data's region.
inline constexpr u32 kSceneScratch = 0x00C13800;      // 2D scratch area
inline constexpr u32 kSceneScratchEnd = 0x00C93800;
inline constexpr u32 kSceneScratch2 = 0x00F55800;     // second scratch area
inline constexpr LoadRegion kLoadRegionsScenes[] = {
    {"now-loading picture", 0x00B52000, 0x00B88000, LS_ALWAYS},
    // The shared CLUT areas' staging buffers (engine/vram.h) follow it.
    {"CLUT staging", 0x00B88000, 0x00BA8000, LS_ALWAYS},
    {"50/60 Hz test picture", 0x00C53800, 0x00C93800, LS_BOOT},
    // the 2D screens
    {"2D scratch area", kSceneScratch, kSceneScratchEnd, LS_MENU | LS_OPENING | LS_CAMPAIGN | LS_RANKING},
    {"language menu picture", 0x00C93800, 0x00CD3800, LS_MENU},
    {"font pack entry 2", 0x01C00000, 0x01C40000, LS_MENU | LS_CAMPAIGN},
    // selection screens and the free-battle menu
    {"stage select picture, free-battle pack", kSceneScratch2, 0x01068000, LS_MENU},
    {"free-battle pack entry 1", 0x01068000, 0x010E2000, LS_MENU},
    {"unit select picture", 0x010E2000, 0x0124D800, LS_MENU},
    {"unit select models", 0x0124D800, 0x015AD000, LS_MENU},
    {"team select pictures", 0x015AE800, 0x015F0800, LS_MENU},
    {"side select pictures", 0x015F0800, 0x01670800, LS_MENU},
    // campaign screens
    {"campaign pack entry 1, campaign opening pack", kSceneScratch2, 0x010C1800, LS_CAMPAIGN},
    {"campaign pack entry 2", 0x010C1800, 0x01161800, LS_CAMPAIGN},
    {"campaign mission pictures", 0x01161800, 0x011E9800, LS_CAMPAIGN},
    {"campaign pack entry 3", 0x011E9800, 0x0145D800, LS_CAMPAIGN},
    {"campaign pack entry 4", 0x0145D800, 0x014DD800, LS_CAMPAIGN},
    // opening and title
    {"opening caption", kSceneScratch2, 0x00F95800, LS_OPENING},
    {"opening picture 1", 0x00F95800, 0x00FD5800, LS_OPENING},
    {"opening picture 2", 0x00FD5800, 0x00FE5800, LS_OPENING},
    {"title texture pack", 0x00FE5800, 0x01085800, LS_OPENING},
    {"title mech model", 0x01085800, 0x01195800, LS_OPENING},
    {"title mech textures", 0x01195800, 0x01215800, LS_OPENING},
    {"title mech motion", 0x01215800, 0x01235800, LS_OPENING},
    {"opening mech model", 0x01235800, 0x012B5800, LS_OPENING},
    {"opening mech textures", 0x012B5800, 0x01329800, LS_OPENING},
    {"opening mech motion", 0x01329800, 0x01369800, LS_OPENING},
    {"opening set piece 0 model", 0x01369800, 0x013A9800, LS_OPENING},
    {"opening set piece 0 textures", 0x013A9800, 0x01469800, LS_OPENING},
    {"opening set piece 1 model", 0x01469800, 0x014A9800, LS_OPENING},
    {"opening set piece 1 textures", 0x014A9800, 0x01569800, LS_OPENING},
    {"opening set piece 2 model", 0x01569800, 0x015A9800, LS_OPENING},
    {"opening set piece 2 textures", 0x015A9800, 0x015E9800, LS_OPENING},
    // stand-by and sortie scenes (the non-campaign ending loads its set pieces the same way)
    {"sortie set piece models", 0x01BBCC00, 0x01C42C00, LS_STANDBY | LS_ENDING},
    {"sortie set piece textures", 0x01C42C00, 0x01D2AC00, LS_STANDBY | LS_ENDING},
    {"demo floor data", 0x01D2AC00, 0x01D5EC00, LS_STANDBY | LS_OPENING | LS_ENDING},
    {"stand-by faces", 0x01D62C00, 0x01D90800, LS_STANDBY},
    {"sortie picture decoding block", 0x01D90800, 0x01E14C40, LS_STANDBY},
    {"sortie picture stream", 0x01E14C40, 0x01EA4C40, LS_STANDBY},
    // endings
    {"ending set piece model", kSceneScratch2, 0x00F5E800, LS_ENDING},
    {"ending set piece textures", 0x00F5E800, 0x00FDE800, LS_ENDING},
    {"campaign ending picture", 0x01210800, 0x01250800, LS_ENDING},
    {"campaign ending slide pictures", 0x01780000, 0x01A0A000, LS_ENDING},
    {"ending model 1", 0x01D5EC00, 0x01E3CC00, LS_ENDING},
    {"ending model 2", 0x01E3CC00, 0x01E40C00, LS_ENDING},
    {"ending model 1 textures", 0x01E40C00, 0x01E70C00, LS_ENDING},
    {"ending model 2 textures", 0x01E70C00, 0x01E7CC00, LS_ENDING},
    {"ending picture", 0x01E7CC00, 0x01EFCC00, LS_ENDING},
};

// ---- battle stage, enemies, effects, cockpit; start-up data ----------------------------
// The start-up data (effects, hit data, font, the basic textures and the
// common sound pack, which are uploaded at once) and the battle's assets. The
// unit sound packs are staged behind the faces in every scene that loads them.
inline constexpr LoadRegion kLoadRegionsBattle[] = {
    {"effect models", 0x00BA8000, 0x00BBE800, LS_ALWAYS},
    {"effect textures", 0x00BBE800, 0x00C13800, LS_ALWAYS},
    // The basic textures and the common sound pack are uploaded at once; the
    // licensee logo is read there later in the boot.
    {"basic textures, common sound pack, licensee logo", 0x00C13800, 0x00C53800, LS_BOOT},
    {"language basic picture", 0x00CD3800, 0x00D93800, LS_BOOT},
    {"stage textures and the win-condition picture", 0x00C13800, 0x00D93800, LS_BATTLE},
    {"collision data", 0x00E73800, 0x00F1B800, LS_ALWAYS},
    {"attack data", 0x00F1B800, 0x00F35800, LS_ALWAYS},
    {"font data", 0x00F35800, 0x00F55800, LS_ALWAYS},
    {"enemy models", 0x016CF800, 0x01735800, LS_BATTLE | LS_STANDBY},
    {"enemy textures", 0x01735800, 0x0176D800, LS_BATTLE | LS_STANDBY},
    {"weapon icons", 0x0176D800, 0x01772800, LS_BATTLE},
    {"stage models", 0x01772800, 0x01842800, LS_BATTLE},
    {"stage floor data", 0x01842800, 0x018C2800, LS_BATTLE},
    {"stage picture control block", 0x018C2800, 0x01946C40, LS_BATTLE},
    {"stage picture stream", 0x01946C40, 0x019DA800, LS_BATTLE},
    {"cockpit textures", 0x019DA800, 0x01A22800, LS_BATTLE},
    {"cockpit data", 0x01A22800, 0x01A54800, LS_BATTLE},
    {"result unit pictures", 0x01A54800, 0x01A65C00, LS_BATTLE},
    {"pilot faces", 0x01A65C00, 0x01AC8C00, LS_BATTLE},
    {"unit sound packs", 0x01AC8C00, 0x01BBCC00, LS_MENU | LS_OPENING | LS_STANDBY | LS_BATTLE | LS_CAMPAIGN},
    {"enemy motion of the stand-by scenes", 0x01D5EC00, 0x01D62C00, LS_STANDBY},
};

// ---- shared staging ----------------------------------------------------------------------
inline constexpr LoadRegion kLoadRegionsStaging[] = {
    {"packed-data staging", 0x00D93800, 0x00E73800, LS_ALWAYS},
};

// ---- the memory card's icon files ---------------------------------------------------------
// The icon pack is read straight into the card buffers (services/save_image.h),
// below the load map: the icon description, then the icon file.
inline constexpr LoadRegion kLoadRegionsCard[] = {
    {"card icon description", 0x00808C00, 0x00809400, LS_ALWAYS},
    {"card icon file", 0x0080A000, 0x00826000, LS_ALWAYS},
};
static_assert(kLoadRegionsCard[0].end <= kLoadRegionsCard[1].start && kLoadRegionsCard[1].end <= kLoadMapBegin);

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

// The region a load to dst may fill: among the regions that contain dst, the
// one that reaches furthest (null when dst lies in no region).
constexpr const LoadRegion* load_region_at(u32 dst) {
    const LoadRegion* best = nullptr;
    auto scan = [&](const LoadRegion* r, std::size_t n) {
        for (std::size_t i = 0; i < n; i++)
            if (dst >= r[i].start && dst < r[i].end && (!best || r[i].end > best->end)) best = &r[i];
    };
    scan(kLoadRegionsUnits, std::size(kLoadRegionsUnits));
    scan(kLoadRegionsScenes, std::size(kLoadRegionsScenes));
    scan(kLoadRegionsBattle, std::size(kLoadRegionsBattle));
    scan(kLoadRegionsStaging, std::size(kLoadRegionsStaging));
    scan(kLoadRegionsCard, std::size(kLoadRegionsCard));
    return best;
}

// The end of the room a load to dst may fill (0 when dst lies in no region).
constexpr u32 load_region_end(u32 dst) {
    const LoadRegion* r = load_region_at(dst);
    return r ? r->end : 0;
}
