// The space fly-in, the restart position and the automatic return into the
// free area: while they run the pad is locked and the unit is flown by pad
// bits written into its own pad record, through the ordinary space actions.
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_appear.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "opponents/em_kx_set1st.h"

namespace {

// These bits are or'ed into pad.held once clear_entry_pad has emptied it, so a step can hold
// several at a time and must set them again on each frame.
constexpr u16 kUp = 0x2000, kRight = 0x0400, kLeft = 0x0800, kJump = 0x0080;

const f32* centre() { return Sys->space_centre; }

f32 centre_dist(const PlWork* u) {
    const f32 dx = u->obj.pos[0] - centre()[0], dy = u->obj.pos[1] - centre()[1], dz = u->obj.pos[2] - centre()[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The entry frame's pad: the held word and the four halfwords after the released one.
void clear_entry_pad(PlWork* u) {
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
}

// Ends a detour at once. Without this a timer left from one flight would go on steering at the
// start of the next.
void avoid_clear(PlWork* u) {
    u->em.detour_timer = 0;
    u->em.detour_lever = 0;
}

// A probe 25.0 ahead: an obstacle or a body contact steers left or right for 60 frames.
void avoidance(PlWork* u) {
    // While a detour runs there is no new probe, so the unit keeps to one side instead of wavering
    // between both. The frame that finds the obstacle sets the timer, and the lever is first
    // pressed on the next frame.
    if (u->em.detour_timer) {
        u->em.detour_timer--;
        u->pad.held |= u->em.detour_lever;
        return;
    }
    const f32(*m)[4] = u->base_mat;
    f32 probe[4];
    // Row 3 of base_mat is the position and row 2 the forward axis.
    for (int i = 0; i < 3; i++) probe[i] = m[3][i] + m[2][i] * 25.0f;
    probe[3] = 1.0f;
    if (EmObstacleObject(probe) || (u->obj.contact & 3)) {
        u->em.detour_timer = 60;
        u->em.detour_lever = (Rnd() & 1) ? kRight : kLeft;
    }
}

}  // namespace

// Strictly inside the range: a unit exactly at kSpAppearRange is still outside. Both the fly-in
// and the automatic return end on this test.
s32 space::pl_app_range_ck(const PlWork* u) { return centre_dist(u) < kSpAppearRange ? 1 : 0; }
s32 space::pl_auto_p_range_ck(const PlWork* u) { return space::pl_app_range_ck(u); }
void space::pl_app_sub0(PlWork* u) { u->pad.held |= kUp; }
void space::pl_auto_p_sub(PlWork* u) { u->pad.held |= kUp; }

// Places and turns the unit, then resets the state SpAppearSub steps through. The position has to
// be settled before the turn, because app_kind 7 is turned toward the centre from where it stands.
void space::pl_appear_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // 1. The entry's movement set.
    PlApParmSet(u);
    u->roll_max = SpMaxRollSpeed[type];
    u->roll_z = SpRollSpeedZ[type];
    u->pad_off = 1;
    // 2. The position.
    if (Sys2->game_kind == 2) {
        PlPos1stSet(u);
    } else if (Sys->tutorial || (u->cfg.cpu_pilot && Sys2->game_kind != 1)) {
        // placed by the tutorial or by its spawner
    } else if (!u->first_app_done) {
        // The flag lets the start table serve a unit once; its later entries go through
        // SpPlRestartPosSet.
        u->first_app_done = 1;
        const s32 team = u->cfg.team & 1;
        const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < kAppStages ? Sys->stage_no : 0;
        const s32 group = PlWeightType[type][team] < kAppGroups ? PlWeightType[type][team] : 0;
        // Each first entry of a team takes the next number of its shuffled order, so mates get
        // successive entries. When the counter reaches kAppOrders it stops rising and entry 0 is
        // used.
        const s32 n = AppRndPosPtr[team] < kAppOrders ? AppRndPosPtr[team]++ : 0;
        const s32 place = AppRndPos[team][n] % kAppOrders;
        // PlAppType holds kAppOrders places in a row for each weight group, and the remainder
        // above keeps place inside the group's own run.
        const PlAppParmRec& e = PlAppParm[stage][PlAppType[stage][group * kAppOrders + place]];
        std::memcpy(o.pos, e.pos, sizeof o.pos);
        o.pos[3] = 1.0f;
        u->app_kind = e.kind;
        // facing counts 256 steps to the turn, so 0x40 becomes 0x4000, a quarter turn.
        o.ang[1] = (e.facing << 8) & 0xffff;
    } else {
        SpPlRestartPosSet(u);
    }
    // 3.
    if (u->app_kind == 7) {
        // The fly-in steers mainly by holding up, so it depends on the unit already facing the
        // centre here.
        SpPlTurnToPointRate(u, centre(), 1.0f);
        ApCamSet(u);
    } else {
        SpPlTurnAY(u, o.ang[1]);
    }
    // app_step and entry_done must both be zero, or SpAppearSub would resume in the middle of its
    // steps or return at once.
    u->app_step = 0;
    // 4.
    u->entry_done = 0;
    u->app_timer = 0;
    u->auto_timer = 0;
    o.speed = o.accel = 0.0f;
    u->time_rate = 0.0f;
    std::memset(o.vec, 0, sizeof o.vec);
    KX_TRACE("sp_appear_init slot %d kind %d at %.3f %.3f %.3f", u->cfg.slot, u->app_kind, double(o.pos[0]),
             double(o.pos[1]), double(o.pos[2]));
}

// Restarts near the weakest living mate, seen from that mate's camera, or at a fixed spot round
// the centre when there is none. Either way app_kind becomes 7, which makes the unit fly in.
void SpPlRestartPosSet(PlWork* u) {
    ObjWork& o = u->obj;
    const PlWork* mate = nullptr;
    s32 least = 32767;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* w = pl_work(i);
        if (w == u || !w->obj.alive || w->obj.team != o.team) continue;
        // On equal vital the later slot wins, because the comparison includes equality.
        if (w->obj.vital <= least) {
            least = w->obj.vital;
            mate = w;
        }
    }
    s32 r = Rnd() & 7;
    // Avoids the direction stored by the last restart beside a mate by taking the next one, with 7
    // wrapping to 0.
    if (r == Sys->restart_index) r = (r + 1) & 7;
    if (mate) {
        const f32 dx = mate->obj.pos[0] - centre()[0], dy = mate->obj.pos[1] - centre()[1],
                  dz = mate->obj.pos[2] - centre()[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The further the mate is from the centre, the shorter the offset from its camera: a mate
        // 200 out gives -650, one 500 out gives -350.
        const f32 local[4] = {0.0f, 0.0f, -(350.0f + (500.0f - d)), 1.0f};
        f32 m[4][4];
        std::memcpy(m, CameraWork[mate->cfg.slot % kCameraWorkCount].mtx, sizeof m);
        gPushMatrix(nullptr);
        gLoadMatrix(m);
        // r picks one of eight rolls an eighth of a turn apart, and the fixed tilt after it moves
        // the point off the camera's axis. The turns act on a copy, so the mate's camera matrix is
        // untouched.
        gRotateAZ(r * 0x2000);
        gRotateAX(0x1400);
        gCalcPoint(local, o.pos);
        gPopMatrix(1);
        Sys->restart_index = s8(r);
    } else {
        o.pos[0] = centre()[0] + space::pl_res_pos_tbl[r][0];
        o.pos[1] = centre()[1];
        o.pos[2] = centre()[2] + space::pl_res_pos_tbl[r][1];
    }
    o.pos[3] = 1.0f;
    u->app_kind = 7;
}

void SpAppearSub(PlWork* u) {
    // Emptied before the entry_done test, so the pad is cleared even on calls after the entry has
    // finished.
    clear_entry_pad(u);
    if (u->entry_done) return;
    u->boost = kSpBoostFull;
    if (u->app_kind == 15) {
        CamModeSet(u, 1);
        u->entry_done = 1;
        return;
    }
    if (u->app_kind != 7) return;
    u->cam_mode = 9;
    u->cam_step = 0;
    u16& pad = u->pad.held;
    switch (u->app_step) {
    case 0:
        CamModeSet(u, 9);
        pad |= kUp | kJump;
        u->app_step = 1;
        break;
    // Step 0 presses jump and this step lets it go. If the unit has not reached move_kind 6 the
    // pair repeats, which gives a fresh press each time.
    case 1:
        pad |= kUp;
        if (u->move_kind == 6) {
            pad |= kJump;
            u->app_step = 2;
        } else {
            u->app_step = 0;
        }
        break;
    case 2:
        pad |= kUp | kJump;
        if (u->move_kind == 7) u->app_step = 3;
        break;
    // Steps 3 and 4 hold jump and release up on every other frame, so up is pressed anew until
    // move_kind becomes 10.
    case 3:
        pad |= kJump;
        u->app_step = 4;
        break;
    case 4:
        pad |= kUp | kJump;
        if (u->move_kind == 10) {
            avoid_clear(u);
            u->app_step = 5;
        } else {
            u->app_step = 3;
        }
        break;
    case 5:
        pad |= kUp | kJump;
        avoidance(u);
        if (space::pl_app_range_ck(u)) {
            u->app_step = 6;
            u->app_timer = 30;
            u->event_req &= 0x80;
            u->event_shown &= 0x80;
            avoid_clear(u);
        }
        break;
    // Nothing is pressed during these 30 frames. CamModeSet(u, 1) comes after the cam_mode write
    // above the switch, so it has the last word on the closing frame.
    case 6:
        if (u->app_timer) u->app_timer--;
        if (u->app_timer == 0) {
            CamModeSet(u, 1);
            u->entry_done = 1;
        }
        break;
    default: break;
    }
}

void SpAutoSub(PlWork* u) {
    if (u->act_flags & 0x3000) u->auto_pilot = 2;
    // Renewed on each call while auto_pilot is 2, including the one that ends the return, so the
    // unit comes out with the full 30.0 still to run.
    if (u->auto_pilot == 2) u->invul_time = 30.0f;
    clear_entry_pad(u);
    u->boost = kSpBoostFull;
    u->cam_mode = 9;
    u->cam_step = 0;
    u16& pad = u->pad.held;
    // The same take-off as the fly-in, but with ways back to step 1 when air_state drops to 0.
    // Step 8 does not reset auto_step, so a new return needs it set to 0 from elsewhere.
    switch (u->auto_step) {
    case 0:
        u->auto_timer = 0;
        CamModeSet(u, 9);
        ApCamSet(u);
        u->auto_step = 1;
        break;
    case 1:
        pad |= kUp | kJump;
        u->auto_step = 2;
        break;
    case 2:
        pad |= kUp;
        if (u->move_kind == 6) {
            pad |= kJump;
            u->auto_step = 3;
        } else {
            u->auto_step = 1;
        }
        break;
    case 3:
        pad |= kUp | kJump;
        if (u->move_kind == 7) u->auto_step = 4;
        else if (u->air_state == 0) u->auto_step = 1;
        break;
    case 4:
        pad |= kJump;
        u->auto_step = u->air_state == 0 ? 1 : 5;
        break;
    case 5:
        pad |= kUp | kJump;
        // Tested before move_kind, so a unit that is already back inside ends the return without
        // reaching full flight.
        if (space::pl_auto_p_range_ck(u)) {
            u->auto_step = 7;
        } else if (u->move_kind == 10) {
            avoid_clear(u);
            u->auto_step = 6;
        } else {
            u->auto_step = 4;
        }
        break;
    case 6:
        pad |= kUp | kJump;
        avoidance(u);
        if (space::pl_auto_p_range_ck(u)) u->auto_step = 7;
        else if (u->air_state == 0) u->auto_step = 1;
        break;
    case 7:
        u->auto_step = 8;
        u->event_req &= 0x80;
        u->event_shown &= 0x80;
        avoid_clear(u);
        // The wait before control comes back is 15 frames when auto_pilot is 2 and 45 otherwise.
        u->auto_timer = u->auto_pilot == 2 ? 15 : 45;
        break;
    case 8:
        if (u->auto_timer) u->auto_timer--;
        if (u->auto_timer == 0) {
            u->auto_pilot = 0;
            CamModeSet(u, 1);
            // In game_kind 4 a unit with link_cpu set does not count as human either, and its
            // pad_off is left as it was.
            const bool human = Sys2->game_kind == 4 ? !u->cfg.cpu_pilot && !u->cfg.link_cpu : !u->cfg.cpu_pilot;
            if (human) u->pad_off = 0;
            u->boost = kSpBoostFull;
        }
        break;
    default: break;
    }
}
