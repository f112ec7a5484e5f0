#include "unit/pl_ride.h"

#include "engine/gmath.h"
#include "platform/vu0.h"
#include "unit/pl_work.h"

namespace {

// The ridden unit's body matrix at the start of its frame: its old position
// raised by its body offset, turned about Y, Z and X by its angles then.
void prev_body_matrix(const PlWork* ship, sceVu0FMATRIX out) {
    const f32 at[3] = {ship->obj.old_pos[0] + ship->root_pos[0], ship->obj.old_pos[1] + ship->root_pos[1],
                       ship->obj.old_pos[2] + ship->root_pos[2]};
    gPushUnitMatrix();
    gTranslateV(at);
    gRotateAY(ship->prev_ang[1]);
    gRotateAZ(ship->prev_ang[2]);
    gRotateAX(ship->prev_ang[0]);
    gGetMatrix(out);
    gPopMatrix(1);
}

}  // namespace

void PlRideAdjust(PlWork* u) {
    ObjWork& o = u->obj;
    if (!o.ride_flags || !o.ride_obj) return;
    ObjWork* ridden = o.ride_obj;
    if (ridden->kind >= 16 || !ridden->alive) return;
    // Brontars carry their riders through their own code.
    if (ridden->kind != OBJ_BATTLESHIP || (ridden->phase != PHASE_MAIN && ridden->phase != PHASE_DIE)) return;
    PlWork* ship = reinterpret_cast<PlWork*>(ridden);
    u->act_flags |= 0x400;
    ridden->ridden_by = 2;
    alignas(16) sceVu0FMATRIX prev;
    prev_body_matrix(ship, prev);
    gInvertMatrix(prev);
    alignas(16) sceVu0FVECTOR p = {o.pos[0], o.pos[1], o.pos[2], 1.0f};
    alignas(16) sceVu0FVECTOR local;
    sceVu0ApplyMatrix(local, prev, p);
    local[3] = 1.0f;
    sceVu0ApplyMatrix(p, ship->parts_mtx[0], local);
    o.pos[0] = p[0];
    o.pos[1] = p[1];
    o.pos[2] = p[2];
    o.ang[1] = (o.ang[1] + ridden->ang[1] - ship->prev_ang[1]) & 0xffff;
}
