// The unit-attached parts: sets 3 (hand part), 6 (battleship parts), 11 and
// 12 (the parts of types 0x13 and 0x14). The shields and the pod, set 5, are
// in set_shield.cpp.
#include "world/set_parts.h"

#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/model.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "opponents/zako.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/pose.h"
#include "world/set_parts_detail.h"
#include "world/work.h"

using namespace set_parts_detail;

// ---- shared ----------------------------------------------------------------------------------

namespace set_parts_detail {

// Takes a record from the pool and ties it to the unit as both owner and parent. Returns null when
// the pool is empty, so each caller tests the result before going on. The trans argument may be
// null for a part that picks its draw function later.
ObjWork* take_part(PlWork* u, s32 pool, s32 list, u8 set, u8 type, ObjFunc move, ObjFunc trans) {
    ObjWork* w = PulWork(pool, list, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = set;
    w->type = type;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = move;
    w->trans = trans;
    // The pool decides how the owner's data is handed down. An owner without a root counts as the
    // root itself, so the part's root pointer is never null here.
    if (pool == 0) {
        // A pool-0 record has no hit tail: only the header's root bytes.
        w->root = u->obj.root ? u->obj.root : &u->obj;
        w->root_slot = u->obj.root_slot;
        w->root_cpu = u->obj.root_cpu;
        w->root_kind = u->obj.root_kind;
        w->root_bank = u->obj.root_bank;
    } else {
        MasterToWork(&u->obj, w);
    }
    return w;
}

// The part number is cleared first, so an owner without a model entry leaves it at 0. The draw
// functions test for that 0 and then draw nothing.
void bind_owner_model(ObjWork* w, const PlWork* u, s32 part) {
    w->mdl_part = 0;
    if (u->obj.mdl_entry) WorkModelSet(w, ee_ptr(u->obj.mdl_entry), 1, part);
}

// Also true in the erase phase, since the phases are ordered and the test is for PHASE_DIE or
// later.
bool owner_dying(const PlWork* u) { return u->obj.phase >= PHASE_DIE; }

void put_owner_model(ObjWork* w) {
    if (!w->mdl_part) return;
    pWkTransPP(w);
}

}  // namespace set_parts_detail

namespace {

// The owner pointer holds the address of the unit's obj member, so this cast is right only while
// obj stands first in PlWork.
PlWork* owner_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }

// The die and erase (term and over) phases every part ends with.
void part_die(ObjWork* w) { w->phase++; }
// Only pool-1 records carry a hit tail, so only they give back hit work. That comes before
// PshWork, while the record is still held by the part.
void part_erase(ObjWork* w) {
    if (w->pool == 1) PushHitWork(w);
    PshWork(w);
}

}  // namespace

// ---- set 3: the hand part of types 0x09 and 0x0a ---------------------------------------------

namespace set03 {
namespace {

// Local offsets by hand (bone 6, bone 10) and row.
constexpr f32 set03_trn_tbl[2][3][4] = {
    {{-0.3f, -0.885f, -1.61f, 1.0f}, {-0.3f, -0.885f, -0.13f, 1.0f}, {-0.3f, -0.885f, 1.72f, 1.0f}},
    {{0.3f, -0.885f, -1.61f, 1.0f}, {0.3f, -0.885f, -0.13f, 1.0f}, {0.3f, -0.885f, 1.72f, 1.0f}},
};
// The index is the hand number, the same one that picks the first dimension of set03_trn_tbl, so
// both tables must keep the same order.
constexpr s8 kHandBone[2] = {6, 10};
constexpr s32 kModelPart = 4;
constexpr s32 kLoopSound = 3, kLoopSlot = 0;
// The first spinning update only loads the 8, and each later one counts down, so the sound starts
// on the ninth spinning update in a row.
constexpr s8 kLoopDelay = 8;
// Angle units per update at a time rate of 1. With 0x10000 units to a turn, a full turn takes a
// little over 13 updates.
constexpr f32 kSpinRate = 4951.0f;
constexpr u32 kHiddenBit = 1u << 20;

struct Set03Work {
    s8 loop_count;   // -1 off, else updates until the loop sound starts (0: running)
    s8 bone;         // 6 or 10 while placed
};
// Each set reads the record's family area as its own struct, so this view is valid only for
// records of set 3.
Set03Work* ext(ObjWork* w) { return family_of<Set03Work>(w); }

// A count of 0 is the only state in which the sound is running, so a stop during the countdown
// makes no sound call. The count ends at -1 either way: repeated calls do nothing more, and the
// next spin waits out the whole delay again.
void stop_loop(ObjWork* w, PlWork* u) {
    if (ext(w)->loop_count == 0) {
        CpSnd_pl_vo_loop_stop(&u->obj, kLoopSound, kLoopSlot);
        KX_TRACE("set03 slot %d loop stop", u->cfg.slot);
    }
    ext(w)->loop_count = -1;
}

// Builds the part's matrix from its position and angles on the stored bone. Both the update and
// the draw call it, so the drawn part uses the bone matrix as it stands at draw time. The push and
// the pop must stay paired.
void place(ObjWork* w, PlWork* u) {
    gPushUnitMatrix();
    WkMakeMatZYX(w, u->parts_mtx[ext(w)->bone]);
    gPopMatrix(1);
}

// Called directly by Set03Set, so the first move pass already runs the main phase. The bone gets a
// valid value here because place uses it as an index.
void set03_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->ang[0] = 0x4000;
    w->ang[1] = w->ang[2] = 0;
    ext(w)->loop_count = -1;
    ext(w)->bone = kHandBone[0];
}

void set03_main(ObjWork* w) {
    PlWork* u = owner_of(w);
    // Cleared at the start, so each early return below leaves the part undrawn; only a successful
    // placing sets it again.
    w->trans_req = 0;
    // Both conditions are needed: a unit that is out of vital but not finally dead keeps its part.
    // The loop is stopped here because the die and erase phases do not touch the sound.
    if (u->obj.vital <= 0 && u->final_death) {
        w->phase = PHASE_DIE;
        stop_loop(w, u);
        return;
    }
    // Bits 0 and 1 pick the hand, 0x04, 0x08 and 0x10 the row, and 0x20 the spin. For example 0x29
    // is hand 0, row 1, spinning: bone 6 with offset -0.3, -0.885, -0.13.
    const u8 ctl = u8(type_area_of<Pl09Area>(u)->grip_req);
    KX_TRACE("set03 slot %d grip %02x hand %d pos %d spin %d", u->cfg.slot, ctl,
             (ctl & 3) == 0 ? -1 : (ctl & 3) == 1 ? 0 : 1,
             (ctl & 0x04) ? 0 : (ctl & 0x08) ? 1 : (ctl & 0x10) ? 2 : -1, (ctl & 0x20) ? 1 : 0);
    const u32 mask = u->part_bits;
    if (mask == 0 || (mask & kHiddenBit) || (ctl & 3) == 0 || (ctl & 28) == 0) {
        stop_loop(w, u);
        return;
    }
    const s32 hand = (ctl & 3) == 1 ? 0 : 1;
    // More than one row bit, such as 0x0c, gives -1. The part is then not placed or drawn, but the
    // loop sound below still follows the spin bit.
    const s32 row = (ctl & 28) == 4 ? 0 : (ctl & 28) == 8 ? 1 : (ctl & 28) == 16 ? 2 : -1;
    const s8 bone = kHandBone[hand];
    const bool spinning = (ctl & 32) != 0;
    if ((mask & (1u << bone)) && row >= 0 && !u->hidden) {
        ext(w)->bone = bone;
        std::memcpy(w->pos, set03_trn_tbl[hand][row], sizeof w->pos);
        // The step goes through s16, so it holds only while the rate times time_rate stays within
        // 32767, a time rate of about 6.6. The mask wraps the angle at a full turn.
        if (spinning) w->ang[0] = (w->ang[0] + s16(kSpinRate * u->time_rate)) & 0xffff;
        else w->ang[0] = 0x4000;
        place(w, u);
        w->trans_req = 1;
    }
    s8& loop = ext(w)->loop_count;
    if (spinning) {
        if (loop < 0) {
            loop = kLoopDelay;
        } else if (loop > 0 && --loop == 0) {
            CpSnd_pl_vo_loop_start(&u->obj, kLoopSound, kLoopSlot);
            KX_TRACE("set03 slot %d loop start", u->cfg.slot);
        }
    } else {
        stop_loop(w, u);
    }
}

// Indexed by phase, so the order must stay init, main, die, erase.
constexpr ObjFunc set03_jmp[4] = {set03_init, set03_main, part_die, part_erase};

}  // namespace

// A phase past PHASE_ERASE would index beyond the four entries, and the main phase reads the owner
// without a test of its own.
void set03_move(ObjWork* w) {
    if (!w->owner || w->phase > PHASE_ERASE) return;
    set03_jmp[w->phase](w);
}

void set03_trans(ObjWork* w) {
    PlWork* u = owner_of(w);
    if (!u) return;
    place(w, u);
    put_owner_model(w);
}

}  // namespace set03

ObjWork* Set03Set(PlWork* u) {
    if (u->cfg.unit_type != 0x09 && u->cfg.unit_type != 0x0a) {
        kx_log("set", "Set03Set: type %02x has no hand part", u->cfg.unit_type);
        return nullptr;
    }
    // The part's type becomes 0 for unit type 0x09 and 1 for 0x0a. Pool 0 is enough, as the part
    // takes no hits.
    ObjWork* w = take_part(u, 0, kSetList, 3, u8(u->cfg.unit_type - 9), set03::set03_move, set03::set03_trans);
    KX_TRACE("Set03Set slot %d%s", u->cfg.slot, w ? "" : " pool empty");
    if (!w) return nullptr;
    bind_owner_model(w, u, set03::kModelPart);
    set03::set03_init(w);
    return w;
}

// ---- set 6: battleship parts -----------------------------------------------------------------

namespace set06 {
namespace {

// One row per kind of ship part. The game kind picks one of the two vital values; the bytes with
// underscore names are not read here.
struct Set06Row {
    s8 bone, _1, hit_list, _3;
    s16 vital, vital_campaign;
    s8 flag, _9;
};
// Four bytes, two 16-bit values and two more bytes make 10 with no padding.
static_assert(sizeof(Set06Row) == 10);
constexpr s32 kRows = 61;
constexpr Set06Row set06_type_tbl[kRows] = {
    {7, 0, 13, 0, 200, 500, 1, 0},   {10, 0, 14, 0, 200, 500, 1, 0},  {12, 0, 14, 0, 200, 500, 1, 0},
    {9, 0, 15, 0, 200, 700, 1, 0},   {11, 0, 16, 0, 200, 700, 1, 0},  {13, 0, 16, 0, 200, 700, 1, 0},
    {15, 0, 17, 0, 200, 700, 1, 0},  {17, 0, 17, 0, 200, 700, 1, 0},  {0, 0, 31, 0, 200, 500, 1, 0},
    {1, 0, 18, 0, 200, 500, 1, 0},   {5, 0, 32, 0, 200, 500, 1, 0},   {3, 0, 32, 0, 200, 500, 1, 0},
    // 12 to 17
    {3, 0, 19, 0, 200, 500, 1, 0},   {5, 0, 19, 0, 200, 500, 1, 0},   {7, 0, 19, 0, 200, 500, 1, 0},
    {9, 0, 19, 0, 200, 500, 1, 0},   {11, 0, 19, 0, 200, 500, 1, 0},  {13, 0, 19, 0, 200, 500, 1, 0},
    // 18 to 21
    {15, 0, 20, 0, 100, 200, 0, 0},  {17, 0, 20, 0, 100, 200, 0, 0},  {19, 0, 20, 0, 100, 200, 0, 0},
    {21, 0, 20, 0, 100, 200, 0, 0},
    // 22 to 34
    {3, 0, 21, 0, 100, 200, 1, 0},   {5, 0, 22, 0, 100, 200, 1, 0},   {7, 0, 23, 0, 200, 500, 1, 0},
    {7, 0, 26, 0, 200, 800, 1, 0},   {5, 0, 26, 0, 200, 800, 1, 0},   {13, 0, 27, 0, 200, 1000, 1, 0},
    {9, 0, 28, 0, 200, 200, 1, 0},   {10, 0, 29, 0, 200, 200, 1, 0},  {11, 0, 30, 0, 200, 200, 1, 0},
    {1, 0, 24, 0, 200, 600, 1, 0},   {2, 0, 25, 0, 200, 600, 1, 0},   {3, 0, 19, 0, 200, 300, 1, 0},
    {5, 0, 19, 0, 200, 300, 1, 0},
    // 35 to 41
    {1, 0, 33, 0, 200, 500, 1, 0},   {3, 0, 34, 0, 200, 500, 1, 0},   {5, 0, 33, 0, 200, 500, 1, 0},
    {7, 0, 35, 0, 200, 500, 1, 0},   {9, 0, 36, 0, 200, 500, 1, 0},   {11, 0, 35, 0, 200, 500, 1, 0},
    {13, 0, 36, 0, 200, 500, 1, 0},
    // 42 to 55: bones 15, 17, then 20 to 31
    {15, 0, 19, 0, 100, 200, 0, 0},  {17, 0, 19, 0, 100, 200, 0, 0},  {20, 0, 19, 0, 100, 200, 0, 0},
    {21, 0, 19, 0, 100, 200, 0, 0},  {22, 0, 19, 0, 100, 200, 0, 0},  {23, 0, 19, 0, 100, 200, 0, 0},
    {24, 0, 19, 0, 100, 200, 0, 0},  {25, 0, 19, 0, 100, 200, 0, 0},  {26, 0, 19, 0, 100, 200, 0, 0},
    {27, 0, 19, 0, 100, 200, 0, 0},  {28, 0, 19, 0, 100, 200, 0, 0},  {29, 0, 19, 0, 100, 200, 0, 0},
    {30, 0, 19, 0, 100, 200, 0, 0},  {31, 0, 19, 0, 100, 200, 0, 0},
    // 56 to 60
    {3, 0, 37, 0, 200, 500, 1, 0},   {4, 0, 37, 0, 200, 500, 1, 0},   {5, 0, 37, 0, 200, 500, 1, 0},
    {1, 0, 38, 0, 200, 500, 1, 0},   {2, 0, 39, 0, 200, 500, 1, 0},
};

struct Set06Work {
    s8 bone;
    s8 hit_list;
    s8 flag;   // the row's flag byte
};
Set06Work* ext(ObjWork* w) { return family_of<Set06Work>(w); }

// Fills the record from the table row that its type names; Set06Set has already checked the range.
// Row 3, for example, sits on bone 9 with a vital of 200, or 700 when game_kind is 2.
void set06_init(ObjWork* w) {
    PlWork* ship = owner_of(w);
    const Set06Row& r = set06_type_tbl[w->type];
    w->phase = PHASE_MAIN;
    w->step = 0;
    ext(w)->bone = r.bone;
    ext(w)->hit_list = r.hit_list;
    ext(w)->flag = r.flag;
    const s16 v = Sys2->game_kind == 2 ? r.vital_campaign : r.vital;
    w->vital_max = w->vital = w->vital_back = v;
    w->dmg_class = 8;
    w->search_class = 13;
    w->defence_mask = 224;
    MasterToWork(&ship->obj, w);
    ObjHitSet(w, r.hit_list);
}

// Follows the ship's bone and then decides whether the part lives on. Step 0 is a part that can be
// hit; step 1 is one that outlasts a beaten ship, unhittable, until the ship reaches its erase
// phase.
void set06_main(ObjWork* w) {
    PlWork* ship = owner_of(w);
    const s8 bone = ext(w)->bone;
    // Done ahead of the vital tests, so the explosion below appears at this update's place. Row 3
    // of the matrix is the translation.
    std::memcpy(w->mtx, ship->parts_mtx[bone], sizeof w->mtx);
    std::memcpy(w->pos, ship->parts_mtx[bone][3], sizeof w->pos);
    if (w->step == 0) {
        // Tested before the ship's own vital, so a part that runs out in the same update as the
        // ship still explodes.
        if (w->vital <= 0) {
            KX_TRACE("Set06 kind %d destroyed", w->type);
            w->phase = PHASE_DIE;
            ZakoBomSet(w->pos);
            ZakoDieSet(w);
            PushHitWork(w);
        } else if (ship->obj.vital <= 0) {
            KX_TRACE("Set06 kind %d unhittable", w->type);
            w->step = 1;
            w->hit_off = 1;
        } else if (ship->obj.phase >= PHASE_DIE) {
            // The ship is dying while it still has vital, so the part goes quietly, without
            // explosion or die effect.
            w->phase = PHASE_DIE;
            PushHitWork(w);
        }
    } else if (ship->obj.phase >= PHASE_ERASE) {
        KX_TRACE("Set06 kind %d freed", w->type);
        w->phase = PHASE_DIE;
        w->step = 0;
        PushHitWork(w);
    }
}

// Runs the main phase in the same update, so the part has a bone matrix and position from its
// first update on.
void set06_start(ObjWork* w) {
    set06_init(w);
    set06_main(w);
}

constexpr ObjFunc set06_jmp[4] = {set06_start, set06_main, part_die, part_erase};

}  // namespace

void set06_move(ObjWork* w) {
    if (!w->owner || w->phase > PHASE_ERASE) return;
    set06_jmp[w->phase](w);
}
void set06_trans(ObjWork*) {}

}  // namespace set06

ObjWork* Set06Set(PlWork* ship, s32 row) {
    // The row is stored as the type and later indexes the table unchecked, so this is the place
    // where a bad one is refused.
    if (row < 0 || row >= set06::kRows) {
        KX_TRACE("Set06Set slot %d kind %d: no row", ship->cfg.slot, row);
        return nullptr;
    }
    // The ship's collision block is bound after its set-up calls: the part
    // takes its owner data in its first update.
    ObjWork* w = PulWork(1, kSetList, 1);
    KX_TRACE("Set06Set slot %d kind %d %s", ship->cfg.slot, row, w ? "made" : "pool empty");
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = 6;
    w->type = u8(row);
    w->owner = &ship->obj;
    w->parent = &ship->obj;
    w->move = set06::set06_move;
    w->trans = nullptr;   // the ship's model shows it
    return w;
}

// ---- set 11: the raised part of types 0x13 and 0x14 ---------------------------------------------

namespace set0b {
namespace {

constexpr f32 set0b_ofs[4] = {0.7f, -2.15f, -0.19f, 1.0f};
constexpr s32 kBone = 20, kModelPart = 3;
// Added to the Y offset while raised: -2.15 becomes -0.95.
constexpr f32 kRaised = 1.2f;
// The cast makes this -127. An s8 compared with a plain 0x81, which is 129, could never match.
constexpr s8 kDrawAgain = s8(0x81);

bool owner_ok(const PlWork* u) { return u->cfg.unit_type == 0x13 || u->cfg.unit_type == 0x14; }
// b18: the state of the owner's sliding mount (0 in, 2 out); b23: its stow byte.
s8 b18(PlWork* u) { return type_area_of<OptSlideWork>(u)->state; }
// Returned by reference because the part also writes it: set0b_main clears it when it passes to
// mode 1.
s8& b23(PlWork* u) { return type_area_of<Pl13Area>(u)->stow_state; }

// Mode 0 shows the part and raises it once the mount is out; mode 1 levels it, lowers it and goes
// to rest. The sub step splits each mode into waiting for the mount to reach state 2 and what
// follows. Both are plain names for the record's step bytes.
u8& mode(ObjWork* w) { return w->step; }
u8& sub(ObjWork* w) { return w->step2; }

void draw_unless_hidden(ObjWork* w, const PlWork* u) { w->trans_req = u->hidden ? 0 : 1; }

void set0b_main(ObjWork* w, PlWork* u);

// Waits undrawn until the stow byte leaves 0. A value of 1 starts mode 0, level and drawn at once;
// other values start mode 1, tilted by 8192, an eighth of a turn, and still undrawn.
void set0b_init(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    const s8 c = b23(u);
    if (c == 0) return;
    w->phase = PHASE_MAIN;
    sub(w) = 0;
    w->vec[1] = 0.0f;
    if (c != 1) {
        mode(w) = 1;
        w->ang[0] = 8192;
    } else {
        mode(w) = 0;
        w->ang[0] = 0;
        w->trans_req = 1;
    }
    KX_TRACE("set0b slot %d mode %d", u->cfg.slot, mode(w));
}

// Angle and height may keep their old values here, since set0b_init sets both again before the
// part is next shown.
void back_to_init(ObjWork* w, PlWork* u) {
    w->phase = PHASE_INIT;
    mode(w) = sub(w) = 0;
    w->trans_req = 0;
    KX_TRACE("set0b slot %d rests", u->cfg.slot);
}

void set0b_main(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    if (mode(w) == 0) {
        if (b23(u) == 0) return back_to_init(w, u);
        if (sub(w) == 0) {
            if (b18(u) == 2) {
                sub(w) = 1;
                w->vec[1] = kRaised;
                KX_TRACE("set0b slot %d raised", u->cfg.slot);
            }
        } else {
            // Reached from the update after the raise onwards: 4096 is a sixteenth of a turn, 22.5
            // degrees.
            w->ang[0] = 4096;
            if (b23(u) == kDrawAgain) {
                mode(w) = 1;
                sub(w) = 0;
                // Mode 1 does nothing while this byte is nonzero, so clearing it lets that mode
                // proceed on the next update.
                b23(u) = 0;
                KX_TRACE("set0b slot %d mode 1", u->cfg.slot);
            }
        }
    } else {
        // Returns with trans_req still 0, so the part stays undrawn until the stow byte is
        // cleared.
        if (b23(u) != 0) return;
        if (sub(w) == 0) {
            if (b18(u) == 2) {
                sub(w) = 1;
                w->ang[0] = 0;
            }
        } else {
            // The part comes down one update after it was levelled, then stays drawn until the
            // mount is fully in, state 0.
            w->vec[1] = 0.0f;
            if (b18(u) == 0) return back_to_init(w, u);
        }
    }
    draw_unless_hidden(w, u);
}

// A final death moves on to the erase phase. Otherwise the part waits, undrawn, and starts over
// from init if its owner comes back to the main phase.
void set0b_term(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (u->final_death) w->phase++;
    else if (u->obj.phase == PHASE_MAIN) w->phase = PHASE_INIT;
}

void set0b_over(ObjWork* w, PlWork*) { part_erase(w); }

using Set0bFn = void (*)(ObjWork*, PlWork*);
constexpr Set0bFn set0b_jmp[4] = {set0b_init, set0b_main, set0b_term, set0b_over};

}  // namespace

void set0b_move(ObjWork* w) {
    if (!w->owner || w->phase > PHASE_ERASE) return;
    set0b_jmp[w->phase](w, owner_of(w));
}

// The offset is applied before the turn, so the height is measured along the axes of bone 20 and
// the tilt turns the part about its own origin.
void set0b_trans(ObjWork* w) {
    PlWork* u = owner_of(w);
    if (!u || !w->mdl_part) return;
    gPushMatrix(u->parts_mtx[kBone]);
    gTranslate(set0b_ofs[0] + w->vec[0], set0b_ofs[1] + w->vec[1], set0b_ofs[2] + w->vec[2]);
    gRotateAX(w->ang[0]);
    gGetMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
    gPopMatrix(1);
}

}  // namespace set0b

ObjWork* Set0bSet(PlWork* u) {
    if (!set0b::owner_ok(u)) {
        kx_log("set", "Set0bSet: type %02x has no raised part", u->cfg.unit_type);
        return nullptr;
    }
    ObjWork* w = take_part(u, 1, kPartList, 11, 0, set0b::set0b_move, set0b::set0b_trans);
    KX_TRACE("Set0bSet slot %d%s", u->cfg.slot, w ? "" : " pool empty");
    if (!w) return nullptr;
    // Set after take_part, whose MasterToWork call fills the hit tail from the owner.
    w->hit_off = 0xff;
    bind_owner_model(w, u, set0b::kModelPart);
    return w;
}

// ---- set 12: the further parts of types 0x13 and 0x14 -----------------------------------------

namespace set0c {
namespace {

constexpr f32 type00_ofs[4] = {-0.5825f, -0.6f, 0.0f, 1.0f};
constexpr f32 type01_ofs[4] = {0.274f, -3.0f, 0.2f, 1.0f};
constexpr s32 kModelPart = 2;
// The timer is loaded with 48 and counted down before each step, so the copy moves for 47 updates.
// The fade covers timer values 16 down to 1: 16 steps of 0.0625 take it from 1 to exactly 0 on the
// last of them.
constexpr s16 kFallTime = 48, kFadeTime = 16;
constexpr f32 kFallAccel = -0.025f, kFadeStep = 0.0625f, kFloorGap = 0.6f;

struct Set0cWork {
    f32 speed;       // vertical speed of the falling copy
    f32 accel;
    f32 fade;        // 1 solid, 0 gone
    s32 spin[3];     // per-update turn about X, Y and Z
};
Set0cWork* ext(ObjWork* w) { return family_of<Set0cWork>(w); }
// The const form serves set_part_view, which gets a const record.
const Set0cWork* ext(const ObjWork* w) { return family_of<Set0cWork>(w); }

// Links types 0 and 1: at 1 the part at bone 6 appears and the one at bone 10 drops its copy; at 0
// the first goes away and the second may show again.
s8 b24(PlWork* u) { return type_area_of<Pl13Area>(u)->mag_in_hand; }
// The unit's gun form: the gun in hand (the form byte of the record is
// written by no unit type; the types' own rules show part 1 with the gun).
bool gun_form(const PlWork* u) { return u->weapon_in_hand == 1; }
void draw_unless_hidden(ObjWork* w, const PlWork* u) { w->trans_req = u->hidden ? 0 : 1; }

void type00_trans(ObjWork* w);
void type01_trans(ObjWork* w);
void type02_trans(ObjWork* w);

// ---- type 0: at bone 6 --------------------------------------------------------------------------

void type00_main(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    // Only 0 ends the showing, while type00_init starts it only on 1, so another value leaves the
    // part as it was.
    if (b24(u) == 0) {
        w->phase = PHASE_INIT;
        w->step = 0;
        return;
    }
    draw_unless_hidden(w, u);
}

void type00_init(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    if (b24(u) != 1) return;
    w->phase = PHASE_MAIN;
    // Set0cSet passes no draw function, because the three types draw differently; each type's init
    // sets its own.
    w->trans = type00_trans;
    draw_unless_hidden(w, u);
}

// ---- type 1: at bone 10, drops its copy ---------------------------------------------------------

void type01_main(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    // Without the gun the part is just not drawn. Its step is kept, so it picks up where it was
    // when the gun returns.
    if (!gun_form(u)) return;
    if (w->step == 0) {
        if (b24(u) == 1) {
            // Set before the copy is made, and held until b24 is back at 0, so one change of b24
            // drops one copy. With an empty pool there is no copy, but the part is hidden all the
            // same.
            w->step = 1;
            Set0cSet(u, 2);
            return;
        }
        draw_unless_hidden(w, u);
        return;
    }
    if (b24(u) != 0) return;
    w->step = 0;
    draw_unless_hidden(w, u);
}

void type01_init(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    if (owner_dying(u)) {
        w->phase = PHASE_DIE;
        return;
    }
    if (!gun_form(u) || b24(u) != 0) return;
    w->phase = PHASE_MAIN;
    w->trans = type01_trans;
    // Runs the main phase at once, so the part shows in the same update. As b24 is 0 here, this
    // call cannot drop a copy.
    type01_main(w, u);
}

// ---- type 2: the falling copy ---------------------------------------------------------------------

void type02_main(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    Set0cWork* f = ext(w);
    // The timer alone ends the copy. The owner's death is not tested, so a copy already falling
    // finishes its fall.
    if (--w->timer[0] <= 0) {
        w->phase++;
        return;
    }
    // Speed changes before position: the first step moves the copy by -0.025 and the second by
    // -0.05.
    f->speed += f->accel;
    w->pos[1] += f->speed;
    for (int i = 0; i < 3; i++) w->ang[i] = (w->ang[i] + f->spin[i]) & 0xffff;
    // The origin is kept 0.6 above the floor, so contact is tested below it. A contact turns the
    // speed round and halves it: -0.3 becomes 0.15.
    if (w->pos[1] - kFloorGap < GetFloorHit(w->pos)) {
        f->speed = -f->speed / 2.0f;
        KX_TRACE("set0c slot %d bounce %.4f", u->cfg.slot, f->speed);
    }
    if (w->timer[0] <= kFadeTime) f->fade -= kFadeStep;
    draw_unless_hidden(w, u);
}

void type02_init(ObjWork* w, PlWork* u) {
    w->phase = PHASE_MAIN;
    w->timer[0] = kFallTime;
    Set0cWork* f = ext(w);
    f->speed = 0.0f;
    f->accel = kFallAccel;
    f->fade = 1.0f;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    // Each axis gets its own random turn per update; type02_main masks the sum, so large values
    // simply wrap.
    for (int i = 0; i < 3; i++) f->spin[i] = Rnd();
    // Starts the copy where type01_trans draws the original, at bone 10 with the same offset. Only
    // the position is taken over; the angles start from 0.
    gPushMatrix(u->parts_mtx[10]);
    gTranslate(type01_ofs[0], type01_ofs[1], type01_ofs[2]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    std::memcpy(w->pos, w->mtx[3], sizeof w->pos);
    w->trans = type02_trans;
    type02_main(w, u);
}

void set0c_term(ObjWork* w, PlWork* u) {
    w->trans_req = 0;
    // A falling copy never goes back to init, whatever its owner does. Types 0 and 1 wait here and
    // restart when the owner is in its main phase again.
    if (w->type == 2 || u->final_death) w->phase++;
    else if (u->obj.phase == PHASE_MAIN) w->phase = PHASE_INIT;
}
void set0c_over(ObjWork* w, PlWork*) { part_erase(w); }

using Set0cFn = void (*)(ObjWork*, PlWork*);
constexpr Set0cFn set0c_type00[4] = {type00_init, type00_main, set0c_term, set0c_over};
constexpr Set0cFn set0c_type01[4] = {type01_init, type01_main, set0c_term, set0c_over};
constexpr Set0cFn set0c_type02[4] = {type02_init, type02_main, set0c_term, set0c_over};
// Indexed by type, then by phase; set0c_move checks both ranges first.
constexpr const Set0cFn* set0c_jmp[3] = {set0c_type00, set0c_type01, set0c_type02};

// Shared by types 0 and 1. The turned form adds a quarter turn back about Y and then an eighth of
// a turn about Z. The matrix is stored in the record before put_owner_model draws it.
void put_at(ObjWork* w, PlWork* u, s32 bone, const f32* ofs, bool turned) {
    gPushMatrix(u->parts_mtx[bone]);
    gTranslate(ofs[0], ofs[1], ofs[2]);
    if (turned) {
        gRotateAY(-0x4000);
        gRotateAZ(0x2000);
    }
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    put_owner_model(w);
}

void type00_trans(ObjWork* w) {
    if (PlWork* u = owner_of(w)) put_at(w, u, 6, type00_ofs, true);
}
void type01_trans(ObjWork* w) {
    if (PlWork* u = owner_of(w)) put_at(w, u, 10, type01_ofs, false);
}
void type02_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    // The position was read from a finished bone matrix, so it is applied to a unit matrix and the
    // copy no longer follows the hand.
    gPushUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAY(w->ang[1]);
    gRotateAZ(w->ang[2]);
    gRotateAX(w->ang[0]);
    gGetMatrix(w->mtx);
    const f32 fade = ext(w)->fade;
    const MdlPartRecord* r = ee_as<MdlPartRecord>(w->mdl_part);
    // A solid copy takes the ordinary draw call, a partly faded one the translucent call, and at 0
    // nothing is drawn.
    if (fade >= 1.0f) gObjPutUseViewMatrix(r);
    else if (fade > 0.0f) gObjPutUseViewMatrixTrnsl(r, fade);
    gPopMatrix(1);
}

}  // namespace

void set0c_move(ObjWork* w) {
    if (!w->owner || w->phase > PHASE_ERASE || w->type > 2) return;
    set0c_jmp[w->type][w->phase](w, owner_of(w));
}

}  // namespace set0c

ObjWork* Set0cSet(PlWork* u, s32 type) {
    // Type 2 is normally requested by type01_main, but it passes the same checks as the parts made
    // from outside.
    if ((u->cfg.unit_type != 0x13 && u->cfg.unit_type != 0x14) || type < 0 || type > 2) {
        kx_log("set", "Set0cSet: no part of type %d for unit type %02x", type, u->cfg.unit_type);
        return nullptr;
    }
    ObjWork* w = take_part(u, 1, kPartList, 12, u8(type), set0c::set0c_move, nullptr);
    KX_TRACE("Set0cSet slot %d kind %d%s", u->cfg.slot, type, w ? "" : " pool empty");
    if (!w) return nullptr;
    w->hit_off = 0xff;
    bind_owner_model(w, u, set0c::kModelPart);
    // The copy, made by its parent's update on list 1, is moved in the same
    // update when the move pass reaches the list's tail.
    return w;
}

// ---- lookup and views --------------------------------------------------------------------------

ObjWork* set_part_of(const PlWork* owner, s32 set, s32 type) {
    // Must name the list each set was created on: 11 and 12 live on kPartList, the others on
    // kSetList. A negative type matches every type, and the first live match is returned, or null
    // if there is none.
    const s32 list = set == 11 || set == 12 ? kPartList : kSetList;
    for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SET && w->number == set && w->owner == &owner->obj &&
            (type < 0 || w->type == type))
            return w;
    return nullptr;
}

// Null and sets without a case give the defaults: all zero, except a loop count of -1, which means
// off, since 0 would read as a running sound.
SetPartView set_part_view(const ObjWork* w) {
    SetPartView v{};
    v.loop_count = -1;
    if (!w) return v;
    // The set number must be checked before the family area is read, because each set lays it out
    // differently.
    switch (w->number) {
    case 3: v.loop_count = family_of<set03::Set03Work>(w)->loop_count; break;
    case 5: shield_view(w, v); break;
    case 12:
        v.fade = set0c::ext(w)->fade;
        v.speed = set0c::ext(w)->speed;
        break;
    default: break;
    }
    return v;
}

// The record must not be null here, although set_part_view accepts that. The text is cut to fit n
// bytes, and the angles are masked to four hex digits.
void set_part_trace(const ObjWork* w, char* out, unsigned n) {
    const SetPartView v = set_part_view(w);
    std::snprintf(out, n, "set%02x type %d phase %d step %d/%d state %d pos %.3f %.3f %.3f ang %04x %04x %04x draw %d",
                  w->number, w->type, w->phase, w->step, w->step2, v.state, w->pos[0], w->pos[1], w->pos[2],
                  w->ang[0] & 0xffff, w->ang[1] & 0xffff, w->ang[2] & 0xffff, w->trans_req);
}
