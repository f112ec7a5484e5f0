// The stage props (set 0), their debris (set 7) and the mirrors of stage 15.
#include "world/set_props.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/stage_model_tbl.h"
#include "battle/stage_work.h"
#include "engine/ee_map.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/random.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vu0_pipe.h"
#include "heavy/brontar/ma_motion.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_ik.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/space_backdrop.h"
#include "weapons/effects/stage_efct.h"
#include "weapons/effects/stage_props.h"
#include "world/camera_work.h"
#include "world/dome.h"
#include "world/floor.h"
#include "world/hit_push.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/pose.h"
#include "world/stage_set.h"
#include "world/work.h"

namespace {

// Places the stage's props, lets them be shot or crushed, and throws moving pieces when they
// break. StageSet takes a record for each enabled entry of the placement list; set00_move then
// runs it by phase, and a break in set00_main calls Set07Set, whose pieces run a phase table of
// their own with an init and a main routine per debris kind. The row for the stage and type
// decides vitals, hit list, pieces and broken model. Props and pieces are moved relative to a
// stored home position and share put_model for drawing. On stage 15 the prop's draw also updates
// and draws a mirror that mirror_init must have prepared.
constexpr u8 kSetProp = 0, kSetDebris = 7;
constexpr s32 kPropList = 2;
// Equals the 4 * 4096 = 16384 that set00_init gives a solid prop. It is written back on every main
// update, so damage to a solid prop or a piece never adds up to a break.
constexpr s16 kUnbreakable = 0x4000;
// Unit types whose weight breaks a breakable prop at once, whatever vitals it has left.
constexpr u8 kCrushers[2] = {0x26, 0x27};

// The prop's own fields.
struct PropWork {
    alignas(16) f32 home[4];   // pos on a ground stage, pos - space_prop_centre in space
    // Counts down by 1.0 an update. It starts at 1.0, so the first burst comes in the wreck's
    // first update, and is then reloaded with 5.0.
    f32 explode_timer;         // the wreck
    f32 sink_timer;
};
// Use this on set 0 records; set 7 records hold a DebrisWork behind the same accessor.
PropWork* prop_ext(ObjWork* w) { return family_of<PropWork>(w); }
const PropWork* prop_ext(const ObjWork* w) { return family_of<PropWork>(w); }

// The debris piece's own fields.
struct DebrisWork {
    alignas(16) f32 home[4];
    s8 triple[3];              // model part, hit list, effect parameter
};
DebrisWork* deb_ext(ObjWork* w) { return family_of<DebrisWork>(w); }
const DebrisWork* deb_ext(const ObjWork* w) { return family_of<DebrisWork>(w); }

// Updates left before the piece starts, or before it ends for kind 1. debris_view and the trace
// read timer[0] and timer[1] directly, so moving these two fields means changing them too.
s16& delay_of(ObjWork* w) { return w->timer[0]; }
// Phase 0 to 7 of the shaking, except in kind 4 and piece 1 of kind 5, where it holds the updates
// of fall that are left.
s16& shake_of(ObjWork* w) { return w->timer[1]; }

// Null when the stage is out of range, has no table, or the type lies past its row count.
// set00_init and set00_main take null to mean a solid prop.
const Set00Row* row_of(const ObjWork* w) {
    const s32 stage = Sys->stage_no;
    if (stage < 0 || stage >= kStages || !set00_parm_tbl[stage] || w->type >= set00_row_count[stage]) return nullptr;
    return &set00_parm_tbl[stage][w->type];
}

const MdlTblEntry* stage_models() {
    const s32 stage = Sys->stage_no;
    return stage >= 0 && stage < kStages ? &StageModelTbl()[stage] : nullptr;
}

// Collision block by stage: 25 on stages 0 to 4, 26 on the other ground
// stages, 27 in space.
s32 collision_block() { return Sys->space_stage ? 27 : Sys->stage_no <= 4 ? 25 : 26; }

// The value is cut to 16 bits; the largest passed here is 16384, which fits.
void set_vitals(ObjWork* w, s32 v) { w->vital_max = w->vital = w->vital_back = s16(v); }

// Builds the matrix on a pushed unit matrix and pops it afterwards, so the caller's matrix stack
// is left as it was. Call it after pos or ang change, since drawing reads w->mtx and not those
// fields.
void make_matrix(ObjWork* w) {
    gPushUnitMatrix();
    WkMakeMatZYX(w, nullptr);
    gPopMatrix(1);
}

// The current model part record of a record, null none.
const MdlPartRecord* part_of(const ObjWork* w) { return w->mdl_part ? ee_as<MdlPartRecord>(w->mdl_part) : nullptr; }

// Opacity of a prop or piece: 0.25 while its push shapes cross the camera line.
f32 semi_alpha(const ObjWork* w) {
    f32 out[4];
    return CheckSemiTrans(w, out) == 1 ? 0.25f : 1.0f;
}

// Draws nothing for a record without a model. Exactly 1.0 takes the opaque path; any other alpha
// goes through the translucent one.
void put_model(const ObjWork* w, f32 alpha) {
    const MdlPartRecord* r = part_of(w);
    if (!r) return;
    gLoadMatrix(w->mtx);
    if (alpha == 1.0f) gObjPutUseViewMatrix(r);
    else gObjPutUseViewMatrixTrnsl(r, alpha);
}

// In space the home is relative to the common centre, so moving the centre moves the whole field.
// Props at x 100 and 300 have centre 200 and homes -100 and 100; with the centre at 250 they stand
// at 150 and 350.
void home_pos(ObjWork* w) {
    const f32* h = prop_ext(w)->home;
    for (int j = 0; j < 3; j++) w->pos[j] = Sys->space_stage ? Sys->space_prop_centre[j] + h[j] : h[j];
}

}  // namespace

// ---- mirrors ------------------------------------------------------------------------------------

namespace {

// The mirror records and buffers, at a fixed place of console memory. Per
// mirror and frame buffer: packet area A for the strip, and the clipper's
// polygon area B, which takes one polygon of up to 31 quadwords for each
// vertex that draws a triangle. The mirrors are strips of four vertices, two
// of each drawing, so the folded mirrors' 24 vertices need 12 such polygons:
// exactly the 372 quadwords of B.
constexpr u32 kMirrorVerts = 24;
constexpr u32 kPacketA = (3 * kMirrorVerts + 7) * 16;   // 79 qwords
constexpr u32 kPacketB = 372 * 16;
static_assert(kMirrorVerts / 2 * kScisAreaPerVertex <= kPacketB, "a polygon for every drawing vertex");
constexpr u32 EE_MIRRORS = 0x00B00000;
constexpr u32 kMirrorParams = EE_MIRRORS;                                  // 12 x 32 bytes
// The twelve 32-byte records end at +0x180, so the vertices at +0x200 do not touch them.
constexpr u32 kMirrorVertices = EE_MIRRORS + 0x200;                        // 12 x 24 x 64
// The packet areas are doubled, one set for each value of the frame buffer bit, and mirror_trans
// indexes them in that order.
constexpr u32 kMirrorPacketA = kMirrorVertices + kMirrors * kMirrorVerts * 64;
constexpr u32 kMirrorPacketB = kMirrorPacketA + 2 * kMirrors * kPacketA;
// With the present sizes this comes to 0x00B2EE80, which leaves room below the 0x00B40000 limit
// checked underneath.
constexpr u32 kMirrorEnd = kMirrorPacketB + 2 * kMirrors * kPacketB;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_MIRRORS, kMirrorEnd - EE_MIRRORS);
static_assert(kMirrorEnd <= 0x00B40000, "the mirrors end below the cockpit models");

// Mirror parameter record: the clip words of the clipped pipeline.
struct MirrorParam {
    u32 texture;
    u32 vertices;
    u32 packet_a;
    u32 packet_b;
    // 4 for placements 0 to 9 and 24 for 10 and 11. It bounds the loops over both the buffer and
    // the source table.
    s32 count;
    s32 mode;
    u32 pad[2];
};
// The record is handed to the clipped draw by address, so its fields must stay in the layout of
// Vu0ClipWords.
static_assert(sizeof(MirrorParam) == 32 && offsetof(MirrorParam, count) == offsetof(Vu0ClipWords, count));

u32 mirror_info[kMirrors][4];
MirrorParam* param_of(s32 i) { return ee_as<MirrorParam>(kMirrorParams + u32(i) * sizeof(MirrorParam)); }
MirrorVertex* buffer_of(s32 i) { return ee_as<MirrorVertex>(kMirrorVertices + u32(i) * kMirrorVerts * 64); }
// The split at 10 must agree with the vertex count chosen in mirror_init, because that many
// vertices are copied from this table.
const MirrorVertex* table_of(s32 i) { return i < 10 ? MirrorVertexTbl00 : MirrorVertexTbl01; }
bool mirror_ok(s32 i) { return i >= 0 && i < kMirrors; }

}  // namespace

// Resets the parameter record and loads the vertex buffer. The packet addresses stay 0 until
// mirror_trans first runs, which is what mirror_polygon_area reports before any draw.
void mirror_init(s32 i) {
    if (!mirror_ok(i)) {
        kx_log("set", "mirror_init: placement %d has no mirror (0 to %d)", i, kMirrors - 1);
        return;
    }
    std::memset(mirror_info[i], 0, sizeof mirror_info[i]);
    MirrorParam* p = param_of(i);
    std::memset(p, 0, sizeof *p);
    p->texture = stage_slot(4)->textures[2];
    p->vertices = ee_addr(buffer_of(i));
    p->mode = 1;
    p->count = i < 10 ? 4 : 24;
    // The buffer is a working copy: mirror_reflect overwrites its texture coordinates and reads
    // the originals from the table, so errors do not build up from frame to frame.
    std::memcpy(buffer_of(i), table_of(i), sizeof(MirrorVertex) * std::size_t(p->count));
}

// Slides and scales the texture by the camera's place relative to the prop. It keeps the previous
// coordinates when the camera is at the prop's own position or not on its +z side. The prop's
// rotation plays no part.
void mirror_reflect(ObjWork* prop, const struct CameraWork* camera) {
    const s32 i = prop->param[1];
    if (!mirror_ok(i) || !camera) return;
    f32 d[3];
    for (int j = 0; j < 3; j++) d[j] = camera->eye[j] - prop->pos[j];
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len == 0.0f || d[2] <= 0.0f) return;
    // Turning x and y round while keeping z gives the view direction mirrored about the z axis.
    d[0] = -d[0] / len;
    d[1] = -d[1] / len;
    d[2] = d[2] / len;
    // The mask turns a negative angle into its positive 16-bit equal before scaling, so -16384
    // becomes 49152 and gives 9.83 texture units.
    const f32 p = f32(gArcTan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2])) & 0xffff) * 0.0002f;
    const f32 q = f32(gArcTan2(d[0], d[2]) & 0xffff) * 0.0002f;
    const MirrorParam* pr = param_of(i);
    const MirrorVertex* t = table_of(i);
    MirrorVertex* b = buffer_of(i);
    for (s32 j = 0; j < pr->count; j++) {
        // The table coordinates are scaled about their centre 0.5 by 900 / distance. At 900 units
        // they keep their spread; at 1800 a table value of 1.0 becomes 0.75 before the shift by q.
        b[j].st[0] = q + 0.5f + 900.0f * (t[j].st[0] - 0.5f) / len;
        b[j].st[1] = p + 0.5f + 900.0f * (t[j].st[1] - 0.5f) / len;
    }
}

// The prop's matrix must be loaded and mirror_reflect must have run, since this sends the buffer
// as it stands.
void mirror_trans(s32 i, f32 alpha) {
    if (!mirror_ok(i)) return;
    MirrorParam* p = param_of(i);
    // Alternating between two packet sets keeps one frame's packets from being overwritten while
    // the next is built. Mirror 3 with the bit set uses area 1 * 12 + 3 = 15.
    const u32 fb = Ps2_w->draw_index & 1;
    p->packet_a = kMirrorPacketA + (fb * kMirrors + u32(i)) * kPacketA;
    p->packet_b = kMirrorPacketB + (fb * kMirrors + u32(i)) * kPacketB;
    if (!p->texture) return;   // the stage has no third texture record in slot 4
    MdlPartRecord r{};
    r.kind = 0x20;
    if (alpha == 1.0f) gObjPutUseViewMatrixScissor(&r, ee_addr(p));
    else gObjPutUseViewMatrixScissorTrnsl(&r, ee_addr(p), alpha);
}

// Gives 0, 0 for a mirror or vertex out of range, so st is written in every case.
void mirror_st(s32 i, s32 j, f32* st) {
    st[0] = st[1] = 0.0f;
    if (!mirror_ok(i) || j < 0 || j >= param_of(i)->count) return;
    st[0] = buffer_of(i)[j].st[0];
    st[1] = buffer_of(i)[j].st[1];
}
s32 mirror_count(s32 i) { return mirror_ok(i) ? param_of(i)->count : 0; }
u32 mirror_polygon_area(s32 i) { return mirror_ok(i) ? param_of(i)->packet_b : 0; }

// ---- placement ----------------------------------------------------------------------------------

void StageSet() {
    KX_TRACE_CALL("StageSet");
    // Cleared first, so a stage without a dome does not keep the pointer of an earlier one.
    Sys->dome_obj = nullptr;
    const s32 stage = Sys->stage_no;
    f32 sum[3] = {0, 0, 0};
    s32 count = 0;
    // Bit 0 of the flags or a missing list leaves out all props, but the ambient effects at the
    // end still start.
    if (!(Sys2->stage_flags & 1) && StageWork.set_list) {
        const auto* e = reinterpret_cast<const StageSetEntry*>(StageWork.set_list);
        // The list ends at type -1. The number placed advances only when a prop really gets a
        // record.
        for (s32 placed = 0; e->type != -1; e++) {
            if (e->enabled == 0) continue;
            if ((Sys2->stage_flags & 4) && e->type == 0) continue;
            ObjWork* w = PulWork(1, kPropList, 1);
            if (!w) {
                KX_TRACE("StageSet type %d: pool empty", e->type);
                continue;
            }
            w->alive++;
            w->kind = OBJ_SET;
            w->number = kSetProp;
            w->type = u8(e->type);
            std::memcpy(w->pos, e->pos, sizeof w->pos);
            w->ang[0] = e->ang_x;
            w->ang[1] = e->ang_y;
            // Disabled, filtered and failed entries use up no number: enabled, disabled, enabled
            // gives 0 and 1. On stage 15 this number is the mirror index, so it has to be set
            // before mirror_init below.
            w->param[1] = u8(placed++);
            w->move = set00_move;
            w->trans = set00_trans;
            WorkModelSet(w, stage_models(), 3, e->type);
            w->root_slot = 0;
            w->root_kind = OBJ_SET;
            // A prop is its own root; its debris will name the prop as root instead.
            w->root = w;
            w->team = 255;
            if (stage == 2 && e->type == 0) Sys->dome_obj = w;
            if (stage == 15) mirror_init(w->param[1]);
            if (Sys->space_stage) {
                for (int j = 0; j < 3; j++) sum[j] += e->pos[j];
                count++;
            }
        }
        // The centre is the mean position of the placed props. set00_init subtracts it, so it must
        // be known before the props' first update. The count test avoids a division by zero on an
        // empty field.
        if (Sys->space_stage && count > 0)
            for (int j = 0; j < 3; j++) Sys->space_prop_centre[j] = sum[j] / f32(count);
    }
    // One bit per stage, tested against the masks: 0x1c400 is stages 10, 14, 15 and 16, 0x1f000 is
    // 12 to 16, and 0x18e00 is 9, 10, 11, 15 and 16. A negative stage becomes bit 31, which is in
    // none of them.
    const u32 bit = 1u << u32(stage < 0 ? 31 : stage);
    if (bit & 0x1c400) Efct12Set();
    if (bit & 0x1f000) Efct1aSet();
    if ((bit & 0x18e00) && !(Sys2->stage_flags & 2)) Efct2bSet();
}

// ---- the prop ---------------------------------------------------------------------------------------

namespace {

// Runs in the prop's first update and does not go on to set00_main, so the prop gets its matrix
// and draw request one update later.
void set00_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->atck_mask = 32;
    w->defence_mask = 226;
    w->dmg_class = 8;
    const Set00Row* r = row_of(w);
    // A row value of 255 means solid. Other values count in units of four hits points, so a row
    // with 50 gives vitals of 200.
    const s32 v = !r || r->vital == 255 ? 4096 : r->vital;
    set_vitals(w, 4 * v);
    w->ang[2] = 0;
    PropWork* e = prop_ext(w);
    for (int j = 0; j < 3; j++) e->home[j] = Sys->space_stage ? w->pos[j] - Sys->space_prop_centre[j] : w->pos[j];
    e->home[3] = 1.0f;
    PlCollisionInit(w, collision_block());
    if (r && r->hit_list != -1) ObjHitSet(w, r->hit_list);
}

// ridden_by has one bit per player slot, so 5 means slots 0 and 2 are on the prop. One rider of a
// crushing type is enough.
bool crushed(const ObjWork* w) {
    for (s32 s = 0; s < kPlayerWorkCount; s++) {
        if (!(w->ridden_by & (1u << s))) continue;
        const u8 t = pl_work(s)->cfg.unit_type;
        if (t == kCrushers[0] || t == kCrushers[1]) return true;
    }
    return false;
}

// Keeps a prop standing until its vitals run out or it is crushed, then breaks it within the same
// update.
void set00_main(ObjWork* w) {
    const Set00Row* r = row_of(w);
    const bool solid = !r || r->vital == 255;
    if (solid) w->vital = kUnbreakable;
    const bool crush = !solid && crushed(w);
    // Must come before the break, because Set07Set copies the prop's position into the pieces.
    home_pos(w);
    if (w->vital > 0 && !crush) {
        make_matrix(w);
        w->trans_req = 1;
        return;
    }
    // Breaks.
    w->phase = PHASE_DIE;
    KX_TRACE("set00 type %d breaks%s vital %d", w->type, crush ? " crushed" : "", w->vital);
    // r cannot be null here: without a row the prop is solid, and its vitals were refilled above.
    // The debris list holds up to four triples and ends early at a part of -1.
    for (s32 k = 0; k < 4 && r->debris[k][0] != -1; k++) Set07Set(w, r->break_kind, k, r->debris[k]);
    // With no broken model the record is freed in the next update; it is still drawn once more
    // from here.
    if (r->broken != -1) WorkModelSet(w, stage_models(), 3, r->broken);
    else w->phase = PHASE_ERASE;
    // Break kind 6 is the wreck, which keeps its hit shapes until it has sunk; wreck then gives
    // them up itself.
    if (r->break_kind != 6) PushHitWork(w);
    make_matrix(w);
    w->trans_req = 1;
}

// The sinking wreck, `step` its state.
void wreck(ObjWork* w, const Set00Row* r) {
    PropWork* e = prop_ext(w);
    // The first update sets the wreck up and then goes straight on to the countdown.
    if (w->step == 0) {
        w->step = 1;
        w->timer[0] = 5;
        e->explode_timer = 1.0f;
        e->sink_timer = 180.0f;
        w->ang[0] = w->ang[1] = w->ang[2] = 0;
        // At most 28 angle units an update. Over 180 updates that is 5040 of the 65536 in a full
        // turn, so the tilt stays under 28 degrees.
        w->turn[0] = Rnd() % 29;
        w->turn[2] = Rnd() % 29;
    }
    // Step 2 follows the sinking, and its only task is to pass the record on to the erase phase.
    if (w->step == 2) {
        w->phase = PHASE_ERASE;
        return;
    }
    e->explode_timer -= 1.0f;
    e->sink_timer -= 1.0f;
    w->ang[0] += w->turn[0];
    w->ang[2] += w->turn[2];
    // Tested before the bursts, so the 180th update sinks the wreck and sets off no further
    // explosion. Until then it only turns in place; its height does not change.
    if (e->sink_timer <= 0.0f) {
        w->step = 2;
        f32 p[4];
        // Taken from the matrix of the previous update, as make_matrix has not run yet in this
        // one.
        std::memcpy(p, w->mtx[3], sizeof p);
        MaBombSetPS2(p, 5);
        CpSnd_comn_se(w, 10);
        PushHitWork(w);
        KX_TRACE("set00 type %d sinks", w->type);
        f32 s[4] = {p[0], p[1] - 24.0f, p[2], 1.0f};
        // Seven splashes 8.0 apart, from 24.0 below the wreck's origin to 24.0 above it.
        for (int i = 0; i < 7; i++, s[1] += 8.0f) PlSplashUpSet(reinterpret_cast<PlWork*>(w), s);
        w->trans_req = 0;
        return;
    }
    if (e->explode_timer <= 0.0f) {
        // Bursts fall on updates 1, 6, 11 and so on up to 176, 36 in all.
        e->explode_timer = 5.0f;
        const s32 wr = r->broken & 3;
        const u8 j = stg14_break_rnd[(wr + (Rnd() & 31)) % 32];
        const f32* point = stg14_break_ptr[wr][j];
        // Values 28 to 31 out of 32 give the large size, one burst in eight on average.
        const s32 size = (Rnd() & 31) >= 28 ? 2 : 1;
        BsBombSetPS2(w->mtx, point, size);
        // The smoke column hangs on the wreck; a set object is no ship, so
        // the column ends in its first update without a puff.
        if ((Rnd() & 31) >= 26) BsPutSmokeSet(reinterpret_cast<PlWork*>(w), point);
        KX_TRACE("set00 type %d explosion %d size %d", w->type, j, size);
        // Here timer[0] counts bursts, not updates: the sound plays on every fifth burst, first in
        // update 21.
        if (--w->timer[0] == 0) {
            w->timer[0] = 5;
            CpSnd_comn_se(w, 9);
        }
    }
    make_matrix(w);
    w->trans_req = 1;
}

// A broken prop other than a wreck stays in this phase and goes on showing its broken model.
// home_pos still runs so that it follows the centre in space.
void set00_die(ObjWork* w) {
    const Set00Row* r = row_of(w);
    if (r && r->break_kind == 6) {
        wreck(w, r);
        return;
    }
    home_pos(w);
    make_matrix(w);
    w->trans_req = 1;
}

// A prop that broke with a kind other than 6 has already been through PushHitWork once, so this
// can be the second call for the same record.
void set00_erase(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

// Indexed by phase, so the order must match the PHASE values; set00_move keeps larger ones out.
constexpr ObjFunc set00_jmp_tbl[4] = {set00_init, set00_main, set00_die, set00_erase};

}  // namespace

void set00_move(ObjWork* w) {
    if (w->phase > PHASE_ERASE) return;
    set00_jmp_tbl[w->phase](w);
}

void set00_trans(ObjWork* w) {
    f32 alpha = 1.0f;
    const s32 view = Sys->view_slot;
    const struct CameraWork* cam = view >= 0 && view < kCameraWorkCount ? &CameraWork[view] : nullptr;
    // The dome is tested against the line from the eye to the look-at point lowered by
    // look_height. Without a valid camera it stays opaque.
    if (Sys->stage_no == 2 && w->type == 0) {
        if (cam) {
            f32 at[4];
            std::memcpy(at, cam->at, sizeof at);
            at[1] -= f32(cam->look_height);
            f32 out[4];
            if (CheckDomeLine(cam->eye, at, out) == 1) alpha = 0.25f;
        }
    } else {
        alpha = semi_alpha(w);
    }
    put_model(w, alpha);
    if (Sys->stage_no == 15) {
        // Loaded again because put_model returns before loading it when the prop has no model.
        gLoadMatrix(w->mtx);
        mirror_reflect(w, cam);
        mirror_trans(w->param[1], alpha);
    }
}

PropView prop_view(const ObjWork* w) {
    PropView v{};
    std::memcpy(v.home, prop_ext(w)->home, sizeof v.home);
    v.explode_timer = prop_ext(w)->explode_timer;
    v.sink_timer = prop_ext(w)->sink_timer;
    return v;
}

// ---- debris -------------------------------------------------------------------------------------------

namespace {

// Four start delays per piece: the piece picks the row and the low two bits of the random phase
// the column. Piece 2 with phase 5 takes entry 4 * 2 + 1 = 9, a delay of 52. Kind 4 indexes by
// piece alone and gets 1, 4, 8 or 12.
constexpr s16 timer_tbl00[16] = {1, 4, 8, 12, 24, 28, 32, 36, 48, 52, 56, 60, 72, 76, 80, 84};
constexpr s16 timer_tbl10[16] = {1, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60};

constexpr s32 kSoundStart = 38;

// The mask keeps the number in 0 to 3, the rows of the delay tables.
s32 piece_of(const ObjWork* w) { return w->param[0] & 3; }

// The shake offset of phase p.
f32 shake(s32 p, f32 a) {
    // Over phases 0 to 7 the offset runs 0, 0, -a, -a, 0, 0, a, a, so a full shake takes eight
    // updates and returns to the home position.
    const f32 sign = (p & 4) ? 1.0f : -1.0f;
    return (p & 2) ? sign * a : 0.0f;
}
void step_shake(ObjWork* w) { shake_of(w) = s16((shake_of(w) + 1) & 7); }

// set07_main still builds the matrix and asks for a draw after this, so the piece shows once more
// before the die phase hides it and the erase phase frees it.
void end_piece(ObjWork* w) {
    w->phase = PHASE_DIE;
    PushHitWork(w);
    KX_TRACE("set07 kind %d piece %d ends", w->type, piece_of(w));
}

// Landed: the first hit shape below 1.0 above the floor, or, without a hit
// list, sunk 5.0 into the ground.
bool landed(ObjWork* w) {
    if (deb_ext(w)->triple[1] != -1 && w->hit_list) return GetHitHeight(w) < 1.0f;
    return GetFloorHit(w->pos) - w->pos[1] >= 5.0f;
}

// ---- kind 0: falling piece
void init00(ObjWork* w) {
    w->vec[1] = 0.0f;
    w->vec2[1] = 0.005f;
    shake_of(w) = s16(Rnd() & 7);
    delay_of(w) = timer_tbl00[4 * piece_of(w) + (shake_of(w) & 3)];
}
// Stands still until the delay runs out, then starts the effect and sound and begins to fall in
// that same update. The position drops before the speed grows, so n updates of fall cover 0.005 *
// n * (n - 1) / 2, or 8.85 after 60.
void main00(ObjWork* w) {
    if (delay_of(w) > 0) {
        if (--delay_of(w) != 0) return;
        // -1 means no effect, so test it before masking, which would turn it into 255.
        const s8 fx = deb_ext(w)->triple[2];
        if (fx != -1) Efct28Set(w, fx & 255);
        CpSnd_comn_se_pos(deb_ext(w)->home, kSoundStart);
        KX_TRACE("set07 kind %d piece %d starts", w->type, piece_of(w));
    }
    step_shake(w);
    const f32* h = deb_ext(w)->home;
    w->pos[0] = h[0] + shake(shake_of(w), 0.2f);
    w->pos[2] = h[2] + shake(shake_of(w), 0.2f);
    w->pos[1] -= w->vec[1];
    w->vec[1] += w->vec2[1];
    if (landed(w)) end_piece(w);
}

// ---- kind 1: crumbling piece
void init10(ObjWork* w) {
    shake_of(w) = s16(Rnd() & 7);
    delay_of(w) = s16(timer_tbl10[4 * piece_of(w) + (shake_of(w) & 3)] + 10);
}
// Shakes in place during the delay and never falls. When the delay ends, so does the piece,
// leaving its effect behind.
void main10(ObjWork* w) {
    step_shake(w);
    const f32* h = deb_ext(w)->home;
    w->pos[0] = h[0] + shake(shake_of(w), 0.2f);
    w->pos[2] = h[2] + shake(shake_of(w), 0.2f);
    if (--delay_of(w) > 0) return;
    end_piece(w);
    const s8 fx = deb_ext(w)->triple[2];
    if (fx != -1) Efct31Set(w, fx & 127, 1);
}

// ---- kind 2: sinking floor piece, carrying its riders
void init20(ObjWork* w) {
    w->vec[1] = w->vec[2] = 0.0f;
    w->vec2[1] = 0.002f;
    w->vec2[2] = 0.003f;
    shake_of(w) = s16(Rnd() & 7);
    // The piece number is not used, so all pieces of a floor start within 12 updates of each
    // other.
    delay_of(w) = timer_tbl00[shake_of(w) & 3];
}
void main20(ObjWork* w) {
    if (delay_of(w) > 0) {
        if (--delay_of(w) != 0) return;
        CpSnd_comn_se_pos(deb_ext(w)->home, kSoundStart);
        KX_TRACE("set07 kind %d piece %d starts", w->type, piece_of(w));
    }
    step_shake(w);
    const f32* h = deb_ext(w)->home;
    w->pos[0] = h[0] + shake(shake_of(w), 0.2f);
    w->pos[1] -= w->vec[1];
    w->pos[2] += w->vec[2];
    // Riders get the same step as the floor, before the speeds grow below, or they would drift
    // away from it. The floor's shake is not passed on. Their matrices are rebuilt at once to
    // match the new position.
    for (s32 s = 0; s < kPlayerWorkCount; s++) {
        if (!(w->ridden_by & (1u << s))) continue;
        PlWork* u = pl_work(s);
        u->obj.pos[1] -= w->vec[1];
        u->obj.pos[2] += w->vec[2];
        if (u->obj.kind == OBJ_BRONTAR) MaMakeMatNow(u);
        else PlMakeMatNow(u);
        KX_TRACE("set07 carries slot %d to %.3f %.3f", s, u->obj.pos[1], u->obj.pos[2]);
    }
    w->vec[1] += w->vec2[1];
    w->vec[2] += w->vec2[2];
    // Ends 30.0 below home, which takes 174 updates of movement; by then it has slid about 45
    // units along z.
    if (w->pos[1] <= h[1] - 30.0f) {
        end_piece(w);
        const s8 fx = deb_ext(w)->triple[2];
        if (fx != -1) Efct31Set(w, fx & 0x7ff, 1);
    }
}

// ---- kind 3: tipping piece (piece 0 falls as kind 0)
void init30(ObjWork* w) {
    if (piece_of(w) == 0) {
        init00(w);
        return;
    }
    DebrisWork* e = deb_ext(w);
    e->home[1] = GetFloorHit(e->home);
    w->vec[0] = w->vec[1] = 0.0f;
    w->vec2[1] = 0.002f;
    w->vec2[0] = 0.0036f;
    shake_of(w) = s16(Rnd() & 7);
    delay_of(w) = timer_tbl00[shake_of(w) & 3];
}
void main30(ObjWork* w) {
    if (piece_of(w) == 0) {
        main00(w);
        return;
    }
    if (delay_of(w) > 0 && --delay_of(w) != 0) return;
    step_shake(w);
    const f32* h = deb_ext(w)->home;
    w->pos[2] = h[2] + shake(shake_of(w), 0.1f);
    w->pos[0] -= w->vec[0];
    w->pos[1] -= w->vec[1];
    w->vec[0] += w->vec2[0];
    w->vec[1] += w->vec2[1];
    // Once the piece has slid more than 2.6 along x, in its 39th moving update, the sideways
    // motion turns into extra fall: speed 0.078 + 2 * 0.1404 = 0.359 and acceleration 0.002 + 2 *
    // 0.0036 = 0.0092. Zeroing vec2[0] makes this happen once.
    if (std::fabs(w->pos[0] - h[0]) > 2.6f && w->vec2[0] != 0.0f) {
        w->vec[1] += 2.0f * w->vec[0];
        w->vec2[1] += 2.0f * w->vec2[0];
        w->vec2[0] = w->vec[0] = 0.0f;
    }
    if (landed(w)) end_piece(w);
}

// ---- kind 4: dropping piece
void init40_life(ObjWork* w, s16 life) {
    w->vec[1] = 0.0f;
    // Bit 7 of the effect parameter selects a fall four times as fast, with spin. A parameter of
    // -1 has that bit as well, so such a piece falls fast but leaves no effect.
    w->vec2[1] = (deb_ext(w)->triple[2] & 0x80) ? 0.02f : 0.005f;
    delay_of(w) = timer_tbl00[piece_of(w)];
    // This kind does not shake, so the field holds its time to live.
    shake_of(w) = life;
}
// A life of 48 to 79 updates.
void init40(ObjWork* w) { init40_life(w, s16(48 + (Rnd() & 31))); }
void main40(ObjWork* w) {
    if (delay_of(w) > 0 && --delay_of(w) != 0) return;
    const f32* h = deb_ext(w)->home;
    w->pos[0] = h[0];
    w->pos[2] = h[2];
    w->pos[1] -= w->vec[1];
    w->vec[1] += w->vec2[1];
    const s8 fx = deb_ext(w)->triple[2];
    // 91 units are half a degree an update.
    if (fx & 0x80) w->ang[0] += 91;
    // The life counts only after the delay has passed and ends the piece by time, wherever the
    // ground is.
    if (--shake_of(w) > 0) return;
    end_piece(w);
    if (fx != -1) Efct31Set(w, fx & 127, 1);
}

// ---- kind 5: mixed
void init50(ObjWork* w) {
    if (piece_of(w) == 0) {
        init10(w);
        // Replaces the delay drawn by init10. The init update already counts one down, so the
        // piece crumbles in its second update.
        delay_of(w) = 2;
    } else if (piece_of(w) == 1) {
        init40_life(w, 32);
    }
}
void main50(ObjWork* w) {
    if (piece_of(w) == 0) main10(w);
    else if (piece_of(w) == 1) main40(w);
}

// Indexed by debris kind; Set07Set and set07_move both hold it to 0 to 5.
constexpr ObjFunc set07_init_jmp[6] = {init00, init10, init20, init30, init40, init50};
constexpr ObjFunc set07_main_jmp[6] = {main00, main10, main20, main30, main40, main50};

void set07_main(ObjWork* w) {
    w->vital = kUnbreakable;
    set07_main_jmp[w->type](w);
    make_matrix(w);
    w->trans_req = 1;
}

// Goes on to set07_main in the same update, so the piece is placed and drawn without a gap, and a
// table delay of 1 makes it start to move at once.
void set07_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->atck_mask = 32;
    w->defence_mask = 226;
    w->dmg_class = 8;
    set_vitals(w, kUnbreakable);
    PlCollisionInit(w, collision_block());
    if (deb_ext(w)->triple[1] != -1) ObjHitSet(w, deb_ext(w)->triple[1]);
    set07_init_jmp[w->type](w);
    set07_main(w);
}

void set07_die(ObjWork* w) {
    w->phase = PHASE_ERASE;
    w->trans_req = 0;
}
void set07_erase(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

constexpr ObjFunc set07_jmp_tbl[4] = {set07_init, set07_main, set07_die, set07_erase};

}  // namespace

// Rejects a bad kind before taking a record, since the kind indexes the routine tables. The triple
// is copied, so the caller's array need not outlast the call.
ObjWork* Set07Set(ObjWork* prop, s32 kind, s32 k, const s8* triple) {
    if (kind < 0 || kind > 5) {
        kx_log("set", "Set07Set: debris kind %d has no routines (0 to 5)", kind);
        return nullptr;
    }
    ObjWork* w = PulWork1(1, prop, 0);
    if (!w) {
        KX_TRACE("Set07Set kind %d piece %d: pool empty", kind, k);
        return nullptr;
    }
    w->alive++;
    w->kind = OBJ_SET;
    w->number = kSetDebris;
    w->type = u8(kind);
    w->param[0] = u8(k);
    w->parent = prop;
    w->root = prop;
    w->root_kind = OBJ_SET;
    std::memcpy(w->pos, prop->pos, sizeof w->pos);
    std::memcpy(w->ang, prop->ang, sizeof w->ang);
    WorkModelSet(w, stage_models(), 3, triple[0]);
    w->team = 255;
    DebrisWork* e = deb_ext(w);
    std::memcpy(e->triple, triple, sizeof e->triple);
    // The home is the prop's position at the break; a piece does not follow the prop or the space
    // centre afterwards.
    std::memcpy(e->home, prop->pos, sizeof e->home);
    w->move = set07_move;
    w->trans = set07_trans;
    KX_TRACE("Set07Set kind %d piece %d part %d", kind, k, triple[0]);
    return w;
}

void set07_move(ObjWork* w) {
    if (w->phase > PHASE_ERASE || w->type > 5) return;
    set07_jmp_tbl[w->phase](w);
}

void set07_trans(ObjWork* w) { put_model(w, semi_alpha(w)); }

DebrisView debris_view(const ObjWork* w) {
    DebrisView v{};
    std::memcpy(v.triple, deb_ext(w)->triple, sizeof v.triple);
    v.delay = w->timer[0];
    v.shake = w->timer[1];
    std::memcpy(v.home, deb_ext(w)->home, sizeof v.home);
    return v;
}

void set_prop_trace(const ObjWork* w, char* out, unsigned n) {
    if (w->number == kSetProp)
        std::snprintf(out, n, "prop %d type %d phase %d step %d vital %d pos %.3f %.3f %.3f req %d", w->param[1],
                      w->type, w->phase, w->step, w->vital, w->pos[0], w->pos[1], w->pos[2], w->trans_req);
    else
        std::snprintf(out, n, "debris kind %d piece %d phase %d delay %d shake %d pos %.3f %.3f %.3f", w->type,
                      w->param[0], w->phase, w->timer[0], w->timer[1], w->pos[0], w->pos[1], w->pos[2]);
}
