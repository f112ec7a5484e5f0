/*
 * Keeps small part records that watch two bytes in their owner's type area and trace what they
 * would show. The Set functions check the unit type, make_part fills a pool record, and its move
 * function then runs on it. The stowed gun also answers its owner by clearing `stow_state`, and
 * the magazine on the gun creates the empty one that falls.
 */
#include "engine/pending_pl13.h"

#include "engine/trace.h"
#include "platform/log.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

// Weak, because pending_pl14.cpp defines the same two functions: both can be linked, and a strong
// definition elsewhere replaces them.
#define KX_PENDING __attribute__((weak))

namespace {

constexpr u8 kStowedGun = 11, kMagazine = 12;
constexpr s32 kPool = 1, kMoveList = 1;
// The cast gives -127, which is how a signed byte holding 0x81 compares; a plain 0x81 would be
// 129.
constexpr s8 kDraw = s8(0x81);

struct PartWork {
    s8 pose;      // stowed gun: 0 waiting, 1 first pose, 2 second pose; magazine: shown
    s8 mag_prev;  // magazine kind 1: mag_in_hand of the update before
    s16 left;     // the empty magazine's updates to go
};

bool owner_type_ok(const PlWork* u) { return u->cfg.unit_type == 0x13 || u->cfg.unit_type == 0x14; }
// Both types keep the two bytes at the same offsets.
Pl13Area* bytes_of(PlWork* u) { return type_area_of<Pl13Area>(u); }

void part_trans(ObjWork*) {}

void stowed_move(ObjWork* w) {
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    if (!u || u->obj.alive != 1) return;
    PartWork* p = family_of<PartWork>(w);
    Pl13Area* a = bytes_of(u);
    const s8 before = p->pose;
    switch (p->pose) {
    case 0:
        if (a->stow_state == 1) p->pose = 1;
        else if (a->stow_state == kDraw) p->pose = 2;
        break;
    case 1:
        if (a->stow_state == 0) p->pose = 0;
        else if (a->stow_state == kDraw) p->pose = 2;
        break;
    default:
        if (a->stow_state == 1) p->pose = 1;
        break;
    }
    // The draw is acknowledged in the update that sees it: from pose 1 with 0x81 the part ends in
    // pose 2 with the byte at 0. Pose 2 ignores 0, so clearing the byte does not undo the pose.
    if (p->pose == 2 && a->stow_state == kDraw) a->stow_state = 0;
    if (p->pose != before) KX_TRACE("set0b slot %d pose %d", u->cfg.slot, p->pose);
}

// The owner is not consulted, so the magazine goes on falling after the owner is no longer alive.
void empty_mag_move(ObjWork* w) {
    PartWork* p = family_of<PartWork>(w);
    if (p->left > 0 && --p->left == 0) {
        KX_TRACE("set0c empty magazine gone");
        PshWork(w);
    }
}

void magazine_move(ObjWork* w) {
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    if (!u || u->obj.alive != 1) return;
    PartWork* p = family_of<PartWork>(w);
    const Pl13Area* a = bytes_of(u);
    const bool shown = w->type == 0 ? a->mag_in_hand == 1 : (u->weapon_in_hand == 1 && a->mag_in_hand == 0);
    if (s8(shown) != p->pose) KX_TRACE("set0c slot %d kind %d shown %d", u->cfg.slot, w->type, shown ? 1 : 0);
    p->pose = s8(shown);
    // Comparing with the previous update gives one empty magazine per change to 1, however long
    // the byte stays there. Only kind 1 does this, or the part in the hand would drop a second
    // one.
    if (w->type == 1 && a->mag_in_hand == 1 && p->mag_prev != 1) Set0cSet(u, 2);
    p->mag_prev = a->mag_in_hand;
}

// Returns null when the pool has no record. PartWork is cleared here, so values a kind needs must
// be set after this call.
ObjWork* make_part(PlWork* u, u8 number, u8 kind, void (*move)(ObjWork*)) {
    ObjWork* w = PulWork(kPool, kMoveList, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = number;
    w->type = kind;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->team = u->obj.team;
    w->root = &u->obj;
    w->root_slot = u->cfg.slot;
    w->move = move;
    w->trans = part_trans;
    *family_of<PartWork>(w) = PartWork{};
    return w;
}

}  // namespace

KX_PENDING ObjWork* Set0bSet(PlWork* u) {
    KX_TRACE("Set0bSet slot %d", u->cfg.slot);
    if (!owner_type_ok(u)) {
        kx_log("pending", "Set0bSet: type %02x has no stowed-gun part", u->cfg.unit_type);
        return nullptr;
    }
    return make_part(u, kStowedGun, 0, stowed_move);
}

KX_PENDING ObjWork* Set0cSet(PlWork* u, s32 kind) {
    KX_TRACE("Set0cSet slot %d kind %d", u->cfg.slot, kind);
    if (!owner_type_ok(u) || kind < 0 || kind > 2) {
        kx_log("pending", "Set0cSet: no magazine part of kind %d for type %02x", kind, u->cfg.unit_type);
        return nullptr;
    }
    ObjWork* w = make_part(u, kMagazine, u8(kind), kind == 2 ? empty_mag_move : magazine_move);
    // Without a positive count empty_mag_move would never release the record.
    if (w && kind == 2) family_of<PartWork>(w)->left = kSet0cDropTime;
    return w;
}
