// The Horlak's part objects: the mouth cannon, which charges, aims itself
// within fixed limits and fires its beam when the unit asks through
// `mouth_state`, and the two invisible foot objects, which hold the stomp
// shapes of the feet while the unit's `foot_phase` and lower motion entry
// stay the same. All three follow a node of their owner and die with it.
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/kinds/ma26.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/hit_set.h"
#include "world/work.h"

// Position of the mouth in the frame of owner node 2. mouth_place reads the first three
// components; the fourth is not used there.
const f32 HorlakMouth_offset[4] = {0.0f, -2.4813f, 15.8377f, 1.0f};
// Hit list by 2 * foot phase + foot, where -1 means that this foot takes no part in that phase.
// Phase 1 arms foot 0 alone (62), phase 2 foot 1 alone (63), and phases 3 and 4 arm both.
const s8 shl1e_hit_tbl[10] = {-1, -1, 62, -1, -1, 63, 64, 65, 66, 67};
const f32 horlak_die_vec[4][4] = {{1, 1, 1, 0}, {-1, 1, 1, 0}, {1, 1, -1, 0}, {-1, 1, -1, 0}};

HorlakFootWork* horlak_foot_of(ObjWork* w) { return family_of<HorlakFootWork>(w); }

namespace {

// Angles run 0x10000 to the turn, so the mouth turns at most about 1.5 degrees in pitch and 1
// degree in yaw per update, within about 40 and 25 degrees either way.
constexpr s32 kPitchStep = 0x111, kYawStep = 0xb6, kPitchMax = 0x1c71, kYawMax = 0x11c7;
constexpr s16 kCharge = 40, kFire = 90, kRecover = 30;

PlWork* owner_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// The owner still is a live Horlak: the record in use, a Brontar of type
// 0x26. A CPU record freed after its death is not, nor a unit changed to
// another type; the parts then go without touching its bytes.
bool owner_ours(ObjWork* w) {
    const PlWork* o = owner_of(w);
    return o && o->obj.alive && o->obj.kind == OBJ_BRONTAR && o->cfg.unit_type == 0x26;
}
// The hit shapes are given back before the record that holds them. Callers must return at once,
// because the object is no longer theirs afterwards.
void erase(ObjWork* w, const char* who) {
    KX_TRACE("%s erased", who);
    PushHitWork(w);
    PshWork(w);
}
s32 clamp(s32 v, s32 lim) { return v > lim ? lim : v < -lim ? -lim : v; }

// ---- the mouth ----

void mouth_place(ObjWork* m, PlWork* o) {
    // The offset is applied before the two rotations, so the mouth turns about its own pivot and
    // not about the node's origin. The masks bring negative angles into 0 to 0xffff: -0x111
    // becomes 0xfeef. Row 3 of the result is the position.
    gPushMatrix(o->parts_mtx[2]);
    gTranslate(HorlakMouth_offset[0], HorlakMouth_offset[1], HorlakMouth_offset[2]);
    gRotateAY(m->ang[1] & 0xffff);
    gRotateAX(m->ang[0] & 0xffff);
    gGetMatrix(m->mtx);
    gPopMatrix(1);
    for (int j = 0; j < 3; j++) m->pos[j] = m->mtx[3][j];
    m->pos[3] = 1.0f;
}
// The handshake with the unit lives in the owner's scratch block. Any nonzero value starts the
// cycle from rest; the mouth then writes 2 while charging, 3 while firing, 4 while recovering and
// 0 when it can be asked again.
s8& mouth_state(PlWork* o) { return ma26_scratch(o)->mouth_state; }

void mouth_wait(ObjWork* m, PlWork* o) {
    // The aim eases back to the centre. Truncation toward zero makes it really arrive: 100 goes to
    // 95, then 90, and 1 goes to 0.
    m->ang[0] = s32(f32(m->ang[0]) * 0.95f);
    m->ang[1] = s32(f32(m->ang[1]) * 0.95f);
    if (mouth_state(o) != 0) {
        m->step = 1;
        m->step2 = 0;
    }
}

void mouth_search(ObjWork* m, PlWork* o) {
    // A zero `step2` marks the first update of a step, here and in the steps below, so whoever
    // changes `step` must also leave `step2` at 0.
    if (m->step2 == 0) {
        m->step2 = 1;
        mouth_state(o) = 2;
        Effect24Set(m, 8);
        m->timer[0] = kCharge;
        KX_TRACE("HorlakMouth charge slot %d", o->cfg.slot);
    }
    target_homing_sub(m, o);
    // The entry update counts as well, so the charge lasts 40 updates, with the mouth homing on
    // each of them.
    if (--m->timer[0] > 0) return;
    m->step = 2;
    m->step2 = 0;
    // With no shot granted the firing step is skipped: the mouth clicks and goes straight to
    // recovery, which still returns `mouth_state` to 0.
    if (!PlWeaponCheck(o, 0)) {
        m->step = 3;
        CpSnd_tamagire(&o->obj);
        KX_TRACE("HorlakMouth click slot %d", o->cfg.slot);
    }
}

void mouth_fire(ObjWork* m, PlWork* o) {
    MouthWork* f = mouth_of(m);
    if (m->step2 == 0) {
        m->step2 = 1;
        mouth_state(o) = 3;
        // HorlakMouth_main places the mouth after the step has run, so without this call the beam
        // effect would start from the previous update's matrix.
        mouth_place(m, o);
        CpSnd_sh_vo(m, 2);
        pi_voice_set(&o->obj, 0);
        m->timer[0] = 0;
        // A count of 1 lets the first shot go on the next update; after that it is reloaded with
        // 2. Shots fall on counts 1, 3, 5 up to 89, which makes 45 for a full burst.
        m->timer[1] = 1;
        f->key = 0;
        std::memcpy(f->beam_scale, Efct34ParamTbl[0].scale, sizeof f->beam_scale);
        f->probe_count = 0;
        Efct34Set(m);
        KX_TRACE("HorlakMouth fire slot %d", o->cfg.slot);
        return;
    }
    m->timer[0]++;
    if (m->timer[0] < kFire) {
        if (--m->timer[1] == 0) {
            m->timer[1] = 2;
            MasterToWork(&o->obj, m);
            Shl0aSet(m);
            f->probe_count++;
        }
    } else {
        m->step = 3;
        m->step2 = 0;
        KX_TRACE("HorlakMouth shots %d", f->probe_count);
    }
    // A key outside 0 to 2 is read as 3, so the lookup of k + 1 goes no further than entry 4. A
    // next frame of -1 ends the growth and leaves the scale as it is.
    const s32 k = f->key >= 0 && f->key < 3 ? f->key : 3;
    const Efct34Key& cur = Efct34ParamTbl[k];
    const Efct34Key& next = Efct34ParamTbl[k + 1];
    if (next.frame == -1) return;
    const f32 span = f32(next.frame - cur.frame);
    // Linear growth in equal parts: a scale going from 1 to 3 over 10 frames gains 0.2 per update.
    // Neighbouring keys need different frames, or the span would be 0.
    for (int j = 0; j < 3; j++) f->beam_scale[j] += (next.scale[j] - cur.scale[j]) / span;
    if (m->timer[0] >= next.frame) f->key++;
}

void mouth_end(ObjWork* m, PlWork* o) {
    if (m->step2 == 0) {
        m->step2 = 1;
        mouth_state(o) = 4;
        m->timer[0] = kRecover;
    }
    if (--m->timer[0] > 0) return;
    // The state is cleared together with the return to step 0. Left nonzero, it would make
    // mouth_wait start another charge on the next update.
    mouth_state(o) = 0;
    m->step = 0;
    m->step2 = 0;
    KX_TRACE("HorlakMouth rest slot %d", o->cfg.slot);
}

using PartFn = void (*)(ObjWork*, PlWork*);
// Indexed by `step`, so the order must match the numbers the steps assign.
const PartFn HorlakMouth_main_tbl[4] = {mouth_wait, mouth_search, mouth_fire, mouth_end};

void HorlakMouth_main(ObjWork* m, PlWork* o) {
    // The owner's death overrides whatever step is running. Step 0 makes HorlakMouth_die run its
    // one-time part on the next update.
    if (o->obj.phase >= PHASE_DIE) {
        m->phase = PHASE_DIE;
        m->step = 0;
        return;
    }
    if (m->step < 4) HorlakMouth_main_tbl[m->step](m, o);
    mouth_place(m, o);
    m->trans_req = o->obj.trans_req && !o->hidden ? 1 : 0;
}

void HorlakMouth_init(ObjWork* m, PlWork* o) {
    // The mouth stays in its first phase, unplaced, until the owner reaches its main phase.
    if (o->obj.phase != PHASE_MAIN) return;
    m->phase = PHASE_MAIN;
    m->ang[0] = m->ang[1] = m->ang[2] = 0;
    mouth_place(m, o);
    HorlakMouth_main(m, o);
}

void HorlakMouth_die(ObjWork* m, PlWork* o) {
    if (m->step == 0) {
        m->step = 1;
        m->trans_req = 0;
        // A request still pending at death is dropped, so a mouth that starts again does not
        // charge unasked.
        mouth_state(o) = 0;
        PlBombSet(m->pos);
        for (const auto& v : horlak_die_vec) BreakPartsSet(m, v);
        KX_TRACE("HorlakMouth bursts slot %d", o->cfg.slot);
    }
    // Waits for the owner to leave its death phase. A final death then erases the mouth; otherwise
    // it goes back to its first phase with the steps cleared.
    if (o->obj.phase == PHASE_DIE) return;
    m->step = m->step2 = 0;
    m->phase = o->final_death ? PHASE_ERASE : PHASE_INIT;
}

const PartFn HorlakMouth_jmp_tbl[3] = {HorlakMouth_init, HorlakMouth_main, HorlakMouth_die};

// ---- the feet ----

s8 owner_foot_phase(PlWork* o) {
    const s8 p = ma26_scratch(o)->foot_phase;
    return p >= 0 && p <= 4 ? p : 0;
}

// Arms the foot when the phase has a list for it: phase 3 with foot 1 gives index 7, list 65. The
// phase and the lower motion are noted so that foot_main_move can tell when this stomp is over.
void foot_main_wait(ObjWork* w, PlWork* o) {
    const s8 p = owner_foot_phase(o);
    if (p == 0) return;
    const s8 list = shl1e_hit_tbl[2 * p + (w->type & 1)];
    if (list < 0) return;
    HorlakFootWork* f = horlak_foot_of(w);
    w->step = 1;
    w->hit_off = 0;
    f->foot_stomp = p;
    f->foot_mot[0] = o->mot_l.group;
    f->foot_mot[1] = o->mot_l.motion;
    w->given_hit = 0;
    PlHitSet(w, 0, list);
    KX_TRACE("HorlakFoot %d arms list %d slot %d", w->type, list, o->cfg.slot);
}

void foot_main_move(ObjWork* w, PlWork* o) {
    const HorlakFootWork* f = horlak_foot_of(w);
    if (f->foot_stomp == owner_foot_phase(o) && f->foot_mot[0] == o->mot_l.group && f->foot_mot[1] == o->mot_l.motion)
        return;
    // The old shapes are returned before the wait step runs again in the same update. A stomp that
    // leads straight into another is thus armed without a gap and without two sets at once.
    w->step = 0;
    w->hit_off = 1;
    PushHitWork(w);
    KX_TRACE("HorlakFoot %d disarms slot %d", w->type, o->cfg.slot);
    foot_main_wait(w, o);
}

const PartFn HorlakFoot_main_tbl[2] = {foot_main_wait, foot_main_move};

void HorlakFoot_main(ObjWork* w, PlWork* o) {
    if (o->obj.phase >= PHASE_DIE) {
        w->phase = PHASE_DIE;
        w->step = 0;
        return;
    }
    if (w->step < 2) HorlakFoot_main_tbl[w->step](w, o);
    const s32 node = w->param[0] < kPlNodes ? w->param[0] : 0;
    // The foot takes over the node's whole matrix and has no pose of its own.
    std::memcpy(w->mtx, o->parts_mtx[node], sizeof w->mtx);
    for (int j = 0; j < 4; j++) w->pos[j] = w->mtx[3][j];
}

void HorlakFoot_init(ObjWork* w, PlWork* o) {
    w->phase = PHASE_MAIN;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->atck_mask = 0x21;
    w->hit_off = 1;
    // Unlike the mouth, a foot does not wait for the owner's main phase; HorlakFoot_main itself
    // deals with an owner that is already dying.
    HorlakFoot_main(w, o);
}

// The stomp shapes go with the foot's death, so a foot that starts again
// arms one set only.
void HorlakFoot_die(ObjWork* w, PlWork* o) {
    if (w->step == 0) {
        w->step = 1;
        w->hit_off = 1;
        PushHitWork(w);
    }
    if (o->obj.phase == PHASE_DIE) return;
    w->step = w->step2 = 0;
    w->phase = o->final_death ? PHASE_ERASE : PHASE_INIT;
}

const PartFn HorlakFoot_jmp_tbl[3] = {HorlakFoot_init, HorlakFoot_main, HorlakFoot_die};

}  // namespace

// The target is taken into the mouth's own frame, so the two angles are what is left to turn from
// the present aim. The s16 casts choose the short way round, then the step and the total are
// limited: a yaw of 0x11c0 plus a step of 0xb6 would be 0x1276 and is held at 0x11c7.
void target_homing_sub(ObjWork* m, PlWork* o) {
    f32 p[4];
    CalcLocalPoint(m->mtx, o->lock_point, p);
    s32 a = 0, b = 0;
    CalcAxisZtoVecYX(p, &a, &b);
    m->ang[0] = clamp(m->ang[0] - clamp(s32(s16(a)), kPitchStep), kPitchMax);
    m->ang[1] = clamp(m->ang[1] + clamp(s32(s16(b)), kYawStep), kYawMax);
}

ObjWork* HorlakMouthSet(PlWork* u) {
    ObjWork* m = PulWork(1, 2, 1);
    KX_TRACE("HorlakMouthSet slot %d%s", u->cfg.slot, m ? "" : ": pool 1 empty");
    if (!m) return nullptr;
    m->alive++;
    m->kind = OBJ_SET;
    m->number = kHorlakMouthNumber;
    m->type = 0;
    m->owner = &u->obj;
    m->team = u->cfg.team;
    m->trans = HorlakMouth_trans;
    m->move = HorlakMouth_move;
    if (u->obj.mdl_entry) WorkModelSet(m, ee_ptr(u->obj.mdl_entry), 1, 0);
    MasterToWork(&u->obj, m);
    MouthWork* f = mouth_of(m);
    *f = MouthWork{};
    f->brontar = &u->obj;
    return m;
}

// A mouth waiting to be erased does not count as the unit's, nor does another unit's mouth.
// Returns null when there is none.
ObjWork* horlak_mouth_of(PlWork* u) {
    for (ObjWork* w = WorkMoveHead[2]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SET && w->number == kHorlakMouthNumber && w->owner == &u->obj &&
            w->phase != PHASE_ERASE)
            return w;
    return nullptr;
}

void HorlakFootDummySet(PlWork* u) {
    for (u8 t = 0; t < 2; t++) {
        ObjWork* w = PulWork(1, 1, 1);
        KX_TRACE("HorlakFootDummySet slot %d foot %d%s", u->cfg.slot, t, w ? "" : ": pool 1 empty");
        // A foot that gets no record is left out and the other is still tried.
        if (!w) continue;
        w->alive++;
        w->kind = OBJ_SHELL;
        w->number = kHorlakFootNumber;
        w->type = t;
        // The owner node this foot follows, read by HorlakFoot_main.
        w->param[0] = t == 0 ? 5 : 8;
        w->owner = &u->obj;
        w->trans = nullptr;
        w->move = HorlakFoot_move;
        MasterToWork(&u->obj, w);
        w->target = w->target2 = nullptr;
        *horlak_foot_of(w) = HorlakFootWork{};
    }
}

void HorlakMouth_move(ObjWork* m) {
    // The owner is tested before any handler runs, because the handlers read and write its fields
    // freely.
    if (m->phase == PHASE_ERASE || !owner_ours(m)) {
        erase(m, "HorlakMouth");
        return;
    }
    if (m->phase < 3) HorlakMouth_jmp_tbl[m->phase](m, owner_of(m));
}

void HorlakFoot_move(ObjWork* w) {
    if (w->phase == PHASE_ERASE || !owner_ours(w)) {
        erase(w, "HorlakFoot");
        return;
    }
    if (w->phase < 3) HorlakFoot_jmp_tbl[w->phase](w, owner_of(w));
}

void HorlakMouth_trans(ObjWork* m) {
    if (!owner_ours(m) || !m->mdl_part) return;
    // Placed again for drawing, so the model sits on the node's matrix as it is now and not as it
    // was at the move.
    mouth_place(m, owner_of(m));
    pWkTransPP(m);
}
