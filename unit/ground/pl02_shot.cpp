// Unit type 0x02: the beam rifle (upper slot 1, and lower slot 1 for a
// target behind) and the twin head guns (upper slot 2).
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl02.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace {

using Phase = void (*)(PlWork*);

void shot_mot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void aim_mot(PlWork* u, PlActWord& w) {
    w.phase = 2;
    shot_mot_u(u, 2 + PlShotMotCk(u, -1), 8);
}
void rifle_draw(PlWork* u, s8 guard) {
    if (PlTime2CkU(u, 6.0f)) pl_gun_draw(u, kPl02RifleBit, guard);
}
// Takes a round and fires it: false with the gun empty.
bool fire(PlWork* u, s32 muzzle, bool upper) {
    if (!PlWeaponCheck(u, 0)) return false;
    MuzzleFlashSet(&u->obj, muzzle);
    Shl01Set(&u->obj, 2);
    pi_voice_set(&u->obj, 0);
    cpEntryPlight3(1, u->cfg.slot);
    shot_mot_u(u, 5 + PlShotMotCk(u, -1), 0);
    if (upper) PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
    return true;
}
// The start of every rifle family: from the saber the exchange (phase 4),
// the blade put out at once; else the raise (phase 1).
void rifle_start(PlWork* u, PlActWord& w) {
    u->gun_aim = 0;
    if (u->weapon_in_hand == 0) {
        w.phase = 4;
        u->glow_state = 0;
        shot_mot_u(u, 0, 8);
    } else {
        w.phase = 1;
        shot_mot_u(u, 1, 8);
    }
}

// ---- the upper shot --------------------------------------------------------------------------

void norm_mshl_init(PlWork* u) { rifle_start(u, u->act_u); }
void norm_mshl_wait(PlWork* u) {
    if (PlMotMoveUpper(u)) aim_mot(u, u->act_u);
}
void norm_mshl_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    u->act_u.phase = 3;
    if (fire(u, 0, true)) return;
    u->lower_again = u->shot_rerun;
    CpSnd_tamagire(&u->obj);
    PlSetUsyncL(u, 12);
}
void norm_mshl_term(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlSyncShotMotion(u, 5, 1);
        return;
    }
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, 24);
}
void norm_mshl_xchg(PlWork* u) {
    const s32 ended = PlMotMoveUpper(u);
    rifle_draw(u, 0);
    if (PlTime2CkU(u, 11.0f) && u->lock_target) aim_mot(u, u->act_u);
    else if (ended) PlSetUsyncL(u, 24);
}
const Phase norm_mshl[] = {norm_mshl_init, norm_mshl_wait, norm_mshl_main, norm_mshl_term, norm_mshl_xchg};

// ---- the turning shots (lower-driven) --------------------------------------------------------

// The end of a turning shot: footwork on the ground, a fall in the air.
void turn_end(PlWork* u, s32 blend, bool air_family) {
    if (air_family && u->air_state) {
        PlSetFallL2(u, blend);
        PlSetFallU2(u, blend);
    } else {
        PlSetFWorkL(u, blend);
        PlSetFWorkU(u);
    }
}
void turn_step(PlWork* u, bool air) {
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
    PlMotMoveAll(u);
}
void turn_init(PlWork* u, bool air) {
    rifle_start(u, u->act_l);
    if (!air) PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    else if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void turn_turn(PlWork* u, bool air) {
    turn_step(u, air);
    if (!u->mot_u.status) return;
    aim_mot(u, u->act_l);
    if (!air) PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void turn_main(PlWork* u, bool air) {
    turn_step(u, air);
    if (!u->mot_u.status) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    u->act_l.phase = 3;
    if (fire(u, 4, false)) return;
    CpSnd_tamagire(&u->obj);
    turn_end(u, 12, air);
}
void turn_term(PlWork* u, bool air) {
    PlMotMoveAll(u);
    if (u->mot_u.status) turn_end(u, 24, air);
}
void turn_xchg(PlWork* u, bool air) {
    turn_step(u, air);
    rifle_draw(u, air ? 1 : 0);
    if (PlTime2CkU(u, 11.0f) && u->lock_target) {
        aim_mot(u, u->act_l);
        if (!air) PlMotSetLower(u, MOT_COMMON, 0, 10, 0.0f);
    } else if (u->mot_u.status) {
        turn_end(u, 8, air);
    }
}
#define KX_TURN_FAMILY(name, air)                                 \
    void name##_init(PlWork* u) { turn_init(u, air); }            \
    void name##_turn(PlWork* u) { turn_turn(u, air); }            \
    void name##_main(PlWork* u) { turn_main(u, air); }            \
    void name##_term(PlWork* u) { turn_term(u, air); }            \
    void name##_xchg(PlWork* u) { turn_xchg(u, air); }            \
    const Phase name[] = {name##_init, name##_turn, name##_main, name##_term, name##_xchg};
KX_TURN_FAMILY(turn_mshl, false)
KX_TURN_FAMILY(jump_mshl, true)
#undef KX_TURN_FAMILY

// In the air the shot drifts; a landing stops it and it finishes standing.
void jump_mshl_air(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
}

// ---- head guns -------------------------------------------------------------------------------

PlHeadGun head_gun(Pl02Private* pv) { return {pv->follow_group, pv->follow_motion, 2, true}; }

// Ends an action whose action or phase byte lies beyond its tables.
void refuse_upper(PlWork* u) { PlSetUsyncL(u, 8); }
void refuse_lower(PlWork* u) {
    if (u->air_state) {
        PlSetFallL(u);
    } else {
        PlSetFWorkL(u, 8);
        PlSetFWorkU(u);
    }
}

}  // namespace

// Actions 0 to 2 are all the upper shot.
void pl02U_atck_mshl(PlWork* u) {
    if (u->act_u.action > 2 || u->act_u.phase >= 5) return refuse_upper(u);
    norm_mshl[u->act_u.phase](u);
}
// Actions 0 and 1 the turning shot on the ground, 2 in the air.
void pl02L_atck_mshl(PlWork* u) {
    if (u->act_l.action > 2 || u->act_l.phase >= 5) return refuse_lower(u);
    if (u->act_l.action == 2) {
        jump_mshl_air(u);
        jump_mshl[u->act_l.phase](u);
    } else {
        turn_mshl[u->act_l.phase](u);
    }
}
void pl02U_atck_sshl(PlWork* u) {
    Pl02Private* pv = type_area_of<Pl02Private>(u);
    if (u->act_u.phase == 0) pl_head_gun_init(u, head_gun(pv));
    else if (u->act_u.phase == 1) pl_head_gun_main(u, head_gun(pv));
    else refuse_upper(u);
}
