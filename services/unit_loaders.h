// The unit model and motion loaders: the unit packs of a battle's or a
// scene's six slots (mechs, Brontars, battleships), their set-up into the
// unit model records `PlMdlTbl`, the part lists and binding tables through
// which the unit code finds a unit's model, and the motion files.
//
// A load routine only queues work on the background queue; the matching set
// routine runs once `BgLoadStatus` is 0. A unit pack holds the texture pack
// (entry 0), the model (entry 1) and optionally a second model sharing the
// textures (entry 2). Entries 0 go one behind the other from the unit
// texture area, entries 1 and 2 from the unit model area, in slot order.
//
// A slot whose type, variant and team repeat an earlier slot's loads nothing
// and binds to the earlier slot's record. A configuration without a unit
// pack, a pack without its model or textures, and a model that is damaged or
// has fewer parts than its type's part lists need are refused with a log
// line; the slot's record then stays unflagged and nothing binds to it.
#pragma once
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

struct PlWork;

constexpr int kPlSlots = kPlMdlRecords;   // six slots, one model record each
constexpr int kPlModelInfoPool = kPlSlots * (kPlBodyList + kPlSecondList + kPlWeaponList);

constexpr u32 kUnitModelArea = 0x00F55800;
constexpr u32 kUnitTextureArea = 0x013F9800;
constexpr u32 kBattleMotionArea = 0x014B3800;
constexpr u32 kStandbyMotionArea = 0x01369800;

// The part lists of the six slots and the model info pool (console memory:
// model tables bind to them by address).
struct PlModelLists {
    u32 top[kPlSlots][3];                   // Pl_model_top: body, second and weapon list
    u32 wp_top[kPlSlots];                   // Wp_model_top: the weapon list
    u32 base0[kPlSlots][kPlBodyList];       // Pl_model_base0
    u32 base1[kPlSlots][kPlSecondList];     // Pl_model_base1
    u32 base2[kPlSlots][kPlWeaponList];     // Pl_model_base2
    ModelInfo info[kPlModelInfoPool];       // pl_model_info
};
EE_PLACE(EE_LDR_UNIT_LISTS, EE_LDR_EM_MDL_TBL, EE_LDR_UNIT_LISTS, sizeof(PlModelLists));

inline PlModelLists* pl_model_lists() { return ee_as<PlModelLists>(EE_LDR_UNIT_LISTS); }
inline u32* Pl_model_top(s32 slot) { return pl_model_lists()->top[slot]; }
inline u32& Wp_model_top(s32 slot) { return pl_model_lists()->wp_top[slot]; }
inline u32* Pl_model_base0(s32 slot) { return pl_model_lists()->base0[slot]; }
inline u32* Pl_model_base1(s32 slot) { return pl_model_lists()->base1[slot]; }
inline u32* Pl_model_base2(s32 slot) { return pl_model_lists()->base2[slot]; }
inline ModelInfo* pl_model_info() { return pl_model_lists()->info; }
extern u32 model_info_p;   // the next free record of pl_model_info (console address)

// Destination tables of the unit packs, one per slot.
extern u32 pl_load_adrs_tbl[kPlSlots][3];
// Binding tables: the model record (console address of a PlMdlTbl record, 0 none).
extern u32 KxMdlTbl_adrs[kTeams][kMechTypes][kVariants];
extern u32 MaMdlTbl_adrs[kTeams][kBrontarTypes];
extern u32 BsMdlTbl_adrs[kShipTypes];
// Destination of the next motion file (read by the background queue).
extern u32 motion_load_adrs;

// Battle: the slots configured by the unit type, variant and team bytes of
// SystemWork (+0x150, +0x156, +0x15c).
void Game_Player_load();
void Game_Player_Set();
void Game_Player_Motion_load();
// Stand-by scenes: the scene cast's types, variants and teams (SystemWork
// +0x180, +0x186, +0x18c), the stand-by model tables.
void Demo_Player_load();
void Demo_Player_Set();
void Demo_Player_Motion_load();
// Binds a unit record to its slot's model.
void PlayerMdlSet(PlWork* unit);

// Deferred steps run by the queue.
void pl_load_adrs_start();
void pl_load_adrs_init(s32 slot);
void pl_load_adrs_set(s32 slot);
void game_motion_adrs_clr();
void game_motion_adrs_set(u32 record);
void demo_motion_adrs_clr();
void demo_motion_adrs_set(u32 record);

// Clears and part lists. The set routines take the slot of a set-up record.
void model_tbl_clr();
void pl_model_tbl_set(s32 slot);
void ma_model_tbl_set(s32 slot);
void bs_model_tbl_set(s32 slot);
void dm_model_tbl_clr();
void dm_pl_model_tbl_set(s32 slot);
void dm_ma_model_tbl_set(s32 slot);
void dm_bs_model_tbl_set(s32 slot);

// The unit pack of a type, variant and team (0: there is none).
s32 unit_pack_file(s32 type, s32 variant, s32 team);
