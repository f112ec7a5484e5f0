// Where the records that the DMA hardware can reach live in console memory.
//
// Main memory below 0x100000 is left unused (address 0 must never name a
// record). The program's own records sit between 0x100000 and the first fixed
// load region at 0xB52000; each area below has a window so that the parts of
// the engine grow without moving each other. The fixed load regions of the
// loaders are listed with the loaders.
#pragma once
#include "platform/types.h"

struct EeRegion {
    const char* name;
    u32 addr;
    u32 size;
};

// ---- fixed records -----------------------------------------------------------
constexpr u32 EE_PS2_SYSTEM_WORK = 0x00100000;   // Ps2_system_work, 84,080 bytes
constexpr u32 EE_PS2_STAGE_WORK = 0x00118000;    // Ps2_stage_work, 5 x 85,920 bytes

// ---- windows for the engine's areas (each area places its records inside) ------
constexpr u32 EE_WIN_ENGINE = 0x00190000;        // start-up, tasks, system records
constexpr u32 EE_WIN_DMA = 0x00200000;           // DMA queues, ordering tables, primitive buffers, GS lists
constexpr u32 EE_WIN_TEXTURE = 0x00400000;       // textures, VRAM manager, fonts
constexpr u32 EE_WIN_MODEL = 0x00500000;         // model drawing, VU1 programs, unit model records
constexpr u32 EE_WIN_IPU = 0x00600000;           // picture decoding
constexpr u32 EE_WIN_SOUND = 0x00680000;         // sound-driver buffers
constexpr u32 EE_WIN_LOADERS = 0x00700000;       // loaders' staging and tables
constexpr u32 EE_WIN_CARD = 0x00800000;          // save image, card buffers, keyboard
constexpr u32 EE_WIN_INPUT_DISC = 0x00880000;    // pads, archive reads
constexpr u32 EE_WIN_GAME = 0x00900000;          // world, units, effects, battle, front end, demos
constexpr u32 EE_WIN_END = 0x00B52000;           // first fixed load region

inline constexpr EeRegion kEeRegions[] = {
    {"Ps2_system_work", EE_PS2_SYSTEM_WORK, 84080},
    {"Ps2_stage_work", EE_PS2_STAGE_WORK, 5 * 85920},
    {"engine window", EE_WIN_ENGINE, EE_WIN_DMA - EE_WIN_ENGINE},
    {"DMA window", EE_WIN_DMA, EE_WIN_TEXTURE - EE_WIN_DMA},
    {"texture window", EE_WIN_TEXTURE, EE_WIN_MODEL - EE_WIN_TEXTURE},
    {"model window", EE_WIN_MODEL, EE_WIN_IPU - EE_WIN_MODEL},
    {"IPU window", EE_WIN_IPU, EE_WIN_SOUND - EE_WIN_IPU},
    {"sound window", EE_WIN_SOUND, EE_WIN_LOADERS - EE_WIN_SOUND},
    {"loaders window", EE_WIN_LOADERS, EE_WIN_CARD - EE_WIN_LOADERS},
    {"card window", EE_WIN_CARD, EE_WIN_INPUT_DISC - EE_WIN_CARD},
    {"input and disc window", EE_WIN_INPUT_DISC, EE_WIN_GAME - EE_WIN_INPUT_DISC},
    {"game window", EE_WIN_GAME, EE_WIN_END - EE_WIN_GAME},
};

constexpr bool ee_regions_disjoint() {
    constexpr auto n = sizeof(kEeRegions) / sizeof(kEeRegions[0]);
    for (std::size_t i = 0; i < n; i++) {
        if (kEeRegions[i].addr < 0x100000 || kEeRegions[i].addr + kEeRegions[i].size > EE_WIN_END) return false;
        for (std::size_t j = i + 1; j < n; j++) {
            const auto& a = kEeRegions[i];
            const auto& b = kEeRegions[j];
            if (a.addr < b.addr + b.size && b.addr < a.addr + a.size) return false;
        }
    }
    return true;
}
static_assert(ee_regions_disjoint(), "console-memory regions overlap");

// The font's two glyph cache images (1 MB) lie above the fixed load regions,
// at the top of main memory; nothing else uses that megabyte.
constexpr u32 EE_FONT_IMAGE = 0x01F00000;
constexpr u32 EE_FONT_IMAGE_SIZE = 0x00100000;
static_assert(EE_FONT_IMAGE >= 0x01E80000 && EE_FONT_IMAGE + EE_FONT_IMAGE_SIZE <= 0x02000000);

// Records placed inside a window are listed where they are defined, with a
// static_assert that they stay inside it:
#define EE_PLACE(window_begin, window_end, addr, size) \
    static_assert((addr) >= (window_begin) && (addr) + (size) <= (window_end), "record outside its window")
