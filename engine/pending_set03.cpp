/*
 * Attaches a record to a unit of two types and traces the grip its owner asks for in each update.
 * Set03Set refuses other types before taking a pool record, and set03_move then decodes one
 * request byte without changing the owner.
 */
#include "engine/pending_set03.h"

#include "engine/trace.h"
#include "platform/log.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

#define KX_PENDING __attribute__((weak))

namespace {

constexpr u8 kSetObject = 3;
constexpr s32 kPool = 0, kMoveList = 2;

void set03_trans(ObjWork*) {}
// grip_req: bits 0-1 the hand (1 hand 0, 2 or 3 hand 1, 0 away), bits 2-4 the
// grip position (4, 8, 16: positions 0, 1, 2), bit 5 spinning.
void set03_move(ObjWork* w) {
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    if (!u || u->obj.alive != 1) return;
    const u8 g = u8(type_area_of<Pl09Area>(u)->grip_req);
    const s32 hand = (g & 3) == 0 ? -1 : (g & 3) == 1 ? 0 : 1;
    // The lowest set bit wins and -1 means no position. A request of 0x29 reads as hand 0,
    // position 1, spinning.
    const s32 pos = (g & 0x04) ? 0 : (g & 0x08) ? 1 : (g & 0x10) ? 2 : -1;
    KX_TRACE("set03 slot %d grip %02x hand %d pos %d spin %d", u->cfg.slot, g, hand, pos, (g & 0x20) ? 1 : 0);
}

}  // namespace

KX_PENDING ObjWork* Set03Set(PlWork* u) {
    KX_TRACE("Set03Set slot %d", u->cfg.slot);
    if (u->cfg.unit_type != 0x09 && u->cfg.unit_type != 0x0a) {
        kx_log("pending", "Set03Set: type %02x has no held-weapon part", u->cfg.unit_type);
        return nullptr;
    }
    ObjWork* w = PulWork(kPool, kMoveList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = kSetObject;
    // Sub-kind 0 for type 0x09 and 1 for type 0x0a.
    w->type = u8(u->cfg.unit_type - 9);
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = set03_move;
    w->trans = set03_trans;
    return w;
}
