// The data the unit, stage, enemy, effect and cockpit loaders read: the file
// numbers of every file they load, the part classes and part counts of the
// unit types, the enemy kinds of each stage and the picture-stream sizes.
//
// Everything here is constant data in one place; the test-disc builder reads
// the same tables, so the disc holds a file of the right kind and shape for
// every number. File numbers below 688 are files of the common archive, from
// 688 files of the language archives. A file number 0 in a table of pictures
// means "none" (file 0 is the hit data).
#pragma once
#include <cstddef>

#include "platform/types.h"

// ---- unit types ------------------------------------------------------------------------------

constexpr int kMechTypes = 21;       // unit types 0x00 to 0x14
constexpr int kBrontarTypes = 11;    // unit types 0x20 to 0x2a
constexpr int kShipTypes = 14;       // unit types 0x30 to 0x3d
constexpr s32 kBrontarFirst = 0x20;
constexpr s32 kShipFirst = 0x30;
constexpr s32 kUnitTypeEnd = 0x3e;
constexpr int kVariants = 5;
constexpr int kTeams = 2;

constexpr bool unit_is_mech(s32 t) { return t >= 0 && t < kMechTypes; }
constexpr bool unit_is_brontar(s32 t) { return t >= kBrontarFirst && t < kBrontarFirst + kBrontarTypes; }
constexpr bool unit_is_ship(s32 t) { return t >= kShipFirst && t < kShipFirst + kShipTypes; }
constexpr bool unit_exists(s32 t) { return unit_is_mech(t) || unit_is_brontar(t) || unit_is_ship(t); }

// Part lists of a slot: the body list, the second list and the weapon list.
constexpr int kPlBodyList = 32;
constexpr int kPlSecondList = 10;
constexpr int kPlWeaponList = 10;
constexpr int kPlFixedBodyParts = 19;   // mech parts 0 to 18 always open the body list

// Variants (main weapon sets) of each mech type: the entries of its lists in
// the mech model tables.
inline constexpr u8 weapon_suu_tbl[kMechTypes] = {4, 1, 1, 2, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 2};

// How a mech model's parts are numbered: 0 to 18 the fixed body parts, then
// `extra` further body parts, then `second` parts of the second list, then
// `weapons` weapon parts for each variant in turn.
struct PlPartsRule {
    u8 extra;
    u8 second;
    u8 weapons;
};
// The extra body parts are the type's option parts (nodes 19 up, one per
// record of its option-part list, world/pose_tbl.cpp). Type 0x06's second
// list holds five parts: the fifth (entry 4) binds the whip.
// The second list holds the attached parts' models: shield whole and
// damaged (entries 0, 1), for types 0x13 and 0x14 also their further part
// (2) and raised part (3), for types 0x09 and 0x0a the hand part (4).
// Type 0x12 carries no hand weapon: its weapon list is its option-part model
// (eight parts, bound through `WeaponModelTbl` like a weapon list), whose
// parts 6 and 7 are the two remote pods. They lie past the body (parts 26 to
// 33), so the last two are beyond the 32-bit part mask of the parts pass and
// the mask leaves out the other six: only the pods' own records draw them.
inline constexpr PlPartsRule kPlPartsRule[kMechTypes] = {
    {5, 2, 2}, {5, 0, 2}, {4, 2, 2}, {4, 2, 2}, {9, 0, 2}, {7, 0, 2}, {5, 5, 2}, {4, 0, 2}, {4, 0, 2}, {5, 5, 2},
    {5, 5, 2}, {3, 2, 2}, {5, 2, 2}, {3, 0, 2}, {5, 0, 2}, {5, 2, 2}, {1, 0, 2}, {6, 0, 0}, {5, 2, 8}, {4, 4, 2},
    {3, 4, 2},
};

constexpr int pl_mech_parts(s32 t) {
    const PlPartsRule& r = kPlPartsRule[t];
    return kPlFixedBodyParts + r.extra + r.second + r.weapons * weapon_suu_tbl[t];
}

// Brontar part classes: {body parts, second-list parts}, parts 0 up. Kind
// 0x27's second list is its net (the net, then a net piece).
inline constexpr u8 Ma_parts_class_tbl[kBrontarTypes][2] = {
    {22, 2}, {20, 0}, {21, 2}, {24, 2}, {20, 0}, {22, 2}, {23, 2}, {21, 2}, {22, 2}, {24, 3}, {20, 0},
};

// Battleship part counts.
inline constexpr u8 BsPartsSuu[kShipTypes] = {20, 3, 7, 10, 32, 23, 17, 11, 14, 6, 7, 6, 3, 3};

namespace load_tables_detail {

struct PartsClassData {
    // Per mech type and variant: three groups, each a count and its parts.
    u8 list[kMechTypes][kVariants][3 + 32];
};

constexpr PartsClassData make_parts_class() {
    PartsClassData d{};
    for (int t = 0; t < kMechTypes; t++) {
        const PlPartsRule r = kPlPartsRule[t];
        for (int v = 0; v < weapon_suu_tbl[t]; v++) {
            u8* p = d.list[t][v];
            int n = 0;
            p[n++] = r.extra;
            for (int i = 0; i < r.extra; i++) p[n++] = u8(kPlFixedBodyParts + i);
            p[n++] = r.second;
            for (int i = 0; i < r.second; i++) p[n++] = u8(kPlFixedBodyParts + r.extra + i);
            p[n++] = r.weapons;
            for (int i = 0; i < r.weapons; i++)
                p[n++] = u8(kPlFixedBodyParts + r.extra + r.second + r.weapons * v + i);
        }
    }
    return d;
}
inline constexpr PartsClassData kPartsClass = make_parts_class();

struct PartsClassRows {
    const u8* row[kMechTypes][kVariants];
};
constexpr PartsClassRows make_parts_class_rows() {
    PartsClassRows r{};
    for (int t = 0; t < kMechTypes; t++)
        for (int v = 0; v < weapon_suu_tbl[t]; v++) r.row[t][v] = kPartsClass.list[t][v];
    return r;
}
inline constexpr PartsClassRows kPartsClassRows = make_parts_class_rows();

constexpr u8 ship_parts(s32 t) { return BsPartsSuu[t - kShipFirst]; }

struct CountTable {
    u8 n[kUnitTypeEnd];
};
constexpr CountTable make_cp_parts_num() {
    CountTable c{};
    for (int t = 0; t < kMechTypes; t++) c.n[t] = u8(pl_mech_parts(t));
    for (int k = 0; k < kBrontarTypes; k++) c.n[kBrontarFirst + k] = u8(Ma_parts_class_tbl[k][0] + Ma_parts_class_tbl[k][1]);
    for (int k = 0; k < kShipTypes; k++) c.n[kShipFirst + k] = BsPartsSuu[k];
    return c;
}

}  // namespace load_tables_detail

// Per mech type, per variant: the part class list (extra body parts, second
// list, weapon parts; each group a count and its part numbers). Variants past
// weapon_suu_tbl have no list.
inline constexpr const u8* const (&Pl_parts_classification)[kMechTypes][kVariants] =
    load_tables_detail::kPartsClassRows.row;

// Part count of each unit type's model (0 for types that do not exist).
inline constexpr load_tables_detail::CountTable Cp_parts_num_data = load_tables_detail::make_cp_parts_num();
inline constexpr const u8 (&Cp_parts_num)[kUnitTypeEnd] = Cp_parts_num_data.n;

// Parts the parts pass draws: the parts drawn through vertex lists (EX parts)
// are left out.
inline constexpr u32 Mask_EXparts_bit_KX[kMechTypes] = {
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
    ~((1u << 21) | (1u << 24)),                          // 0x04
    ~((1u << 20) | (1u << 22)),                          // 0x05
    ~((1u << 20) | (1u << 22)),                          // 0x06
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
    ~((1u << 20) | (1u << 22)),                          // 0x0c
    ~((1u << 19) | (1u << 20)),                          // 0x0d
    ~((1u << 19) | (1u << 20) | (1u << 21) | (1u << 22)),  // 0x0e
    ~((1u << 19) | (1u << 20) | (1u << 21) | (1u << 22)),  // 0x0f
    0xffffffffu, 0xffffffffu,
    ~(0x3fu << 26),                                      // 0x12 (the option-part model)
    0xffffffffu, 0xffffffffu,
};
inline constexpr u32 Mask_EXparts_bit_MA[kBrontarTypes] = {
    0xffffffffu, 0xffffffffu, 0xffffffffu,
    ~((1u << 19) | (1u << 20) | (1u << 21) | (1u << 22)),  // 0x23
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
};

// Clipping data of the mechs (per type and variant, a list in console
// memory): no mech type has one, so the model records hold 0.
inline constexpr u32 Pl_clipping_data_tbl[kMechTypes][kVariants] = {};

// ---- unit packs --------------------------------------------------------------------------------
//
// One pack per unit type and team, shared by the type's variants: entry 0 the
// texture pack, entry 1 the model, entry 2 (some types) a second model.
// Mechs: 560 + 2 x type + team. Brontars: 602 + 2 x kind + team. Battleships:
// 624 + kind for both teams.

namespace load_tables_detail {
struct PzzRows {
    u16 row[kUnitTypeEnd][2 * kVariants];
};
constexpr PzzRows make_pzz_rows() {
    PzzRows r{};
    for (int t = 0; t < kMechTypes; t++)
        for (int v = 0; v < weapon_suu_tbl[t]; v++)
            for (int m = 0; m < kTeams; m++) r.row[t][2 * v + m] = u16(560 + 2 * t + m);
    for (int k = 0; k < kBrontarTypes; k++)
        for (int m = 0; m < kTeams; m++) r.row[kBrontarFirst + k][m] = u16(602 + 2 * k + m);
    for (int k = 0; k < kShipTypes; k++)
        for (int m = 0; m < kTeams; m++) r.row[kShipFirst + k][m] = u16(624 + k);
    return r;
}
inline constexpr PzzRows kPzzRows = make_pzz_rows();
struct PzzTable {
    const u16* t[kUnitTypeEnd];
};
constexpr PzzTable make_pzz_table() {
    PzzTable p{};
    for (int t = 0; t < kUnitTypeEnd; t++)
        if (unit_exists(t)) p.t[t] = kPzzRows.row[t];
    return p;
}
inline constexpr PzzTable kPzzTable = make_pzz_table();
}  // namespace load_tables_detail

// Per unit type (null: no such type) ten file numbers by 2 x variant + team;
// 0 where the variant does not exist.
inline constexpr const u16* const (&pl_pzz_data_tbl)[kUnitTypeEnd] = load_tables_detail::kPzzTable.t;

// ---- motions -----------------------------------------------------------------------------------

constexpr s32 kMotionCommonGround = 287;   // the common motion file of ground stages
constexpr s32 kMotionCommonSpace = 337;    // ... of space stages

// Brontar motion files (ground and space alike), 0 for the kinds without
// key-frame motion.
inline constexpr u16 kBrontarMotionFile[kBrontarTypes] = {0, 654, 0, 655, 656, 657, 658, 0, 0, 659, 0};

namespace load_tables_detail {
// Mech types 7 and 8 share one list; the others have a list each (20 lists).
constexpr int mech_motion_list(s32 t) { return t < 8 ? t : t - 1; }
struct MotionRows {
    u16 pair[kMechTypes - 1][kVariants][2];   // mech lists: {ground, space}
    u16 brontar[kBrontarTypes][kVariants][2];
    u16 demo[kMechTypes - 1][kVariants];
    u16 demo_brontar[kBrontarTypes][kVariants];
};
constexpr MotionRows make_motion_rows() {
    MotionRows m{};
    for (int l = 0; l < kMechTypes - 1; l++)
        for (int v = 0; v < kVariants; v++) {
            m.pair[l][v][0] = u16(472 + l);
            m.pair[l][v][1] = u16(492 + l);
            m.demo[l][v] = u16(512 + l);
        }
    for (int k = 0; k < kBrontarTypes; k++)
        for (int v = 0; v < kVariants; v++) {
            m.brontar[k][v][0] = m.brontar[k][v][1] = kBrontarMotionFile[k];
            m.demo_brontar[k][v] = kBrontarMotionFile[k];
        }
    return m;
}
inline constexpr MotionRows kMotionRows = make_motion_rows();
struct MotionTables {
    const u16 (*pairs[kShipFirst])[2];
    const u16* demo[kShipFirst];
};
constexpr MotionTables make_motion_tables() {
    MotionTables t{};
    for (int ty = 0; ty < kMechTypes; ty++) {
        t.pairs[ty] = kMotionRows.pair[mech_motion_list(ty)];
        t.demo[ty] = kMotionRows.demo[mech_motion_list(ty)];
    }
    for (int k = 0; k < kBrontarTypes; k++)
        if (kBrontarMotionFile[k]) {
            t.pairs[kBrontarFirst + k] = kMotionRows.brontar[k];
            t.demo[kBrontarFirst + k] = kMotionRows.demo_brontar[k];
        }
    return t;
}
inline constexpr MotionTables kMotionTables = make_motion_tables();
}  // namespace load_tables_detail

// Per unit type below 0x30 (null: no motions of its own) per-variant pairs of
// file numbers {ground, space}: mechs 472 + list (ground) and 492 + list
// (space), the list being the type (types 7 and 8 share list 7, later types
// type - 1); Brontars their motion file for both.
inline constexpr const u16 (*const (&motion_load_tbl)[kShipFirst])[2] = load_tables_detail::kMotionTables.pairs;
// The stand-by scenes' motions: one file per variant, 512 + list for mechs.
inline constexpr const u16* const (&demo_motion_load_tbl)[kShipFirst] = load_tables_detail::kMotionTables.demo;

// ---- start-up files ----------------------------------------------------------------------------

constexpr s32 kHitPackFile = 0;          // entry 0 collision data, entry 1 attack data
constexpr s32 kBasicTextureFile = 771;   // packed texture pack (language archive)
constexpr s32 kBasicPictureFile = 772;   // packed picture (language archive)

// Effect model groups: one row per group, ended by a negative id. The part
// list holds pairs {entry, list}: part k goes to entry E of effect list L.
constexpr int kEffectGroups = 5;
constexpr int kEffectLists = 3;
inline constexpr int kEffectListLength[kEffectLists] = {97, 172, 6};
struct EffectModelRow {
    s16 id;
    u16 model_file;     // 0 none
    u16 texture_file;   // 0 an empty group
    const u8 (*parts)[2];   // pairs {entry, list}
    u8 first_part;
    u8 part_count;
    u8 kind;            // kind byte of the model info records
    u8 spare;
};
inline constexpr u8 kEffectParts1[13][2] = {{81, 0}, {83, 0}, {84, 0}, {5, 2}, {82, 0}, {0, 0}, {1, 0},
                                            {3, 0},  {2, 0},  {4, 0},  {5, 0}, {6, 0},  {91, 0}};
inline constexpr u8 kEffectParts2[10][2] = {{71, 1},  {72, 1},  {73, 1},  {74, 1},  {75, 1},
                                            {101, 1}, {102, 1}, {120, 1}, {162, 1}, {163, 1}};
inline constexpr EffectModelRow effect_model_data[] = {
    {0, 0, 59, nullptr, 0, 0, 0, 0},
    {1, 21, 58, kEffectParts1, 0, 13, 17, 0},
    {2, 22, 60, kEffectParts2, 0, 10, 19, 0},
    {3, 0, 0, nullptr, 0, 0, 0, 0},
    {4, 0, 0, nullptr, 0, 0, 0, 0},
    {-1, 0, 0, nullptr, 0, 0, 0, 0},
};

// ---- stages ------------------------------------------------------------------------------------

constexpr int kStages = 23;
constexpr int kStagePackEntries = 12;   // models 0-4, textures 5-9, floor 10, picture stream 11
constexpr int kStageFloorEntry = 10;
constexpr int kStagePackNeeded = kStageFloorEntry + 1;   // the picture stream is for some stages only
inline constexpr s32 stage_load_data2(s32 stage) { return 338 + stage; }
// Stage pack entry k (0 to 4) belongs to stage model slot ps2_stg_w_idx[k].
inline constexpr u8 ps2_stg_w_idx[5] = {0, 1, 2, 4, 3};
// Size in bytes of each stage's picture stream (pack entry 11); 0 none.
constexpr u32 kStageStreamBytes = 560;
inline constexpr u32 ipu_data_size_tbl[kStages] = {
    0, kStageStreamBytes, 0, 0, 0, 0, kStageStreamBytes, kStageStreamBytes, kStageStreamBytes, 0, 0, 0,
    0, 0, 0, 0, 0, 0, kStageStreamBytes, kStageStreamBytes, kStageStreamBytes, 0, 0,
};

// ---- enemies -----------------------------------------------------------------------------------

constexpr int kEnemyKinds = 16;
constexpr int kEnemyRecords = 4;
inline constexpr s32 em_pzz_data_tbl(s32 kind) { return 189 + kind; }
// The enemy kinds of each stage (outside the campaign), -1 none.
inline constexpr s8 StageEmTbl[kStages][kEnemyRecords] = {
    {3, 5, -1, -1},   {0, 1, 2, -1},    {0, 1, 2, -1},    {-1, -1, -1, -1}, {10, 12, -1, -1}, {0, 1, 3, 4},
    {3, 4, -1, -1},   {2, 4, -1, -1},   {3, -1, -1, -1},  {10, 11, -1, -1}, {10, 11, -1, -1}, {-1, -1, -1, -1},
    {5, 11, -1, -1},  {5, 11, -1, -1},  {10, 11, -1, -1}, {10, 11, -1, -1}, {5, 11, -1, -1},  {-1, -1, -1, -1},
    {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
};
constexpr s32 kEnemyMotionFile = 52;   // the stand-by scenes' enemy motion, for kinds 6 to 9
constexpr bool enemy_kind_has_motion(s32 kind) { return kind >= 6 && kind <= 9; }

// ---- cockpit, icons, faces, result pictures ----------------------------------------------------

constexpr s32 kCockpitPack = 711;           // language archive
constexpr s32 kCockpitPackLink = 414;       // link play
constexpr s32 kCockpitPackTutorial = 722;   // language archive

// One 16-byte row per mech type and variant; halfwords 6 and 7 (bytes 12 and
// 14) are the weapon icon files of weapon sets 0 and 1, 0 none.
struct LoadDataRow {
    u16 words[6];
    u16 icon[2];
};
static_assert(sizeof(LoadDataRow) == 16);
namespace load_tables_detail {
struct LoadData {
    LoadDataRow row[kMechTypes][kVariants];
};
constexpr LoadData make_load_data() {
    LoadData d{};
    for (int t = 0; t < kMechTypes; t++)
        for (int v = 0; v < kVariants; v++) {
            d.row[t][v].icon[0] = u16(532 + (t & 1));
            d.row[t][v].icon[1] = t == 0x12 ? 0 : u16(534 + (t & 1));
        }
    return d;
}
inline constexpr LoadData kLoadData = make_load_data();
}  // namespace load_tables_detail
inline constexpr const LoadDataRow (&load_data_tbl)[kMechTypes][kVariants] = load_tables_detail::kLoadData.row;

// Face pictures by face id (0 none): the arcade's and the campaign's.
constexpr int kFaces = 28;
namespace load_tables_detail {
struct FaceTables {
    u16 arcade[kFaces];
    u16 campaign[kFaces];
};
constexpr FaceTables make_faces() {
    FaceTables f{};
    for (int i = 1; i < kFaces; i++) {
        f.arcade[i] = u16(536 + i % 6);
        f.campaign[i] = u16(536 + (i + 3) % 6);
    }
    return f;
}
inline constexpr FaceTables kFaceTables = make_faces();
}  // namespace load_tables_detail
inline constexpr const u16 (&arcade_face_tbl)[kFaces] = load_tables_detail::kFaceTables.arcade;
inline constexpr const u16 (&face_load_tbl)[kFaces] = load_tables_detail::kFaceTables.campaign;

// Small unit pictures of the result overlays by unit type 0x00 to 0x4f: 542
// the mechs', 543 the Brontars', 544 the battleships'; 0 none.
constexpr int kResultTypes = 80;
namespace load_tables_detail {
struct ResultTable {
    u16 file[kResultTypes];
};
constexpr ResultTable make_result() {
    ResultTable r{};
    for (int t = 0; t < kResultTypes; t++)
        r.file[t] = unit_is_mech(t) ? 542 : unit_is_brontar(t) ? 543 : unit_is_ship(t) ? 544 : 0;
    return r;
}
inline constexpr ResultTable kResult = make_result();
}  // namespace load_tables_detail
inline constexpr const u16 (&result_mini_kx)[kResultTypes] = load_tables_detail::kResult.file;

// The campaign's win-condition picture of a mission (language archive).
constexpr s32 win_condition_file(s32 mission, s32 faction) {
    if (faction == 0) {
        switch (mission) {
            case 3: return 698;
            case 10: return 699;
            case 20: return 700;
            case 102: return 701;
            default: return 697;
        }
    }
    switch (mission) {
        case 18: return 703;
        case 34: return 704;
        case 52: return 705;
        case 94: return 706;
        default: return 702;
    }
}

constexpr s32 kGameOverFile = 686;   // packed picture
