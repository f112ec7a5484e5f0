// The tube rockets of battleship type 0x33 (family 0x0c) and the bay bombs of
// type 0x36 (family 0x19). A rocket sits in its tube on node 3 or 7 until the
// ship sets the tube's launch flag, then leaves level along the ship's heading
// at 3.0 a frame and pitches over by 0x40 a frame to 0x5000; a dying ship
// blows up the rockets still in their tubes. A bomb drops from its bay under
// node 0, safe for 30 frames, its nose tipping from a quarter to half a turn,
// and explodes at the floor, at -50 or on a hit.
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "unit/pl_work.h"
#include "weapons/effects/missile_smoke.h"
#include "engine/trace.h"
#include "weapons/shells/boss.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "world/work.h"
#include "world/work_trans.h"

const f32 shl0c_offset_tbl[6][4] = {
    {2.1809f, 6.2839f, 1.5f, 1.0f},  {-2.1809f, 6.2839f, 1.5f, 1.0f}, {1.8352f, 3.9073f, 1.5f, 1.0f},
    {-1.8352f, 3.9073f, 1.5f, 1.0f}, {1.5015f, 1.5356f, 1.5f, 1.0f},  {-1.5015f, 1.5356f, 1.5f, 1.0f},
};
const f32 shl19_offset_tbl[2][4] = {{-4.8881f, -21.0223f, -8.6151f, 1.0f}, {4.8881f, -21.0223f, -8.6151f, 1.0f}};

namespace {

constexpr ObjFunc shl0c_jmp_tbl[4] = {shl0c_init, shl0c_main, shl0c_die, shl0c_erase};
constexpr ObjFunc shl19_jmp_tbl[4] = {shl19_init, shl19_main, shl19_die, shl19_erase};

constexpr f32 kRocketSpeed = 3.0f;
constexpr s32 kRocketPitchEnd = 0x5000;

PlWork* ship_of(ObjWork* w) {
    ObjWork* s = w->owner;
    return s && s->pool == -1 ? reinterpret_cast<PlWork*>(s) : nullptr;
}

void vitals_one(ObjWork* w) { w->vital_max = w->vital = w->vital_shown = 1; }

// The rocket's place in its tube: the tube offset through the node matrix.
void tube_place(PlWork* ship, s32 tube, f32* out) {
    sceVu0ApplyMatrix(out, ship->parts_mtx[(tube & 1) ? 7 : 3], shl0c_offset_tbl[tube]);
    out[3] = 1.0f;
}

// The forward step of a frame: the matrix's rotation applied to (0, 3.0, 0);
// the translation is not a part of a direction.
void forward(const f32 (*m)[4], f32* vec) {
    for (int j = 0; j < 3; j++) vec[j] = m[1][j] * kRocketSpeed;
    vec[3] = 0.0f;
}

}  // namespace

s32 boss_space_out(ObjWork* w) {
    if (!Sys->space_stage || gLength(w->pos, Sys->space_centre) < kSpaceShellRadius) return 0;
    w->phase = PHASE_DIE;
    PushHitWork(w);
    return 1;
}

void Shl0cSet(PlWork* ship) {
    if (!ship) return;
    KX_TRACE("Shl0cSet slot %d", ship->cfg.slot);
    for (s32 tube = 0; tube < 6; tube++) {
        ObjWork* w = shell_take("Shl0cSet", &ship->obj, 0x0c, tube, shl0c_move, WkTrans);
        if (!w) continue;
        w->param[0] = 0;
        w->owner = &ship->obj;
        WorkModelSet(w, VariModelTbl(), 0, 84);
    }
}

void shl0c_move(ObjWork* w) {
    if (w->phase < 4) shl0c_jmp_tbl[w->phase](w);
}

void shl0c_init(ObjWork* w) {
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->ang[0] = 0x4000;
    w->ang[1] = w->ang[2] = 0;
    vitals_one(w);
    shl0c_main(w);
}

void shl0c_main(ObjWork* w) {
    PlWork* ship = ship_of(w);
    const s32 tube = w->type % 6;
    if (w->step == 0) {
        if (!ship) {
            w->phase++;
            return;
        }
        f32 place[4];
        tube_place(ship, tube, place);
        if (ship->obj.phase == 2) {
            w->phase++;
            Shl06Set(w, place, 72, 1.0f);
            PushHitWork(w);
        }
        gPushMatrix(ship->parts_mtx[(tube & 1) ? 7 : 3]);
        gTranslate(shl0c_offset_tbl[tube][0], shl0c_offset_tbl[tube][1], shl0c_offset_tbl[tube][2]);
        gRotateAX(w->ang[0]);
        gGetMatrix(w->mtx);
        gPopMatrix(1);
        w->trans_req = 1;
        if (ship->obj.phase < 2 && ship->cfg.unit_type == 0x33 && bs_type_work<Bs33Work>(ship)->missile_armed[tube]) {
            w->step = 1;
            std::memcpy(w->pos, place, sizeof place);
            forward(w->mtx, w->vec);
            w->ang[0] = (ship->obj.ang[0] + 0x4000) & 0xffff;
            w->ang[1] = ship->obj.ang[1];
            MasterToWork(&ship->obj, w);
            w->given_hit = 0;
            ObjHitSet(w, 71);
            KX_TRACE("Shl0c tube %d launched", tube);
        }
        return;
    }
    if (boss_space_out(w)) return;
    if (w->pos[0] < kRocketFieldMin || w->pos[0] > kRocketFieldMax || w->pos[2] < kRocketFieldMin ||
        w->pos[2] > kRocketFieldMax) {
        w->phase++;
        return;
    }
    if (w->pos[1] <= GetFloorHit(w->pos) || w->given_hit != 0 || w->hit_result != 0) {
        w->phase++;
        Shl06Set(w, w->pos, 72, 1.0f);
        PushHitWork(w);
        return;
    }
    MissileSmokeSet(w);
    forward(w->mtx, w->vec);
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    w->ang[0] += 0x40;
    if (w->ang[0] >= kRocketPitchEnd) w->ang[0] = kRocketPitchEnd;
    gPushUnitMatrix();
    gTranslateV(w->pos);
    gRotateAZ(w->ang[2]);
    gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    w->trans_req = 1;
}

void shl0c_die(ObjWork* w) { w->phase++; }
void shl0c_erase(ObjWork* w) { PshWork(w); }

ObjWork* Shl19Set(ObjWork* ship, s32 side) {
    ObjWork* w = shell_take("Shl19Set", ship, 0x19, side & 1, shl19_move, WkTrans);
    if (!w) return nullptr;
    w->owner = ship;
    w->team = ship->team;
    WorkModelSet(w, VariModelTbl(), 0, 0);
    return w;
}

void shl19_move(ObjWork* w) {
    if (w->phase < 4) shl19_jmp_tbl[w->phase](w);
}

void shl19_init(ObjWork* w) {
    ObjWork* ship = w->owner;
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->given_hit = 0;
    ObjHitSet(w, 62);
    const f32(*node)[4] = shell_bone_mtx(ship, 0);
    sceVu0ApplyMatrix(w->pos, node, shl19_offset_tbl[w->type & 1]);
    w->pos[3] = 1.0f;
    std::memcpy(w->mtx, node, sizeof w->mtx);
    w->ang[0] = 0x4000;
    w->ang[1] = ship->ang[1];
    w->ang[2] = 0;
    w->turn[0] = 0x100;
    w->vec[0] = 0.0f;
    w->vec[1] = -0.5f;
    w->vec[2] = 0.0f;
    w->vec[3] = 0.0f;
    w->timer[0] = 30;
    vitals_one(w);
    shl19_main(w);
}

void shl19_main(ObjWork* w) {
    if (boss_space_out(w)) return;
    if (w->timer[0] > 0) {
        w->timer[0]--;
    } else if (w->pos[1] <= GetFloorHit(w->pos) || w->pos[1] <= -50.0f || w->given_hit != 0 || w->hit_result != 0) {
        w->phase++;
        Shl06Set(w, w->pos, 73, 1.0f);
    }
    if (w->vec[1] <= -2.0f) w->vec[1] = -2.0f;
    else w->vec[1] -= 0.02f;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    w->ang[0] += w->turn[0];
    if (w->ang[0] >= 0x8000) {
        w->ang[0] = 0x8000;
        w->turn[0] = 0;
    }
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}

void shl19_die(ObjWork* w) { w->phase++; }
void shl19_erase(ObjWork* w) { PshWork(w); }
