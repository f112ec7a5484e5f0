// The hammer's chain (family 0x14): every frame it pins the slot's simulated
// chain between the hand and the hammer, grows or shrinks the link count with
// the hammer's distance and step, turns its frame along the hand-to-hammer
// line and computes the camera-facing ribbon the unit's EX draw turns into a
// strip. It registers no hit shapes.
#include <cmath>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/shells/chain.h"
#include "weapons/shells/hammer.h"
#include "weapons/shells/shell.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/work.h"

// Keeps one chain per unit slot: links in chainwork, their points in vertex and the ribbon in
// these arrays, all under the same slot index. The main phase works in a fixed order, end points,
// simulation, link count, spare points, frame, ribbon, because the later stages read what the
// earlier ones wrote. The ribbon stays in these globals after the move, while the frame is handed
// over at draw time through the unit model's part matrix. The work ends itself once its unit is
// finally dead.
f32 shl14_pos_x0[5][25], shl14_pos_y0[5][25], shl14_pos_z0[5][25];
f32 shl14_pos_x1[5][25], shl14_pos_y1[5][25], shl14_pos_z1[5][25];
f32 shl14_pf_x0[5], shl14_pf_y0[5], shl14_pf_z0[5];
f32 shl14_pf_x1[5], shl14_pf_y1[5], shl14_pf_z1[5];
f32 shl14_hpf_x[5], shl14_hpf_y[5], shl14_hpf_z[5];

namespace {

constexpr f32 kLinkLength = 2.0f;
constexpr f32 kHalfWidth = 0.192f;
constexpr f32 kHandOffset[4] = {0.25f, -0.7f, 0.8f, 1.0f};
constexpr f32 kChainPoint[4] = {0.0f, 1.57f, 0.0f, 1.0f};
constexpr s8 kRestLinks = 8;

void shl14_init(ObjWork* w);
void shl14_main(ObjWork* w);
void shl14_die(ObjWork* w) { w->phase++; }
void shl14_erase(ObjWork* w) { PshWork(w); }
constexpr ObjFunc shl14_jmp_tbl[4] = {shl14_init, shl14_main, shl14_die, shl14_erase};

Shl14Work* chain_of(ObjWork* w) { return family_of<Shl14Work>(w); }
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// Keeps the array index in range: a slot of kChainSlots or more uses slot 0's chain.
s32 slot_of_unit(const PlWork* u) { return u->cfg.slot < kChainSlots ? u->cfg.slot : 0; }

void hand_point(PlWork* u, f32* out) {
    sceVu0ApplyMatrix(out, u->parts_mtx[10], kHandOffset);
    out[3] = 1.0f;
}

// A new count: the links keep their places; links taken on lie along the
// segment from the last link in use to the end point.
void set_links(ObjWork* w, s32 count) {
    Shl14Work* c = chain_of(w);
    const s32 slot = slot_of_unit(unit_of(w));
    ChainLink* ch = chainwork[slot];
    const s32 was = c->links;
    c->links = s8(count);
    Chain_init(ch, vertex[slot], count, nullptr, kLinkLength);
    // A shorter chain needs no placing, and without a former link there is no point to start from.
    if (count <= was || was < 1) return;
    const f32* from = ch[was - 1].pos;
    f32 a[3];
    std::memcpy(a, from, sizeof a);
    for (s32 k = was; k < count; k++) {
        // Going from 8 to 10 links gives t = 1/2 and 1, so the last new link lies on the end
        // point.
        const f32 t = f32(k - was + 1) / f32(count - was);
        for (int j = 0; j < 3; j++) ch[k].pos[j] = a[j] + (c->end[j] - a[j]) * t;
        ch[k].pos[3] = 1.0f;
        // Equal old and new positions give the link no movement of its own at the start.
        std::memcpy(ch[k].old_pos, ch[k].pos, sizeof ch[k].pos);
    }
}

void shl14_len_ck(ObjWork* w) {
    Shl14Work* c = chain_of(w);
    const ObjWork* hammer = w->parent;
    // Truncated to whole links: a distance of 31 gives 15.
    const s32 need = s32(c->dist / kLinkLength);
    const s32 n = c->links;
    s32 next = n;
    switch (hammer ? hammer->step : u8(kHammerHeld)) {
        case kHammerHeld:
            if (n < kRestLinks) next = n + 1;
            break;
        case kHammerSwing:
        case kHammerWind:
            // One link a frame towards need. A chain of 5 can still drop to 4, but below 5 the
            // count is left alone.
            if (n >= 5) next = n < need ? n + 1 : n > need ? n - 1 : n;
            break;
        case kHammerFly:
        case kHammerDown:
            // The count jumps straight to need, within kChainLinks, and does not shrink in these
            // steps.
            if (need >= n) next = need > kChainLinks ? kChainLinks : need;
            break;
        default:
            // Takes in one link a frame while at least five are spare, and not below 8. With need
            // at 12, a chain of 20 stops at 16, since 16 - 5 is less than 12.
            if (n >= 9 && n - 5 >= need) next = n - 1;
            break;
    }
    if (next != n) set_links(w, next);
}

void shl14_mat_set(ObjWork* w) {
    const Shl14Work* c = chain_of(w);
    f32 d[4] = {c->end[0] - w->pos[0], c->end[1] - w->pos[1], c->end[2] - w->pos[2], 0.0f};
    gPushUnitMatrix();
    gTranslateV(w->pos);
    // When hand and end point nearly coincide there is no direction to normalise, and the frame
    // stays unrotated.
    if (gScalor(d) > 0.001f) {
        gUnitVector(d);
        gRotateV(ModelVector, d);
    }
    gGetMatrix(w->mtx);
    gPopMatrix(1);
}

// The turn about the local Y axis facing a direction given in a rotation's frame.
s32 facing_yaw(const f32 (*rot)[4], const f32* eye, const f32* p) {
    const f32 e[3] = {eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]};
    // into the rotation's frame: the transpose
    const f32 lx = e[0] * rot[0][0] + e[1] * rot[0][1] + e[2] * rot[0][2];
    const f32 lz = e[0] * rot[2][0] + e[1] * rot[2][1] + e[2] * rot[2][2];
    // The local y part is not needed for a turn about Y. An eye along local +Z gives 0, along +X a
    // quarter turn.
    return gArcTan2(lx, lz);
}

void shl14_ver_move(ObjWork* w) {
    PlWork* u = unit_of(w);
    const s32 slot = slot_of_unit(u);
    const s32 eye_slot = Sys2->local_slot >= 0 && Sys2->local_slot < kCameraWorkCount ? Sys2->local_slot : 0;
    const f32* eye = CameraWork[eye_slot].eye;
    sceVu0FMATRIX inv;
    // Takes the points into the chain's own frame, the one shl14_trans gives to the model part. It
    // relies on shl14_mat_set having run this frame.
    sceVu0InversMatrix(inv, w->mtx);
    sceVu0FMATRIX R;
    sceVu0UnitMatrix(R);
    for (s32 i = 0; i < kChainLinks; i++) {
        const f32* p = vertex[slot][i];
        const f32 p1[4] = {p[0], p[1], p[2], 1.0f};
        f32 q[4];
        sceVu0ApplyMatrix(q, inv, p1);
        // The last point has no successor and keeps the rotation R of the one before.
        if (i < kChainLinks - 1) {
            const f32* n = vertex[slot][i + 1];
            f32 d[4] = {n[0] - p[0], n[1] - p[1], n[2] - p[2], 0.0f};
            gPushUnitMatrix();
            if (gScalor(d) > 0.001f) {
                gUnitVector(d);
                gRotateV(ModelVector, d);
            }
            gGetMatrix(R);
            gPopMatrix(1);
        }
        const s32 yaw = facing_yaw(R, eye, p);
        gPushMatrix(R);
        gRotateAY(yaw);
        const f32 left[4] = {-kHalfWidth, 0, 0, 0}, right[4] = {kHalfWidth, 0, 0, 0};
        f32 e0[4], e1[4];
        gCalcVector(left, e0);
        gCalcVector(right, e1);
        gPopMatrix(1);
        shl14_pos_x0[slot][i] = q[0] + e0[0];
        shl14_pos_y0[slot][i] = q[1] + e0[1];
        shl14_pos_z0[slot][i] = q[2] + e0[2];
        shl14_pos_x1[slot][i] = q[0] + e1[0];
        shl14_pos_y1[slot][i] = q[1] + e1[1];
        shl14_pos_z1[slot][i] = q[2] + e1[2];
    }
    // the root
    sceVu0FMATRIX rot;
    sceVu0CopyMatrix(rot, w->mtx);
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    const s32 yaw = facing_yaw(rot, eye, w->pos);
    // Starts from the unit matrix, not from rot, so the root's edges and forward direction come
    // out in the chain's own frame.
    gPushUnitMatrix();
    gRotateAY(yaw);
    const f32 left[4] = {-kHalfWidth, 0, 0, 0}, right[4] = {kHalfWidth, 0, 0, 0}, ahead[4] = {0, 0, 1, 0};
    f32 a[4], b[4], f[4];
    gCalcVector(left, a);
    gCalcVector(right, b);
    gCalcVector(ahead, f);
    gPopMatrix(1);
    shl14_pf_x0[slot] = a[0], shl14_pf_y0[slot] = a[1], shl14_pf_z0[slot] = a[2];
    shl14_pf_x1[slot] = b[0], shl14_pf_y1[slot] = b[1], shl14_pf_z1[slot] = b[2];
    shl14_hpf_x[slot] = f[0], shl14_hpf_y[slot] = f[1], shl14_hpf_z[slot] = f[2];
}

void shl14_init(ObjWork* w) {
    PlWork* u = unit_of(w);
    const s32 slot = slot_of_unit(u);
    w->phase = PHASE_MAIN;
    w->scale[0] = w->scale[1] = w->scale[2] = 1.0f;
    w->atck_mask = 0x21;
    w->defence_mask = 0x60;
    Shl14Work* c = chain_of(w);
    c->dist = 0.0f;
    for (s32 i = 0; i < kChainLinks; i++) {
        shl14_pos_x0[slot][i] = shl14_pos_y0[slot][i] = shl14_pos_z0[slot][i] = 0.0f;
        shl14_pos_x1[slot][i] = shl14_pos_y1[slot][i] = shl14_pos_z1[slot][i] = 0.0f;
    }
    shl14_pf_x0[slot] = shl14_pf_y0[slot] = shl14_pf_z0[slot] = 0.0f;
    shl14_pf_x1[slot] = shl14_pf_y1[slot] = shl14_pf_z1[slot] = 0.0f;
    // The hand point has to be known first, because Chain_init receives it as the chain's start.
    hand_point(u, w->pos);
    c->links = kRestLinks;
    Chain_init(chainwork[slot], vertex[slot], kRestLinks, w->pos, kLinkLength);
    shl14_main(w);
}

void shl14_main(ObjWork* w) {
    PlWork* u = unit_of(w);
    Shl14Work* c = chain_of(w);
    const s32 slot = slot_of_unit(u);
    if (u->obj.vital <= 0 && u->final_death) {
        w->phase++;
        return;
    }
    // While the unit is in phase 2 or later the chain is put back to its rest count, and the
    // return skips the draw request.
    if (u->obj.phase >= 2) {
        c->links = kRestLinks;
        Chain_init(chainwork[slot], vertex[slot], kRestLinks, nullptr, kLinkLength);
        return;
    }
    const ObjWork* hammer = w->parent;
    // Without a hammer the end falls back on the chain's own position, and shl14_len_ck treats the
    // hammer as held.
    if (hammer) sceVu0ApplyMatrix(c->end, hammer->mtx, kChainPoint);
    else std::memcpy(c->end, w->pos, sizeof c->end);
    c->end[3] = 1.0f;
    hand_point(u, w->pos);
    c->dist = gLength(w->pos, c->end);
    Chain_move(chainwork[slot], w->pos, c->end, Sys->space_stage ? 1 : 0);
    shl14_len_ck(w);
    // shl14_ver_move handles all kChainLinks points, so the unused ones are gathered on the end
    // point. With 8 links these are the points from index 8 on.
    for (s32 i = c->links; i < kChainLinks; i++) std::memcpy(vertex[slot][i], c->end, sizeof(f32) * 3);
    shl14_mat_set(w);
    shl14_ver_move(w);
    // Only drawing depends on these conditions; the simulation above runs on, so the chain is up
    // to date when it shows again.
    if (u->weapon_set == 0 && u->hidden == 0 && (u->part_bits & 0x400)) w->trans_req = 1;
}

}  // namespace

ObjWork* Shl14Set(PlWork* u) {
    ObjWork* w = PulWork(1, kShellList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = 0x14;
    w->type = 0;
    w->owner = &u->obj;
    w->move = shl14_move;
    w->trans = shl14_trans;
    MasterToWork(&u->obj, w);
    return w;
}

void shl14_move(ObjWork* w) {
    // The phase functions read the unit without a test of their own, so a chain without an owner
    // must stop here.
    if (!w->owner) return;
    if (w->phase < 4) shl14_jmp_tbl[w->phase](w);
}

// The chain's frame becomes the matrix of the unit model's attachment part,
// and the unit's EX draw is queued.
void shl14_trans(ObjWork* w) {
    PlWork* u = unit_of(w);
    if (!u) return;
    sceVu0CopyMatrix(pl_mdl_work[slot_of_unit(u)].parts[35].world, w->mtx);
    pPPartsPutEx(u, 0);
}
