// Brontar kind 0x22's detachable parts (family 0x12, space `Shl20Set`).
#include "weapons/shells/parts.h"

#include <cmath>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_homing.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/pod_util.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"

// Carries four parts, each a record of its own, through docked, firing, deployed and returning
// modes. The link to the Brontar is a command byte in Ma22Parts: the high nibble picks the mode,
// the low nibble asks for fire, and the part rewrites the byte after a shot or a return.
// shl12_main decodes it and calls the mode's handler, which places the part and has shl12_make_mat
// build the matrix; the return has its own stages in step2. A deployed ground part keeps its
// attitude as angles on the bone, a space part in orient itself. A record outlives a burst unless
// the Brontar's death is final.
const s32 shl12_mat_type[kParts] = {1, 1, 2, 3};
const f32 shl12_ofs[kParts][4] = {{0.0f, 23.9946f, -1.9674f, 1.0f},
                                  {0.0f, -19.2008f, -1.9674f, 1.0f},
                                  {19.1259f, -12.2873f, 5.5913f, 1.0f},
                                  {-19.1259f, -12.2873f, 5.5913f, 1.0f}};
// Parts 0 and 1 fire this number and the next, 34 with 35 and 36 with 37, which is why the table
// skips those; parts 2 and 3 fire one each.
const s32 shl12_shl_no[kParts] = {34, 36, 38, 39};
// The first row whose distance is below the actual one gives the speed, so the rows must run from
// far to near. At 100.0 the rows 600.0, 300.0 and 150.0 fail and 82.0 gives 4.6.
const PartBand shl12_area[8] = {{600.0f, 6.0f}, {300.0f, 5.6f}, {150.0f, 5.2f}, {82.0f, 4.6f},
                                {62.5f, 3.9f},  {52.0f, 3.3f},  {22.0f, 2.7f},  {0.0f, 2.7f}};
const f32 shl12_die_vec[4][4] = {
    {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, -1.0f, 0.0f}};

Ma22Parts* ma22_parts(PlWork* b) { return type_area_of<Ma22Parts>(b); }

namespace {

using namespace podutil;

constexpr u8 kNone = 0xff;
constexpr s16 kVital = 100;
constexpr s32 kPartList = 0x29;
constexpr u8 kPartTargetMask = 0xe0;
constexpr f32 kStartSpeed = 1.826f, kAccel = 0.4325f, kMaxStraight = 5.4f;

// Both kinds carry kPartFamily as their number, so the move function is the mark. shl12_move and
// shl20_move must stay two functions although their bodies are alike.
bool is_space(const ObjWork* w) { return w->move == shl20_move; }
PlWork* brontar_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->root); }
s32 index_of(const ObjWork* w) { return w->type & 3; }
s32 yaw16(const PlWork* b) { return b->obj.ang[1] & 0xffff; }
void trace_part(ObjWork* w, const char* what) {
    KX_TRACE("part slot %d part %d %s", brontar_of(w)->cfg.slot, index_of(w), what);
}

// The attachment point P: the bone matrix moved by the part's offset.
void attach_matrix(ObjWork* w, PlWork* b, f32 (*out)[4]) {
    gPushMatrix(b->parts_mtx[shl12_mat_type[index_of(w)]]);
    gTranslateV(shl12_ofs[index_of(w)]);
    gGetMatrix(out);
    gPopMatrix(1);
}

// Kind 0 fixes the part to its bone and overwrites pos and orient. Kinds 1 and 2 keep both and
// just compose mtx, kind 2 with the offset added. The kind is stored because part_trans builds the
// matrix again.
void shl12_make_mat(ObjWork* w, PlWork* b, s8 kind) {
    PartWork* f = part_of(w);
    f->matrix_kind = kind;
    switch (kind) {
        case 0:
            attach_matrix(w, b, f->orient);
            copy4(w->pos, f->orient[3]);
            std::memcpy(w->mtx, f->orient, sizeof w->mtx);
            break;
        case 1:
        case 2:
            std::memcpy(w->mtx, f->orient, sizeof w->mtx);
            for (int j = 0; j < 3; j++) w->mtx[3][j] = w->pos[j] + (kind == 2 ? f->offset[j] : 0.0f);
            w->mtx[3][3] = 1.0f;
            break;
        default: break;
    }
}

void draw_request(ObjWork* w, PlWork* b) { w->trans_req = (!b->hidden && b->part_bits) ? 1 : 0; }

void fire(ObjWork* w, PlWork* b) {
    const s32 n = shl12_shl_no[index_of(w)];
    s32 fired = 0;
    // PlWeaponCheck is asked for each shot, so parts 0 and 1 may get the first out and not the
    // second. Two shots still make one sound.
    if (PlWeaponCheck(b, 0)) {
        Shl01Set(w, n);
        fired++;
    }
    if (index_of(w) < 2 && PlWeaponCheck(b, 0)) {
        Shl01Set(w, n + 1);
        fired++;
    }
    if (fired) CpSnd_sh_vo(w, 1);
    KX_TRACE("part slot %d part %d fires %d", b->cfg.slot, index_of(w), fired);
}

// The orientation of modes 2 and 3: the bone turned by the yaw offset less
// the Brontar's yaw, then by the part angles Y and X.
void deployed_orient(ObjWork* w, PlWork* b) {
    // yaw_offset holds the Brontar's yaw at deployment, so the difference cancels its later
    // turning. Deployed at 0x1000 with the Brontar now at 0x3000, the part is turned back by
    // 0x2000 and keeps its heading.
    PartWork* f = part_of(w);
    gPushMatrix(b->parts_mtx[shl12_mat_type[index_of(w)]]);
    gRotateAY(f->yaw_offset - yaw16(b));
    gRotateAY(f->ang_y);
    gRotateAX(f->ang_x);
    gGetMatrix(f->orient);
    gPopMatrix(1);
    f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
    f->orient[3][3] = 1.0f;
}

// The aiming rule: the angles accumulate the turn toward the point.
s32 shl12_rotateV(ObjWork* w, const f32* point, s32 max_step) {
    // On the ground the turn goes into ang_y and ang_x and not into orient, so it shows when
    // deployed_orient next runs. For p of (0, 1, 1) the pitch is -0x2000; max_step 0x200 cuts it
    // to -0x200, and 0 comes back.
    PartWork* f = part_of(w);
    if (is_space(w)) {
        constexpr f32 z[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        return turn_orient_to(f->orient, w->pos, point, z, max_step);
    }
    f32 frame[4][4];
    std::memcpy(frame, f->orient, sizeof frame);
    copy4(frame[3], w->pos);
    frame[3][3] = 1.0f;
    f32 p[4];
    CalcLocalPoint(frame, point, p);
    s32 a = turn16(gArcTan2(p[0], p[2]));
    s32 c = -turn16(gArcTan2(p[1], std::sqrt(p[0] * p[0] + p[2] * p[2])));
    s32 done = 1;
    if (a > max_step || a < -max_step) a = a > 0 ? max_step : -max_step, done = 0;
    if (c > max_step || c < -max_step) c = c > 0 ? max_step : -max_step, done = 0;
    f->ang_y += a;
    f->ang_x += c;
    return done;
}

void shl12_move_speed(ObjWork* w, const f32* point) {
    w->speed = band_speed_step(w, point, shl12_area, 2.7f, 22.0f, kAccel);
}

// Truncation toward zero brings the angles to 0 exactly: 16 goes to 15, and at the end 1 to 0.
void decay(PartWork* f) {
    f->ang_x = s32(f32(f->ang_x) * 0.94f);
    f->ang_y = s32(f32(f->ang_y) * 0.94f);
}
// turn16 takes the difference the short way round. With k at 16.0 a difference of 0x1000 shrinks
// by 0x100, but one below 16 no longer moves; the falling k of stage 3 removes that rest.
void yaw_ease(PartWork* f, PlWork* b, f32 k) {
    f->yaw_offset -= s32(f32(turn16(f->yaw_offset - yaw16(b))) / k);
}

void dock(ObjWork* w, PlWork* b) {
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->step2 = 0;
    // Clearing the command ends the return: next frame shl12_main decodes mode 0 and the part is
    // fixed to its bone again.
    ma22_parts(b)->command[index_of(w)] = 0;
    trace_part(w, "docks");
}

// ---- mode 3 stages ------------------------------------------------------------------------------

void shl12_main03_00(ObjWork* w, PlWork* b, const f32* p) {
    PartWork* f = part_of(w);
    w->step2 = 1;
    w->speed = kStartSpeed;
    w->accel = kAccel;
    f->step_timer = 20.0f;
    f->homing_frames = 0;
    if (!is_space(w)) {
        decay(f);
        yaw_ease(f, b, 16.0f);
    }
    // A part that is practically at the point docks here, before unit_to would have to draw a
    // direction from almost no length.
    if (dist3(w->pos, p) < 0.001f) {
        if (is_space(w)) copy4(w->pos, p);
        dock(w, b);
        return;
    }
    unit_to(w->pos, p, f->dir);
    if (is_space(w))
        for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j];
}

// In space this stage is the homing itself, turning by at most 0x800 a frame until P is less than
// one step away or the frame bound is met. On the ground it is a straight run of 20 frames along
// dir, and the homing follows in stage 2.
void shl12_main03_01(ObjWork* w, PlWork* b, const f32* p) {
    PartWork* f = part_of(w);
    if (is_space(w)) {
        // Homing on the speed field, the velocity a unit vector.
        f32 d[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
        f32 t[4];
        unit_to(w->pos, p, t);
        VectorTurnToVectorAng(d, t, 0x800);
        const f32 dist = dist3(w->pos, p);
        f32 band = 2.7f;
        for (const PartBand& r : shl12_area)
            if (r.dist < dist) {
                band = r.speed;
                break;
            }
        if (dist <= 22.0f) band = 2.7f;
        // Takes the band speed once it is within one kAccel, so the speed does not swing about it.
        // From 1.826 toward 4.6 six steps give 4.421 and the seventh sets 4.6.
        w->speed = std::fabs(band - w->speed) <= kAccel ? band : w->speed + (w->speed < band ? kAccel : -kAccel);
        for (int j = 0; j < 3; j++) {
            w->vec[j] = d[j];
            w->pos[j] += d[j] * w->speed;
        }
        if (++f->homing_frames >= kPartHomingBound || dist3(w->pos, p) < w->speed) {
            w->step2 = 2;
            f->step_timer = 16.0f;
        }
        return;
    }
    w->speed += w->accel;
    // From 1.826 the speed meets this limit on the ninth frame.
    if (w->speed > kMaxStraight) w->speed = kMaxStraight;
    decay(f);
    yaw_ease(f, b, 16.0f);
    for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * w->speed;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    f->step_timer -= 1.0f;
    if (f->step_timer <= 0.0f) w->step2 = 2;
}

void shl12_main03_02(ObjWork* w, PlWork* b, const f32* p) {
    PartWork* f = part_of(w);
    if (is_space(w)) {
        f->step_timer -= 1.0f;
        // Tested before the division below, which needs step_timer above 0. The last frame puts
        // the part exactly on P.
        if (f->step_timer <= 0.0f) {
            copy4(w->pos, p);
            dock(w, b);
            return;
        }
        f32 d[4];
        unit_to(p, w->pos, d);
        const f32 k = dist3(w->pos, p) / f->step_timer;
        for (int j = 0; j < 3; j++) w->pos[j] = p[j] + d[j] * k;
        return;
    }
    decay(f);
    yaw_ease(f, b, 16.0f);
    shl12_move_speed(w, p);
    HomingSub(w, p, 0x800);
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    const f32 dist = dist3(w->pos, p);
    // Within 4.0 the part goes over to the timed approach of stage 3. The frame bound forces the
    // same change, so a part that keeps circling P still gets home.
    if (dist < 4.0f || ++f->homing_frames >= kPartHomingBound) {
        if (dist >= 4.0f) trace_part(w, "homing bound reached");
        w->step2 = 3;
        f->step_timer = 16.0f;
        unit_to(w->pos, p, f->dir);
        w->speed = dist / 16.0f;
        yaw_ease(f, b, 16.0f);
    }
}

void shl12_main03_03(ObjWork* w, PlWork* b, const f32* p) {
    PartWork* f = part_of(w);
    for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * w->speed;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    f->step_timer -= 1.0f;
    if (f->step_timer <= 0.0f) {
        dock(w, b);
        return;
    }
    unit_to(w->pos, p, f->dir);
    // Shares the remaining distance out again over the frames left, so the part arrives on time
    // although P moves. With 3.2 to go at 0.2, one move leaves 3.0 for 15 frames, again 0.2; with
    // one frame left the speed is the whole distance.
    w->speed = dist3(w->pos, p) / f->step_timer;
    yaw_ease(f, b, f->step_timer);
}

using StageFn = void (*)(ObjWork*, PlWork*, const f32*);
constexpr StageFn shl12_main03_jmp[4] = {shl12_main03_00, shl12_main03_01, shl12_main03_02, shl12_main03_03};

// ---- modes ----------------------------------------------------------------------------------------

void shl12_main00(ObjWork* w, PlWork* b) {
    shl12_make_mat(w, b, 0);
    draw_request(w, b);
}

void shl12_main01(ObjWork* w, PlWork* b) {
    MasterToWork(&b->obj, w);
    fire(w, b);
    // The mode lasts one frame, since the command falls back to docked. The bone is not read here,
    // so the matrix below uses pos and orient as earlier frames left them.
    ma22_parts(b)->command[index_of(w)] = 0;
    shl12_make_mat(w, b, 1);
    draw_request(w, b);
}

void shl12_main03(ObjWork* w, PlWork* b);

void shl12_main02(ObjWork* w, PlWork* b) {
    PartWork* f = part_of(w);
    // step2 marks the first frame of the mode, when a ground part takes the Brontar's yaw as its
    // reference. Doing this every frame would make the part turn with the Brontar.
    if (w->step2 == 0) {
        w->step2 = 1;
        if (!is_space(w)) {
            f->ang_x = f->ang_y = 0;
            f->yaw_offset = yaw16(b);
        }
    }
    if (w->hit_result) {
        Ma22Parts* m = ma22_parts(b);
        m->command[index_of(w)] = 0x30;
        // Set together with the command, so that shl12_main sees no change of mode next frame and
        // does not throw the return back to stage 0.
        f->mode = 3;
        w->step = 0;
        w->step2 = 0;
        w->target = nullptr;
        f->offset[0] = f->offset[1] = f->offset[2] = 0.0f;
        trace_part(w, "is hit and returns");
        shl12_main03(w, b);
        return;
    }
    // orient has to be rebuilt first, because shl12_rotateV measures the remaining turn against
    // it.
    if (!is_space(w)) deployed_orient(w, b);
    MasterToWork(&b->obj, w);
    shl12_rotateV(w, b->search_pos, 0x200);
    PlShellDangerSet(w);
    if (f->fire) {
        fire(w, b);
        // 0x20 keeps the part deployed and drops the fire nibble, so one command gives one volley.
        ma22_parts(b)->command[index_of(w)] = 0x20;
    }
    shl12_make_mat(w, b, 1);
    draw_request(w, b);
}

void shl12_main03(ObjWork* w, PlWork* b) {
    PartWork* f = part_of(w);
    if (is_space(w)) {
        CalcMidMatrix(b->parts_mtx[shl12_mat_type[index_of(w)]], f->orient, f->orient, 0.2f);
        // The bone's matrix carries a position in row 3, which the mix brings into orient; the
        // reset leaves a pure rotation.
        f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
        f->orient[3][3] = 1.0f;
    } else {
        deployed_orient(w, b);
    }
    f32 m[4][4];
    // P is taken from the bone anew each frame, so the stages follow a point that moves with the
    // Brontar.
    attach_matrix(w, b, m);
    if (w->step2 < 4) shl12_main03_jmp[w->step2](w, b, m[3]);
    shl12_make_mat(w, b, 2);
    draw_request(w, b);
}

using ModeFn = void (*)(ObjWork*, PlWork*);
constexpr ModeFn shl12_main_jmp[4] = {shl12_main00, shl12_main01, shl12_main02, shl12_main03};

// ---- phases -------------------------------------------------------------------------------------

void shl12_init(ObjWork* w) {
    PlWork* b = brontar_of(w);
    if (b->obj.phase >= PHASE_DIE) {
        // While the Brontar is dying the part stays in PHASE_INIT and looks again next frame,
        // unless the death is final.
        if (b->final_death) w->phase = PHASE_DIE;
        else w->phase = PHASE_INIT, w->step = 0, w->step2 = 0;
        return;
    }
    PartWork* f = part_of(w);
    Ma22Parts* m = ma22_parts(b);
    w->phase = PHASE_MAIN;
    w->vital = w->vital_back = kVital;
    m->state[index_of(w)] = 1;
    m->command[index_of(w)] = 0;
    f->mode = f->fire = 0;
    PlHitSet(w, 0, kPartList);
    // The target mask of the remote and orbiting pods: without one no
    // attack shape ever meets the part's shapes, and it could be neither hit
    // home nor shot off.
    w->defence_mask = kPartTargetMask;
    shl12_make_mat(w, b, 0);
    trace_part(w, "attached");
}

void shl12_main(ObjWork* w) {
    PlWork* b = brontar_of(w);
    PartWork* f = part_of(w);
    // A part dies at a vital of 0 or less.
    if (b->obj.phase >= PHASE_DIE || w->vital <= 0) {
        w->phase = PHASE_DIE;
        // step has to be 0 here, because shl12_term takes it as the sign that the burst is still
        // to come.
        w->step = 0;
        w->step2 = 0;
        return;
    }
    const u8 cmd = ma22_parts(b)->command[index_of(w)];
    f->prev_mode = f->mode;
    f->prev_fire = f->fire;
    // 0x21 gives mode 2 with fire 1. A changed mode starts from step2 0, which the handlers rely
    // on for their first frame.
    f->mode = u8(cmd >> 4);
    f->fire = u8(cmd & 0x0f);
    if (f->mode != f->prev_mode) {
        w->step = 0;
        w->step2 = 0;
        w->target = nullptr;
        f->offset[0] = f->offset[1] = f->offset[2] = 0.0f;
    }
    // Modes 4 to 15 have no handler, and the part then keeps its last place and matrix.
    if (f->mode < 4) shl12_main_jmp[f->mode](w, b);
}

void shl12_term(ObjWork* w) {
    PlWork* b = brontar_of(w);
    // The burst happens once; the record then waits until the Brontar reaches PHASE_ERASE and is
    // either used again from PHASE_INIT or given up.
    if (w->step == 0) {
        w->step = 1;
        w->trans_req = 0;
        Ma22Parts* m = ma22_parts(b);
        m->state[index_of(w)] = kNone;
        m->command[index_of(w)] = 0;
        // The burst frees the part's shapes (a restart registers them anew).
        PushHitWork(w);
        PlBombSet(w->pos);
        for (const auto& d : shl12_die_vec) BreakPartsSet(w, d);
        trace_part(w, "bursts");
    }
    if (b->obj.phase == PHASE_ERASE) {
        if (b->final_death) w->phase = PHASE_ERASE;
        else w->phase = PHASE_INIT;
    }
}

void shl12_over(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

constexpr ObjFunc shl12_move_jmp[4] = {shl12_init, shl12_main, shl12_term, shl12_over};

void part_move(ObjWork* w) {
    if (!w->root) return;
    if (w->phase < 4) shl12_move_jmp[w->phase](w);
}

void part_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    PlWork* b = brontar_of(w);
    // Built again for drawing, so that a docked part takes the bone as it stands now and not as it
    // stood during the move.
    shl12_make_mat(w, b, part_of(w)->matrix_kind);
    gLoadMatrix(w->mtx);
    const MdlPartRecord* r = ee_as<MdlPartRecord>(w->mdl_part);
    if (is_space(w)) gObjPutUseViewMatrix(r);
    else gPPartsPutUseViewMatrix(part_of(w)->matrix_kind == 0 ? b : nullptr, r);
}

ObjWork* take(PlWork* b, s32 part, ObjFunc move, ObjFunc trans, const char* name) {
    // A number out of range takes no record. index_of would otherwise fold it onto another part, 5
    // becoming part 1.
    ObjWork* w = (part >= 0 && part < kParts) ? PulWork(1, kShellList, 1) : nullptr;
    KX_TRACE("%s slot %d part %d %s", name, b->cfg.slot, part, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive = 1;
    w->kind = OBJ_SHELL;
    w->number = kPartFamily;
    w->type = u8(part);
    w->param[0] = 0;
    w->owner = &b->obj;
    w->parent = &b->obj;
    w->move = move;
    w->trans = trans;
    if (b->obj.mdl_entry) WorkModelSet(w, ee_ptr(b->obj.mdl_entry), 1, part);
    MasterToWork(&b->obj, w);
    *part_of(w) = PartWork{};
    return w;
}

}  // namespace

ObjWork* Shl12Set(PlWork* b, s32 part) {
    if (Sys->space_stage) return Shl20Set(b, part);
    return take(b, part, shl12_move, shl12_trans, "Shl12Set");
}
ObjWork* Shl20Set(PlWork* b, s32 part) { return take(b, part, shl20_move, shl20_trans, "Shl20Set"); }
void shl12_move(ObjWork* w) { part_move(w); }
void shl20_move(ObjWork* w) { part_move(w); }
void shl12_trans(ObjWork* w) { part_trans(w); }
void shl20_trans(ObjWork* w) { part_trans(w); }

bool part_trace_line(const ObjWork* w) {
    // May be handed records of other families: false means that nothing was written.
    if (w->number != kPartFamily) return false;
    const PartWork* f = part_of(w);
    KX_TRACE("  part %u phase %u mode %u stage %u pos %.2f %.2f %.2f spd %.3f ang %d %d yaw %d st %.1f vit %d",
             w->type, w->phase, f->mode, w->step2, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
             double(w->speed), f->ang_x, f->ang_y, f->yaw_offset, double(f->step_timer), w->vital);
    return true;
}
