// The campaign map elements' life cycle and their routine tables.
#include "frontend/ocock.h"

#include "engine/trace.h"
#include "world/work.h"

namespace {
void ocock_none(ObjWork*) {}
}  // namespace

ObjFunc const Ocock_jmp_tbl[4] = {Ocock_init, Ocock_main, Ocock_die, Ocock_erase};


void Ocock_move(ObjWork* w) {
    // Phases from 4 up are ignored, which keeps the index inside the table.
    if (w->phase < 4) Ocock_jmp_tbl[w->phase](w);
}

void Ocock_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->step = 0;
    // An unknown type gets an empty draw routine, and Ocock_main skips it too, so it stays idle.
    w->trans = w->type < kOcockTypes ? ocock::type_trans_tbl[w->type] : ocock_none;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
}

void Ocock_main(ObjWork* w) {
    if (w->type < kOcockTypes) ocock::Ocock_main_jmp[w->type](w);
}

// Only advances the phase; the record goes back to its pool on the following move.
void Ocock_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void Ocock_erase(ObjWork* w) { PshWork(w); }

ObjWork* ocock_spawn(u8 type, u8 param) {
    ObjWork* w = PulWork(0, 4, 0);
    if (!w) {
        KX_TRACE("map element %d: pool empty", type);
        return nullptr;
    }
    w->alive = 1;
    w->kind = OBJ_COCKPIT;
    w->number = 0;
    // Must be set before the first move, because Ocock_init picks the draw routine by type.
    w->type = type;
    w->param[0] = param;
    w->move = Ocock_move;
    return w;
}
