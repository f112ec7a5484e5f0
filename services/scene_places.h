// Where the records of the scene loaders live in console memory: the part
// records, model info records and texture records that texture words, model
// table bindings and the DMA hardware name by their console addresses.
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

constexpr u32 EE_SCENE_WIN = EE_WIN_LOADERS + 0x80000;
constexpr u32 EE_SCENE_WIN_END = EE_WIN_LOADERS + 0x100000;

constexpr u32 EE_SORTIE_MODEL_TBL = EE_SCENE_WIN + 0x0000;    // 15 rows of 32 bytes
constexpr u32 EE_SORTIE_MDL_TBL = EE_SCENE_WIN + 0x0200;      // 4 records of 4,256 bytes
constexpr u32 EE_ENDING_MDL_TBL = EE_SCENE_WIN + 0x4600;      // 4,720 bytes
constexpr u32 EE_SELECT_WORK = EE_SCENE_WIN + 0x6000;         // 5,120 bytes
constexpr u32 EE_FREE_WORK = EE_SCENE_WIN + 0x8000;           // under 1 KB
constexpr u32 EE_BRISVAL_TEX_DATA = EE_SCENE_WIN + 0x9000;    // 84 texture records
constexpr u32 EE_OPENING_TEX_DATA = EE_SCENE_WIN + 0xA800;    // 14 texture records
constexpr u32 EE_OPENING_TEXTURE = EE_SCENE_WIN + 0xAC00;     // 14 texture words (the title mech's
                                                              // model row names words 9 to 13)
constexpr u32 EE_TITLE_MDL_DATA = EE_SCENE_WIN + 0xAD00;      // the title logo's nine quads (1,728 bytes)
constexpr u32 EE_CAMPAIGN_RING = EE_SCENE_WIN + 0xB400;       // the map's ring model, 34 vertices
constexpr u32 EE_GARAGE_MODELS = EE_SCENE_WIN + 0xB900;       // the garage's 22 unit and 20 weapon models
constexpr u32 kGarageModelBytes = 22 * 8 * 48 + 20 * 4 * 48;

EE_PLACE(EE_SCENE_WIN, EE_SCENE_WIN_END, EE_SORTIE_MODEL_TBL, 15 * 32);
EE_PLACE(EE_SCENE_WIN, EE_SORTIE_MDL_TBL, EE_SORTIE_MODEL_TBL, 15 * 32);
EE_PLACE(EE_SCENE_WIN, EE_ENDING_MDL_TBL, EE_SORTIE_MDL_TBL, 4 * 4256);
EE_PLACE(EE_SCENE_WIN, EE_SELECT_WORK, EE_ENDING_MDL_TBL, 4720);
EE_PLACE(EE_SCENE_WIN, EE_FREE_WORK, EE_SELECT_WORK, 5120);
EE_PLACE(EE_SCENE_WIN, EE_BRISVAL_TEX_DATA, EE_FREE_WORK, 1024);
EE_PLACE(EE_SCENE_WIN, EE_OPENING_TEX_DATA, EE_BRISVAL_TEX_DATA, 84 * 64);
EE_PLACE(EE_SCENE_WIN, EE_OPENING_TEXTURE, EE_OPENING_TEX_DATA, 14 * 64);
EE_PLACE(EE_SCENE_WIN, EE_TITLE_MDL_DATA, EE_OPENING_TEXTURE, 14 * 4);
EE_PLACE(EE_SCENE_WIN, EE_CAMPAIGN_RING, EE_TITLE_MDL_DATA, 9 * 4 * 48);
EE_PLACE(EE_SCENE_WIN, EE_GARAGE_MODELS, EE_CAMPAIGN_RING, 34 * 32);
EE_PLACE(EE_SCENE_WIN, EE_SCENE_WIN_END, EE_GARAGE_MODELS, kGarageModelBytes);
