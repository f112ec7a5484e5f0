// Electric hits and beam-barrier hits: the electric mark 0x17 (groups of two
// balls and an arc that follow a mech's nodes, one group every 20 frames),
// the electric mark 0x1c (a flash and a star of five arcs at a hit point),
// and the two stages of a beam striking a barrier, 0x38 (a ring and a flash)
// and 0x39 (ten rays in a column up the screen), both driven by keyframe
// channels.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

// ---- electric mark 0x17 -------------------------------------------------------------------------------

struct EfsetRow {
    // The set picks the row of type_tbl. Each group costs three records, so a row of 6 groups
    // takes 18 and a row of 7 takes 21.
    s8 set, groups;
};
// Indexed directly by unit type, 21 rows for 0x00 to 0x14. ElectricMarkSet turns higher types away
// before it reads a row, so the two limits must change together.
constexpr EfsetRow efset_tbl[21] = {
    {10, 6}, {10, 6}, {10, 6}, {0, 6}, {0, 6},  {0, 6},  {0, 6}, {7, 6}, {7, 6}, {11, 6}, {11, 6},
    {9, 6},  {2, 6},  {3, 6},  {4, 6}, {4, 6},  {5, 6},  {6, 7}, {8, 7}, {10, 6}, {10, 6},
};

struct GroupRow {
    // Size class of the group's pictures, 0 to 2: class 0 starts at picture 45 (the smallest ball)
    // and class 2 at picture 35 (the largest).
    u8 picture_set;
    // Index into the owner's parts_mtx. The whole group hangs on this one node.
    s8 node;
    // Turns about X, Y and Z, 0x10000 to the full circle. Only the arc uses them when it is drawn.
    s32 ang[3];
    s32 unused;
};
struct GroupSet {
    GroupRow group[7];
    // Offsets in the node's frame. Roles 0 and 1 are the two balls, role 2 the arc between them.
    f32 pos[7][3][4];   // by group and role
};
// Set 0 as given. The other sets are built in its manner on the test disc's
// figure (docs/effects.md): they take set 0's six groups, and sets 6 and 8
// (types 0x11 and 0x12, seven groups) add a seventh on node 12 (the body of
// those types).
constexpr GroupSet make_set(int set) {
    GroupSet s{};
    const GroupRow rows[6] = {
        {0, 11, {0x9778, 0, 0x0d82}, 0}, {1, 8, {0, 0, 0xf05c}, 0},       {1, 12, {0xd99c, 0, 0xeef0}, 0},
        {2, 14, {0xe000, 0, 0x3552}, 0}, {2, 2, {0xaab0, 0, 0x1776}, 0},  {2, 2, {0x349f, 0, 0xe000}, 0},
    };
    // Two end points per group, in the order of the rows above: the first for ball 0, the second
    // for ball 1.
    const f32 ends[6][2][3] = {
        {{-0.8f, 1, 1.1f}, {0.8f, 1.5f, 1.1f}},     {{-0.68f, 0.46f, 1.38f}, {-2.07f, -1.77f, 1.38f}},
        {{-0.4f, -2, 1.42f}, {2, -3.06f, 1.42f}},   {{0.5f, -4, -0.2f}, {1.4f, -0.7f, 0.1f}},
        {{-1.7f, 0, 1.8f}, {1.2f, 1.9f, 1.8f}},     {{-1.8f, 1.1f, -1.58f}, {0.6f, -1.3f, -1.58f}},
    };
    for (int g = 0; g < 7; g++) {
        // A seventh group borrows row 2 and its end points, so it repeats that group's place later
        // in the sequence.
        const int src = g < 6 ? g : 2;
        s.group[g] = rows[src];
        if (g == 6) s.group[g].node = 12;
        // Role 1 takes the second end point; roles 0 and 2 share the first, so the arc starts at
        // ball 0 and its angles have to point it at ball 1.
        for (int r = 0; r < 3; r++)
            for (int j = 0; j < 3; j++) s.pos[g][r][j] = ends[src][r == 1 ? 1 : 0][j];
    }
    (void)set;
    return s;
}
struct TypeTable {
    // The tables are built at compile time. efct17_init wraps the set number with % 12, which must
    // stay equal to this size.
    GroupSet set[12];
    constexpr TypeTable() : set() {
        for (int i = 0; i < 12; i++) set[i] = make_set(i);
    }
};
constexpr TypeTable type_tbl;

// Indexed by picture class x 3 + role. The first two entries of each class are the ball, the third
// is the first of its four arc frames.
constexpr u8 efct17_mdl_tbl[9] = {45, 45, 46, 40, 40, 41, 35, 35, 36};
constexpr f32 efct17_scale_tbl[3] = {0.5f, 0.5f, 1.0f};
struct Picture {
    f32 size[2];
    f32 pivot[2];
    u16 uv[4];
};
constexpr u16 kArcUv[4][4] = {{1, 1, 62, 30}, {65, 1, 126, 30}, {1, 33, 62, 62}, {65, 33, 126, 62}};
constexpr u16 kBallUv[4] = {193, 1, 222, 30};
// Pictures 35 to 49: a ball, then four arc frames, for each picture set.
constexpr Picture efct17_picture(int p) {
    // Five pictures to a size class. Picture 42 gives k 1 and f 2: the arc of 3 by 1.6 with the
    // second texel rectangle. A number outside 35 to 49 would index past the tables, so the draw
    // routine checks it first.
    const int k = (p - 35) / 5, f = (p - 35) % 5;
    constexpr f32 ball[3] = {2, 1.5f, 1};
    // Width, height, pivot x, pivot y. The small pivot x puts the anchor near one end, so the arc
    // reaches away from its point, whereas a ball is centred on its own.
    constexpr f32 arc[3][4] = {{3.9f, 2.3f, 0.2f, 2.05f}, {3, 1.6f, 0.17f, 1.42f}, {1.9f, 1.2f, 0.12f, 1.07f}};
    Picture r{};
    if (f == 0) {
        r = {{ball[k], ball[k]}, {ball[k] / 2, ball[k] / 2}, {kBallUv[0], kBallUv[1], kBallUv[2], kBallUv[3]}};
    } else {
        const u16* uv = kArcUv[f - 1];
        r = {{arc[k][0], arc[k][1]}, {arc[k][2], arc[k][3]}, {uv[0], uv[1], uv[2], uv[3]}};
    }
    return r;
}
// One colour word shared by the 0x17 records. The draw routine replaces only its top byte, the
// alpha, and hands DrawParam a pointer to it.
u32 efct17_col = 0x80808080u;

// Laid over the family area of the object record, hence the size check below. ElectricMarkSet
// writes role and set; efct17_init fills the rest from them.
struct Efct17Work {
    f32 rot[4][4];
    f32 fade;
    u8 picture;
    s8 node;
    s8 visible;
    s8 role;
    s8 set;
};
static_assert(sizeof(Efct17Work) <= kObjFamilySize);

// The cast does not check the kind. It holds because ElectricMarkSet gives 0x17 records only mech
// roots as owners.
PlWork* owner_unit(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }

// Runs one record through its wait, then its visible life. The wait runs on timer B and the life
// on timer A, which stands still until the wait is over.
void efct17_main(ObjWork* w) {
    Efct17Work* f = family_of<Efct17Work>(w);
    // The mark ends with its owner, because both the hit light and the drawing read the owner's
    // node matrices.
    if (w->owner->phase == PHASE_ERASE) {
        w->phase++;
        return;
    }
    if (w->timer[1] != 0) {
        // The frame that ends the wait only makes the record visible; it returns without a draw
        // request, so drawing starts on the next frame. Role 2 alone sets the light, which gives
        // one light per group. Group 0 has no wait and does not pass here.
        if (--w->timer[1] == 0) {
            f->visible = 1;
            if (f->role == 2) hit_plight_set(owner_unit(w)->parts_mtx[f->node][3], w->owner, 10);
        }
        return;
    }
    // The old value is tested, so the phase moves on in the 22nd run after the wait. The next
    // group starts 20 frames after this one, so the two overlap briefly.
    if (w->timer[0]++ >= 21) w->phase++;
    if ((w->timer[0] & 1) == 0) {
        if (f->role == 2) {
            f->picture++;
            // 40, 45 and 50 are one past the last arc frame of a class. Stepping back four returns
            // to the first arc frame and skips the ball: 39 is followed by 36.
            if (f->picture == 40 || f->picture == 45 || f->picture == 50) f->picture -= 4;
        } else {
            // The balls flicker between scale 0.5 and 0.8 on even timer values. The comparison
            // relies on 0.5 being stored exactly, also in efct17_scale_tbl.
            const f32 s = w->scale[0] == 0.5f ? 0.8f : 0.5f;
            w->scale[0] = w->scale[1] = w->scale[2] = s;
        }
    }
    // The fade is 0.9 at timer 10 and about 0 at 19. It then goes negative until the record ends,
    // which efct_alpha clamps to 0.
    if (w->timer[0] >= 10) f->fade -= 0.1f;
    w->trans_req = 1;
}

// Needs owner, param[0], role and set already filled by the spawner. It ends by running the main
// phase, so group 0 is drawn in its first frame and the later groups use up one frame of their
// wait.
void efct17_init(ObjWork* w) {
    Efct17Work* f = family_of<Efct17Work>(w);
    const GroupSet& s = type_tbl.set[f->set % 12];
    const s32 g = w->param[0] % 7;
    const GroupRow& row = s.group[g];
    w->phase++;
    f->picture = efct17_mdl_tbl[(row.picture_set % 3) * 3 + f->role];
    // A random start frame keeps the arcs of different groups out of step. Adding 0 to 3 to the
    // first arc frame stays inside the class, for example 46 to 49.
    if (f->role == 2) f->picture = u8(f->picture + (Random() & 3));
    f->node = row.node;
    f->fade = 1.0f;
    f->visible = 1;
    w->timer[0] = 0;
    // Staggers the groups: group 0 starts at once, group 3 waits 60 frames.
    w->timer[1] = s16(20 * g);
    if (w->timer[1] != 0) f->visible = 0;
    w->ang[0] = row.ang[0] & 0xffff;
    w->ang[1] = row.ang[1];
    w->ang[2] = row.ang[2];
    w->scale[0] = w->scale[1] = w->scale[2] = efct17_scale_tbl[f->role];
    std::memcpy(w->vec, s.pos[g][f->role], 3 * sizeof(f32));
    w->vec[3] = 1.0f;
    efct17_main(w);
}

// Recomputes the position from the node's current matrix at each draw, which is what makes the
// mark follow the moving mech.
void efct17_trans(ObjWork* w) {
    Efct17Work* f = family_of<Efct17Work>(w);
    if (!f->visible) return;
    const f32(*m)[4] = owner_unit(w)->parts_mtx[f->node];
    // Row-vector transform: the offset times the three axis rows plus the translation row m[3].
    for (int j = 0; j < 3; j++) w->pos[j] = w->vec[0] * m[0][j] + w->vec[1] * m[1][j] + w->vec[2] * m[2][j] + m[3][j];
    w->pos[3] = 1.0f;
    std::memcpy(f->rot, m, sizeof f->rot);
    // Only the node's rotation is kept; the translation row is then replaced by the transformed
    // point, so the arc turns with the node about its own anchor.
    f->rot[3][0] = f->rot[3][1] = f->rot[3][2] = 0.0f;
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    std::memcpy(w->mtx[3], w->pos, sizeof w->pos);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(4, 2);
    efct17_col = (efct17_col & 0x00ffffffu) | u32(efct_alpha(f->fade)) << 24;
    p.colours = &efct17_col;
    const Picture pic = efct17_picture(f->picture >= 35 && f->picture <= 49 ? f->picture : 35);
    // efct_draw_cell gets pointers, so the picture is kept in static storage that outlives this
    // call. A slot is reused after eight draws.
    static Picture keep[8];
    static int k = 0;
    Picture& q = keep[k++ & 7];
    q = pic;
    efct_draw_cell(q.size, q.pivot, q.uv);
    // Balls need only a point and a scale. The arc goes on to build a full matrix from the node's
    // rotation and its own angles.
    if (f->role != 2) {
        static f32 at[4];
        std::memcpy(at, w->pos, sizeof at);
        p.vertices = at;
        p.scale[0] = w->scale[0];
        p.scale[1] = w->scale[1];
        p.rotation = 0.0f;
        DrawSprite3D(&p);
        return;
    }
    static sceVu0FMATRIX mm;
    // The order matters: node matrix first, then the turns about Z, X and Y, and the scale last so
    // that it acts in the arc's own axes.
    gPushMatrix(w->mtx);
    gRotateAZ(w->ang[2]);
    gRotateAX(w->ang[0]);
    gRotateAY(w->ang[1]);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(mm);
    gPopMatrix(1);
    p.matrix = mm;
    p.orientation = 0;
    DrawRectangle3D(&p);
}

// ---- electric mark 0x1c -----------------------------------------------------------------------------------

constexpr u8 efct1c_mdl_tbl[8] = {50, 51, 55, 56, 60, 61, 65, 66};
constexpr f32 efct1c_scale_tbl[2][3] = {{0.2f, 0.2f, 0.2f}, {0.25f, 1, 1}};
constexpr u16 kStarUv[4][4] = {{129, 1, 190, 14}, {129, 17, 190, 30}, {129, 33, 190, 46}, {129, 49, 190, 62}};
constexpr Picture efct1c_picture(int p) {
    const int k = (p - 50) / 5, f = (p - 50) % 5;
    constexpr f32 ball[4] = {2, 3, 4, 5};
    constexpr f32 arc[4][2] = {{4.6f, 1}, {6.8f, 1.6f}, {9.2f, 2}, {11.5f, 2.6f}};
    Picture r{};
    if (f == 0) {
        r = {{ball[k], ball[k]}, {ball[k] / 2, ball[k] / 2}, {kBallUv[0], kBallUv[1], kBallUv[2], kBallUv[3]}};
    } else {
        const u16* uv = kStarUv[f - 1];
        r = {{arc[k][0], arc[k][1]}, {0, arc[k][1] / 2}, {uv[0], uv[1], uv[2], uv[3]}};
    }
    return r;
}
u32 efct1c_col = 0x80808080u;

struct Efct1cWork {
    // Random turn of each of the five arcs, used by role 1 only.
    s32 turn[5];
    f32 fade;
    u8 picture;
    s8 visible;
};
static_assert(sizeof(Efct1cWork) <= kObjFamilySize);

// Animates both roles from one timer: role 0, the flash, lasts 12 runs and role 1, the star, 22.
// The ranges of t below are fitted to the start scales in efct1c_scale_tbl, so change them
// together.
void efct1c_main(ObjWork* w) {
    Efct1cWork* f = family_of<Efct1cWork>(w);
    const s16 was = w->timer[0]++;
    const s32 t = w->timer[0];
    const s32 role = w->param[0] & 1;
    if (was >= (role == 0 ? 11 : 21)) w->phase++;
    if (role == 0) {
        // Two steps of 0.4 take the flash from 0.2 to 1.0. From t 3 it grows slowly while eight
        // steps of 0.125 bring the fade to 0 at t 10.
        if (t < 3) {
            w->scale[0] += 0.4f;
            w->scale[1] += 0.4f;
        } else {
            w->scale[0] += 0.025f;
            w->scale[1] += 0.025f;
            f->fade -= 0.125f;
        }
    } else {
        // The arcs shoot out from length 0.25 to 1.0 in five steps, swell to 1.1 both ways by t 8,
        // then stretch to 1.3 while seven steps thin them to a width of 0.1.
        if (t < 6) {
            w->scale[0] += 0.15f;
        } else if (t < 9) {
            w->scale[0] += 1.0f / 30.0f;
            w->scale[1] += 1.0f / 30.0f;
        } else if (t < 16) {
            w->scale[0] += 1.0f / 35.0f;
            w->scale[1] -= 1.0f / 7.0f;
        }
        if ((t & 1) == 0) {
            f->picture++;
            if (f->picture == 55 || f->picture == 60 || f->picture == 65 || f->picture == 70) f->picture -= 4;
        }
        // Five steps from t 15 bring the fade to about 0 at t 19; the remaining runs are clamped
        // to alpha 0.
        if (t >= 15) f->fade -= 0.2f;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void efct1c_init(ObjWork* w) {
    Efct1cWork* f = family_of<Efct1cWork>(w);
    const s32 role = w->param[0] & 1;
    w->phase++;
    w->timer[0] = 0;
    f->fade = 1.0f;
    f->visible = 1;
    f->picture = efct1c_mdl_tbl[(w->type & 3) * 2 + role];
    for (int j = 0; j < 3; j++) w->scale[j] = efct1c_scale_tbl[role][j];
    // One of sixteen directions, 22.5 degrees apart.
    w->ang[2] = s32(Random() & 15) * 0x1000;
    if (role == 1)
        for (s32& t : f->turn) t = s32(Random() & 15) * 0x1000;
    efct1c_main(w);
}

void efct1c_trans(ObjWork* w) {
    Efct1cWork* f = family_of<Efct1cWork>(w);
    if (!f->visible) return;
    DrawParamRec& p = DrawParam;
    efct_draw_begin(4, 2);
    efct1c_col = (efct1c_col & 0x00ffffffu) | u32(efct_alpha(f->fade)) << 24;
    p.colours = &efct1c_col;
    static f32 at[4];
    std::memcpy(at, w->pos, sizeof at);
    at[3] = 1.0f;
    static Picture q;
    // Pictures outside 50 to 69 fall back to the smallest ball, which keeps the table indices in
    // range.
    q = efct1c_picture(f->picture >= 50 && f->picture <= 69 ? f->picture : 50);
    efct_draw_cell(q.size, q.pivot, q.uv);
    p.vertices = at;
    p.scale[0] = w->scale[0];
    p.scale[1] = w->scale[1];
    if ((w->param[0] & 1) == 0) {
        p.rotation = efct_radians(w->ang[2]);
        DrawSprite3D(&p);
        return;
    }
    for (int j = 0; j < 5; j++) {
        // 0x3333 is a fifth of a turn, so the arcs are spread 72 degrees apart before their random
        // turns. The sum may pass 0x10000, since efct_radians keeps only the low 16 bits.
        p.rotation = efct_radians(w->ang[2] + f->turn[j] + 0x3333 * j);
        DrawSprite3D(&p);
    }
}

// ---- keyframe channels: 0x38 and 0x39 ------------------------------------------------------------------

struct Channel {
    f32 start[4], end[4];
    f32 t0, t1, duration;
};
// Channel 0 is the scale (x, y), channel 1 the fade factor in its first component.
struct Keyframe {
    u8 picture;
    u8 enabled[2];
    Channel ch[2];
};
// By track, then keyframe. The second keyframe of a track starts with the values and the time at
// which the first one ends, so the motion has no jump.
constexpr Keyframe efct38_tbl[2][2] = {
    {{6, {1, 1}, {{{0.2f, 0.2f}, {3.0f, 3.0f}, 0, 5, 5}, {{1}, {1}, 0, 5, 5}}},
     {6, {1, 1}, {{{3.0f, 3.0f}, {3.5f, 3.5f}, 5, 15, 10}, {{1}, {0}, 5, 15, 10}}}},
    {{12, {1, 1}, {{{0.5f, 0.5f}, {1.5f, 1.5f}, 0, 5, 5}, {{1}, {1}, 0, 5, 5}}},
     {12, {1, 1}, {{{1.5f, 1.5f}, {0, 0}, 5, 10, 5}, {{1}, {0}, 5, 10, 5}}}},
};
constexpr Keyframe efct39_tbl = {0, {1, 1}, {{{0.2f, 1}, {0.2f, 5}, 0, 30, 30}, {{1}, {0}, 15, 30, 15}}};
constexpr f32 efct38_size[2][2] = {{10, 10}, {5, 5}};
constexpr f32 efct38_center[2][2] = {{5, 5}, {2.5f, 2.5f}};
constexpr u16 efct38_uv[2][2][4] = {{{97, 129, 126, 158}, {193, 193, 254, 254}}, {{97, 161, 126, 190}, {193, 193, 254, 254}}};
constexpr f32 efct39_size[2] = {1, 5};
constexpr f32 efct39_center[2] = {0.5f, 5};
constexpr u16 efct39_uv[2][4] = {{177, 33, 182, 46}, {185, 33, 190, 46}};
u32 efct38_col = 0x80808080u;
u32 efct39_col = 0x80808080u;

// Before its start a channel holds the start value, in state 3 the end value. In between it is
// linear, but at t0 itself it is already one step in: 3.0 to 3.5 over 10 from t0 5 gives 3.05 at
// both t 5 and t 6.
f32 get_data(const Channel& c, s32 state, f32 t, int k) {
    if (state == 0) return c.start[k];
    if (state == 3) return c.end[k];
    const f32 slope = (c.end[k] - c.start[k]) / c.duration;
    return t > c.t0 ? c.start[k] + slope * (t - c.t0) : c.start[k] + slope;
}

struct Track38 {
    // Per channel: 0 waiting, 1 running, 2 past its end time, 3 finished and held at the end
    // value.
    s16 state[2];
    u8 kf;   // index of the current keyframe of the track (the pointer)
};
struct Efct38Work {
    Track38 track[2];
};
struct Track39 {
    u8 state[2];
    // Random turn of the ray in steps of 0x100. Large values wrap negative in 16 bits, which
    // efct_radians undoes.
    s16 turn;
};
struct Efct39Work {
    Track39 track[10];
};
static_assert(sizeof(Efct38Work) <= kObjFamilySize && sizeof(Efct39Work) <= kObjFamilySize);

// The frame clock of 0x38 and 0x39, kept in the record's work2 word. Init zeroes it and main adds
// 1 before using it, so the first drawn frame has clock 1.
f32& clock_of(ObjWork* w) { return w->work2.f; }

// Steps the channel states of both tracks by the clock. The record lives until clock 37, although
// the last track stops being drawn at 16.
void efct38_main(ObjWork* w) {
    Efct38Work* f = family_of<Efct38Work>(w);
    f32& t = clock_of(w);
    t += 1.0f;
    if (t >= 37.0f) {
        w->phase++;
        return;
    }
    for (int k = 0; k < 2; k++) {
        Track38& tr = f->track[k];
        for (int c = 0; c < 2; c++) {
            // Read again for each channel, because channel 0 may have just moved the keyframe on.
            // On track 0 at clock 5, channel 0 enters state 2 and selects keyframe 1; channel 1 is
            // then tested against that keyframe's end, 15, and stays in state 1.
            const Keyframe& kf = efct38_tbl[k][tr.kf];
            switch (tr.state[c]) {
            case 0:
                if (!kf.enabled[c]) tr.state[c] = 2;
                else if (t >= kf.ch[c].t0) tr.state[c] = 1;
                break;
            case 1:
                if (t >= kf.ch[c].t1) {
                    tr.state[c] = 2;
                    // The pointer moves once per finished keyframe and never
                    // past the track's last (both channels end the first one).
                    if (tr.kf == 0) tr.kf = 1;
                }
                break;
            case 2:
                if (t >= kf.ch[c].t1) tr.state[c] = 3;
                break;
            default: break;
            }
        }
    }
    w->trans_req = 1;
}

// A track shows while at least one channel is in state 1 or 2, so it is hidden before its start
// and after both channels have finished.
bool track_drawn(const s16* state) { return (state[0] == 1 || state[0] == 2) || (state[1] == 1 || state[1] == 2); }

void efct38_init(ObjWork* w) {
    Efct38Work* f = family_of<Efct38Work>(w);
    w->phase++;
    clock_of(w) = 0.0f;
    for (Track38& tr : f->track) tr = {{0, 0}, 0};
    efct38_main(w);
    // Starts the second stage in the same frame, at the same point and with the same side. If no
    // record is free, this stage plays alone.
    SarnelHitSet2(w->pos, w->type);
}

void efct38_trans(ObjWork* w) {
    Efct38Work* f = family_of<Efct38Work>(w);
    const f32 t = clock_of(w);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.colours = &efct38_col;
    static f32 at[4];
    std::memcpy(at, w->pos, sizeof at);
    at[3] = 1.0f;
    for (int k = 0; k < 2; k++) {
        const Track38& tr = f->track[k];
        if (!track_drawn(tr.state)) continue;
        const Keyframe& kf = efct38_tbl[k][tr.kf];
        p.scale[0] = get_data(kf.ch[0], tr.state[0], t, 0);
        p.scale[1] = get_data(kf.ch[0], tr.state[0], t, 1);
        efct38_col = (efct38_col & 0x00ffffffu) | u32(efct_alpha(get_data(kf.ch[1], tr.state[1], t, 0))) << 24;
        // Picture 6, used by track 0, takes the second entry of the size and texel tables and the
        // x4 draw routine. Its texels are the same for both sides; only track 1 changes with the
        // side.
        const int pic = kf.picture == 6 ? 1 : 0;
        efct_draw_cell(efct38_size[pic], efct38_center[pic], efct38_uv[w->type & 1][pic]);
        p.vertices = at;
        p.rotation = 0.0f;
        if (pic == 1) DrawSprite3Dx4(&p);
        else DrawSprite3D(&p);
    }
}

void efct39_main(ObjWork* w) {
    Efct39Work* f = family_of<Efct39Work>(w);
    f32& t = clock_of(w);
    t += 1.0f;
    if (t >= 37.0f) {
        w->phase++;
        return;
    }
    // These states stop at 2, so the rays stay drawn until the record ends. After clock 30 the
    // fade runs below 0 and gives alpha 0.
    for (Track39& tr : f->track)
        for (int c = 0; c < 2; c++) {
            if (tr.state[c] == 0) {
                if (!efct39_tbl.enabled[c]) tr.state[c] = 2;
                else if (t >= efct39_tbl.ch[c].t0) tr.state[c] = 1;
            } else if (tr.state[c] == 1 && t >= efct39_tbl.ch[c].t1) {
                tr.state[c] = 2;
            }
        }
    // The gap between rays shrinks by 0.0033 each run, from 0.2119 at clock 1 to about 0.096 at
    // clock 36, so the column sinks together without turning over.
    w->vec[1] += w->vec2[1];
    w->trans_req = 1;
}

void efct39_init(ObjWork* w) {
    Efct39Work* f = family_of<Efct39Work>(w);
    w->phase++;
    clock_of(w) = 0.0f;
    for (Track39& tr : f->track) tr = {{0, 0}, s16(s32(Random() & 0xff) * 0x100)};
    w->vec[0] = w->vec[2] = 0.0f;
    w->vec[1] = 0.2152f;
    w->vec2[1] = -0.0033f;
    efct39_main(w);
}

void efct39_trans(ObjWork* w) {
    Efct39Work* f = family_of<Efct39Work>(w);
    const f32 t = clock_of(w);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.colours = &efct39_col;
    // One vertex per ray, since DrawParam takes a pointer to it.
    static f32 at[10][4];
    gPushMatrix(nullptr);
    gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    sceVu0FMATRIX r;
    sceVu0UnitMatrix(r);
    for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++) r[a][b] = crr_view->world_view[b][a];
    gMultiMatrix(r);
    efct_draw_cell(efct39_size, efct39_center, efct39_uv[w->type & 1]);
    int i = 0;
    for (const Track39& tr : f->track) {
        const s16 st[2] = {tr.state[0], tr.state[1]};
        if (!track_drawn(st)) continue;
        // Translations accumulate: the first drawn ray sits one gap from the hit point and the
        // tenth ten gaps away.
        gTranslate(w->vec[0], w->vec[1], w->vec[2]);
        gGetTranslate(at[i]);
        at[i][3] = 1.0f;
        efct39_col = (efct39_col & 0x00ffffffu) | u32(efct_alpha(get_data(efct39_tbl.ch[1], st[1], t, 0))) << 24;
        p.vertices = at[i];
        p.rotation = efct_radians(tr.turn);
        p.scale[0] = get_data(efct39_tbl.ch[0], st[0], t, 0);
        p.scale[1] = get_data(efct39_tbl.ch[0], st[0], t, 1);
        DrawSprite3D(&p);
        i++;
    }
    gPopMatrix(1);
}

void keyframe_term(ObjWork* w) { w->phase++; }

// Indexed by the record's phase: init, main, die, erase. The init routines advance the phase
// before they call main, so a main that ends at once still moves on correctly.
constexpr ObjFunc efct17_jmp_tbl[4] = {efct17_init, efct17_main, efct_die, efct_erase};
constexpr ObjFunc efct1c_jmp_tbl[4] = {efct1c_init, efct1c_main, efct_die, efct_erase};
constexpr ObjFunc efct38_jmp_tbl[4] = {efct38_init, efct38_main, keyframe_term, efct_erase};
constexpr ObjFunc efct39_jmp_tbl[4] = {efct39_init, efct39_main, keyframe_term, efct_erase};

// The size kind of the 0x1c mark by the struck object's kind; -1 none.
s32 size_kind_of(const ObjWork* o) {
    switch (o->kind) {
    case OBJ_ENEMY: return 0;
    case OBJ_SET: return 1;
    case OBJ_BRONTAR: return 2;
    case OBJ_BATTLESHIP: return 3;
    default: return -1;
    }
}

}  // namespace

void efct17_move(ObjWork* w) { efct_phase(w, efct17_jmp_tbl); }
void efct1c_move(ObjWork* w) { efct_phase(w, efct1c_jmp_tbl); }
void efct38_move(ObjWork* w) { efct_phase(w, efct38_jmp_tbl); }
void efct39_move(ObjWork* w) { efct_phase(w, efct39_jmp_tbl); }

// Spawns the whole mark at once, and the records wait out their own delays. The point is used only
// for the 0x1c fallback, where a null point gives no mark.
void ElectricMarkSet(ObjWork* unit, const f32* point) {
    if (!unit) return;
    KX_TRACE("ElectricMarkSet slot %d", unit->root_slot);
    // The sets exist for the mech types 0x00 to 0x14 only; any other struck
    // root (a Brontar's part flagged for it) gets the mark of its kind.
    const PlWork* u = reinterpret_cast<const PlWork*>(unit);
    // The order of the tests matters: the unit type is read only once the record is known to be a
    // mech root, since other records are not a PlWork of that kind.
    if (unit->pool != -1 || unit->kind != OBJ_MECH || u->cfg.unit_type > 0x14) {
        const s32 k = size_kind_of(unit);
        if (k >= 0 && point) ElectricMarkSet2(unit, point, k);
        return;
    }
    const EfsetRow& row = efset_tbl[u->cfg.unit_type];
    // All or nothing: without room for each group's three records, no part of the mark appears.
    if (!efct_free_ok(0, 3 * row.groups)) return;
    for (s32 g = 0; g < row.groups; g++)
        for (s32 r = 0; r < 3; r++) {
            ObjWork* w = efct_take(kEfct17, 0, efct17_move, efct17_trans);
            if (!w) return;
            w->owner = unit;
            w->param[0] = u8(g);
            Efct17Work* f = family_of<Efct17Work>(w);
            f->role = s8(r);
            f->set = row.set;
        }
}

// Spawns the flash (role 0) and the star (role 1) as a pair. The parent may be null. The point
// must supply as many floats as the record's position, the fourth included.
void ElectricMarkSet2(ObjWork* parent, const f32* point, s32 size) {
    KX_TRACE("ElectricMarkSet2 slot %d variant %d", parent ? parent->root_slot : -1, size);
    if (!efct_free_ok(0, 2)) return;
    for (u8 role = 0; role < 2; role++) {
        ObjWork* w = efct_take(kEfct1c, u8(size & 3), efct1c_move, efct1c_trans);
        if (!w) return;
        w->parent = parent;
        w->param[0] = role;
        std::memcpy(w->pos, point, sizeof w->pos);
    }
}

// Starts the barrier hit. Only the first stage is spawned here; its init phase spawns the second.
void SarnelHitSet(const f32* point, s32 side) {
    KX_TRACE("SarnelHitSet at %.2f %.2f %.2f side %d", point[0], point[1], point[2], side);
    ObjWork* w = efct_take(kEfct38, u8(side), efct38_move, efct38_trans);
    if (w) std::memcpy(w->pos, point, sizeof w->pos);
}

void SarnelHitSet2(const f32* point, s32 side) {
    ObjWork* w = efct_take(kEfct39, u8(side), efct39_move, efct39_trans);
    if (w) std::memcpy(w->pos, point, sizeof w->pos);
}

// The move routine tells which struct lies in the family area, so it must be tested before the
// area is read. Anything that is not 0x17, 0x1c or 0x38 is printed as 0x39.
void efct_electric_trace(const ObjWork* w, char* out, std::size_t n) {
    ObjWork* v = const_cast<ObjWork*>(w);
    if (w->move == efct17_move) {
        const Efct17Work* f = family_of<Efct17Work>(v);
        if (f->visible) std::snprintf(out, n, "%u group %u role %d pic %u", efct_alpha(f->fade), w->param[0], f->role, f->picture);
        else std::snprintf(out, n, "- group %u role %d", w->param[0], f->role);
    } else if (w->move == efct1c_move) {
        const Efct1cWork* f = family_of<Efct1cWork>(v);
        std::snprintf(out, n, "%u role %u pic %u", efct_alpha(f->fade), w->param[0], f->picture);
    } else if (w->move == efct38_move) {
        const Efct38Work* f = family_of<Efct38Work>(v);
        std::snprintf(out, n, "clock %.0f kf %u/%u states %d%d/%d%d", double(w->work2.f), f->track[0].kf,
                      f->track[1].kf, f->track[0].state[0], f->track[0].state[1], f->track[1].state[0],
                      f->track[1].state[1]);
    } else {
        std::snprintf(out, n, "clock %.0f spacing %.4f", double(w->work2.f), double(w->vec[1]));
    }
}
