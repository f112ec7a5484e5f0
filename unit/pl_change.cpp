// The unit change of the campaign: a destroyed human unit's record becomes a
// fresh unit of the type and variant its configuration already names.
#include <cstddef>
#include <cstring>

#include "engine/system_work.h"
#include "unit/pl_init.h"
#include "unit/pl_change.h"
#include "unit/sp_move.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "heavy/brontar/ma_tbl.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_space.h"

namespace {

// The battle statistics: the kill counts and the tallies up to the weapons.
constexpr std::size_t kStatsAt = offsetof(PlWork, kill_count);
constexpr std::size_t kStatsSize = offsetof(PlWork, weapon) - kStatsAt;

}  // namespace

void PlNorikaeParaSet(PlWork* u) {
    u8 stats[kStatsSize];
    std::memcpy(stats, reinterpret_cast<u8*>(u) + kStatsAt, kStatsSize);
    PushHitWork(&u->obj);
    std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
    ObjWork& o = u->obj;
    o.alive = 1;
    o.pool = -1;
    const u8 type = u->cfg.unit_type;
    const s32 variant = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    s16 vital = 0;
    if (type < kBrontarFirst) {
        o.kind = OBJ_MECH;
        if (Sys->space_stage) Pl_Init_Space(u);
        else Pl_Init_Ground(u);
        if (unit_is_mech(type)) vital = PlVitalData1[type][variant][0];
    } else {
        o.kind = OBJ_BRONTAR;
        if (Sys->space_stage) Ma_Init_Space(u);
        else Ma_Init_Ground(u);
        const s32 row = type - kBrontarFirst;
        if (row < kBrontarTypes) vital = MaVitalData1[row][variant][0];
    }
    o.vital_max = o.vital = o.vital_shown = vital;
    std::memcpy(reinterpret_cast<u8*>(u) + kStatsAt, stats, kStatsSize);
    u->pilot_voice = -1;
    u->cfg.mission_entry = 0;
    u->cfg.cpu_pilot = 0;
    u->cfg.mission_role = 8;
}
