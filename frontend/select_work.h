// The record of the selection screens (team, stage, name and unit select).
//
// It lives in console memory: its picture record and its model part records
// are named by console address (texture words, part lists).
#pragma once
#include <cstddef>

#include "engine/model.h"
#include "engine/vram.h"
#include "platform/memory.h"
#include "platform/types.h"
#include "services/scene_places.h"
#include "services/unit_model.h"

constexpr int kSelectModels = 19;
constexpr int kSelectTextures = 12;
constexpr int kSelectTeamTex = 0;       // texture list entries 0 to 2: the common pictures
constexpr int kSelectTeamTexCount = 3;
constexpr int kSelectSideTex = 3;       // entries 3 to 10: the lead side's pictures
constexpr int kSelectSideTexCount = 8;
constexpr int kSelectPictureTex = 11;   // entry 11: the picture record
constexpr u32 kSelectModelLoading = 0x80000000u;   // model mask: a model load is in flight

// Menu pad state of one pad, rebuilt every frame from its held word.
struct MenuPadRec {
    u16 cur, prev, pressed, released, repeat;
    u8 hold[16];
};
static_assert(sizeof(MenuPadRec) == 26);

struct SelectWorkRec {
    u8 step[4][2];                 // +0x000 step and sub-step per player slot
    s16 timer[4];                  // +0x008
    u8 decision[4];                // +0x010
    u8 unit_index[4];              // +0x014
    s8 decision_order[4];          // +0x018
    s8 side_cursor[4];             // +0x01c
    s8 unit_cursor[4][2];          // +0x020
    s8 weapon_cursor[4][2];        // +0x028
    s8 shown_type[4][2];           // +0x030
    s8 stage_cursor;               // +0x038
    s8 shown_stage;                // +0x039
    u8 caption_count;              // +0x03a
    u8 done_mask;                  // +0x03b
    u8 stage_chooser;              // +0x03c
    u8 decided_count;              // +0x03d
    u8 screen_phase;               // +0x03e
    u8 join_chain;                 // +0x03f
    MenuPadRec pad[2];             // +0x040
    u32 model_mask;                // +0x074 bit m: model m set up; bit 31: a load in flight
    u8 stage_pic_ready;            // +0x078
    u8 font_ready;                 // +0x079
    u8 unit_data_ready;            // +0x07a
    u8 free_choice[2];             // +0x07b
    u8 _07d[3];
    u32 unit_mask[4];              // +0x080
    u32 texture[kSelectTextures];  // +0x090 texture list (texture record console addresses)
    VramW picture;                 // +0x0c0 the screen's one large picture
    ModelInfo model[kSelectModels];     // +0x100 model handles
    PmfPart part[kSelectModels];        // +0x230 one part record per model
};
static_assert(sizeof(SelectWorkRec) == 5120);
static_assert(offsetof(SelectWorkRec, model_mask) == 0x74);
static_assert(offsetof(SelectWorkRec, texture) == 0x90);
static_assert(offsetof(SelectWorkRec, picture) == 0xc0);
static_assert(offsetof(SelectWorkRec, model) == 0x100);

inline SelectWorkRec* SelectWork() { return ee_as<SelectWorkRec>(EE_SELECT_WORK); }
