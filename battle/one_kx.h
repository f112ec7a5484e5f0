// The campaign's unit list: the compiled unit tables, the faction start data,
// the unit events, the mission's own unit, the copy of a mission row into the
// system, the damage and repair after a battle, and the unit change during a
// battle.
#pragma once
#include "battle/one_work.h"
#include "platform/types.h"

struct PlWork;

constexpr int kKxDataRows = 34;       // kx_data_tbl, vital_recover_tbl rows (unit types 0 to 33)
constexpr int kKxData1Rows = 35;      // mission-supplied units
constexpr int kKxParamRows = 42;      // kx_param_tbl rows (unit types 0 to 41)
constexpr int kVitalDownRows = 41;    // vital_down_tbl rows
constexpr s8 kKxEndMarker = 41;       // ends the hangar list; the no-unit row
constexpr s8 kKxTableEnd = 127;       // ends a start table

// One row of kx_param_tbl (8 bytes).
struct KxParamRec {
    s8 sort_key[2][2];      // per faction: the key, then 0
    s16 disable_pct;        // disabled below this share of vital_max (percent)
    s16 ex_disable_pct;     // the same in the extra mode
};
static_assert(sizeof(KxParamRec) == 8);

extern const KxDataRec (&kx_data_tbl)[kKxDataRows];
extern const KxDataRec (&kx_data1_tbl)[kKxData1Rows];
extern const KxParamRec (&kx_param_tbl)[kKxParamRows];
extern const KxDataRec (&normal_kxR_tbl)[6];
extern const KxDataRec (&normal_kxZ_tbl)[6];
extern const KxDataRec (&secret_kxR_tbl)[30];
extern const KxDataRec (&secret_kxZ_tbl)[24];
extern const f32 (&vital_down_tbl)[kVitalDownRows];
// Repair after a won battle (own faction, other), after a lost battle (own,
// other), and the faction the type belongs to.
extern const s16 (&vital_recover_tbl)[kKxDataRows][5];
extern const s16 (&ex_vital_recover_tbl)[kKxDataRows][5];
// Per event of each faction: kind, p1, p2, 0.
extern const s16 (&event_contR_tbl)[119][4];
extern const s16 (&event_contZ_tbl)[128][4];
// 1 for the stages of terrain 1 (9 to 17).
extern const s8 stage_kind_tbl[23];

// The faction start data of a new campaign (points, sorties, the unit list).
void kx_data_set(struct OneWork* rec);
void auren_data_set(struct OneWork* rec);
void ostrum_data_set(struct OneWork* rec);
// Applies the content row of event e of the campaign's faction.
void event_contents(s8 e);
// The mission's own unit from the low byte of misn_flags.
void genchi_kx_set(struct OneWork* rec);
// The current mission's row into the system record and the working part.
void Mission_data_set();
// Damage and repair of the unit list after a battle (normal and extra mode).
void clear_vital_ck();
void ex_clear_vital_ck();

// The unit's full vital from the campaign vital tables by type and grade; 0
// when the type or grade is outside them.
s16 kx_unit_vital(s32 type, s32 grade);
// True when a list unit's type and vital_max let the tables and the share
// tests use it.
bool kx_unit_usable(const KxDataRec& u);
// A campaign record read from a card: counts, indexes and every unit the
// tables cannot serve are brought into range, each with a log line; returns
// the number of fields corrected.
s32 OneUnitListCheck();

// The current mission's unit change: the unit's type, variant, weapon set and
// pilot grade become those of its change_kx_tbl row and its `changed` byte is
// set; 1 when it changed, 0 when the mission has no change.
s32 kx_norikae_ck(PlWork* unit);
