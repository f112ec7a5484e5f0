// Brontar kind 0x27's electric net (family 0x13), its pieces (effect 0x2d)
// and their lightning bolts (effect 0x3a).
#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/kinds/ma27.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/net.h"
#include "weapons/shells/pod_util.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/view_work.h"
#include "world/work.h"

// Runs the net as a work that passes through four phases, with five steps inside its main phase:
// fall out, drift after a target, spread, electric, fall. Spreading creates up to sixteen pieces
// parented to the net, and a piece, once full grown, asks for one bolt parented to itself, so
// placement and death pass down from net to piece to bolt. The Brontar's remote_out word is the
// shared signal: the net writes 2, 4 or 0 there, and pieces wait for 4 before they shrink. Hit
// shapes are registered and released at step changes, so new steps must keep that pairing.
const f32 eff2d_offset[kNetPieces][4] = {
    {0.0f, 0.0f, 2.3f, 0.0f},          {0.8802f, 0.0f, 2.1249f, 0.0f},   {1.6263f, 0.0f, 1.6263f, 0.0f},
    {2.1249f, 0.0f, 0.8802f, 0.0f},    {2.3f, 0.0f, 0.0f, 0.0f},         {2.1249f, 0.0f, 0.8802f, 0.0f},
    {1.6263f, 0.0f, -0.6263f, 0.0f},   {0.8802f, 0.0f, -1.1249f, 0.0f},  {0.0f, 0.0f, -2.3f, 0.0f},
    {-0.8802f, 0.0f, -2.1249f, 0.0f},  {-1.6263f, 0.0f, -2.6263f, 0.0f}, {-2.1249f, 0.0f, -1.8802f, 0.0f},
    {-2.3f, 0.0f, 0.0f, 0.0f},         {-2.1249f, 0.0f, 0.8802f, 0.0f},  {-1.6263f, 0.0f, 1.6263f, 0.0f},
    {-0.8802f, 0.0f, 2.1249f, 0.0f},
};
// Delay in frames before a bolt shows, indexed by bolt slot. The last slot's 135 frames plus about
// 20 of fading still end inside the 180 electric frames.
const s16 efct3a_time[kNetPieces] = {0, 8, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99, 108, 117, 126, 135};
// Turns and start point of each arc segment, in the space of the piece the bolt hangs on. Row k
// here, in efct3a_ofs (the end points) and in efct3a_scale is the same segment, so the three
// tables must change together.
const BoltFrame efct3a_tbl[5] = {
    {{0, s16(0xc000), s16(0xf700)}, {0.0f, -0.1f, 2.44f, 1.0f}},
    {{s16(0x8000), s16(0xc000), s16(0xee00)}, {0.0f, -2.3f, 11.5f, 1.0f}},
    {{0, s16(0xc000), s16(0xe000)}, {0.0f, -5.2f, 17.2f, 1.0f}},
    {{s16(0x8000), s16(0xc000), s16(0xd000)}, {0.0f, -16.8f, 26.88f, 1.0f}},
    {{0, s16(0xc000), s16(0xc000)}, {0.0f, -25.0f, 30.0f, 1.0f}},
};
const f32 efct3a_ofs[5][4] = {{0.0f, -1.2f, 9.35f, 1.0f},
                              {0.0f, -3.77f, 14.6f, 1.0f},
                              {0.0f, -12.2f, 25.0f, 1.0f},
                              {0.0f, -23.4f, 29.0f, 1.0f},
                              {0.0f, -29.0f, 30.0f, 1.0f}};
const f32 efct3a_scale[5] = {2.0f, 1.0f, 3.0f, 2.0f, 1.0f};
// Row 0 of the size, centre and texture tables is the glow; rows 1 to 4 are the arc's animation
// cells, picked with 1 + timer B.
const f32 efct3a_size[5][2] = {{2.0f, 2.0f}, {3.9f, 2.3f}, {3.9f, 2.3f}, {3.9f, 2.3f}, {3.9f, 2.3f}};
const f32 efct3a_center[5][2] = {{1.0f, 1.0f}, {0.2f, 2.05f}, {0.2f, 2.05f}, {0.2f, 2.05f}, {0.2f, 2.05f}};
const u16 efct3a_uv[5][4] = {{193, 1, 222, 30}, {1, 1, 62, 30}, {65, 1, 126, 30}, {1, 33, 62, 62}, {65, 33, 126, 62}};
const f32 shl13_die_vec[4][4] = {
    {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, -1.0f, 0.0f}};

// Both growth curves run from 0 at t = 0 to 1 at t = 32: 0.2 + 0.8 here, 0.1 + 0.9 for z. Halfway,
// at 16, they give 0.3 and 0.275, so a piece opens slowly and then faster. A change to kGrowEnd
// means refitting both.
f32 efct2d_scale_y(f32 t) { return 0.00625f * t + 0.00078125f * t * t; }
f32 efct2d_scale_z(f32 t) { return 0.003125f * t + 0.00087890625f * t * t; }

namespace {

using namespace podutil;

constexpr u8 kBrontarType = 0x27;
constexpr s16 kFallOutFrames = 32, kSpreadFrames = 40, kElectricFrames = 180, kStrikeFrames = 20;
constexpr s16 kStrikeUntil = 41;   // strikes while timer A is at least this (the first 140 frames)
constexpr f32 kFallOutSpeed = -0.40625f, kSinkSpeed = -0.2528f, kDriftSpeed = 0.4629f;
constexpr f32 kStuckFrames = 300.0f, kLifeFrames = 3600.0f;
constexpr f32 kSinkDepth = 3.48f, kSpreadLow = 19.0f, kSpreadHigh = 27.0f, kSpreadReach = 29.52f;
constexpr s32 kSpin = 0x180;
constexpr int kLoopSound = 20;
constexpr u8 kFreeContact = 0x20 | 0x40;   // contact bits that do not count as blocked
constexpr f32 kGrowEnd = 32.0f;

// The root owner as the Brontar the net belongs to, or null.
PlWork* brontar27(ObjWork* root) {
    // Kind and pool are tested before the cast because they decide whether the object may be read
    // as a PlWork at all; the unit type lies in that part and so comes last.
    if (!root || root->kind != OBJ_BRONTAR || root->pool != -1) return nullptr;
    PlWork* b = reinterpret_cast<PlWork*>(root);
    return b->cfg.unit_type == kBrontarType ? b : nullptr;
}
bool owner_valid(ObjWork* w) {
    const PlWork* b = brontar27(w->root);
    // A dying Brontar counts as lost even while its work is still alive.
    return b && b->obj.alive && b->obj.phase < PHASE_DIE;
}
void set_word(ObjWork* w, s32 value) {
    // Without a matching Brontar the word is dropped silently, so callers may signal after the
    // owner is gone.
    if (PlWork* b = brontar27(w->root)) {
        ma27_scratch(b)->remote_out = value;
        KX_TRACE("net slot %d word %d", b->cfg.slot, value);
    }
}
void trace_net(ObjWork* w, const char* what) {
    const PlWork* b = brontar27(w->root);
    KX_TRACE("net slot %d %s", b ? b->cfg.slot : -1, what);
}

void burst(ObjWork* w, const char* why) {
    // Only marks the net: the blast, the break parts and the sound stop follow in shl13_term on a
    // later move. Hit shapes are not released here; the drift step does that itself after calling
    // this.
    w->phase = PHASE_DIE;
    set_word(w, 0);
    trace_net(w, why);
}

// ---- steps ------------------------------------------------------------------------------------

void shl13_main00(ObjWork* w) {
    // 32 frames at -0.40625 drop the net 13 units, unless the floor stops it first; then it waits
    // there for the timer. The drift shapes are registered only when the timer ends.
    w->pos[1] += w->vec[1];
    const f32 floor = GetFloorHit(w->pos);
    if (w->pos[1] < floor) w->pos[1] = floor;
    if (--w->timer[0] > 0) return;
    w->step = kNetDrift;
    PlHitSet(w, 0, kNetDriftList);
    trace_net(w, "drifts");
}

// Step 4. A net used up or without pieces sinks straight down; one whose
// battle is decided or whose target is lost keeps its drift.
void fall_unused(ObjWork* w, const char* why, bool straight = true) {
    w->step = kNetFallAfter;
    // When straight is false, vec keeps the last drift velocity, so the net goes on sideways while
    // it falls.
    if (straight) {
        w->vec[0] = w->vec[2] = 0.0f;
        w->vec[1] = kSinkSpeed;
    }
    trace_net(w, why);
}

void spread(ObjWork* w) {
    s32 order[kNetPieces];
    for (s32 i = 0; i < kNetPieces; i++) order[i] = i;
    // Swapping inside the array keeps it a permutation whatever Rnd returns, so no two pieces
    // share a bolt slot and no two bolts share a delay.
    for (s32 i = 0; i < kNetPieces; i++) {
        const s32 j = Rnd() & 15;
        const s32 t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
    s32 made = 0;
    for (s32 i = 0; i < kNetPieces; i++)
        if (Efct2dSet(w, i, order[i])) made++;
    KX_TRACE("net spreads pieces %d", made);
    // Efct2dSet can fail for some pieces, and one is enough to go on. With none the net skips the
    // electric step and sends 4 at once, the same word a used-up net sends.
    if (made > 0) {
        w->step = kNetSpread;
        w->timer[0] = kSpreadFrames;
        set_word(w, 2);
    } else {
        fall_unused(w, "has no pieces");
        set_word(w, 4);
    }
    // Releases the drift shapes on both paths. A spreading net has none until shl13_main02
    // registers the strike list.
    PushHitWork(w);
}

void shl13_main01(ObjWork* w) {
    NetWork* f = net_of(w);
    f->life_timer -= 1.0f;
    // One frame without blocking contact refills the count, so only 300 blocked frames in a row
    // end the net.
    if (w->contact & u8(~kFreeContact)) f->stuck_timer -= 1.0f;
    else f->stuck_timer = kStuckFrames;
    if (w->hit_result || f->life_timer <= 0.0f || f->stuck_timer <= 0.0f) {
        burst(w, w->hit_result ? "is hit" : f->life_timer <= 0.0f ? "is too old" : "is stuck");
        PushHitWork(w);
        return;
    }
    if (w->target) {
        const f32* c = w->target->shape.centre;
        // The heading is taken anew each frame with no turning limit. Horizontal speed stays
        // 0.4629 and the fall 0.2528 a frame: with the target due +x the sine is 1 and the whole
        // horizontal speed goes into vec[0].
        const s32 yaw = gArcTan2(c[0] - w->pos[0], c[2] - w->pos[2]);
        w->vec[0] = kDriftSpeed * gSin(yaw);
        w->vec[1] = kSinkSpeed;
        w->vec[2] = kDriftSpeed * gCos(yaw);
    } else {
        w->vec[0] = w->vec[2] = 0.0f;
        w->vec[1] = kSinkSpeed;
    }
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    const f32 floor = GetFloorHit(w->pos);
    // The drifting net sinks through the floor and bursts only once it is 3.48 below it, 14 frames
    // after being level with an even floor. It is put back on the floor first because shl13_term
    // places the blast at pos.
    if (floor >= w->pos[1] + kSinkDepth) {
        w->pos[1] = floor;
        burst(w, "sinks");
        PushHitWork(w);
        return;
    }
    // The tests below read the target, so a net without one leaves here and just keeps sinking.
    if (!w->target) return;
    if (Sys->result) {
        fall_unused(w, "falls: the battle is decided", false);
        w->target = w->target2 = nullptr;
        PushHitWork(w);
        return;
    }
    const HitEntry* e = w->target;
    if (!e->active || !e->owner) {
        // The lost target frees the shapes as a decided battle does.
        fall_unused(w, "falls: the target is lost", false);
        w->target = w->target2 = nullptr;
        PushHitWork(w);
        return;
    }
    const ObjWork* t = e->owner;
    // Spreading needs a height of 19 to 27 above the floor and a horizontal distance of at most
    // 29.52, limits included. A target 15 across and 20 along is 25 away and passes. The owner's
    // position is measured here, not the shape centre used for steering.
    const f32 above = w->pos[1] - floor;
    const f32 dx = t->pos[0] - w->pos[0], dz = t->pos[2] - w->pos[2];
    if (above < kSpreadLow || above > kSpreadHigh) return;
    if (std::sqrt(dx * dx + dz * dz) > kSpreadReach) return;
    // Rules out the objects that must not be read as a PlWork before the cast below.
    if (t->kind >= OBJ_BATTLESHIP || t->pool != -1) return;
    const PlWork* u = reinterpret_cast<const PlWork*>(t);
    if (u->air_state != 0 && !(u->act_flags & 0x1000)) return;
    spread(w);
}

void shl13_main02(ObjWork* w) {
    // A piece needs 33 frames to grow, so this wait of 40 lets the pieces open fully before the
    // strike shapes are registered.
    if (--w->timer[0] > 0) return;
    w->step = kNetElectric;
    w->timer[0] = kElectricFrames;
    w->timer[1] = kStrikeFrames;
    PlHitSet(w, 0, kNetStrikeList);
    CpSnd_pl_vo_loop_start(w, kLoopSound, 0);
    // Records that the loop is running, so that shl13_term stops it only if shl13_main03 has not
    // done so already.
    net_of(w)->sound = 1;
    trace_net(w, "turns electric");
}

void shl13_main03(ObjWork* w) {
    if (--w->timer[0] <= 0) {
        fall_unused(w, "is used up");
        PushHitWork(w);
        set_word(w, 4);
        CpSnd_pl_vo_loop_stop(w, kLoopSound, 0);
        net_of(w)->sound = 0;
        return;
    }
    // Timer B renews the strike at frames 20, 40, 60, 80, 100 and 120 of this step. At frame 140
    // timer A is 40, below the limit, so no seventh follows, though the shapes stay registered
    // until the step ends. The new atck_serial turns the same shapes into a fresh strike.
    if (w->timer[0] < kStrikeUntil) return;
    if (--w->timer[1] > 0) return;
    w->timer[1] = kStrikeFrames;
    w->atck_serial = GetHitCtr();
    trace_net(w, "strikes again");
}

void shl13_main04(ObjWork* w) {
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    const f32 floor = GetFloorHit(w->pos);
    // From 19 to 27 units up, a straight fall takes about 76 to 107 frames over an even floor,
    // longer than the 33 a piece needs to shrink.
    if (floor < w->pos[1]) return;
    w->pos[1] = floor;
    burst(w, "lands");
}

using StepFn = void (*)(ObjWork*);
constexpr StepFn shl13_main_jmp[5] = {shl13_main00, shl13_main01, shl13_main02, shl13_main03, shl13_main04};

// ---- phases -----------------------------------------------------------------------------------

void owner_lost(ObjWork* w, u8 phase) {
    // The caller picks the ending: PHASE_DIE gives the full burst, PHASE_ERASE drops the net
    // without one. Shapes stay registered until shl13_over.
    w->phase = phase;
    set_word(w, 0);
    trace_net(w, "loses its Brontar");
}

void shl13_main(ObjWork* w) {
    if (!owner_valid(w)) {
        owner_lost(w, PHASE_DIE);
        return;
    }
    if (w->step < 5) shl13_main_jmp[w->step](w);
    // Read again after the step function, so the frame that starts the spread already stops
    // turning. Standing still while spread and electric keeps the pieces and bolts, which are
    // placed from this matrix, steady.
    const u8 step = w->step;
    if (step == kNetFallOut || step == kNetDrift || step == kNetFallAfter) {
        gPushMatrix(w->mtx);
        gRotateAY(kSpin);
        gGetMatrix(w->mtx);
        gPopMatrix(1);
    }
    // The turn builds up in mtx from frame to frame, while its position row is overwritten each
    // time, so pos alone decides where the net is.
    copy4(w->mtx[3], w->pos);
    w->mtx[3][3] = 1.0f;
    w->trans_req = 1;
}

void shl13_init(ObjWork* w) {
    NetWork* f = net_of(w);
    w->phase = PHASE_MAIN;
    w->timer[0] = kFallOutFrames;
    w->vec[0] = w->vec[2] = 0.0f;
    w->vec[1] = kFallOutSpeed;
    w->atck_mask = 0xa0;
    w->defence_mask = 0xe0;
    f->life_timer = kLifeFrames;
    f->stuck_timer = kStuckFrames;
    // Must come before the Brontar's part matrix is read: once this test has passed, b below
    // cannot be null.
    if (!owner_valid(w)) {
        owner_lost(w, PHASE_ERASE);
        return;
    }
    f->sound = 0;
    const PlWork* b = brontar27(w->root);
    copy4(w->pos, b->parts_mtx[1][3]);
    w->pos[3] = 1.0f;
    std::memset(w->mtx, 0, sizeof w->mtx);
    w->mtx[0][0] = w->mtx[1][1] = w->mtx[2][2] = w->mtx[3][3] = 1.0f;
    // Runs the first frame at once, so the fall-out timer already stands at 31 when init returns.
    shl13_main(w);
}

void shl13_term(ObjWork* w) {
    w->phase++;
    PlBombSet(w->pos);
    for (const f32* v : shl13_die_vec) BreakPartsSet(w, v);
    if (net_of(w)->sound) {
        CpSnd_pl_vo_loop_stop(w, kLoopSound, 0);
        net_of(w)->sound = 0;
    }
    trace_net(w, "bursts");
}

void shl13_over(ObjWork* w) {
    // Needed for a net that lost its Brontar, whose shapes have not been released yet. It has to
    // precede handing back the work.
    PushHitWork(w);
    PshWork(w);
}

constexpr ObjFunc shl13_move_jmp[4] = {shl13_init, shl13_main, shl13_term, shl13_over};

// ---- net piece (effect 0x2d) ------------------------------------------------------------------

struct PieceWork {
    f32 grow;   // growth counter, 0 to 32
};
static_assert(sizeof(PieceWork) <= kObjFamilySize);

// The phase counts as well as alive, so a child stops while its parent is still bursting. Pieces
// ask this about the net, bolts about their piece.
bool gone(const ObjWork* parent) { return !parent || !parent->alive || parent->phase >= PHASE_DIE; }

void piece_scales(ObjWork* w) {
    const f32 t = family_of<PieceWork>(w)->grow;
    w->scale[1] = efct2d_scale_y(t);
    w->scale[2] = efct2d_scale_z(t);
}

void efct2d_main00(ObjWork* w) {
    PieceWork* f = family_of<PieceWork>(w);
    // Scaling before counting gives 33 frames, t = 0 to 32, the last at full size. grow is left at
    // 33, which is why efct2d_main01 sets it back to 32 for the shrinking.
    piece_scales(w);
    f->grow += 1.0f;
    if (f->grow <= kGrowEnd) return;
    w->step = 1;
    // Only piece 0 plays the sound, or sixteen pieces would play it together.
    if (w->type == 0) CpSnd_sh_vo(w->parent, 3);
    VoraxLeaderEfct(w, w->param[0]);
}
void efct2d_main01(ObjWork* w) {
    PlWork* b = brontar27(w->owner);
    // If the net bursts instead of being used up, the word turns 0 and the piece ends through
    // gone.
    if (!b || ma27_scratch(b)->remote_out != 4) return;
    w->step = 2;
    family_of<PieceWork>(w)->grow = kGrowEnd;
}
void efct2d_main02(ObjWork* w) {
    PieceWork* f = family_of<PieceWork>(w);
    piece_scales(w);
    f->grow -= 1.0f;
    if (f->grow < 0.0f) w->phase++;
}
constexpr StepFn efct2d_main_jmp[3] = {efct2d_main00, efct2d_main01, efct2d_main02};

void efct2d_main(ObjWork* w) {
    if (gone(w->parent)) {
        w->phase = PHASE_DIE;
        return;
    }
    if (w->step < 3) efct2d_main_jmp[w->step](w);
    // Rebuilt from the net's current matrix each frame, so a piece follows its turning and
    // falling.
    gPushMatrix(w->parent->mtx);
    gTranslateV(eff2d_offset[w->type & 15]);
    gRotateAY(s32(w->type & 15) * 0x1000);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    w->trans_req = w->phase < PHASE_DIE ? 1 : 0;
}

void efct2d_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->scale[0] = 1.0f;
    w->scale[1] = w->scale[2] = 0.0f;
    family_of<PieceWork>(w)->grow = 0.0f;
    if (gone(w->parent)) {
        w->phase = PHASE_DIE;
        return;
    }
    efct2d_main(w);
}

constexpr ObjFunc efct2d_move_jmp[4] = {efct2d_init, efct2d_main, efct_die, efct_erase};

// ---- bolt (effect 0x3a) -----------------------------------------------------------------------

struct BoltSegment {
    f32 scale;
    const f32* end;
    const BoltFrame* frame;
};
struct BoltWork {
    f32 fade;
    BoltSegment seg[5];
};
static_assert(sizeof(BoltWork) <= kObjFamilySize);

void efct3a_main(ObjWork* w) {
    BoltWork* f = family_of<BoltWork>(w);
    if (gone(w->parent)) {
        w->phase = PHASE_DIE;
        return;
    }
    if (w->step == 0) {
        // The delay is tested at 0 or less: slot 0's delay of 0 shows its
        // bolt at once (counting it down first to -1 would hide it for ever).
        if (--w->timer[0] > 0) return;
        w->step = 1;
        w->timer[0] = 0;
        w->timer[1] = 0;
        f->fade = 1.0f;
    } else {
        // Timer A flips between 0 and 1 and timer B moves on at each 0, so an arc cell shows for
        // two frames and the four cells repeat after eight. The fade lasts about 20 frames.
        w->timer[0] = s16((w->timer[0] + 1) & 1);
        if (w->timer[0] == 0) w->timer[1] = s16((w->timer[1] + 1) % 4);
        f->fade -= 0.05f;
        if (f->fade <= 0.0f) {
            w->phase++;
            w->trans_req = 0;
            return;
        }
    }
    // The piece's matrix holds no scale, since efct2d_trans applies that on the matrix stack only,
    // so the bolt keeps its size.
    std::memcpy(w->mtx, w->parent->mtx, sizeof w->mtx);
    w->trans_req = 1;
}

void efct3a_init(ObjWork* w) {
    BoltWork* f = family_of<BoltWork>(w);
    w->phase = PHASE_MAIN;
    w->timer[0] = efct3a_time[w->type & 15];
    if (gone(w->parent)) {
        w->phase = PHASE_DIE;
        return;
    }
    for (int k = 0; k < 5; k++) f->seg[k] = {efct3a_scale[k], efct3a_ofs[k], &efct3a_tbl[k]};
    // VoraxLeaderEfct passes no draw function; it is set here once the segments that efct3a_trans
    // reads are filled.
    w->trans = efct3a_trans;
    efct3a_main(w);
}

constexpr ObjFunc efct3a_move_jmp[4] = {efct3a_init, efct3a_main, efct_die, efct_erase};

void apply(const f32 (*m)[4], const f32* p, f32* out) {
    for (int j = 0; j < 3; j++) out[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    out[3] = 1.0f;
}

}  // namespace

// ---- entry points ----------------------------------------------------------------------------

ObjWork* Shl13Set(PlWork* b) {
    ObjWork* w = PulWork(1, kShellList, 1);
    KX_TRACE("Shl13Set slot %d %s", b->cfg.slot, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive = 1;
    w->kind = OBJ_SHELL;
    w->number = kNetFamily;
    w->owner = &b->obj;
    w->parent = &b->obj;
    w->move = shl13_move;
    w->trans = shl13_trans;
    if (b->obj.mdl_entry) WorkModelSet(w, ee_ptr(b->obj.mdl_entry), 1, 0);
    MasterToWork(&b->obj, w);
    *net_of(w) = NetWork{};
    return w;
}

void shl13_move(ObjWork* w) {
    if (w->phase < 4) shl13_move_jmp[w->phase](w);
}

void shl13_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

ObjWork* Efct2dSet(ObjWork* net, s32 piece, s32 bolt_slot) {
    ObjWork* w = efct_take(kEfct2d, u8(piece & 15), efct2d_move, efct2d_trans);
    if (!w) return nullptr;
    w->step = 0;
    // Kept until the piece is grown, when efct2d_main00 starts its bolt with this slot.
    w->param[0] = u8(bolt_slot & 15);
    w->owner = net->root;
    w->parent = net;
    if (net->mdl_entry) WorkModelSet(w, ee_ptr(net->mdl_entry), 1, 1);
    return w;
}

void VoraxLeaderEfct(ObjWork* piece, s32 bolt_slot) {
    ObjWork* w = efct_take(kEfct3a, u8(bolt_slot & 15), efct3a_move, nullptr);
    if (!w) return;
    w->step = 0;
    w->parent = piece;
    w->owner = piece->owner;
}

void efct2d_move(ObjWork* w) { efct_phase(w, efct2d_move_jmp); }
void efct3a_move(ObjWork* w) { efct_phase(w, efct3a_move_jmp); }

void efct2d_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gPushMatrix(w->mtx);
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
    gPopMatrix(1);
}

void efct3a_trans(ObjWork* w) {
    const BoltWork* f = family_of<BoltWork>(w);
    if (w->step == 0 || !crr_view) return;
    DrawParamRec& p = DrawParam;
    efct_draw_begin(4, 2);
    // Static because the global DrawParam still holds its address after this function returns.
    static u32 colour;
    colour = 0x00808080u | u32(efct_alpha(f->fade)) << 24;
    p.colours = &colour;
    // V: the rotation of the inverse view matrix (the view's rotation turned).
    const f32(*view)[4] = crr_view->world_view;
    f32 v[4][4] = {};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) v[r][c] = view[c][r];
    v[3][3] = 1.0f;
    // Three quads a segment: the glows at both ends and the arc.
    static sceVu0FMATRIX m[5 * 3];
    int used = 0;
    auto quad = [&](int row) {
        // Uses up the next matrix, so m[used] must be filled before each call.
        p.matrix = m[used++];
        efct_draw_cell(efct3a_size[row], efct3a_center[row], efct3a_uv[row]);
        DrawRectangle3D(&p);
    };
    for (int k = 0; k < 5; k++) {
        const BoltSegment& s = f->seg[k];
        f32 a[4], b[4];
        apply(w->mtx, s.frame->start, a);
        apply(w->mtx, s.end, b);
        for (const f32* at : {a, b}) {
            std::memcpy(m[used], v, sizeof v);
            for (int j = 0; j < 3; j++) m[used][3][j] = at[j];
            quad(0);
        }
        gPushMatrix(w->mtx);
        gTranslateV(s.frame->start);
        f32 mm[4][4];
        gGetMatrix(mm);
        f32 eye[4];
        // The eye is brought into the frame at the segment's start, before the segment's own
        // turns. An eye level with the start gives elevation 0, one straight above a quarter turn;
        // added to the X turn, it rolls the arc towards the viewer.
        CalcLocalPoint(mm, crr_view->eye, eye);
        const s32 elev = gArcTan2(eye[1], std::sqrt(eye[0] * eye[0] + eye[2] * eye[2]));
        gRotateAY(s.frame->ang[1]);
        gRotateAZ(s.frame->ang[2]);
        gRotateAX(s32(s.frame->ang[0]) + elev);
        gScale(s.scale, s.scale, 1.0f);
        gGetMatrix(m[used]);
        gPopMatrix(1);
        quad(1 + (w->timer[1] & 3));
    }
}

bool net_trace_line(const ObjWork* w) {
    if (w->number != kNetFamily) return false;
    const NetWork* f = net_of(w);
    s32 hits = 0;
    // The cap of 64 ends the count even if the list loops.
    for (const HitEntry* e = w->hit_list; e && hits < 64; e = e->next) hits++;
    KX_TRACE("  net phase %u step %u pos %.3f %.3f %.3f vel %.4f %.4f %.4f ta %d tb %d stuck %.0f life %.0f snd %d "
             "tgt %d hits %d col %02x res %02x serial %u",
             w->phase, w->step, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]), double(w->vec[0]),
             double(w->vec[1]), double(w->vec[2]), w->timer[0], w->timer[1], double(f->stuck_timer),
             double(f->life_timer), f->sound, w->target ? 1 : 0, hits, w->contact, w->hit_result, w->atck_serial);
    return true;
}
