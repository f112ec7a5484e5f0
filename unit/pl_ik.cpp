// IK targets and pose to world.
#include "unit/pl_floor.h"
#include "unit/pl_ik.h"

#include <cstring>

#include "engine/gmath.h"
#include "unit/pl_motion.h"
#include "world/pose.h"

namespace {

// Works on the current matrix, so nodes must be placed from parent to child.
void place_node(const PlWork* u, s32 n) { pose_place(u->rest_trn[n], u->node_ang[n]); }
void point(const f32* p, f32* out) {
    f32 w[4];
    // The result goes through a local because only x, y and z are copied; the fourth value of out
    // is left as it was.
    gCalcPoint(p, w);
    std::memcpy(out, w, 12);
}
void scaled(const f32* v, f32 s, f32* out) {
    out[0] = v[0] * s;
    out[1] = v[1] * s;
    out[2] = v[2] * s;
    out[3] = v[3];
}
void add3(f32* a, const f32* b) {
    a[0] += b[0];
    a[1] += b[1];
    a[2] += b[2];
}

void trn_data_to_work(PlWork* u, bool demo) {
    const s32 type = u->cfg.unit_type;
    // Must be saved before the root is overwritten below. It still holds the height sink_hips left
    // in the last pose, from which the next sink is blended.
    u->hip_prev = u->rest_trn[0][1];
    const bool scaled_root = u->mot_l.group == MOT_DAMAGE || (demo && u->mot_l.file == 7);
    if (!scaled_root) {
        std::memcpy(u->rest_trn[0], u->trn_out[8], 16);
    } else {
        // Types that aren't mechs have no entry in the scale tables and keep the size of the
        // track.
        const f32 h = unit_is_mech(type) ? PlHeight[type] : 1.0f;
        // The demo variant scales the height only. With h 1.2, an offset of (2, 10, 1) becomes
        // (2.4, 12, 1.2), or (2, 12, 1) in a demo.
        u->rest_trn[0][0] = demo ? u->trn_out[8][0] : u->trn_out[8][0] * h;
        u->rest_trn[0][1] = u->trn_out[8][1] * h;
        u->rest_trn[0][2] = demo ? u->trn_out[8][2] : u->trn_out[8][2] * h;
    }
    std::memcpy(u->ik_bend[0], u->trn_out[4], 16);
    std::memcpy(u->ik_bend[1], u->trn_out[5], 16);
    std::memcpy(u->ik_bend[2], u->trn_out[6], 16);
    // The indices cross: bend 2 belongs to limb 2, which is hand 1, and bend 3 to hand 0.
    add3(u->ik_bend[2], u->hand_ofs2[1]);
    std::memcpy(u->ik_bend[3], u->trn_out[7], 16);
    add3(u->ik_bend[3], u->hand_ofs2[0]);
}

void ik_pos_to_world(PlWork* u, bool demo) {
    const s32 type = u->cfg.unit_type;
    const bool mech = unit_is_mech(type);
    // The root frame R.
    gUnitMatrix();
    gTranslate(u->obj.pos[0] + u->rest_trn[0][0], u->obj.pos[1] + u->rest_trn[0][1], u->obj.pos[2] + u->rest_trn[0][2]);
    if (!u->in_space) {
        // The root node's angles are stored in the order Z, Y, X, while obj.ang runs X, Y, Z. The
        // mask wraps each sum to 16 bits.
        gRotateAZ((u->obj.ang[2] + u->node_ang[0][0]) & 0xffff);
        gRotateAY((u->obj.ang[1] + u->node_ang[0][1]) & 0xffff);
        gRotateAX((u->obj.ang[0] + u->node_ang[0][2]) & 0xffff);
        gRotateAZ(u->tilt_z & 0xffff);
        gRotateAX(u->tilt_x & 0xffff);
    } else {
        gLoadMatrix33on44(u->base_mat);
        pose_rotate(u->node_ang[0]);
        // Applied after the rotation, this puts the local point at height roll_center_y on the
        // root position, so the body turns about that point and not about its origin.
        gTranslate(0.0f, -u->roll_center_y, 0.0f);
    }
    // Keeps R for the hands, which start from it again after the feet. Pushes and pops up to the
    // last line must balance, or the caller's matrix stack is left shifted.
    gPushMatrix(nullptr);

    // Feet.
    const bool foot_rel = u->mot_l.group == MOT_DAMAGE || (demo && u->mot_l.file == 7);
    if (!foot_rel) {
        f32 p0[4], p1[4];
        std::memcpy(p0, u->trn_out[0], 16);
        std::memcpy(p1, u->trn_out[1], 16);
        // The track's x loses the sideways offset of the leg's middle node, 17 for foot 0 and 14
        // for foot 1.
        p0[0] -= u->rest_trn[17][0];
        p1[0] -= u->rest_trn[14][0];
        point(p0, pl_limb_target(u, 0));
        point(p1, pl_limb_target(u, 1));
    } else {
        // The points are relative to the leg's joint here, so the chain down to it is placed
        // first: nodes 1 and 12 for both legs, then 13 for foot 1 or 16 for foot 0.
        const f32 s = mech ? PlFootLength[type] : 1.0f;
        f32 p0[4], p1[4];
        scaled(u->trn_out[0], s, p0);
        scaled(u->trn_out[1], s, p1);
        place_node(u, 1);
        place_node(u, 12);
        gPushMatrix(nullptr);       // F
        place_node(u, 13);
        point(p1, pl_limb_target(u, 1));
        gPopMatrix(1);
        place_node(u, 16);
        point(p0, pl_limb_target(u, 0));
        gGetPushedMatrix(nullptr);  // back to R
    }

    // Hands: the chest frame C.
    place_node(u, 1);
    // The chest is turned before any hand point is transformed, so hands follow the aim. The feet
    // are already done and aren't affected.
    gRotateAY(u->chest_yaw & 0xffff);
    gRotateAX(u->chest_pitch & 0xffff);
    const bool hand_rel = u->mot_u.group == MOT_DAMAGE || (demo && u->mot_u.file == 7);
    if (!hand_rel) {
        f32 h2[4], h3[4];
        std::memcpy(h2, u->trn_out[2], 16);
        std::memcpy(h3, u->trn_out[3], 16);
        // The motion's own hand points in the chest frame, before the aim
        // offsets: hand 0 is track 3, hand 1 track 2.
        std::memcpy(u->ik_hand_pos[1], h2, 16);
        std::memcpy(u->ik_hand_pos[0], h3, 16);
        std::memcpy(u->hand_base[1], h2, 16);
        std::memcpy(u->hand_base[0], h3, 16);
        add3(h2, u->hand_ofs[1]);
        add3(h3, u->hand_ofs[0]);
        point(h2, pl_limb_target(u, 2));
        point(h3, pl_limb_target(u, 3));
        // The end points get no hand_ofs in either branch; only the hand targets are shifted.
        point(u->hand_end[0], pl_hand_end_world(u, 0));
        point(u->hand_end[1], pl_hand_end_world(u, 1));
    } else {
        const f32 s = mech ? PlHandLength[type] : 1.0f;
        f32 h2[4], h3[4], e3[4], e2[4];
        scaled(u->trn_out[2], s, h2);
        scaled(u->trn_out[3], s, h3);
        scaled(u->hand_end[0], s, e3);
        scaled(u->hand_end[1], s, e2);
        // Added after the scaling, so hand_ofs is in real size whatever the unit type.
        add3(h2, u->hand_ofs[1]);
        add3(h3, u->hand_ofs[0]);
        // Node 2 is the shared parent of both arms. Its matrix is saved so that the right arm,
        // through 7 and 8, doesn't start from the left arm's nodes 3 and 4.
        place_node(u, 2);
        gPushMatrix(nullptr);       // G
        place_node(u, 3);
        place_node(u, 4);
        point(h3, pl_limb_target(u, 3));
        point(e3, pl_hand_end_world(u, 0));
        gPopMatrix(1);
        place_node(u, 7);
        place_node(u, 8);
        point(h2, pl_limb_target(u, 2));
        point(e2, pl_hand_end_world(u, 1));
    }
    gPopMatrix(1);   // R
}

}  // namespace

void PlTrnDataToWork(PlWork* unit) { trn_data_to_work(unit, false); }
// The DM pair also treats motion file 7 as normalised and limb-relative. Both halves of a pair
// should be used together, since the root and the limb targets must agree on the scaling.
void PlTrnDataToWorkDM(PlWork* unit) { trn_data_to_work(unit, true); }
void PlIKposToWorld(PlWork* unit) { ik_pos_to_world(unit, false); }
void PlIKposToWorldDM(PlWork* unit) { ik_pos_to_world(unit, true); }

// The order matters: the targets are built from the root offset, the floor check then corrects the
// targets and the root height, and the matrices come last to use the corrected values. In space
// the floor check is skipped and foot_down keeps its old values.
void PlMakeMatNow(PlWork* unit) {
    PlTrnDataToWork(unit);
    PlIKposToWorld(unit);
    if (!unit->in_space) PlFloorCheck(unit);
    PlMakeMat1(unit);
    PlOptMakeMat(unit);
}
