#include "demo/demo_unit.h"

#include "engine/pending_battle.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_motion.h"
#include "services/sound.h"
#include "unit/pl_ik.h"
#include "unit/pl_turn.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/pose.h"

namespace sby {

using UnitFn = void (*)(PlWork*);

void plmv_none(PlWork*) {}

void plmv_mot01(PlWork* u) {
    const s32 st = u->obj.kind == OBJ_BRONTAR ? MaMotMove(u) : PlMotMoveAll(u);
    if (st != 2) return;
    PlHead& h = *pl_head(u);
    if (h.demo_queue[0]) {
        h.demo_queue[0] = 0;
        DmMotSetAll(u, h.demo_queue[1], h.demo_queue[2], h.demo_queue[3], 0.0f);
    } else {
        h.demo_cmd[1] = 0;
        h.demo_queue[1] = h.demo_queue[2] = h.demo_queue[3] = 0;
    }
}

void plmv_turn01(PlWork* u) {
    for (int i = 0; i < 3; i++) u->obj.ang[i] += u->obj.turn[i];
}

void plmv_turn02(PlWork* u) {
    plmv_turn01(u);
    PlHead& h = *pl_head(u);
    h.turn_frames -= 1.0f;
    if (h.turn_frames <= 0.0f) h.demo_cmd[2] = 0;
}

void plmv_move01(PlWork* u) { Pl_RateXYZ(u, u->obj.ang[1]); }
void plmv_move02(PlWork* u) { Pl_RateXYZ(u, u->move_dir); }

namespace {
const UnitFn pl_mot_jmp[2] = {plmv_none, plmv_mot01};
const UnitFn pl_turn_jmp[3] = {plmv_none, plmv_turn01, plmv_turn02};
const UnitFn pl_move_jmp[3] = {plmv_none, plmv_move01, plmv_move02};

void run(const UnitFn* table, s32 n, s8 cmd, PlWork* u) {
    if (cmd >= 0 && cmd < n) table[cmd](u);
}
}  // namespace

void ck_counter(PlWork* u) {
    PlHead& h = *pl_head(u);
    if (h.thrust_state && !h.thrust_prev) {
        if (Sys->demo_no == 2) CpSnd_pl_vo_loop_start(&u->obj, 0, 3);
        else CpSnd_comn_se(&u->obj, 12);
    } else if (!h.thrust_state && h.thrust_prev && Sys->demo_no == 2) {
        CpSnd_pl_vo_loop_stop(&u->obj, 0, 3);
    }
    h.thrust_prev = h.thrust_state;
}

void pl_init(PlWork* u) {
    u->obj.phase = 1;
    u->obj.step = 3;
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    DmMotSetAll(u, 0, 0, 0, 0.0f);
}

void pl_move(PlWork* u) {
    ObjWork& o = u->obj;
    for (int i = 0; i < 4; i++) {
        o.old_pos2[i] = o.old_pos[i];
        o.old_pos[i] = o.pos[i];
    }
    for (int i = 0; i < 3; i++) u->prev_ang[i] = o.ang[i];
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    ck_counter(u);
    const PlHead& h = *pl_head(u);
    run(pl_mot_jmp, 2, h.demo_cmd[1], u);
    run(pl_turn_jmp, 3, h.demo_cmd[2], u);
    run(pl_move_jmp, 3, h.demo_cmd[3], u);
    if (o.kind == OBJ_BRONTAR) {
        MaTrnDataToWork(u);
    } else {
        PlTrnDataToWorkDM(u);
        PlIKposToWorldDM(u);
        PlMakeMat1(u);
        PlOptMakeMat(u);
    }
    o.trans_req = 1;
}

void pl_die(PlWork* u) {
    u->obj.phase = 3;
}

void pl_erase(PlWork* u) { u->obj.alive = 0; }

namespace {
const UnitFn plmain_jmp[4] = {pl_init, pl_move, pl_die, pl_erase};
}

void player_main(PlWork* u) {
    if (u->obj.phase < 4) plmain_jmp[u->obj.phase](u);
}

}  // namespace sby

void SbyPlayerMoveMain() {
    for (int s = 0; s < kPlayerWorkCount; s++) {
        PlWork* u = pl_work(s);
        u->obj.trans_req = 0;
        if (u->obj.alive == 1 && u->cfg.unit_type >= 0x30) BattleShipMain(u);
    }
    for (int s = 0; s < kPlayerWorkCount; s++) {
        PlWork* u = pl_work(s);
        if (u->obj.alive != 1 || u->cfg.unit_type >= 0x30) continue;
        sby::player_main(u);
    }
}
