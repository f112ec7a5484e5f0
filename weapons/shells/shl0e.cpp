// Type 0x06's whip (family 0x0e): the whip record (row 0) and its eight
// segments (row 1). The whip sits at the head of move list 1, so it moves
// after the units in the update their actions set the request; the segments
// are taken at the tail and move after it.
#include "weapons/shells/shl0e.h"

#include <cstdio>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/unit_ex.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/work.h"

// Runs a whip that shoots out, waves and is drawn back in, with a chain of segments that do the
// hitting. The lead record steps through idle, extend, out and pull, bends its sixteen joints
// toward an angle table and rebuilds seventeen three-cornered rings. The rings go into these
// arrays, one row per unit slot, in the whip's own frame. The segments read their places from the
// same arrays and the lead's matrix, so the lead has to move first in an update. Drawing copies
// the arrays into the unit's vertex list and puts the result out as a part of the unit's model.
f32 shl0e_pos_x0[kWhipSlots][kWhipRings], shl0e_pos_y0[kWhipSlots][kWhipRings], shl0e_pos_z0[kWhipSlots][kWhipRings];
f32 shl0e_pos_x1[kWhipSlots][kWhipRings], shl0e_pos_y1[kWhipSlots][kWhipRings], shl0e_pos_z1[kWhipSlots][kWhipRings];
f32 shl0e_pos_x2[kWhipSlots][kWhipRings], shl0e_pos_y2[kWhipSlots][kWhipRings], shl0e_pos_z2[kWhipSlots][kWhipRings];
f32 shl0e_hpos_x0[kWhipSlots][kWhipRings], shl0e_hpos_y0[kWhipSlots][kWhipRings],
    shl0e_hpos_z0[kWhipSlots][kWhipRings];
f32 shl0e_hpos_x1[kWhipSlots][kWhipRings], shl0e_hpos_y1[kWhipSlots][kWhipRings],
    shl0e_hpos_z1[kWhipSlots][kWhipRings];
f32 shl0e_hpos_x2[kWhipSlots][kWhipRings], shl0e_hpos_y2[kWhipSlots][kWhipRings],
    shl0e_hpos_z2[kWhipSlots][kWhipRings];

// Turns about Z, 0x10000 being a full circle, so 0x3800 is 78.75 degrees. Each angle is measured
// from the whip's own axis and not from the joint before. This table swings to one side and back,
// which gives a wave.
const s16 shl0e_ang_tbl0[kWhipJoints] = {0x2a00,  0x1c00,  0x0e00,  0,       -0x0e00, -0x1c00, -0x2a00, -0x3800,
                                         -0x2a00, -0x1c00, -0x0e00, 0,       0x0e00,  0x1c00,  0x2a00,  0x3800};
// The exact mirror of table 0; going back and forth between the two makes the whip swing.
const s16 shl0e_ang_tbl1[kWhipJoints] = {-0x2a00, -0x1c00, -0x0e00, 0,      0x0e00,  0x1c00,  0x2a00,  0x3800,
                                         0x2a00,  0x1c00,  0x0e00,  0,      -0x0e00, -0x1c00, -0x2a00, -0x3800};
// Falls by 0x0700 a joint from one side to the other, one long bend in place of a wave. Table 3 is
// its mirror.
const s16 shl0e_ang_tbl2[kWhipJoints] = {0x3100,  0x2a00,  0x2300,  0x1c00,  0x1500,  0x0e00,  0x0700,  0,
                                         -0x0700, -0x0e00, -0x1500, -0x1c00, -0x2300, -0x2a00, -0x3100, -0x3800};
const s16 shl0e_ang_tbl3[kWhipJoints] = {-0x3100, -0x2a00, -0x2300, -0x1c00, -0x1500, -0x0e00, -0x0700, 0,
                                         0x0700,  0x0e00,  0x1500,  0x1c00,  0x2300,  0x2a00,  0x3100,  0x3800};
const s16* const shl0e_ang_tbl[4] = {shl0e_ang_tbl0, shl0e_ang_tbl1, shl0e_ang_tbl2, shl0e_ang_tbl3};

// Qword indices of the vertices, six for each ring and one closing vertex for the tip. The mesh is
// three strips starting at 8, 152 and 296, one for each side of the whip, and each ring takes two
// neighbouring vertices, 4 qwords apart, in every strip. The order within R must match kRingOf in
// shl0e_ver_set.
const s32 shl0e_ver_tbl0[kWhipVerIndices] = {
#define R(k) 296 + 8 * (k), 156 + 8 * (k), 8 + 8 * (k), 300 + 8 * (k), 12 + 8 * (k), 152 + 8 * (k)
    R(0), R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(11), R(12), R(13), R(14), R(15), R(16), 432
#undef R
};

namespace {

// The root of the whip in the frame of the unit's node 9.
constexpr f32 offset_tbl[4] = {0.0f, -2.3532f, 0.7652f, 0.0f};

constexpr s32 kWhipNode = 9;
constexpr u32 kExList = 2;
// The count runs from 12 down to 0 and the renewal takes an update of its own, so a segment renews
// every 13 updates.
constexpr s16 kRenew = 12;
constexpr s32 kEaseSteps = 6;
// Lengths count rings and steps are per update at motion rate 1: going out, the whip reaches 8
// after four updates; coming in, it loses 8 in a little over nine.
constexpr f32 kOutStep = 2.0f, kPullStep = 0.875f, kStopLength = 8.0f;
// Ring heights: the fifteen inner joints, joint 15 and the tip.
constexpr f32 kJointHeight = 54.0f / 17.0f, kEndHeight = 28.5f / 17.0f;
// Ring offsets (x, z) and normals of an inner ring, of joint 15's wider one
// and the tip's tilted normals.
constexpr f32 kRing[3][2] = {{0.0f, -0.2475f}, {-0.214341f, 0.12375f}, {0.214341f, 0.12375f}};
// The inner ring made 1.5 times as wide.
constexpr f32 kWideRing[3][2] = {{0.0f, -0.37125f}, {-0.321512f, 0.185625f}, {0.321512f, 0.185625f}};
// The normals are 1.5 long, not 1, and so are the tip's; keep that length when changing them.
constexpr f32 kNormal[3][3] = {{0.0f, 0.0f, -1.5f}, {-1.29904f, 0.0f, 0.75f}, {1.29904f, 0.0f, 0.75f}};
constexpr f32 kTipNormal[3][3] = {
    {0.0f, 1.09804f, -1.02191f}, {-0.885003f, 1.09804f, 0.510956f}, {0.885003f, 1.09804f, 0.510956f}};
// The last qword the upload writes: the tip vertex's normal.
constexpr s32 kLastQword = 432 + 1;

void shl0e_init(ObjWork* w);
void shl0e_main(ObjWork* w);
void shl0e_die(ObjWork* w) { w->phase++; }
void shl0e_erase(ObjWork* w) { PshWork(w); }
constexpr ObjFunc shl0e_jmp_tbl0[4] = {shl0e_init, shl0e_main, shl0e_die, shl0e_erase};

void shl0e_init1(ObjWork* w);
void shl0e_main1(ObjWork* w);
void shl0e_die1(ObjWork* w) { w->phase++; }
void shl0e_erase1(ObjWork* w) { PshWork(w); }
constexpr ObjFunc shl0e_jmp_tbl1[4] = {shl0e_init1, shl0e_main1, shl0e_die1, shl0e_erase1};

// For the lead record only; a segment passes its parent here.
Shl0eWork* whip_of(ObjWork* w) { return family_of<Shl0eWork>(w); }
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// A slot at or above kWhipSlots uses row 0, which keeps the array index in range.
s32 slot_of_unit(const PlWork* u) { return u->cfg.slot < kWhipSlots ? u->cfg.slot : 0; }
// The unit's wish: 0 draws the whip in, any other value sends it out, and 2 and 3 also turn it to
// a side.
s8 request_of(PlWork* u) { return type_area_of<Pl06Area>(u)->whip_state; }
f32 motion_speed(const PlWork* u) { return u->mot_u.rate; }
// Both are needed: a unit with no vitality left but without final_death doesn't end its whip
// record.
bool unit_down(const PlWork* u) { return u->obj.vital <= 0 && u->final_death != 0; }

// One ring: vertex k = p + R r_k, normal k = R m_k.
struct RingOut {
    f32 pos[3][3];
    f32 nrm[3][3];
};
void store_ring(s32 slot, s32 j, const RingOut& r) {
    f32* const px[3] = {&shl0e_pos_x0[slot][j], &shl0e_pos_x1[slot][j], &shl0e_pos_x2[slot][j]};
    f32* const py[3] = {&shl0e_pos_y0[slot][j], &shl0e_pos_y1[slot][j], &shl0e_pos_y2[slot][j]};
    f32* const pz[3] = {&shl0e_pos_z0[slot][j], &shl0e_pos_z1[slot][j], &shl0e_pos_z2[slot][j]};
    f32* const nx[3] = {&shl0e_hpos_x0[slot][j], &shl0e_hpos_x1[slot][j], &shl0e_hpos_x2[slot][j]};
    f32* const ny[3] = {&shl0e_hpos_y0[slot][j], &shl0e_hpos_y1[slot][j], &shl0e_hpos_y2[slot][j]};
    f32* const nz[3] = {&shl0e_hpos_z0[slot][j], &shl0e_hpos_z1[slot][j], &shl0e_hpos_z2[slot][j]};
    for (int k = 0; k < 3; k++) {
        *px[k] = r.pos[k][0], *py[k] = r.pos[k][1], *pz[k] = r.pos[k][2];
        *nx[k] = r.nrm[k][0], *ny[k] = r.nrm[k][1], *nz[k] = r.nrm[k][2];
    }
}

// A turn about Z by `ang` (a unit rotation when not open).
void z_turn(bool open, s32 ang, sceVu0FMATRIX r) {
    gPushUnitMatrix();
    if (open) gRotateAZ(ang);
    gGetMatrix(r);
    gPopMatrix(1);
}

// The fourth component is 0, so only the rotation acts and no translation is added.
void turn(const sceVu0FMATRIX r, const f32* v, f32* out) {
    const f32 v4[4] = {v[0], v[1], v[2], 0.0f};
    f32 o[4];
    sceVu0ApplyMatrix(o, r, v4);
    out[0] = o[0], out[1] = o[1], out[2] = o[2];
}

// Ring j at the running point p; p moves on to the ring's centre.
void make_ring(const sceVu0FMATRIX r, f32 h, const f32 (*ring)[2], const f32 (*normal)[3], f32* p, RingOut* out) {
    // All three vertices are placed from the same p, which moves only after the loop. The ring
    // offsets add up to zero, so their mean is just the turned height: an unturned inner ring
    // moves p by 54/17, about 3.18, along Y.
    f32 centre[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; k++) {
        const f32 off[3] = {ring[k][0], h, ring[k][1]};
        f32 t[3];
        turn(r, off, t);
        for (int c = 0; c < 3; c++) {
            out->pos[k][c] = p[c] + t[c];
            centre[c] += t[c];
        }
        turn(r, normal[k], out->nrm[k]);
    }
    for (int c = 0; c < 3; c++) p[c] += centre[c] / 3.0f;
}

// Leaves the whip straight, with no turn pending.
void clear_joints(Shl0eWork* f) {
    std::memset(f->joint_ang, 0, sizeof f->joint_ang);
    std::memset(f->joint_step, 0, sizeof f->joint_step);
}

void shl0e_init(ObjWork* w) {
    Shl0eWork* f = whip_of(w);
    const s32 slot = slot_of_unit(unit_of(w));
    w->phase++;
    w->scale[0] = w->scale[1] = w->scale[2] = 1.0f;
    w->atck_mask = 0x21;
    w->defence_mask = 0x60;
    w->turn[0] = w->turn[1] = w->turn[2] = 0;
    // Half a turn about X, so the whip grows against the node's Y axis.
    w->ang[0] = 0x8000;
    w->ang[1] = w->ang[2] = 0;
    std::memcpy(f->offset, offset_tbl, sizeof f->offset);
    f->length = 0.0f;
    clear_joints(f);
    // Clears only this unit's row in each array; the other rows may belong to whips in use.
    for (f32(*a)[kWhipRings] : {shl0e_pos_x0, shl0e_pos_y0, shl0e_pos_z0, shl0e_pos_x1, shl0e_pos_y1, shl0e_pos_z1,
                                shl0e_pos_x2, shl0e_pos_y2, shl0e_pos_z2, shl0e_hpos_x0, shl0e_hpos_y0, shl0e_hpos_z0,
                                shl0e_hpos_x1, shl0e_hpos_y1, shl0e_hpos_z1, shl0e_hpos_x2, shl0e_hpos_y2,
                                shl0e_hpos_z2})
        std::memset(a[slot], 0, sizeof a[slot]);
    f->steps_left = 0;
    f->pattern = 0;
    shl0e_main(w);
    Random();
}

// The step is handled first, because the matrix and the mesh are built from the length, yaw and
// joint angles it leaves. An idle whip returns before that and is not drawn.
void shl0e_main(ObjWork* w) {
    PlWork* u = unit_of(w);
    Shl0eWork* f = whip_of(w);
    const s8 request = request_of(u);
    switch (w->step) {
        case kWhipIdle:
            // A unit that is down ends the record from here or at the end of a pull, so a whip
            // that is out is drawn in first.
            if (unit_down(u)) {
                w->phase++;
                return;
            }
            // A request is ignored while the unit is being hit.
            if (request != 0 && u->obj.hit_result == 0) {
                w->step = kWhipExtend;
                w->ang[1] = 0;
                f->pattern = s8(Rnd() & 1);
                shl0e_rate_ang_set(w, f->pattern);
                // An old hit left in given_hit could otherwise stop the new whip at length 8.
                u->obj.given_hit = 0;
                // The step has already left idle here; a segment that finds the whip idle ends
                // itself.
                shl0e_set1(w);
                KX_TRACE("whip slot %d out pattern %d", u->cfg.slot, f->pattern);
            }
            break;
        case kWhipExtend:
            if (u->obj.hit_result != 0) {
                w->step = kWhipPull;
                break;
            }
            // From length 8 on, a hit on a living OBJ_SET object stops the growth early. There is
            // no break, so the length still grows once in this update.
            if (f->length >= kStopLength && u->obj.given_hit != 0 && u->obj.last_victim &&
                u->obj.last_victim->alive && u->obj.last_victim->kind == OBJ_SET)
                w->step = kWhipOut;
            if (f->length >= kWhipMaxLength) {
                f->length = kWhipMaxLength;
                w->step = kWhipOut;
            } else {
                // The joints don't move in this step, so the whip goes out straight and begins to
                // wave only when it is out.
                f->length += kOutStep * motion_speed(u);
            }
            break;
        case kWhipOut:
            if (u->obj.hit_result != 0 || request == 0) {
                w->step = kWhipPull;
                break;
            }
            if (request == 2 || request == 3) {
                // A quarter turn or three quarters about Y, which lays the plane of the swing to
                // one side or the other.
                w->ang[1] = request == 2 ? 0x4000 : 0xc000;
                f->pattern = f->pattern == 0 ? 2 : 3;
            }
            shl0e_rate_move(w);
            break;
        case kWhipPull:
            // The joints are cleared so that the next whip starts straight. The return skips the
            // mesh, so nothing is drawn in this update.
            if (f->length <= 0.0f) {
                f->length = 0.0f;
                w->step = kWhipIdle;
                clear_joints(f);
                if (unit_down(u)) w->phase++;
                return;
            }
            // The side patterns go back to the plain wave with the same sign, 2 to 0 and 3 to 1,
            // for the way in.
            if (f->pattern == 2) f->pattern = 0;
            else if (f->pattern == 3) f->pattern = 1;
            f->length -= kPullStep * motion_speed(u);
            shl0e_rate_move(w);
            break;
        default:
            break;
    }
    if (w->step == kWhipIdle) return;
    // The root is an offset in the frame of the unit's node, so the whip follows the unit's
    // animation. Its turns come after the offset and so act about the root.
    gPushMatrix(u->parts_mtx[kWhipNode]);
    gTranslateV(f->offset);
    gRotateAZ(w->ang[2]);
    gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    for (int c = 0; c < 3; c++) w->pos[c] = w->mtx[3][c];
    shl0e_ver_move(w);
    // A hidden unit's whip isn't drawn, but its mesh is still rebuilt above because the segments
    // take their places from it.
    if (u->hidden == 0) w->trans_req = 1;
}

// ---- segments ------------------------------------------------------------------------------

void shl0e_init1(ObjWork* w) {
    // Main runs at once, so the segment has a position from its first update.
    w->phase++;
    w->scale[0] = w->scale[1] = w->scale[2] = 1.0f;
    w->timer[0] = kRenew;
    PlHitSet(w, 2, 4);
    w->atck_mask = 0x21;
    w->defence_mask = 0x60;
    shl0e_main1(w);
}

// Places one segment on the whip, or ends it once the whip is idle or the unit is dead or hit. The
// ending switches the hit off and leaves the erasing to the next phases.
void shl0e_main1(ObjWork* w) {
    PlWork* u = unit_of(w);
    ObjWork* whip = w->parent;
    if (!whip || whip->step == kWhipIdle || u->obj.vital <= 0 || u->obj.hit_result != 0) {
        w->phase++;
        w->hit_off = 1;
        PushHitWork(w);
        return;
    }
    if (w->timer[0] == 0) {
        // The new serial goes into the unit's record, not the segment's.
        u->obj.atck_serial = GetHitCtr();
        w->timer[0] = kRenew;
        KX_TRACE("whip slot %d segment %u serial %u", u->cfg.slot, w->param[1], u->obj.atck_serial);
    } else {
        w->timer[0]--;
    }
    const s32 slot = slot_of_unit(u);
    // The segments sit on every second ring: segment 0 on ring 0, segment 3 on ring 6, segment 7
    // on ring 14.
    const s32 j = 2 * s32(w->param[1] % kWhipSegments);
    gPushMatrix(whip->mtx);
    // The ring's first vertex stands for the ring. It is in the whip's frame, hence the whip's
    // matrix underneath.
    gTranslate(shl0e_pos_x0[slot][j], shl0e_pos_y0[slot][j], shl0e_pos_z0[slot][j]);
    gRotateAX(whip_of(whip)->joint_step[j]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    for (int c = 0; c < 3; c++) w->pos[c] = w->mtx[3][c];
}

}  // namespace

// Takes the lead record at the head of its list and ties it to the unit as both owner and parent.
// Returns null when the pool is empty, and the unit then has no whip.
ObjWork* Shl0eSet(PlWork* u) {
    ObjWork* w = PulWork(1, kShellList, 0);
    if (!w) {
        KX_TRACE("Shl0eSet slot %d: pool 1 empty, no whip", u->cfg.slot);
        return nullptr;
    }
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = 0x0e;
    w->type = 0;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = shl0e_move;
    w->trans = shl0e_trans;
    MasterToWork(&u->obj, w);
    // A unit without a model entry gets a whip without a model; shl0e_trans leaves early when
    // there is no model part.
    if (u->obj.mdl_entry) WorkModelSet(w, ee_ptr(u->obj.mdl_entry), 1, 4);
    KX_TRACE("Shl0eSet slot %d", u->cfg.slot);
    return w;
}

// Without an owner nothing runs, not even the erase phase, since the steps read the unit through
// it.
void shl0e_move(ObjWork* w) {
    if (!w->owner) return;
    if (w->phase < 4) shl0e_jmp_tbl0[w->phase](w);
}

// Splits the way to the pattern's angles into six equal steps. At motion rate 1, joint 0 going
// from 0 to 0x2a00 turns 0x0700 an update and arrives after six.
void shl0e_rate_ang_set(ObjWork* w, s32 pattern) {
    Shl0eWork* f = whip_of(w);
    const f32 speed = motion_speed(unit_of(w));
    const s16* t = shl0e_ang_tbl[pattern & 3];
    for (s32 i = 0; i < kWhipJoints; i++) {
        // Measured from the angle really reached, so what the whole-number division drops doesn't
        // build up from one swing to the next.
        const s16 diff = s16(t[i] - f->joint_ang[i]);
        f->joint_step[i] = s16(s32(f32(diff / kEaseSteps) * speed));
    }
    f->steps_left = s8(s32(f32(kEaseSteps) * speed));
}

// Moves the joints one step, or picks the next pattern when no steps are left. That update only
// sets the new steps, so a swing takes seven updates at rate 1: six that move and one that turns
// round.
void shl0e_rate_move(ObjWork* w) {
    Shl0eWork* f = whip_of(w);
    if (f->steps_left == 0) {
        f->pattern++;
        const s8 request = request_of(unit_of(w));
        // With a side request the patterns alternate between 2 and 3, since 4 goes back to 2;
        // otherwise the mask alternates them between 0 and 1.
        if (request == 2 || request == 3) {
            if (f->pattern >= 4) f->pattern = 2;
        } else {
            f->pattern &= 1;
        }
        shl0e_rate_ang_set(w, f->pattern);
        return;
    }
    f->steps_left--;
    for (s32 i = 0; i < kWhipJoints; i++) f->joint_ang[i] = s16(f->joint_ang[i] + f->joint_step[i]);
}

// The mesh grows from the tip end: with n = the whole length, joints below
// 17 - n lie folded at the running point; joint 15 and the tip open once n
// is 2 or more.
void shl0e_ver_move(ObjWork* w) {
    // A length of 5.9 counts as n = 5, so s is 12: joints 0 to 11 stay folded at the root, and 12,
    // 13, 14, 15 and the tip are open. Fully open and straight, the tip ring stands 15 * 54/17 + 2
    // * 28.5/17 = 51 from the root.
    const Shl0eWork* f = whip_of(w);
    const s32 slot = slot_of_unit(unit_of(w));
    const s32 n = s32(f->length);
    const s32 s = kWhipRings - n;
    f32 p[3] = {0.0f, 0.0f, 0.0f};
    sceVu0FMATRIX r;
    RingOut ring;
    // Each ring starts where the one before left p, so the order from the root outward must be
    // kept.
    for (s32 j = 0; j < 15; j++) {
        const bool open = j >= s;
        z_turn(open, f->joint_ang[j], r);
        make_ring(r, open ? kJointHeight : 0.0f, kRing, kNormal, p, &ring);
        store_ring(slot, j, ring);
    }
    const bool end_open = n > 1;
    z_turn(end_open, f->joint_ang[15], r);
    const f32 h = end_open ? kEndHeight : 0.0f;
    make_ring(r, h, kWideRing, kNormal, p, &ring);
    store_ring(slot, 15, ring);
    // Uses joint 15's matrix again, so the tip carries on in the same direction and has no angle
    // of its own.
    make_ring(r, h, kRing, kTipNormal, p, &ring);
    store_ring(slot, 16, ring);
}

// Writes x, y and z of the positions and normals into the unit's EX list 2;
// the strip-start marks and the winding signs in the fourth words stay.
void shl0e_ver_set(ObjWork* w) {
    PlWork* u = unit_of(w);
    // The list must exist and hold at least 109 entries of 4 qwords, as the last write goes to
    // qword 433: 108 * 4 = 432 is too short, 109 * 4 = 436 is enough.
    const u32 list = Vtx_work_adrs(u, kExList);
    const s32 slot = slot_of_unit(u);
    // A model whose list 2 is too short for the whip gets none.
    if (!list || Vtx_work[slot].entry[kExList].count * 4 <= kLastQword) return;
    // The index counts qwords of 16 bytes; 12 are written.
    auto put = [list](s32 index, f32 x, f32 y, f32 z) {
        u8* q = ee_ptr(list + u32(index) * 16);
        std::memcpy(q, &x, 4);
        std::memcpy(q + 4, &y, 4);
        std::memcpy(q + 8, &z, 4);
    };
    // The normal lies in the qword straight after its position.
    auto vertex = [&](s32 index, s32 k, s32 j) {
        const f32* const px[3] = {shl0e_pos_x0[slot], shl0e_pos_x1[slot], shl0e_pos_x2[slot]};
        const f32* const py[3] = {shl0e_pos_y0[slot], shl0e_pos_y1[slot], shl0e_pos_y2[slot]};
        const f32* const pz[3] = {shl0e_pos_z0[slot], shl0e_pos_z1[slot], shl0e_pos_z2[slot]};
        const f32* const nx[3] = {shl0e_hpos_x0[slot], shl0e_hpos_x1[slot], shl0e_hpos_x2[slot]};
        const f32* const ny[3] = {shl0e_hpos_y0[slot], shl0e_hpos_y1[slot], shl0e_hpos_y2[slot]};
        const f32* const nz[3] = {shl0e_hpos_z0[slot], shl0e_hpos_z1[slot], shl0e_hpos_z2[slot]};
        put(index, px[k][j], py[k][j], pz[k][j]);
        put(index + 1, nx[k][j], ny[k][j], nz[k][j]);
    };
    // Says which ring corner each of the six table entries takes. With the table's order, the
    // strip at 8 joins corners 2 and 0, the one at 152 corners 0 and 1, and the one at 296 corners
    // 1 and 2.
    static constexpr s32 kRingOf[6] = {1, 1, 2, 2, 0, 0};
    for (s32 j = 0; j < kWhipRings; j++)
        for (s32 e = 0; e < 6; e++) vertex(shl0e_ver_tbl0[6 * j + e], kRingOf[e], j);
    // The closing vertex follows the tip's last one in the third strip and takes corner 0.
    vertex(shl0e_ver_tbl0[kWhipVerIndices - 1], 0, kWhipRings - 1);
}

// The whip is drawn as part 35 of the unit's model, so the matrix and the vertices must both be in
// place before the parts are put out.
void shl0e_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    PlWork* u = unit_of(w);
    if (!u) return;
    sceVu0CopyMatrix(pl_mdl_work[slot_of_unit(u)].parts[35].world, w->mtx);
    shl0e_ver_set(w);
    pPPartsPutEx(u, 1);
}

// Takes the segments at the tail of the list. A failed take leaves out only that segment, and the
// others keep their own rings because param[1] holds the loop index. The owner is the unit and the
// parent the whip, and shl0e_main1 needs both.
void shl0e_set1(ObjWork* whip) {
    ObjWork* owner = whip->owner;
    for (s32 i = 0; i < kWhipSegments; i++) {
        ObjWork* w = PulWork(1, kShellList, 1);
        if (!w) continue;
        w->alive++;
        w->kind = OBJ_SHELL;
        w->number = 0x0e;
        w->type = 1;
        w->param[1] = u8(i);
        w->owner = owner;
        w->parent = whip;
        w->move = shl0e_move1;
        w->trans = shl0e_trans1;
        MasterToWork(whip, w);
    }
}

void shl0e_move1(ObjWork* w) {
    if (!w->owner) return;
    if (w->phase < 4) shl0e_jmp_tbl1[w->phase](w);
}

// A segment draws nothing; the visible whip is the lead's mesh.
void shl0e_trans1(ObjWork*) {}

// Returns false for other families, so the caller can tell that nothing was traced.
bool whip_trace_line(const ObjWork* w) {
    if (w->number != 0x0e) return false;
    const PlWork* u = reinterpret_cast<const PlWork*>(w->owner);
    const s32 slot = u ? u->cfg.slot : -1;
    if (w->type == 1) {
        KX_TRACE("  shl 0e seg %u slot %d phase %u ta %d pos %.2f %.2f %.2f off %u hit %02x", w->param[1], slot,
                 w->phase, w->timer[0], double(w->pos[0]), double(w->pos[1]), double(w->pos[2]), w->hit_off,
                 w->given_hit);
        return true;
    }
    // Read only for the lead; a segment has already returned above.
    const Shl0eWork* f = family_of<Shl0eWork>(w);
    char ang[16 * 5 + 1];
    // Each angle takes four hex digits and a space, and its closing zero is overwritten by the
    // next. The mask keeps a negative angle to four digits: -0x0e00 prints as f200. The last zero
    // falls on the buffer's final byte, index 80.
    for (s32 i = 0; i < kWhipJoints; i++) std::snprintf(ang + 5 * i, 6, "%04x ", f->joint_ang[i] & 0xffff);
    ang[16 * 5 - 1] = 0;
    KX_TRACE("  shl 0e whip slot %d step %u len %.4f yaw %04x phase %u pat %d left %d ang %s", slot, w->step,
             double(f->length), w->ang[1] & 0xffff, w->phase, f->pattern, f->steps_left, ang);
    return true;
}
