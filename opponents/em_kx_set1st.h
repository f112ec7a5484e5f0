// Campaign placement: the mission set-up at the hangar exit (player, partner,
// load list, speakers, gauge locks), the four event lists a campaign battle
// runs (CPU units, small enemies, radio lines, music; waves held by barrier
// rows, loop rows repeating a list's tail), the start positions and vital
// presets of campaign units and the battleships' radio lines.
#pragma once
#include "platform/types.h"

struct PlWork;

// One row of a mission's event list (32 bytes). The middle bytes mean
// different things by row kind (docs/opponents.md, "Campaign placement").
struct EmKx1stRow {
    s16 delay;      // seconds after the previous row; 32767 a loop row; negative ends the list
    s16 from;       // acts while points >= from x 10; a loop row: rows to go back
    s16 until;      // ... and points < until x 10; -1 a barrier row
    u8 count_cap;   // unit row: counted CPU units (bit 7: of the other side); radio: speaker << 4
    u8 extra_cap;   // unit row: extras (bit 7: other side); radio: line; music: music number
    u8 b8;          // unit: type | info high bits << 6; small enemy: type; radio: condition
    u8 b9;          // unit: grade | variant << 4; small enemy: info low bits << 4; radio: 0 face window
    s8 kind;        // unit: tactic and hold bits; -1 small enemy, 127 radio, 126 music
    u8 b11;         // unit: AI level, vital retreat bit 5, threshold kind << 6; small enemy: info high << 6
    u8 b12;         // bit 0 extra; unit: retreat count-down bits
    u8 b13;         // unit: appearance kind | info low << 4; small enemy: parameter byte
    u8 b14;         // unit: header type | (speaker + 1) << 4; small enemy: variant byte
    s8 yaw;         // 256ths of a turn
    f32 pos[4];
};
static_assert(sizeof(EmKx1stRow) == 32);

// A start position: the player's or the partner's half of a scene's entry.
struct PlApp1stPosRec {
    f32 pos[4];
    s8 app_mode;
    u32 yaw;        // 256ths of a turn; 0 on a ground stage: facing the stage centre
};

constexpr int kKx1stStages = 23;
constexpr int kPilotTypeRows = 59;
constexpr int kChangeKxRows = 20;
constexpr int kBsVoiceFaces = 29;

// Per faction (R, Z) and stage: the scenes of the stage, one per mission.
using Kx1stScene = const EmKx1stRow* const[4];
using KxTypeScene = const s8[6][3];
using ZkTypeScene = const s8[4];
using PlApp1stScene = const PlApp1stPosRec[2];
extern const Kx1stScene* const Kx1stSetTblR[kKx1stStages];
extern const Kx1stScene* const Kx1stSetTblZ[kKx1stStages];
extern const KxTypeScene* const KxType1stTblR[kKx1stStages];
extern const KxTypeScene* const KxType1stTblZ[kKx1stStages];
extern const ZkTypeScene* const ZkType1stTblR[kKx1stStages];
extern const ZkTypeScene* const ZkType1stTblZ[kKx1stStages];
extern const PlApp1stScene* const PlApp1stPosR[kKx1stStages];
extern const PlApp1stScene* const PlApp1stPosZ[kKx1stStages];
// Scenes per stage of each faction (how far the four tables above reach).
extern const u8 Kx1stSceneCount[2][kKx1stStages];

extern const s8 (&mi_pilot_type_tbl)[kPilotTypeRows][6];
extern const s8 (&change_kx_tbl)[kChangeKxRows][4];
extern const s8 PlAllyStrength[21][5];
extern const s16 em_escape_timer_tbl[8];
extern const u8 (&bs_dmg_voice_tbl)[kBsVoiceFaces][4];
extern const u8 (&bs_die_voice_tbl)[kBsVoiceFaces][4];
// Vital of the small enemies in the campaign, by type.
extern const s16 EmVitalTbl1[16];

// The mission's four small-enemy types (-1 none), read by the enemy model loader.
extern const s8* EmZkLoadPtr;
// The event-list state.
extern const EmKx1stRow* EmKxSet1stPtr[4];
extern s16 EmKxSet1stTimer[4];
extern s8 EmZkLoadType[4];

void ZakoFace1stLoadInit();
void EmKxSet1stInit();
void EmKxSet1stMove();
s32 em_kx_set1st_sub(s32 list, s32 side);
s32 em_zk_set1st_sub(s32 list, s32 side);
s32 em_voice_set1st_sub(s32 list, s32 side);
s32 em_bgm_set1st_sub(s32 list, s32 side);
s32 em_set1st_next(s32 list);
// Arms list k at its first row (its first delay on the timer); null: an
// ended list.
void em_set1st_list_set(s32 list, const EmKx1stRow* rows);

void PlPos1stSet(PlWork* unit);
void PlVitalSet1(PlWork* unit);
void MaVitalSet1(PlWork* unit);
void BsDmgVoiceSet(PlWork* unit);
void BsDieVoiceSet(PlWork* unit);

// The partner's AI level for a pilot grade (every unit type alike).
s32 ally_strength(s32 grade);
