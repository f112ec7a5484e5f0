// Set 5: the shields of the mechs and of Brontar kind 0x29, and the weapon pod
// of type 0x0b (shield type 4), which also fires its owner's burst and volley.
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "services/pad.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl00_private.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/stage_props.h"
#include "weapons/shells/boss.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/set_parts.h"
#include "world/set_parts_detail.h"
#include "world/work.h"

using namespace set_parts_detail;

namespace set05 {
namespace {

// Carries a shield or the weapon pod on its owner's bones, wears it down in stages and, for the
// pod, fires the owner's guns. Set05Set takes the record and set05_move runs it by phase;
// set05_main checks the owner's death, places the part, fires, handles a restart and then applies
// damage. The state, 0 whole to 2 broken, selects hit list and vitals and must be set before
// either is loaded. w->step mirrors the owner's shield_pos and selects the placement in
// set05_mat_sub. The pod takes its fire requests from the owner's Pl0bArea and reports its loss
// there.
constexpr s32 kTypes = 9;

// Per type: model whole, model damaged, a third model byte, bones A, B, C,
// breaks at once.
constexpr s8 set05_type_tbl[kTypes][7] = {
    {0, 1, 2, 5, 6, 2, 0}, {0, 1, 2, 5, 6, 2, 0}, {0, 1, 2, 5, 6, 2, 0}, {0, 1, 2, 5, 6, 2, 0}, {0, 1, 2, 5, 6, 2, 1},
    {0, 1, 2, 5, 6, 2, 1}, {0, 1, 2, 5, 6, 2, 1}, {0, 1, 2, 5, 5, 5, 1}, {0, 1, 2, 9, 9, 9, 1},
};
// Columns of set05_type_tbl. The first six are copied to bytes in Set05Work, so these indices
// serve both; kAtOnce is the seventh and is kept in at_once.
enum { kModelWhole, kModelDamaged, kModelThird, kBoneA, kBoneB, kBoneC, kAtOnce };

// Offset from bone A, used by placements 0 and 5.
constexpr f32 set05_offset0_pos[kTypes][4] = {
    {1.2f, -1.5f, 0, 1}, {1.2f, -1.5f, 0, 1}, {1.2f, -1.5f, 0, 1}, {1.2f, -1.5f, 0, 1}, {1.2f, -1.5f, 0, 1},
    {1.0f, -1.8f, 0, 1}, {1.0f, -1.8f, 0, 1}, {0, 0, 0, 1},        {0, 0, 0, 1},
};
// Offset from bone B, used by placements 1, 3, 4 and 6.
constexpr f32 set05_offset1_pos[kTypes][4] = {
    {0, -1.5f, 0, 1}, {0, -1.5f, 0, 1}, {0, -1.5f, 0, 1}, {0, -1.5f, 0, 1}, {0, -0.8f, 0, 1},
    {0, -1.5f, 0, 1}, {0, -1.5f, 0, 1}, {0, 0, 0, 1},     {0, 0, 0, 1},
};
// Offset from bone C, used with the angles below by placement 2.
constexpr f32 set05_offset2_pos[kTypes][4] = {
    {0, 1, -2.5f, 1},     {0, 1, -2.5f, 1},      {0.096f, 0, -2.484f, 1}, {0, 1, -2.5f, 1}, {0, 1, -2.5f, 1},
    {0, 1, -3.25f, 1},    {0, 1, -3.25f, 1},     {1, 0, -1.336f, 1},      {-1, 0, -1.336f, 1},
};
// Angles about x, y and z, 65536 to a turn: 16384 is a quarter turn and -32768 a half.
constexpr s16 set05_angle2[kTypes][3] = {
    {0, 16384, 7280}, {0, 16384, 7280}, {-8192, 18678, -16384}, {0, 16384, 7280}, {0, 16384, 7280},
    {-3640, 16384, 0}, {-3640, 16384, 0}, {0, 0, 0},            {0, 0, -32768},
};
// Hit lists by state; -1 none.
constexpr s8 set05_hit_tbl[kTypes][3] = {
    {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, -1, -1}, {0, -1, -1}, {0, -1, -1}, {71, -1, -1}, {71, -1, -1},
};
// Vitals by type, state and pilot (0 human, 1 CPU).
constexpr s16 Set05VitalTbl[kTypes][3][2] = {
    {{110, 88}, {110, 88}, {110, 88}}, {{80, 64}, {80, 64}, {80, 64}},    {{60, 64}, {60, 64}, {80, 64}},
    {{100, 80}, {100, 80}, {100, 80}}, {{700, 560}, {700, 560}, {700, 560}}, {{110, 88}, {100, 88}, {100, 88}},
    {{80, 64}, {80, 64}, {40, 64}},    {{80, 64}, {80, 64}, {40, 64}},    {{80, 64}, {80, 64}, {40, 64}},
};

constexpr u8 kNoShield = 7;
constexpr u32 kShownBit = 1u << 5;
constexpr s32 kBurstShots = 5, kVolleyShots = 5;
// Counted down through 0, so shots come five updates apart: one shot, four updates of waiting,
// then the next.
constexpr u8 kBurstDelay = 4;
// Burst muzzles 0 to 9 use flashes 34 to 43 and the volley 44 to 48, so the two ranges just meet;
// more shots would make them overlap.
constexpr s32 kBurstFlash = 34, kVolleyFlash = 44, kBurstVib = 14, kVolleyVib = 13;
// The owner's second channel plays its damage motions (group 4).
constexpr s16 kDamageMotions = MOT_DAMAGE;

struct Set05Work {
    // A copy per record, because damage shifts the offsets; load_offsets puts the table values
    // back.
    f32 offset[3][4];
    s16 angle[3];        // the fixed angles of placement 2
    s8 bytes[6];         // models and bones of the type
    u8 mode_changed;
    u8 firing, delay, count, side;   // the pod's burst
    u8 at_once;          // breaks at once
};
Set05Work* ext(ObjWork* w) { return family_of<Set05Work>(w); }
const Set05Work* ext(const ObjWork* w) { return family_of<Set05Work>(w); }

PlWork* owner_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// Read as signed. shield_view reads the same byte, so both must agree on where the state lives.
s8& state(ObjWork* w) { return reinterpret_cast<s8&>(w->param[0]); }

void load_offsets(ObjWork* w) {
    Set05Work* e = ext(w);
    std::memcpy(e->offset[0], set05_offset0_pos[w->type], sizeof e->offset[0]);
    std::memcpy(e->offset[1], set05_offset1_pos[w->type], sizeof e->offset[1]);
    std::memcpy(e->offset[2], set05_offset2_pos[w->type], sizeof e->offset[2]);
}

void clear_gun(ObjWork* w) {
    Set05Work* e = ext(w);
    e->firing = e->delay = e->count = e->side = 0;
}

// Depends on the type and the current state. An entry of -1 sets no shapes, so the caller must
// have given up the old ones first.
void set05_hit_set(ObjWork* w) {
    const s8 list = set05_hit_tbl[w->type][state(w)];
    if (list < 0) return;
    if (w->root && w->root->kind == OBJ_BRONTAR) PlHitSet(w, 0, list);
    else PlHitSet(w, 2, list & 0x7f);
}

// A whole type 0 shield gets 110 with a human pilot and 88 with a CPU pilot.
void set05_vital_set(ObjWork* w, const PlWork* u) {
    const s32 cpu = u->cfg.cpu_pilot ? 1 : 0;
    w->vital_max = w->vital = w->vital_back = Set05VitalTbl[w->type][state(w)][cpu];
}

// The owner's bytes the shield writes.
void owner_whole(PlWork* u) {
    // Kind and type are both checked before the private area is opened, since that area's layout
    // belongs to one mech type.
    if (u->cfg.unit_type == 0x0b && u->obj.kind == OBJ_MECH) type_area_of<Pl0bArea>(u)->pod_broken = 0;
    if (u->cfg.unit_type == 0x00 && u->obj.kind == OBJ_MECH) pl00_private(u)->shield_lost = 0;
}

bool pod_owner(const PlWork* u) { return u->cfg.unit_type == 0x0b && u->obj.kind == OBJ_MECH; }

// ---- placement ----------------------------------------------------------------------------------

void from_pos_and_angles(ObjWork* w, bool tilt) {
    gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAZ(w->ang[2]);
    // -1820 units tilt the shield by about -10 degrees.
    if (tilt) gRotateAZ(-1820);
    gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
}

// Replaces the current matrix, so it must be called inside a push and pop, as set05_mat_sub does.
void point_of(const f32 (*m)[4], const f32* ofs, f32* out) {
    gLoadMatrix(m);
    gCalcPoint(ofs, out);
    out[3] = 1.0f;
}

// Builds the part's matrix from the owner's current bones, so those must be up to date. Afterwards
// pos is taken from the finished matrix, whichever placement was used.
void set05_mat_sub(ObjWork* w) {
    PlWork* u = owner_of(w);
    const Set05Work* e = ext(w);
    const f32 (*bone_a)[4] = u->parts_mtx[e->bytes[kBoneA]];
    const f32 (*bone_b)[4] = u->parts_mtx[e->bytes[kBoneB]];
    const f32 (*bone_c)[4] = u->parts_mtx[e->bytes[kBoneC]];
    const bool space = u->in_space != 0;
    gPushUnitMatrix();
    switch (s8(w->step)) {
    case 0:
    case 5: {
        s32 a[3];
        GetAngleFromMat(bone_a, a);
        // GetAngleFromMat's results are stored in reverse order to suit the Z, Y, X rotation in
        // from_pos_and_angles.
        w->ang[0] = a[2], w->ang[1] = a[1], w->ang[2] = a[0];
        point_of(bone_a, e->offset[0], w->pos);
        from_pos_and_angles(w, w->step == 5);
        break;
    }
    case 1:
        point_of(bone_b, e->offset[1], w->pos);
        // A quarter turn from the owner's heading. In space the owner's full orientation is used
        // instead, and 0xc000 is the same -0x4000 turn.
        w->ang[1] = s16(u->obj.ang[1] - 0x4000);
        gUnitMatrix();
        gTranslate(w->pos[0], w->pos[1], w->pos[2]);
        if (space) {
            f32 rot[4][4];
            std::memcpy(rot, u->base_mat, sizeof rot);
            // The translation is removed because the part's own position is already in the matrix.
            rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
            gMultiMatrix(rot);
            gRotateAY(0xc000);
        } else {
            gRotateAY(w->ang[1]);
        }
        break;
    // Turns the shield by the direction from the held point to bone B plus a quarter turn. In
    // space that direction is worked out in the owner's local frame, as the owner may have any
    // orientation.
    case 3: {
        point_of(bone_b, e->offset[1], w->pos);
        if (space) {
            f32 lp[4], lb[4];
            CalcLocalPoint(u->base_mat, w->pos, lp);
            CalcLocalPoint(u->base_mat, bone_b[3], lb);
            w->ang[1] = s16(gArcTan2(lb[0] - lp[0], lb[2] - lp[2]) + 0x4000);
            gLoadMatrix(u->base_mat);
            gTranslate(lp[0], lp[1], lp[2]);
        } else {
            w->ang[1] = s16(gArcTan2(bone_b[3][0] - w->pos[0], bone_b[3][2] - w->pos[2]) + 0x4000);
            gUnitMatrix();
            gTranslate(w->pos[0], w->pos[1], w->pos[2]);
        }
        gRotateAY(w->ang[1]);
        break;
    }
    case 2:
        gLoadMatrix(bone_c);
        gTranslateV(e->offset[2]);
        gRotateAZ(e->angle[2]);
        gRotateAY(e->angle[1]);
        gRotateAX(e->angle[0]);
        break;
    case 4:
        gLoadMatrix(bone_b);
        gTranslateV(e->offset[1]);
        gRotateAZ(0xc000);
        break;
    case 6:
        gLoadMatrix(bone_b);
        gTranslateV(e->offset[1]);
        break;
    // A placement without a case keeps the last matrix and position; the pop is still needed to
    // balance the push.
    default:
        gPopMatrix(1);
        return;
    }
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    std::memcpy(w->pos, w->mtx[3], sizeof w->pos);
}

// ---- the pod's guns -------------------------------------------------------------------------------

void volley(ObjWork* w, PlWork* u) {
    for (s32 s = 0; s < kVolleyShots; s++) {
        // Checked anew for every shot, so a volley can come out short. The vibration goes with
        // shot 0, so it comes at most once per volley.
        if (!PlWeaponCheck(u, 1)) continue;
        Shl1bSet(u, w, s);
        MuzzleFlashSet2(w, kVolleyFlash + s);
        KX_TRACE("pod %d flash %d", u->cfg.slot, kVolleyFlash + s);
        if (s == 0) VibReq(u->cfg.slot, kVolleyVib);
    }
}

// While no burst runs, takes fire requests; while one runs, steps it. A volley can go out in the
// update that starts a burst, but is dropped during one. The burst's first shot comes one update
// after its start.
void guns(ObjWork* w, PlWork* u) {
    Set05Work* e = ext(w);
    Pl0bArea* a = type_area_of<Pl0bArea>(u);
    if (e->firing == 0) {
        if (a->pod_fire_main) {
            e->firing = 1;
            e->delay = 0;
            e->count = 0;
            // Chosen once, so a whole burst stays on the even or the odd muzzles.
            e->side = Rnd() & 1;
            KX_TRACE("pod %d burst side %d", u->cfg.slot, e->side);
        }
        if (a->pod_fire_sub) volley(w, u);
        return;
    }
    if (a->pod_fire_sub) KX_TRACE("pod %d volley dropped", u->cfg.slot);
    // A hit on the owner or its death ends the burst; the remaining shots are lost.
    if (u->obj.hit_result != 0 || u->obj.vital <= 0) {
        KX_TRACE("pod %d burst dropped after %d", u->cfg.slot, e->count);
        e->firing = 0;
        return;
    }
    if (e->delay != 0) {
        e->delay--;
        return;
    }
    e->delay = kBurstDelay;
    // Side 1 at shot 2 gives muzzle 1 + 2 * 2 = 5.
    const s32 muzzle = e->side + 2 * e->count;
    if (PlWeaponCheck(u, 0)) {
        Shl1aSet(u, w, muzzle);
        MuzzleFlashSet2(w, kBurstFlash + muzzle);
        KX_TRACE("pod %d flash %d", u->cfg.slot, kBurstFlash + muzzle);
        VibReq(u->cfg.slot, kBurstVib);
    } else {
        KX_TRACE("pod %d burst shot %d empty", u->cfg.slot, e->count);
    }
    // A shot refused for want of rounds still counts, so a burst always has five turns unless it
    // is dropped.
    if (++e->count >= kBurstShots) e->firing = 0;
}

// The pod breaks off: both weapons empty, with no refill, until the restart.
void pod_broken(ObjWork* w, PlWork* u) {
    // Stops a running burst, which would otherwise leave firing set on a pod whose guns no longer
    // run.
    clear_gun(w);
    type_area_of<Pl0bArea>(u)->pod_broken = 1;
    for (PlWeaponWork& b : u->weapon) {
        b.kind = kWeaponNoRefill;
        b.rounds = 0;
    }
}

// ---- phases ----------------------------------------------------------------------------------------

void set05_main(ObjWork* w);

// Makes the shield whole again. The old shapes go first and the state is reset before the hit list
// and vitals, because both are looked up by state.
void renew(ObjWork* w, PlWork* u) {
    PushHitWork(w);
    state(w) = 0;
    set05_hit_set(w);
    set05_vital_set(w, u);
    bind_owner_model(w, u, set05_type_tbl[w->type][kModelWhole]);
    load_offsets(w);
    clear_gun(w);
    owner_whole(u);
    KX_TRACE("Set05 slot %d type %d renewed", u->cfg.slot, w->type);
    if (pod_owner(u)) KX_TRACE("pod %d renewed", u->cfg.slot);
}

void set05_init(ObjWork* w) {
    PlWork* u = owner_of(w);
    // An owner without a shield sends the record through the die and erase phases, so it never
    // gets shapes or a placement.
    if (u8(u->shield_pos) == kNoShield) {
        w->phase = PHASE_DIE;
        KX_TRACE("Set05 slot %d type %d: no shield", u->cfg.slot, w->type);
        return;
    }
    w->phase = PHASE_MAIN;
    Set05Work* e = ext(w);
    load_offsets(w);
    std::memcpy(e->angle, set05_angle2[w->type], sizeof e->angle);
    std::memcpy(e->bytes, set05_type_tbl[w->type], sizeof e->bytes);
    e->at_once = u8(set05_type_tbl[w->type][kAtOnce]);
    e->mode_changed = 0;
    clear_gun(w);
    state(w) = 0;
    // Starts equal to the owner's value, so the first main update sees no change of placement.
    w->step = u8(u->shield_pos);
    MasterToWork(&u->obj, w);
    set05_hit_set(w);
    set05_vital_set(w, u);
    w->atck_mask = 1;
    w->defence_mask = 225;
    owner_whole(u);
    // Run at once so that the shield is placed and can be shown in its first update.
    set05_main(w);
}

void set05_main(ObjWork* w) {
    PlWork* u = owner_of(w);
    Set05Work* e = ext(w);
    // Set again only at the end, so the early returns for a dying or restarting owner leave the
    // shield undrawn for that update.
    w->trans_req = 0;
    // 1. Unhittable while the owner reels, is out of hits or protected.
    w->hit_off = (u->mot_l.group == kDamageMotions || u->obj.hit_off || u->invul_time != 0.0f) ? 1 : 0;
    // 2. The owner dies.
    if (owner_dying(u)) {
        w->hit_off = 1;
        // Breaks once: state 2 stops a repeat while the owner goes on dying. A shield that breaks
        // in two stages throws stage 1, and stage 0 as well if it was still whole.
        if (u->obj.vital <= 0 && state(w) < 2) {
            if (e->at_once) {
                ShieldBreakSet(w, 2);
            } else {
                ShieldBreakSet(w, 1);
                if (state(w) == 0) ShieldBreakSet(w, 0);
            }
            state(w) = 2;
            KX_TRACE("Set05 slot %d type %d breaks with its owner", u->cfg.slot, w->type);
        }
        // Without final_death the record waits here, so a restart can renew it.
        if (u->final_death) w->phase = PHASE_DIE;
        return;
    }
    // 3. How the shield is carried.
    if (u->shield_pos != s8(w->step)) {
        // Taken over before the placement below, so a new way of carrying shows in the same
        // update.
        w->step = u8(u->shield_pos);
        e->mode_changed = 1;
    }
    // 4.
    set05_mat_sub(w);
    // 5. The pod's guns.
    if (pod_owner(u) && state(w) == 0) guns(w, u);
    // 6. The owner restarts.
    if (u->obj.phase == PHASE_MAIN && u->obj.step == 0) {
        // Comes before the damage step, so a shield shot down as its owner restarts is renewed
        // rather than broken.
        renew(w, u);
        return;
    }
    // 7. Damage.
    if (state(w) < 2 && w->vital <= 0) {
        // The old shapes are given up in both cases; only a shield that goes to state 1 gets new
        // ones.
        PushHitWork(w);
        if (e->at_once) {
            state(w) = 2;
            ShieldBreakSet(w, 2);
            if (pod_owner(u)) pod_broken(w, u);
            KX_TRACE("ShieldBreakSet slot %d kind %d", u->cfg.slot, w->type);
        } else if (++state(w) == 1) {
            set05_hit_set(w);
            set05_vital_set(w, u);
            bind_owner_model(w, u, e->bytes[kModelDamaged]);
            // A damaged shield sits differently: for type 0 the bone A offset goes from (1.2,
            // -1.5, 0) to (0.7, -0.5, 0). set05_trans places the part again, so the shift already
            // shows in this update's draw.
            e->offset[0][0] -= 0.5f;
            e->offset[0][1] += 1.0f;
            e->offset[1][2] += 1.0f;
            ShieldBreakSet(w, 0);
            KX_TRACE("Set05 slot %d type %d damaged", u->cfg.slot, w->type);
        } else {
            // The vitals stay at or below zero from here on; it is the state of 2 that keeps the
            // damage step from running again.
            ShieldBreakSet(w, 1);
            if (u->cfg.unit_type == 0x00 && u->obj.kind == OBJ_MECH) pl00_private(u)->shield_lost = 1;
            KX_TRACE("Set05 slot %d type %d broken", u->cfg.slot, w->type);
        }
    }
    // 8.
    if (u->part_bits & kShownBit) w->trans_req = 1;
}

// Only passes the record on, so it is freed one update later.
void set05_die(ObjWork* w) { w->phase++; }
void set05_erase(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

constexpr ObjFunc set05_jmp[4] = {set05_init, set05_main, set05_die, set05_erase};

}  // namespace

void set05_move(ObjWork* w) {
    // Without an owner nothing runs, as the phases read the owner directly.
    if (!w->owner || w->phase > PHASE_ERASE) return;
    set05_jmp[w->phase](w);
}

void set05_trans(ObjWork* w) {
    if (!w->mdl_part || !w->owner) return;
    // Placed again at draw time, so that the part follows the owner's bones as they stand then and
    // not as they were during the move.
    set05_mat_sub(w);
    put_owner_model(w);
}

}  // namespace set05

// The type is checked first because it indexes every table above. A full pool leaves the owner
// without the part and is only traced.
void Set05Set(PlWork* u, s32 type) {
    if (type < 0 || type >= set05::kTypes) {
        kx_log("set", "Set05Set: slot %d has no shield type %d", u->cfg.slot, type);
        return;
    }
    ObjWork* w = take_part(u, 1, kSetList, 5, u8(type), set05::set05_move, set05::set05_trans);
    KX_TRACE("Set05Set slot %d variant %d%s", u->cfg.slot, type, !w ? " pool empty" : type == 4 ? " pod" : "");
    if (!w) return;
    bind_owner_model(w, u, set05::set05_type_tbl[type][set05::kModelWhole]);
}

namespace set_parts_detail {
// Fills in only the shield's and pod's fields; the others in v stay as the caller set them.
void shield_view(const ObjWork* w, SetPartView& v) {
    const set05::Set05Work* e = set05::ext(w);
    v.state = s8(w->param[0]);
    v.firing = s8(e->firing);
    v.burst_count = s8(e->count);
    std::memcpy(v.offset, e->offset, sizeof v.offset);
}
}  // namespace set_parts_detail
