// Point and directional lights on the units: muzzle and hit flashes and sabre
// glow (64 point lights shared by all units), and the glow of each unit's
// thrusters on its own body (4 directional lights per unit slot).
#pragma once
#include <cstddef>

#include "engine/light_matrix.h"
#include "platform/types.h"
#include "unit/pl_work.h"

constexpr int kPlightCount = 64;
constexpr int kDlightPerUnit = 4;

// A point light row (80 bytes).
struct PlightRow {
    f32 col[4];                 // red, green, blue (0 to 255), w
    f32 grow, max, fade, min;   // radius animation of kind 4
    f32 radius;
    u8 _24[8];
    u8 kind;                    // 3 flash, 4 fading radius, 5 sabre
    u8 priority;
    u8 _2e[2];
    u8 part_count;              // 0: every part of the unit
    u8 part;                    // the part the light sits on
    u8 part_ids[14];
    f32 offset[4];              // position in the part's frame
};
static_assert(sizeof(PlightRow) == 80);

struct PlightWork {
    u16 state;                  // 0 free, 1 lit, 2 not lit
    u16 slot;                   // own index
    u8 phase;                   // 0 start, 1 running, 2 finished
    u8 step;                    // kind 4: 0 growing, 10 fading
    u8 _6[2];
    s16 age;                    // frames since the entry (not for kind 5)
    u8 unit;                    // unit slot 0 to 4
    u8 _b[5];
    // Bytes 0 to 47 of the row.
    f32 col[4];
    f32 grow, max, fade, min;
    f32 radius;
    u8 _r24[8];
    u8 kind;
    u8 priority;
    u8 _r2e[2];
    f32 pos[4];                 // world position, w 1
    f32 offset[4];
    u8 part_count;
    u8 part;
    u8 part_ids[14];
    u8 _e[16];
};
static_assert(offsetof(PlightWork, col) == 16);
static_assert(offsetof(PlightWork, _r2e) + 2 - offsetof(PlightWork, col) == 48);

struct PlightCtrl {
    s16 count;                  // lights in use
    u8 used[kPlightCount];
};

// What cpGetPlightInfo hands to the part draw (three qwords).
struct PlightInfo {
    f32 offset[4];              // from the part's position, in the part's frame, w 1
    f32 col[4];
    f32 radius[4];              // radius in x
};
static_assert(sizeof(PlightInfo) == 48);

struct DlightWork {
    s16 state;                  // 0 free, 1 in use, 2 ending
    u8 index;                   // 0 to 3 in its block
    u8 unit;
    u8 phase;                   // 0 start, 1 running, 2 ended
    u8 step;                    // 0 dark, 1 lit, 2 fading
    u8 _6[2];
    u8 kind;                    // 0, 1, 2: follows thruster bit 4, 2, 1
    u8 _9[3];
    f32 intensity;
    f32 col[4];                 // base colour x intensity (0 while dark)
    f32 pos[4];                 // world position, w 1
    // Copied from the row of pl_dlight_tbl.
    u8 part;
    u8 _p[15];
    f32 base_col[4];
    f32 offset[4];
};

// A row of pl_dlight_tbl (48 bytes, copied from the part field on).
struct DlightRow {
    u8 part;
    u8 _p[15];
    f32 base_col[4];
    f32 offset[4];
};
static_assert(sizeof(DlightRow) == 48);

struct DlightEntry {
    s16 id;                     // flame id of the thruster effect
    u8 record;                  // record index 0 to 3
    u8 _3;
    u8 kind;
    u8 _5;
};
static_assert(sizeof(DlightEntry) == 6);

struct DlightEntryList {
    s16 count;
    DlightEntry entry[3];
};

struct PlightList {
    s32 count;
    const PlightRow* rows;
};

extern PlightCtrl Plight_ctrl;
extern PlightWork Plight_work[kPlightCount];
extern DlightWork Dlight_work[kPlayerWorkCount][kDlightPerUnit];

extern const PlightList plight_set_tbl_playerR[43];
extern const PlightList plight_set_tbl_playerZ[43];
extern const PlightRow* const plight_set_tbl_hit[11];
extern const PlightRow* const plight_set_tbl_saber[21];
extern const DlightEntryList* const pl_dlight_entry_tbl[64];
extern const DlightRow* const pl_dlight_tbl[64];
extern const u8* const pl_dlight_num_tbl[64];   // 48 bytes each

void cpPlightInit();
s32 cpEntryPlight3(s32 row, s32 unit_slot);
s32 cpEntryPlightSABER(s32 unit_slot);
s32 cpEntryPlightHIT(const f32* hit_pos, s32 row, s32 unit_slot);
void hit_plight_set(const f32* hit_pos, const ObjWork* obj, s32 row);
void cpPlightMove();
void cpGetPlightInfo(PlightInfo* info, const sceVu0FMATRIX part_world, s32 unit_slot, s32 part);
void cpFreePlight(PlightWork* light);

void cpDlightInit();
void cpEntryDlight(const PlWork* unit, s32 id);
void cpDlightMove();
void cpDlightDie(DlightWork* light);
void cpSetDlightPlayer(LightSet* set, const PlWork* unit, s32 part);
