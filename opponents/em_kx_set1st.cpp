// Campaign placement: the mission set-up, the four event lists of a campaign
// battle and their row handlers, the start positions and vital presets of the
// campaign's units and the battleships' radio lines.
#include "opponents/em_kx_set1st.h"

#include <cstring>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/util.h"
#include "battle/cock_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_tbl.h"
#include "opponents/em_ai.h"
#include "opponents/em_control.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/zako.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/stage_cues.h"
#include "world/work.h"
#include "world/camera.h"

// Runs the scripted side of a campaign battle: it fills the first two unit slots from the sortie
// picks, then walks four row lists that bring in units, small enemies, radio lines and music.
// EmKxSet1stInit must run first, since it clears the alive counts and the load list and points the
// cursors at the lists of the faction, stage and scene. EmKxSet1stMove then counts each list's
// timer down and hands the due row to a handler, whose return value tells whether the following
// row is handled in the same call. The row handlers and the sortie feed the alive counts that
// later rows test as caps. PlPos1stSet and the vital presets complete the placed records
// afterwards.
const EmKx1stRow* EmKxSet1stPtr[4];
// Calls of EmKxSet1stMove left before the list's current row is due, 60 for each second of the
// row's delay. A row that has to wait leaves its timer at 0 or below, so it is tried again on the
// next call.
s16 EmKxSet1stTimer[4];
// The four small-enemy types of the scene, all -1 without one. em_zk_set1st_sub drops a row whose
// type is not among them.
s8 EmZkLoadType[4];
// Null while the mission has no valid scene.
const s8* EmZkLoadPtr = nullptr;

namespace {

// As a row's delay it marks a loop row, whose `from` is then the number of rows to go back and not
// a points limit.
constexpr s16 kLoopRow = 32767;
// Values of a row's `kind` that pick a handler in EmKxSet1stMove. Any other value makes the row a
// unit row, where `kind` holds the tactic and the hold bits.
constexpr s8 kKindZako = -1, kKindVoice = 127, kKindBgm = 126;
constexpr s32 kSpeakers = 6;
constexpr s32 kRadioFaces = 29;   // the speaker tables of the radio lines
// The list of a scene the tables do not hold: its end.
constexpr EmKx1stRow kEndRow = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}};

// Where each list began (a loop row never goes back before it).
const EmKx1stRow* list_base[4];

const EmKx1stRow* end_row() { return &kEndRow; }

// Reduced to 0 or 1 because it serves both as a table index and as the side number of the player's
// units.
s32 faction() { return OneWork.faction ? 1 : 0; }
bool campaign() { return Sys2->game_kind == 2; }
bool ground() { return !Sys->space_stage; }

// The six speaker faces: face_no, then side_face.
s8& face_byte(s32 i) { return i < 4 ? Sys->face_no[i] : Sys->side_face[i - 4]; }

// Seconds to timer counts at 60 a second, held inside the s16 timers: 10 gives 600, 547 would give
// 32820 and becomes 32767, and a list end of -1 gives -60 and becomes -1.
s32 timer_of(s32 delay) {
    const s32 t = delay * 60;
    return t > 32767 ? 32767 : t < -1 ? -1 : t;
}

// The scene of the current mission; false (with a log line) when the tables
// hold no such stage or scene.
bool mission_scene(const MisnConvRec* m, s32* stage, s32* scene) {
    if (!m) return false;
    // The stage is tested first so that the scene count is not read beyond its table. Callers
    // index the scene tables with the results unchecked, so they must stop or use null when this
    // returns false.
    if (m->stage >= kKx1stStages || m->scene >= Kx1stSceneCount[faction()][m->stage]) {
        kx_log("campaign", "mission %d: stage %u scene %u has no event set", OneWork.mission_no, m->stage, m->scene);
        return false;
    }
    *stage = m->stage;
    *scene = m->scene;
    return true;
}

const s8* zk_types(s32 stage, s32 scene) {
    return (faction() ? ZkType1stTblZ : ZkType1stTblR)[stage][scene];
}

// An unknown speaker row sets all six faces to 0, a value for which em_voice_set1st_sub and
// bs_voice play nothing.
void face_set(const MisnConvRec* m) {
    if (m->speaker_set >= kPilotTypeRows) {
        kx_log("campaign", "mission %d: no speaker row %u", OneWork.mission_no, m->speaker_set);
        for (s32 i = 0; i < kSpeakers; i++) face_byte(i) = 0;
        return;
    }
    for (s32 i = 0; i < kSpeakers; i++) face_byte(i) = mi_pilot_type_tbl[m->speaker_set][i];
}

// Adds {type, variant, side} to the load list unless it is there.
void load_add(s32 type, s32 variant, s32 side) {
    // Entries are filled from the front and -1 marks the first free one, so a duplicate is met
    // before a free place. This relies on EmKxSet1stInit having set all types to -1 beforehand.
    for (s32 i = 0; i < 6; i++) {
        if (Sys->load_type[i] == type && Sys->load_var[i] == variant && Sys->load_side[i] == side) return;
        if (Sys->load_type[i] == -1) {
            Sys->load_type[i] = s8(type);
            Sys->load_var[i] = s8(variant);
            Sys->load_side[i] = s8(side);
            return;
        }
    }
    kx_log("campaign", "load list full: unit type %d variant %d side %d not loaded", type, variant, side);
}
// The side is part of the match: a type loaded for side 0 does not count as loaded for side 1.
bool loaded(s32 type, s32 variant, s32 side) {
    for (s32 i = 0; i < 6; i++)
        if (Sys->load_type[i] == type && Sys->load_var[i] == variant && Sys->load_side[i] == side) return true;
    return false;
}

// Types 0 to 31 are mechs, 32 to 47 Brontars and 48 up battleships, so type 40 is a Brontar.
u8 kind_of(s32 type) { return u8(type < 32 ? OBJ_MECH : type < 48 ? OBJ_BRONTAR : OBJ_BATTLESHIP); }

// An entry of the unit list that can be placed: a known type and grade and a
// full vital above 0 (a card may hold anything).
bool pick_valid(const KxDataRec& e) {
    // The grade must be 0 to 4 because it later picks one of the five grade rows of the vital
    // tables.
    return (unit_is_mech(e.type) || unit_is_brontar(e.type)) && e.pilot_grade >= 0 && e.pilot_grade < 5 &&
           e.vital_max > 0;
}

// The sortie scan of a list: the player's pick (pilot_sel), otherwise the
// partner's (partner_sel); a unit that cannot be placed is disabled.
void scan_picks(KxDataRec* list, s32 n, KxDataRec** player, KxDataRec** partner, s32* picks) {
    // The scan ends at the second valid pick of either sort. Two entries with pilot_sel therefore
    // use up both picks: the later one becomes the player and the partner stays unset.
    for (s32 i = 0; i < n && *picks < 2; i++) {
        KxDataRec& e = list[i];
        if (!e.pilot_sel && !e.partner_sel) continue;
        if (!pick_valid(e)) {
            kx_log("campaign", "unit %d (type %d, grade %d, full vital %d) cannot sortie: disabled", i, e.type,
                   e.pilot_grade, e.vital_max);
            // Written into the caller's list itself. The entry is not counted as a pick, so the
            // scan goes on to the entries behind it.
            e.disabled = 1;
            continue;
        }
        // An entry with both flags set goes to the player.
        if (e.pilot_sel) *player = &e;
        else *partner = &e;
        ++*picks;
    }
}

// Copies a unit-list entry into a unit record and asks for its model through load_add, so the load
// list must already be cleared. The current vital comes from the entry and may be below the full
// vital.
void place_pick(PlWork* u, const KxDataRec& e, bool partner) {
    const s32 f = faction();
    u->obj.alive = 1;
    u->obj.kind = kind_of(e.type);
    u->cfg.unit_type = u8(e.type);
    u->cfg.variant = u8(e.variant);
    u->cfg.sub_kind = e.weapon_set;
    u->cfg.pilot_grade = e.pilot_grade;
    u->cfg.team = u8(f);
    u->obj.team = u8(f);
    u->obj.vital_max = e.vital_max;
    u->obj.vital = e.vital;
    u->obj.vital_shown = e.vital;
    u->cfg.link_cpu = 0;
    // No speaker slot, unlike a list unit, which can get one from its row.
    u->cfg.speaker = -1;
    u->cfg.partner = partner ? 1 : 0;
    u->cfg.unit_level = 8;
    load_add(e.type, e.variant, f);
}

// Turns a record toward the stage centre.
void face_centre(ObjWork& o) {
    o.ang[1] = gArcTan2(StageWork.stage_centre[0] - o.pos[0], StageWork.stage_centre[2] - o.pos[2]) & 0xffff;
}

// The phase is tested too, because `alive` alone does not tell a unit that has reached its dying
// phase.
bool unit_alive(const PlWork* u) { return u->obj.alive > 0 && u->obj.phase < PHASE_DIE; }

// The extra bit (b12 bit 0) of a unit or small-enemy row makes the
// mission's own unit or enemy: counted in the side's extras instead of its
// CPU units or small enemies (the erase paths read the count class, the
// placement flag or `uncounted` and give back what it took), and marked as a
// mission target, whose destruction (DamageAdd) or escape the mission's
// target conditions count and which the marked-record searches find.
// Returns the extra bit.
bool mark_extra(ObjWork& o, const EmKx1stRow& r, s32 side) {
    const s8 extra = s8(r.b12 & 1);
    o.uncounted = extra;
    o.count_class = u8(extra);
    o.mission_unit = extra;
    o.target_mark = extra;
    // The callers add to cpu_alive or zako_alive when this returns false, so a unit or small enemy
    // enters exactly one of the counts.
    if (extra) Sys2->extra_alive[side]++;
    return extra != 0;
}

}  // namespace

void em_set1st_list_set(s32 list, const EmKx1stRow* rows) {
    // A null list becomes the end row, whose negative delay stops EmKxSet1stMove at once, so the
    // cursor is never null after this call.
    if (!rows) rows = end_row();
    // Cursor and base are set together because em_set1st_next measures its loop rows against the
    // base.
    EmKxSet1stPtr[list] = list_base[list] = rows;
    EmKxSet1stTimer[list] = s16(timer_of(rows->delay));
}

// Level offset of the partner's AI: grades are held to 0 to 4 and give 16 to 24, so grade 3 gives
// 22.
s32 ally_strength(s32 grade) { return 16 + 2 * (grade < 0 ? 0 : grade > 4 ? 4 : grade); }

// Sets the stage number, the small-enemy type pointer and the speaker faces without touching units
// or lists. EmKxSet1stInit sets the same three again. Without a mission everything stays as it
// was.
void ZakoFace1stLoadInit() {
    const MisnConvRec* m = current_mission();
    if (!m) return;
    Sys->stage_no = s8(m->stage);
    s32 stage = 0, scene = 0;
    EmZkLoadPtr = mission_scene(m, &stage, &scene) ? zk_types(stage, scene) : nullptr;
    face_set(m);
}

void EmKxSet1stInit() {
    KX_TRACE_CALL("EmKxSet1stInit");
    // 1.
    PlayerWorkInit();
    const MisnConvRec* m = current_mission();
    // The type pointer is cleared as well, so that it does not keep pointing at the types of an
    // earlier mission.
    if (!m) {
        // No mission: nothing is placed and the lists stay ended.
        for (s32 k = 0; k < 4; k++) em_set1st_list_set(k, nullptr);
        EmZkLoadPtr = nullptr;
        return;
    }
    const s32 f = faction();
    // Stays 0 when the clear index is out of range, which sets both gauge locks and stops the
    // timer below.
    u32 mask = 0;
    if (m->clear_index < kClearMasks) mask = OneClearTable[m->clear_index];
    else kx_log("campaign", "mission %d has no clear condition %u", OneWork.mission_no, m->clear_index);
    // 2 to 5.
    Sys2->stage_flags = s8(m->stage_bits);
    // Bit 0x200 releases the lock of the player's side and bit 0x1 that of the other side; either
    // 0x10 or 0x1000 keeps the timer running. A mask of 0x11 thus leaves the own side locked, the
    // other unlocked and the timer on.
    OneWork.gauge_lock[f] = (mask & 0x200) ? 0 : 1;
    OneWork.gauge_lock[f ^ 1] = (mask & 0x1) ? 0 : 1;
    Sys2->timer_stop = (mask & 0x1010) ? 0 : 1;
    // Must come before the partner is placed, which already adds one to cpu_alive of its side.
    for (s32 s = 0; s < 2; s++) Sys->cpu_alive[s] = Sys2->extra_alive[s] = Sys->zako_alive[s] = 0;
    // 6.
    Sys->stage_no = s8(m->stage);
    s32 stage = 0, scene = 0;
    const bool has_scene = mission_scene(m, &stage, &scene);
    // The tables are indexed only when mission_scene accepted stage and scene; otherwise each list
    // gets null and is ended.
    for (s32 k = 0; k < 4; k++) em_set1st_list_set(k, has_scene ? (f ? Kx1stSetTblZ : Kx1stSetTblR)[stage][scene][k] : nullptr);
    EmZkLoadPtr = has_scene ? zk_types(stage, scene) : nullptr;
    // Without a scene the types are -1, which no row can match since a row's type is 0 to 15.
    for (s32 i = 0; i < 4; i++) EmZkLoadType[i] = EmZkLoadPtr ? EmZkLoadPtr[i] : s8(-1);
    // 7.
    for (s32 i = 0; i < 6; i++) {
        // -1 is the free mark load_add looks for, so this has to precede the first place_pick.
        Sys->load_type[i] = -1;
        Sys->load_var[i] = 0;
        Sys->load_side[i] = -1;
    }
    // 8. The sortie's two units.
    KxDataRec* player = nullptr;
    KxDataRec* partner = nullptr;
    s32 picks = 0;
    scan_picks(OneWork.unit_list, kOneUnits, &player, &partner, &picks);
    // The two local units are searched when the list gave fewer than two picks. A local pick
    // replaces a list pick of the same role and is not merely used to fill a gap.
    if (picks < 2) {
        s32 local_picks = 0;
        KxDataRec *lp = nullptr, *lq = nullptr;
        scan_picks(OneWork.local_unit, 2, &lp, &lq, &local_picks);
        if (lp) player = lp;
        if (lq) partner = lq;
    }
    // 9. The player takes the local slot, the partner the other of slots 0 and 1.
    s32 s = Sys2->local_slot;
    // The slot indexes the arrays below, and s ^ 1 has to give the partner the other of slots 0
    // and 1.
    if (s != 0 && s != 1) {
        kx_log("campaign", "local slot %d: the player takes slot 0", s);
        s = 0;
    }
    // Low bit of the stage kind, choosing the entry within a slot's pair in pl_unit, pl_variant
    // and pl_weapon: slot 1 with kind 1 is index 3.
    const s32 kind = Sys->stage_kind & 1;
    if (player) {
        PlWork* u = pl_work(s);
        place_pick(u, *player, false);
        u->cfg.cpu_pilot = 0;
        Sys2->pl_side[s] = s8(f);
        Sys2->pl_unit[2 * s + kind] = player->type;
        Sys2->pl_variant[2 * s + kind] = player->variant;
        Sys2->pl_weapon[2 * s + kind] = player->weapon_set;
        // The unit to change to is stored one pair behind the player's: with the player in slot 0
        // and kind 1 it goes to index 3.
        if (OneWork.change_due) {
            if (m->change_index < kChangeKxRows) {
                const s8* c = change_kx_tbl[m->change_index];
                Sys2->pl_unit[2 * (s + 1) + kind] = c[0];
                Sys2->pl_variant[2 * (s + 1) + kind] = c[1];
                Sys2->pl_weapon[2 * (s + 1) + kind] = c[2];
            } else {
                kx_log("campaign", "mission %d: no unit change row %u", OneWork.mission_no, m->change_index);
            }
        }
        KX_TRACE("EmKxSet1stInit player slot %d type %d variant %d vital %d", s, player->type, player->variant,
                 player->vital);
    }
    if (partner) {
        PlWork* u = pl_work(s ^ 1);
        place_pick(u, *partner, true);
        u->cfg.cpu_pilot = 1;
        // The partner's AI level follows from its pilot grade, not from a row as for the list
        // units.
        u->em.level_offset = s8(ally_strength(partner->pilot_grade));
        u->em.tactic = 0;
        // The partner counts as a CPU unit of its side, so it weighs on the count caps of that
        // side's unit rows.
        Sys->cpu_alive[f]++;
        KX_TRACE("EmKxSet1stInit partner slot %d type %d variant %d vital %d level %d", s ^ 1, partner->type,
                 partner->variant, partner->vital, u->em.level_offset);
    }
    // 10.
    if (has_scene) {
        const KxTypeScene& types = (f ? KxType1stTblZ : KxType1stTblR)[stage][scene];
        // The scene's types come after the two sortie units, so if the six places run out it is a
        // scene type that is left out and its rows are dropped later. A type of -1 is an empty
        // entry.
        for (const auto& t : types)
            if (t[0] != -1) load_add(t[0], t[1], t[2]);
    }
    // 11.
    face_set(m);
    for (s8& v : Sys2->voice_mute) v = 0;
    std::memset(Sys2->voice_stream, 0, sizeof Sys2->voice_stream);
}

// ---- the event lists ---------------------------------------------------------------------------

s32 em_set1st_next(s32 list) {
    // A reference to the list's own cursor, so the steps below move the list itself.
    const EmKx1stRow*& p = EmKxSet1stPtr[list];
    ++p;
    // A row without delay is due at once. The timer may be left alone because it is already at 0
    // or below whenever a row is being handled.
    if (p->delay == 0) return 1;
    if (p->delay == kLoopRow) {
        // The jump must land inside the list: a loop row at index 5 with `from` 3 goes back to row
        // 2, while `from` 6 would land before the start. Ending the list keeps the cursor off
        // foreign memory.
        if (p->from <= 0 || p - list_base[list] < p->from) {
            kx_log("campaign", "list %d: loop row goes back %d rows, before the list's start; list ended", list,
                   p->from);
            p = end_row();
            EmKxSet1stTimer[list] = -1;
            return 0;
        }
        p -= p->from;
    }
    // Also reached after a loop jump, even when the target's delay is 0. The 0 returned then puts
    // that row off to the next call, so a loop cannot run round inside a single call.
    EmKxSet1stTimer[list] = s16(timer_of(p->delay));
    return 0;
}

// Places a CPU unit from the current row. A return of 0 before the cursor moves keeps the row for
// another try on the next call; once the row is used or dropped the result is that of
// em_set1st_next.
s32 em_kx_set1st_sub(s32 list, s32 side) {
    const EmKx1stRow& r = *EmKxSet1stPtr[list];
    // 1. Caps: the row waits.
    const s32 cs = (r.count_cap & 0x80) ? side ^ 1 : side;
    const s32 es = (r.extra_cap & 0x80) ? side ^ 1 : side;
    // The low seven bits are the highest count at which the row still runs, and bit 0x80 tests the
    // other side. A count_cap of 0x81 on side 0 waits while side 1 has two or more CPU units.
    if (Sys->cpu_alive[cs] > (r.count_cap & 0x7f) || Sys2->extra_alive[es] > (r.extra_cap & 0x7f)) return 0;
    // 2. A barrier row lets the next row follow.
    if (r.until == -1) return em_set1st_next(list);
    // 3. No model: the row is passed over.
    const s32 type = r.b8 & 63, variant = r.b9 >> 4;
    if (!loaded(type, variant, side)) {
        kx_log("campaign", "list %d: unit type %d variant %d side %d is not loaded; row dropped", list, type, variant,
               side);
        // Dropped and not held back, since a row that waited for a model would block every row
        // behind it.
        return em_set1st_next(list);
    }
    // 4.
    PlWork* u = pl_work_get();
    // No free unit record: the row stays current and is tried again.
    if (!u) return 0;
    // 5.
    ObjWork& o = u->obj;
    EmCtrlWork& e = u->em;
    o.alive++;
    u->cfg.cpu_pilot = 1;
    u->cfg.link_cpu = 0;
    u->cfg.partner = 0;
    u->pad_off = 1;
    u->cfg.team = u8(side);
    o.team = u8(side);
    u->cfg.unit_type = u8(type);
    u->cfg.variant = u8(variant);
    // Type 4 variant 0 gets 0 or 1 at random, any other unit 0.
    u->cfg.sub_kind = s8(type == 4 && variant == 0 ? (Rnd() & 1) : 0);
    u->cfg.app_mode = s8(r.b13 & 15);
    u->app_kind = u->cfg.app_mode;
    std::memcpy(o.pos, r.pos, sizeof o.pos);
    o.pos[3] = 1.0f;
    // Row yaw is in 256ths of a turn, the record's heading in 65536ths: 64 becomes 0x4000, a
    // quarter turn.
    o.ang[1] = (s32(r.yaw) * 256) & 0xffff;
    o.kind = kind_of(type);
    // A heading of 0 means "face the centre" on ground stages, except for battleships, which keep
    // 0. It needs the position and kind set above.
    if (ground() && o.kind != OBJ_BATTLESHIP && o.ang[1] == 0) face_centre(o);
    o.type = u8(r.b14 & 15);
    // The high nibble holds the speaker slot plus one: 3 gives slot 2, and 0 gives -1, no speaker.
    u->cfg.speaker = s8((r.b14 >> 4) ? (r.b14 >> 4) - 1 : -1);
    // Six bits from two fields: the top two bits of b8 above the high nibble of b13. With b8 0x45
    // and b13 0x32 this is 0x13, while the same bytes give type 5 and appearance mode 2.
    o.info_msg = s16(((r.b8 >> 6) << 4) | (r.b13 >> 4));
    u->cfg.pilot_grade = s8(r.b9 & 15);
    // A battleship's campaign row (its column of the start vitals) is the
    // row's grade nibble.
    if (o.kind == OBJ_BATTLESHIP) u->cfg.weapon_level = s8(r.b9 & 15);
    // b11 is shared: bits 0 to 4 the level, bit 5 the retreat at a vital threshold, bits 6 and 7
    // its fraction.
    e.level_offset = s8(r.b11 & 31);
    e.tactic = s8(r.kind & 15);
    e.engaged = 0;
    // The retreat fields are cleared because steps 8 and 9 add to the flags and step 9 tests
    // whether the count is still 0.
    e.retreat_count = 0;
    e.retreat_state = 0;
    e.retreat_flags = 0;
    e.retreat_vital = 0;
    e.event_flag = 0;
    const bool mech = o.kind == OBJ_MECH;
    // Bits 4 to 6 of `kind` hold back the AI's three checks, for mechs only. A kind of 0x21 means
    // tactic 1 with hold_at_ck1 set.
    e.hold_at_ck0 = s8(mech ? (r.kind >> 4) & 1 : 0);
    e.hold_at_ck1 = s8(mech ? (r.kind >> 5) & 1 : 0);
    e.hold_eva = s8(mech ? (r.kind >> 6) & 1 : 0);
    u->cfg.unit_level = 8;
    // 6.
    if (r.pos[0] == 0.0f) {
        if (ground()) {
            // An x of exactly 0.0 is the mark for the restart position, so a row cannot place a
            // unit on x 0.0 itself.
            PlRestartPosSet(u);
            const f32 ry = o.pos[1];
            // The restart y is taken as a height above the floor: y 3.0 over a floor at 12.0 ends
            // at 15.0.
            o.pos[1] = PlGetFloorHit(&o, o.pos) + ry;
        } else {
            SpPlRestartPosSet(u);
        }
    }
    // Copied once the position is final, so the anchor matches the restart position where that was
    // used.
    std::memcpy(e.base_point, o.pos, sizeof e.base_point);
    // 7. The extra bit: the mission's own unit (mark_extra).
    if (!mark_extra(o, r, side)) Sys->cpu_alive[side]++;
    // 8. Retreat after a count-down.
    if (r.b12 & 2) {
        // Bits of b12: 1 arms the count-down, 2 asks for a table point, 3 to 5 pick the timer and
        // 6 to 7 the point. 0x56 therefore uses timer entry 2 and escape point 1.
        e.retreat_flags |= 1;
        e.retreat_state = 1;
        e.retreat_count = em_escape_timer_tbl[(r.b12 >> 3) & 7];
        if (r.b12 & 4) {
            // A stage number outside the table falls back to stage 0's points.
            const s32 st = Sys->stage_no >= 0 && Sys->stage_no < kKx1stStages ? Sys->stage_no : 0;
            std::memcpy(e.escape_point, em_escape_point_tbl[st][(r.b12 >> 6) & 3], 3 * sizeof(f32));
        } else {
            e.escape_point[0] = e.escape_point[1] = e.escape_point[2] = 0.0f;
        }
    }
    // 9. Retreat at a vital threshold.
    if (r.b11 & 0x20) {
        e.retreat_flags |= 2;
        e.retreat_state = 1;
        // A row that armed both retreats keeps its count-down and escape point. With the threshold
        // alone the count is set to 1000 and the point to zero.
        if (e.retreat_count == 0) {
            e.retreat_count = 1000;
            e.escape_point[0] = e.escape_point[1] = e.escape_point[2] = 0.0f;
        }
        // Just the choice of fraction; vital_preset turns it into a vital value once the full
        // vital is known.
        e.retreat_kind = s8(r.b11 >> 6);
    }
    // 10, 11.
    e.armor_flag = s8(type == 40 && e.tactic == 1 ? 1 : 0);
    // In this mode opposing mechs and Brontars get four levels more, so 20 becomes 24, and their
    // evasion check is no longer held back.
    if (OneWork.ex_mode && side != faction() && o.kind != OBJ_BATTLESHIP) {
        e.level_offset = s8((e.level_offset + 4) & 31);
        e.hold_eva = 0;
    }
    KX_TRACE("kx1st unit list %d side %d slot %d type %d variant %d level %d speaker %d at %.1f %.1f %.1f yaw 0x%04x",
             list, side, u->cfg.slot, type, variant, e.level_offset, u->cfg.speaker, double(o.pos[0]),
             double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[1]));
    // 12.
    return em_set1st_next(list);
}

s32 em_zk_set1st_sub(s32 list, s32 side) {
    const EmKx1stRow& r = *EmKxSet1stPtr[list];
    // Unlike in unit rows, both caps test the row's own side and no bit selects the other one.
    if (Sys->zako_alive[side] > s8(r.count_cap) || Sys2->extra_alive[side] > s8(r.extra_cap)) return 0;
    if (r.until == -1) return em_set1st_next(list);
    const s32 type = r.b8 & 15;
    bool listed = false;
    for (s8 t : EmZkLoadType) listed |= t == type;
    MdlTblEntry* model = &EnemyModelTbl()[type];
    // The type must be one of the mission's four and its model entry filled; otherwise the row is
    // dropped so the list can go on.
    if (!listed || model->list == 0) {
        kx_log("campaign", "list %d: small enemy type %d is %s; row dropped", list, type,
               listed ? "without a model" : "not one of the mission's four");
        return em_set1st_next(list);
    }
    ObjWork* w = EmZakoTake(type, r.b14, r.b13, r.pos, r.yaw, side, EmVitalTbl1[type], model);
    // The pool is empty: the row stays current and is tried on the next call.
    if (!w) return 0;
    w->info_msg = s16(((r.b11 >> 6) << 4) | (r.b9 >> 4));
    if (!mark_extra(*w, r, side)) Sys->zako_alive[side]++;
    KX_TRACE("kx1st zako list %d side %d type %d variant %d param %d at %.1f %.1f %.1f", list, side, type, r.b14,
             r.b13, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]));
    return em_set1st_next(list);
}

// Plays a radio line or switches speakers' mute flags. The high nibble of count_cap is the
// speaker, 1 to 6, or 7 for all when muting; extra_cap is the line, with 255 to mute and 254 to
// unmute. A count_cap of 0x30 with 255 sets voice_mute[2].
s32 em_voice_set1st_sub(s32 list, s32) {
    const EmKx1stRow& r = *EmKxSet1stPtr[list];
    const s32 n = r.count_cap >> 4, line = r.extra_cap;
    if (line == 255 || line == 254) {
        const s8 v = line == 255 ? 1 : 0;
        if (n == 7) {
            for (s8& m : Sys2->voice_mute) m = v;
        } else if (n >= 1 && n <= kSpeakers) {
            Sys2->voice_mute[n - 1] = v;
        } else {
            kx_log("campaign", "list %d: %s of speaker %d: no such speaker", list, v ? "mute" : "unmute", n);
        }
        return em_set1st_next(list);
    }
    // A b8 of 127 plays regardless of units, 255 needs a living unit with this speaker slot, and
    // any other value needs a living unit of that type on either side.
    bool play = r.b8 == 127;
    for (s32 i = 0; i < kPlayerWorkCount && !play; i++) {
        const PlWork* u = pl_work(i);
        if (!unit_alive(u)) continue;
        play = r.b8 == 255 ? u->cfg.speaker == n - 1 : u->cfg.unit_type == r.b8;
    }
    // Speakers 1 to 6 only, with a face that has speaker tables.
    const s32 f = n >= 1 && n <= kSpeakers ? face_byte(n - 1) : 0;
    if (play && (f <= 0 || f > kRadioFaces)) {
        kx_log("campaign", "list %d: radio line %d of speaker %d (face %d) has no voice; dropped", list, line, n, f);
        play = false;
    }
    if (play) {
        // Faces count from 1 and the speaker tables from 0.
        const s32 ch = CpSnd_stream_mono_req2(one_str_tbl, f - 1, line);
        KX_TRACE("kx1st radio list %d speaker %d face %d line %d channel %d%s", list, n, f, line, ch,
                 r.b9 == 0 ? " face window" : "");
        // A b9 of 0 also opens the face window, tied to the channel the line was given.
        if (r.b9 == 0) OneFaceSet(f, 0, 8, 0, ch);
    } else {
        KX_TRACE("kx1st radio list %d speaker %d line %d dropped", list, n, line);
    }
    // The row is used up even when its line was dropped, so a dead speaker does not hold up the
    // list.
    return em_set1st_next(list);
}

s32 em_bgm_set1st_sub(s32 list, s32) {
    const EmKx1stRow& r = *EmKxSet1stPtr[list];
    KX_TRACE("kx1st music list %d music %d", list, r.extra_cap);
    Set02Set(r.extra_cap);
    return em_set1st_next(list);
}

void EmKxSet1stMove() {
    KX_TRACE_CALL("EmKxSet1stMove");
    // Once there is a result the timers stand still too, and no row runs.
    if (Sys->result) return;
    const s32 p = OneWork.points;
    for (s32 list = 0; list < 4; list++) {
        // Lists 0 and 2 act for side 0, lists 1 and 3 for side 1.
        const s32 side = list & 1;
        if (!EmKxSet1stPtr[list]) continue;
        // Limits a list to 256 rows a call, however many rows without delay follow each other.
        for (s32 guard = 0; guard < 256; guard++) {
            const EmKx1stRow& r = *EmKxSet1stPtr[list];
            if (r.delay < 0) break;
            // The call that brings the timer to 0 still ends here: a delay of 1 uses up 60 calls
            // and the row runs on the 61st.
            if (EmKxSet1stTimer[list] > 0) {
                EmKxSet1stTimer[list]--;
                break;
            }
            s32 again;
            // Points window in tens, upper end excluded: `from` 20 and `until` 50 run at 200 to
            // 499 points. Outside it the row is skipped, not kept waiting; an `until` of -1 turns
            // the test off.
            if (!(r.until == -1 || (r.from * 10 <= p && p < r.until * 10))) again = em_set1st_next(list);
            else if (r.kind == kKindZako) again = em_zk_set1st_sub(list, side);
            else if (r.kind == kKindVoice) again = em_voice_set1st_sub(list, side);
            else if (r.kind == kKindBgm) again = em_bgm_set1st_sub(list, side);
            else again = em_kx_set1st_sub(list, side);
            if (!again) break;
        }
    }
}

// ---- start positions, vital presets ----------------------------------------------------------------

void PlPos1stSet(PlWork* u) {
    if (Sys->tutorial) return;
    // Other CPU units already got their position from their row in em_kx_set1st_sub.
    if (u->cfg.cpu_pilot && !u->cfg.partner) return;
    const MisnConvRec* m = current_mission();
    s32 stage = 0, scene = 0;
    if (!mission_scene(m, &stage, &scene)) return;
    ObjWork& o = u->obj;
    // On space stages the table position serves the first call only and later ones use the restart
    // position. Ground stages take the table position each time.
    if (!ground() && u->cfg.pos1st_done) {
        SpPlRestartPosSet(u);
        return;
    }
    const PlApp1stPosRec& e = (faction() ? PlApp1stPosZ : PlApp1stPosR)[stage][scene][u->cfg.partner ? 1 : 0];
    // vital_preset does nothing for the player until this is set, so the start position has to
    // come before the vital preset.
    u->cfg.pos1st_done = 1;
    std::memcpy(o.pos, e.pos, sizeof o.pos);
    u->cfg.app_mode = e.app_mode;
    u->app_kind = e.app_mode;
    o.ang[1] = s32(e.yaw * 256) & 0xffff;
    if (!ground()) return;
    // As in the unit rows, a yaw of 0 on the ground means facing the centre.
    if (e.yaw == 0) face_centre(o);
    ApCamSet(u);
}

namespace {
void vital_preset(PlWork* u, const s16 (*table)[5][2], s32 rows, s32 row) {
    // The partner keeps the vitals place_pick took from the unit list.
    if (u->cfg.partner) return;
    s32 col = 1;
    if (!u->cfg.cpu_pilot) {
        // Column 0 is the human player's, column 1 that of CPU units.
        if (!u->cfg.pos1st_done) return;
        col = 0;
    }
    const s32 grade = u->cfg.pilot_grade;
    if (row < 0 || row >= rows || grade < 0 || grade >= 5) {
        kx_log("campaign", "slot %d: no vital preset for unit type %d grade %d", u->cfg.slot, u->cfg.unit_type, grade);
        return;
    }
    const s16 v = table[row][grade][col];
    u->obj.vital_max = u->obj.vital = u->obj.vital_shown = v;
    EmCtrlWork& e = u->em;
    // The threshold can be worked out only here, where the full vital is known, so the row handler
    // must have armed the retreat before.
    if (campaign() && u->cfg.cpu_pilot && e.retreat_state == 1 && (e.retreat_flags & 2)) {
        switch (e.retreat_kind & 3) {
            // Divides before multiplying, so the result is rounded down: 1001 gives 750. For a
            // full vital of 1000 the four cases give 750, 500, 250 and 125.
            case 0: e.retreat_vital = s16(v / 4 * 3); break;
            case 1: e.retreat_vital = s16(v / 2); break;
            case 2: e.retreat_vital = s16(v / 4); break;
            default: e.retreat_vital = s16(v / 8); break;
        }
    }
}
}  // namespace

void PlVitalSet1(PlWork* u) { vital_preset(u, PlVitalData1, kMechTypes, u->cfg.unit_type); }
// Brontar types begin at 32, so type 40 reads row 8; a type below 32 gives a negative row, which
// vital_preset refuses.
void MaVitalSet1(PlWork* u) { vital_preset(u, MaVitalData1, kMaKinds, s32(u->cfg.unit_type) - 32); }

// ---- battleship lines ----------------------------------------------------------------------------

namespace {
// Plays one of the four lines a table holds for the unit's face. The face comes from the unit's
// speaker slot, so a unit without a speaker (-1) ends at the range check.
void bs_voice(PlWork* u, const u8 (*table)[4], const char* what) {
    const s32 n = u->cfg.speaker;
    KX_TRACE("%s slot %d speaker %d", what, u->cfg.slot, n);
    if (n < 0 || n >= kSpeakers) {
        kx_log("campaign", "slot %d: %s line of speaker slot %d: no such speaker", u->cfg.slot, what, n);
        return;
    }
    // Set and cleared by the mute rows handled in em_voice_set1st_sub.
    if (Sys2->voice_mute[n]) return;
    const s32 f = face_byte(n);
    if (f <= 0 || f >= kBsVoiceFaces) {
        kx_log("campaign", "slot %d: %s line of speaker slot %d: face %d has no lines", u->cfg.slot, what, n, f);
        return;
    }
    const s32 line = table[f][Rnd() & 3];
    KX_TRACE("%s face %d line %d", what, f, line);
    if (line) CpSnd_stream_mono_req2(one_str_tbl, f - 1, line);
}
}  // namespace

void BsDmgVoiceSet(PlWork* u) { bs_voice(u, bs_dmg_voice_tbl, "BsDmgVoiceSet"); }
void BsDieVoiceSet(PlWork* u) { bs_voice(u, bs_die_voice_tbl, "BsDieVoiceSet"); }
