// Brontar kind 0x29: hooks (the part objects, the slope tilt, the engine
// loop's hold), the cannon's aim and the four main-weapon machines.
#include "heavy/brontar/kinds/ma29.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/set_parts.h"
#include "heavy/brontar/ma_space.h"

const f32 ma29_point_tbl[4][4] = {
    {2.557f, 0.0f, 3.017f, 1.0f},
    {-2.557f, 0.0f, 3.017f, 1.0f},
    {2.557f, 0.0f, -4.017f, 1.0f},
    {-2.557f, 0.0f, -4.017f, 1.0f},
};

namespace {

// ---- attack tables ----

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry kUpper = {-1, 0x0001, 1, 0, 0, 0};     // norm_mshl, upper body only
constexpr PlAtckEntry kTurn = {0, 0x0003, 1, 1, 0, 0};       // turn_mshl, whole body
constexpr PlAtckEntry kAir = {9, 0x0003, 1, 2, 0, 0};        // air_mshl, whole body
constexpr PlAtckEntry kFree = {0, 0x0000, 0, 0, 0, 0};       // norm_mshl without a busy bit
constexpr PlAtckEntry kSpUpper = {-1, 0x0001, 4, 0, 0, 0};   // norm_mshl in space
constexpr PlAtckEntry kSpTurn = {0, 0x0003, 4, 1, 0, 0};     // sp_turn_mshl
const PlAtckEntry mshl_rows[3][5] = {{kUpper, kUpper, kTurn, kTurn, kTurn}, ROW5(kAir), ROW5(kFree)};
const PlAtckEntry sp_mshl_rows[3][5] = {{kSpUpper, kSpTurn, kSpTurn, kSpTurn, kSpTurn}, ROW5(kEmpty), ROW5(kFree)};
const PlAtckEntry none_rows[2][5] = {ROW5(kEmpty), ROW5(kEmpty)};
#undef ROW5

constexpr s16 kAimTime = 16, kRecover = 70;

u8& action(PlWork* u) { return u->act_u.action; }
u8& phase(PlWork* u) { return u->act_u.phase; }
s16& timer0(PlWork* u) { return u->obj.timer[0]; }

void flames_on(PlWork* u) { thrust_set(u, 4, 0, 0); }

// The shot on the update that finds the count at 0: two beams when two
// rounds are left, else the empty click; then the recovery.
void main_fire(PlWork* u) {
    if (timer0(u)-- != 0) return;
    phase(u)++;
    timer0(u) = kRecover;
    ObjWork& o = u->obj;
    if (u->weapon[0].rounds < 2) {
        CpSnd_tamagire(&o);
        KX_TRACE("ma29 click slot %d pitch %d", u->cfg.slot, u->cannon_elev);
        return;
    }
    for (s32 k = 0; k < 2; k++) {
        if (!PlWeaponCheck(u, 0)) continue;
        Shl01Set(&o, 0x9d + k);
        MuzzleFlashSet(&o, 0x6b + k);
        cpEntryPlight3(0, u->cfg.slot);
    }
    pi_voice_set(&o, 0);
    CpSnd_ma_vo(&o, 3);
    VibReq(u->cfg.slot, 13);
    KX_TRACE("ma29 beams slot %d pitch %d", u->cfg.slot, u->cannon_elev);
}

// The aim: ends on the count's end or once the cannon is aimed.
void search(PlWork* u) {
    const s32 aimed = ma29::cannon_dir_calc(u);
    if (--timer0(u) <= 0 || aimed) {
        phase(u)++;
        timer0(u) = kAimTime;
    }
}

// ---- norm_mshl: the upper body alone ----

void norm_mshl_init(PlWork* u) {
    phase(u) = 1;
    timer0(u) = kAimTime;
}
void norm_mshl_search(PlWork* u) { search(u); }
void norm_mshl_main(PlWork* u) {
    ma29::cannon_dir_calc(u);
    main_fire(u);
}
void norm_mshl_term(PlWork* u) {
    if (--timer0(u) <= 0) MaSetNormalU(u, 0);
}
using Fn = void (*)(PlWork*);
const Fn norm_mshl_jmp[4] = {norm_mshl_init, norm_mshl_search, norm_mshl_main, norm_mshl_term};

// ---- turn_mshl and air_mshl: the body turns to the target first ----

void face(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
}
void body_init(PlWork* u) {
    phase(u) = 1;
    timer0(u) = kAimTime;
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    MaMotSet(u, 0, 0, 11, 0.0f);
}
void body_turn(PlWork* u) {
    GetTargetDir2(u);
    if (PlJumpDirY(u, 1)) {
        phase(u) = 2;
        timer0(u) = kAimTime;
    }
}
void body_search(PlWork* u) {
    face(u);
    search(u);
}
void body_main(PlWork* u) {
    face(u);
    ma29::cannon_dir_calc(u);
    main_fire(u);
}

void turn_mshl_term(PlWork* u) {
    face(u);
    if (--timer0(u) <= 0) MaSetNormal(u, 0);
}
const Fn turn_mshl_jmp[5] = {body_init, body_turn, body_search, body_main, turn_mshl_term};

void air_mshl_init(PlWork* u) {
    body_init(u);
    flames_on(u);
}
// The recovery counts only once the landing motion has played out.
void air_mshl_term(PlWork* u) {
    face(u);
    if (u->mot_l.status == 0) return;
    if (--timer0(u) > 0) return;
    u->obj.speed = u->obj.accel = 0.0f;
    MaSetNormal(u, 0);
}
const Fn air_mshl_jmp[5] = {air_mshl_init, body_turn, body_search, body_main, air_mshl_term};

void norm_mshl(PlWork* u) {
    if (phase(u) < 4) norm_mshl_jmp[phase(u)](u);
}
// Whether the phase just run ended the attack (the setters leave the mode).
bool ended(const PlWork* u, s8 mode) { return u->mode_u != mode; }

void turn_mshl(PlWork* u) {
    const s8 mode = u->mode_u;
    if (phase(u) < 5) turn_mshl_jmp[phase(u)](u);
    if (!ended(u, mode)) MaMotMove(u);
}
// The jump carries on while the unit is up; the landing (tested only while
// up, so that a grounded unit does not land again every update) stops it
// and starts the landing motion.
void air_mshl(PlWork* u) {
    const s8 mode = u->mode_u;
    if (phase(u) < 5) air_mshl_jmp[phase(u)](u);
    if (ended(u, mode)) return;
    MaMotMove(u);
    ObjWork& o = u->obj;
    if (u->air_state) Pl_RateXZ2(u, u->move_dir);
    if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
    if (u->air_state && Ckpl_TouchDown2(u)) {
        MaLandParaSet(u);
        u->air_state = 0;
        accel_y(u) = speed_y(u) = 0.0f;
        o.accel = o.speed = 0.0f;
        MaMotSet(u, 0, 5, 0, 0.0f);
        KX_TRACE("ma29 landed slot %d", u->cfg.slot);
    }
}
const Fn atck_mshl_jmp[3] = {norm_mshl, turn_mshl, air_mshl};

// ---- sp_turn_mshl: the space turn, given up after 10 frames ----

void sp_face(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void sp_turn_mshl_init(PlWork* u) {
    phase(u) = 1;
    timer0(u) = kAimTime;
    flames_on(u);
    u->obj.accel = -(u->obj.speed / 64.0f);
    u->act_timer = 10.0f;
    MaMotSet(u, 0, 0, 11, 0.0f);
}
void sp_turn_mshl_turn(PlWork* u) {
    u->act_timer -= u->mot_l.rate;
    if (SpPlMoveVector(u, 1, 1) || u->act_timer < 0.0f) {
        phase(u) = 2;
        timer0(u) = kAimTime;
    }
}
void sp_turn_mshl_search(PlWork* u) {
    sp_face(u);
    search(u);
}
void sp_turn_mshl_main(PlWork* u) {
    sp_face(u);
    ma29::cannon_dir_calc(u);
    main_fire(u);
}
void sp_turn_mshl_term(PlWork* u) {
    sp_face(u);
    if (--timer0(u) > 0) return;
    u->obj.speed = u->obj.accel = 0.0f;
    SpMaSetNormal(u, 0);
}
const Fn sp_turn_mshl_jmp[5] = {sp_turn_mshl_init, sp_turn_mshl_turn, sp_turn_mshl_search, sp_turn_mshl_main,
                                sp_turn_mshl_term};

void sp_turn_mshl(PlWork* u) {
    const s8 mode = u->mode_u;
    if (phase(u) < 5) sp_turn_mshl_jmp[phase(u)](u);
    if (ended(u, mode)) return;
    MaMotMove(u);
    Sp_Rate_G(u, u->move_vec);
}
const Fn sp_atck_mshl_jmp[2] = {norm_mshl, sp_turn_mshl};

}  // namespace

const MaAtckDat Ma29_Atck_Norm_Dat = {none_rows, 2}, Ma29_Atck_Mshl_Dat = {mshl_rows, 3},
                Ma29_Atck_Sshl_Dat = {none_rows, 2};
const MaAtckDat SpMa29_Atck_Norm_Dat = {none_rows, 2}, SpMa29_Atck_Mshl_Dat = {sp_mshl_rows, 3},
                SpMa29_Atck_Sshl_Dat = {none_rows, 2};

// ---- hooks ----

void Ma29_SetUp(PlWork* u) {
    Set05Set(u, 7);
    Set05Set(u, 8);
    for (s32 id = 151; id <= 153; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 9);
}

void Ma29_Init(PlWork* u) {
    u->shield_pos = 2;   // the part objects' pose
    u->cannon_rest = 0;
    u->cannon_elev = 0;
}

void Ma29_EffMoveBefore(PlWork*) {}

void Ma29_EffMoveAfter(PlWork* u) {
    if (u->in_space) return;
    Slope_Set(&u->obj, ma29_point_tbl);
    if (u->hover_hold == 0) return;
    u->hover_hold = s8(u->hover_hold - 1);
    if (u->hover_hold <= 0) {
        CpSnd_pl_vo_loop_stop(&u->obj, kMa29RunLoop, kMa29RunLoopChannel);
        KX_TRACE("ma29 run loop stopped slot %d", u->cfg.slot);
    }
}

void Ma29_DamageInit(PlWork*) {}

// ---- upper states ----

void ma29_atck_mshl(PlWork* u) {
    if (action(u) < 3) atck_mshl_jmp[action(u)](u);
}
void sp29_atck_mshl(PlWork* u) {
    if (action(u) < 2) sp_atck_mshl_jmp[action(u)](u);
}

// ---- aiming ----

namespace ma29 {

s32 cannon_dir_calc(PlWork* u) {
    if (!u->lock_target) return 1;
    const f32(*m)[4] = u->parts_mtx[kMa29CannonNode];
    const f32 d[4] = {u->lock_point[0] - m[3][0], u->lock_point[1] - m[3][1], u->lock_point[2] - m[3][2], 0.0f};
    f32 l[4];
    CalcLocalVector(m, d, l);
    const s32 p = s16(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])) & 0xffff);
    s32 r = 0;
    if (p > 0x200) {
        u->cannon_elev += 0x200;
    } else if (p < -0x200) {
        u->cannon_elev -= 0x200;
    } else {
        u->cannon_elev += p;
        r = 1;
    }
    if (u->cannon_elev >= kMa29PitchHi) {
        u->cannon_elev = kMa29PitchHi;
        r = 1;
    } else if (u->cannon_elev <= kMa29PitchLo) {
        u->cannon_elev = kMa29PitchLo;
        r = 1;
    }
    return r;
}

}  // namespace ma29
