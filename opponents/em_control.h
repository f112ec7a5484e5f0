// Spawn control: the per-stage lists that bring small enemies and CPU-piloted
// units into a battle, the tutorial's and the play demo's unit lists, and the
// alive counts their conditions test.
#pragma once
#include "platform/types.h"

struct PlWork;

// A small-enemy row of a stage list; a negative delay ends the list.
struct EmSetRow {
    s8 delay;             // seconds after the previous row was taken
    s8 max_humans;        // taken only while the humans of both sides are at most this
    s8 side_cap;          // zako_alive of the side below this; -1 no cap
    s8 total_cap;         // small enemies of both sides below this; -1 no cap
    s8 level0_min, level0_max;
    s8 level1_min, level1_max;
    s8 type;              // small-enemy type 0..15
    s8 variant;
    s8 param;
    s16 yaw;              // 256ths of a turn
    f32 pos[4];
};

// A CPU-unit row of a stage list; a negative delay ends the list.
struct EmKxSetRow {
    s16 delay;            // seconds between passing the conditions and appearing
    s8 level0_min, level0_max;
    s8 level1_min, level1_max;
    s8 max_humans;
    u8 caps;              // high nibble (signed): free CPU places needed; low: most counted CPU units
    s8 level_diff_min, level_diff_max;
    s16 gauge_max;
    u8 humans0, humans1;  // signed high nibble .. low nibble
    u32 unit_select;      // 0..3 the cpu_slot entry; 0x80 + t entry 2 of type t
    s8 app_mode;
    u32 yaw;              // 16-bit heading in the low half
    s16 wait_flag;        // the caps refuse: nonzero waits, 0 drops the row
    s16 uncounted;
    f32 pos[4];           // x 0.0: the unit's restart position
};

// A tutorial row (slot's low four bits pick the unit record).
struct TutoSetRow {
    s32 delay;
    s16 slot;
    s8 app_mode;
    s16 vital;
    u32 yaw;
    f32 pos[4];
};

// A play-demo row (slot indexes load_type/load_var).
struct PdSetRow {
    s32 delay;
    s32 slot;
    s8 app_mode;
    u32 yaw;
    f32 pos[4];
};

constexpr int kSpawnStages = 23;
extern const EmSetRow* const EnemySetTable[kSpawnStages][2];
extern const EmKxSetRow* const EmKxSetTable[kSpawnStages][2];
extern const TutoSetRow TutoSetTbl0[12];
extern const TutoSetRow TutoSetTbl1[12];
extern const PdSetRow* const PldemoSetTable[4][2];
extern const s16 EmVitalTbl[16];
extern const s8 EmMaTypeTbl[16];
extern const s8 em_st_cpu_tbl[22];

extern s16 EmSetTimer[2];
extern s8 EmSetPtr[2];
extern s16 EmKxSetTimer[2];
extern s8 EmKxSetPtr[2];
extern s8 EmSetOk[2];

void EmControlInit();
void EmControl();
void TuEmControlInit();
void TuEmControl();
void PdEmControlInit();
void PdEmControl();
void EnemySetMove();
void EmKxSetMove();
void tu_kx_set_move();
void pd_kx_set_move();
void EmKxAppSet();
// A small enemy of a space stage placed by its row position, relative to the
// centre, turned by its yaw, facing the centre.
struct ObjWork;
void EmZakoSpacePlace(ObjWork* w, const f32* pos);
// A small enemy of type `type` (0 to 15, its model loaded) taken from pool 1
// onto list 0 and set up as the stage tables and the campaign lists place
// it: variant, parameter, row position and yaw byte, side, vital; on a space
// stage placed round the centre. Null when the pool is empty.
struct MdlTblEntry;
ObjWork* EmZakoTake(s32 type, u8 variant, u8 param, const f32* pos, s32 yaw, s32 side, s16 vital,
                    MdlTblEntry* model);
PlWork* pl_work_get();
PlWork* pl_work_get2();
s32 pl_em_no_get();
