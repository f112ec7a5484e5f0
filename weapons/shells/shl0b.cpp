// The layered shot (family 0x0b), the sub shot of Brontar kind 0x24: flies
// and homes like the beam shell but is drawn as a stack of up to six flat
// strips, a flickering core and flares that grow and fade over 30 frames, a
// new flare every 10 frames from a pool of six slots inside the record.
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "unit/pl_homing.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/work.h"

// The muzzle offset is a point of the bone's frame (w 1).
const Shl0bParam shl0b_param_tbl[1] = {
    {1, 55, 0x200, {0x4000, 0, 0}, {0.0f, -1.338f, 5.8755f, 1.0f}, 1, 1, 0x40, 20.0f, 700.0f, 2.6f, 0.15f, 6.5f,
     100.0f},
};

// Each key is a time in frames, then scale_a and scale_b; a time of -1 closes the list. Kind 0
// uses only the first key, for its start scales.
const f32 scale_tbl00[2][3] = {{0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}};
// A flare opens fast and then slowly: from 0.5 by 0.1 to 1.0 by 0.5 in 3 frames, then to 1.2 by
// 1.0 at frame 30.
const f32 scale_tbl10[4][3] = {{0.0f, 0.5f, 0.1f}, {3.0f, 1.0f, 0.5f}, {30.0f, 1.2f, 1.0f}, {-1.0f, 0.0f, 0.0f}};
// Indexed by the layer's kind. Kinds 1 and 2 grow alike and differ only in the half turn given
// when they are drawn.
const f32 (*const scale_table[3])[3] = {scale_tbl00, scale_tbl10, scale_tbl10};

namespace {

constexpr ObjFunc shl0b_jmp_tbl[4] = {shl0b_init, shl0b_main, shl0b_die, shl0b_erase};
// Indexed by w->step: 0 flies on while it gets thinner, 1 stays in place and gets shorter.
constexpr ObjFunc shl0b_die_jmp[2] = {shl0b_die00, shl0b_die10};
using LayerFunc = s32 (*)(ObjWork*, Shl0bLayer*);
constexpr LayerFunc shl0b_free_jmp[3] = {shl0b_free_sub00, shl0b_free_sub10, shl0b_free_sub10};

const f32 kNoAim[4] = {0.0f, 0.0f, 0.0f, 0.0f};

const Shl0bParam& row_of(const ObjWork* w) { return shl0b_param_tbl[0]; }

// The strips: 5 pairs down the strip, x +-half width, y from 0 down to
// -length; the first pair starts the strip; normal (0, 0, 1); grey 128; the
// texel rectangle (left, top, right, bottom) with v running down the strip.
struct Strip10 {
    f32 v[10][4][4];
};
// Pairs are evenly spaced in both length and texture. For a length of 40 the second pair lies at y
// -10; with texels 129 to 158 the middle pair reads 143.5.
constexpr Strip10 make_strip(f32 half, f32 length, u16 l, u16 t, u16 r, u16 b) {
    Strip10 s{};
    for (int i = 0; i < 10; i++) {
        const int pair = i / 2;
        const bool right = (i & 1) != 0;
        s.v[i][0][0] = right ? half : -half;
        s.v[i][0][1] = -length * f32(pair) / 4.0f;
        s.v[i][0][3] = pair == 0 ? 32768.0f : 0.0f;
        s.v[i][1][2] = 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = f32(right ? r : l) / 256.0f;
        s.v[i][3][1] = (f32(t) + f32(b - t) * f32(pair) / 4.0f) / 256.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}
// Core and flare of team 0, core and flare of any other team.
constexpr Strip10 vdata_0 = make_strip(1.5f, 40.0f, 33, 129, 62, 158);
constexpr Strip10 vdata_1 = make_strip(3.0f, 70.0f, 1, 161, 30, 190);
constexpr Strip10 vdata_2 = make_strip(1.5f, 40.0f, 33, 97, 62, 126);
constexpr Strip10 vdata_3 = make_strip(3.0f, 70.0f, 1, 97, 30, 126);
static_assert(vdata_1.v[9][0][1] == -70.0f && vdata_0.v[2][0][1] == -10.0f && vdata_3.v[8][0][1] == -70.0f);
// Two entries for each team, core then flare; the draw picks 2 * team, plus 1 for a flare.
const Strip10* const kStrips[4] = {&vdata_0, &vdata_1, &vdata_2, &vdata_3};

u32 strip_addr(s32 which) {
    return boss_strip_place(kBossStripShl0b + u32(which) * sizeof(Strip10), kStrips[which], sizeof(Strip10));
}

u32 shl0b_c = 0x80808080u;

// The team byte the shooter was configured with (a unit's slot set-up).
s32 shooter_team(const ObjWork* w) {
    const ObjWork* s = w->parent;
    // Only a shooter of pool -1 can be read as a unit; for others the shot's own team stands in.
    if (s && s->pool == -1) return reinterpret_cast<const PlWork*>(s)->cfg.team;
    return w->team;
}

// The length follows the distance flown up to the row's limit, and 28 units of length make a scale
// of 1, so a length of 14 gives 0.5.
void length_set(ObjWork* w) {
    ShellWork* s = shell_of(w);
    const f32 max = row_of(w).max_length;
    s->length = s->dist < max ? s->dist : max;
    w->scale[1] = s->length / 28.0f;
}

// The move uses the old speed and the gain counts from the next frame. Main does the same steps
// itself, because it has to check the end of homing before the pose.
void fly(ObjWork* w, f32* dir) {
    const Shl0bParam& r = row_of(w);
    shell_fly(w);
    w->speed = w->speed + r.accel < r.max_speed ? w->speed + r.accel : r.max_speed;
    length_set(w);
    shell_pose(w, w->old_pos, w->mtx, dir);
}

void layer_start(Shl0bLayer* l, s8 kind) {
    l->kind = kind;
    l->key = 0;
    l->time = 0.0f;
    l->fade = 1.0f;
    l->scale_a = scale_table[kind][0][1];
    l->scale_b = scale_table[kind][0][2];
}

bool out_of_field(const ObjWork* w) {
    // In space the limit is a sphere around the stage centre; on the ground only x and z count,
    // not the height.
    if (Sys->space_stage) return gLength(w->pos, Sys->space_centre) >= kSpaceShellRadius;
    return w->pos[0] < kRocketFieldMin || w->pos[0] > kRocketFieldMax || w->pos[2] < kRocketFieldMin ||
           w->pos[2] > kRocketFieldMax;
}

}  // namespace

ObjWork* Shl0bSet(ObjWork* shooter, s32 row) {
    if (row != 0) {
        kx_log("shell", "Shl0bSet: row %d outside 0 to 0; nothing spawned", row);
        return nullptr;
    }
    return shell_take("Shl0bSet", shooter, 0x0b, row, shl0b_move, shl0b_trans);
}

void shl0b_move(ObjWork* w) {
    if (w->phase < 4) shl0b_jmp_tbl[w->phase](w);
}

// Must run before the first pull: a slot is free only when its kind is -1, and a zeroed slot would
// count as a core in use.
void shl0b_free_init(ObjWork* w) {
    for (Shl0bLayer& l : shl0b_of(w)->layer) shl0b_free_push(&l);
}

Shl0bLayer* shl0b_free_pull(ObjWork* w) {
    for (Shl0bLayer& l : shl0b_of(w)->layer)
        if (l.kind == -1) {
            // Marks the slot as taken, so a second pull before layer_start does not hand out the
            // same one. With all six in use the result is null.
            l.kind = 0;
            return &l;
        }
    return nullptr;
}

void shl0b_free_push(Shl0bLayer* slot) {
    std::memset(slot, 0, sizeof *slot);
    // Has to follow the memset, which leaves kind 0, the core.
    slot->kind = -1;
}

s32 shl0b_free_move(ObjWork* w) {
    s32 alive = 0;
    for (Shl0bLayer& l : shl0b_of(w)->layer)
        if (l.kind >= 0 && l.kind < 3) alive += shl0b_free_jmp[l.kind](w, &l);
    return alive;
}

s32 shl0b_free_sub00(ObjWork*, Shl0bLayer* l) {
    l->key++;
    // The flicker: the width changes between 1.5 and 1.0 on every call. The core does not end by
    // itself.
    l->scale_a = (l->key & 1) ? 1.5f : 1.0f;
    return 1;
}

s32 shl0b_free_sub10(ObjWork*, Shl0bLayer* l) {
    const f32(*keys)[3] = scale_table[l->kind];
    l->time += 1.0f;
    const f32* cur = keys[l->key];
    const f32* next = keys[l->key + 1];
    // Tested before the span is worked out, since the closing key has no real time. A flare
    // reaches key 2 at time 30 and is freed on the call after that.
    if (next[0] == -1.0f || l->fade <= 0.0f) {
        shl0b_free_push(l);
        return 0;
    }
    const f32 span = next[0] - cur[0];
    // An equal step each frame towards the next key: from 0.5 to 1.0 in 3 frames is about 0.167 a
    // frame.
    l->scale_a += (next[1] - cur[1]) / span;
    l->scale_b += (next[2] - cur[2]) / span;
    if (l->time >= next[0]) l->key++;
    if (l->time > 10.0f) {
        // Full strength up to frame 10, then an even fade: 0.5 at frame 20 and 0 at frame 30.
        const f32 f = (30.0f - l->time) / 20.0f;
        l->fade = f < 0.0f ? 0.0f : f;
    }
    return 1;
}

void shl0b_init(ObjWork* w) {
    const Shl0bParam& r = row_of(w);
    ShellWork* s = shell_of(w);
    w->phase++;
    w->scale[0] = 1.0f;
    w->scale[1] = 0.0f;
    w->scale[2] = 1.0f;
    w->timer[0] = r.first;
    w->timer[1] = 10;
    w->speed = r.speed;
    s->dist = 0.0f;
    s->fade = 1.0f;
    w->param[1] = 0;
    w->atck_mask = 0x4a;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    shell_launch(w, r.bone, r.muzzle, r.ang, w->speed, w->mtx);
    // A result other than 0 drops the target for good, so main does no homing for this shot.
    if (r.cone != 0 && w->target && HomingSub(w, shell_target_centre(w), r.cone)) {
        w->homing_lost = 1;
        w->target = nullptr;
    }
    shl0b_free_init(w);
    // The pulls cannot fail here, as all six slots have just been freed. The shot starts with its
    // core and one flare.
    layer_start(shl0b_free_pull(w), 0);
    layer_start(shl0b_free_pull(w), 1);
    shl0b_main(w);
}

void shl0b_homing(ObjWork* w) {
    const Shl0bParam& r = row_of(w);
    f32 p[4];
    shell_homing_step(w, r.interval, kNoAim, r.step, false, p);
}

s32 shl0b_homing_end_ck(ObjWork* w) {
    const Shl0bParam& r = row_of(w);
    return shell_homing_done(w, r.end_range, r.homing_dist);
}

void shl0b_main(ObjWork* w) {
    ShellWork* s = shell_of(w);
    // Kept from before the move: on an impact it is the start of the floor test and the place to
    // fall back to.
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    if (w->timer[0] > 0 && w->target) shl0b_homing(w);
    shell_fly(w);
    const Shl0bParam& r = row_of(w);
    w->speed = w->speed + r.accel < r.max_speed ? w->speed + r.accel : r.max_speed;
    length_set(w);
    if (w->timer[0] > 0 && shl0b_homing_end_ck(w)) w->timer[0] = 0;
    f32 dir[4];
    shell_pose(w, w->old_pos, w->mtx, dir);
    const bool impact = (w->given_hit & 0xa6) || (!Sys->space_stage && GetFloorHit(w->pos) >= w->pos[1]);
    if (impact) {
        shell_die_as(w, 1);
        f32 hit[4] = {0, 0, 0, 1};
        if (!Sys->space_stage && GetFloorHit2(w->old_pos2, w->pos, hit) == 0) {   // 0: a crossing
            BeamHitMarkSet2(hit, dir, shooter_team(w));
            std::memcpy(w->pos, hit, 3 * sizeof(f32));
        } else {
            // With no floor crossing, the shot goes back to where it was before this frame's move.
            std::memcpy(w->pos, w->old_pos2, 3 * sizeof(f32));
        }
        // The pose was built before the position was corrected, so the matrix needs the new
        // position as well.
        for (int j = 0; j < 3; j++) w->mtx[3][j] = w->pos[j];
        // Shortens in the impact frame already; shl0b_die10 goes on at the same rate.
        s->length -= w->speed;
        w->scale[1] = s->length / 28.0f;
    } else if (out_of_field(w)) {
        shell_die_as(w, 0);
    }
    if (--w->timer[1] <= 0) {
        if (Shl0bLayer* l = shl0b_free_pull(w)) {
            // Flips between 0 and 1, so the new flares are of kind 2, 1, 2 and so on, after the
            // kind 1 from init. A flare lasts 30 frames and one starts every 10, so the core and
            // four flares fill five slots at the most.
            w->param[1] ^= 1;
            layer_start(l, s8(w->param[1] + 1));
            w->timer[1] = 10;
        } else {
            // No free slot: tries again on the next frame.
            w->timer[1] = 1;
        }
    }
    shl0b_free_move(w);
    w->trans_req = 1;
}

void shl0b_die(ObjWork* w) {
    if (w->step < 2) shl0b_die_jmp[w->step](w);
    shl0b_free_move(w);
    w->trans_req = 1;
}

void shl0b_die00(ObjWork* w) {
    fly(w, nullptr);
    // From a scale of 1 the width passes below 0.1 on the ninth call.
    w->scale[0] *= 0.75f;
    if (w->scale[0] <= 0.1f) w->phase = PHASE_ERASE;
}

void shl0b_die10(ObjWork* w) {
    ShellWork* s = shell_of(w);
    // The front stays at the impact point while the tail is drawn in, until no length is left.
    s->length -= w->speed;
    w->scale[1] = s->length / 28.0f;
    if (w->scale[1] <= 0.0f) w->phase = PHASE_ERASE;
}

void shl0b_erase(ObjWork* w) { PshWork(w); }

void shl0b_trans(ObjWork* w) {
    static sceVu0FMATRIX m[kShl0bLayers];
    const f32* eye = shell_eye();
    const f32 v[4] = {eye[0] - w->mtx[3][0], eye[1] - w->mtx[3][1], eye[2] - w->mtx[3][2], 0.0f};
    f32 local[4];
    CalcLocalVector(w->mtx, v, local);
    // The direction to the eye in the shot's own frame gives the turn about its long axis that
    // brings the flat strips round to face the viewer.
    w->ang[1] = gArcTan2(local[0], local[2]);
    const s32 team = shooter_team(w) == 0 ? 0 : 1;
    const Shl0bWork* f = shl0b_of(w);
    for (int i = 0; i < kShl0bLayers; i++) {
        const Shl0bLayer& l = f->layer[i];
        if (l.kind < 0) continue;
        // Grey stays fixed and the layer's fade goes into the top byte as alpha.
        shl0b_c = 0x00808080u | u32(efct_alpha(l.fade)) << 24;
        gPushMatrix(w->mtx);
        gRotateAY(w->ang[1]);
        if (l.kind == 2) gRotateAY(0x8000);
        // The layer's scales multiply the shot's, so flares shrink along with a dying shot.
        gScale(w->scale[0] * l.scale_a, w->scale[1] * l.scale_b, 1.0f);
        gGetMatrix(m[i]);
        gPopMatrix(1);
        DrawParamRec& p = DrawParam;
        efct_draw_begin(2, 2);
        p.matrix = m[i];
        p.model = ee_ptr(strip_addr(2 * team + (l.kind == 0 ? 0 : 1)));
        p.count = 10;
        p.colours = &shl0b_c;
        DrawOtMdlStrip(&p);
    }
}
