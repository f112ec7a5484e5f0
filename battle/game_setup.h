// The round set-up tables: the stage of the coming battle (GameStageNoSet),
// the unit records of the humans and the CPU units of each side
// (GameKXTypeSet), the pilot and commander faces with the operator voice set
// (GameFaceTypeSet) and the battle's music (GameBgmSet).
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

// Link play's settings, written by the link code (the program has no link
// play, so they keep 0): the reload setting (-1 gives both weapons reload
// mode 2, 1 mode 3, other values keep the weapons' own) and the boost
// setting (nonzero: boosting costs nothing).
extern s8 net_reload_flag;
extern s8 net_boost_flag;

constexpr int kStageRows = 8;

// A course: {stage number, stage kind} per column.
struct StageNoPair {
    s8 stage;
    s8 kind;              // 1 the players' space choice (stages 9 to 17), else 0
};
struct StageNoRow {
    const StageNoPair* pairs;
    s32 count;
};
// Rows 1 to 4 the courses, 5 the versus row.
extern const StageNoRow StageNoTbl[kStageRows];
// By (side 0's humans x 5 + side 1's humans): presence of side 0's entries 0
// and 1, of side 1's entries 0 and 1, the target row (4 none) and the two
// side_cpu_units values.
extern const s8 KxEnemyTbl[25][7];
// Per stage: four groups (side 0 entries 0, 1, side 1 entries 0, 1) of four
// {unit type, variant} choices by round_rnd bits 0-1.
extern const s8 KxTypeTbl[kStages][16][2];
// Per stage: four target rows of four {unit type, side} choices by round_rnd bits 2-3.
extern const s8 StTarTypeTbl[kStages][16][2];
extern const s8 auren_face_tbl[8][8];
extern const s32 bgm_num_tbl[kStages];
extern const s32 bgm_num_tbl1[4];

// The copies of the five unit records that the stand-by scene rebuilds the
// units from (the round set-up fills the first seven fields).
struct StorePlRec {
    s8 live;
    s8 cpu_pilot;
    s8 unit_type;
    s8 cfg_team;
    s8 variant;
    s8 weapon_set;
    s8 unit_level;
    s8 app_mode;
    s16 vital_max;
    s8 speaker;
    s8 partner;
    s8 level_offset;
    s8 tactic;
    s8 pilot_grade;
    s8 _0f;
    s16 vital;
};
static_assert(sizeof(StorePlRec) == 18);
extern StorePlRec StorePlWork[5];

void GameStageNoSet(s8 versus);
void GameKXTypeSet();
void GameFaceTypeSet();
// Shared by the round set-ups of every game kind.
void GameAppOrderSet(bool with_cpu);
void GameStorePlSet();
void GameBgmSet();
