/*
 * Draws one unit record per call: the unit's global matrix is set first, then the near-model flag
 * is stored in its pl_mdl_work slot, then the world matrices are computed and the parts submitted
 * from them. The three routines share this order and differ in what surrounds it. Only the mech
 * can stop early after clipping, and only the battleship forces the near model.
 */
#include "unit/pl_trans.h"

#include "demo/demo_unit.h"
#include "engine/model_env.h"
#include "engine/parts_trans.h"
#include "engine/prim3d.h"
#include "engine/unit_ex.h"
#include "unit/pl_work.h"
#include "world/hit_push.h"

namespace {
// The cast holds only while obj sits at the very start of PlWork.
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w); }
}  // namespace

void PlayerTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    PlMdlWork* m = &pl_mdl_work[unit->cfg.slot % kPlMdlSlots];
    Pl_global_matrix(unit);
    Pl_clipping(unit, m);
    // Nothing of the model faces the camera: no parts, no hand weapons.
    if (m->part_mask == 0) return;
    m->near_model = s8(Set_pl_model_flag(unit->obj.pos));
    Pl_calc_world_matrix2(unit);
    Player_Parts_Trans(unit);
    WeaponMat(unit);
    P_PlVerMove(unit);
}

void BrontarTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    PlMdlWork* m = &pl_mdl_work[unit->cfg.slot % kPlMdlSlots];
    Pl_global_matrix(unit);
    m->near_model = s8(Set_pl_model_flag(unit->obj.pos));
    Pl_calc_world_matrix2(unit);
    Player_Parts_Trans(unit);
    P_PlVerMove(unit);
}

void BattleShipTrans(ObjWork* w) {
    PlWork* unit = unit_of(w);
    PlMdlWork* m = &pl_mdl_work[unit->cfg.slot % kPlMdlSlots];
    Pl_global_matrix(unit);
    m->near_model = 1;
    Pl_calc_world_matrix2(unit);
    const u8 type = unit->cfg.unit_type;
    // A ship between the camera and what it looks at is drawn see-through.
    f32 distance = 0.0f;
    if (type >= 0x30 && type <= 0x3d && CheckSemiTrans(&unit->obj, &distance)) Player_Parts_Trans_Trnsl(unit, 0.2f);
    else Player_Parts_Trans(unit);
}
