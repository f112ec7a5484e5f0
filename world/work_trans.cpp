/*
 * Collects the objects to draw and runs their draw routines. Records that ask for drawing are
 * appended to a world list or one of three cockpit layer lists, chained through trans_link, and
 * the draw passes walk those chains in the order of collection. Separate callback tables hold
 * whole-scene and cockpit routines, run in the order they were set. Both kinds of collection add
 * to what is already there, so each needs its reset before it is filled again.
 */
#include "world/work_trans.h"

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/work.h"

ObjWork* WorkTransHead = nullptr;
ObjWork* WorkTransLast = nullptr;
ObjWork* WorkTransHead0 = nullptr;
ObjWork* WorkTransLast0 = nullptr;
ObjWork* WorkTransHead1 = nullptr;
ObjWork* WorkTransLast1 = nullptr;
ObjWork* WorkTransHead2 = nullptr;
ObjWork* WorkTransLast2 = nullptr;

GameTransFn game_trans_func[kTransFuncs];
s32 game_trans_num = 0;
CockTransFn cock_trans_func0[kTransFuncs];
CockTransFn cock_trans_func1[kTransFuncs];
CockTransFn cock_trans_func2[kTransFuncs];
s32 cock_trans_num0 = 0;
s32 cock_trans_num1 = 0;
s32 cock_trans_num2 = 0;

namespace {

// The near plane of the culling projection and its half extents there.
constexpr f32 kClipNear = 0.2f;
// With the near plane at 0.2, the visible half width is 0.5 of the depth and the half height
// 0.375.
constexpr f32 kClipHalfWidth = 0.1f;
constexpr f32 kClipHalfHeight = 0.075f;

struct DrawList {
    ObjWork** head;
    ObjWork** last;
};
// An unknown layer yields null pointers, which callers must test before using the list.
DrawList cock_list(u32 layer) {
    switch (layer) {
        case 0: return {&WorkTransHead0, &WorkTransLast0};
        case 1: return {&WorkTransHead1, &WorkTransLast1};
        case 2: return {&WorkTransHead2, &WorkTransLast2};
        default: return {nullptr, nullptr};
    }
}

// A record may be on one draw list, once. With A then B listed, appending A again clears its link,
// and B is lost from the walk.
void append(const DrawList& l, ObjWork* w) {
    w->trans_link = nullptr;
    if (*l.last) (*l.last)->trans_link = w;
    else *l.head = w;
    *l.last = w;
}

struct CockCallbacks {
    CockTransFn* funcs;
    s32* num;
};
CockCallbacks cock_callbacks(s32 layer) {
    switch (layer) {
        case 0: return {cock_trans_func0, &cock_trans_num0};
        case 1: return {cock_trans_func1, &cock_trans_num1};
        case 2: return {cock_trans_func2, &cock_trans_num2};
        default: return {nullptr, nullptr};
    }
}

}  // namespace

void WorkTransReset() {
    WorkTransHead = WorkTransLast = nullptr;
    WorkTransHead0 = WorkTransLast0 = nullptr;
    WorkTransHead1 = WorkTransLast1 = nullptr;
    WorkTransHead2 = WorkTransLast2 = nullptr;
}

void WorkTransSetMove(s32 list) {
    for (ObjWork* w = WorkMoveHead[list]; w; w = w->next) {
        if (w->trans_req == 1) {
            append({&WorkTransHead, &WorkTransLast}, w);
        } else if (w->trans_req == 2) {
            const DrawList l = cock_list(w->trans_layer);
            if (l.head) append(l, w);
        }
    }
}

void PlayerTransSet() {
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        // Unlike move-list records, a player unit goes to the world list on any non-zero request.
        if (u->obj.trans_req) append({&WorkTransHead, &WorkTransLast}, &u->obj);
    }
}

void WorkTrans() {
    // The alive test skips records freed after they were listed.
    for (ObjWork* w = WorkTransHead; w; w = w->trans_link)
        if (w->alive && w->trans && !BoundarySphereClip(w)) w->trans(w);
}

void CockTrans(u8 layer) {
    const DrawList l = cock_list(layer);
    if (!l.head) return;
    for (ObjWork* w = *l.head; w; w = w->trans_link)
        if (w->alive && w->trans) w->trans(w);
}

// Returns 1 when the bounding sphere lies wholly outside the view, 0 to draw. A zero radius turns
// culling off for the record.
s32 BoundarySphereClip(const ObjWork* w) {
    const f32 radius = w->cull_radius;
    if (radius == 0.0f) return 0;
    const f32(*m)[4];
    if (w->kind == OBJ_ENEMY || w->kind == OBJ_SET) {
        m = w->mtx;
    } else if (w->kind <= OBJ_BATTLESHIP) {
        // Kinds in this range must be embedded in a PlWork, or the cast reads foreign memory.
        m = reinterpret_cast<const PlWork*>(w)->parts_mtx[0];   // node 0
    } else {
        return 0;
    }
    // A camera number outside the ten records names no view: nothing is culled.
    const s8 cam = Sys->view_slot;
    if (cam < 0 || cam >= kCameraWorkCount) return 0;
    const f32(*v)[4] = CameraWork[cam].view;
    f32 c[3];
    // The centre is the matrix position moved along its second axis by cull_offset.
    for (int i = 0; i < 3; i++) c[i] = m[3][i] + m[1][i] * w->cull_offset;
    f32 p[3];
    for (int i = 0; i < 3; i++) p[i] = c[0] * v[0][i] + c[1] * v[1][i] + c[2] * v[2][i] + v[3][i];
    const f32 z = p[2];
    if (z == 0.0f) return 0;
    // The camera looks along -z, so a positive z is behind it. At z 1, radius 2 reaches past the
    // near plane and is kept; radius 1 is culled.
    if (z > 0.0f) return z - radius <= -kClipNear ? 0 : 1;
    // Centre and radius are scaled onto the near plane. For x 6, z -10, radius 2: px is 0.12 and
    // pr 0.04, inside 0.14, so that axis passes. There is no far limit.
    const f32 px = -kClipNear * p[0] / z;
    const f32 py = -kClipNear * p[1] / z;
    const f32 pr = -kClipNear * radius / z;
    const bool inside = -(kClipHalfWidth + pr) < px && px < kClipHalfWidth + pr && -(kClipHalfHeight + pr) < py &&
                        py < kClipHalfHeight + pr;
    return inside ? 0 : 1;
}

void WkTrans(ObjWork* w) {
    gLoadMatrix(w->mtx);
    if (w->mdl_part) gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

void GameTransReset() {
    game_trans_num = 0;
    cock_trans_num0 = 0;
    cock_trans_num1 = 0;
    cock_trans_num2 = 0;
}

void GameTransSet(GameTransFn callback) {
    // Callbacks beyond the table's size are dropped silently.
    if (game_trans_num >= kTransFuncs) return;
    game_trans_func[game_trans_num++] = callback;
}

void CockpitTransSet(CockTransFn callback, s32 layer) {
    const CockCallbacks c = cock_callbacks(layer);
    if (!c.funcs || *c.num >= kTransFuncs) return;
    c.funcs[(*c.num)++] = callback;
}

void GameTrans() {
    const f32* f = Sys->game_fade;
    gObjPutSetFadeColor(f[0], f[1], f[2]);
    for (s32 i = 0; i < game_trans_num; i++) game_trans_func[i]();
}

void CockpitTrans(s32 layer) {
    f32* f = Sys->cockpit_fade;
    // The fade is stored back as full white, so each call starts unfaded, even for an unknown
    // layer.
    f[0] = f[1] = f[2] = 1.0f;
    gObjPutSetFadeColor(f[0], f[1], f[2]);
    const CockCallbacks c = cock_callbacks(layer);
    if (!c.funcs) return;
    for (s32 i = 0; i < *c.num; i++) c.funcs[i](u8(layer));
}

void DBPrint(const char*, ...) {}
