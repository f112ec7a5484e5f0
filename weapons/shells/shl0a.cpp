// The mouth beam's probe (family 0x0a): never drawn, it runs out along the
// mouth's z axis at 35 a frame carrying the beam's hit shapes, up to 9.5
// times the beam's length factor, and every second probe marks the floor
// where the beam crosses it. It ends early when its mouth stops firing or
// its record is gone.
#include <cstring>

#include "engine/gmath.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"

const Shl0aParam Shl0aParamTbl[1] = {{{0.0f, 0.0f, 4.144f, 1.0f}, -1, 44, {0x4000, 0, 0}}};

namespace {

constexpr ObjFunc shl0a_jmp_tbl[4] = {shl0a_init, shl0a_main, shl0a_die, shl0a_erase};

Shl0aWork* probe_of(ObjWork* w) { return family_of<Shl0aWork>(w); }

// The point `z_add` further along z from the row's offset, in the mouth's frame.
void along(const ObjWork* mouth, f32 z_add, f32 (*mtx)[4], f32* pos) {
    const Shl0aParam& r = Shl0aParamTbl[0];
    gPushMatrix(mouth->mtx);
    gTranslate(r.offset[0], r.offset[1], r.offset[2] + z_add);
    gGetMatrix(mtx);
    gPopMatrix(1);
    for (int j = 0; j < 3; j++) pos[j] = mtx[3][j];
    pos[3] = 1.0f;
}

}  // namespace

ObjWork* Shl0aSet(ObjWork* mouth) {
    if (!mouth) return nullptr;
    ObjWork* w = PulWork(1, kShellList, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = 0x0a;
    w->type = 0;
    w->param[0] = u8(mouth_of(mouth)->probe_count);
    w->parent = mouth;
    w->move = shl0a_move;
    w->trans = nullptr;
    MasterToWork(mouth, w);
    probe_of(w)->mouth_take = mouth->take_count;
    return w;
}

s32 shl0a_mouth_live(const ObjWork* w) {
    const ObjWork* m = w->parent;
    return m && m->alive && m->take_count == family_of<Shl0aWork>(const_cast<ObjWork*>(w))->mouth_take &&
                   m->phase < 2
               ? 1
               : 0;
}

void shl0a_move(ObjWork* w) {
    if (w->phase < 4) shl0a_jmp_tbl[w->phase](w);
}

void shl0a_init(ObjWork* w) {
    const Shl0aParam& r = Shl0aParamTbl[0];
    w->phase++;
    w->atck_mask = 0x42;
    w->defence_mask = 0xe0;
    w->timer[0] = 0;
    w->given_hit = 0;
    if (r.hit_list != -1) ObjHitSet(w, r.hit_list);
    along(w->parent, 2.0f, w->mtx, w->pos);
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
}

void shl0a_main(ObjWork* w) {
    // The mouth's record is read below; once it stops firing or is freed the
    // probe ends with it.
    if (!shl0a_mouth_live(w)) {
        w->phase++;
        return;
    }
    const ObjWork* mouth = w->parent;
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    w->timer[0]++;
    f32 reach = 35.0f * f32(w->timer[0]);
    const f32 limit = 9.5f * mouth_of(mouth)->beam_scale[1];
    if (reach >= limit) {
        reach = limit;
        w->phase++;
    }
    along(mouth, reach, w->mtx, w->pos);
    if ((w->param[0] & 1) == 0) {
        f32 hit[4] = {0, 0, 0, 1};
        if (GetFloorHit2(w->old_pos2, w->pos, hit) == 0) {
            const f32 d[4] = {w->pos[0] - w->old_pos2[0], w->pos[1] - w->old_pos2[1], w->pos[2] - w->old_pos2[2], 0.0f};
            BeamHitMarkSet(hit, d, w->team);
        }
    }
}

void shl0a_die(ObjWork* w) {
    w->phase++;
    PushHitWork(w);
}

void shl0a_erase(ObjWork* w) { PshWork(w); }
