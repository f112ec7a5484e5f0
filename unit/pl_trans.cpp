#include "unit/pl_trans.h"

#include "engine/model_env.h"
#include "engine/parts_trans.h"
#include "engine/unit_ex.h"
#include "unit/pl_work.h"

namespace {
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w); }
}  // namespace

void PlayerTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    Pl_global_matrix(unit);
    Pl_clipping(unit, &pl_mdl_work[unit->cfg.slot % kPlMdlSlots]);
    Pl_calc_world_matrix2(unit);
    Player_Parts_Trans(unit);
    P_PlVerMove(unit);
}

void BrontarTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    Pl_global_matrix(unit);
    Pl_calc_world_matrix2(unit);
    Player_Parts_Trans(unit);
    P_PlVerMove(unit);
}

void BattleShipTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    Pl_global_matrix(unit);
    Pl_calc_world_matrix2(unit);
    const u8 type = unit->cfg.unit_type;
    f32 factor = 0.0f;
    if (type >= 0x30 && type <= 0x3d && CheckSemiTrans(unit, &factor)) Player_Parts_Trans_Trnsl(unit, 0.2f);
    else Player_Parts_Trans(unit);
}

// Battleships are drawn solid until their own code decides otherwise.
__attribute__((weak)) s32 CheckSemiTrans(PlWork*, f32*) { return 0; }
