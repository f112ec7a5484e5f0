// Entry, restart and auto-pilot of the ground mechs: the entry set-up from the
// stage's entry tables, the restart next to the weakest teammate, the entry
// scripts and the auto-pilot that drive the pad word, and the entry register.
#include "unit/pl_floor.h"
#include "unit/pl_appear.h"

#include <cmath>
#include <cstring>

#include "battle/stage_work.h"
#include "unit/pl_gauge.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "platform/log.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "opponents/em_kx_set1st.h"
#include "world/camera.h"

// Brings ground mechs into the field and steers them back to it without a player. pl_appear_init
// loads the entry's movement values, picks a place and an app_kind and resets the steps; each call
// of PlAppearSub then advances the script of that kind until entry_done is set. PlAutoSub works
// alike with its own auto_step. The scripts steer by writing the held pad word and reacting to the
// height, move_kind and flags they find on the next call. PlAppRndPosSet fills the orders used to
// look up entry points, so it belongs before the first entry.
u8 AppRndPos[2][kAppOrders];
// The next order of each team. pl_appear_init advances it on a first entry until it reaches
// kAppOrders; after that it stays put and order 0 is used.
u8 AppRndPosPtr[2];

namespace {

constexpr s8 kGameVersus = 1;
constexpr s8 kGameCampaign = 2;
constexpr s8 kGameLink = 4;
constexpr u16 kPadForward = 0x2000, kPadBack = 0x1000, kPadLeft = 0x800, kPadRight = 0x400, kPadJump = 0x80;
constexpr s16 kBoostFull = 4000;
constexpr f32 kCentre = 968.0f;   // every ground stage centres on (968, 968)

s32 stage_no() { return Sys->stage_no >= 0 && Sys->stage_no < kAppStages ? Sys->stage_no : 0; }
const f32* centre() { return StageWork.stage_centre; }

// The Y angle from a point toward another.
s32 yaw_to(const f32* from, f32 x, f32 z) {
    // atan2 takes x first, so yaw 0 looks along +z and a point due +x gives about 0x4000. The mask
    // wraps negative results: -0x4000 becomes 0xc000.
    return s32(std::atan2(x - from[0], z - from[2]) * (65536.0f / 6.2831853f)) & 0xffff;
}

void face_point(PlWork* u, f32 x, f32 z) { u->obj.ang[1] = yaw_to(u->obj.pos, x, z); }

// The script's pad: the held word and the four words after the released one.
void script_pad_clear(PlWork* u) {
    // The helpers below only OR bits into the held word, so without this clear a button pressed in
    // one frame would stay down and the scripts could never release it.
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
}

void jump(PlWork* u) { u->pad.held |= kPadJump; }
bool landed(const PlWork* u) { return u->air_state == 0; }
f32 height_above_floor(PlWork* u) { return u->obj.pos[1] - PlGetFloorHit(&u->obj, u->obj.pos); }

// Keeps bit 0x80 alone. Clearing 0x40 also makes later calls of pl_app_cam_ck do nothing until
// something sets that bit again.
void end_shot(PlWork* u) {
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}

// Counts the entry count-down to 0, then the unit has entered.
void finish(PlWork* u) {
    // With the 30 that the scripts pass to to_step, the thirtieth call reaches 0 and sets
    // entry_done; a timer already at 0 finishes on the first call.
    if (u->app_timer > 0) u->app_timer--;
    if (u->app_timer == 0) u->entry_done = 1;
}

void to_step(PlWork* u, s32 step, s16 timer) {
    u->app_step = s8(step);
    u->app_timer = timer;
}

bool in_square(const PlWork* u, f32 lo, f32 hi) {
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    return x >= lo && x <= hi && z >= lo && z <= hi;
}

s32 weight_group(s32 type, s32 team) {
    // From type 0x15 up the table is read eight rows lower, so 0x20 uses row 0x18 and 0x2f the
    // last row, 0x27. Anything outside falls to group 0.
    const s32 row = type >= 0x15 ? type - 8 : type;
    if (row < 0 || row >= 0x28) return 0;
    const s32 g = PlWeightType[row][team & 1];
    return g < kAppGroups ? g : 0;
}

const PlAppParmRec* entry_point(s32 type, s32 team, s32 order) {
    const s32 stage = stage_no();
    // The shuffle turns the order into a column, and each weight group owns kAppOrders cells in a
    // row: group 2 with column 3 reads cell 2 * kAppOrders + 3, which holds the record's index. An
    // order out of range takes column 0 directly.
    const s32 o = order >= 0 && order < kAppOrders ? AppRndPos[team & 1][order] % kAppOrders : 0;
    return &PlAppParm[stage][PlAppType[stage][weight_group(type, team) * kAppOrders + o]];
}

// ---- the entry scripts --------------------------------------------------------------------

void script_walk_in(PlWork* u) {   // kind 0
    if (u->app_step == 0) {
        pl_app_sub0(u);
        if (pl_app_range_ck(u)) to_step(u, 1, 30);
    } else {
        end_shot(u);
        finish(u);
    }
}

// The air dash into the field shared by kinds 1 and 2 from their step
// `first`: a frame without the lever, the lever again (a double tap) until the
// air dash begins, over the margin, the landing, inside, finish.
void air_dash_in(PlWork* u, s32 first) {
    // Subtracting first lets both kinds share these steps: kind 1 enters at app_step 1 and kind 2
    // at 2, and the cases move on relative to the current step.
    switch (u->app_step - first) {
    // PlAppearSub has already emptied the pad, so doing nothing is the released frame between two
    // taps. Step 1 comes back here until move_kind is 10.
    case 0: u->app_step++; break;
    case 1:
        pl_app_sub0(u);
        u->app_step = s8(u->move_kind == 10 ? u->app_step + 1 : u->app_step - 1);
        break;
    case 2:
        jump(u);
        pl_app_sub0(u);
        if (pl_app_range_ck1(u)) u->app_step++;
        break;
    case 3:
        pl_app_cam_ck(u);
        if (landed(u)) {
            u->app_step++;
            end_shot(u);
        }
        break;
    case 4:
        if (pl_app_range_ck(u)) to_step(u, u->app_step + 1, 30);
        else pl_app_sub0(u);
        break;
    default: finish(u); break;
    }
}

void script_air_dash_in(PlWork* u) {   // kind 1
    if (u->app_step == 0) {
        jump(u);
        pl_app_sub0(u);
        u->app_step = 1;
        return;
    }
    air_dash_in(u, 1);
}

void script_border(PlWork* u) {   // kind 2
    u->entry_travel += u->obj.speed;
    switch (u->app_step) {
    case 0:
        jump(u);
        pl_app_sub0(u);
        // One eighth of the distance measured in pl_appear_init: with entry_dist 400 the jump is
        // let go once the summed speeds reach 50.
        if (u->entry_travel >= u->entry_dist * 0.125f) u->app_step = 1;
        break;
    case 1:
        pl_app_sub0(u);
        if (u->obj.vec[1] <= 0.0f) u->app_step = 2;
        break;
    default: air_dash_in(u, 2); break;
    }
}

void script_drop(PlWork* u) {   // kind 3
    switch (u->app_step) {
    case 0:
        if (height_above_floor(u) <= 150.0f) u->app_step = 1;
        break;
    case 1:
        jump(u);
        // The held jump brakes until the fall is no faster than 0.2. That same frame runs on into
        // step 2, so a unit already within 30 of the floor loses no time.
        if (u->obj.vec[1] < -0.2f) break;
        u->app_step = 2;
        [[fallthrough]];
    case 2:
        if (height_above_floor(u) <= 30.0f) {
            end_shot(u);
            u->app_step = 3;
        }
        break;
    case 3:
        if (landed(u)) to_step(u, 4, 30);
        break;
    default:
        end_shot(u);
        finish(u);
        break;
    }
}

// Both kinds alternate an empty frame and a lever frame in steps 1 and 2 until move_kind is 13. In
// step 3 kind 4 holds the jump throughout, while kind 10 presses it only on the frame it gets
// inside the field.
void script_swim(PlWork* u) {   // kinds 4 and 10
    const bool kind4 = u->app_kind == 4;
    switch (u->app_step) {
    case 0:
        pl_app_sub0(u);
        if ((u->act_flags & 0x200) && u->air_state == 2) u->app_step = 1;
        break;
    case 1: u->app_step = 2; break;
    case 2:
        pl_app_sub0(u);
        u->app_step = u->move_kind == 13 ? 3 : 1;
        break;
    case 3:
        pl_app_sub0(u);
        if (kind4) jump(u);
        if (pl_app_range_ck(u)) {
            u->app_step = 4;
            if (!kind4) jump(u);
        }
        break;
    case 4:
        pl_app_cam_ck(u);
        if (landed(u)) {
            to_step(u, 5, 30);
            end_shot(u);
        }
        break;
    default: finish(u); break;
    }
}

bool ledge_ahead(PlWork* u) { return u->obj.pos[1] - EmFloorGet(u, 50.0f) >= 20.0f; }

void script_climb(PlWork* u) {   // kind 6
    switch (u->app_step) {
    case 0:
        if (landed(u)) u->app_step = 1;
        break;
    case 1: jump(u); u->app_step = 2; break;
    case 2:
        // The press is checked a frame later: if move_kind isn't 6 the jump didn't take, and the
        // script goes back to wait for a landing and press again.
        if (u->move_kind == 6) {
            jump(u);
            u->app_step = 3;
        } else {
            u->app_step = 0;
        }
        break;
    case 3:
        jump(u);
        if (ledge_ahead(u)) to_step(u, 4, 30);
        break;
    case 4:
        // Twenty-nine frames pass with an empty pad and the thirtieth presses lever and jump. Step
        // 5 drops the lever and step 6 presses it again, a double tap with the jump held.
        if (u->app_timer > 0) u->app_timer--;
        if (u->app_timer == 0) {
            pl_app_sub0(u);
            jump(u);
            u->app_step = 5;
        }
        break;
    case 5: jump(u); u->app_step = 6; break;
    case 6:
        pl_app_sub0(u);
        jump(u);
        if (pl_app_range_ck(u)) u->app_step = 7;
        break;
    case 7:
        pl_app_cam_ck(u);
        pl_app_sub0(u);
        if (landed(u)) {
            to_step(u, 8, 30);
            end_shot(u);
        }
        break;
    default:
        end_shot(u);
        finish(u);
        break;
    }
}

void script_hop(PlWork* u) {   // kind 9
    const s8 s = u->app_step;
    // Tested before the switch, so step 7 runs in the same frame. Steps 1 and 2 are left out,
    // which lets a jump press and its check complete first.
    if ((s == 0 || (s >= 3 && s <= 6)) && pl_app_range_ck(u)) u->app_step = 7;
    switch (u->app_step) {
    case 0:
        pl_app_sub0(u);
        if (landed(u)) u->app_step = 1;
        break;
    case 1: pl_app_sub0(u); jump(u); u->app_step = 2; break;
    case 2:
        pl_app_sub0(u);
        if (u->move_kind == 6 || u->move_kind == 7) {
            jump(u);
            u->app_step = 3;
        } else {
            u->app_step = 0;
        }
        break;
    case 3:
        pl_app_sub0(u);
        jump(u);
        if (ledge_ahead(u)) to_step(u, 4, 8);
        break;
    case 4:
        pl_app_sub0(u);
        jump(u);
        if (u->app_timer > 0) u->app_timer--;
        if (u->app_timer == 0) u->app_step = 5;
        break;
    case 5:
        pl_app_sub0(u);
        if (landed(u)) to_step(u, 6, 90);
        break;
    case 6:
        pl_app_sub0(u);
        if (u->app_timer > 0) u->app_timer--;
        // If 90 frames of walking after the landing haven't reached the field, the hop starts
        // over.
        if (u->app_timer == 0) u->app_step = 0;
        break;
    case 7:
        pl_app_sub0(u);
        pl_app_cam_ck(u);
        if (landed(u)) {
            to_step(u, 8, 30);
            end_shot(u);
        }
        break;
    default:
        end_shot(u);
        finish(u);
        break;
    }
}

// The circle and rectangle pushes of one area; false when the point lies outside it.
bool push_out_of(f32* p, const PlResArea& a) {
    // A positive radius selects the circle, otherwise the corners count. A point inside moves out
    // along its own ray: centre (0, 0), radius 100 and point (30, 40) give distance 50, scale 2
    // and result (60, 80).
    if (a.radius > 0.0f) {
        const f32 dx = p[0] - a.cx, dz = p[2] - a.cz;
        const f32 d = std::sqrt(dx * dx + dz * dz);
        if (d >= a.radius) return false;
        if (d == 0.0f) {
            // A point on the centre has no direction of its own: along +x.
            p[0] = a.cx + a.radius;
            return true;
        }
        p[0] = a.cx + dx * (a.radius / d);
        p[2] = a.cz + dz * (a.radius / d);
        return true;
    }
    const f32 x0 = a.x0 <= a.x1 ? a.x0 : a.x1, x1 = a.x0 <= a.x1 ? a.x1 : a.x0;
    const f32 z0 = a.z0 <= a.z1 ? a.z0 : a.z1, z1 = a.z0 <= a.z1 ? a.z1 : a.z0;
    if (p[0] < x0 || p[0] > x1 || p[2] < z0 || p[2] > z1) return false;
    pl_res_p_ck_sub(p, a.x0, a.x1, a.z0, a.z1);
    return true;
}

}  // namespace

// ---- entry set-up -------------------------------------------------------------------------

// The entry's own movement values.
void PlApParmSet(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    u->max_air_speed = PlApMaxAirSpeed[0];
    u->max_rise_speed = PlApMaxAirSpeed[1];
    u->jump_power = PlApJumpPower[0];
    u->jump_thrust = PlApJumpPower[1];
    u->gravity = PlApJumpPower[2];
    u->land_ang = PlApLandAngle[0];
    u->land_ang2 = PlApLandAngle[1];
    u->air_slide = PlApAirFallSpeed;
    u->air_dash_speed = PlApAirDashPara[0];
    u->air_dash_accel = PlApAirDashPara[1];
    u->air_dash_time = PlApAirDashPara[2];
    std::memcpy(u->jump_ang, PlApJumpAngle, sizeof u->jump_ang);
    u->run_speed = PlApNmlRunSpeed;
    std::memcpy(u->start_run_speed, PlApStartRunSpeed, sizeof u->start_run_speed);
    u->aqua_move_speed = PlApAquaMoveSpeed;
    std::memcpy(u->start_aqua_speed, PlApStartAquaSpeed, sizeof u->start_aqua_speed);
    std::memcpy(u->roll_speed, PlApStartRollRate, sizeof u->roll_speed);
    u->boost_max = u->boost = PlApBoostData[0];
    u->boost_regen = PlApBoostData[1];
    u->boost_regen_air = PlApBoostData[2];
    u->boost_delay = PlApBoostData[3];
    for (s32 i = 0; i < 5; i++) u->boost_cost[i] = PlApBoostData[4 + i];
    // The values above are the same for every type, but these two tables are indexed by type, so a
    // unit that isn't a mech skips them and keeps what it had.
    if (unit_is_mech(type)) {
        std::memcpy(u->slow_rate, PlSlowRate[type], sizeof u->slow_rate);
        u->aqua_float_speed = PlAquafloatSpeed[type];
    }
}

void pl_appear_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // 1.
    PlApParmSet(u);
    // 2.
    u->pad_off = 1;
    // 3. The position.
    if (Sys2->game_kind == kGameCampaign) {
        PlPos1stSet(u);
    } else if (Sys->tutorial || (u->cfg.cpu_pilot && Sys2->game_kind != kGameVersus)) {
        // placed by the tutorial or by its spawner
    } else if (!u->first_app_done) {
        u->first_app_done = 1;
        const s32 team = u->cfg.team & 1;
        const s32 order = AppRndPosPtr[team] < kAppOrders ? AppRndPosPtr[team]++ : 0;
        const PlAppParmRec* e = entry_point(type, team, order);
        std::memcpy(o.pos, e->pos, sizeof o.pos);
        o.pos[3] = 1.0f;
        u->app_kind = e->kind;
        // The byte is the high half of a yaw, so 0x40 gives 0x4000. Zero means turn to the stage
        // centre, so a record can't ask for yaw 0 itself.
        if (e->facing) o.ang[1] = (e->facing * 256) & 0xffff;
        else face_point(u, centre()[0], centre()[2]);
        ApCamSet(u);
    } else {
        PlRestartPosSet(u);
        if (Sys->stage_no == 11) ApCamSet(u);
    }
    // 4.
    u->app_step = 0;
    u->entry_flags_a = u->entry_flags_b = 0;
    u->entry_done = 0;
    u->app_timer = 0;
    u->auto_timer = 0;
    // 5. The height above the floor.
    o.pos[1] += PlGetFloorHit(&o, o.pos);
    o.speed = 0.0f;
    u->time_rate = 0.0f;
    // Motion has to be cleared before the kind's start values below; done after them, it would
    // wipe the drop's fall speed of -3.5.
    std::memset(o.vec, 0, sizeof o.vec);
    // 6.
    if (u->app_kind == 2) {
        f32 d = 0.0f;
        AreaOverCheck(u, &d);
        u->entry_dist = d;
        u->entry_travel = 0.0f;
    } else if (u->app_kind == 3) {
        o.vec[1] = -3.5f;
    }
    KX_TRACE("pl_appear_init slot %d kind %d at %.3f %.3f %.3f yaw 0x%04x", u->cfg.slot, u->app_kind,
             double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[1] & 0xffff));
}

// ---- restart ----------------------------------------------------------------------------------

void PlRestartPosSet(PlWork* u) {
    ObjWork& o = u->obj;
    const PlWork* mate = nullptr;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* w = pl_work(i);
        if (w == u || w->obj.alive != 1 || w->cfg.team != u->cfg.team || !unit_exists(w->cfg.unit_type)) continue;
        // The lowest shown vitality wins, and <= lets the later slot take a tie.
        if (!mate || w->obj.vital_shown <= mate->obj.vital_shown) mate = w;
    }
    if (Sys->stage_no == 11) {
        if (mate) {
            s32 best = 0;
            f32 best_d = 0.0f;
            for (s32 k = 0; k < 8; k++) {
                const f32 dx = pl_respos_stb[k][0] - mate->obj.pos[0], dz = pl_respos_stb[k][1] - mate->obj.pos[2];
                const f32 d = dx * dx + dz * dz;
                if (k == 0 || d < best_d) {
                    best = k;
                    best_d = d;
                }
            }
            o.pos[0] = pl_respos_stb[best][0];
            o.pos[2] = pl_respos_stb[best][1];
            face_point(u, mate->obj.pos[0], mate->obj.pos[2]);
        } else {
            o.pos[0] = kCentre;
            o.pos[2] = 740.0f;
            face_point(u, centre()[0], centre()[2]);
        }
        o.pos[1] = 230.0f;
        o.pos[3] = 1.0f;
        u->app_kind = 3;
        return;
    }
    const s32 last = Sys->restart_index;
    bool placed = false;
    if (mate) {
        s32 r = Rnd() & 7;
        // Tries offsets from a random start and skips the one used last time: with last 3 and
        // start 3 the first try is 4, then 5 if 4 lies outside the field.
        for (s32 t = 0; t < 8 && !placed; t++) {
            if (r == last) r = (r + 1) & 7;
            const f32 x = mate->obj.pos[0] + pl_res_pos_tbl[r][0], z = mate->obj.pos[2] + pl_res_pos_tbl[r][1];
            if (x >= kFieldLo && x <= kFieldHi && z >= kFieldLo && z <= kFieldHi) {
                o.pos[0] = x;
                o.pos[2] = z;
                Sys->restart_index = s8(r);
                face_point(u, mate->obj.pos[0], mate->obj.pos[2]);
                placed = true;
            } else {
                r = (r + 1) & 7;
            }
        }
    }
    // Reached without a teammate or when no offset fits. restart_index keeps its value here, as
    // only a spot beside a teammate is recorded.
    if (!placed) {
        s32 r = Rnd() & 7;
        if (r == last) r = (r + 1) & 7;
        o.pos[0] = centre()[0] + pl_res_pos_tbl[r][0];
        o.pos[2] = centre()[2] + pl_res_pos_tbl[r][1];
        face_point(u, centre()[0], centre()[2]);
    }
    pl_restart_pos_ck(u);
    // pl_appear_init adds the floor height after this call, so the drop starts 400 above the
    // floor, well over the 150 at which script_drop begins to brake.
    o.pos[1] = 400.0f;
    o.pos[3] = 1.0f;
    u->app_kind = 3;
}

void pl_restart_pos_ck(PlWork* u) {
    const s32 stage = stage_no();
    const PlResAreaList& l = pl_res_area_tbl[stage];
    for (s32 i = 0; i < l.count; i++) {
        if (stage == 2 && !Sys->dome_obj) continue;   // only while the obstacle stands
        if (push_out_of(u->obj.pos, l.area[i])) return;
    }
}

void pl_res_p_ck_sub(f32* p, f32 x0, f32 x1, f32 z0, f32 z1) {
    if (x0 > x1) std::swap(x0, x1);
    if (z0 > z1) std::swap(z0, z1);
    // The point goes to the nearest side, and a tie prefers x. With x 0 to 100 and z 0 to 40, the
    // point (30, 25) is 30 from a side in x but 15 in z, so z becomes 40.
    const f32 dx1 = p[0] - x0, dx2 = x1 - p[0], dz1 = p[2] - z0, dz2 = z1 - p[2];
    const f32 dxn = dx1 <= dx2 ? dx1 : dx2, dzn = dz1 <= dz2 ? dz1 : dz2;
    if (dxn <= dzn) p[0] = dx1 <= dx2 ? x0 : x1;
    else p[2] = dz1 <= dz2 ? z0 : z1;
}

// ---- the entry frame ------------------------------------------------------------------------

void PlAppearSub(PlWork* u) {
    script_pad_clear(u);
    if (u->entry_done) return;
    u->boost = kBoostFull;
    switch (u->app_kind) {
    case 5:
    case 15:
        end_shot(u);
        u->entry_done = 1;
        break;
    case 0: script_walk_in(u); break;
    case 1: script_air_dash_in(u); break;
    case 2: script_border(u); break;
    case 3: script_drop(u); break;
    case 4:
    case 10: script_swim(u); break;
    case 6: script_climb(u); break;
    case 9: script_hop(u); break;
    default: break;   // kinds 7, 8, 11 to 14: nothing
    }
}

void pl_app_sub0(PlWork* u) {
    // Turns the direction to the centre, relative to the camera, into an eight-way lever.
    // Neighbouring ranges overlap by 0x2000: 0x0800 gives forward alone, 0x2000 forward and left,
    // 0x4000 left alone. Every angle sets at least one bit.
    const s32 d = (yaw_to(u->obj.pos, centre()[0], centre()[2]) - u->cam_yaw) & 0xffff;
    u16 bits = 0;
    if (d <= 0x3000 || d >= 0xd000) bits |= kPadForward;
    if (d >= 0x5000 && d <= 0xb000) bits |= kPadBack;
    if (d >= 0x1000 && d <= 0x7000) bits |= kPadLeft;
    if (d >= 0x9000 && d <= 0xf000) bits |= kPadRight;
    u->pad.held |= bits;
}
void pl_auto_p_sub(PlWork* u) { pl_app_sub0(u); }

s32 pl_app_range_ck(const PlWork* u) { return in_square(u, kFieldLo, kFieldHi) ? 1 : 0; }
s32 pl_auto_p_range_ck(const PlWork* u) { return pl_app_range_ck(u); }
s32 pl_app_range_ck1(const PlWork* u) { return in_square(u, kMarginLo, kMarginHi) ? 1 : 0; }

void pl_app_cam_ck(PlWork* u) {
    if ((u->event_req & 0x40) && height_above_floor(u) <= 30.0f) end_shot(u);
}

// ---- the auto-pilot -------------------------------------------------------------------------

void PlAutoSub(PlWork* u) {
    ObjWork& o = u->obj;
    // Either flag switches to mode 2, which lasts until step 6 clears it. Meanwhile invul_time is
    // put back to 30 on each call, and the wait after landing is 15 instead of 45.
    if (u->act_flags & 0x3000) u->auto_pilot = 2;
    if (u->auto_pilot == 2) u->invul_time = 30.0f;
    script_pad_clear(u);
    u->boost = kBoostFull;
    const s8 s = u->auto_step;
    // Shared exits of these steps. Being inside the field wins over having landed outside it, and
    // the switch below runs the new step in the same call. A count left by step 7 or 8 is cleared
    // because step 1 counts up from it.
    if (s == 2 || s == 3 || s == 4 || s == 7 || s == 8) {
        s8 to = s;
        if (pl_auto_p_range_ck(u)) to = 5;
        else if (landed(u)) to = 1;
        if (to != s) {
            u->auto_step = to;
            if (s == 7 || s == 8) u->auto_timer = 0;
        }
    }
    switch (u->auto_step) {
    case 0:
        if (u->act_flags & 0x8) {
            u->auto_step = 2;
            jump(u);
        } else {
            u->auto_step = 1;
        }
        ApCamSet(u);
        u->auto_timer = 0;
        break;
    case 1:
        pl_auto_p_sub(u);
        if (pl_auto_p_range_ck(u)) {
            u->auto_step = 5;
        } else if (u->act_flags & 0x8) {
            u->auto_step = 2;
            jump(u);
        } else if (u->act_flags & 0x4) {
            // Presses the jump on odd counts only, 1 pressed, 2 released, 3 pressed, so that each
            // press is a new one.
            if (++u->auto_timer & 1) jump(u);
        }
        break;
    case 2: {
        pl_auto_p_sub(u);
        jump(u);
        f32 top = 0.0f;
        if (StageCeilCheck(&top, o.pos[1] + u->unit_height + 2.0f) || height_above_floor(u) >= 40.0f) {
            u->auto_step = 3;
        } else if (u->move_kind == 14) {
            u->auto_step = 4;
            u->auto_timer = 0;
        }
        break;
    }
    case 3:
        jump(u);
        if (u->act_flags & 0x40) {
            pl_auto_p_sub(u);
            if (o.contact & 0x80) {
                u->auto_step = 7;
                u->auto_timer = 12;
            }
        } else if (u->move_kind == 14) {
            u->auto_step = 4;
            u->auto_timer = 0;
        } else if (Sys->game_frames & 1) {
            // The pad is cleared on each call, so steering on odd frames alone pulses the lever
            // instead of holding it.
            pl_auto_p_sub(u);
        }
        break;
    case 4:
        if (u->auto_timer > 0) {
            u->auto_timer--;
        } else if (o.contact & 0x03) {
            // Contact leaves the pad empty for four frames: this one and the three that count the
            // timer down.
            u->auto_timer = 3;
        } else {
            jump(u);
            pl_auto_p_sub(u);
        }
        break;
    case 5:
        if (height_above_floor(u) <= 30.0f) end_shot(u);
        if (landed(u)) {
            u->auto_step = 6;
            u->auto_timer = s16(u->auto_pilot == 2 ? 15 : 45);
        }
        break;
    case 6:
        if (u->auto_timer > 0) u->auto_timer--;
        if (u->auto_timer == 0) {
            u->auto_pilot = 0;
            end_shot(u);
            // Control goes back to the pad only for a unit with a player: CPU pilots, and link_cpu
            // units in a link game, leave pad_off as it is.
            if (!u->cfg.cpu_pilot && !(Sys2->game_kind == kGameLink && u->cfg.link_cpu)) u->pad_off = 0;
            u->boost = kBoostFull;
            KX_TRACE("auto-pilot slot %d ends", u->cfg.slot);
        }
        break;
    case 7:
        // Twelve frames without input follow the contact, then step 8 holds lever and jump for 90
        // before going back to step 1.
        if (u->auto_timer > 0) u->auto_timer--;
        if (u->auto_timer == 0) {
            u->auto_step = 8;
            u->auto_timer = 90;
        }
        break;
    case 8:
        pl_auto_p_sub(u);
        if (u->auto_timer == 0) {
            u->auto_step = 1;
        } else {
            jump(u);
            u->auto_timer--;
        }
        break;
    default: break;
    }
}

// ---- the entry register -----------------------------------------------------------------------

void PlKxAppSet(s32 slot, s32 order) {
    if (slot < 0 || slot >= kPlayerWorkCount || slot >= kAppDemoEntries) return;
    const PlWork* u = pl_work(slot);
    AppDemoEntry& a = AppDemoWork[slot];
    a.present = 1;
    a.unit_type = u->cfg.unit_type;
    a.side = u->cfg.team;
    a.variant = u->cfg.variant;
    a.uncounted = a.cpu = 0;
    const bool local_side = u->cfg.team == u8(Sys2->pl_side[Sys2->local_slot & 3]);
    // Counts are kept per side, cells 0 and 2 for the local player's side and 1 and 3 for the
    // other, and both orders are the values before the increment.
    a.order_side = Sys->app_count[local_side ? 0 : 1]++;
    a.order_mech = Sys->app_count[local_side ? 2 : 3]++;
    const PlAppParmRec* e = entry_point(u->cfg.unit_type, u->cfg.team, order);
    f32 x = e->pos[0], z = e->pos[2];
    // Onto the square 505 to 1431 along the line through the centre.
    if (x == kCentre) x = 980.0f;
    // A coordinate level with the centre is moved by 12 so that the line gets a usable slope: dx
    // is a divisor here, and m is one further down.
    if (z == kCentre) z = 980.0f;
    f32 dx = x - kCentre;
    if (dx == 0.0f) dx = 0.0001f;
    f32 m = (z - kCentre) / dx;
    if (m == 0.0f) m = 0.0001f;
    const f32 b = z - m * x;
    // Slides the point along its line to the centre. For (68, 368), taken as left of the field, m
    // is 2/3 and b about 322.7, so x becomes 505 and z about 659.3. The z test comes second and
    // catches lines still outside after the x step.
    if (x < kFieldLo) {
        x = 505.0f;
        z = 505.0f * m + b;
    } else if (x > kFieldHi) {
        x = 1431.0f;
        z = 1431.0f * m + b;
    }
    if (z < kFieldLo) {
        z = 505.0f;
        x = (505.0f - b) / m;
    } else if (z > kFieldHi) {
        z = 1431.0f;
        x = (1431.0f - b) / m;
    }
    a.pos[0] = x;
    a.pos[1] = e->pos[1];
    a.pos[2] = z;
    a.pos[3] = 1.0f;
    KX_TRACE("PlKxAppSet slot %d order %d at %.3f %.3f", slot, order, double(x), double(z));
}

void PlAppRndPosSet() {
    // Both teams copy the same row, so a given order leads both to the same column, and both start
    // again from order 0.
    const u8* row = pl_app_rnd_tbl[Sys->entry_order & 7];
    for (s32 team = 0; team < 2; team++) {
        AppRndPosPtr[team] = 0;
        std::memcpy(AppRndPos[team], row, kAppOrders);
    }
    KX_TRACE("PlAppRndPosSet row %d", Sys->entry_order & 7);
}
