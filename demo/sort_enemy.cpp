// The small enemy models in the stand-by scenery (the models the scene's enemy
// loader bound in SbyEnemyModelTbl): walkers with a looping key-frame motion
// (family 07), ground vehicles with exhaust smoke, engine noise and turrets
// (08), models moving in a straight line (09), and aircraft that lift off on
// sync byte 0 and fly away with their thrusters burning (0F).
#include "demo/demo_cmd.h"
#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "opponents/em_mot.h"
#include "opponents/enemy_model_tbl.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/demo_effects.h"
#include "world/pose.h"
#include "world/work_trans.h"

namespace {

// Binds row `model` of SbyEnemyModelTbl (list 0, object 0).
void bind_enemy(ObjWork* w, s32 model) {
    if (model < 0 || model >= kEnemyKinds) return;
    WorkModelSet(w, &SbyEnemyModelTbl()[model], 0, 0);
}

// The loaded enemy record of the bound row, null when the scene did not load
// its model.
const EmMdlRecord* enemy_record(const ObjWork* w) {
    if (!w->mdl_entry || !w->mdl_list) return nullptr;
    const s32 slot = ee_as<MdlTblEntry>(w->mdl_entry)->slot;
    if (slot < 0 || slot >= kEnemyRecords || !EmMdlTbl()[slot].flag) return nullptr;
    return &EmMdlTbl()[slot];
}

// What the families' set-ups share: phase 1, the draw function, angles x
// and z 0, the timers 0, the row's position, no velocity, the model bound.
void enemy_piece_init(ObjWork* w, ObjFunc trans, const f32* pos, s32 model) {
    w->phase = 1;
    w->trans = trans;
    w->ang[0] = w->ang[2] = 0;
    w->timer[0] = w->timer[1] = 0;
    for (int i = 0; i < 3; i++) w->pos[i] = pos[i];
    for (f32& v : w->vec) v = 0.0f;
    bind_enemy(w, model);
}

// World matrix: unit matrix, translated to the position plus `offset`, turned
// about Z, Y and X by the record's angles.
void make_matrix_at(ObjWork* w, const f32* offset) {
    gUnitMatrix();
    gTranslate(w->pos[0] + offset[0], w->pos[1] + offset[1], w->pos[2] + offset[2]);
    gRotateAZ(w->ang[2] & 0xffff);
    gRotateAY(w->ang[1] & 0xffff);
    gRotateAX(w->ang[0] & 0xffff);
    gGetMatrix(w->mtx);
}

// ---- family 07: walkers -------------------------------------------------------------------

// The rows of the walkers and the straight movers: the model (row of
// SbyEnemyModelTbl), three pad bytes, the position, the speed.
struct EnemyRow {
    u8 model;
    u8 _pad[3];
    f32 pos[3];
    f32 speed;
};
static_assert(sizeof(EnemyRow) == 20);
const EnemyRow sort07_data_tbl[4] = {
    {7, {}, {853.0f, 0.0f, 808.0f}, 0.04f},
    {7, {}, {841.8f, 0.0f, 818.0f}, 0.04f},
    {7, {}, {838.0f, 0.0f, 823.0f}, 0.04f},
    {7, {}, {847.5f, 0.0f, 820.0f}, 0.04f},
};

// The enemy motion block first (EmMotSet and EmMotMove read it there), then
// the current motion and the object list it draws from.
struct Sort07Work {
    EmKfWork kf;
    s8 motion;
    u8 list_index;
};
Sort07Work& w07(ObjWork* w) { return *family_of<Sort07Work>(w); }

constexpr s32 kWalkerParts = 6;

// The bound record's part list for an object-list index: list 0 is the only
// list an enemy record has; another index draws nothing.
const u32* walker_list(const ObjWork* w, const EmMdlRecord* r, s32 index) {
    const u32 list = ee_ld32(ee_ptr(w->mdl_list + 4u * u32(index)));
    if (list != ee_addr(r->list)) return nullptr;
    return r->list;
}

void sort07_trans(ObjWork* w) {
    const EmMdlRecord* r = enemy_record(w);
    if (!r) return;
    Sort07Work& d = w07(w);
    const u32* list = walker_list(w, r, d.list_index);
    if (!list) return;
    static f32 branch[4][4];
    gLoadMatrix(w->mtx);
    for (s32 i = 0; i < kWalkerParts; i++) {
        if (i > 0) {
            if (i == 4) gLoadMatrix(branch);
            const f32* o = r->pmf.parts[i].local[3];
            const s16* a = d.kf.kf_ang[i - 1];
            gTranslate(o[0], o[1], o[2]);
            gRotateAZ(a[2] & 0xffff);
            gRotateAY(a[1] & 0xffff);
            gRotateAX(a[0] & 0xffff);
        }
        sort_put_list_object(list, i);
        if (i == 1) gGetMatrix(branch);
    }
}

void sort07_main(ObjWork* w) {
    Sort07Work& d = w07(w);
    w->timer[0] = s16(w->timer[0] + 1);
    const s8 m = s8((s32(w->timer[0]) / 2048) & 3);
    if (m != d.motion) {
        d.motion = m;
        EmMotSet(w, m, 0);
        d.list_index = m == 1 ? 0 : 1;
        KX_TRACE("sort07 type %u motion %d", w->type, m);
    } else {
        EmMotMove(w);
        RateXZ(w);
    }
    make_matrix_at(w, d.kf.kf_pos);
    w->trans_req = 1;
}

void sort07_init(ObjWork* w) {
    const EnemyRow& r = sort07_data_tbl[w->type % 4];
    Sort07Work& d = w07(w);
    enemy_piece_init(w, sort07_trans, r.pos, r.model);
    w->speed = r.speed;
    d.kf.kf_set = Sys->em_motion;
    d.kf.kf_step = 1.0f;
    d.motion = 1;
    EmMotSet(w, 1, 0);
    d.list_index = 0;
    w->timer[0] = 2048;
}

const SortFn sort07_jmp_tbl[4] = {sort07_init, sort07_main, sort_die, sort_erase};

// ---- family 08: vehicles ------------------------------------------------------------------

struct Sort08Row {
    u8 model;
    u8 turret;
    u8 engine;
    u8 _pad;
    s16 unread;
    u8 _pad2[2];
    f32 pos[3];
    f32 speed;
};
static_assert(sizeof(Sort08Row) == 24);
const Sort08Row sort08_data_tbl[14] = {
    {0, 0, 1, 0, 0, {}, {840.5f, 0.0f, 840.5f}, 0.08f},   {1, 0, 0, 0, 0, {}, {840.5f, 0.0f, 840.5f}, 0.08f},
    {0, 0, 1, 0, 0, {}, {827.7f, 0.0f, 835.8f}, 0.08f},   {1, 0, 0, 0, 0, {}, {827.7f, 0.0f, 835.8f}, 0.08f},
    {0, 0, 0, 0, 0, {}, {871.2f, 0.0f, 812.04f}, 0.08f},  {1, 0, 1, 0, 0, {}, {871.2f, 0.0f, 812.04f}, 0.08f},
    {0, 0, 0, 0, 0, {}, {822.7f, 0.0f, 809.35f}, 0.08f},  {1, 0, 0, 0, 0, {}, {822.7f, 0.0f, 809.35f}, 0.08f},
    {0, 0, 0, 0, 0, {}, {822.7f, 0.0f, 791.05f}, 0.08f},  {1, 0, 0, 0, 0, {}, {822.7f, 0.0f, 791.05f}, 0.08f},
    {3, 1, 1, 0, 0, {}, {1416.15f, 111.15f, 2818.6f}, 0.5f}, {3, 1, 1, 0, 0, {}, {989.7f, 0.0f, 817.7f}, 0.5f},
    {3, 1, 1, 0, 0, {}, {973.0f, 0.0f, 772.0f}, 0.5f},    {3, 1, 0, 0, 0, {}, {998.0f, 0.0f, 721.0f}, 0.5f},
};
// Draw offsets: the model-1 loads ride 6 above and 1.8 behind their carrier.
#define KX_LOAD {0.0f, 6.0f, -1.8f, 0.0f}
const f32 sort08_off_tbl[14][4] = {{}, KX_LOAD, {}, KX_LOAD, {}, KX_LOAD, {}, KX_LOAD, {}, KX_LOAD, {}, {}, {}, {}};
#undef KX_LOAD
constexpr f32 kTurretAt[3] = {0.0f, 3.750688f, -1.570389f};

struct Sort08Work {
    s8 engine;
    s8 turret;
};
Sort08Work& w08(ObjWork* w) { return *family_of<Sort08Work>(w); }

// The engine noise of the scene's first enemy model, asked for anew every update.
void engine_request(ObjWork* w) { CpSnd_zako_se_push(w, SbyEnemyModelTbl()[0].slot, 0); }

// Turret vehicles: the hull (object 0), then the turret (object 1) on top.
void sort08_trans(ObjWork* w) {
    const u32* list = sort_object_list(w);
    if (!list) return;
    gLoadMatrix(w->mtx);
    sort_put_list_object(list, 0);
    gTranslate(kTurretAt[0], kTurretAt[1], kTurretAt[2]);
    sort_put_list_object(list, 1);
}

void sort08_main(ObjWork* w) {
    RateXZ(w);
    const s16 a = w->timer[0];
    w->timer[0] = s16(a + 1);
    if (a >= 11 && (w->param[1] == 0 || w->param[1] == 3)) {
        TankSmokeSet(w->pos, w->timer[1]);
        KX_TRACE("sort08 type %u exhaust %d at %.2f %.2f %.2f", w->type, w->timer[1], double(w->pos[0]),
                 double(w->pos[1]), double(w->pos[2]));
        w->timer[0] = 0;
        w->timer[1] = s16(w->timer[1] ^ 1);
    }
    if (w08(w).engine) engine_request(w);
    make_matrix_at(w, sort08_off_tbl[w->type % 14]);
    w->trans_req = 1;
}

void sort08_init(ObjWork* w) {
    const Sort08Row& r = sort08_data_tbl[w->type % 14];
    Sort08Work& d = w08(w);
    enemy_piece_init(w, r.turret ? sort08_trans : WkTrans, r.pos, r.model);
    w->param[1] = r.model;
    d.turret = s8(r.turret);
    d.engine = s8(r.engine);
    w->speed = r.speed;
    if (d.engine) engine_request(w);
}

const SortFn sort08_jmp_tbl[4] = {sort08_init, sort08_main, sort_die, sort_erase};

// ---- family 09: straight movers -------------------------------------------------------------

const EnemyRow sort09_data_tbl[12] = {
    {2, {}, {829.2f, 59.8f, 459.75f}, 2.0f},  {2, {}, {820.8f, 59.8f, 452.3f}, 2.0f},
    {2, {}, {837.9f, 59.8f, 452.3f}, 2.0f},   {2, {}, {877.0f, 59.8f, 604.0f}, 2.0f},
    {2, {}, {868.5f, 59.8f, 596.4f}, 2.0f},   {2, {}, {885.6f, 59.8f, 596.4f}, 2.0f},
    {4, {}, {956.0f, 46.0f, -709.7f}, 4.0f},  {4, {}, {966.3f, 46.0f, -728.2f}, 4.0f},
    {4, {}, {944.0f, 46.0f, -728.2f}, 4.0f},  {2, {}, {1019.4f, 161.2f, 953.0f}, 0.02f},
    {2, {}, {1009.4f, 161.2f, 942.9f}, 0.02f}, {2, {}, {1029.4f, 161.2f, 942.9f}, 0.02f},
};

void sort09_main(ObjWork* w) {
    RateXZ(w);
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

void sort09_init(ObjWork* w) {
    const EnemyRow& r = sort09_data_tbl[w->type % 12];
    enemy_piece_init(w, WkTrans, r.pos, r.model);
    w->speed = r.speed;
}

const SortFn sort09_jmp_tbl[4] = {sort09_init, sort09_main, sort_die, sort_erase};

// ---- family 0F: lift-off ------------------------------------------------------------------

struct Sort0FRow {
    u8 model;
    u8 _pad[3];
    f32 pos[3];
    u16 heading;
    u8 _pad2[2];
};
static_assert(sizeof(Sort0FRow) == 20);
const Sort0FRow sort0f_data_tbl[4] = {
    {13, {}, {983.4f, 213.0f, 1006.8f}, 12743, {}},
    {13, {}, {952.6f, 213.0f, 1006.8f}, 52793, {}},
    {13, {}, {983.4f, 210.29f, 1038.1f}, 12743, {}},
    {13, {}, {952.6f, 210.29f, 1038.1f}, 52793, {}},
};
const f32 add_y[4] = {1.5f, 1.4f, 1.7f, 1.2f};

// The thruster bytes the flames read: state (nonzero burning) and flame kind.
s8& thruster_state(ObjWork* w) { return w->boost_count; }
s8& flame_kind(ObjWork* w) { return w->boost_mask; }

void main01_move(ObjWork* w) {
    w->pos[1] += 0.15f;
    w->ang[1] += (w->type & 1) ? 424 : -424;
    const s16 a = w->timer[0];
    w->timer[0] = s16(a + 1);
    if (a >= 31) {
        w->step = 2;
        w->ang[1] = 0;
        KX_TRACE("sort0f type %u turned", w->type);
    }
}

void main02_move(ObjWork* w) {
    w->pos[1] += 0.15f;
    if (DemoRNO[0] >= 5) {
        thruster_state(w) = 2;
        w->step = 3;
        KX_TRACE("sort0f type %u thrusters at %.2f", w->type, double(w->pos[1]));
    }
}

void main03_move(ObjWork* w) {
    w->pos[1] += add_y[w->type % 4];
    w->pos[2] += 2.0f;
}

void sort0f_main(ObjWork* w) {
    switch (w->step) {
    case 0:
        if (DemoRNO[0] >= s32(w->type) + 1) {
            w->step = 1;
            KX_TRACE("sort0f type %u lifts off", w->type);
        }
        break;
    case 1: main01_move(w); break;
    case 2: main02_move(w); break;
    case 3: main03_move(w); break;
    default: break;
    }
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

void sort0f_init(ObjWork* w) {
    const Sort0FRow& r = sort0f_data_tbl[w->type % 4];
    enemy_piece_init(w, WkTrans, r.pos, r.model);
    w->ang[1] = r.heading;
    flame_kind(w) = 4;
    thruster_state(w) = 0;
    BoostSet3(w, 0x87);
    BoostSet3(w, 0x88);
}

const SortFn sort0f_jmp_tbl[4] = {sort0f_init, sort0f_main, sort_die, sort_erase};

}  // namespace

void Sort07Move(ObjWork* w) { sort_phase(w, sort07_jmp_tbl); }
void Sort08Move(ObjWork* w) { sort_phase(w, sort08_jmp_tbl); }
void Sort09Move(ObjWork* w) { sort_phase(w, sort09_jmp_tbl); }
void Sort0FMove(ObjWork* w) { sort_phase(w, sort0f_jmp_tbl); }
