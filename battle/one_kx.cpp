/*
 * Keeps the campaign's unit list from its creation through events and battles, and loads the data
 * of the current mission. kx_data_set builds the list in OneWork, event_contents adds to it, and
 * clear_vital_ck or ex_clear_vital_ck writes the battle's outcome back. Throughout,
 * unit_list[unit_count] is the end marker, so adding or removing a unit has to move that row too.
 * Mission_data_set stores the terrain and flags that the hangar tests and genchi_kx_set reads, so
 * it has to run before them.
 */
#include "battle/one_kx.h"

#include <cstring>
#include <type_traits>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/one_text_plan.h"
#include "opponents/em_kx_set1st.h"
#include "platform/log.h"
#include "services/load_tables.h"
#include "unit/pl_work.h"
#include "unit/pl_init.h"
#include "heavy/brontar/ma_tbl.h"

namespace {

struct OneWork& ow() { return OneWork; }
bool faction1() { return ow().faction == 1; }

// The list's unit count as the routines may walk it.
s32 units() {
    const s32 n = ow().unit_count;
    return n < 0 ? 0 : n > kOneUnits - 1 ? kOneUnits - 1 : n;
}

// Takes the low byte of a running counter per faction, so numbers repeat after 256 units: a
// counter of 300 gives 44.
s8 serial_next() {
    s16& c = ow().serial[faction1() ? 1 : 0];
    const s8 s = s8(c & 0xff);
    c = s16(c + 1);
    return s;
}

s8 sort_key_of(s32 type) {
    if (type < 0 || type >= kKxParamRows) return 0;
    return kx_param_tbl[type].sort_key[faction1() ? 1 : 0][0];
}

// Fills the vital up completely and looks it up by type and grade, so both have to be set before
// the call.
void unit_vital(KxDataRec& u) { u.vital_max = u.vital = kx_unit_vital(u.type, u.pilot_grade); }

// disabled := 1 below the type's share of vital_max (the extra column when
// asked), and with `zero` also when no vital is left.
void disable_test(KxDataRec& u, bool extra, bool zero) {
    if (!kx_unit_usable(u)) {
        u.disabled = 1;
        return;
    }
    const KxParamRec& p = kx_param_tbl[u.type];
    // kx_unit_usable has already ruled out a vital_max of 0. The division drops the fraction: 45
    // of 200 is 22 percent, which disables the unit only if the limit is 23 or more.
    const s32 share = 100 * s32(u.vital) / s32(u.vital_max);
    u.disabled = share < (extra ? p.ex_disable_pct : p.disable_pct) ? 1 : 0;
    // Needed where the limit is 0 percent, since a share of 0 is not below it.
    if (zero && u.vital == 0) u.disabled = 1;
}

bool battle_won() { return Sys->result == (faction1() ? 2 : 1); }

// The repair a unit of `type` gets after the battle from a repair table.
s32 repair(const s16 (&tbl)[kKxDataRows][5], s32 type) {
    const s16* r = tbl[type];
    const bool own = r[4] == ow().faction;
    return battle_won() ? (own ? r[0] : r[1]) : (own ? r[2] : r[3]);
}

// The vitals of the player's and the partner's units at the battle end.
void battle_vitals(s32* player, s32* partner) {
    *player = *partner = 0;
    const bool change = [] {
        const MisnConvRec* m = current_mission();
        return m && m->change_index != 127;
    }();
    for (s32 s = 0; s < 2; s++) {
        const PlWork* u = pl_work(s);
        if (!u->obj.alive || (u->obj.kind != 0 && u->obj.kind != 1)) continue;
        // In a mission with a unit change, a cleared change_due makes the player's vital count as
        // 0, so the vital found in the slot is not credited to the list unit.
        if (u->cfg.cpu_pilot == 0) *player = change && !ow().change_due ? 0 : u->obj.vital;
        else if (u->cfg.partner) *partner = u->obj.vital;
    }
    if (*player < 0) *player = 0;
    if (*partner < 0) *partner = 0;
}

s16 after_loss(s32 type, s32 v) {
    const f32 share = type >= 0 && type < kVitalDownRows ? vital_down_tbl[type] : 0.0f;
    // A vital of 200 with a share of 0.25 leaves 150. A unit that ended on 0 still gets 1, so this
    // path never leaves a unit empty.
    s32 left = s32(f32(v) - f32(v) * share);
    return s16(left < 1 ? 1 : left);
}

void log_skip(s32 i, const KxDataRec& u) {
    kx_log("campaign", "unit %d (type %d, vital max %d) is outside the unit tables: skipped", i, u.type, u.vital_max);
}

// The marker is copied and counted like a unit, then the count drops by one so that it indexes the
// marker: five units and the marker make 6, then 5.
void start_list(const KxDataRec* list, s32 rows) {
    ow().unit_count = 0;
    const bool extra = ow().ex_mode != 0;
    for (s32 r = 0; r < rows && list[r].type != kKxTableEnd; r++) {
        KxDataRec& u = ow().unit_list[ow().unit_count];
        u = list[r];
        u.sort_key = sort_key_of(u.type);
        u.serial = serial_next();
        if (u.type != kKxEndMarker) {
            unit_vital(u);
            disable_test(u, extra, false);
        }
        ow().unit_count++;
    }
    ow().unit_count--;   // the copied end marker is not a unit
}

struct FactionStart {
    s8 last_point;
    u32 unlock_a, unlock_b;
    const KxDataRec* normal;
    const KxDataRec* secret;
    s32 secret_rows;
};

// Writes through rec, but start_list and its helpers use OneWork, so rec has to be that record
// with its faction already set. The serial counter is reset before start_list numbers the units
// from it.
void faction_start(struct OneWork* rec, const FactionStart& f, s32 faction) {
    rec->map_page = 0;
    rec->last_point = f.last_point;
    rec->serial[faction] = 0;
    rec->unlock_a = rec->unlock_a_start = f.unlock_a;
    rec->unlock_b = rec->unlock_b_start = f.unlock_b;
    static const s8 normal_counts[6] = {1, 1, 1, 1, 1, 1};
    static const s8 extra_counts[6] = {3, 5, 2, 2, 4, 2};
    // A count of 1 gives the hangar no loadout to ask for; its loadout step opens from 2.
    std::memcpy(rec->variant_count, rec->ex_mode ? extra_counts : normal_counts, 6);
    if (rec->ex_mode) start_list(f.secret, f.secret_rows);
    else start_list(f.normal, 6);
}

// The position is the index into variant_count. The hangar has its own table of the same name, and
// the two have to stay in the same order.
constexpr s32 kFamilyTypes[6] = {0, 19, 20, 3, 4, 5};

}  // namespace

// A result of 0 becomes the unit's vital_max and so makes it unusable. Types from 32 up have their
// own table, counted from row 0.
s16 kx_unit_vital(s32 type, s32 grade) {
    if (grade < 0 || grade > 4) return 0;
    if (type >= 0 && type < kMechTypes) return PlVitalData1[type][grade][0];
    if (type >= 32 && type < 32 + kBrontarTypes) return MaVitalData1[type - 32][grade][0];
    return 0;
}

bool kx_unit_usable(const KxDataRec& u) {
    return u.type >= 0 && u.type < kKxDataRows && u.type != kKxEndMarker && u.vital_max > 0;
}

void kx_data_set(struct OneWork* rec) {
    rec->sorties = 0;
    rec->points = 0;
    Sys2->pl_side[Sys2->local_slot & 3] = rec->faction;
    if (rec->faction == 1) ostrum_data_set(rec);
    else auren_data_set(rec);
    KX_TRACE("kx_data_set faction %d units %d", rec->faction, rec->unit_count);
}

void auren_data_set(struct OneWork* rec) {
    faction_start(rec, {7, 0xfffff, 0x7ff, normal_kxR_tbl, secret_kxR_tbl, 30}, 0);
}
void ostrum_data_set(struct OneWork* rec) {
    faction_start(rec, {4, 0xffffe, 0x7fff, normal_kxZ_tbl, secret_kxZ_tbl, 24}, 1);
}

void event_contents(s8 e) {
    const s32 rows = faction1() ? 128 : 119;
    if (e < 0 || e >= rows) {
        kx_log("campaign", "no event %d of faction %d", e, ow().faction);
        return;
    }
    const s16* row = faction1() ? event_contZ_tbl[e] : event_contR_tbl[e];
    const s32 kind = row[0], p1 = row[1], p2 = row[2];
    KX_TRACE("event_contents %d kind %d %d %d", e, kind, p1, p2);
    switch (kind) {
        case 0: {
            const s32 n = units();
            if (n >= kOneUnits - 1) {
                kx_log("campaign", "event %d: the unit list is full, no unit given", e);
                return;
            }
            if (p1 < 0 || p1 >= kKxDataRows) {
                kx_log("campaign", "event %d: no unit type %d", e, p1);
                return;
            }
            // The marker moves first because the new unit takes its row: with 5 units it goes from
            // 5 to 6, the unit lands at 5 and the count becomes 6. That is why the list is full at
            // kOneUnits - 1.
            ow().unit_list[n + 1] = ow().unit_list[n];
            KxDataRec& u = ow().unit_list[n];
            u = kx_data_tbl[p1];
            u.sort_key = sort_key_of(p1);
            u.pilot_grade = s8(p2);
            u.serial = serial_next();
            unit_vital(u);
            ow().unit_count = s8(n + 1);
            return;
        }
        case 1:
            // The count only rises, so an event with a smaller p2 takes no loadout away.
            for (s32 f = 0; f < 6; f++)
                if (kFamilyTypes[f] == p1 && ow().variant_count[f] < p2) ow().variant_count[f] = s8(p2);
            return;
        case 2:
            for (s32 i = 0; i < units(); i++) {
                KxDataRec& u = ow().unit_list[i];
                const s32 v = u.vital + p1;
                u.vital = s16(v > u.vital_max ? u.vital_max : v);
                // Rates the unit again after the change of vital, which can make a disabled one
                // fit for a sortie.
                disable_test(u, ow().ex_mode != 0, true);
            }
            return;
        case 4:
            // Values 1 to 4 set bits 11 to 14, so 3 sets bit 13. These lie just above faction 0's
            // start value 0x7ff, and value 5 sets the lowest bit of unlock_a, which faction 1's
            // 0xffffe lacks.
            if (p1 == 0) ow().unlock_b |= 1u;
            else if (p1 >= 1 && p1 <= 4) ow().unlock_b |= 1u << (10 + p1);
            else if (p1 == 5) ow().unlock_a |= 1u;
            return;
        default: return;
    }
}

void genchi_kx_set(struct OneWork* rec) {
    // Cleared first, so a row outside the table leaves no unit of an earlier mission behind.
    std::memset(rec->local_unit, 0, sizeof rec->local_unit);
    const u32 row = u32(rec->misn_flags) & 0xff;
    if (row >= u32(kKxData1Rows)) {
        kx_log("campaign", "mission %d: no mission unit row %u", rec->mission_no, row);
        return;
    }
    rec->local_unit[0] = kx_data1_tbl[row];
    unit_vital(rec->local_unit[0]);
}

namespace {
// Each mission's first line and line count in its faction's text table
// (frontend/one_text_plan.h); the text flag picks the mission window's picture.
template <int N>
struct MisnText {
    MisnTextRec v[N]{};
    constexpr MisnText(const text_plan::MissionText (&t)[N]) {
        for (int m = 0; m < N; m++) v[m] = {t[m].first, t[m].lines, 0, s8(m % 3 == 0 ? 1 : 0), 0};
    }
};
constexpr MisnText<kMissionsR> kTextR(text_plan::kMissionR);
constexpr MisnText<kMissionsZ> kTextZ(text_plan::kMissionZ);
}  // namespace

// The languages share the line numbering; their lines are in the language's
// own text table.
const MisnTextRec* const Mission_data_tbl[10] = {kTextR.v, kTextZ.v, kTextR.v, kTextZ.v, kTextR.v,
                                                 kTextZ.v, kTextR.v, kTextZ.v, kTextR.v, kTextZ.v};

void Mission_data_set() {
    const MisnConvRec* rec = current_mission();
    if (!rec) return;
    const s32 stage = rec->stage < 23 ? rec->stage : 0;
    Sys->stage_no = s8(stage);
    // The shift binds before the &, so each mask holds one bit per stage: 0x20e00 marks stages 9
    // to 11 and 17, 0x1f000 marks 12 to 16. Together they cover the stages of terrain 1.
    Sys->class_flag = (0x20e00u >> stage & 1) ? 1 : 0;
    Sys->space_stage = (0x1f000u >> stage & 1) ? 1 : 0;
    ow().change_due = rec->change_index != 127 ? 1 : 0;
    Sys->stage_kind = ow().terrain = stage_kind_tbl[stage];
    ow().misn_flags = rec->flags;
    ow().rating = s8(rec->rating);
    ow().win_points = rec->win_points;
    ow().loss_points = rec->loss_points;
    ow().text_step = 0;
    ow().text_scroll = 0;
    // Each language has two tables, faction 1 second, so language 2 gives index 4 or 5. A value
    // out of range uses language 0.
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    const MisnTextRec& t = Mission_data_tbl[lang * 2 + (faction1() ? 1 : 0)][ow().mission_no];
    ow().text_first = t.first;
    ow().text_lines = t.lines;
    ow().text_flag = t.flag;
    KX_TRACE("Mission_data_set mission %d stage %d terrain %d flags 0x%x", ow().mission_no, stage, ow().terrain,
             u16(ow().misn_flags));
}

void clear_vital_ck() {
    s32 player = 0, partner = 0;
    battle_vitals(&player, &partner);
    const bool retire = Sys2->retire != 0;
    for (s32 i = 0; i < units(); i++) {
        KxDataRec& u = ow().unit_list[i];
        if (!kx_unit_usable(u)) {
            log_skip(i, u);
            u.disabled = 1;
            continue;
        }
        // Units that fought take their battle vital less the loss and get no repair; the rest are
        // repaired unless retire is set.
        if (u.pilot_sel) u.vital = after_loss(u.type, player);
        else if (u.partner_sel) u.vital = after_loss(u.type, partner);
        else if (!retire) u.vital = s16(u.vital + repair(vital_recover_tbl, u.type));
        if (u.vital > u.vital_max) u.vital = u.vital_max;
        disable_test(u, false, true);
    }
    KX_TRACE("clear_vital_ck player %d partner %d", player, partner);
}

void ex_clear_vital_ck() {
    s32 player = 0, partner = 0;
    battle_vitals(&player, &partner);
    // The order of the three passes matters. Battle vitals go in without the minimum of 1 from
    // after_loss, units at 0 are removed, and the repair comes last, as it could otherwise bring a
    // lost unit back.
    for (s32 i = 0; i < units(); i++) {
        KxDataRec& u = ow().unit_list[i];
        if (u.pilot_sel) u.vital = s16(player);
        else if (u.partner_sel) u.vital = s16(partner);
    }
    // Units left with no vital leave the list for good.
    for (s32 i = 0; i < units();) {
        if (ow().unit_list[i].vital != 0 || ow().unit_list[i].type == kKxEndMarker) {
            i++;
            continue;
        }
        const s32 n = units();
        // Takes the marker along: with n 5 and i 2, rows 3 to 5 move to 2 to 4, row 5 onward is
        // cleared and the count becomes 4. i stays, because the next unit now sits in its row.
        std::memmove(&ow().unit_list[i], &ow().unit_list[i + 1], sizeof(KxDataRec) * size_t(n - i));
        std::memset(&ow().unit_list[n], 0, sizeof(KxDataRec) * size_t(kOneUnits - n));
        ow().unit_count = s8(n - 1);
    }
    const bool retire = Sys2->retire != 0;
    for (s32 i = 0; i < units(); i++) {
        KxDataRec& u = ow().unit_list[i];
        if (!kx_unit_usable(u)) {
            log_skip(i, u);
            u.disabled = 1;
            continue;
        }
        if (!retire) u.vital = s16(u.vital + repair(ex_vital_recover_tbl, u.type));
        if (u.vital > u.vital_max) u.vital = u.vital_max;
        disable_test(u, true, true);
    }
    KX_TRACE("ex_clear_vital_ck player %d partner %d units %d", player, partner, ow().unit_count);
}

s32 OneUnitListCheck() {
    s32 n = 0;
    struct OneWork& w = ow();
    auto hold = [&n](auto& v, s32 lo, s32 hi, s32 to, const char* what) {
        if (v >= lo && v <= hi) return;
        kx_log("campaign", "loaded %s %d out of %d..%d: now %d", what, s32(v), lo, hi, to);
        v = static_cast<std::remove_reference_t<decltype(v)>>(to);
        n++;
    };
    // Has to come first, since the marker test and the unit loop below index unit_list with this
    // count.
    hold(w.unit_count, 0, kOneUnits - 1, w.unit_count < 0 ? 0 : kOneUnits - 1, "unit count");
    hold(w.sorties, 0, 999, w.sorties < 0 ? 0 : 999, "sortie count");
    hold(w.map_page, 0, 1, 0, "map page");
    hold(w.mission_count, 0, 8, 0, "mission count");
    hold(w.mission_sel, 0, 8, 0, "mission cursor");
    hold(w.last_point, 0, 24, 0, "last map point");
    const s32 rows = w.faction == 1 ? kMissionsZ : kMissionsR;
    hold(w.mission_no, 0, rows - 1, 0, "mission");
    for (s8& c : w.variant_count) hold(c, 1, 5, 1, "variant count");
    if (w.unit_list[w.unit_count].type != kKxEndMarker) {
        kx_log("campaign", "loaded unit list has no end marker at %d: set", w.unit_count);
        w.unit_list[w.unit_count].type = kKxEndMarker;
        n++;
    }
    for (s32 i = 0; i < w.unit_count; i++) {
        KxDataRec& u = w.unit_list[i];
        if (kx_unit_usable(u) && u.pilot_grade >= 0 && u.pilot_grade <= 4) continue;
        log_skip(i, u);
        // The unit stays in the list so that the rows behind it keep their places, but the hangar
        // refuses it while it is disabled.
        u.disabled = 1;
        u.pilot_sel = u.partner_sel = 0;
        n++;
    }
    return n;
}

// Only cfg is rewritten. A change_index of 127 means no change, and a row past the table is logged
// and ends the same way, with cfg untouched.
s32 kx_norikae_ck(PlWork* u) {
    const MisnConvRec* m = current_mission();
    if (!m || m->change_index == 127) return 0;
    if (m->change_index >= kChangeKxRows) {
        kx_log("campaign", "mission %d: no unit change row %u", OneWork.mission_no, m->change_index);
        return 0;
    }
    const s8* c = change_kx_tbl[m->change_index];
    u->cfg.unit_type = u8(c[0]);
    u->cfg.variant = u8(c[1]);
    u->cfg.sub_kind = c[2];
    u->cfg.pilot_grade = c[3];
    u->cfg.changed = 1;
    // The new unit's weapon icons are the battle's second icon set (the
    // sortie put the change unit in the next seat, whose icons load second).
    u->cfg.icon_alt = 1;
    KX_TRACE("kx_norikae_ck slot %d type %d variant %d", u->cfg.slot, c[0], c[1]);
    return 1;
}
