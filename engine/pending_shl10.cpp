/*
 * Simulates the flight of a unit's two remote hands with a countdown. Shl10Set makes a record per
 * hand; hand_move keeps it at the owner until the launch byte asks for a flight, and on return
 * reports through the same type area.
 */
#include "engine/pending_shl10.h"

#include <cstring>

#include "engine/trace.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

#define KX_PENDING __attribute__((weak))

namespace {

constexpr u8 kHandNumber = 0x10;
constexpr u8 kFly = 0x10;

struct HandWork {
    s8 hand;
    u8 flying;
    u8 route;
    s16 left;   // updates of the flight still to go
};

void hand_trans(ObjWork*) {}

void hand_move(ObjWork* w) {
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    if (!u || u->cfg.unit_type != 0x12) return;
    HandWork* h = family_of<HandWork>(w);
    Pl12Area* a = type_area_of<Pl12Area>(u);
    const s32 n = h->hand;
    // The matrix and position are copied only while waiting, so in flight they keep their values
    // from the launch update.
    if (!h->flying) {
        std::memcpy(w->mtx, u->obj.mtx, sizeof w->mtx);
        for (int i = 0; i < 4; i++) w->pos[i] = u->obj.pos[i];
        if (!(a->hand_launch[n] & kFly)) return;
        h->flying = 1;
        h->route = a->hand_launch[n] & 0x0f;
        h->left = kShl10FlightTime;
        KX_TRACE("Shl10 slot %d hand %d flies route %d", u->cfg.slot, n, h->route);
        // Leaves before the countdown, so the hand is home in the 120th update after the launch.
        return;
    }
    if (--h->left > 0) return;
    h->flying = 0;
    // The byte must be cleared on landing, or the next update would launch the hand again.
    a->hand_launch[n] = 0;
    // Only this hand's bit is added: hand 1 coming home to a mask of 1 gives 3.
    a->hand_mask = u8(a->hand_mask | (1 << n));
    KX_TRACE("Shl10 slot %d hand %d home mask %d", u->cfg.slot, n, a->hand_mask);
}

}  // namespace

KX_PENDING ObjWork* Shl10Set(PlWork* u, s32 hand) {
    // The hand number is checked first because it later indexes `hand_launch`, and a refusal must
    // not use up a record.
    ObjWork* w = (hand == 0 || hand == 1) ? PulWork(1, 2, 1) : nullptr;
    KX_TRACE("Shl10Set slot %d hand %d %s", u->cfg.slot, hand, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = kHandNumber;
    w->type = u8(hand);
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->team = u->obj.team;
    w->root = &u->obj;
    w->root_slot = u->cfg.slot;
    w->move = hand_move;
    w->trans = hand_trans;
    HandWork* h = family_of<HandWork>(w);
    *h = HandWork{};
    h->hand = s8(hand);
    return w;
}
