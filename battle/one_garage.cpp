// The campaign hangar: a visit of the unit list, or the sortie preparation
// (the player's unit, the partner's unit, their loadouts, the check and the
// sortie question) that hands the marks to the mission set-up.
#include <cstring>

#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/fade.h"
#include "frontend/ocock1.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"

namespace {

struct OneWork& ow() { return OneWork; }
void se(s32 n) { CpSnd_comn_se(nullptr, n); }

constexpr s32 kRows = 7;
constexpr s32 kFamilyTypes[6] = {0, 19, 20, 3, 4, 5};

// The hangar's static values of the loadout choice.
s16 wp_cursor_num = 0;
s16 keep_wp0 = 0, keep_wp1 = 0;

// Gives the index that variant_count uses: type 20 gives 2, type 5 gives 5. For a type outside the
// six it gives -1, and After_kx then goes on without the loadout step.
s32 family_of(s32 type) {
    for (s32 f = 0; f < 6; f++)
        if (kFamilyTypes[f] == type) return f;
    return -1;
}

// Rows of the list the hangar may show (the no-unit row of a sortie included).
s32 list_rows() {
    // Held to kOneUnits - 1 so that the extra row of a sortie, the end marker behind the last
    // unit, still lies inside unit_list.
    const s32 n = ow().unit_count < 0 ? 0 : ow().unit_count > kOneUnits - 1 ? kOneUnits - 1 : ow().unit_count;
    return ow().sortie ? n + 1 : n;
}
// Returns a reference into the list, so what the callers write changes the campaign's unit itself.
// An index past the end falls back to the last row.
KxDataRec& row_unit() {
    s32 i = ow().page * kRows + ow().row;
    const s32 rows = list_rows();
    if (i >= rows) i = rows > 0 ? rows - 1 : 0;
    if (i < 0) i = 0;
    return ow().unit_list[i];
}
// In a sortie the end marker can be selected too, so the last index is n and not n - 1. With 9
// units the marker is index 9, and 9 % 7 makes row 2 the last of page 1.
s32 page_last_row() {
    if (ow().page != ow().last_page) return kRows - 1;
    const s32 n = ow().unit_count < 0 ? 0 : ow().unit_count;
    return (ow().sortie ? n : n - 1) % kRows;
}

void clear_marks(bool pilot) {
    for (KxDataRec& u : ow().unit_list) (pilot ? u.pilot_sel : u.partner_sel) = 0;
}
// Returns 0 both when unit 0 is marked and when none is, so the result can place a cursor but
// cannot tell whether a choice was made.
s32 highest_mark(bool pilot) {
    s32 i = 0;
    for (s32 k = 0; k < kOneUnits; k++)
        if (pilot ? ow().unit_list[k].pilot_sel : ow().unit_list[k].partner_sel) i = k;
    return i;
}
void cursor_to(s32 i) {
    ow().page = s8(i / kRows);
    ow().row = s8(i % kRows);
}
// If the partner's index equals the player's, the cursor moves one further. With the player on
// unit 0 and no partner marked, both searches give 0 and the cursor goes to index 1.
void cursor_to_pilot(bool player) {
    s32 i = highest_mark(player);
    if (!player && i == highest_mark(true)) i++;
    cursor_to(i);
}

s32 flags() { return ow().misn_flags; }
s32 flag_type() { return flags() & 0xff; }

// Choice 0 is the player's unit, 1 the partner's, and 2 means both are settled and After_start
// checks them. If the partner took the player's own unit, the choice returns to 0, because the
// player has none now.
void advance_choice() {
    if (ow().choice == 1 && ow().partner_swap) ow().choice = 0;
    else ow().choice++;
    if ((flags() & 0x100) && ow().choice == 0) ow().choice = 1;
    // With this flag, confirming the player's unit takes choice from 0 to 1 and straight on to 2,
    // so no partner is asked for.
    if ((flags() & 0x200) && ow().choice == 1) ow().choice = 2;
    if (ow().choice == 1) {
        cursor_to_pilot(false);
    } else if (ow().choice == 2) {
        Sys->step3 = 3;
        ow().hangar_sub = 0;
    }
}

// The refusal panel for unit u, or -1 when it may sortie.
s32 refusal(const KxDataRec& u) {
    // The order decides which panel shows: being disabled or ruled out by a mission flag gives 2
    // before the terrain is compared.
    if (u.disabled) return 2;
    if ((flags() & 0x400) && u.terrain != 2) return 2;
    if ((flags() & 0x1000) && u.type != flag_type()) return 2;
    if ((flags() & 0x2000) && u.type == flag_type()) return 2;
    if (ow().terrain == 0 && u.terrain == 3) return 0;
    if (ow().terrain == 1 && (u.terrain == 1 || u.terrain == 2)) return 1;
    return -1;
}

// Tests marked units again in After_start, since START can lead there with marks that did not pass
// refusal() for this mission. The first flag set among 0x1000, 0x2000 and 0x400 decides together
// with disabled.
bool bad_for_sortie(const KxDataRec& u) {
    if (flags() & 0x1000) return u.disabled || u.type != flag_type();
    if (flags() & 0x2000) return u.disabled || u.type == flag_type();
    if (flags() & 0x400) return u.disabled || u.terrain != 2;
    return u.disabled || (ow().terrain == 0 && u.terrain == 3) ||
           (ow().terrain == 1 && (u.terrain == 1 || u.terrain == 2));
}

// Goes back from the sortie question to the last choice open to the player. With 0x300 there is
// none, so the hangar is left through Garage_escape; with 0x200 it is the player's unit, otherwise
// choice 2 drops to 1.
void after_ok_back() {
    if ((flags() & 0x300) == 0x300) {
        Sys->step2 = 4;
        Sys->step3 = 0;
        ow().hangar_sub = 0;
        return;
    }
    Sys->step3 = 1;
    ow().hangar_sub = 0;
    ow().choice = (flags() & 0x200) ? 0 : s8(ow().choice - 1);
    if (ow().choice < 0) ow().choice = 0;
    cursor_to(highest_mark(ow().choice == 0));
}

}  // namespace

// The values written to Sys->step2 follow this order: Garage_init picks 3 for a visit or 1 for a
// sortie, a sortie ends in 2 or 4, and a visit ends in 5.
OneStepFn const Garage_jmp[6] = {Garage_init, Garage_after, Garage_exit, Garage_before, Garage_escape, Garage_escape1};
// Indexed by Sys->step3. Within a step hangar_sub holds the phase, so whoever switches to a step
// that uses it has to set it to 0 first.
OneStepFn const After_jmp[5] = {After_init, After_kx, After_buki, After_start, After_ok};

void Garage_init() {
    ow().hangar_sub = 0;
    ow().start_err = 0;
    ow().page = 0;
    Sys->step3 = 0;
    if (!ow().sortie) {
        Sys->step2 = 3;
        ow().last_page = s8((ow().unit_count - 1) / kRows);
    } else {
        Sys->step2 = 1;
        // The end marker needs a row as well: 7 units fill one page on a visit, but in a sortie
        // the marker is index 7 and last_page becomes 1.
        ow().last_page = s8(ow().unit_count / kRows);
    }
    one_garage_sort();
    FadeInit(0, 8);
    Fade(0);
}

void Garage_after() {
    const u8 step = Sys->step3;
    if (step < 5) After_jmp[step]();
}

void Garage_before() {
    switch (Sys->step3) {
        case 0:
            Sys->step3 = 1;
            ow().guide = 2;
            ow().msg_open = 0;
            [[fallthrough]];
        case 1:
            if (Fade(0)) Sys->step3 = 2;
            break;
        default:
            if (one_press() & SW_TRIANGLE) {
                Sys->step2 = 5;
                Sys->step3 = 0;
                se(53);
            }
            break;
    }
}

void Garage_escape1() {
    if (Sys->step3 == 0) {
        Sys->step3 = 1;
        FadeInit(1, 8);
    }
    if (!Fade(1)) return;
    Sys->step1 = 6;
    Sys->step2 = Sys->step3 = 0;
    ow().events_due = 0;
}

void Garage_escape() {
    if (Sys->step3 == 0) {
        // Repeated until BgLoadStop returns 0. The fade starts only then, so Campaign_Stage_free
        // is not reached before the load has been stopped.
        if (BgLoadStop() != 0) return;
        Sys->step3 = 1;
        FadeInit(1, 8);
        return;
    }
    if (!Fade(1)) return;
    Sys->step1 = 6;
    Sys->step2 = Sys->step3 = 0;
    ow().events_due = 0;
    Campaign_Stage_free();
}

void Garage_exit() {
    if (Sys->step3 == 0) {
        Sys->step3 = 1;
        FadeInit(1, 8);
        Fade(1);
        CpSnd_stream_fade_out(2, 120, 1);
        return;
    }
    // Fade stands first so that it keeps advancing while a load is still running; the stage is
    // freed only when both are done.
    if (!Fade(1) || BgLoadStatus() != 0) return;
    Sys->step1 = 8;
    Sys->step2 = Sys->step3 = 0;
    Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    Campaign_Stage_free();
    ow().last_point = ow().point;
    // Leaves one source for the player's unit. With 0x100 that is local_unit, filled by
    // genchi_kx_set, so the pilot marks go; otherwise the marked list unit counts and an old
    // local_unit is wiped.
    if (flags() & 0x100) clear_marks(true);
    else std::memset(ow().local_unit, 0, sizeof ow().local_unit);
    ow().clear_outcome = 0;
    ow().target_defeated[0] = ow().target_defeated[1] = 0;
    ow().target_escaped[0] = ow().target_escaped[1] = 0;
    KX_TRACE("Garage_exit mission %d player %d partner %d", ow().mission_no, highest_mark(true), highest_mark(false));
    EmKxSet1stInit();
}

void After_init() {
    if (ow().hangar_sub == 0) {
        ow().hangar_sub = 1;
        ow().msg_open = 0;
        ow().guide = 1;
        const s32 i = highest_mark(true);
        for (s32 k = 0; k < list_rows() && k < kOneUnits; k++) {
            KxDataRec& u = ow().unit_list[k];
            if (u.type != 0) continue;
            // Variants 2 and 3 of type 0 belong to terrain 0 and terrain 1, so a loadout kept from
            // an earlier sortie is switched to the one for this mission.
            if (ow().terrain == 0 && u.variant == 3) u.variant = 2;
            else if (ow().terrain == 1 && u.variant == 2) u.variant = 3;
        }
        cursor_to(i);
        // This mission offers no partner choice, so a mark from an earlier sortie would otherwise
        // go along unnoticed.
        if (flags() & 0x200) clear_marks(false);
        ow().choice = 0;
        const s32 both = flags() & 0x300;
        if (both == 0x100) {
            ow().choice = 1;
            genchi_kx_set(&OneWork);
        } else if (both == 0x300) {
            ow().choice = 2;
            genchi_kx_set(&OneWork);
        }
        if (both != 0x300) GarageMsgSet(4);
    }
    if (!Fade(0)) return;
    ow().hangar_sub = 0;
    ow().guide = 2;
    Sys->step3 = ow().choice == 2 ? 3 : 1;
}

void After_kx() {
    ow().guide = 2;
    // Cleared here on each call, so a swap set further down lasts through After_buki until
    // advance_choice reads it.
    ow().partner_swap = 0;
    const u16 press = one_press();
    if (press & SW_START) {
        Sys->step3 = 3;
        ow().hangar_sub = 0;
        ow().choice = 2;
        return;
    }
    if (press & (SW_UP | SW_DOWN)) {
        if (press & SW_UP) {
            ow().row = s8(ow().row - 1);
            if (ow().row < 0) ow().row = s8(page_last_row());
        } else {
            ow().row = s8(ow().row + 1);
        }
        se(41);
    }
    if (ow().row > page_last_row()) ow().row = 0;
    if ((press & SW_CROSS) && ow().msg_open == 0) {
        KxDataRec& u = row_unit();
        if (u.type == kKxEndMarker) {
            se(4);
            clear_marks(ow().choice == 0);
            return;
        }
        const s32 panel = refusal(u);
        if (panel >= 0) {
            GarageMsgSet(panel);
            se(54);
            return;
        }
        se(4);
        if (ow().choice == 0) {
            clear_marks(true);
            u.pilot_sel = 1;
            // A unit never keeps both marks. Taking the partner's unit for the player merely frees
            // it, while the reverse leaves the player without one and sets partner_swap to ask
            // again.
            u.partner_sel = 0;
        } else {
            clear_marks(false);
            u.partner_sel = 1;
            if (u.pilot_sel) {
                u.pilot_sel = 0;
                ow().partner_swap = 1;
            }
        }
        const s32 family = family_of(u.type);
        if (u.type == 19 || u.type == 20) u.variant = 1;
        // A family with a single variant has nothing to choose, so the loadout step is left out.
        if (family >= 0 && ow().variant_count[family] >= 2) {
            Sys->step3 = 2;
            ow().guide = 3;
            ow().hangar_sub = 0;
            ow().wait = 20;
            ow().wp_family = s8(family);
            WeaponMsgSet();
            return;
        }
        advance_choice();
        return;
    }
    if (press & SW_TRIANGLE) {
        ow().choice = s8(ow().choice - 1);
        se(53);
        // Stepping back from choice 0 gives -1 and leaves the hangar. With 0x100 the partner is
        // the first choice, so TRIANGLE leaves from there too.
        if (ow().choice < 0 || (flags() & 0x100)) {
            Sys->step2 = 4;
            Sys->step3 = 0;
            ow().choice = 0;
        } else {
            cursor_to_pilot(true);
        }
        return;
    }
    if ((press & SW_CIRCLE) && ow().choice < 2) {
        ow().choice = s8(ow().choice + 1);
        se(43);
        if ((flags() & 0x200) && ow().choice == 1) ow().choice = 2;
        if (ow().choice == 2) {
            Sys->step3 = 3;
            ow().hangar_sub = 0;
        } else {
            cursor_to_pilot(false);
        }
    }
}

void After_buki() {
    KxDataRec& u = row_unit();
    const s32 fam = ow().wp_family >= 0 && ow().wp_family < 6 ? ow().wp_family : 0;
    // At least 1, or UP would wrap the cursor to -1.
    const s32 count = ow().variant_count[fam] > 0 ? ow().variant_count[fam] : 1;
    switch (ow().hangar_sub) {
        case 0:
            ow().guide = 3;
            keep_wp0 = u.variant;
            keep_wp1 = u.weapon_set;
            wp_cursor_num = u.variant;
            if (u.type == 4 && u.weapon_set == 1) wp_cursor_num = 3;
            if (u.type == 0 && u.variant == 3) wp_cursor_num = 2;
            if (--ow().wait <= 0) ow().hangar_sub = 1;
            break;
        case 1: {
            const u16 press = one_press();
            if (press & (SW_UP | SW_DOWN)) {
                if (press & SW_UP) {
                    if (--wp_cursor_num < 0) wp_cursor_num = s16(count - 1);
                } else if (++wp_cursor_num >= count) {
                    wp_cursor_num = 0;
                }
                u.variant = s8(wp_cursor_num);
                if (u.type == 0 && wp_cursor_num == 2 && ow().terrain == 1) u.variant = 3;
                if (u.type == 4) {
                    u.weapon_set = wp_cursor_num == 3 ? 1 : 0;
                    if (wp_cursor_num == 3) u.variant = 0;
                }
                se(43);
            }
            if (press & SW_CROSS) {
                ow().hangar_sub = 2;
                ow().guide = 4;
                ow().wait = 30;
                se(4);
            } else if (press & SW_TRIANGLE) {
                // The choice above edits the list unit directly, so cancelling has to put the kept
                // loadout back.
                Sys->step3 = 1;
                u.variant = s8(keep_wp0);
                u.weapon_set = s8(keep_wp1);
                se(53);
            }
            break;
        }
        default:
            if (--ow().wait > 0) break;
            Sys->step3 = 1;
            KX_TRACE("After_buki type %d variant %d weapon set %d", u.type, u.variant, u.weapon_set);
            advance_choice();
            break;
    }
}

void After_start() {
    if (ow().hangar_sub == 0) {
        bool found = false, bad = false;
        if (flags() & 0x100) {
            found = true;
        } else {
            for (const KxDataRec& u : ow().unit_list) {
                if (!u.pilot_sel && !u.partner_sel) continue;
                if (u.pilot_sel) found = true;
                if (bad_for_sortie(u)) bad = true;
            }
        }
        if (!found || bad) {
            ow().hangar_sub = 1;
            // Stores 0 when the player has no unit and 1 when a marked unit is unfit, which
            // decides the choice that reopens once the panel closes.
            ow().start_err = found ? 1 : 0;
            ow().guide = 2;
            GarageMsgSet(3);
            se(54);
        } else {
            Sys->step3 = 4;
            ow().hangar_sub = 0;
            ow().wait = 20;
            ow().ok_cursor = 0;
            GarageMsg1Set();
            se(60);
        }
        return;
    }
    if (ow().msg_open) return;
    ow().choice = s8(ow().choice - 1);
    // Without a player's unit the choice restarts at 0; with an unfit unit, choice 2 drops to 1
    // unless 0x200 rules the partner out.
    if ((flags() & 0x200) || ow().start_err == 0) ow().choice = 0;
    if (ow().choice < 0) ow().choice = 0;
    Sys->step3 = 1;
    ow().hangar_sub = 0;
    ow().start_err = 0;
    cursor_to_pilot(true);
}

void After_ok() {
    switch (ow().hangar_sub) {
        case 0:
            ow().guide = 5;
            if (--ow().wait <= 0) ow().hangar_sub = 1;
            break;
        case 1: {
            const u16 press = one_press();
            if (press & SW_CROSS) {
                ow().hangar_sub = 2;
                ow().guide = 6;
                ow().wait = 30;
                se(4);
            } else if ((press & SW_UP) && ow().ok_cursor == 1) {
                ow().ok_cursor = 0;
                se(43);
            } else if ((press & SW_DOWN) && ow().ok_cursor == 0) {
                ow().ok_cursor = 1;
                se(43);
            } else if (press & SW_TRIANGLE) {
                se(53);
                after_ok_back();
            }
            break;
        }
        default:
            if (--ow().wait > 0) break;
            ow().guide = 5;
            if (ow().ok_cursor == 0) {
                Sys->step2 = 2;
                Sys->step3 = 0;
            } else {
                after_ok_back();
            }
            break;
    }
}
