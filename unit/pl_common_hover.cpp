// Hover: the glide of the hovering types (0x07, 0x08, 0x10, 0x12) in place of
// the run, with its movement loop sound and the body leaning with the lever.
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace {

s32 type_of(const PlWork* u) { return u->cfg.unit_type % kMechTypes; }

// Movement loop sound of the hovering types, -1 none.
s32 hover_loop_se(s32 type) {
    switch (type) {
    case 0x07: return 1;
    case 0x08: return 2;
    case 0x10: return 4;
    default: return -1;
    }
}

// Every frame of the hover actions: the loop sound is kept alive and the
// hover raises dust.
void keep_hovering(PlWork* u) {
    u->hover_hold = 2;
    PlSetFootSmoke(u);
}

// The body leans with the lever: 0 upright (lever ahead or released), 1
// leaning to the side (octants 2 and 3), 2 leaning back (octants 4 to 6).
void lean(PlWork* u, PlActWord& word, void (*set)(PlWork*, s32, s32, s32, f32)) {
    const u32 dir = u32(u->target_octant) & 0xffff;
    if (dir < 0x4000 || dir > 0xc000) {
        if (word.flag != 0) {
            set(u, MOT_COMMON, 28, 20, 0.0f);
            word.flag = 0;
        }
    } else if (dir < 0x8000) {
        if (word.flag != 1) {
            set(u, MOT_COMMON, 26, word.flag == 0 ? 20 : 36, 0.0f);
            word.flag = 1;
        }
    } else if (word.flag != 2) {
        set(u, MOT_COMMON, 27, word.flag == 0 ? 20 : 36, 0.0f);
        word.flag = 2;
    }
}

}  // namespace

void plnmU_hover_bgn(PlWork* u) { plnmU_run_bgn(u); }

void plnmL_hover_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    keep_hovering(u);
    if (u->act_l.action == 0) {
        const s32 oct = pl_lever_octant(u);
        const s8* row = run_parm_tbl[type_of(u)][oct];
        u->act_l.action = 1;
        u->move_kind = 16;
        o.speed = 0.0f;
        o.accel = u->run_speed / f32(row[1] - row[0]);
        u->act_timer = f32(row[0]);
        u->act_work3 = atck_turn_rate[oct];
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        DirAddInit(u, row[1]);
        PlMotSetLower(u, MOT_COMMON, 1, row[1], 0.0f);
        const s32 se = hover_loop_se(u->cfg.unit_type);
        if (se >= 0) CpSnd_pl_vo_loop_start(&o, se, 0);
        return;
    }
    plnm_run_bgn_move(u);
}

void plnmU_hover(PlWork* u) {
    lean(u, u->act_u, PlMotSetUpper);
    plnm_move_upper(u);
}

void plnmL_hover(PlWork* u) {
    ObjWork& o = u->obj;
    keep_hovering(u);
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->move_kind = 17;
        u->act_flags |= 0x4;
        o.speed = u->run_speed;
        o.accel = 0.0f;
    }
    lean(u, u->act_l, PlMotSetLower);
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 0);
    u->move_dir = o.ang[1];
    Pl_mvRateXZ(u, u->move_dir);
    plnm_move_lower(u);
}

void plnmU_hover_end(PlWork* u) { plnmU_run_end(u); }

void plnmL_hover_end(PlWork* u) {
    ObjWork& o = u->obj;
    keep_hovering(u);
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        o.turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        u->move_kind = 18;
        const s32 n = plnm_run_end_hokan[type_of(u)];
        if (n != 0) {
            o.accel = -o.speed / f32(n);
        } else {
            o.speed = o.accel = 0.0f;
        }
        PlMotSetLower(u, MOT_COMMON, 0, n, 0.0f);
    } else if (plnm_move_lower(u) != 0) {
        o.speed = o.accel = 0.0f;
        PlSetFWorkL(u, 0);
    }
    Pl_mvRateXZ(u, u->move_dir);
    if (o.speed < 0.0f) o.speed = 0.0f;
}
