// The demos' model records that the scene loaders fill: the set-piece table
// `SortieModelTbl` with its four loaded records `SortieMdlTbl`, the ending
// model set `EndingMdlTbl`, and the unit entries of the coming battle
// (`AppDemoWork`) that the briefing shows.
//
// The model tables and records live in console memory: object records bind a
// table row by its console address, and part lists name model info records
// and part records the same way.
#pragma once
#include <cstddef>

#include "engine/model.h"
#include "platform/memory.h"
#include "platform/types.h"
#include "services/scene_places.h"
#include "services/unit_model.h"
#include "unit/pl_appear.h"

// ---- set pieces ---------------------------------------------------------------------
constexpr int kSortieKinds = 14;        // set-piece kinds 0 to 13
constexpr int kSortieRecords = 4;
constexpr int kSortieParts = 16;
constexpr int kSortieTextures = 16;

// One loaded set piece (4,256 bytes).
struct SortieMdlRec {
    s16 flag;                          // +0x000 1 when the record is to be set up
    s16 kind;                          // +0x002 set-piece kind (row of SortieModelTbl)
    u32 model;                         // +0x004 the container
    u32 texture;                       // +0x008 its texture pack
    u32 _00c;
    PmfPart parts[kSortieParts];       // +0x010
    u32 tex[kSortieTextures];          // +0xf10 texture records (console addresses)
    u32 list_top;                      // +0xf50 the part-list header: list 0
    u32 list[kSortieParts];            // +0xf54 model info records; -1 past the part count
    u8 _f94[12];
    ModelInfo info[kSortieParts];      // +0xfa0
};
static_assert(sizeof(SortieMdlRec) == 4256);
static_assert(offsetof(SortieMdlRec, parts) == 0x10);
static_assert(offsetof(SortieMdlRec, tex) == 0xf10);
static_assert(offsetof(SortieMdlRec, info) == 0xfa0);

// One row per set-piece kind (the row's slot word holds the SortieMdlTbl record).
inline MdlTblEntry* SortieModelTbl() { return ee_as<MdlTblEntry>(EE_SORTIE_MODEL_TBL); }
inline SortieMdlRec* SortieMdlTbl() { return ee_as<SortieMdlRec>(EE_SORTIE_MDL_TBL); }
// Writes the table's rows afresh: no bindings, the end row after kind 13.
void sortie_model_tbl_clr();

// ---- the ending model set -------------------------------------------------------------
constexpr int kEndingParts = 18;        // model 1 from part record 0, model 2 from part record 9
constexpr int kEndingModelParts = 9;    // part records per model
constexpr int kEndingList = 17;
constexpr int kEndingTextures = 12;     // texture set 7
constexpr int kEndingTexModel1 = 0;     // model 1's pictures from word 0 ...
constexpr int kEndingTexModel2 = 6;     // ... model 2's from word 6 ...
constexpr int kEndingPictureWord = 11;  // ... and the ending's 2D picture in word 11

struct EndingMdlRec {
    PmfPart parts[kEndingParts];
    u32 tex[kEndingTextures];          // texture records (console addresses)
    u32 list_top[2];                   // list 0: the 17 parts; list 1: none
    u32 list[kEndingList];
    u32 _pad;
    ModelInfo info[kEndingList];
};
static_assert(sizeof(EndingMdlRec) == 4720);
static_assert(offsetof(EndingMdlRec, info) % 16 == 0);

inline EndingMdlRec* EndingMdlTbl() { return ee_as<EndingMdlRec>(EE_ENDING_MDL_TBL); }

// The unit entries of the coming battle (AppDemoWork) are in unit/pl_appear.h.
