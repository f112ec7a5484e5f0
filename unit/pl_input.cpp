// The unit's pad word, command word and lever angles of the frame.
#include "unit/pl_input.h"

#include <cmath>

#include "battle/tutorial.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"

// The index is the pad word's lever bits shifted down by 10. Up with right is 0x2400, index 9,
// direction 8; opposite directions held together give -1.
const s8 lever_dir_tbl[16] = {0, 7, 3, -1, 5, 6, 4, -1, 1, 8, 2, -1, -1, -1, -1, -1};

namespace {

// The converted pad word of the slot's pad: slots 0 and 1 read pads 0 and 1,
// the others have none.
u16 slot_pad(const PlWork* u) {
    const u8 slot = u->cfg.slot;
    return slot < 2 ? sw_data_convert(slot, Tsw[slot].held) : 0;
}

// Counts a window down; true on the frame it runs out.
bool count_out(s8& t) { return t && --t == 0; }

}  // namespace

// Runs before PlCmdCheck, which reads the held, press and release words set here. The edges are
// taken against p.prev, which is only read here.
void PlSwSet(PlWork* u) {
    PadSwWork& p = u->pad;
    const u16 pad = slot_pad(u);
    if (u->pad_off == 0) {
        p.held = pad;
    } else if (!Sys->opening && !u->cfg.cpu_pilot) {
        p.held |= pad & kPadDisp;
    }
    // The masked buttons drop out of held, so those down in p.prev come out as released.
    if (u->obj.phase == PHASE_DIE || u->obj.phase == PHASE_ERASE) p.held &= kPadDisp;
    if (Sys->attract_demo && Sys->tutorial) TutoReplay(u);   // the tutorial demo of the attract loop
    // Saved before press is overwritten; PlCmdCheck joins both frames' presses to recognise button
    // pairs.
    u->pad_press_prev = p.press;
    p.press = p.held & ~p.prev;
    p.release = p.prev & ~p.held;
}

void PlCmdCheck(PlWork* u) {
    const u16 P = u->pad.press, Q = u->pad_press_prev, H = u->pad.held, T = P | Q;
    // Only the six action bits start afresh; the lever records in the upper half must survive
    // between frames.
    u32 c = u->cmd & ~0x3fu;
    if (P & kPadDisp) u->disp_button = 1;
    if (P & kPadJump) {
        u->jump_buf = 20;
        c |= kCmdJump;
    } else if (u->jump_buf) {
        u->jump_buf--;
    }
    if ((T & kPadShot) && (T & kPadMelee)) c |= kCmdSub;
    if ((T & kPadMelee) && (T & kPadJump)) c |= kCmdMelee | kCmdMeleeJump;
    if ((T & kPadShot) && (T & kPadJump)) c |= kCmdShot | kCmdShotJump;
    // A single button is reported one frame late, while pairs match across two frames. Shot, then
    // melee a frame later, gives kCmdSub with kCmdShot, then kCmdMelee on the third frame.
    if (Q & kPadMelee) c |= kCmdMelee;
    if (Q & kPadShot) c |= kCmdShot;

    c &= ~0x3f00u;
    if (H & kPadMelee) c |= 0x100;
    if (H & kPadShot) c |= 0x200;
    if ((H & kPadShot) && (H & kPadMelee)) c |= 0x400;
    if ((H & kPadMelee) && (H & kPadJump)) c |= 0x800;
    if ((H & kPadShot) && (H & kPadJump)) c |= 0x1000;
    if (H & kPadJump) c |= 0x2000;

    // Double tap and tap after release, against the records of the last frame.
    const u32 pl = P & kPadLeverBits;
    // Must come before the lever phases below, which record this same press as the first one; a
    // single tap would otherwise match itself. Up, 0x2000, is looked up as 0x80000 and stored as
    // 0x800000.
    if ((pl << 6) & c & kCmdFirstPress) {
        c = (c & ~kCmdDblTap) | (pl << 10);
        u->dbl_tap_time = 20;
    }
    if (count_out(u->dbl_tap_time)) c &= ~kCmdDblTap;
    c &= ~kCmdTapAfterRel;
    if ((pl << 14) & c & kCmdRelease) c |= pl << 18;

    // The lever's phases: held, released, idle.
    if (H & kPadLeverBits) {
        // Only leaving neutral records a first press; rolling a held lever to another direction
        // does not.
        if (u->lever_state != 1) {
            u->lever_state = 1;
            c = (c & ~kCmdFirstPress) | (u32(H & kPadLeverBits) << 6);
            u->lever_press_time = 14;
        } else if (count_out(u->lever_press_time)) {
            c &= ~kCmdFirstPress;
        }
        if (count_out(u->lever_rel_time)) c &= ~kCmdRelease;
    } else {
        if (u->lever_state != 2) {
            u->lever_state = 2;
            c = (c & ~kCmdRelease) | (u32(u->pad.release & kPadLeverBits) << 14);
            u->lever_rel_time = 10;
        } else if (count_out(u->lever_rel_time)) {
            u->lever_state = 0;
            c &= ~kCmdRelease;
        }
        // The press window keeps running after release, so a second tap can still match. State 0
        // makes the next neutral frame enter the release branch again with no release bits, which
        // also ends a release record still counting.
        if (count_out(u->lever_press_time)) {
            u->lever_state = 0;
            c &= ~kCmdFirstPress;
        }
    }
    u->cmd = c;
}

s8 PlGetLever(u32 bits) { return lever_dir_tbl[(bits >> 10) & 15]; }

s32 PlCalcLeverDir(PlWork* u, u16 bits) {
    const s32 n = PlGetLever(bits);
    if (n <= 0) {
        u->lever_ang = u->target_dir = u->target_octant = 0;
        return 0;
    }
    u->lever_ang = (n - 1) * 0x2000;
    if (!u->in_space) {
        s32 rel = (u->lever_ang + u->cam_yaw - u->obj.ang[1]) & 0xffff;
        // Wraps to the short way round, -0x7fff to 0x8000.
        if (rel > 0x8000) rel -= 0x10000;
        u->target_dir = rel;
        // Adding half an octant rounds to the nearest 45 degrees: 0x1800 becomes 0x2000, and
        // -0x1800 becomes 0xe000, so the octant is never negative.
        u->target_octant = (rel + 0x1000) & 0xe000;
        return 1;
    }
    // In space: the camera's orientation turned by the lever, its forward
    // vector seen from the unit's base matrix.
    static const f32 fwd[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    gPushMatrix(nullptr);
    gLoadMatrix(CameraWork[u->cfg.slot].mtx);
    gRotateAY(u->lever_ang);
    gCalcVector(fwd, u->lever_vec);
    gPopMatrix(1);
    f32 z = u->lever_vec[0] * u->base_mat[2][0] + u->lever_vec[1] * u->base_mat[2][1] +
            u->lever_vec[2] * u->base_mat[2][2];
    // Rounding can push the dot product just past 1, where acos would return NaN.
    z = z > 1.0f ? 1.0f : z < -1.0f ? -1.0f : z;
    // acos gives no sign, so left and right of the forward axis look alike here; lever_ang still
    // tells them apart.
    u->target_dir = s32(std::acos(z) * kRadianToAngle);
    u->target_octant = (u->target_dir + 0x1000) & 0xe000;
    return 1;
}

// Leaves the unit unchanged and gives an unwrapped 0 to 0xffff angle. Zero is also a valid
// direction, so the return value must be checked.
s32 PlCalcLeverDir2(PlWork* u, u16 bits, s32* out) {
    const s32 n = PlGetLever(bits);
    if (n <= 0) {
        *out = 0;
        return 0;
    }
    *out = (u->cam_yaw + (n - 1) * 0x2000 - u->obj.ang[1]) & 0xffff;
    return 1;
}

// Here target_octant holds the size of the turn and lever_ang its side. The return value is 0
// while the angles are still easing back.
s32 PlCalcLeverRadio(PlWork* u, u16 bits) {
    s32 acted = 0;
    if (bits & (kPadLeft | kPadRight)) {
        // From zero, the limit 0x4000 is reached in 32 frames.
        u->target_octant += 0x200;
        if (u->target_octant > 0x4000) u->target_octant = 0x4000;
        const s32 v = (bits & kPadLeft) ? u->target_octant : -u->target_octant;
        u->target_dir = u->lever_ang = v;
        acted = 1;
    } else {
        u->target_octant = s32(f32(u->target_octant) * 0.9f);
        const s32 v = u->lever_ang < 0 ? -u->target_octant : u->target_octant;
        u->target_dir = u->lever_ang = v;
    }
    if (bits & kPadUp) {
        // Moves a twentieth of the way to 4096 per frame: 0, 204, 398. Integer division stops the
        // climb at 4077.
        u->tilt_x = (4096 + 19 * u->tilt_x) / 20;
        acted = 1;
    } else if (bits & kPadDown) {
        u->tilt_x = (-4096 + 19 * u->tilt_x) / 20;
        acted = 1;
    } else {
        u->tilt_x = s32(f32(u->tilt_x) * 0.9f);
    }
    return acted;
}
