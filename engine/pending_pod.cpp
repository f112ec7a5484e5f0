/*
 * Runs a unit's weapon pod as a separate object that follows the owner's torso, takes damage and
 * fires on request. Each update of pod_move first looks for a restart, then copies the torso
 * matrix, then checks for breaking, and only then handles fire requests. The owner's type area
 * carries the requests in and the broken flag out, while PodWork holds the progress of a burst. A
 * broken pod keeps following but does nothing more until it is renewed.
 */
#include "engine/pending_pod.h"

#include <cstring>

#include "engine/random.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_move.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/obj_work.h"
#include "world/work.h"

#define KX_PENDING __attribute__((weak))

namespace {

constexpr u8 kPodNumber = 5, kPodKind = 4;
constexpr s32 kBurstShots = 5, kVolleyShots = 5;
constexpr s16 kBurstInterval = 4;
constexpr s32 kBurstFlash = 34, kVolleyFlash = 44;
constexpr s32 kBurstVib = 14, kVolleyVib = 13;

enum : u8 { kIntact, kBroken };

// The pod's own state over the family bytes.
struct PodWork {
    u8 bursting;     // 1 while a burst runs
    s8 shot;         // burst shots fired, 0 to 5
    s8 interval;     // updates to the next burst shot
    s8 side;         // muzzle side of the burst: 0 even, 1 odd
    u8 owner_step;   // the owner's move step the pod last saw
};

PlWork* owner_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
void clear_burst(PodWork* p) { p->bursting = 0, p->shot = 0, p->interval = 0, p->side = 0; }

void pod_trans(ObjWork*) {}

// Undoes pod_break on the pod itself: full vital, hits on again, no burst running and the owner's
// broken flag cleared.
void renew(ObjWork* w, PodWork* p, PlWork* u) {
    w->step = kIntact;
    w->vital = w->vital_max = w->vital_shown = kPodVital;
    w->hit_off = 0;
    clear_burst(p);
    if (u->cfg.unit_type == 0x0b) type_area_of<Pl0bArea>(u)->pod_broken = 0;
    KX_TRACE("pod %d renewed", u->cfg.slot);
}

// The pod breaks off: no hits, the break effect, and for type 0x0b both
// weapons empty for good until the restart.
void pod_break(ObjWork* w, PodWork* p, PlWork* u) {
    w->step = kBroken;
    w->hit_off = 0xff;
    clear_burst(p);
    KX_TRACE("ShieldBreakSet slot %d kind %d", u->cfg.slot, w->type);
    // Other unit types lose only the pod; their weapons are left as they are.
    if (u->cfg.unit_type != 0x0b) return;
    type_area_of<Pl0bArea>(u)->pod_broken = 1;
    for (PlWeaponWork& b : u->weapon) {
        b.kind = kWeaponNoRefill;
        b.rounds = 0;
    }
}

void burst_shot(ObjWork* w, PodWork* p, PlWork* u) {
    const s32 n = p->shot;
    // The wait is counted down over four updates and the shot comes in the fifth, so shots are
    // five updates apart.
    p->interval = kBurstInterval;
    if (PlWeaponCheck(u, 0)) {
        // Each shot uses one tube of a pair, the same side for the whole burst. Shot 3 on side 1
        // is muzzle 7 and flash 41; muzzles 0 to 9 use flashes 34 to 43, just below the volley's
        // 44.
        const s32 muzzle = 2 * n + p->side;
        Shl1aSet(u, w, muzzle);
        MuzzleFlashSet2(w, kBurstFlash + muzzle);
        KX_TRACE("pod %d flash %d", u->cfg.slot, kBurstFlash + muzzle);
        VibReq(u->cfg.slot, kBurstVib);
    } else {
        KX_TRACE("pod %d burst shot %d empty", u->cfg.slot, n);
    }
    // A shot without ammunition counts too, so an empty weapon does not prolong the burst.
    if (++p->shot >= kBurstShots) clear_burst(p);
}

void volley(ObjWork* w, PlWork* u) {
    for (s32 i = 0; i < kVolleyShots; i++) {
        // Each tube asks for itself, so a volley can come out with fewer than five mines.
        if (!PlWeaponCheck(u, 1)) continue;
        Shl1bSet(u, w, i);
        MuzzleFlashSet2(w, kVolleyFlash + i);
        KX_TRACE("pod %d flash %d", u->cfg.slot, kVolleyFlash + i);
        // One vibration for the volley, tied to tube 0 having fired.
        if (i == 0) VibReq(u->cfg.slot, kVolleyVib);
    }
}

void pod_move(ObjWork* w) {
    PlWork* u = owner_of(w);
    if (!u) return;
    PodWork* p = family_of<PodWork>(w);
    // The owner's start-up update after a restart renews the pod.
    const u8 step = u->obj.step;
    // Only the change into PLMV_APPEAR renews, not each update spent in it. This must come before
    // the return for a broken pod, which could otherwise never recover.
    if (step == PLMV_APPEAR && p->owner_step != PLMV_APPEAR) renew(w, p, u);
    p->owner_step = step;
    // The launcher rides on the owner's torso (node 1).
    std::memcpy(w->mtx, u->parts_mtx[1], sizeof w->mtx);
    // Row 3 of the matrix holds the translation.
    for (int i = 0; i < 3; i++) w->pos[i] = w->mtx[3][i];
    w->pos[3] = 1.0f;
    if (w->step != kIntact) return;
    // Checked ahead of the requests, so a pod that breaks fires nothing in that update.
    if (w->vital <= 0) return pod_break(w, p, u);
    if (u->cfg.unit_type != 0x0b) return;
    const Pl0bArea* a = type_area_of<Pl0bArea>(u);
    // A running burst has priority, and a new main request during it is ignored. When idle, a main
    // request wins over a sub request raised in the same update.
    if (p->bursting) {
        // A hit on the owner or its death cancels the rest of the burst.
        if (u->obj.hit_result != 0 || u->obj.vital <= 0) {
            KX_TRACE("pod %d burst dropped after %d", u->cfg.slot, p->shot);
            clear_burst(p);
        } else if (p->interval > 0) {
            p->interval--;
        } else {
            burst_shot(w, p, u);
        }
        if (a->pod_fire_sub) KX_TRACE("pod %d volley dropped", u->cfg.slot);
    } else if (a->pod_fire_main) {
        clear_burst(p);
        // Only starts the burst; with the interval at 0 the first shot follows in the next update.
        p->bursting = 1;
        p->side = s8(Rnd() & 1);
        KX_TRACE("pod %d burst side %d", u->cfg.slot, p->side);
    } else if (a->pod_fire_sub) {
        volley(w, u);
    }
}

}  // namespace

ObjWork* Set05PodSet(PlWork* u) {
    ObjWork* w = PulWork(1, 2, 1);
    KX_TRACE("Set05Set slot %d variant %d %s", u->cfg.slot, kPodKind, w ? "pod" : "pool empty");
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = kPodNumber;
    w->type = kPodKind;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->team = u->obj.team;
    w->root = &u->obj;
    w->root_slot = u->cfg.slot;
    w->move = pod_move;
    w->trans = pod_trans;
    w->step = kIntact;
    w->vital = w->vital_max = w->vital_shown = kPodVital;
    PodWork* p = family_of<PodWork>(w);
    clear_burst(p);
    // Taken from the owner now, so a pod made during PLMV_APPEAR is not renewed straight away.
    p->owner_step = u->obj.step;
    return w;
}

ObjWork* pod_of(const PlWork* u) {
    // Must walk the same move list that Set05PodSet passes to PulWork.
    for (ObjWork* w = WorkMoveHead[2]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SET && w->number == kPodNumber && w->type == kPodKind && w->owner == &u->obj)
            return w;
    return nullptr;
}

