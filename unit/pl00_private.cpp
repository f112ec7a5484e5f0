/*
 * Finds the type's bytes and settles hammer requests: the command is stored first, then 2, 4, 5
 * and 6 are overwritten when pl00_hammer_live finds no object.
 */
#include "unit/pl00_private.h"

#include "unit/pl_work.h"

Pl00Private* pl00_private(PlWork* u) { return type_area_of<Pl00Private>(u); }

bool pl00_hammer_live(PlWork* u) {
    const ObjWork* h = pl00_private(u)->hammer_obj;
    return h && h->alive && h->number == 0x15 && h->owner == &u->obj;
}

void pl00_hammer_req(PlWork* u, s8 v) {
    s8& cmd = pl00_private(u)->hammer_cmd;
    cmd = v;
    if (pl00_hammer_live(u)) return;
    if (v == 2) cmd = 3;
    else if (v == 4 || v == 5 || v == 6) cmd = 0;
}
