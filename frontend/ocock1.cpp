// The campaign garage's elements: their life cycle, the page and sort-key
// input, the cursor box pulse, the message window closed by a button, the
// start question and the weapon window following the garage mode, the five
// sorts and the pilot record's figures.
#include "frontend/ocock1.h"

#include <algorithm>
#include <cstdint>

#include "battle/one_main.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/ocock.h"
#include "frontend/ocock_draw.h"
#include "services/pad.h"
#include "services/sound.h"
#include "world/work.h"

namespace {

// Runs the garage's screen elements as pool records and holds the unit sorts and figures they
// show. Ocock1_move dispatches on the phase; init picks the draw routine by type, and main runs
// that type's step, which reads the pad, moves timers and fades, and asks for a draw. The elements
// talk through OneWork: msg_open and guide decide who may take input, while page, row and
// sort_mode place the cursor. Sorting reorders unit_list in place, so the cursor is found again
// from the selection flags afterwards.
struct OneWork& ow() { return OneWork; }
void se(s32 n) { CpSnd_comn_se(nullptr, n); }

constexpr u8 kGarageStep = 7;
constexpr s32 kRows = 7;
constexpr s8 kNoUnit = 41;
constexpr u16 kCloseMask = 0xBFF0;   // every button but SELECT, L2 and R2

bool in_garage() { return Sys->step1 == kGarageStep; }
bool sortie() { return ow().sortie != 0; }
void rise(f32& f, f32 by, f32 top = 1.0f) { f = std::min(f + by, top); }
void fall(f32& f, f32 by, f32 bottom = 0.0f) { f = std::max(f - by, bottom); }
// Outside the garage step no draw is requested, but a caller's timers and pulses have already
// moved on by then.
void draw_in_garage(ObjWork* w) {
    if (in_garage()) w->trans_req = 2;
}

void ocock1_none(ObjWork*) {}
void ocock1_draw_rule(ObjWork* w) { draw_in_garage(w); }

// Type 1: the page arrows take the page input.
void ocock1_01_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (in_garage() && !ow().msg_open && ow().guide == 2) {
        const u16 press = one_press();
        if ((press & (SW_L1 | SW_LEFT)) && ow().page >= 1) {
            ow().page = s8(ow().page - 1);
            w->timer[0] = 30;
            se(43);
        } else if ((press & (SW_R1 | SW_RIGHT)) && ow().page < ow().last_page) {
            ow().page = s8(ow().page + 1);
            w->timer[1] = 30;
            se(43);
        }
        // Runs every frame, so the row also falls back after a page change. With 10 units and
        // last_page 1, 10 % 7 = 3 allows rows 0 to 3: three units and the entry behind them. A row
        // beyond that returns to 0.
        const s32 top = ow().page == ow().last_page ? ow().unit_count % kRows : kRows - 1;
        if (ow().row > top) ow().row = 0;
    }
    for (s32 k = 0; k < 2; k++) {
        if (w->timer[k] > 0) w->timer[k]--;
        // A timer set to 30 is 29 when first tested: 29 >> 2 = 7 is odd, so the arrow lights at
        // once, then changes about every four frames until it ends dark at 3.
        r->blink[k] = u8(w->timer[k] >> 2 & 1);
    }
    draw_in_garage(w);
}

// Type 4: the sort key.
void ocock1_04_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (!in_garage()) return;
    // Step 0 comes from Ocock1_init, so the key is reset and the list first sorted once in this
    // element's life, on its first garage frame.
    if (w->step == 0) {
        w->step = 1;
        w->timer[0] = 0;
        ow().sort_mode = 0;
        one_garage_sort();
    } else if ((one_press() & SW_SQUARE) && !ow().msg_open && ow().guide == 2 &&
               (Sys->step2 == 1 || Sys->step2 == 3)) {
        w->timer[0] = 30;
        // With ex_mode set the cycle is 0 to 3 and get_sort is left out; otherwise 4 is followed
        // by 0.
        const s32 last = ow().ex_mode ? 3 : 4;
        ow().sort_mode = s8(ow().sort_mode >= last ? 0 : ow().sort_mode + 1);
        one_garage_sort();
        se(4);
    }
    if (w->timer[0] > 0) w->timer[0]--;
    r->blink[0] = u8(w->timer[0] >> 2 & 1);
    w->trans_req = 2;
}

// Type 5: the sortie step band.
void ocock1_05_main(ObjWork* w) {
    if (!sortie()) return;
    ocock_rec(w)->alpha = 0.4f;
    draw_in_garage(w);
}

// Type 6: the cursor box, pulsing 0..1 by 0.02.
void ocock1_06_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (!sortie() || ow().choice == 2) return;
    // The clamps in rise and fall stop exactly on 1 and 0, which is what turns the direction. One
    // way takes about 50 frames.
    if (r->pulse_dir == 0) {
        rise(r->alpha, 0.02f);
        if (r->alpha >= 1.0f) r->pulse_dir = 1;
    } else {
        fall(r->alpha, 0.02f);
        if (r->alpha <= 0.0f) r->pulse_dir = 0;
    }
    draw_in_garage(w);
}

// Type 7: the message window.
void ocock1_07_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (!sortie() || !in_garage()) return;
    s16& open = ocock_open(w);
    switch (w->step) {
        case 0:
            w->step = 1;
            open = 0;
            r->alpha = 0.0f;
            r->alpha2 = 1.0f;
            [[fallthrough]];
        case 1:
        case 2:
            // The opening lasts eight calls: open reaches 8 on the eighth and step 2 begins. The
            // text then fades in over about 25 calls. The draw routine waits for the same open >
            // 7.
            if (w->step == 1) {
                open++;
                if (open > 7) w->step = 2;
            } else {
                rise(r->alpha, 0.04f);
            }
            // The button is taken in steps 1 and 2 alike, so the window can be closed before it
            // has fully opened.
            if (one_press() & kCloseMask) {
                w->step = 3;
                w->timer[1] = 10;
                KX_TRACE("garage message %d closes", w->param[0]);
            }
            break;
        default:
            // From timer 10, nine calls go on widening and fading, and the tenth ends the element.
            // msg_open is cleared only here, so page and sort input stay locked through the
            // closing.
            if (--w->timer[1] > 0) {
                open++;
                fall(r->alpha, 0.1f);
                fall(r->alpha2, 0.1f);
            } else {
                w->phase = PHASE_DIE;
                ow().msg_open = 0;
                return;
            }
            break;
    }
    w->trans_req = 2;
}

// Types 8 and 9: the windows with a cursor; while open a blink counter
// runs and the decided item blinks with its bit 2.
void cursor_window(ObjWork* w, s8 decided_mode, s8 open_mode) {
    if (!sortie()) return;
    // Both modes count as open for the window step; the decided one alone lets the chosen item
    // blink.
    const bool decided = ow().guide == decided_mode;
    const ocock_draw::CursorStep s =
        ocock_draw::window_cursor_step(w, decided, ow().guide == decided_mode || ow().guide == open_mode);
    if (s == ocock_draw::CursorStep::Gone) return;
    if (s == ocock_draw::CursorStep::Open) {
        OcockRec* r = ocock_rec(w);
        w->timer[1]++;
        r->blink[0] = decided ? u8(w->timer[1] >> 2 & 1) : 0;
    }
    draw_in_garage(w);
}
void ocock1_08_main(ObjWork* w) { cursor_window(w, 6, 5); }
void ocock1_09_main(ObjWork* w) { cursor_window(w, 4, 3); }

ObjWork* ocock1_spawn(u8 type, u8 param) {
    ObjWork* w = PulWork(0, 4, 0);
    if (!w) {
        KX_TRACE("garage element %d: pool empty", type);
        return nullptr;
    }
    w->alive = 1;
    w->kind = OBJ_COCKPIT;
    w->number = 1;
    w->type = type;
    w->param[0] = param;
    w->move = Ocock1_move;
    return w;
}

// ---- the sorts ----
// Negative when a comes before b.
using Cmp = s32 (*)(const KxDataRec&, const KxDataRec&);
s32 by_key(const KxDataRec& a, const KxDataRec& b) { return a.sort_key - b.sort_key; }
s32 by_level_desc(const KxDataRec& a, const KxDataRec& b) { return b.pilot_grade - a.pilot_grade; }
// Lower sort_key first, then higher pilot_grade. kind_cmp and vital_cmp fall back on this order
// for ties, while level_cmp uses the same two keys the other way round.
s32 kx_cmp(const KxDataRec& a, const KxDataRec& b) {
    const s32 k = by_key(a, b);
    return k ? k : by_level_desc(a, b);
}
s32 kind_cmp(const KxDataRec& a, const KxDataRec& b) {
    const s32 k = a.terrain - b.terrain;
    return k ? k : kx_cmp(a, b);
}
s32 vital_cmp(const KxDataRec& a, const KxDataRec& b) {
    const s32 k = s32(b.vital) - s32(a.vital);
    return k ? k : kx_cmp(a, b);
}
s32 level_cmp(const KxDataRec& a, const KxDataRec& b) {
    const s32 k = by_level_desc(a, b);
    return k ? k : by_key(a, b);
}
s32 get_cmp(const KxDataRec& a, const KxDataRec& b) { return b.serial - a.serial; }

// Whole records are swapped, so an index or pointer into the list may mean another unit
// afterwards. Equal records can change order: keys 2a, 2b, 1 become 1, 2b, 2a. With n of 0 or 1
// nothing is touched.
void exchange_sort(KxDataRec* list, s32 n, Cmp cmp) {
    for (s32 i = 0; i + 1 < n; i++)
        for (s32 j = i + 1; j < n; j++)
            if (cmp(list[j], list[i]) < 0) std::swap(list[i], list[j]);
}

}  // namespace

void kx_sort(KxDataRec* l, s32 n) { exchange_sort(l, n, kx_cmp); }
void kind_sort(KxDataRec* l, s32 n) { exchange_sort(l, n, kind_cmp); }
void vital_sort(KxDataRec* l, s32 n) { exchange_sort(l, n, vital_cmp); }
void level_sort(KxDataRec* l, s32 n) { exchange_sort(l, n, level_cmp); }
void get_sort(KxDataRec* l, s32 n) { exchange_sort(l, n, get_cmp); }
// Indexed by sort_mode; the sort key's label is drawn from the same index, so the order here must
// match the label sprites.
GarageSortFn const sort_jmp[5] = {kx_sort, kind_sort, vital_sort, level_sort, get_sort};

// The scan stops one short of the array, so the last record is never counted, even when no entry
// of type 41 is found.
s32 garage_units() {
    s32 n = 0;
    while (n < kOneUnits - 1 && ow().unit_list[n].type != kNoUnit) n++;
    return n;
}

void one_garage_sort() {
    const s32 n = garage_units();
    sort_jmp[std::clamp<s32>(ow().sort_mode, 0, 4)](ow().unit_list, n);
    s32 at = 0;
    // There is no break, so the last flagged unit wins, and with none flagged the cursor goes to
    // 0. Index 16 gives page 2, row 2.
    for (s32 i = 0; i < n; i++) {
        const KxDataRec& u = ow().unit_list[i];
        if (ow().choice == 0 ? u.pilot_sel : u.partner_sel) at = i;
    }
    ow().page = s8(at / kRows);
    ow().row = s8(at % kRows);
    KX_TRACE("one_garage_sort key %d: %d units, cursor %d", ow().sort_mode, n, at);
}

ObjFunc const Ocock1_jmp_tbl[4] = {Ocock1_init, Ocock1_main, Ocock1_die, Ocock1_erase};

void Ocock1_move(ObjWork* w) {
    // The table order is the phase order. An element that sets PHASE_DIE still gets a die call and
    // then an erase call before its record returns to the pool.
    if (w->phase < 4) Ocock1_jmp_tbl[w->phase](w);
}
// Clearing step matters to the sort key and the message window, which set themselves up in step 0.
// An unknown type gets an empty draw routine and is passed over by main.
void Ocock1_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->trans = w->type < kOcock1Types ? ocock1::type_trans_tbl[w->type] : ocock1_none;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
}
void Ocock1_main(ObjWork* w) {
    if (w->type < kOcock1Types) ocock1::Ocock1_main_jmp[w->type](w);
}
void Ocock1_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void Ocock1_erase(ObjWork* w) { PshWork(w); }

namespace ocock1 {
ObjFunc const Ocock1_main_jmp[kOcock1Types] = {ocock1_draw_rule, ocock1_01_main, ocock1_draw_rule, ocock1_draw_rule,
                                               ocock1_04_main,   ocock1_05_main, ocock1_06_main,   ocock1_07_main,
                                               ocock1_08_main,   ocock1_09_main};
}  // namespace ocock1

// Pairs of type and parameter, ended by 127 in the type place. Types 7 to 9 are absent because
// they are spawned on demand.
const u8 pul_ocock1_tbl[15] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 127};

void OneCock1Set() {
    KX_TRACE("OneCock1Set");
    ocock1::garage_models_renew();
    for (const u8* e = pul_ocock1_tbl; *e != 127; e += 2)
        if (!ocock1_spawn(e[0], e[1])) KX_TRACE("OneCock1Set: garage element %d skipped", e[0]);
}

void GarageMsgSet(s32 kind) {
    KX_TRACE("GarageMsgSet %d", kind);
    // The flag is raised only for a window that exists; without one nothing would clear it, and
    // the page and sort input would stay locked.
    if (ocock1_spawn(7, u8(kind))) ow().msg_open = 1;
}
void GarageMsg1Set() {
    KX_TRACE("GarageMsg1Set");
    ocock1_spawn(8, 0);
}
void WeaponMsgSet() {
    KX_TRACE("WeaponMsgSet family %d", ow().wp_family);
    ocock1_spawn(9, 0);
}

// ---- the pilot record's figures ----
s32 garage_total(s32 which) {
    s64 v = 0;
    if (which == 0)
        for (u32 k : ow().shot_down) v += k;
    else
        v = s64(ow().kills) + s64(ow().team_kills);
    // Held to the four digits that total_disp can show.
    return s32(std::clamp<s64>(v, 0, 9999));
}

s32 garage_ratio(s32 which) {
    s64 num, den;
    if (which == 0) {
        num = s64(s32(ow().hits));
        den = s64(s32(ow().attacks));
    } else {
        num = s64(s32(ow().wins)) - s64(s32(ow().guarded));
        den = s64(s32(ow().wins)) + s64(s32(ow().battles));
    }
    // With nothing counted the ratio is 0 and the division is skipped. 3 hits in 8 attacks give
    // 30000 / 8 = 3750, shown as 37.50; a negative numerator is held to 0.
    if (den == 0) return 0;
    return s32(std::clamp<s64>(num * 10000 / den, 0, 10000));
}

s32 garage_unit_colour(const KxDataRec& u) {
    if (!sortie()) return 1;
    // The low byte names a unit type. Flag 0x1000 admits that type alone and is tested first, then
    // 0x400 admits terrain 2 alone. Otherwise the stage's terrain decides, and 0x2000 also bars
    // the named type: flags 0x2005 on terrain 0 bar type 5 and every unit of terrain 3.
    const s32 f = ow().misn_flags, named = f & 0xff;
    if (f & 0x1000) return u.type == named ? 1 : 5;
    if (f & 0x400) return u.terrain == 2 ? 1 : 5;
    const bool barred_type = (f & 0x2000) && u.type == named;
    if (ow().terrain == 0) return u.terrain == 3 || barred_type ? 5 : 1;
    return u.terrain == 1 || u.terrain == 2 || barred_type ? 5 : 1;
}

// Four variants give 4 * (4 - 2) = 8; the draw routine gets the count back as 8 / 4 + 2.
s32 garage_weapon_group() {
    const s32 menu = std::clamp<s32>(ow().wp_family, 0, 5);
    return 4 * (std::clamp<s32>(ow().variant_count[menu], 2, 5) - 2);
}
