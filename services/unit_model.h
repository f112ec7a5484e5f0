// The unit model records (`PlMdlTbl`) and the 16-byte model info records
// through which the part lists of units, stage objects, effects and set
// pieces name a drawable part.
//
// The six model records live in console memory because their part records
// hold the VU1 chain addresses that the draw passes queue. A record's index
// 0 to 5 is its model number: it selects the put-record group of the draw
// passes and the vertex-motion record of the special unit draws.
#pragma once
#include <cstddef>

#include "engine/ee_map.h"
#include "engine/model.h"
#include "platform/memory.h"
#include "platform/types.h"

constexpr int kPlMdlRecords = 6;

// Flags byte of a model record.
enum : u8 {
    PLMDL_LOADED = 0x01,       // the record holds a loaded model
    PLMDL_SECOND = 0x02,       // the record holds a second model (pack entry 2)
};

// One model record (21,728 bytes). The model address is `model.info_a.model`,
// the texture-pack address `model.info_a.texture_pack`, and the second
// model's address `model.info_b.model` (0 when there is none).
struct PlMdlRecord {
    u8 flags;              // +0x00 PLMDL_*
    u8 slot;               // +0x01
    u8 texture_use;        // +0x02 cpPmfGetTextureUse of the model
    s8 unit_type;          // +0x03
    s8 variant;            // +0x04
    s8 team;               // +0x05
    u8 part_count;         // +0x06
    u8 _07;
    u32 part_mask;         // +0x08 parts the parts pass draws (EX parts left out)
    u32 clipping;          // +0x0c clipping data of a mech (console address), else 0
    PmfUnitModel model;    // +0x10 container records; model.single is the single-set flag
    u8 _end[21728 - 16 - sizeof(PmfUnitModel)];
};
static_assert(sizeof(PlMdlRecord) == 21728);
static_assert(offsetof(PlMdlRecord, model) == 16);

// Model info record (16 bytes), one per drawable part in a part list.
struct ModelInfo {
    u8 kind;               // +0 0 mech, 1 Brontar, 2 battleship, 0x10 enemy, 0x12 stage, 0x13 title/ending, ...
    u8 slot;               // +1
    u8 unit_type;          // +2
    u8 variant;            // +3
    u8 part_no;            // +4
    u8 code;               // +5 kind-specific code byte
    u8 _6[2];              // +6 left as they are by the loaders
    u32 part_a;            // +8 part record in the first part set (console address)
    u32 part_b;            // +12 part record in the second part set, 0 none
};
static_assert(sizeof(ModelInfo) == 16);

// PlMdlTbl is the first record of the loaders' window.
constexpr u32 EE_PL_MDL_TBL = EE_WIN_LOADERS;
EE_PLACE(EE_WIN_LOADERS, EE_WIN_CARD, EE_PL_MDL_TBL, kPlMdlRecords * sizeof(PlMdlRecord));

inline PlMdlRecord* PlMdlTbl() { return ee_as<PlMdlRecord>(EE_PL_MDL_TBL); }
inline u32 pl_mdl_tbl_addr(s32 n) { return EE_PL_MDL_TBL + u32(n) * u32(sizeof(PlMdlRecord)); }

// One 32-byte entry of a model table of the unit, enemy, effect and stage code
// (`PlayerModelTbl`, `BrontarModelTbl`, `EnemyModelTbl`, `VariModelTbl`, ...).
// `WorkModelSet` binds an object through it: the word at byte 8 names a table
// of list pointers, whose lists hold model info record addresses. A list of
// entries that has an end ends with an entry whose first halfword is negative.
struct MdlTblEntry {
    s16 file[2];       // +0x00 the two file numbers of the entry's data (first < 0: end of the list)
    u32 _04;
    u32 list;          // +0x08 binding: the table of list pointers (console address), 0 not loaded
    u16 _0c;
    s16 slot;          // +0x0e slot or record number
    u32 _10[3];
    u32 textures;      // +0x1c texture records (console address), where the table has them
};
static_assert(sizeof(MdlTblEntry) == 32);
static_assert(offsetof(MdlTblEntry, list) == 8 && offsetof(MdlTblEntry, slot) == 14 &&
              offsetof(MdlTblEntry, textures) == 28);
