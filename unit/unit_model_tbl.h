// The mech tables of the unit code that the unit loaders write: the model
// tables (`PlayerModelTbl`, `WeaponModelTbl` and the stand-by scenes'
// `SbyPlayerModelTbl`, `SbyWeaponModelTbl`) and the motion tables
// (`PlayerMotionTbl`, `SpacePlayerMotionTbl`, `DemoPlayerMotionTbl`,
// `DemoKxMotionTbl`).
//
// A model table holds, per team and mech type, a list of 32-byte entries, one
// per variant (`weapon_suu_tbl`[type] entries); the weapon tables have no list
// for the types without weapon parts. A motion table holds per mech type five
// 8-byte motion records, one per variant. Both live in console memory: objects
// name a model entry by its console address, and the motion loaders' deferred
// calls name a motion record by its console address.
//
// The tables are zero (nothing bound) until the first unit load; the loaders'
// clears write them whole.
#pragma once
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

// An 8-byte motion record: the file number last loaded for it and the address
// of the unpacked motion file.
struct MotionRecord {
    s32 file;
    u32 data;
};
static_assert(sizeof(MotionRecord) == 8);

namespace unit_tbl_detail {
constexpr int entries_before(int type) {
    int n = 0;
    for (int t = 0; t < type; t++) n += weapon_suu_tbl[t];
    return n;
}
constexpr int kEntriesPerTeam = entries_before(kMechTypes);
constexpr u32 kTableBytes = u32(kTeams * kEntriesPerTeam * sizeof(MdlTblEntry));
constexpr u32 list_addr(u32 table, int team, int type) {
    return table + u32((team * kEntriesPerTeam + entries_before(type)) * sizeof(MdlTblEntry));
}
struct ModelTable {
    ptr32<MdlTblEntry> list[kTeams][kMechTypes];
};
constexpr ModelTable make_table(u32 table, bool weapons) {
    ModelTable m{};
    for (int team = 0; team < kTeams; team++)
        for (int t = 0; t < kMechTypes; t++)
            if (!weapons || kPlPartsRule[t].weapons) m.list[team][t] = ptr32<MdlTblEntry>(list_addr(table, team, t));
    return m;
}
constexpr u32 kPlayer = EE_LDR_UNIT_MODEL_TBL;
constexpr u32 kWeapon = kPlayer + kTableBytes;
constexpr u32 kSbyPlayer = kWeapon + kTableBytes;
constexpr u32 kSbyWeapon = kSbyPlayer + kTableBytes;
EE_PLACE(EE_LDR_UNIT_MODEL_TBL, EE_LDR_HEAVY_TBL, kPlayer, 4 * kTableBytes);
inline constexpr ModelTable kPlayerTbl = make_table(kPlayer, false);
inline constexpr ModelTable kWeaponTbl = make_table(kWeapon, true);
inline constexpr ModelTable kSbyPlayerTbl = make_table(kSbyPlayer, false);
inline constexpr ModelTable kSbyWeaponTbl = make_table(kSbyWeapon, true);

struct MotionTable {
    ptr32<MotionRecord> type[kMechTypes];
};
constexpr u32 kMotionTableBytes = u32(kMechTypes * kVariants * sizeof(MotionRecord));
constexpr MotionTable make_motion(u32 table) {
    MotionTable m{};
    for (int t = 0; t < kMechTypes; t++)
        m.type[t] = ptr32<MotionRecord>(table + u32(t * kVariants) * u32(sizeof(MotionRecord)));
    return m;
}
EE_PLACE(EE_LDR_UNIT_MOTION_TBL, EE_LDR_UNIT_MODEL_TBL, EE_LDR_UNIT_MOTION_TBL, 4 * kMotionTableBytes);
inline constexpr MotionTable kPlayerMotion = make_motion(EE_LDR_UNIT_MOTION_TBL);
inline constexpr MotionTable kSpaceMotion = make_motion(EE_LDR_UNIT_MOTION_TBL + kMotionTableBytes);
inline constexpr MotionTable kDemoMotion = make_motion(EE_LDR_UNIT_MOTION_TBL + 2 * kMotionTableBytes);
inline constexpr MotionTable kDemoKxMotion = make_motion(EE_LDR_UNIT_MOTION_TBL + 3 * kMotionTableBytes);
}  // namespace unit_tbl_detail

// [team][type]: the type's list, one entry per variant (null: no list).
inline constexpr const ptr32<MdlTblEntry> (&PlayerModelTbl)[kTeams][kMechTypes] = unit_tbl_detail::kPlayerTbl.list;
inline constexpr const ptr32<MdlTblEntry> (&WeaponModelTbl)[kTeams][kMechTypes] = unit_tbl_detail::kWeaponTbl.list;
inline constexpr const ptr32<MdlTblEntry> (&SbyPlayerModelTbl)[kTeams][kMechTypes] =
    unit_tbl_detail::kSbyPlayerTbl.list;
inline constexpr const ptr32<MdlTblEntry> (&SbyWeaponModelTbl)[kTeams][kMechTypes] =
    unit_tbl_detail::kSbyWeaponTbl.list;

// [type]: five motion records, one per variant.
inline constexpr const ptr32<MotionRecord> (&PlayerMotionTbl)[kMechTypes] = unit_tbl_detail::kPlayerMotion.type;
inline constexpr const ptr32<MotionRecord> (&SpacePlayerMotionTbl)[kMechTypes] = unit_tbl_detail::kSpaceMotion.type;
inline constexpr const ptr32<MotionRecord> (&DemoPlayerMotionTbl)[kMechTypes] = unit_tbl_detail::kDemoMotion.type;
inline constexpr const ptr32<MotionRecord> (&DemoKxMotionTbl)[kMechTypes] = unit_tbl_detail::kDemoKxMotion.type;

// Writes the battle's (standby 0) or the stand-by scenes' (1) mech model and
// weapon tables whole: every binding 0, every entry's slot 0, its first file
// number the type's unit pack.
void mech_model_tbl_reset(s32 standby);
