// Motion playback of the mechs: the 20-byte motion entries and their tables,
// and the two motion channels (upper and lower body) that play key-frame
// motions from the motion packs, nine translation tracks and nine angle tracks
// each, blending from the current pose when asked.
//
// A track keeps its segment (the key that ends it, base, slope, duration and
// elapsed frames) in the unit record and reads its key list only when it
// crosses a key; the motion time follows the key time line, the frame counts
// every step since the motion was set.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;

struct PlMotEntry {
    u8 file_u;            // +0 upper file: index into the motion pack's file table
    u8 motion_u;          // +1 upper motion index within that file
    u8 loop_u;            // +2 nonzero: the motion loops
    s8 mirror_u;          // +3 0 plain, 1 mirrored; -1 keeps the channel's flag
    u8 file_l;            // +4
    u8 motion_l;          // +5
    u8 loop_l;            // +6
    s8 mirror_l;          // +7 -1 keeps the lower flag; any other value sets it to byte 3
    u8 hand_l;            // +8 left hand model (0xff the type's default, 0xfe keeps)
    u8 hand_r;            // +9 right hand model
    u8 hit_list;          // +10 bit 7: hit shapes left alone; else the list of collision group 1
    u8 se_u;              // +11 upper sound-cue set, 0xff none
    u8 se_l;              // +12 lower sound-cue set
    s8 shield;            // +13 shield set; -1 keeps
    s8 weapon_in_hand;    // +14 0 none, 1 gun in hand; 2 keeps
    u8 floor_mode;        // +15 floor mode of the lower body
    u8 aim_u;             // +16 upper aim set
    u8 aim_l;             // +17 lower aim set
    u8 ex_cam;            // +18 event camera number, 0 none
    u8 ang_norm;          // +19 bit 0 upper, bit 1 lower: no AngleAdjust at a blended start
};
static_assert(sizeof(PlMotEntry) == 20);
static_assert(offsetof(PlMotEntry, hand_l) == 8 && offsetof(PlMotEntry, floor_mode) == 15);
static_assert(offsetof(PlMotEntry, ex_cam) == 18 && offsetof(PlMotEntry, ang_norm) == 19);

// Motion groups of a group table; group 4 is the damage group common to all
// types, group 5 the demo motions.
enum : s32 { MOT_COMMON = 0, MOT_GUN = 1, MOT_MELEE = 2, MOT_SHOT = 3, MOT_DAMAGE = 4, MOT_DEMO = 5 };

// ---- the motion entry tables (unit/pl_motion_tbl.cpp; the disc builder reads them) ----

// One group's entries.
struct PlMotList {
    const PlMotEntry* entry;
    s32 count;
};
// A group table: groups 0 to 3 of a type and weapon kind; slot 4 is empty in
// every table (the damage group is common).
struct PlMotGroupTbl {
    PlMotList group[5];
};
constexpr int kPlMotDamageEntries = 74;
// Index: unit type x 5 + weapon kind.
extern const PlMotGroupTbl* const PlMotionTable[kMechTypes * kVariants];
extern const PlMotGroupTbl* const SpMotionTable[kMechTypes * kVariants];
extern const PlMotList Plmot_damage;     // ground damage group, 74 entries
extern const PlMotList Plmot_common;     // groups 0 and 1 of the types without lists of their own
extern const PlMotList Spmot_damage;     // space damage group, 74 entries
extern const PlMotList Pldm_Mot_Tbl[kMechTypes];   // demo motions (group 5 of DmMotSetAll)
// Shield set of a damage motion: [type x 2 + weapon in hand][weapon kind,
// + 5 while airborne].
extern const s8 PlDefShieldTbl[kMechTypes * 2][10];
// [type]: the base motion speed, and the under-water factor.
extern const f32 PlEnvSpeed[kMechTypes][2];

// ---- the motion pack (unit/mot_pack.cpp) ----------------------------------------------

// Motion packs are read in place in console memory: u32 offsets from the pack
// start everywhere; the file table at +0, a file's motion table, a motion
// record of 18 offsets (translation track headers 0-8, angle track headers
// 0-8), a translation header of three list offsets (X, Y, Z), an angle header
// of six (entries 3, 4, 5: the X, Y, Z angle lists); translation keys of 8
// bytes (s32 frame, f32 value), angle keys of 4 (s16 frame, u16 angle); every
// list starts at frame 0, rises, and ends with the frame -1.
constexpr u32 kMotRecordBytes = 18 * 4;
constexpr u32 kMotTrnHeaderBytes = 3 * 4;
constexpr u32 kMotAngHeaderBytes = 6 * 4;

// The console address of motion `index` of file `file` (no checks).
u32 mot_pack_record(u32 pack, s32 file, s32 index);
// Checks motion (file, index) of the pack lying in [pack, end): the tables,
// the record, the 18 headers and every key of the 54 lists it reads. False
// with the reason in `why` when anything leaves the pack, a list does not
// start at 0, a frame does not rise or passes 32767, a list has no key or no
// end, or a value is not a finite number.
bool MotPackCheckMotion(u32 pack, u32 end, s32 file, s32 index, char* why, std::size_t why_size);
// The same for both halves of every entry of a list; `what` names the list
// in the reason.
bool MotPackCheckList(u32 pack, u32 end, const PlMotList& list, char* why, std::size_t why_size);
// The pack check of a unit's set-up: the type's pack against the groups of
// its type and weapon kind (space: SpMotionTable), the damage pack against
// the damage group. A pack that fails ends the run with a message naming the
// file; file numbers are those of the loaders.
void PlMotPackCheck(PlWork* unit, s32 type_file, s32 damage_file);

// ---- playback (unit/pl_motion.cpp) ----------------------------------------------------

// The setters ignore (with a log line) a group, motion, type or weapon kind
// out of range, a pack not loaded, and a motion that does not lie whole in
// its pack (MotPackCheckMotion, bounded by the pack's load region).
void PlMotSetAll(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
void PlMotSetUpper(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
void PlMotSetLower(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
// The demo and stand-by scenes' setter: ground tables, group 5 the demo
// motions, file 7 re-based like the damage group; a Brontar goes to MaMotSet.
void DmMotSetAll(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
void PlMotSetSubAll(PlWork* unit, s32 blend, f32 start);
void PlMotSetSubUpper(PlWork* unit, s32 blend, f32 start);
void PlMotSetSubLower(PlWork* unit, s32 blend, f32 start);
void NextTrnValueSet(PlWork* unit, s32 track, s32 blend, f32 start);
void NextAngValueSet(PlWork* unit, s32 track, s32 blend, f32 start);
// Step both, the upper or the lower channel: status 0 running, 1 wrapped,
// 2 ended (PlMotMoveAll: upper | lower).
s32 PlMotMoveAll(PlWork* unit);
s32 PlMotMoveUpper(PlWork* unit);
s32 PlMotMoveLower(PlWork* unit);
void TrnValueMove(PlWork* unit, s32 track);
void AngValueMove(PlWork* unit, s32 track);
// 1 exactly when previous < t <= current: frames (PlTimeCk*), motion time
// (PlTime2Ck*).
s32 PlTimeCkU(const PlWork* unit, f32 t);
s32 PlTimeCkL(const PlWork* unit, f32 t);
s32 PlTime2CkU(const PlWork* unit, f32 t);
s32 PlTime2CkL(const PlWork* unit, f32 t);
void PlMotBaseSet(PlWork* unit);
void PlMotTransInit(PlWork* unit);
// The short-way difference a - b of two 16-bit angles (-0x7fff to 0x8000).
s32 ang_sub(s32 a, s32 b);
void AngleAdjust(PlWork* unit, s32 node);

// Track ownership and data selection.
extern const u8 TrnDataTblNo[9][2];
extern const u8 RotDataTblNo[9][2];
extern const u8 RotSaveWorkNo[9];
