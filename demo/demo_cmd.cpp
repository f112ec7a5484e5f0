/*
 * Runs the demo scenes' byte scripts. DemoSetMove takes each channel in turn and calls the handler
 * of the op at its position until one has to wait or the end marker is met. A handler reads its
 * operands, acts, moves the position on and returns 0 to go on in the same frame, or leaves the
 * position alone and returns 1 to be called again next frame. Camera and unit commands mostly
 * store rates, modes and counts that are worked off elsewhere, such as in demo_camera.cpp.
 * Channels wait for each other through DemoRNO.
 */
#include "demo/demo_cmd.h"

#include <cmath>

#include "demo/demo_camera.h"
#include "demo/demo_set_piece.h"
#include "demo/demo_unit.h"
#include "demo/demo_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "services/sound.h"
#include "unit/pl_die.h"
#include "unit/pl_face.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/view.h"
#include "world/work.h"

// The command each channel runs next, kept from frame to frame; a null one is an idle channel.
const u8* DemoCmdPtr[kDemoChannels];
// Frames left in each channel's wait: set by command 01, counted down by 00.
s16 DemoTimer[kDemoChannels];
// Sync values shared by all channels: 03 writes one, 02 waits for one.
s8 DemoRNO[kDemoSyncBytes];

namespace {

// Operand k (0-based) of the command at p.
inline u8 opnd(const u8* p, int k) { return p[2 + k]; }
// Signed, so an operand of 0xff reads as -1.
inline s32 sbyte(const u8* p, int k) { return s8(opnd(p, k)); }
// A 16-bit operand, high byte first, unsigned.
inline s32 word(const u8* p, int k) { return (s32(opnd(p, k)) << 8) | opnd(p, k + 1); }
// A count operand where 0 counts as 1.
inline s32 count(const u8* p, int k) {
    // Keeps the divisions by the count defined; a move of 0 frames becomes a move of one.
    const s32 n = word(p, k);
    return n == 0 ? 1 : n;
}
// The 0 tells DemoSetMove to run the following command at once.
inline s32 next(const u8** pos, s32 length) {
    *pos += length;
    return 0;
}
// Skips the command after the one of `length` bytes at *pos.
inline s32 skip_next(const u8** pos, s32 length) {
    // The second byte of a command is the number of its operand bytes. After a condition of 4
    // bytes, a command with 3 operand bytes is passed over by moving 4 + 2 + 3 = 9. The skipped
    // command must have that byte; 00, a single byte long, has none.
    const u8* q = *pos + length;
    *pos = q + 2 + s8(q[1]);
    return 0;
}

inline PlWork* unit(const u8* p, int k) { return pl_work(sbyte(p, k)); }
inline CamDemoUse& cam() { return CameraWork[0].use.demo; }

// Point moves of the eye (at false) or the look-at point (at true).
enum class Ease { kConstant, kIn, kOut };
// Turns a goal into the rate and the change of rate that camera_ref01 and camera_pos01 apply each
// frame. The change is measured from where the point is now, so a new command takes over in the
// middle of a move.
void point_move(const u8* p, bool at, Ease e) {
    struct CameraWork& c = CameraWork[0];
    CamDemoUse& d = cam();
    const f32* goal = demo_point(sbyte(p, 0));
    const s32 n = count(p, 1);
    const f32* cur = at ? c.at : c.eye;
    f32* vel = at ? d.at_vel : d.eye_vel;
    f32* acc = at ? d.at_acc : d.eye_acc;
    const f32 nf = f32(n);
    for (int i = 0; i < 3; i++) {
        const f32 delta = goal[i] - cur[i];
        switch (e) {
        case Ease::kConstant:
            // A change of 100 over 10 frames gives 10 a frame.
            vel[i] = delta / nf;
            acc[i] = 0.0f;
            break;
        case Ease::kIn:
            vel[i] = 0.0f;
            // From rest, by distance = a * n * n / 2: a change of 100 over 10 frames gives 2, and
            // the rate has grown to 20 by the last frame.
            acc[i] = 2.0f * delta / (nf * nf);
            break;
        case Ease::kOut: {
            const f32 a = 2.0f * delta / (nf * nf);
            // The ease-in reversed: with 100 over 10 frames the rate starts from 20 and falls by 2
            // a frame to 0.
            vel[i] = a * nf;
            acc[i] = -a;
            break;
        }
        }
    }
    if (at) {
        // Mode 1 selects the straight move in the camera's jump table; it replaces an orbit or a
        // follow that is still running on this point.
        d.at_mode = 1;
        d.at_mode_x = 0;
        d.at_frames = s16(n);
    } else {
        d.eye_mode = 1;
        d.eye_mode_x = 0;
        d.eye_frames = s16(n);
    }
}

// Orbits of the eye (at false) or of the look-at point (at true).
void orbit(const u8* p, bool at, Ease e) {
    // Both orbits use the one set of angle rates, so a later orbit command replaces the rates of
    // the earlier one. There is no radius to give: the camera turns at its current distance.
    CamDemoUse& d = cam();
    const s32* delta = demo_angle(sbyte(p, 0));
    const s32 n = count(p, 1);
    for (int i = 0; i < 3; i++) {
        switch (e) {
        case Ease::kConstant:
            // Whole angle units, 65536 to a turn, and the division drops the fraction: 1000 over
            // 30 frames goes 33 a frame.
            d.ang_vel[i] = s16(delta[i] / n);
            d.ang_acc[i] = 0;
            break;
        case Ease::kIn:
            d.ang_vel[i] = 0;
            // A quarter turn, 0x4000, over 64 frames gives 32768 / 4096 = 8. The division is a
            // whole one here too, so small turns over many frames come to 0.
            d.ang_acc[i] = s16(2 * delta[i] / (n * n));
            break;
        case Ease::kOut: {
            const s32 a = s16(2 * delta[i] / (n * n));
            d.ang_vel[i] = s16(a * n);
            d.ang_acc[i] = s16(-a);
            break;
        }
        }
    }
    if (at) {
        d.at_mode = 2;
        d.at_mode_x = 0;
        d.at_frames = s16(n);
    } else {
        d.eye_mode = 2;
        d.eye_mode_x = 0;
        d.eye_frames = s16(n);
    }
}

void distance_move(const u8* p, Ease e) {
    CamDemoUse& d = cam();
    const f32 goal = demo_float(sbyte(p, 0));
    const s32 n = count(p, 1);
    // Measured from the camera's present distance, which demo_camera_refresh keeps up to date.
    const f32 nf = f32(n), delta = goal - d.distance;
    switch (e) {
    case Ease::kConstant:
        d.dist_vel = delta / nf;
        d.dist_acc = 0.0f;
        break;
    case Ease::kIn:
        d.dist_vel = 0.0f;
        d.dist_acc = 2.0f * delta / (nf * nf);
        break;
    case Ease::kOut: {
        const f32 a = 2.0f * delta / (nf * nf);
        d.dist_vel = a * nf;
        d.dist_acc = -a;
        break;
    }
    }
    d.dist_mode = 1;
    d.dist_mode_x = 0;
    d.dist_frames = s16(n);
}

// A pool-1 set piece on move list `list` (commands 04 and 0c).
void spawn(s32 list, s32 routine, s32 type, s32 param, bool with_param) {
    ObjWork* w = PulWork(1, list, 1);
    // Without a work to use, the set piece is left out and the script goes on.
    if (!w) return;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = u8(routine);
    // The remainder keeps the table index in range, while number and root_slot hold the routine as
    // given.
    w->move = SrDemoSetRoutineTbl[u32(routine) % kSrDemoRoutines];
    w->type = u8(type);
    // Command 04 has no parameter byte and leaves param[0] as the work came.
    if (with_param) w->param[0] = u8(param);
    // The piece is its own root, so root_slot and root_kind repeat its own number and kind.
    w->root = w;
    w->root_slot = u8(routine);
    w->root_kind = OBJ_SET;
    w->team = 0xff;
}

// The demo bank's sound of a unit type (command 2d), -1 none.
s32 type_se(s32 type) {
    // Types without a case of their own share sound 5.
    switch (type) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    case 6: case 0x0e: case 0x0f: return 7;
    case 0x13: case 0x14: return 3;
    case 0x10: case 0x11: case 0x12: return -1;
    default: return 5;
    }
}

}  // namespace

s32 set_cmd00(const u8** pos, s32 ch) {
    // The count is read signed: one above 32767 has gone negative and passes.
    const s32 left = DemoTimer[ch] - 1;
    // After 01 with 2, the 00 behind it runs in the same frame and sees 1, then 0 on the next
    // frame, and passes on the third with -1: two frames of waiting.
    DemoTimer[ch] = s16(left);
    if (left >= 0) return 1;
    return next(pos, 1);
}
s32 set_cmd01(const u8** pos, s32 ch) {
    DemoTimer[ch] = s16(word(*pos, 0));
    return next(pos, 4);   // the 00 after it is a command of its own
}
s32 set_cmd02(const u8** pos, s32) {
    const u8* p = *pos;
    // Any other value leaves the position here, so the test is made again next frame.
    if (DemoRNO[sbyte(p, 0)] != s8(opnd(p, 1))) return 1;
    return next(pos, 4);
}
s32 set_cmd03(const u8** pos, s32) {
    const u8* p = *pos;
    // Channels run in rising order: a higher one waiting for this value goes on in the same frame,
    // a lower one in the next.
    DemoRNO[sbyte(p, 0)] = s8(opnd(p, 1));
    return next(pos, 4);
}
s32 set_cmd04(const u8** pos, s32) {
    const u8* p = *pos;
    spawn(sbyte(p, 0), sbyte(p, 1), opnd(p, 2), 0, false);
    return next(pos, 5);
}
s32 set_cmd05(const u8** pos, s32) {
    PushWorkLine(sbyte(*pos, 0));
    return next(pos, 3);
}
s32 set_cmd06(const u8** pos, s32) {
    // The top bit is set so that operand 0, too, leaves a request that is not 0.
    Sys->demo_look_req = u8(opnd(*pos, 0) | 0x80);
    return next(pos, 3);
}
s32 set_cmd07(const u8** pos, s32) {
    SetDemoPerspective(sbyte(*pos, 0));
    return next(pos, 3);
}
s32 set_cmd08(const u8** pos, s32) {
    // Holds the channel for as long as the unit's mot_l status is 0.
    if (unit(*pos, 0)->mot_l.status == 0) return 1;
    return next(pos, 3);
}
s32 set_cmd09(const u8** pos, s32) {
    const u8* p = *pos;
    // The condition guards exactly one command: on a match it runs, otherwise it is passed over.
    // With a goto (0b) as that command, the script branches.
    if (unit(p, 0)->cfg.unit_type == opnd(p, 1)) return next(pos, 4);
    return skip_next(pos, 4);
}
s32 set_cmd0a(const u8** pos, s32) {
    if (Sys->stage_no == sbyte(*pos, 0)) return next(pos, 3);
    return skip_next(pos, 3);
}
s32 set_cmd0b(const u8** pos, s32) {
    *pos = SrDemoGotoTbl[Sys->demo_no][sbyte(*pos, 0)];
    // The target runs in the same frame, so a script loop needs a command in it that waits, or
    // DemoSetMove would not come out of it.
    return 0;
}
s32 set_cmd0c(const u8** pos, s32) {
    const u8* p = *pos;
    spawn(sbyte(p, 0), sbyte(p, 1), opnd(p, 2), opnd(p, 3), true);
    return next(pos, 6);
}
s32 set_cmd0d(const u8** pos, s32) {
    DemoCinescoAlpha_G = s16(word(*pos, 0));
    return next(pos, 4);
}
s32 set_cmd0e(const u8** pos, s32) {
    const u8* p = *pos;
    // The opposite of 09: the following command runs only if the type differs.
    if (unit(p, 0)->cfg.unit_type == opnd(p, 1)) return skip_next(pos, 4);
    return next(pos, 4);
}
s32 set_cmd0f(const u8** pos, s32) {
    const u8* p = *pos;
    const PlWork* u = unit(p, 0);
    if (u->cfg.unit_type == opnd(p, 1) && u->cfg.variant == opnd(p, 2)) return next(pos, 5);
    return skip_next(pos, 5);
}
s32 set_cmd10(const u8** pos, s32) {
    struct CameraWork& c = CameraWork[0];
    const f32* pt = demo_point(sbyte(*pos, 0));
    for (int i = 0; i < 4; i++) c.eye[i] = pt[i];
    // Ends a move of the eye that is still running, which would otherwise carry the point off
    // again.
    cam().eye_mode = 0;
    cam().eye_mode_x = 0;
    // An orbit or distance command later in the same frame starts from the distance and angles, so
    // they must fit the new eye already.
    demo_camera_refresh(&c);
    return next(pos, 3);
}
s32 set_cmd11(const u8** pos, s32) {
    struct CameraWork& c = CameraWork[0];
    const f32* pt = demo_point(sbyte(*pos, 0));
    for (int i = 0; i < 4; i++) c.at[i] = pt[i];
    cam().at_mode = 0;
    cam().at_mode_x = 0;
    // As in 10: the derived distance and angles have to follow the jump before the next command
    // uses them.
    demo_camera_refresh(&c);
    return next(pos, 3);
}
// 12 to 14 move the eye in a line, 15 to 17 on an orbit, and 18 to 1a change the distance; 1b to
// 20 do the first two for the look-at point. Each group of three goes constant, ease-in, ease-out.
s32 set_cmd12(const u8** pos, s32) { point_move(*pos, false, Ease::kConstant); return next(pos, 5); }
s32 set_cmd13(const u8** pos, s32) { point_move(*pos, false, Ease::kIn); return next(pos, 5); }
s32 set_cmd14(const u8** pos, s32) { point_move(*pos, false, Ease::kOut); return next(pos, 5); }
s32 set_cmd15(const u8** pos, s32) { orbit(*pos, false, Ease::kConstant); return next(pos, 5); }
s32 set_cmd16(const u8** pos, s32) { orbit(*pos, false, Ease::kIn); return next(pos, 5); }
s32 set_cmd17(const u8** pos, s32) { orbit(*pos, false, Ease::kOut); return next(pos, 5); }
s32 set_cmd18(const u8** pos, s32) { distance_move(*pos, Ease::kConstant); return next(pos, 5); }
s32 set_cmd19(const u8** pos, s32) { distance_move(*pos, Ease::kIn); return next(pos, 5); }
s32 set_cmd1a(const u8** pos, s32) { distance_move(*pos, Ease::kOut); return next(pos, 5); }
s32 set_cmd1b(const u8** pos, s32) { point_move(*pos, true, Ease::kConstant); return next(pos, 5); }
s32 set_cmd1c(const u8** pos, s32) { point_move(*pos, true, Ease::kIn); return next(pos, 5); }
s32 set_cmd1d(const u8** pos, s32) { point_move(*pos, true, Ease::kOut); return next(pos, 5); }
s32 set_cmd1e(const u8** pos, s32) { orbit(*pos, true, Ease::kConstant); return next(pos, 5); }
s32 set_cmd1f(const u8** pos, s32) { orbit(*pos, true, Ease::kIn); return next(pos, 5); }
s32 set_cmd20(const u8** pos, s32) { orbit(*pos, true, Ease::kOut); return next(pos, 5); }
s32 set_cmd21(const u8** pos, s32) {
    cam().at_mode = 3;
    cam().at_mode_x = 0;
    // The follow mode reads this as its height offset over unit 0. It has no frame count and lasts
    // until another command changes the mode.
    cam().at_vel[1] = demo_float(sbyte(*pos, 0));
    return next(pos, 3);
}
s32 set_cmd22(const u8** pos, s32) {
    const u8* p = *pos;
    // Mode 0 stops a move where it is; another mode starts its routine with the rates and counts
    // already stored.
    const s8 mode = s8(opnd(p, 1));
    switch (opnd(p, 0)) {
    case 0: cam().at_mode = mode; cam().at_mode_x = 0; break;
    case 1: cam().eye_mode = mode; cam().eye_mode_x = 0; break;
    case 2: cam().dist_mode = mode; cam().dist_mode_x = 0; break;
    default: break;
    }
    return next(pos, 4);
}
s32 set_cmd23(const u8** pos, s32) {
    const u8* p = *pos;
    CamDemoUse& d = cam();
    const f32 swing = demo_float(sbyte(p, 0));
    const s32 n = count(p, 1);
    // Half the frames, rounded up: 5 gives 3.
    s32 t = (n + 1) / 2;
    if (t == 0) t = 1;
    const f32 tf = f32(t);
    d.dist_mode = 1;
    d.dist_mode_x = 0;
    d.dist_frames = s16(n);
    d.dist_acc = 2.0f * swing / (tf * tf);
    // The rate starts against the sign of the swing and turns at halfway. A swing of 50 over 20
    // frames gives t 10, a change of 1 and a first rate of -10, so the distance shrinks for the
    // first half and grows again in the second.
    d.dist_vel = -d.dist_acc * tf;
    return next(pos, 5);
}
s32 set_cmd24(const u8** pos, s32) {
    // Only the third angle of the row is used, as the camera's refresh derives pitch and yaw
    // itself.
    CameraWork[0].roll = s16(demo_angle(sbyte(*pos, 0))[2]);
    return next(pos, 3);
}
s32 set_cmd25(const u8** pos, s32) {
    SetClipPlane(demo_float(sbyte(*pos, 0)), kDemoFarClip);
    SetPerspective(0);
    return next(pos, 3);
}
s32 set_cmd26(const u8** pos, s32) {
    unit(*pos, 0)->obj.phase = 2;
    return next(pos, 3);
}
s32 set_cmd27(const u8** pos, s32) {
    CpSnd_stream_fade_out(2, word(*pos, 0), 0);
    return next(pos, 4);
}
// A narration line the narrator's table does not hold is dropped.
s32 set_cmd28(const u8** pos, s32) {
    const s32 line = sbyte(*pos, 0);
    // The table is indexed with the line, so negative numbers have to be kept out as well.
    if (line >= 0 && line < kNarrationLines) CpSnd_stream_mono_req(nr_str_tbl, 0, 0, line);
    else KX_TRACE("narration line %d dropped (no such line)", line);
    return next(pos, 3);
}
s32 set_cmd29(const u8** pos, s32) {
    CpSnd_stream_mono_stop(0);
    return next(pos, 2);
}
s32 set_cmd2a(const u8** pos, s32) {
    // Waits for as long as the narrator's stream reports a status other than 0.
    if (CpSnd_stream_mono_status(0)) return 1;
    return next(pos, 2);
}
s32 set_cmd2b(const u8** pos, s32) {
    CpSnd_demo_se(&unit(*pos, 0)->obj, opnd(*pos, 1));
    return next(pos, 4);
}
s32 set_cmd2c(const u8** pos, s32) {
    const u8* p = *pos;
    PlWork* u = unit(p, 0);
    const s32 t = u->cfg.unit_type;
    // Types 0x10 and 0x12 have loop 5 and type 0x34 has loop 17; for other types the command does
    // nothing.
    const s32 loop = t == 0x10 || t == 0x12 ? 5 : t == 0x34 ? 17 : -1;
    if (loop >= 0) {
        if (opnd(p, 1)) CpSnd_pl_vo_loop_start(&u->obj, loop, 0);
        else CpSnd_pl_vo_loop_stop(&u->obj, loop, 0);
    }
    return next(pos, 4);
}
s32 set_cmd2d(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const s32 se = type_se(u->cfg.unit_type);
    // Types 0x10 to 0x12 give -1 and stay silent.
    if (se >= 0) CpSnd_demo_se(&u->obj, se);
    return next(pos, 3);
}
s32 set_cmd2e(const u8** pos, s32) {
    CpSnd_comn_se(&unit(*pos, 0)->obj, opnd(*pos, 1));
    return next(pos, 4);
}
s32 set_cmd2f(const u8** pos, s32) {
    CpSnd_open_se(&unit(*pos, 0)->obj, opnd(*pos, 1));
    return next(pos, 4);
}
s32 set_cmd30(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const f32* pt = demo_point(sbyte(*pos, 1));
    for (int i = 0; i < 4; i++) u->obj.pos[i] = pt[i];
    return next(pos, 4);
}
s32 set_cmd31(const u8** pos, s32) {
    const u8* p = *pos;
    PlWork* u = unit(p, 0);
    PlHead& h = *pl_head(u);
    const s32 group = sbyte(p, 1), motion = sbyte(p, 2), blend = sbyte(p, 3);
    // The request is stored for every kind of unit, even if the motion is not set here.
    h.demo_group = s16(group);
    h.demo_motion = s16(motion);
    h.demo_blend = s8(blend);
    h.demo_cmd[1] = 1;
    // Mechs get the motion at once, and an OBJ_BRONTAR only for groups below 3; for the rest just
    // the stored request remains.
    if (u->obj.kind == OBJ_MECH || (u->obj.kind == OBJ_BRONTAR && group < 3))
        DmMotSetAll(u, group, motion, blend, 0.0f);
    return next(pos, 6);
}
s32 set_cmd32(const u8** pos, s32) {
    const u8* p = *pos;
    // The mask keeps the slot within 0 to 3, whatever the script gives.
    pl_head(unit(p, 0))->demo_cmd[opnd(p, 1) & 3] = s8(opnd(p, 2));
    return next(pos, 5);
}
s32 set_cmd33(const u8** pos, s32) {
    PlHead& h = *pl_head(unit(*pos, 0));
    switch (opnd(*pos, 1)) {
    case 0: h.thrust_state = 0; h.thrust_kind = 4; break;
    case 1: h.thrust_state = 2; h.thrust_kind = 4; break;
    case 2: h.thrust_state = 2; h.thrust_kind = 7; break;
    default: break;
    }
    return next(pos, 4);
}
s32 set_cmd34(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    // 34 to 37 each set one motion value, leave the other three as they are, and set demo_cmd[3]
    // to 1; the timed move of 3f uses 2.
    u->obj.speed = demo_float(sbyte(*pos, 1));
    pl_head(u)->demo_cmd[3] = 1;
    return next(pos, 4);
}
s32 set_cmd35(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    u->obj.accel = demo_float(sbyte(*pos, 1));
    pl_head(u)->demo_cmd[3] = 1;
    return next(pos, 4);
}
s32 set_cmd36(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    // The height change per frame, as 3f computes it from dy / n.
    u->obj.vec[1] = demo_float(sbyte(*pos, 1));
    pl_head(u)->demo_cmd[3] = 1;
    return next(pos, 4);
}
s32 set_cmd37(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    u->obj.vec2[1] = demo_float(sbyte(*pos, 1));
    pl_head(u)->demo_cmd[3] = 1;
    return next(pos, 4);
}
s32 set_cmd38(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const s32* a = demo_angle(sbyte(*pos, 1));
    for (int i = 0; i < 3; i++) u->obj.turn[i] = a[i];
    // 1 goes with a turn given as it stands, 2 (command 39) with one spread over turn_frames.
    pl_head(u)->demo_cmd[2] = 1;
    return next(pos, 4);
}
s32 set_cmd39(const u8** pos, s32) {
    const u8* p = *pos;
    PlWork* u = unit(p, 0);
    const s32* a = demo_angle(sbyte(p, 1));
    const s32 n = count(p, 2);
    PlHead& h = *pl_head(u);
    h.turn_frames = f32(n);
    h.demo_cmd[2] = 2;
    // Both sides are whole numbers, so the fraction is dropped: 1000 over 30 frames turns 33 a
    // frame.
    for (int i = 0; i < 3; i++) u->obj.turn[i] = a[i] / n;
    return next(pos, 6);
}
s32 set_cmd3a(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const s32* a = demo_angle(sbyte(*pos, 1));
    for (int i = 0; i < 3; i++) u->obj.ang[i] = a[i];
    return next(pos, 4);
}
s32 set_cmd3b(const u8** pos, s32) {
    const u8* p = *pos;
    PlHead& h = *pl_head(unit(p, 0));
    // There is room for one entry: a second 3b overwrites the bytes of the first.
    h.demo_queue[0] = 1;
    h.demo_queue[1] = s8(opnd(p, 1));
    h.demo_queue[2] = s8(opnd(p, 2));
    h.demo_queue[3] = s8(opnd(p, 3));
    return next(pos, 6);
}
s32 set_cmd3c(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    if (opnd(*pos, 1)) {
        // Mode 33 and voice loop 7 go together; the 0 form undoes both.
        u->mode_l = 33;
        CpSnd_pl_vo_loop_start(&u->obj, 7, 0);
    } else {
        u->mode_l = 0;
        CpSnd_pl_vo_loop_stop(&u->obj, 7, 0);
    }
    return next(pos, 4);
}
s32 set_cmd3d(const u8** pos, s32) {
    const u8* p = *pos;
    ObjWork& o = unit(p, 0)->obj;
    const u8 v = opnd(p, 2);
    switch (opnd(p, 1)) {
    case 0: o.phase = v; break;
    case 1: o.step = v; break;
    case 2: o.step2 = v; break;
    default: break;
    }
    return next(pos, 5);
}
s32 set_cmd3e(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const u32 t = u->cfg.unit_type;
    // The type is tested before it indexes pl_mono_eye, and a negative entry is kept from the
    // shift below, which is undefined for one.
    if (u->obj.kind == OBJ_MECH && t < 21 && s8(pl_mono_eye[t]) >= 0) {
        const u32 bit = 1u << pl_mono_eye[t];
        if (opnd(*pos, 1)) u->part_bits |= bit;
        else u->part_bits &= ~bit;
    }
    return next(pos, 4);
}
s32 set_cmd3f(const u8** pos, s32) {
    const u8* p = *pos;
    PlWork* u = unit(p, 0);
    const f32* pt = demo_point(sbyte(p, 1));
    const f32 n = f32(count(p, 2));
    // Splits the way into a speed across the ground and a height rate. For dx 30, dz 40, dy 20
    // over 10 frames the speed is 50 / 10 = 5 and the height rate 2.
    const f32 dx = pt[0] - u->obj.pos[0], dy = pt[1] - u->obj.pos[1], dz = pt[2] - u->obj.pos[2];
    u->obj.speed = std::sqrt(dx * dx + dz * dz) / n;
    u->obj.vec[1] = dy / n;
    // Both changes of rate are cleared, or what an earlier 35 or 37 left would bend the even move.
    u->obj.accel = 0.0f;
    u->obj.vec2[1] = 0.0f;
    // The x difference comes first, as for the yaw in demo_camera_refresh.
    u->move_dir = gArcTan2(dx, dz);
    pl_head(u)->demo_cmd[3] = 2;
    return next(pos, 6);
}
s32 set_cmd40(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    if (opnd(*pos, 1)) PlMonoMvLeft(u);
    else PlMonoMvCenter(u);
    return next(pos, 4);
}
s32 set_cmd41(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    u->obj.speed = demo_float(sbyte(*pos, 1));
    u->obj.step = 1;
    return next(pos, 4);
}
s32 set_cmd42(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    u->obj.vec[1] = demo_float(sbyte(*pos, 1));
    u->obj.step = 1;
    return next(pos, 4);
}
s32 set_cmd43(const u8** pos, s32) {
    PlWork* u = unit(*pos, 0);
    const f32 deg = demo_float(sbyte(*pos, 1));
    // Degrees to 65536 units a turn: 90 gives 16384. The 0.5 rounds positive angles, and the mask
    // wraps negative ones into 0 to 0xffff.
    u->cannon_elev = s32(u32(s32(0.5f + deg * 65536.0f / 360.0f)) & 0xffffu);
    return next(pos, 4);
}
s32 set_cmd44(const u8** pos, s32) {
    // Any operand other than 0 counts as 1.
    pl_head(unit(*pos, 0))->type_state = opnd(*pos, 1) ? 1 : 0;
    return next(pos, 4);
}

// The op byte is the index, so the order is fixed by the scripts. The slots after 44 hold
// set_cmd00: such an op is one byte long and waits on the channel's timer.
const DemoCmdFn set_cmd_tbl[kDemoCmdSlots] = {
    set_cmd00, set_cmd01, set_cmd02, set_cmd03, set_cmd04, set_cmd05, set_cmd06, set_cmd07, set_cmd08,
    set_cmd09, set_cmd0a, set_cmd0b, set_cmd0c, set_cmd0d, set_cmd0e, set_cmd0f, set_cmd10, set_cmd11,
    set_cmd12, set_cmd13, set_cmd14, set_cmd15, set_cmd16, set_cmd17, set_cmd18, set_cmd19, set_cmd1a,
    set_cmd1b, set_cmd1c, set_cmd1d, set_cmd1e, set_cmd1f, set_cmd20, set_cmd21, set_cmd22, set_cmd23,
    set_cmd24, set_cmd25, set_cmd26, set_cmd27, set_cmd28, set_cmd29, set_cmd2a, set_cmd2b, set_cmd2c,
    set_cmd2d, set_cmd2e, set_cmd2f, set_cmd30, set_cmd31, set_cmd32, set_cmd33, set_cmd34, set_cmd35,
    set_cmd36, set_cmd37, set_cmd38, set_cmd39, set_cmd3a, set_cmd3b, set_cmd3c, set_cmd3d, set_cmd3e,
    set_cmd3f, set_cmd40, set_cmd41, set_cmd42, set_cmd43, set_cmd44, set_cmd00, set_cmd00, set_cmd00,
};

void DemoSetMove() {
    for (s32 ch = 0; ch < kDemoChannels; ch++) {
        // Null is skipped before the position is read.
        if (!DemoCmdPtr[ch]) continue;
        const u8* p = DemoCmdPtr[ch];
        // An op past the table is treated as the end marker.
        while (*p < kDemoCmdSlots) {
            // A waiting handler has left p on its own command.
            if (set_cmd_tbl[*p](&p, ch)) break;
        }
        // Keeps the place for the next frame. At the end marker the position stays on it, so a
        // finished channel stops there again each time.
        DemoCmdPtr[ch] = p;
    }
}
