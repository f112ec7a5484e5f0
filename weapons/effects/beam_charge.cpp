// The beam charge 0x24 (Effect24Set): at a charge point of its owner a glow
// flickers between two cells while it swells by the point's growth over the
// effect's duration, and during all but its last 10 frames short spark
// streaks start from a ring of nine, two a frame at most, each pointing in a
// random sixteenth of a turn and shrinking over 10 frames. The point follows
// its owner; a unit's charge ends when the unit starts a motion of another
// group, any owner's when it dies.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

// Plays a charge-up on a point of an owning object. Effect24Set takes a record, stores owner, team
// flag and motion group in it and leaves the rest to efct24_move, which checks the owner on each
// update before efct_phase gets the phase table. efct24_int fills the working record, efct24_mov
// ages glow and sparks and asks for drawing through trans_req, and efct24_trans reads that state
// to draw it. The motion group has to come from the setter, because efct24_move compares it before
// efct24_int has run.
void efct24_trans(ObjWork* w);

namespace {

// A spark counts counter down from 10, the glow counts it up from 0. A zero scale_y hides the
// particle, whatever active says.
struct Particle {
    f32 scale_x, scale_y;
    u8 cell;
    u8 spin;
    s8 counter;
    u8 active;
};
struct Efct24Work {
    s8 next_spark;
    s8 node;
    u8 duration;
    // Written in Effect24Set. efct24_int sets the other fields one by one and must leave this one
    // alone, or the next comparison could end a unit's charge.
    s8 mot_group;
    f32 growth;
    Particle part[10];   // 0 to 8 sparks, 9 the glow
    f32 fade;
};
static_assert(sizeof(Efct24Work) <= kObjFamilySize);
Efct24Work* work_of(ObjWork* w) { return family_of<Efct24Work>(w); }
const Efct24Work* work_of(const ObjWork* w) { return family_of<Efct24Work>(const_cast<ObjWork*>(w)); }

struct DataRow {
    f32 growth;
    s8 node;
    u8 duration;
};
// Indexed by charge point in step with pos_tbl. duration divides the glow's growth, so it must not
// be 0.
constexpr DataRow data_tbl[10] = {{1.0f, 2, 20}, {1.0f, 2, 20}, {1.0f, 2, 20}, {1.0f, 2, 20}, {1.0f, 2, 20},
                                  {1.0f, 2, 20}, {1.0f, 2, 20}, {1.0f, 2, 20}, {3.0f, -1, 40}, {1.0f, 2, 20}};
constexpr f32 pos_tbl[10][4] = {
    {6.448f, 8.2034f, 2.4883f, 1.0f},   {-6.448f, 8.2034f, 2.4883f, 1.0f},  {6.448f, 3.6517f, 2.4557f, 1.0f},
    {-6.448f, 3.6517f, 2.4557f, 1.0f},  {6.448f, 8.2034f, -2.4883f, 1.0f},  {-6.448f, 8.2034f, -2.4883f, 1.0f},
    {6.448f, 3.6517f, -2.4557f, 1.0f},  {-6.448f, 3.6517f, -2.4557f, 1.0f}, {0.0f, 0.0f, 7.5f, 1.0f},
    {0.0f, 14.3396f, 0.0f, 1.0f},
};

constexpr f32 efct24_size[3][2] = {{5.0f, 5.0f}, {4.0f, 4.0f}, {0.24f, 8.0f}};
// The spark's pivot lies at the full 8 units of its height, not at half as for the glow cells, so
// a shrinking streak keeps one end on the charge point.
constexpr f32 efct24_center[3][2] = {{2.5f, 2.5f}, {2.0f, 2.0f}, {0.12f, 8.0f}};
constexpr u16 efct24_uv[6][4] = {
    {1, 193, 30, 222}, {1, 193, 30, 222}, {177, 33, 182, 46},   // team 0
    {1, 225, 30, 254}, {1, 225, 30, 254}, {185, 33, 190, 46},   // team 1
};

bool is_unit(const ObjWork* o) { return o && o->pool == -1 && o->kind <= OBJ_BATTLESHIP; }
// Reads the object as a PlWork, so is_unit must hold first; both callers test it.
s16 mot_group(const ObjWork* o) { return reinterpret_cast<const PlWork*>(o)->mot_u.group; }

void place(ObjWork* w) {
    const s32 point = w->type < 10 ? w->type : 0;
    sceVu0ApplyMatrix(w->pos, shell_bone_mtx(w->owner, data_tbl[point].node), pos_tbl[point]);
    w->pos[3] = 1.0f;
}

void efct24_int(ObjWork* w);
void efct24_mov(ObjWork* w);
void efct24_die(ObjWork* w) { efct_die(w); }
void efct24_ers(ObjWork* w) { efct_erase(w); }
constexpr ObjFunc efct24_jmp_tbl[4] = {efct24_int, efct24_mov, efct24_die, efct24_ers};

void efct24_int(ObjWork* w) {
    Efct24Work* f = work_of(w);
    const DataRow& r = data_tbl[w->type < 10 ? w->type : 0];
    w->phase++;
    for (int i = 0; i < 9; i++) {
        f->part[i] = {};
        f->part[i].cell = 2;
    }
    f->part[9] = {0.5f, 0.5f, 0, 0, 0, 1};
    f->growth = r.growth;
    f->node = r.node;
    f->duration = r.duration;
    place(w);
    w->timer[0] = s16(r.duration);
    w->timer[1] = 1;
    f->fade = 1.0f;
    f->next_spark = 0;
}

void efct24_mov(ObjWork* w) {
    Efct24Work* f = work_of(w);
    // The call that reaches 0 still runs to its end, so a duration of 20 gives 20 glow steps, the
    // last with scale 0.5 + 19/20 = 1.45.
    if (--w->timer[0] <= 0) w->phase++;
    // Either reload of timer 1, 1 or 0, lets the next call try again. The cut at 10 leaves a spark
    // time to finish: of 40 calls the 30th is the last that may start one, and that spark would go
    // inactive in the 40th.
    if (w->timer[0] >= 10 && --w->timer[1] <= 0) {
        w->timer[1] = 1;
        for (int k = 0; k < 2; k++) {
            // The ring is taken in order: calls 1 to 4 start two each, call 5 starts the ninth and
            // then meets slot 0 still active. Slot 0 is freed in call 11, after this loop, so a
            // 40-frame charge reuses it from call 12.
            Particle& s = f->part[f->next_spark];
            if (s.active) {
                w->timer[1] = 0;
                break;
            }
            s.active = 1;
            s.scale_x = s.scale_y = 1.0f;
            s.counter = 10;
            s.spin = u8((Random() & 15) * 16);
            f->next_spark = s8((f->next_spark + 1) % 9);
        }
    }
    place(w);
    w->trans_req = 1;
    Particle& g = f->part[9];
    g.cell ^= 1;
    g.scale_x = g.scale_y = 0.5f + f->growth * f32(g.counter) / f32(f->duration);
    g.counter++;
    for (int i = 0; i < 9; i++) {
        Particle& s = f->part[i];
        if (!s.active) continue;
        // A new spark is aged in its starting call already and leaves it with counter 9 and
        // scale_y 1.8. At counter 0 the scale is 0 and stays so once active is cleared.
        if (--s.counter < 0) s.active = 0;
        else s.scale_y = 2.0f * f32(s.counter) / 10.0f;
    }
}

}  // namespace

void efct24_move(ObjWork* w) {
    if (w->phase < 2) {
        const ObjWork* o = w->owner;
        // Tested before the phase routine, since place reads the owner's bone matrix. Both sides
        // of the group comparison are cut to s8, so they match as stored.
        if (!o || !o->alive || o->phase >= 2 || (is_unit(o) && s8(mot_group(o)) != work_of(w)->mot_group)) w->phase = 2;
    }
    efct_phase(w, efct24_jmp_tbl);
}

ObjWork* Effect24Set(ObjWork* owner, s32 point) {
    if (!owner || point < 0 || point > 9) return nullptr;
    KX_TRACE("Effect24Set slot %d no %d",
             owner->pool == -1 && owner->kind <= OBJ_BATTLESHIP ? reinterpret_cast<PlWork*>(owner)->cfg.slot
                                                                 : owner->root_slot,
             point);
    ObjWork* w = efct_take(kEfct24, u8(point), efct24_move, efct24_trans);
    if (!w) return nullptr;
    w->owner = owner;
    // Picks the team half of efct24_uv; an owner from pool 0 gets the first half whatever its
    // team.
    w->param[0] = owner->pool != 0 && owner->team == 1 ? 1 : 0;
    work_of(w)->mot_group = is_unit(owner) ? s8(mot_group(owner)) : 0;
    return w;
}

void efct24_trans(ObjWork* w) {
    const Efct24Work* f = work_of(w);
    // Static because DrawParam still holds the addresses of both after the return.
    static u32 colour;
    static f32 at[4];
    efct_draw_begin(3, 2);
    DrawParamRec& p = DrawParam;
    colour = 0x00808080u | u32(efct_alpha(f->fade)) << 24;
    std::memcpy(at, w->pos, sizeof at);
    at[3] = 1.0f;
    p.colours = &colour;
    p.vertices = at;
    const s32 team = w->param[0] ? 1 : 0;
    for (int i = 0; i < 10; i++) {
        const Particle& s = f->part[i];
        if (s.scale_y == 0.0f) continue;   // an unstarted or ended spark shows nothing
        efct_draw_cell(efct24_size[s.cell], efct24_center[s.cell], efct24_uv[team * 3 + s.cell]);
        p.scale[0] = s.scale_x;
        p.scale[1] = s.scale_y;
        // With 65536 to the turn, spin 80 becomes 20480, five sixteenths.
        p.rotation = efct_radians(s32(s.spin) * 256);
        DrawSprite3D(&p);
    }
}

f32 efct24_glow(const ObjWork* w) { return work_of(w)->part[9].scale_x; }
s32 efct24_spark(const ObjWork* w, s32 i) {
    const Particle& s = work_of(w)->part[i];
    return s.active ? s.counter : -1;
}

void efct24_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct24Work* f = work_of(w);
    char sparks[10] = {};
    // After an update an active spark's counter is 9 to 0, so one digit is enough; the tenth byte
    // stays the terminator.
    for (int i = 0; i < 9; i++) sparks[i] = f->part[i].active ? char('0' + f->part[i].counter % 10) : '-';
    std::snprintf(out, n, "glow %.3f cell %u sparks %s next %d at %.2f %.2f %.2f", double(f->part[9].scale_x),
                  f->part[9].cell, sparks, f->next_spark, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]));
}
