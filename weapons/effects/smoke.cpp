// Dust and smoke around a unit's feet and guns, from the smoke sheet
// (texture 0 of effect group 0): the landing dust 0x15 (PlSmokeSet, two works
// of five particles: eight puffs spreading out and two flat rings), the dash
// smoke 0x11 (three camera-facing clouds), the cannon smoke 0x25 (three puffs
// leaving a muzzle of node 2) and the sand smoke 0x26 (a ring under a foot
// and two rising sand sprites). The dust takes the stage's colour.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

constexpr u16 kPuffA[4] = {81, 1, 110, 30};
constexpr u16 kPuffB[4] = {113, 1, 142, 30};
constexpr u16 kRingA[4] = {209, 1, 254, 62};
constexpr u16 kRingB[4] = {145, 1, 206, 62};
constexpr u16 kCloud[4] = {65, 129, 94, 190};
// The kCloud rectangle with its left and right edges swapped (65 to 94 becomes 94 to 65), which
// draws the same cell mirrored.
constexpr u16 kCloudMirror[4] = {94, 129, 65, 190};
constexpr u16 kSand[4] = {193, 193, 222, 254};
constexpr u16 kSandMirror[4] = {222, 193, 193, 254};

// The low 24 bits come from the stage and the top byte from the particle's alpha.
u32 stage_colour(f32 alpha) { return (efct_stage_colour() & 0x00ffffffu) | u32(efct_alpha(alpha)) << 24; }
bool owner_hidden(const ObjWork* w) {
    // The pool test comes before the cast, so the hidden flag is read only from an owner in pool
    // -1. A work without an owner counts as not hidden.
    return w->owner && w->owner->pool == -1 && reinterpret_cast<const PlWork*>(w->owner)->hidden;
}

// ---- landing dust 0x15 ------------------------------------------------------------------------------

struct Efct15Work {
    // The index is the particle within this work; its table row is 5 * (type & 1) + index. Puffs
    // use scale 0 and 1, the flat rings scale 0 and 2.
    f32 scale[5][3];
    f32 offset[5][3];
    s32 roll[5];
    f32 alpha[5];
    s16 last[5];
    s8 visible[5];
};
static_assert(sizeof(Efct15Work) <= kObjFamilySize);

// Last update on which each row is still shown. Both halves contain a 45, so both works end on
// update 46.
constexpr s16 efct15_last[10] = {45, 40, 45, 35, 40, 35, 45, 45, 45, 20};

// X and Z of a puff's path: start is set on update 1, first is added on updates 2 to 17 and second
// from 18 on. Row 0 goes from X -2.05 by 16 steps of -0.385625 to -8.22, then by 28 steps of
// -0.0732143 to about -10.27 at update 45.
struct PuffRoute {
    f32 start[2], first[2], second[2];
    s32 roll;
    s16 fade;
};
constexpr PuffRoute efct15_puff_tbl[8] = {
    {{-2.05f, 0.84f}, {-0.385625f, 0.1575f}, {-0.0732143f, 0.03f}, -244, 30},
    {{-2.07f, -0.47f}, {-0.388125f, -0.089375f}, {-0.0739286f, -0.0171429f}, -182, 25},
    {{-1.21f, -1.55f}, {-0.226875f, -0.291875f}, {-0.0432143f, -0.0553572f}, -122, 30},
    {{-0.36f, -2.03f}, {-0.06875f, -0.381875f}, {-0.0128571f, -0.0725f}, -61, 20},
    {{0.91f, 2.08f}, {0.171875f, 0.39125f}, {0.0325f, 0.0742857f}, 244, 25},
    {{1.9f, 1.16f}, {0.35625f, 0.2175f}, {0.0678571f, 0.0414286f}, 182, 20},
    {{2.19f, 0.04f}, {0.410625f, 0.009375f}, {0.0782143f, 0.00178571f}, 122, 30},
    {{1.81f, -1.01f}, {0.340625f, -0.188125f}, {0.0646428f, -0.0360714f}, 61, 30},
};

struct DustCell {
    f32 size[2];
    f32 pivot[2];
    const u16* uv;
};
constexpr DustCell efct15_cell_tbl[10] = {
    {{5, 5}, {2.5f, 2.5f}, kPuffA},   {{6, 6}, {3, 3}, kPuffB},         {{5, 5}, {2.5f, 2.5f}, kPuffA},
    {{4, 4}, {2, 2}, kPuffB},         {{4, 4}, {2, 2}, kPuffA},         {{5, 5}, {2.5f, 2.5f}, kPuffB},
    {{6, 6}, {3, 3}, kPuffB},         {{5, 5}, {2.5f, 2.5f}, kPuffA},   {{22.5f, 22.5f}, {11.25f, 11.25f}, kRingA},
    {{16, 16}, {8, 8}, kRingB},
};

// Growth follows the same two stages as the path: 0.25 plus 16 steps of 3/64 makes 1.0 at update
// 17, and 28 steps of 1/112 make 1.25 at update 45. A puff past its last update goes on moving,
// but the draw skips it.
void tp_puff(ObjWork* w, Efct15Work* f, s32 i, s32 route) {
    const PuffRoute& r = efct15_puff_tbl[route];
    const s32 t = w->timer[0];
    if (t > f->last[i]) f->visible[i] = 0;
    if (t == 1) {
        f->offset[i][0] = r.start[0];
        f->offset[i][2] = r.start[1];
        f->scale[i][0] = f->scale[i][1] = 0.25f;
    } else if (t < 18) {
        f->scale[i][0] += 3.0f / 64.0f;
        f->scale[i][1] += 3.0f / 64.0f;
        f->offset[i][0] += r.first[0];
        f->offset[i][2] += r.first[1];
    } else {
        f->scale[i][0] += 1.0f / 112.0f;
        f->scale[i][1] += 1.0f / 112.0f;
        f->offset[i][0] += r.second[0];
        f->offset[i][2] += r.second[1];
    }
    // Fifteen steps empty the alpha: with fade 30 it reaches zero on update 44, one before that
    // puff's last.
    if (t >= r.fade) f->alpha[i] -= 1.0f / 15.0f;
    // The mask keeps the roll within one 16-bit turn, also for negative steps: 0 - 244 becomes
    // 65292.
    f->roll[i] = (f->roll[i] + r.roll) & 0xffff;
}

// Grows on the same curve as the puffs, but in X and Z, so that ring and puffs spread together.
// From update 20 the alpha loses 0.04 a step and is used up on update 44.
void tp_ring8(ObjWork* w, Efct15Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t > f->last[i]) f->visible[i] = 0;
    if (t == 1) {
        f->scale[i][0] = f->scale[i][2] = 0.25f;
    } else {
        const f32 d = t < 18 ? 3.0f / 64.0f : 1.0f / 112.0f;
        f->scale[i][0] += d;
        f->scale[i][2] += d;
    }
    if (t >= 20) f->alpha[i] -= 0.04f;
}

// The short ring: growth is linear, and the alpha loses 0.1 a step from update 10, reaching zero
// on update 19. The ring is hidden on update 21.
void tp_ring9(ObjWork* w, Efct15Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t > f->last[i]) f->visible[i] = 0;
    f->scale[i][0] += 0.175f;
    f->scale[i][2] += 0.175f;
    if (t >= 10) f->alpha[i] -= 0.1f;
}

void efct15_main(ObjWork* w) {
    Efct15Work* f = family_of<Efct15Work>(w);
    // Counted before the particles run, so they see 1 on the first update; the routines rely on
    // that to set their start values.
    w->timer[0]++;
    bool any = false;
    for (s32 i = 0; i < 5; i++) {
        // Type 0 runs rows 0 to 4, all puffs. Type 1 runs rows 5 to 9: three puffs, then the two
        // rings.
        const s32 route = 5 * (w->type & 1) + i;
        if (route < 8) tp_puff(w, f, i, route);
        else if (route == 8) tp_ring8(w, f, i);
        else tp_ring9(w, f, i);
        any |= f->visible[i] != 0;
    }
    // The work ends when its last particle has gone, not at a fixed time, so changing efct15_last
    // also changes how long the work is held.
    if (!any) w->phase++;
    // The rings are drawn from this matrix; the puffs take w->pos directly.
    efct_translate_mtx(w, w->pos);
    w->trans_req = owner_hidden(w) ? 0 : 1;
}

void efct15_init(ObjWork* w) {
    Efct15Work* f = family_of<Efct15Work>(w);
    w->phase++;
    w->step = 0;
    w->timer[0] = 0;
    // Offsets, rolls and the scales not set below must start at zero, because the routines mostly
    // add to what is there.
    std::memset(f, 0, sizeof *f);
    for (s32 i = 0; i < 5; i++) {
        const s32 row = 5 * (w->type & 1) + i;
        f->last[i] = efct15_last[row];
        if (row == 9) f->scale[i][0] = f->scale[i][1] = 0.5f;
        f->alpha[i] = 1.0f;
        f->visible[i] = 1;
    }
    // Done once here, before the first update builds the matrix, so puffs and rings are lifted
    // alike.
    w->pos[1] += 0.1f;
    // The first update runs within the init, so the particles already have their start values at
    // the first draw.
    efct15_main(w);
}

void efct15_trans(ObjWork* w) {
    Efct15Work* f = family_of<Efct15Work>(w);
    DrawParamRec& p = DrawParam;
    // The draw record is given pointers to these, hence static storage; all landing dust works
    // share them and refill them for each particle.
    static u32 colour;
    static f32 at[4], fog[4], m[4][4];
    efct_draw_begin(0, 1);
    p.colours = &colour;
    for (s32 i = 0; i < 5; i++) {
        if (!f->visible[i]) continue;
        const s32 row = 5 * (w->type & 1) + i;
        const DustCell& c = efct15_cell_tbl[row];
        colour = stage_colour(f->alpha[i]);
        efct_draw_cell(c.size, c.pivot, c.uv);
        if (row < 8) {
            // Only X and Z of the offset are ever set, so the puffs spread level at the height of
            // w->pos.
            for (int j = 0; j < 3; j++) at[j] = w->pos[j] + f->offset[i][j];
            at[3] = 1.0f;
            std::memcpy(fog, at, sizeof fog);
            p.fog_point = fog;
            p.vertices = at;
            p.orientation = 0;
            p.rotation = efct_radians(f->roll[i]);
            p.scale[0] = f->scale[i][0];
            p.scale[1] = f->scale[i][1];
            DrawSprite3D(&p);
        } else {
            // The rings have no path of their own: the work's matrix places them at the centre and
            // only their scale changes.
            gLoadMatrix(w->mtx);
            gScale(f->scale[i][0], f->scale[i][1], f->scale[i][2]);
            gGetMatrix(m);
            std::memcpy(fog, w->pos, sizeof fog);
            fog[3] = 1.0f;
            p.fog_point = fog;
            p.matrix = m;
            p.orientation = 2;
            // The record is shared by the whole loop, and the puffs drawn before the rings leave
            // their roll and scale in it.
            p.rotation = 0.0f;
            p.scale[0] = p.scale[1] = 1.0f;
            if (row == 8) DrawRectangle3D(&p);
            else DrawRectangle3Dx4(&p);
        }
    }
}

constexpr ObjFunc efct15_jmp_tbl[4] = {efct15_init, efct15_main, efct_die, efct_erase};

// ---- dash smoke 0x11 --------------------------------------------------------------------------------

struct Efct11Work {
    // One alpha and one scale (in the work itself) serve all three clouds; only the offsets
    // differ.
    f32 alpha;
    f32 offset[3][3];
};
static_assert(sizeof(Efct11Work) <= kObjFamilySize);
// Offsets along the axes of the camera-facing matrix, not of the world. The third value sets the
// depth, so one cloud is nearer to the camera than the unit's position and another farther away.
constexpr f32 ps2_data_tbl[3][3] = {{2.0f, 0, 5.5f}, {-2.5f, 0, 0}, {4.5f, 0, -5.5f}};
struct CloudCell {
    f32 size[2];
    f32 pivot[2];
    const u16* uv;
};
constexpr CloudCell efct11_cell_tbl[3] = {
    {{12, 14}, {6, 0}, kCloud}, {{15, 22}, {7.5f, 0}, kCloudMirror}, {{16, 18}, {8, 0}, kCloud}};

// Does not run the main, unlike the landing dust init: the clouds begin with no height, and the
// first growth comes with the next update.
void efct11_init(ObjWork* w) {
    Efct11Work* f = family_of<Efct11Work>(w);
    w->phase++;
    f->alpha = 1.0f;
    w->timer[0] = 40;
    w->scale[0] = 0.5f;
    w->scale[1] = 0.0f;
    w->scale[2] = 0.5f;
    std::memcpy(f->offset, ps2_data_tbl, sizeof f->offset);
}

// Forty updates, with the timer running from 39 down to 0. The first 14 raise the height quickly,
// to 0.56, while the width reaches about 0.59; the other 26 add 0.016 to each axis, ending near
// 0.98 and 1.01. The alpha loses 0.05 on each of the last 20 and so ends at zero.
void efct11_main(ObjWork* w) {
    Efct11Work* f = family_of<Efct11Work>(w);
    const s16 k = w->timer[0]--;
    if (k == 0) {
        w->phase++;
        return;
    }
    const s16 t = w->timer[0];
    if (t < 20) f->alpha -= 0.05f;
    if (t >= 26) {
        w->scale[0] += 1.0f / 150.0f;
        w->scale[2] += 1.0f / 150.0f;
        w->scale[1] += 0.04f;
    } else {
        for (int j = 0; j < 3; j++) w->scale[j] += 0.016f;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = owner_hidden(w) ? 0 : 1;
}

void efct11_trans(ObjWork* w) {
    Efct11Work* f = family_of<Efct11Work>(w);
    DrawParamRec& p = DrawParam;
    static u32 colour;
    static f32 m[4][4], cloud[3][4][4], fog[3][4];
    // M: the position, facing the camera (the view rotation transposed), the
    // Y scale negated.
    const f32(*v)[4] = crr_view->world_view;
    std::memset(m, 0, sizeof m);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) m[r][c] = v[c][r];
    // Each row is one local axis, so scaling rows sizes the cloud along its own axes before the
    // position goes into row 3.
    for (int c = 0; c < 3; c++) {
        m[0][c] *= w->scale[0];
        m[1][c] *= -w->scale[1];
        m[2][c] *= w->scale[2];
    }
    m[3][0] = w->pos[0];
    m[3][1] = w->pos[1];
    m[3][2] = w->pos[2];
    m[3][3] = 1.0f;
    efct_draw_begin(0, 1);
    colour = stage_colour(f->alpha);
    p.colours = &colour;
    p.orientation = 0;
    for (int i = 0; i < 3; i++) {
        // The offset is carried along the scaled axes, so the clouds also draw apart as they grow:
        // an offset of 2.0 is 1.0 world units at scale 0.5.
        std::memcpy(cloud[i], m, sizeof m);
        for (int c = 0; c < 3; c++)
            cloud[i][3][c] += f->offset[i][0] * m[0][c] + f->offset[i][1] * m[1][c] + f->offset[i][2] * m[2][c];
        // Fog is taken at the displaced cloud rather than at the work's position, so clouds at
        // different depths can be fogged differently.
        std::memcpy(fog[i], cloud[i][3], sizeof fog[i]);
        fog[i][3] = 1.0f;
        p.fog_point = fog[i];
        p.matrix = cloud[i];
        efct_draw_cell(efct11_cell_tbl[i].size, efct11_cell_tbl[i].pivot, efct11_cell_tbl[i].uv);
        DrawRectangle3D(&p);
    }
}

constexpr ObjFunc efct11_jmp_tbl[4] = {efct11_init, efct11_main, efct_die, efct_erase};

// ---- cannon smoke 0x25 and sand smoke 0x26: particles with a first and last update ----------------------

struct TimedParticles {
    // State of three particles, used by both the cannon and the sand smoke. Times are values of
    // w->timer[0], which starts at 0 here and is raised after the particles have run.
    f32 scale[3][2];
    f32 rise[3];
    f32 alpha[3];
    s16 last[3];
    s16 first[3];
    u8 cell[3];
    s8 visible[3];
};
static_assert(sizeof(TimedParticles) <= kObjFamilySize);

// Start values and timing of one particle. A row with visible 0 stays hidden until its first
// update; grow_end, rise_end and fade are times on the work's timer, not counted from first.
struct TimedRow {
    u8 cell;
    s8 visible;
    f32 scale[2];
    s16 last, first;
    s16 grow_end, rise_end, fade;      // the cannon puffs
    f32 grow_a[2], grow_b[2];          // the sand particles: scale steps before and from grow_end
};
// The same puff three times, each 7 updates later: every time in a row is 7 more than in the row
// above, so a change to one row needs the same change in the others.
constexpr TimedRow efct25_dt_tbl[3] = {
    {101, 1, {0.5f, 0.5f}, 40, 0, 6, 11, 15, {}, {}},
    {102, 0, {0.5f, 0.5f}, 47, 7, 13, 18, 22, {}, {}},
    {101, 0, {0.5f, 0.5f}, 54, 14, 20, 25, 29, {}, {}},
};
// The second and third rows are the same sand sprite 10 updates apart, drawn with the cell
// mirrored for the third.
constexpr TimedRow efct26_dt_tbl[3] = {
    {103, 1, {0.5f, 0.5f}, 45, 0, 16, 0, 21, {1.0f / 30, 1.0f / 30}, {1.0f / 150, 1.0f / 150}},
    {104, 1, {0.5f, 0.2f}, 50, 0, 6, 0, 26, {0.06f, 0.06f}, {1.0f / 112.5f, 1.0f / 30}},
    {105, 0, {0.5f, 0.2f}, 60, 10, 16, 0, 36, {0.06f, 0.06f}, {1.0f / 112.5f, 1.0f / 30}},
};

void load_timed(TimedParticles* f, const TimedRow (&tbl)[3]) {
    for (int i = 0; i < 3; i++) {
        f->scale[i][0] = tbl[i].scale[0];
        f->scale[i][1] = tbl[i].scale[1];
        f->rise[i] = 0.0f;
        f->alpha[i] = 1.0f;
        f->last[i] = tbl[i].last;
        f->first[i] = tbl[i].first;
        f->cell[i] = tbl[i].cell;
        f->visible[i] = tbl[i].visible;
    }
}

// The shared start of a particle routine: 1 when the routine goes on.
bool timed_start(TimedParticles* f, const TimedRow& r, s32 i, s32 t) {
    // On its first update a particle only appears and takes no growth step, so steps begin at
    // first + 1. Rows already visible from load_timed just lose that one step.
    if (t == r.first) {
        if (!r.visible) f->visible[i] = 1;
        return false;
    }
    if (t > f->last[i]) f->visible[i] = 0;
    return true;
}

void efct25_main(ObjWork* w) {
    TimedParticles* f = family_of<TimedParticles>(w);
    const s32 t = w->timer[0];
    s32 finished = 0;
    for (int i = 0; i < 3; i++) {
        const TimedRow& r = efct25_dt_tbl[i];
        if (t >= r.first && timed_start(f, r, i, t)) {
            const f32 g = t < r.grow_end ? 0.1f : 1.0f / 70.0f;
            f->scale[i][0] += g;
            f->scale[i][1] += g;
            f->rise[i] += t < r.rise_end ? 0.3f : 1.0f / 15.0f;
            if (t >= r.fade) f->alpha[i] -= 0.04f;
        }
        // A puff that has not started counts as finished too. That cannot end the work early,
        // because each puff appears before the one ahead of it has gone: all three are hidden for
        // the first time at timer 55.
        if (!f->visible[i]) finished++;
    }
    w->timer[0]++;
    if (finished == 3) w->phase++;
    w->trans_req = 1;
}

// Row 3 of the matrix holds the node's position, rows 0 to 2 its axes.
const f32 (*node2(ObjWork* owner))[4] { return reinterpret_cast<PlWork*>(owner)->parts_mtx[2]; }

void efct25_init(ObjWork* w) {
    TimedParticles* f = family_of<TimedParticles>(w);
    w->phase++;
    w->timer[0] = 0;
    const PlWork* u = reinterpret_cast<const PlWork*>(w->owner);
    // Unit type 1 has a muzzle point of its own; the other types share the second set.
    const f32 x = u->cfg.unit_type == 1 ? 2.12f : 1.42f;
    const f32 y = u->cfg.unit_type == 1 ? 2.96f : 0.12f;
    const f32 z = u->cfg.unit_type == 1 ? -1.74f : -4.0f;
    // The low bit of the type, taken from the side given to CannonSmokeSet, mirrors the point
    // across the node's X axis.
    w->vec[0] = (w->type & 1) ? -x : x;
    w->vec[1] = y;
    w->vec[2] = z;
    w->vec[3] = 1.0f;
    load_timed(f, efct25_dt_tbl);
    // One of 256 evenly spaced rolls, shared by the three puffs of this work.
    w->ang[2] = s32(Random() & 0xff) * 0x100;
    const f32(*m)[4] = node2(w->owner);
    // The muzzle point goes through the node's matrix once, at the spawn. Position and matrix are
    // then kept, so the smoke stays where the shot was fired while the unit moves on.
    for (int j = 0; j < 3; j++) w->pos[j] = w->vec[0] * m[0][j] + w->vec[1] * m[1][j] + w->vec[2] * m[2][j] + m[3][j];
    w->pos[3] = 1.0f;
    std::memcpy(w->mtx, m, sizeof w->mtx);
    efct25_main(w);
}

void efct25_trans(ObjWork* w) {
    TimedParticles* f = family_of<TimedParticles>(w);
    DrawParamRec& p = DrawParam;
    static u32 colour;
    static f32 at[3][4];
    efct_draw_begin(0, 1);
    p.colours = &colour;
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        // The rise runs against the Z axis of the node as it stood at the spawn, so the puffs
        // drift off along the barrel's line rather than straight up.
        for (int j = 0; j < 3; j++) at[i][j] = w->pos[j] - f->rise[i] * w->mtx[2][j];
        at[i][3] = 1.0f;
        p.fog_point = at[i];
        p.vertices = at[i];
        // A fixed neutral grey, where the dust effects take the stage's colour; only the alpha
        // changes.
        colour = 0x00808080u | u32(efct_alpha(f->alpha[i])) << 24;
        static constexpr f32 size[2] = {5, 5}, pivot[2] = {2.5f, 2.5f};
        // Cell 102 is the middle puff, which gets the other picture so that neighbouring puffs
        // differ.
        efct_draw_cell(size, pivot, f->cell[i] == 102 ? kPuffB : kPuffA);
        p.rotation = efct_radians(w->ang[2]);
        p.scale[0] = f->scale[i][0];
        p.scale[1] = f->scale[i][1];
        DrawSprite3D(&p);
    }
}

// The ring grows by 15 steps of 1/30 and 30 of 1/150, from 0.5 to 1.2. A sand sprite gets 5 quick
// steps and then mostly height: the second row reaches 1.2 wide and 2.0 high at update 50.
void efct26_main(ObjWork* w) {
    TimedParticles* f = family_of<TimedParticles>(w);
    const s32 t = w->timer[0];
    s32 finished = 0;
    for (int i = 0; i < 3; i++) {
        const TimedRow& r = efct26_dt_tbl[i];
        // A particle that has not started is not counted as finished here, so the work lives until
        // the last row has run out, at timer 61.
        if (t < r.first) continue;
        if (timed_start(f, r, i, t)) {
            const f32* g = t < r.grow_end ? r.grow_a : r.grow_b;
            f->scale[i][0] += g[0];
            f->scale[i][1] += g[1];
            if (t >= r.fade) f->alpha[i] -= 0.04f;
        }
        if (!f->visible[i]) finished++;
    }
    w->timer[0]++;
    if (finished == 3) w->phase++;
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void efct26_init(ObjWork* w) {
    w->phase++;
    w->timer[0] = 0;
    load_timed(family_of<TimedParticles>(w), efct26_dt_tbl);
    efct26_main(w);
}

void efct26_trans(ObjWork* w) {
    TimedParticles* f = family_of<TimedParticles>(w);
    DrawParamRec& p = DrawParam;
    static u32 colour;
    static f32 at[4], m[4][4];
    // The sand cell is 5 high with its pivot at 5, on the edge, so the sprite's growth in height
    // goes one way from the ground point. The ring is 10 by 10 with the pivot at its centre.
    static constexpr f32 ring_size[2] = {10, 10}, sand_size[2] = {10, 5}, pivot[2] = {5, 5};
    efct_draw_begin(0, 1);
    p.colours = &colour;
    std::memcpy(at, w->pos, sizeof at);
    at[3] = 1.0f;
    p.fog_point = at;
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        colour = stage_colour(f->alpha[i]);
        if (i == 0) {
            gLoadMatrix(w->mtx);
            // The ring lies flat, so its second scale is applied to Z and Y is left alone.
            gScale(f->scale[0][0], 1.0f, f->scale[0][1]);
            gGetMatrix(m);
            p.matrix = m;
            p.orientation = 2;
            p.scale[0] = p.scale[1] = 1.0f;
            efct_draw_cell(ring_size, pivot, kRingA);
            DrawRectangle3D(&p);
        } else {
            p.orientation = 0;
            p.vertices = at;
            p.scale[0] = f->scale[i][0];
            p.scale[1] = f->scale[i][1];
            efct_draw_cell(sand_size, pivot, i == 1 ? kSand : kSandMirror);
            DrawSprite3D(&p);
        }
    }
}

constexpr ObjFunc efct25_jmp_tbl[4] = {efct25_init, efct25_main, efct_die, efct_erase};
constexpr ObjFunc efct26_jmp_tbl[4] = {efct26_init, efct26_main, efct_die, efct_erase};

// Null when no work could be taken. Without a position the work's pos is left as it is, so the
// init of that effect must set it, as efct25_init does.
ObjWork* take_at(EfctId id, u8 sub, ObjFunc move, ObjFunc trans, ObjWork* owner, const f32* position) {
    ObjWork* w = efct_take(id, sub, move, trans);
    if (!w) return nullptr;
    w->owner = owner;
    if (position) std::memcpy(w->pos, position, sizeof w->pos);
    return w;
}

}  // namespace

void efct15_move(ObjWork* w) { efct_phase(w, efct15_jmp_tbl); }
void efct11_move(ObjWork* w) { efct_phase(w, efct11_jmp_tbl); }
void efct25_move(ObjWork* w) { efct_phase(w, efct25_jmp_tbl); }
void efct26_move(ObjWork* w) { efct_phase(w, efct26_jmp_tbl); }

void PlSmokeSet(PlWork* unit, const f32* position) {
    KX_TRACE("PlSmokeSet slot %d", unit->cfg.slot);
    // Asked once before either half is taken, since the dust needs both of its works to look
    // whole.
    if (!efct_free_ok(1, 2)) return;
    for (u8 sub = 0; sub < 2; sub++) take_at(kEfct15, sub, efct15_move, efct15_trans, &unit->obj, position);
}

void DashSmokeSet(PlWork* unit, const f32* position) {
    // Meant to be called on every frame of a dash: only frames divisible by ten leave smoke, the
    // other calls return at once.
    if (Sys->game_frames % 10 != 0) return;
    take_at(kEfct11, 0, efct11_move, efct11_trans, &unit->obj, position);
}

// The same smoke without the frame test, so each call asks for a work.
void DashSmokeSet2(PlWork* unit, const f32* position) {
    take_at(kEfct11, 1, efct11_move, efct11_trans, &unit->obj, position);
}

// Only the low bit of side matters to the effect. No position is given, because the init works it
// out from node 2.
void CannonSmokeSet(PlWork* unit, s32 side) {
    take_at(kEfct25, u8(side), efct25_move, efct25_trans, &unit->obj, nullptr);
}

// The position must not be null here, as its values are read for the trace before anything is
// tested.
void SandSmokeSet(PlWork* unit, const f32* position) {
    KX_TRACE("SandSmokeSet slot %d at %.3f %.3f %.3f", unit->cfg.slot, position[0], position[1], position[2]);
    if (!(Sys->stage_no == 3 || (unit->act_flags & 0x200))) return;
    // All three must hold: drive kind 0, step 3 and no ride flags. Otherwise the call leaves
    // nothing.
    if (unit->cfg.drive_kind != 0 || unit->obj.step != 3 || unit->obj.ride_flags != 0) return;
    ObjWork* w = take_at(kEfct26, 0, efct26_move, efct26_trans, &unit->obj, position);
    // Added before the work's first move, so the matrix built by the init already has the lift.
    if (w) w->pos[1] += 0.01f;
}

// ---- trace ------------------------------------------------------------------------------------------

void efct15_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct15Work* f = family_of<Efct15Work>(const_cast<ObjWork*>(w));
    s8 on[5];
    for (int i = 0; i < 5; i++) on[i] = f->visible[i];
    out[0] = '\0';
    efct_trace_particles(out, n, f->alpha, on, 5);
}

void efct11_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct11Work* f = family_of<Efct11Work>(const_cast<ObjWork*>(w));
    std::snprintf(out, n, "%u", efct_alpha(f->alpha));
}

// Serves both timed effects, as they keep their state in the same struct.
void efct_timed_trace(const ObjWork* w, char* out, std::size_t n) {
    const TimedParticles* f = family_of<TimedParticles>(const_cast<ObjWork*>(w));
    out[0] = '\0';
    efct_trace_particles(out, n, f->alpha, f->visible, 3);
}
