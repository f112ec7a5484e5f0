// Foot dust.
#include "engine/gmath.h"
#include "unit/pl_floor.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

using DustFn = void (*)(PlWork*, const f32*);

constexpr s32 kFootBones[2] = {18, 15};

bool under_water(const PlWork* u) { return (u->act_flags & 0x200) != 0; }

void foot_smoke(PlWork* u, DustFn dust) {
    const u8 type = u->cfg.unit_type;
    ObjWork& o = u->obj;
    // These units raise a single puff at the record's own position; the others get one under each
    // of the two foot nodes.
    if (type == 0x11 || type == 0x12 || o.kind == OBJ_BRONTAR) {
        if (!under_water(u) && WaterInCheck(o.pos)) return;
        if (type == 0x12) {
            // At yaw 0 the puff lies 4 units toward negative Z, behind the unit.
            const f32 p[4] = {o.pos[0] - 4.0f * gSin(o.ang[1]), o.pos[1], o.pos[2] - 4.0f * gCos(o.ang[1]), 1.0f};
            dust(u, p);
        } else {
            dust(u, o.pos);
        }
        return;
    }
    for (s32 bone : kFootBones) {
        const f32* t = u->parts_mtx[bone][3];
        const f32 p[4] = {t[0], t[1] - u->sole_height, t[2], 1.0f};
        // Each foot is tested by itself, so one standing in water does not stop the other's dust.
        // With the 0x200 flag set, water is not checked.
        if (under_water(u) || !WaterInCheck(p)) dust(u, p);
    }
}

}  // namespace

void PlSetFootSmoke(PlWork* u) { foot_smoke(u, DashSmokeSet); }
void PlSetFootSmoke2(PlWork* u) { foot_smoke(u, DashSmokeSet2); }

void PlSetFootSmoke3(PlWork* u) {
    if (!under_water(u) && WaterInCheck(u->obj.pos)) return;
    DashSmokeSet(u, u->obj.pos);
}
