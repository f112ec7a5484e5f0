// The free battle (mode 4): one selection screen where one or two players set
// up a battle (stage, four slots with side, unit, pilot, CPU level and
// weapon variant), then one battle through the shared battle body and battle
// end, and the game-over screen back to the attract mode.
#pragma once
#include "frontend/select_work.h"
#include "platform/types.h"

struct FreeWorkRec;

using FreeFlowFn = void (*)();
extern FreeFlowFn const free_task_jmp[3];
extern FreeFlowFn const free_init_jmp[2];
extern FreeFlowFn const free_main_jmp[5];
extern FreeFlowFn const free_exit_jmp[2];

// Full-width default pilot names, by language x 2 + player.
extern const char* const free_default_name[10];

// Unit type, number of weapon variants and weapon set of each selection row.
extern const s8 type_param_tbl[32][3];
extern const u32 free_select_mask_tbl[2];
extern const u32 select_enable_tbl[23];
// Per CPU level: the unit's difficulty value and its AI level offset.
extern const s8 free_nando_tbl[5][2];
// Per player: the slots searched for one to move to an emptied side.
extern const s8 team_search_tbl[2][4];

void MainFree();
void free_init();
void free_main();
void free_exit();
void free_init_load();
void free_load_wait();
void free_main_menu();
void free_round_init();
void free_brief_demo();
void free_game_body();
void free_game_clear();
void free_data_save();
void free_mode_exit();
void save_data_keep();

// The selection screen, once per frame: 1 on the frame the battle was
// confirmed and written into the game records.
s32 FreeModeSelect();
// The menu pad record of one pad from its held word: a held button repeats
// on its 31st frame and then every 5 frames.
void MakePadInfo(MenuPadRec* rec, u16 held);

// Checks on the selection record.
void type_no_set(FreeWorkRec* f, s32 slot);
s32 type_select_check(FreeWorkRec* f, s32 slot);
void type_right_check(FreeWorkRec* f, s32 slot);
void stage_right_check(FreeWorkRec* f);
s32 team_select_check(FreeWorkRec* f, s32 player);
s32 team_select_right(FreeWorkRec* f, s32 player);
// Random picks.
s32 stage_random_check(FreeWorkRec* f);
s32 stage_random_set(FreeWorkRec* f);
s32 type_random_set(FreeWorkRec* f, s32 side);
s32 weapon_random_set(FreeWorkRec* f, s32 row);
// The unit kind of a selection row: its unit type below 32, Brontars 32 to
// 42 as kinds 21 to 31.
s32 free_unit_kind(s32 row);

// The selection written into the game records, and at the round set-up
// into the unit records.
void free_ready_set();
void FreeKXTypeSet();
