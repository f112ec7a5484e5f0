// The space backdrop 0x1a of stages 12 to 16 (Efct1aSet): dust motes that sit
// still in the space just in front of each view's camera (two pools of 20 in
// StageWork, new motes ahead as the camera moves, those left behind dropped),
// and the stage's sun, a disc at a fixed offset from the followed unit with a
// glare over the view when it is near the screen centre and not hidden. Both
// records do their work in their draw routines, once per drawn view.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/stage_work.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_pool.h"
#include "weapons/effects/space_backdrop.h"
#include "weapons/effects/stage_efct.h"
#include "weapons/effects/stage_strips.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "world/hit_push.h"
#include "world/work.h"

// The lowest n bits of a random number in reverse order: bit 0 goes to bit n - 1. With n = 8, a
// low byte of 0x01 gives 0x80 and 0x03 gives 0xc0.
u16 rev_random(s32 n) {
    const u16 r = Random();
    u16 out = 0;
    for (s32 i = 0; i < n && i < 16; i++)
        if (r & (1u << i)) out |= u16(1u << (n - 1 - i));
    return out;
}

namespace {

constexpr u8 kSunList = 6;
// The GS lists the glare brackets itself with (console copies, written each draw).
constexpr u32 kGlareDepthOn = EE_GS_FIXED_LISTS + 0x100;
constexpr u32 kGlareDepthOff = EE_GS_FIXED_LISTS + 0x110;
// The glare strip and the two lists around it are queued at this same depth, so that the depth
// settings apply to the strip.
constexpr u16 kGlareDepth = 0x1fff;

// Row is the stage number less 12. The X, Y and Z are an offset from the followed unit, not a
// world position.
constexpr f32 efct1a_pos_tbl[5][4] = {
    {0, 9400, 0, 1}, {7315, -3060, 4486, 1}, {0, 0, -15254, 1}, {-6652, 0, 6652, 1}, {-9408, 0, 0, 1},
};
constexpr s32 vram_data_no[5] = {0, 0, 0, 1, 1};
constexpr f32 star_size[2] = {0.78f, 0.78f};
constexpr f32 star_center[2] = {0.39f, 0.39f};
constexpr u16 star_uv[4] = {8, 108, 24, 125};

// An index past the tables falls back to row 0, so the lookups by it stay in range.
s32 space_index(const ObjWork* w) { return w->param[0] < 5 ? w->param[0] : 0; }
// Null when the stage has no texture word loaded.
VramW* space_texture(const ObjWork* w) {
    const u32 t = stage_tex_word(vram_data_no[space_index(w)]);
    return t ? ee_as<VramW>(t) : nullptr;
}

// ---- dust motes ----------------------------------------------------------------------------

struct StarDustSlot {
    // Negative while the slot is free; the draw and the count take 0 and above as in use.
    s8 state;
    u8 _1;
    // Whole world units, so place_mote drops the fraction.
    s16 x, y, z;
};
static_assert(sizeof(StarDustSlot) == sizeof StageWork.star_dust[0][0]);
using StarDustPool = StarDustSlot[20];
// The pools live in StageWork and are only viewed through this type, which is why the slot size is
// asserted above. The mask keeps the view at 0 or 1.
StarDustPool& star_pool(s32 view) { return *reinterpret_cast<StarDustPool*>(StageWork.star_dust[view & 1]); }

struct Efct1aWork {
    // For each view, the point up to which new motes have been laid. It trails the point ahead of
    // the camera by less than 3 units once dust_follow has caught up.
    f32 centre[2][4];
};
// 0 asks for a rebuild, 1 means that the pool is filled and follows the camera. The two views use
// separate fields of the one record.
u8& dust_state(ObjWork* w, s32 view) { return view ? w->step2 : w->step; }

void star_dust_init(s32 view) { efct_pool_init(star_pool(view)); }
StarDustSlot* star_dust_pull(s32 view) { return efct_pool_pull(star_pool(view)); }
void star_dust_push(StarDustSlot* s) { efct_pool_push(s); }
// Frees a mote more than 52 units from the target. As the target lies 48 ahead of the eye, a mote
// that the camera has flown past soon drops out.
s32 star_dust_sub(StarDustSlot* s, const f32* target) {
    const f32 dx = f32(s->x) - target[0], dy = f32(s->y) - target[1], dz = f32(s->z) - target[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 52.0f) {
        star_dust_push(s);
        return 0;
    }
    return 1;
}
s32 star_dust_move(s32 view, const f32* target) {
    return efct_pool_move(star_pool(view), [target](StarDustSlot* s) { return star_dust_sub(s, target); });
}

// The mote at centre + (0, 0, d) under the current matrix's turns.
void place_mote(StarDustSlot* s, const f32* centre, f32 d) {
    const f32 p[4] = {0, 0, d, 1};
    f32 q[4];
    gCalcVector(p, q);
    s->x = s16(s32(centre[0] + q[0]));
    s->y = s16(s32(centre[1] + q[1]));
    s->z = s16(s32(centre[2] + q[2]));
}

// The camera's eye + 48 along its unit forward axis.
bool dust_target(const struct CameraWork& c, f32* out) {
    f32 base[4][4];
    // False when the camera gives no matrix; both callers then return and leave pool and centre as
    // they were.
    if (GetCamBaseMat(&c, base) != 0) return false;
    for (int i = 0; i < 3; i++) out[i] = c.eye[i] + 48.0f * base[2][i];
    out[3] = 1.0f;
    return true;
}

// Fills 15 of the 20 slots, leaving 5 for the motes that dust_follow adds. The state is set only
// after the target was found, so a failed try is repeated at the next draw.
void dust_rebuild(ObjWork* w, s32 v, const struct CameraWork& c) {
    f32* centre = family_of<Efct1aWork>(w)->centre[v];
    if (!dust_target(c, centre)) return;
    dust_state(w, v) = 1;
    star_dust_init(v);
    for (int i = 0; i < 15; i++) {
        StarDustSlot* s = star_dust_pull(v);
        if (!s) break;
        const s32 az = (s32(rev_random(8)) << 8) & 0xff00;
        // The tilt covers half a turn; together with the full turn about Z that reaches every
        // direction.
        const s32 ax = (s32(rev_random(8)) << 7) & 0x7f80;
        // A whole distance below 50: a random byte of 1 gives 256 % 50 = 6.
        const f32 d = f32(((s32(Random()) & 0xff) << 8) % 50);
        gPushUnitMatrix();
        gRotateAZ(az);
        gRotateAX(ax);
        place_mote(s, centre, d);
        gPopMatrix(1);
    }
}

// Motes out of range are freed first, so their slots can be used for the new ones. The centre then
// walks towards the target 3 units at a time, one mote per step: a gap of 10 shrinks to 7, 4 and 1
// and adds three motes.
void dust_follow(ObjWork* w, s32 v, const struct CameraWork& c) {
    f32* centre = family_of<Efct1aWork>(w)->centre[v];
    f32 target[4];
    if (!dust_target(c, target)) return;
    star_dust_move(v, target);
    for (int guard = 0; guard < 20; guard++) {
        f32 d[4] = {target[0] - centre[0], target[1] - centre[1], target[2] - centre[2], 0.0f};
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 3.0f) break;
        StarDustSlot* s = star_dust_pull(v);
        // With the pool full the centre stays where it is, and the rest of the gap is made up in
        // later draws as slots come free.
        if (!s) break;
        f32 step[4];
        gScaleUnitVector(step, d, 3.0f);
        for (int i = 0; i < 3; i++) centre[i] += step[i];
        // Heading and pitch point the Z axis along the movement. The random turns after them spin
        // the mote about that axis and tilt it by less than a quarter turn (0x3fc0), so it lands
        // 50 units out on the side the camera is moving to.
        const s32 heading = gArcTan2(step[0], step[2]);
        const s32 pitch = gArcTan2(step[1], std::sqrt(step[0] * step[0] + step[2] * step[2]));
        gPushUnitMatrix();
        gRotateAY(heading);
        gRotateAX(-pitch);
        gRotateAZ((s32(rev_random(8)) << 8) & 0xff00);
        gRotateAX((s32(rev_random(8)) << 6) & 0x3fc0);
        place_mote(s, centre, 50.0f);
        gPopMatrix(1);
    }
}

void dust_draw(ObjWork* w, s32 v, const struct CameraWork& c) {
    static u32 colour[20];
    static f32 at[20][4];
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 2);
    p.texture = space_texture(w);
    efct_draw_cell(star_size, star_center, star_uv);
    StarDustPool& pool = star_pool(v);
    for (int i = 0; i < 20; i++) {
        const StarDustSlot& s = pool[i];
        if (s.state < 0) continue;
        at[i][0] = s.x, at[i][1] = s.y, at[i][2] = s.z, at[i][3] = 1.0f;
        const f32 dx = at[i][0] - c.eye[0], dy = at[i][1] - c.eye[1], dz = at[i][2] - c.eye[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d >= 100.0f) continue;
        // Full brightness up to 80 units from the eye, then a linear fade to nothing at 100: at 90
        // b is 0.5 and each colour byte is 64.
        const f32 b = d <= 80.0f ? 1.0f : (100.0f - d) / 20.0f;
        const u32 g = u32(s32(128.0f * b)) & 0xff;
        colour[i] = g | g << 8 | g << 16 | 0x80u << 24;
        p.colours = &colour[i];
        p.vertices = at[i];
        // The size grows with the distance, which offsets the shrinking by perspective.
        p.scale[0] = p.scale[1] = d / 90.0f;
        p.rotation = 0.0f;
        DrawSprite3D(&p);
    }
}

// Null when the view has no valid camera slot; both draws then return without drawing.
const struct CameraWork* camera_drawn() {
    const s8 cam = Sys->view_slot;
    return cam >= 0 && cam < kCameraWorkCount ? &CameraWork[cam] : nullptr;
}

void efct1a_trans(ObjWork* w) {
    const s32 v = Sys->view_screen == 2 ? 1 : 0;
    w->type = u8(v);
    const struct CameraWork* c = camera_drawn();
    if (!c) return;
    // Another camera in this view may be far away, so its motes are laid afresh instead of
    // following across the gap.
    if (Sys->view_slot != Sys->last_camera[v]) dust_state(w, v) = 0;
    if (dust_state(w, v) == 0) {
        if (c->state != 0) dust_rebuild(w, v, *c);
    } else if (c->state == 0) {
        dust_state(w, v) = 0;
        return;
    } else {
        dust_follow(w, v, *c);
    }
    // True straight after a rebuild as well, so new dust shows in the same draw; a rebuild that
    // failed leaves 0 and draws nothing.
    if (dust_state(w, v) == 1) dust_draw(w, v, *c);
}

// ---- sun ----------------------------------------------------------------------------------

struct SunWork {
    f32 glare[5];   // per unit slot
    s8 update;      // set by the main, cleared by the draw
};

void sun_trans(ObjWork* w) {
    SunWork* f = family_of<SunWork>(w);
    const struct CameraWork* c = camera_drawn();
    if (!c) return;
    // The glare level is kept per followed unit; a camera without a valid slot uses unit 0.
    const s32 slot = c->slot >= 0 && c->slot < kPlayerWorkCount ? c->slot : 0;
    const f32* unit = pl_work(slot)->obj.pos;
    const f32 sun[4] = {w->pos[0] + unit[0], w->pos[1] + unit[1], w->pos[2] + unit[2], 1.0f};
    f32 screen[4] = {0, 0, 0, 0};
    const bool ahead = GetScreenPos2(sun, screen, Sys->view_slot, -1.01f) == 0;
    f32 g = 0.0f;
    if (ahead) {
        const f32 r = std::sqrt(screen[0] * screen[0] + screen[1] * screen[1]);
        // Wanted glare by distance from the screen centre: full up to 0.2, none from 0.55, linear
        // between. At 0.375 it is 0.175 / 0.35 = 0.5.
        g = r >= 0.55f ? 0.0f : r <= 0.2f ? 1.0f : (0.55f - r) / 0.35f;
        // Anything hit on the line from sun to eye puts the wanted glare at zero; the level still
        // fades there in steps.
        if (CheckLine_Push(sun, c->eye, 3)) g = 0.0f;
    }
    f32& level = f->glare[slot];
    // At most one easing step for each run of the main, however often the draw is called, and none
    // while paused. A rise from 0 to 1 takes about 14 steps, a fall about 10, and neither passes
    // the wanted value.
    if (CS_Pause_Work.state == 0 && f->update) {
        if (level < g) level = level + 0.075f > g ? g : level + 0.075f;
        else if (level > g) level = level - 0.1f < g ? g : level - 0.1f;
    }
    if (ahead) {
        const s32 idx = space_index(w);
        static u32 disc_colour, glare_colour;
        static f32 disc_mtx[4][4], glare_mtx[4][4];
        DrawParamRec& p = DrawParam;
        efct_draw_begin(0, 2);
        p.texture = space_texture(w);
        std::memset(disc_mtx, 0, sizeof disc_mtx);
        disc_mtx[0][0] = disc_mtx[1][1] = disc_mtx[2][2] = disc_mtx[3][3] = 1.0f;
        // Only the unit's position goes into the matrix, so the disc moves along with the unit and
        // never comes closer.
        disc_mtx[3][0] = unit[0], disc_mtx[3][1] = unit[1], disc_mtx[3][2] = unit[2];
        // The disc dims as the glare grows: 128 without glare, 64 at full level.
        const u32 k = u32(s32(128.0f * (1.0f - 0.5f * level))) & 0xff;
        disc_colour = k | k << 8 | k << 16 | 0x80u << 24;
        p.colours = &disc_colour;
        p.matrix = disc_mtx;
        p.depth = 0;
        p.model = ee_ptr(stage_strip_addr(StageStrip(kStripSun0c + idx)));
        p.count = u16(kStageStripVertices[kStripSun0c + idx]);
        DrawOtMdlStrip(&p);
        if (level != 0.0f) {
            // Both lists are written before the first is queued by address, and the pair must stay
            // around the strip: one before it and one after.
            std::memcpy(ee_ptr(kGlareDepthOn), gs_depthtest_on_tbl, sizeof gs_depthtest_on_tbl);
            std::memcpy(ee_ptr(kGlareDepthOff), gs_depthtest_off_tbl, sizeof gs_depthtest_off_tbl);
            Ot_gs_method(kGlareDepthOn, 1, Ot_Translucent, kGlareDepth);
            f32 base[4][4];
            GetCamBaseMat(c, base);
            gPushMatrix(base);
            // Places the strip in front of the camera at the sun's screen position. The -1.01 must
            // match the depth passed to GetScreenPos2, as the screen values hold for that plane.
            gRotateAY(0x8000);
            gTranslate(screen[0], screen[1], -1.01f);
            gGetMatrix(glare_mtx);
            gPopMatrix(1);
            const u32 l = u32(s32(128.0f * level)) & 0xff;
            glare_colour = l | l << 8 | l << 16 | 0x80u << 24;
            efct_draw_begin(0, 2);
            p.texture = space_texture(w);
            p.colours = &glare_colour;
            p.matrix = glare_mtx;
            p.depth = kGlareDepth;
            p.model = ee_ptr(stage_strip_addr(kStripGlare));
            p.count = u16(kStageStripVertices[kStripGlare]);
            DrawOtMdlStrip_P(&p);
            Ot_gs_method(kGlareDepthOff, 1, Ot_Translucent, kGlareDepth);
        }
    }
    f->update = 0;
}

// ---- phases ----------------------------------------------------------------------------------

void efct1a_main(ObjWork* w) {
    // Dust and sun share this main; the kind tells them apart, and only the sun's family area
    // holds a SunWork.
    if (w->kind == OBJ_PANEL) family_of<SunWork>(w)->update = 1;
    w->trans_req = 1;
}

void efct1a_init(ObjWork* w) {
    w->phase++;
    if (w->kind == OBJ_PANEL) {
        SunWork* f = family_of<SunWork>(w);
        for (f32& g : f->glare) g = 0.0f;
        f->update = 1;
    } else if (Sys->space_stage) {
        // State 0 makes the first draw of each view lay its motes, once that view's camera is
        // known.
        w->step = w->step2 = 0;
        star_dust_init(0);
        star_dust_init(1);
    }
}

constexpr ObjFunc efct1a_jmp_tbl[4] = {efct1a_init, efct1a_main, efct_die, efct_erase};

}  // namespace

void efct1a_move(ObjWork* w) { efct_phase(w, efct1a_jmp_tbl); }

void Efct1aSet() {
    const s32 stage = Sys->stage_no;
    // Also keeps idx within 0 to 4, the rows of the tables above.
    if (stage < 12 || stage > 16) return;
    const u8 idx = u8(stage - 12);
    if (ObjWork* w = efct_take(kEfct1a, 0, efct1a_move, efct1a_trans)) w->param[0] = idx;
    // The sun: a backdrop record (kind 22) at the head of list 6, under the same number.
    if (ObjWork* w = PulWork(0, kSunList, 0)) {
        w->alive++;
        w->kind = OBJ_PANEL;
        w->number = efct_number_tbl[kEfct1a].number;
        w->type = 0;
        // The sun runs through the same phases as the dust, but has its own draw. The two records
        // are taken separately, so one can exist without the other.
        w->move = efct1a_move;
        w->trans = sun_trans;
        w->param[0] = idx;
        std::memcpy(w->pos, efct1a_pos_tbl[idx], sizeof w->pos);
    }
}

f32 efct1a_glare(const ObjWork* sun, s32 slot) {
    return slot >= 0 && slot < 5 ? family_of<SunWork>(sun)->glare[slot] : 0.0f;
}
s32 efct1a_dust_count(s32 view) {
    s32 n = 0;
    for (const StarDustSlot& s : star_pool(view)) n += s.state >= 0;
    return n;
}
const f32* efct1a_dust_centre(const ObjWork* dust, s32 view) { return family_of<Efct1aWork>(dust)->centre[view & 1]; }
// Both tests are needed: the dust record has the same move, and OBJ_PANEL alone does not name this
// effect.
bool efct1a_is_sun(const ObjWork* w) { return w->move == efct1a_move && w->kind == OBJ_PANEL; }
