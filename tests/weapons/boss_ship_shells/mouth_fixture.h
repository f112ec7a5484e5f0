// A hand-laid mouth object for the boss-shell tests: the shells' own tests
// place a mouth at a chosen matrix and search time, so they do not depend on
// the Horlak's own mouth (which its fights in tests/heavy/brontar/kinds/kind26 prove). It logs
// as the mouth does and drives the weapons as the mouth's states do: pool 1,
// move list 2, kind 18; the charge at point 8 for `search` frames, then the
// mouth beam, the beam scale animated through Efct34ParamTbl, a probe every
// second frame while its frame counter is below 90, and its end at frame 120.
#pragma once
#include <cstring>

#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/shells/boss.h"
#include "world/hit_set.h"
#include "world/work.h"

namespace {

void test_mouth_move(ObjWork* mouth);


constexpr u8 kMouthList = 2;

// The beam scale one frame on through the keyframes.
void scale_step(ObjWork* m) {
    MouthWork* f = mouth_of(m);
    const s32 key = f->key >= 0 && f->key < 4 ? f->key : 3;
    const Efct34Key& cur = Efct34ParamTbl[key];
    const Efct34Key& next = Efct34ParamTbl[key + 1];
    if (next.frame == -1) return;
    const f32 span = f32(next.frame - cur.frame);
    for (int j = 0; j < 4; j++) f->beam_scale[j] += (next.scale[j] - cur.scale[j]) / span;
    if (m->timer[0] >= next.frame) f->key++;
}


ObjWork* test_mouth_set(PlWork* b, const f32 (*mtx)[4], s32 search) {
    ObjWork* m = PulWork(1, kMouthList, 1);
    KX_TRACE("HorlakMouthSet slot %d%s", b->cfg.slot, m ? "" : ": pool 1 empty");
    if (!m) return nullptr;
    m->alive++;
    m->kind = OBJ_SET;
    m->number = 0x2b;
    m->move = test_mouth_move;
    m->parent = &b->obj;
    MasterToWork(&b->obj, m);
    std::memcpy(m->mtx, mtx, sizeof m->mtx);
    for (int j = 0; j < 4; j++) m->pos[j] = m->mtx[3][j];
    MouthWork* f = mouth_of(m);
    std::memcpy(f->beam_scale, Efct34ParamTbl[0].scale, sizeof f->beam_scale);
    f->key = 0;
    f->probe_count = 0;
    f->state_timer = s16(search);
    f->brontar = &b->obj;
    m->phase = 1;
    m->step = 0;
    return m;
}

void test_mouth_end(ObjWork* m) {
    KX_TRACE("HorlakMouth_die");
    m->phase = 2;
}

void test_mouth_move(ObjWork* m) {
    MouthWork* f = mouth_of(m);
    switch (m->phase) {
        case 1:
            if (m->step == 0) {   // search: the charge at the mouth
                if (m->step3 == 0) {   // the first search frame
                    m->step3 = 1;
                    Effect24Set(m, 8);
                    KX_TRACE("HorlakMouth_main_search Effect24Set");
                }
                if (--f->state_timer <= 0) {
                    m->step = 1;
                    m->timer[0] = 0;
                    Efct34Set(m);
                    KX_TRACE("HorlakMouth_main_fire Efct34Set");
                }
                break;
            }
            if (m->timer[0] < 90 && (m->timer[0] & 1) == 0) {
                MasterToWork(f->brontar, m);
                Shl0aSet(m);
                f->probe_count++;
            }
            m->timer[0]++;
            scale_step(m);
            if (m->timer[0] >= 120) m->phase = 2;
            break;
        case 2: m->phase = 3; break;
        default: PshWork(m); break;
    }
}

}  // namespace
