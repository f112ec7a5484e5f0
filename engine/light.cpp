/*
 * Keeps two pools of lights that ride on model parts: short-lived point lights and the lights
 * driven by a unit's boost state. Entry functions take a record and fill it from constant rows,
 * the move functions advance its fade and world position, and cpGetPlightInfo and
 * cpSetDlightPlayer work out what one part receives. The init functions have to run first, since a
 * point light is freed through the slot number cpPlightInit stores in it. In both pools state 1
 * means shown, state 2 held but hidden, and phase 2 marks a record for release by a later move.
 */
#include "engine/light.h"

#include "engine/trace.h"
#include "engine/model_env.h"

#include <cmath>
#include <cstring>


// The count must equal the number of set used flags, because the scans below stop once they have
// seen that many records.
PlightCtrl Plight_ctrl;
PlightWork Plight_work[kPlightCount];
// Indexed by unit slot, then by the record number from the entry list, so a record has a fixed
// owner and no search for a free one is needed.
DlightWork Dlight_work[kPlayerWorkCount][kDlightPerUnit];

// ---- tables ------------------------------------------------------------------------------

namespace {

// Builds one row at compile time; fields not set here stay zero. With grow at 0 a kind 4 row needs
// its radius at or above max, as all rows here have: otherwise plight_run never leaves the growing
// step and the record is never released. A part_count of 0 makes the light reach all parts of its
// unit.
constexpr PlightRow row(f32 r, f32 g, f32 b, u8 kind, f32 max, f32 fade, f32 min, f32 radius, u8 priority,
                        u8 part, u8 part_count, u8 id0, f32 ox, f32 oy, f32 oz) {
    PlightRow w{};
    w.col[0] = r;
    w.col[1] = g;
    w.col[2] = b;
    w.grow = 0.0f;  // every row starts at its maximum and only fades
    w.max = max;
    w.fade = fade;
    w.min = min;
    w.radius = radius;
    w.kind = kind;
    w.priority = priority;
    w.part = part;
    w.part_count = part_count;
    w.part_ids[0] = id0;
    w.offset[0] = ox;
    w.offset[1] = oy;
    w.offset[2] = oz;
    return w;
}

// The weapon flashes. Every unit type with a list uses the rows of type 0;
// type 2's muzzle flash sits further forward. The Z lists differ from the R
// lists in the magenta colour and in that offset.
constexpr PlightRow kFlashR[3] = {
    row(255, 250, 200, 3, 0, 0, 0, 0.75f, 50, 11, 1, 11, 0, 1.6f, 1.8f),
    row(255, 192, 255, 4, 4.5f, 0.1f, 0, 4.5f, 50, 36, 0, 0, 0, -9, 1.5f),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 36, 0, 0, 3, -9.5f, 4),
};
constexpr PlightRow kFlashZ[3] = {
    row(255, 250, 200, 3, 0, 0, 0, 0.75f, 50, 11, 1, 11, 0, 1.6f, 1.8f),
    row(255, 207, 159, 4, 4.5f, 0.1f, 0, 4.5f, 50, 36, 0, 0, 0, -9, 1.5f),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 36, 0, 0, 3, -9.5f, 4),
};
constexpr PlightRow kFlash2R[3] = {
    row(255, 250, 200, 3, 0, 0, 0, 0.75f, 50, 11, 1, 11, 0, 1, 3),
    kFlashR[1],
    kFlashR[2],
};
constexpr PlightRow kFlash2Z[3] = {
    row(255, 250, 200, 3, 0, 0, 0, 0.75f, 50, 11, 1, 11, 0, 1.6f, 1.5f),
    kFlashZ[1],
    kFlashZ[2],
};

// Type 1 adds rows 3 and 4: the flashes of its shoulder cannons, at the
// right and the left shoulder of the chest node.
constexpr PlightRow kFlash1R[5] = {
    kFlashR[0], kFlashR[1], kFlashR[2],
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, -3.5f, -4, 1),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, 3.5f, -4, 1),
};
constexpr PlightRow kFlash1Z[5] = {
    kFlashZ[0], kFlashZ[1], kFlashZ[2],
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, -3.5f, -4, 1),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, 3.5f, -4, 1),
};

// Type 4 adds rows 3 and 4: the flashes of its missile pod's upper tubes
// (the first volley) and lower tubes (the second), at the left shoulder of
// the chest node.
constexpr PlightRow kFlash4R[5] = {
    kFlashR[0], kFlashR[1], kFlashR[2],
    row(255, 230, 170, 4, 5, 0.16666667f, 0, 5, 50, 2, 0, 0, 3.0f, -5.0f, -1.5f),
    row(255, 230, 170, 4, 5, 0.16666667f, 0, 5, 50, 2, 0, 0, 3.0f, -3.5f, -1.5f),
};
constexpr PlightRow kFlash4Z[5] = {
    kFlashZ[0], kFlashZ[1], kFlashZ[2],
    row(255, 230, 170, 4, 5, 0.16666667f, 0, 5, 50, 2, 0, 0, 3.0f, -5.0f, -1.5f),
    row(255, 230, 170, 4, 5, 0.16666667f, 0, 5, 50, 2, 0, 0, 3.0f, -3.5f, -1.5f),
};

// Type 0x11: row 0 the two-shell cannon salvo (between the barrels), row 1
// the guns' pair, rows 2 and 3 a single shell of the first and of the
// second barrel, all at the turret of the chest node.
constexpr PlightRow kFlash11[4] = {
    row(255, 250, 200, 4, 8, 0.125f, 0, 8, 60, 2, 0, 0, 0, 2, 5),
    row(255, 250, 200, 3, 0, 0, 0, 1.5f, 50, 2, 0, 0, 0, -1, 3),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, -1.5f, 2, 5),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 2, 0, 0, 1.5f, 2, 5),
};

// Type 0x13 (the same for both teams, and type 0x14's too): row 0 the sub weapon (at the chest,
// as row 0 of type 0), rows 1 to 5 the main weapons at the gun in the right
// hand: 1 the rifle, 2 the machine gun, 3 the bazooka, 4 the cannon, 5 a
// rocket.
constexpr PlightRow kFlash13[6] = {
    kFlashR[0],
    row(255, 250, 200, 4, 5, 0.16666667f, 0, 5, 50, 36, 0, 0, 0, -9, 1.5f),
    row(255, 250, 200, 3, 0, 0, 0, 1.5f, 50, 36, 0, 0, 0, -9, 1.5f),
    row(255, 250, 200, 4, 6, 0.13333334f, 0, 6, 50, 36, 0, 0, 0, -9.5f, 2),
    row(255, 250, 200, 4, 8, 0.125f, 0, 8, 60, 36, 0, 0, 0, -9.5f, 3),
    row(255, 230, 170, 4, 5, 0.16666667f, 0, 5, 50, 36, 0, 0, 0, -8, 2),
};

// Types 0x15 to 0x1F get an empty list, which cpEntryPlight3 turns down by its null rows pointer.
// Types above that range are not empty: 0x20, for example, falls through to the three default
// rows.
constexpr PlightList list_for(int type, bool z) {
    if (type >= 0x15 && type <= 0x1F) return {0, nullptr};  // no such units
    if (type == 1) return {5, z ? kFlash1Z : kFlash1R};
    if (type == 2) return {3, z ? kFlash2Z : kFlash2R};
    if (type == 4) return {5, z ? kFlash4Z : kFlash4R};
    if (type == 0x11) return {4, kFlash11};
    if (type == 0x13 || type == 0x14) return {6, kFlash13};   // type 0x14 uses type 0x13's set
    return {3, z ? kFlashZ : kFlashR};
}

// Evaluates list_for for the 43 types during compilation; the bound must match the two public
// tables and the type check in cpEntryPlight3.
template <bool Z>
constexpr auto make_lists() {
    struct A { PlightList l[43]; } a{};
    for (int t = 0; t < 43; t++) a.l[t] = list_for(t, Z);
    return a;
}
constexpr auto kListsR = make_lists<false>();
constexpr auto kListsZ = make_lists<true>();

// Part and offset stay zero because cpEntryPlightHIT works them out from the hit position. The
// priorities, 105 to 120, outrank the flashes (50 to 60) and the blade lights (100). The last row
// ends at radius 0.5 instead of 0: from 3 in steps of 0.25 that takes 10 steps.
constexpr PlightRow kHit[11] = {
    row(255, 192, 255, 4, 6, 0.13333334f, 0, 6, 120, 0, 0, 0, 0, 0, 0),
    row(255, 192, 255, 4, 6, 0.13333334f, 0, 6, 110, 0, 0, 0, 0, 0, 0),
    row(255, 207, 159, 4, 6, 0.13333334f, 0, 6, 120, 0, 0, 0, 0, 0, 0),
    row(255, 207, 159, 4, 6, 0.13333334f, 0, 6, 110, 0, 0, 0, 0, 0, 0),
    row(255, 192, 255, 4, 6, 0.2f, 0, 6, 120, 0, 0, 0, 0, 0, 0),
    row(255, 207, 159, 4, 6, 0.2f, 0, 6, 120, 0, 0, 0, 0, 0, 0),
    row(223, 231, 255, 4, 6, 0.2f, 0, 6, 120, 0, 0, 0, 0, 0, 0),
    row(255, 255, 255, 4, 10, 0.16666667f, 0, 10, 120, 0, 0, 0, 0, 0, 0),
    row(255, 250, 200, 3, 0, 0, 0, 2, 105, 0, 0, 0, 0, 0, 0),
    row(255, 250, 200, 4, 5, 0.125f, 0, 5, 120, 0, 0, 0, 0, 0, 0),
    row(191, 207, 255, 4, 3, 0.25f, 0.5f, 3, 120, 0, 0, 0, 0, 0, 0),
};

// Kind 5 rows neither grow nor fade, so the radius stays 2 while the light exists. The part given
// here is only a starting value for the unit types whose part plight_run chooses anew.
constexpr PlightRow kSaber[6] = {
    row(255, 192, 255, 5, 0, 0, 0, 2, 100, 37, 0, 0, 0, -3, 6),
    row(255, 207, 159, 5, 0, 0, 0, 2, 100, 36, 0, 0, 0, -4.5f, 3),
    row(255, 207, 159, 5, 0, 0, 0, 2, 100, 37, 0, 0, 0, -2.8f, 7),
    row(223, 231, 255, 5, 0, 0, 0, 2, 100, 36, 0, 0, 0, -3.5f, 6.5f),
    row(255, 207, 159, 5, 0, 0, 0, 2, 100, 0, 0, 0, 0, -1.5f, 9),
    row(255, 207, 159, 5, 0, 0, 0, 2, 100, 35, 0, 0, 0, -3, 5.5f),
};

// Thruster lights. Types 0x00 to 0x0F use type 0's three entries, type 0x10
// its first two and types 0x11 to 0x14 its first; the other types have none.
constexpr DlightEntryList kDlEntries3 = {3, {{0, 0, 0, 0, 0}, {2, 1, 0, 1, 0}, {4, 2, 0, 2, 0}}};
constexpr DlightEntryList kDlEntries2 = {2, {{0, 0, 0, 0, 0}, {2, 1, 0, 1, 0}, {}}};
constexpr DlightEntryList kDlEntries1 = {1, {{0, 0, 0, 0, 0}, {}, {}}};

// The base colour is 1 in all four components, so the running colour equals the intensity, for
// example 0.6 in each.
constexpr DlightRow drow(u8 part, f32 ox, f32 oy, f32 oz) {
    DlightRow r{};
    r.part = part;
    r.base_col[0] = r.base_col[1] = r.base_col[2] = r.base_col[3] = 1.0f;
    r.offset[0] = ox;
    r.offset[1] = oy;
    r.offset[2] = oz;
    return r;
}
// The position in this array is the record number that the entry lists and the part table refer
// to.
constexpr DlightRow kDlRows[4] = {drow(2, 0, -1.6f, -1.8f), drow(15, 0, -1.4f, 0.25f), drow(18, 0, -1.4f, 0.25f), {}};

// Per part: bits 0-4 record index + 1, bit 7 no distance fall-off.
constexpr auto make_num() {
    // Parts left at 0 receive no such light. Part 15 holds 0x82, so it takes record 1 at full
    // strength; part 2 holds 0x01, so it takes record 0 weakened by distance. cpSetDlightPlayer
    // indexes this with parts below kPlPartsMax, so the array has to cover that range.
    struct A { u8 b[48]; } a{};
    const u8 near[7] = {0x81, 0x81, 0x81, 0x82, 0x81, 0x81, 0x83};  // parts 12 to 18
    for (int i = 0; i < 7; i++) a.b[12 + i] = near[i];
    const u8 far[] = {2, 4, 5, 8, 9, 19, 21, 25, 26, 28, 29, 30, 31, 32, 33, 35, 36, 37};
    for (u8 p : far) a.b[p] = 0x01;
    return a;
}
constexpr auto kDlNum = make_num();

template <class T, class F>
constexpr auto make_ptrs(F f) {
    struct A { const T* p[64]; } a{};
    for (int t = 0; t < 64; t++) a.p[t] = f(t);
    return a;
}
// The three pointer tables share the cut after type 0x14: beyond it they hold null, which the
// entry and lookup functions test before use.
constexpr auto kDlEntryPtrs = make_ptrs<DlightEntryList>([](int t) -> const DlightEntryList* {
    if (t <= 0x0F) return &kDlEntries3;
    if (t == 0x10) return &kDlEntries2;
    if (t <= 0x14) return &kDlEntries1;
    return nullptr;
});
constexpr auto kDlRowPtrs = make_ptrs<DlightRow>([](int t) -> const DlightRow* { return t <= 0x14 ? kDlRows : nullptr; });
constexpr auto kDlNumPtrs = make_ptrs<u8>([](int t) -> const u8* { return t <= 0x14 ? kDlNum.b : nullptr; });

}  // namespace

const PlightList plight_set_tbl_playerR[43] = {
#define L(i) kListsR.l[i]
    L(0), L(1), L(2), L(3), L(4), L(5), L(6), L(7), L(8), L(9), L(10), L(11), L(12), L(13), L(14),
    L(15), L(16), L(17), L(18), L(19), L(20), L(21), L(22), L(23), L(24), L(25), L(26), L(27), L(28),
    L(29), L(30), L(31), L(32), L(33), L(34), L(35), L(36), L(37), L(38), L(39), L(40), L(41), L(42),
#undef L
};
const PlightList plight_set_tbl_playerZ[43] = {
#define L(i) kListsZ.l[i]
    L(0), L(1), L(2), L(3), L(4), L(5), L(6), L(7), L(8), L(9), L(10), L(11), L(12), L(13), L(14),
    L(15), L(16), L(17), L(18), L(19), L(20), L(21), L(22), L(23), L(24), L(25), L(26), L(27), L(28),
    L(29), L(30), L(31), L(32), L(33), L(34), L(35), L(36), L(37), L(38), L(39), L(40), L(41), L(42),
#undef L
};
const PlightRow* const plight_set_tbl_hit[11] = {&kHit[0], &kHit[1], &kHit[2], &kHit[3], &kHit[4], &kHit[5],
                                                 &kHit[6], &kHit[7], &kHit[8], &kHit[9], &kHit[10]};
// Indexed by unit type. Types 9 and 10 use row 4, whose part 0 is replaced by part 6 or 10 once
// plight_run handles the light.
const PlightRow* const plight_set_tbl_saber[21] = {
    &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[1], &kSaber[1], &kSaber[2],
    &kSaber[3], &kSaber[3], &kSaber[4], &kSaber[4], &kSaber[5], &kSaber[0], &kSaber[0],
    &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[0], &kSaber[0],
};
const DlightEntryList* const pl_dlight_entry_tbl[64] = {
#define P8(i) kDlEntryPtrs.p[i], kDlEntryPtrs.p[i + 1], kDlEntryPtrs.p[i + 2], kDlEntryPtrs.p[i + 3], \
              kDlEntryPtrs.p[i + 4], kDlEntryPtrs.p[i + 5], kDlEntryPtrs.p[i + 6], kDlEntryPtrs.p[i + 7]
    P8(0), P8(8), P8(16), P8(24), P8(32), P8(40), P8(48), P8(56),
#undef P8
};
const DlightRow* const pl_dlight_tbl[64] = {
#define P8(i) kDlRowPtrs.p[i], kDlRowPtrs.p[i + 1], kDlRowPtrs.p[i + 2], kDlRowPtrs.p[i + 3], \
              kDlRowPtrs.p[i + 4], kDlRowPtrs.p[i + 5], kDlRowPtrs.p[i + 6], kDlRowPtrs.p[i + 7]
    P8(0), P8(8), P8(16), P8(24), P8(32), P8(40), P8(48), P8(56),
#undef P8
};
const u8* const pl_dlight_num_tbl[64] = {
#define P8(i) kDlNumPtrs.p[i], kDlNumPtrs.p[i + 1], kDlNumPtrs.p[i + 2], kDlNumPtrs.p[i + 3], \
              kDlNumPtrs.p[i + 4], kDlNumPtrs.p[i + 5], kDlNumPtrs.p[i + 6], kDlNumPtrs.p[i + 7]
    P8(0), P8(8), P8(16), P8(24), P8(32), P8(40), P8(48), P8(56),
#undef P8
};

// ---- shared --------------------------------------------------------------------------------

namespace {

bool valid_slot(s32 slot) { return slot >= 0 && slot < kPlayerWorkCount; }

// position := P.t + off.x*r0 + off.y*r1 + off.z*r2 + off.w*(0, 0, 0, 1); w := 1.
void position_on_part(s32 slot, s32 part, const f32* off, f32* pos) {
    // Rows 0 to 2 of the matrix are the part's axes and row 3 its world position. The fourth
    // component of the offset is not read.
    const f32 (*p)[4] = pl_mdl_part_world(slot, part);
    for (int j = 0; j < 3; j++) pos[j] = p[3][j] + off[0] * p[0][j] + off[1] * p[1][j] + off[2] * p[2][j];
    pos[3] = 1.0f;
}

// Takes the lowest free record, or returns null when the pool is full. Only the running state is
// reset: the caller must fill in colour, kind, part, offset and unit, while the world position
// comes from cpPlightMove.
PlightWork* take_plight() {
    if (Plight_ctrl.count >= kPlightCount) return nullptr;
    for (int i = 0; i < kPlightCount; i++) {
        if (Plight_ctrl.used[i]) continue;
        Plight_ctrl.used[i] = 1;
        Plight_ctrl.count++;
        PlightWork* w = &Plight_work[i];
        w->state = 1;
        w->phase = 0;
        w->step = 0;
        w->_6[0] = w->_6[1] = 0;
        w->age = 0;
        return w;
    }
    return nullptr;
}

// Copies only the fields common to both ways of entry. Part, part list and offset are left out
// because a hit light does not take them from its row.
void copy_row48(PlightWork* w, const PlightRow* r) {
    std::memcpy(w->col, r->col, 16);
    w->grow = r->grow;
    w->max = r->max;
    w->fade = r->fade;
    w->min = r->min;
    w->radius = r->radius;
    std::memcpy(w->_r24, r->_24, 8);
    w->kind = r->kind;
    w->priority = r->priority;
    std::memcpy(w->_r2e, r->_2e, 2);
}

// Returns 1 when a light was taken and 0 when the pool is full. The part list holds 14 ids, the
// same limit that cpGetPlightInfo applies when it searches it.
s32 entry_row(const PlightRow* r, s32 unit_slot) {
    PlightWork* w = take_plight();
    if (!w) return 0;
    copy_row48(w, r);
    w->part_count = r->part_count;
    w->part = r->part;
    std::memcpy(w->part_ids, r->part_ids, 14);
    std::memcpy(w->offset, r->offset, 16);
    w->unit = u8(unit_slot);
    return 1;
}

// The running step of each kind; phase handling is common.
void plight_run(PlightWork* w) {
    const PlWork* unit = pl_work(w->unit);
    switch (w->kind) {
    // A single flash: the first move only raises the phase and leaves the light shown, the next
    // one that reaches this case hides it and marks it for release.
    case 3:
        w->phase = 2;
        w->state = 2;
        break;
    // Step 0 grows the radius to max, step 10 shrinks it to min. A row with max 8, grow 0 and fade
    // 0.125 spends one move in step 0 at full radius, then reaches 0 after 64 shrinking moves and
    // is hidden.
    case 4:
        if (w->step == 0) {
            w->radius += w->grow;
            if (w->radius >= w->max) {
                w->radius = w->max;
                w->step = 10;
            }
        } else if (w->step == 10) {
            w->radius -= w->fade;
            if (w->radius <= w->min) {
                w->radius = w->min;
                w->phase = 2;
                w->state = 2;
            }
        }
        break;
    // This kind has no lifetime of its own. While the unit is in play the record is only switched
    // between shown and hidden, so the light can come back without a new entry; it is given up
    // when the unit is past phase 1 and its lights are ended.
    case 5: {
        if (unit->obj.phase >= 2 && unit->lights_end) {
            w->phase = 2;
            break;
        }
        // The main blade's bit (0x11 while the second blade is out too).
        w->state = ((unit->glow_state & 1) && unit->obj.vital > 0) ? 1 : 2;
        // The weapon kind is the main set (the variant byte).
        const u8 type = unit->cfg.unit_type;
        // The part is chosen again on each run, so a change of weapon set or variant flag moves
        // the light at once. Type 0x13 with set 1 uses part 39 and with any other set 37; types
        // not named here keep the part of their row.
        const u8 set = unit->cfg.variant;
        if (type == 0x13 || type == 0x14) w->part = set == 1 ? 39 : 37;
        else if (type == 9 || type == 10) w->part = (unit->variant_flags & 1) ? 6 : 10;
        else if (type == 0) w->part = (set == 2 || set == 3) ? 38 : 37;
        break;
    }
    default:
        break;
    }
}

}  // namespace

// ---- point lights ------------------------------------------------------------------------------

void cpPlightInit() {
    Plight_ctrl.count = 0;
    std::memset(Plight_ctrl.used, 0, sizeof Plight_ctrl.used);
    std::memset(Plight_work, 0, sizeof Plight_work);
    // Has to follow the memset, which would wipe it. cpFreePlight finds the used flag through this
    // number, and take_plight does not write it.
    for (int i = 0; i < kPlightCount; i++) Plight_work[i].slot = u16(i);
}

// A unit type without a list, or a row its list does not hold, shows no light.
s32 cpEntryPlight3(s32 row, s32 unit_slot) {
    KX_TRACE("light3 row %d slot %d", row, unit_slot);
    if (!valid_slot(unit_slot)) return 0;
    const PlWork* unit = pl_work(unit_slot);
    const u8 type = unit->cfg.unit_type;
    if (type >= 43) return 0;
    // A non-zero team selects the Z table. The row number is then checked against that type's own
    // list, so row 3 is accepted for type 1 but refused for type 0.
    const PlightList& list = unit->cfg.team ? plight_set_tbl_playerZ[type] : plight_set_tbl_playerR[type];
    if (!list.rows || row < 0 || row >= list.count) return 0;
    return entry_row(&list.rows[row], unit_slot);
}

// Picks the row by unit type instead of taking one from the caller. It does not look for a light
// the unit already holds, so a second call takes a second record.
s32 cpEntryPlightSABER(s32 unit_slot) {
    KX_TRACE("light_saber slot %d", unit_slot);
    if (!valid_slot(unit_slot)) return 0;
    const u8 type = pl_work(unit_slot)->cfg.unit_type;
    if (type >= 21) return 0;
    return entry_row(plight_set_tbl_saber[type], unit_slot);
}

// Turns a world position into an offset from the unit's part 0, so that the flash travels with the
// unit afterwards. Returns 0 for a bad slot or row, or when the pool is full.
s32 cpEntryPlightHIT(const f32* hit_pos, s32 row, s32 unit_slot) {
    KX_TRACE("light_hit row %d slot %d", row, unit_slot);
    if (!valid_slot(unit_slot) || row < 0 || row >= 11) return 0;
    PlightWork* w = take_plight();
    if (!w) return 0;
    copy_row48(w, plight_set_tbl_hit[row]);
    // An empty part list means the flash reaches all parts of the unit that was hit, and of that
    // unit only.
    w->part_count = 0;
    w->part = 0;
    std::memset(w->part_ids, 0, sizeof w->part_ids);
    const f32 (*p)[4] = pl_mdl_part_world(unit_slot, 0);
    const f32 d[4] = {hit_pos[0] - p[3][0], hit_pos[1] - p[3][1], hit_pos[2] - p[3][2], hit_pos[3] - p[3][3]};
    // The dot products with the part's axes undo its rotation, the reverse of position_on_part.
    // Sideways and lengthwise distances are stretched by a fifth, which moves the light outwards
    // from the part's Y axis: a local hit at (2, 5, 1) is stored as (2.4, 5, 1.2).
    w->offset[0] = (d[0] * p[0][0] + d[1] * p[0][1] + d[2] * p[0][2]) * 1.2f;
    w->offset[1] = d[0] * p[1][0] + d[1] * p[1][1] + d[2] * p[1][2];
    w->offset[2] = (d[0] * p[2][0] + d[1] * p[2][1] + d[2] * p[2][2]) * 1.2f;
    w->offset[3] = d[3];
    w->unit = u8(unit_slot);
    return 1;
}

// Objects of other kinds than 0 and 1 get no flash. Only three components of the position are
// read; the fourth is set to 1 here.
void hit_plight_set(const f32* hit_pos, const ObjWork* obj, s32 row) {
    if (obj->kind != 0 && obj->kind != 1) return;
    const f32 p[4] = {hit_pos[0], hit_pos[1], hit_pos[2], 1.0f};
    cpEntryPlightHIT(p, row, obj->root_slot);
}

void cpPlightMove() {
    if (Plight_ctrl.count <= 0) return;
    s32 visited = 0;
    for (int i = 0; i < kPlightCount; i++) {
        if (!Plight_ctrl.used[i]) continue;
        PlightWork* w = &Plight_work[i];
        // Release comes one move after the phase was set to 2, so plight_run never frees the
        // record it is working on.
        if (w->phase == 2) {
            cpFreePlight(w);
        } else {
            if (w->phase == 0) {
                w->phase = 1;
                // Hidden until plight_run has looked at the unit's blade state, which first
                // happens on a later move.
                if (w->kind == 5) w->state = 2;
            } else {
                plight_run(w);
            }
            // Follows plight_run because that may have changed the part; the position then belongs
            // to the new part in the same move.
            position_on_part(w->unit, w->part, w->offset, w->pos);
        }
        // Kind 5 lights stay at age 0. Age only breaks ties in cpGetPlightInfo, where the lower
        // one wins, so a blade light does not lose its place by lasting long.
        if (w->kind != 5) w->age++;
        visited++;
        if (visited >= Plight_ctrl.count) break;
    }
}

// Picks one light for the part; lights are not summed. When none reaches it the info stays all
// zero, radius included.
void cpGetPlightInfo(PlightInfo* info, const sceVu0FMATRIX part_world, s32 unit_slot, s32 part) {
    std::memset(info, 0, sizeof *info);
    if (Plight_ctrl.count <= 0) return;
    const PlightWork* best = nullptr;
    s32 best_priority = 0, best_age = 0x7FFF, seen = 0;
    for (int i = 0; i < kPlightCount && seen < Plight_ctrl.count; i++) {
        if (!Plight_ctrl.used[i]) continue;
        seen++;
        const PlightWork* w = &Plight_work[i];
        // Hidden and ending records still count as seen, but cannot be picked.
        if (w->state != 1 || w->unit != unit_slot) continue;
        bool reaches = w->part_count == 0;
        for (int k = 0; k < w->part_count && k < 14 && !reaches; k++) reaches = w->part_ids[k] == part;
        if (!reaches) continue;
        // A hit light of priority 120 beats a muzzle flash of 50 whatever their ages. At equal
        // priority the younger one wins, and at equal age too the record found first is kept.
        if (w->priority > best_priority || (w->priority == best_priority && w->age < best_age)) {
            best = w;
            best_priority = w->priority;
            best_age = w->age;
        }
    }
    if (!best) return;
    const f32 d[3] = {best->pos[0] - part_world[3][0], best->pos[1] - part_world[3][1],
                      best->pos[2] - part_world[3][2]};
    // Expresses the vector from the part to the light in the part's own axes, so the result turns
    // with the part.
    for (int r = 0; r < 3; r++)
        info->offset[r] = d[0] * part_world[r][0] + d[1] * part_world[r][1] + d[2] * part_world[r][2];
    info->offset[3] = 1.0f;
    std::memcpy(info->col, best->col, 16);
    info->radius[0] = best->radius;
}

// Call it only once for a record in use: the count drops on each call, and the scans depend on it
// matching the used flags.
void cpFreePlight(PlightWork* light) {
    light->state = 0;
    light->phase = 0;
    light->step = 0;
    light->unit = 0;
    Plight_ctrl.used[light->slot % kPlightCount] = 0;
    if (Plight_ctrl.count > 0) Plight_ctrl.count--;
}

// ---- directional lights ------------------------------------------------------------------------

void cpDlightInit() { std::memset(Dlight_work, 0, sizeof Dlight_work); }

// Starts the light whose entry carries the given id. A record that is already active is left as it
// is, so repeated calls do not restart a burning light; an unknown id does nothing.
void cpEntryDlight(const PlWork* unit, s32 id) {
    KX_TRACE("dlight slot %d id %d", unit ? unit->cfg.slot : -1, id);
    const u8 type = unit->cfg.unit_type;
    const u8 slot = unit->cfg.slot;
    if (type >= 64 || slot >= kPlayerWorkCount) return;
    const DlightEntryList* list = pl_dlight_entry_tbl[type];
    if (!list || !pl_dlight_tbl[type]) return;
    for (int i = 0; i < list->count && i < 3; i++) {
        const DlightEntry& e = list->entry[i];
        if (e.id != id) continue;
        if (e.record >= kDlightPerUnit) return;
        DlightWork* w = &Dlight_work[slot][e.record];
        if (w->state != 0) return;
        w->state = 1;
        w->index = e.record;
        w->unit = slot;
        w->kind = e.kind;
        // The light starts black in step 0 and waits there until the unit boosts; the intensity is
        // not needed before dlight_run sets it at ignition.
        std::memset(w->col, 0, sizeof w->col);
        w->phase = 0;
        w->step = 0;
        w->_6[0] = w->_6[1] = 0;
        const DlightRow& r = pl_dlight_tbl[type][e.record];
        w->part = r.part;
        std::memcpy(w->_p, r._p, sizeof w->_p);
        std::memcpy(w->base_col, r.base_col, 16);
        std::memcpy(w->offset, r.offset, 16);
        return;
    }
}

namespace {

void dlight_update(DlightWork* w) {
    for (int j = 0; j < 4; j++) w->col[j] = w->base_col[j] * w->intensity;
}

// Step 0 is dark, step 1 burning and step 2 dying down. Ignition jumps to intensity 1, which then
// sinks by 0.02 a move to a floor; after the boost it falls by 0.08 a move until it drops below 0
// and the colour is cleared.
void dlight_run(DlightWork* w, const PlWork* unit, int bit) {
    // State 2 hides the light from cpSetDlightPlayer straight away, and the next cpDlightMove that
    // visits the record clears it. The position is not needed any more, hence the early return.
    if (unit->obj.phase >= 2 && unit->lights_end) {
        w->state = 2;
        w->phase = 2;
        return;
    }
    const bool burning = unit->obj.boost_count != 0 && (unit->obj.boost_mask & bit) != 0;
    switch (w->step) {
    case 0:
        if (burning) {
            w->step = 1;
            w->intensity = 1.0f;
            dlight_update(w);
        } else {
            std::memset(w->col, 0, sizeof w->col);
        }
        break;
    case 1:
        if (burning) {
            // With all three mask bits set the light settles at 0.6, about 20 moves after
            // ignition; with fewer bits it settles at 0.2, after about 40.
            const f32 floor = unit->obj.boost_mask == 7 ? 0.6f : 0.2f;
            w->intensity -= 0.02f;
            if (w->intensity < floor) w->intensity = floor;
            dlight_update(w);
        } else {
            // Only the step changes here, so the last colour holds for one more move before the
            // fall begins.
            w->step = 2;
        }
        break;
    case 2:
        // A new boost during the fall starts again from full intensity, not from the value reached
        // so far.
        if (burning) {
            w->step = 1;
            w->intensity = 1.0f;
            dlight_update(w);
        } else {
            // From the 0.6 floor the values run 0.52, 0.44 and so on to 0.04, and the eighth move
            // goes below zero and returns to step 0.
            w->intensity -= 0.08f;
            if (w->intensity < 0.0f) {
                w->step = 0;
                std::memset(w->col, 0, sizeof w->col);
            } else {
                dlight_update(w);
            }
        }
        break;
    default:
        break;
    }
    position_on_part(w->unit, w->part, w->offset, w->pos);
}

}  // namespace

void cpDlightMove() {
    // Maps the kind of a light to its bit in the boost mask: kind 0 to 4, kind 1 to 2, kind 2 to
    // 1. Any other kind is treated as 0.
    static const int kBit[3] = {4, 2, 1};
    for (int s = 0; s < kPlayerWorkCount; s++) {
        const PlWork* unit = pl_work(s);
        // Records of a unit that is not alive are neither advanced nor released; they keep their
        // state until the unit is alive again or cpDlightInit runs.
        if (!unit->obj.alive) continue;
        for (int i = 0; i < kDlightPerUnit; i++) {
            DlightWork* w = &Dlight_work[s][i];
            if (w->state == 0) continue;
            if (w->phase == 2) {
                cpDlightDie(w);
                continue;
            }
            // Unlike a point light, a new record runs in the same move, so it gets its position
            // and can ignite at once.
            if (w->phase == 0) w->phase = 1;
            dlight_run(w, unit, kBit[w->kind < 3 ? w->kind : 0]);
        }
    }
}

// State 0 is what lets cpEntryDlight use the record again. Colour and position keep their old
// values; the entry clears the colour and dlight_run renews the position.
void cpDlightDie(DlightWork* light) {
    light->state = 0;
    light->index = 0;
    light->unit = 0;
    light->phase = 0;
    light->step = 0;
}

// The light shines from its position onto the part. A light with distance
// fall-off that sits exactly on the part has no distance to divide by (and no
// direction): the third slot then stays black.
void cpSetDlightPlayer(LightSet* set, const PlWork* unit, s32 part) {
    // An out-of-range slot borrows the light set of slot 0 and then stops at the check below, so
    // the caller still receives a filled set.
    const u8 slot = unit->cfg.slot;
    const LightSet* src = pl_mdl_light_set(slot < kPlayerWorkCount ? slot : 0);
    LightSet l = *src;
    // The third slot is blanked in a local copy, leaving the model's own set untouched. The copy
    // is handed over before the checks, so each early return leaves the first two lights in place
    // and the third black.
    static const sceVu0FVECTOR kBlack = {0, 0, 0, 1};
    std::memcpy(l.dir[2], kBlack, 16);
    std::memcpy(l.col[2], kBlack, 16);
    *set = l;

    const u8 type = unit->cfg.unit_type;
    if (type >= 64 || part < 0 || part >= kPlPartsMax || slot >= kPlayerWorkCount) return;
    const u8* num = pl_dlight_num_tbl[type];
    if (!num || num[part] == 0) return;
    // Bits 0 to 4 hold the record number plus one: 0x83 gives record 2, and 0x80 alone would give
    // -1 and be turned down.
    const int index = (num[part] & 0x1F) - 1;
    if (index < 0 || index >= kDlightPerUnit) return;
    const DlightWork* w = &Dlight_work[slot][index];
    if (w->state != 1) return;

    const f32 (*p)[4] = pl_mdl_part_world(slot, part);
    // Points from the light towards the part and is not brought to unit length.
    const f32 d[4] = {p[3][0] - w->pos[0], p[3][1] - w->pos[1], p[3][2] - w->pos[2], 1.0f};
    f32 k[4] = {w->col[0], w->col[1], w->col[2], w->col[3]};
    if (!(num[part] & 0x80)) {
        const f32 distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (distance == 0.0f) return;
        // Full colour at distance 1.4, half at 2.8 and double at 0.7; there is no upper limit as
        // the part comes closer. The fourth component is scaled along with the others.
        const f32 f = 1.4f / distance;
        for (f32& c : k) c *= f;
    }
    std::memcpy(set->dir[2], d, 16);
    std::memcpy(set->col[2], k, 16);
}
