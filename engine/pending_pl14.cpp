/*
 * Follows the owner's stow and magazine bytes with pool records that only trace their changes.
 * stow_move handles the gun and acknowledges a draw by clearing the owner's byte, while mag_move
 * serves the three magazine kinds and makes the falling one itself. Both find their owner through
 * owner_of, which treats a unit that is not alive as absent.
 */
#include "engine/pending_pl14.h"

#include "engine/trace.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

#define KX_PENDING __attribute__((weak))

namespace {

constexpr u8 kStowPart = 11, kMagPart = 12;
constexpr s32 kPool = 1, kMoveList = 1;
constexpr s16 kEmptyLife = 48;

struct PartWork {
    s8 pose;       // stowed gun: 0 waiting, 1 first pose, 2 second pose
    s8 last_mag;   // magazine on the gun: `mag_in_hand` seen last update
    s16 life;      // the falling magazine's updates left
};

void part_trans(ObjWork*) {}

PlWork* owner_of(ObjWork* w) {
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    return u && u->obj.alive == 1 ? u : nullptr;
}
Pl14Area* stow_area(PlWork* u) { return type_area_of<Pl14Area>(u); }

void stow_move(ObjWork* w) {
    PlWork* u = owner_of(w);
    if (!u) return;
    PartWork* p = family_of<PartWork>(w);
    // A reference, so that clearing it below writes to the owner's type area.
    s8& s = stow_area(u)->stow_state;
    // The tests run in sequence, and one update can pass several: from pose 0 with 0x81 this sets
    // pose 2 and the last test clears the byte at once.
    if (p->pose == 0 && s != 0) {
        p->pose = s == 1 ? 1 : 2;
        KX_TRACE("Set0b slot %d pose %d", u->cfg.slot, p->pose);
    }
    if (p->pose == 1 && s == 0) {
        p->pose = 0;
        KX_TRACE("Set0b slot %d waits", u->cfg.slot);
    }
    if (p->pose == 1 && s == s8(0x81)) {
        p->pose = 2;
        KX_TRACE("Set0b slot %d pose 2", u->cfg.slot);
    }
    if (p->pose == 2 && s == s8(0x81)) {
        s = 0;
        KX_TRACE("Set0b slot %d takes the draw", u->cfg.slot);
    }
}

// Declared ahead because mag_move makes a kind 2, whose move function is mag_move again.
ObjWork* mag_make(PlWork* u, s32 kind);

void mag_move(ObjWork* w) {
    PlWork* u = owner_of(w);
    PartWork* p = family_of<PartWork>(w);
    // Handled before the owner check, so a falling magazine still runs out when its owner is gone.
    // With a life of 48 it is released in its 48th update.
    if (w->type == 2) {
        if (--p->life <= 0) {
            KX_TRACE("Set0c empty magazine gone");
            PshWork(w);
        }
        return;
    }
    if (!u) return;
    const s8 mag = stow_area(u)->mag_in_hand;
    // `last_mag` starts at 0 and is stored in every update with a living owner, so only the change
    // to 1 drops a magazine.
    if (w->type == 1 && mag == 1 && p->last_mag != 1) {
        KX_TRACE("Set0c slot %d drops the empty magazine", u->cfg.slot);
        mag_make(u, 2);
    }
    p->last_mag = mag;
}

ObjWork* mag_make(PlWork* u, s32 kind) {
    ObjWork* w = PulWork(kPool, kMoveList, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = kMagPart;
    w->type = u8(kind);
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = mag_move;
    w->trans = part_trans;
    PartWork* p = family_of<PartWork>(w);
    *p = PartWork{};
    // Set for each kind, but only kind 2 counts it down.
    p->life = kEmptyLife;
    return w;
}

}  // namespace

KX_PENDING ObjWork* Set0bSet(PlWork* u) {
    ObjWork* w = PulWork(kPool, kMoveList, 1);
    KX_TRACE("Set0bSet slot %d %s", u->cfg.slot, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = kStowPart;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = stow_move;
    w->trans = part_trans;
    *family_of<PartWork>(w) = PartWork{};
    return w;
}

KX_PENDING ObjWork* Set0cSet(PlWork* u, s32 kind) {
    // Kind 2 is refused here; it comes only from mag_move.
    ObjWork* w = (kind == 0 || kind == 1) ? mag_make(u, kind) : nullptr;
    KX_TRACE("Set0cSet slot %d kind %d %s", u->cfg.slot, kind, w ? "made" : "none");
    return w;
}
