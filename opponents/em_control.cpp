// Spawn control: the arcade stage lists of small enemies and CPU units, the
// tutorial's and the play demo's unit lists, and the appearance register of
// the units present from the first frame.
#include "opponents/em_control.h"

#include <cmath>
#include <cstring>

#include "battle/nando_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "opponents/em_ai.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/zako.h"
#include "platform/log.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "opponents/em_kx_set1st.h"

// Calls left before the next small enemy row, per side; negative means that side's list has ended.
s16 EmSetTimer[2];
s8 EmSetPtr[2];
// Also used by the tutorial, for side 0, and by the play demo, together with EmKxSetPtr.
s16 EmKxSetTimer[2];
s8 EmKxSetPtr[2];
// Set once the current CPU unit row has passed its conditions and its delay is running.
s8 EmSetOk[2];

namespace {

constexpr s32 kZakoHitBlock = 22;

s32 level(s32 side) { return NandoWork.side_level[side] & 31; }
s32 humans() { return Sys->side_humans[0] + Sys->side_humans[1]; }
bool in(s32 v, s32 lo, s32 hi) { return v >= lo && v <= hi; }
// The sign cast makes the high half run from -8 to 7, while nib_lo gives 0 to 15. A byte 0x13 is
// thus the range 1 to 3, and 0xF2 is -1 to 2.
s32 nib_hi(u8 b) { return s8(b) >> 4; }
s32 nib_lo(u8 b) { return b & 15; }
// Spawn tables are indexed with this, so a stage number outside them reads stage 0's lists.
s32 stage() { return Sys->stage_no >= 0 && Sys->stage_no < kSpawnStages ? Sys->stage_no : 0; }

// EmSetTimer isn't cleared here. The init functions load their timers after this call, which would
// otherwise wipe the CPU unit ones.
void clear_counts() {
    for (s32 s = 0; s < 2; s++) {
        Sys->zako_alive[s] = 0;
        Sys->cpu_alive[s] = 0;
        EmSetPtr[s] = 0;
        EmKxSetPtr[s] = 0;
        EmKxSetTimer[s] = 0;
        EmSetOk[s] = 0;
    }
}

// ---- small enemies ---------------------------------------------------------------------------------

// Takes a row: 1 when an enemy was spawned.
bool zako_spawn(s32 side, const EmSetRow& r, s32 total) {
    // The row is refused when more humans are playing than it allows.
    if (r.max_humans < humans()) return false;
    // A cap of -1 means no limit, here and for the total.
    if (r.side_cap != -1 && Sys->zako_alive[side] >= r.side_cap) return false;
    if (r.total_cap != -1 && total >= r.total_cap) return false;
    if (!in(level(0), r.level0_min, r.level0_max) || !in(level(1), r.level1_min, r.level1_max)) return false;
    const s32 type = r.type & 15;
    MdlTblEntry* model = &EnemyModelTbl()[type];
    // Refused before a work is taken, so nothing has to be given back.
    if (model->list == 0) {
        kx_log("opponents", "stage %d side %d: small enemy type %d has no model loaded; row dropped", stage(), side,
               type);
        return false;
    }
    ObjWork* w = EmZakoTake(type, u8(r.variant), u8(r.param), r.pos, r.yaw, side, EmVitalTbl[type], model);
    if (!w) return false;
    KX_TRACE("zako set side %d type %d variant %d param %d at %.1f %.1f %.1f", side, type, r.variant, r.param,
             double(w->pos[0]), double(w->pos[1]), double(w->pos[2]));
    return true;
}

// ---- CPU units ---------------------------------------------------------------------------------------

// The conditions before the caps; the cpu_slot entry chosen, or -1.
s32 kx_select(s32 side, const EmKxSetRow& r) {
    if (r.max_humans < humans()) return -1;
    if (!in(level(0), r.level0_min, r.level0_max) || !in(level(1), r.level1_min, r.level1_max)) return -1;
    // Signed, own side less the other: levels 10 and 14 give -4 for the first side and 4 for the
    // second.
    const s32 diff = level(side) - level(side ^ 1);
    if (!in(diff, r.level_diff_min, r.level_diff_max)) return -1;
    // The row waits on the opposing side's gauge having come down to gauge_max or less.
    if (Sys->gauge[side ^ 1].gauge_now > r.gauge_max) return -1;
    if (!in(Sys->side_humans[0], nib_hi(r.humans0), nib_lo(r.humans0))) return -1;
    if (!in(Sys->side_humans[1], nib_hi(r.humans1), nib_lo(r.humans1))) return -1;
    // From 0x80 up the value names a unit type instead of an entry: 0x85 matches only if entry 2
    // holds type 5.
    if (r.unit_select >= 0x80) {
        const s8 t = Sys->cpu_slot[side][2][0];
        return t == s8(r.unit_select - 0x80) ? 2 : -1;
    }
    if (r.unit_select > 3 || Sys->cpu_slot[side][r.unit_select][0] == -1) return -1;
    return s32(r.unit_select);
}
// The high half of caps is the least number of units the side must still have in reserve, the low
// half the most that may already be out. With caps 0x21 and 3 units, 1 out passes (2 left), while
// 2 out fails both tests.
bool kx_caps_ok(s32 side, const EmKxSetRow& r, s32 alive) {
    return Sys->side_cpu_units[side] - alive >= nib_hi(r.caps) && alive <= nib_lo(r.caps);
}
// Finds the entry again at spawn time without repeating the conditions, which were met before the
// delay began.
s32 kx_entry_of(s32 side, const EmKxSetRow& r) { return r.unit_select >= 0x80 ? 2 : s32(r.unit_select & 3); }

u8 kind_of(s32 type) { return u8(type < 0x20 ? OBJ_MECH : type < 0x30 ? OBJ_BRONTAR : OBJ_BATTLESHIP); }

// With base set, the current position becomes the base point, so the position must be final by
// then. The tutorial and the demo pass false and leave base_point and armor_flag as they are.
void clear_ai(PlWork* u, bool base) {
    EmCtrlWork& e = u->em;
    if (base) std::memcpy(e.base_point, u->obj.pos, sizeof e.base_point);
    e.tactic = e.engaged = 0;
    e.retreat_count = 0;
    e.retreat_state = 0;
    e.hold_at_ck0 = e.hold_at_ck1 = e.hold_eva = 0;
    e.retreat_flags = 0;
    e.retreat_vital = 0;
    if (base) e.armor_flag = 0;
}

// The count bytes of a placed unit: an uncounted unit (the stage's special
// unit) is left out of the side's CPU units, and the erase paths of the unit
// kinds, which read the count class and the placement flag, then give nothing
// back; it is the battle's target unit.
void count_bytes(PlWork* u, bool uncounted) {
    const s8 v = uncounted ? 1 : 0;
    u->obj.uncounted = v;
    u->obj.count_class = u8(v);
    u->obj.mission_unit = v;
    u->obj.target_mark = v;
}

void unit_common(PlWork* u, s32 side, s32 type, s32 variant, s8 app_mode, u32 yaw, const f32* pos) {
    u->cfg.cpu_pilot = 1;
    u->cfg.link_cpu = 0;
    u->pad_off = 1;
    u->cfg.team = u8(side);
    u->obj.team = u8(side);
    u->cfg.unit_type = u8(type);
    u->cfg.variant = u8(variant);
    u->cfg.app_mode = app_mode;
    u->app_kind = app_mode;
    u->obj.ang[1] = s32(yaw & 0xffff);
    std::memcpy(u->obj.pos, pos, sizeof u->obj.pos);
    u->obj.pos[3] = 1.0f;
    u->obj.kind = kind_of(type);
    // A battleship carries the appearance mode in its object type as well.
    if (u->obj.kind == OBJ_BATTLESHIP) u->obj.type = u8(app_mode);
}

void kx_spawn(s32 side, const EmKxSetRow& r, PlWork* u) {
    const s32 entry = kx_entry_of(side, r);
    const s32 type = Sys->cpu_slot[side][entry][0];
    const s32 variant = Sys->cpu_slot[side][entry][1];
    // Takes the slot out of the free ones, so the next pl_work_get in the same call returns
    // another.
    u->obj.alive++;
    unit_common(u, side, type, variant, r.app_mode, r.yaw, r.pos);
    // Type 4 with variant 0 gets one of two sub kinds at random; all other units get 0.
    u->cfg.sub_kind = s8(type == 4 && variant == 0 ? (Rnd() & 1) : 0);
    // Levels: an ally of a lone human is handicapped by its type.
    const s32 l0 = level(0), l1 = level(1);
    // Lowers a level by a per-type amount and stops at 0: level 10 less the default 6 is 4, and
    // level 3 gives 0. Types 21 to 31 borrow the entry of type 0, and type 0x21 has its own entry
    // only when called for side 0.
    auto handicap = [&](s32 lv, bool bront33_own) {
        s32 h = 6;
        if (type < 0x20) h = em_st_cpu_tbl[type < 21 ? type : 0];
        else if (type == 0x21 && bront33_own) h = em_st_cpu_tbl[21];
        return lv - h < 0 ? 0 : lv - h;
    };
    if (side == 0) {
        u->cfg.unit_level = s8(l0);
        // level_offset normally takes the other side's level. Only when this side has the single
        // human in play does it take its own level, handicapped.
        u->em.level_offset =
            s8(Sys->side_humans[0] == 1 && Sys->side_humans[1] == 0 ? handicap(l0, true) : l1);
    } else {
        u->cfg.unit_level = s8(l1);
        u->em.level_offset =
            s8(Sys->side_humans[1] == 1 && Sys->side_humans[0] == 0 ? handicap(l1, false) : l0);
    }
    // An x of exactly 0 marks a row without a position of its own, and the unit goes to a restart
    // position.
    if (r.pos[0] == 0.0f) {
        if (!Sys->space_stage) {
            PlRestartPosSet(u);
            const f32 ry = u->obj.pos[1];
            // The restart height is treated as height above the ground: 5 over a floor at 20 ends
            // at 25. In space this is left out.
            u->obj.pos[1] = PlGetFloorHit(&u->obj, u->obj.pos) + ry;
        } else {
            PlRestartPosSet(u);
        }
    }
    // After the restart placement, so that the base point is where the unit really starts.
    clear_ai(u, true);
    count_bytes(u, r.uncounted != 0);
    // An uncounted unit doesn't use up the side's caps.
    if (!r.uncounted) Sys->cpu_alive[side]++;
    KX_TRACE("kx set side %d slot %d type %02x variant %d app %d at %.1f %.1f %.1f", side, u->cfg.slot, type,
             variant, r.app_mode, double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]));
}

}  // namespace

// Returns null when no work is free. type indexes several tables unchecked, so the caller must
// keep it in range, as zako_spawn does with its mask. The alive counter of the side is left to the
// caller.
ObjWork* EmZakoTake(s32 type, u8 variant, u8 param, const f32* pos, s32 yaw, s32 side, s16 vital,
                    MdlTblEntry* model) {
    ObjWork* w = PulWork(1, 0, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_ENEMY;
    w->number = u8(type);
    w->type = variant;
    w->param[0] = param;
    std::memcpy(w->pos, pos, sizeof w->pos);
    // The row's yaw is in 256ths of a turn: 64 becomes 0x4000, a quarter turn.
    w->ang[1] = (yaw * 256) & 0xffff;
    w->team = u8(side);
    w->vital_max = w->vital = w->vital_shown = vital;
    w->hit_filter = 224;
    w->search_class = EmMaTypeTbl[type];
    w->root_slot = u8(type);
    w->root_cpu = 1;
    w->root_kind = OBJ_ENEMY;
    // The enemy is its own root, so attacks rooted in it lead back to this object.
    w->root = w;
    w->move = entry_adrs_tbl[type];
    WorkModelSet(w, model, 0, 0);
    PlCollisionInit(w, kZakoHitBlock);
    PlAtckDataInit(w, kZakoHitBlock);
    // Needs the yaw set above, since the placement is turned by it.
    if (Sys->space_stage) EmZakoSpacePlace(w, pos);
    return w;
}

void EmZakoSpacePlace(ObjWork* w, const f32* pos) {
    // Relative to the centre: turned by the yaw, facing back to the centre.
    const f32 s = gSin(w->ang[1]), c = gCos(w->ang[1]);
    // pos is an offset from the centre. With yaw 0 and a z of 100 the enemy lands 100 along z from
    // the centre, and the half turn added below points it back.
    const f32 x = pos[0] * c + pos[2] * s, z = -pos[0] * s + pos[2] * c;
    w->pos[0] = Sys->space_centre[0] + x;
    w->pos[1] = Sys->space_centre[1] + pos[1];
    w->pos[2] = Sys->space_centre[2] + z;
    w->ang[1] = (w->ang[1] + 0x8000) & 0xffff;
    const f32 d[3] = {Sys->space_centre[0] - w->pos[0], Sys->space_centre[1] - w->pos[1],
                      Sys->space_centre[2] - w->pos[2]};
    // Pitches the enemy toward the centre when it is placed above or below it.
    w->ang[0] = gArcTan2(-d[1], std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])) & 0xffff;
}

// The lowest free slot, or null when all are taken. The slot isn't reserved until the caller
// changes alive.
PlWork* pl_work_get() {
    for (s32 i = 0; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive == 0) return pl_work(i);
    return nullptr;
}
// Searches the first four slots only, for the play demo.
PlWork* pl_work_get2() {
    for (s32 i = 0; i < 4; i++)
        if (pl_work(i)->obj.alive == 0) return pl_work(i);
    return nullptr;
}
// The first unused entry of the appearance register, or -1 when it is full.
s32 pl_em_no_get() {
    for (s32 i = 0; i < kAppDemoEntries; i++)
        if (AppDemoWork[i].present == 0) return i;
    return -1;
}

void EnemySetMove() {
    const s32 total = Sys->zako_alive[0] + Sys->zako_alive[1];
    for (s32 side = 0; side < 2; side++) {
        if (EmSetTimer[side] < 0) continue;
        if (EmSetTimer[side] > 0) {
            EmSetTimer[side]--;
            continue;
        }
        const EmSetRow* list = EnemySetTable[stage()][side];
        // Goes on through rows whose delay is 0, so a group with no delay between its rows appears
        // in one call.
        for (;;) {
            const EmSetRow& r = list[EmSetPtr[side]];
            if (r.delay < 0) {
                EmSetTimer[side] = -1;
                break;
            }
            // The pointer moves on whether or not the row spawned, so a refused row is lost and
            // not tried again.
            if (zako_spawn(side, r, total)) Sys->zako_alive[side]++;
            EmSetPtr[side]++;
            const s8 d = list[EmSetPtr[side]].delay;
            if (d < 0) {
                EmSetTimer[side] = -1;
                break;
            }
            // The delay belongs to the row now pointed at and counts in units of 60 calls: 2 means
            // 120.
            EmSetTimer[side] = s16(d * 60);
            if (EmSetTimer[side] != 0) break;
        }
    }
}

void EmKxSetMove() {
    for (s32 side = 0; side < 2; side++) {
        const EmKxSetRow* list = EmKxSetTable[stage()][side];
        // Caps the rows handled in one call, so the loop ends even if the list gives no reason to
        // stop.
        for (s32 guard = 0; guard < 256; guard++) {
            const EmKxSetRow& r = list[EmKxSetPtr[side]];
            if (r.delay < 0) break;
            if (EmSetOk[side] == 0) {
                // A row whose conditions fail is passed over for good, in the same call.
                if (kx_select(side, r) < 0) {
                    EmKxSetPtr[side]++;
                    continue;
                }
                if (!kx_caps_ok(side, r, Sys->cpu_alive[side])) {
                    // A row with wait_flag holds the whole list until the caps allow it; without
                    // the flag it is skipped.
                    if (r.wait_flag) break;
                    EmKxSetPtr[side]++;
                    continue;
                }
                // The delay starts only now, after the conditions have passed, and they aren't
                // tested again when it ends.
                EmKxSetTimer[side] = s16(r.delay * 60);
                EmSetOk[side] = 1;
            }
            if (EmKxSetTimer[side] > 0) {
                EmKxSetTimer[side]--;
                break;
            }
            PlWork* u = pl_work_get();
            // EmSetOk stays set, so the row is tried again on the next call without a new delay.
            if (!u) break;
            kx_spawn(side, r, u);
            EmSetOk[side] = 0;
            EmKxSetPtr[side]++;
        }
    }
}

// Kind 2 has its own spawner and kind 1 spawns nothing here. The rest reset the counts, load the
// first delays and run both lists once, so rows without delay are there from the start.
void EmControlInit() {
    if (Sys2->game_kind == 2) {
        EmKxSet1stMove();
        return;
    }
    if (Sys2->game_kind == 1) return;
    clear_counts();
    for (s32 side = 0; side < 2; side++) EmSetTimer[side] = s16(EnemySetTable[stage()][side][0].delay * 60);
    EmKxSetMove();
    EnemySetMove();
}

void EmControl() {
    WorkTeamSet();
    if (Sys2->game_kind == 2) {
        EmKxSet1stMove();
    } else if (Sys2->game_kind != 1) {
        EmKxSetMove();
        EnemySetMove();
    }
    // The result is thrown away; the draw moves the random sequence on once per call, even when
    // nothing spawned. Removing it would change later draws.
    Rnd();
}

// ---- the tutorial -----------------------------------------------------------------------------------------

namespace {
const TutoSetRow* tuto_list() { return Sys->tuto_set ? TutoSetTbl1 : TutoSetTbl0; }
}  // namespace

void TuEmControlInit() {
    clear_counts();
    EmKxSetTimer[0] = s16(s16(tuto_list()[0].delay) * 60);
    tu_kx_set_move();
}
void TuEmControl() { tu_kx_set_move(); }

// Each row names its slot instead of taking a free one, so a row can also reposition and reset a
// unit that is already alive.
void tu_kx_set_move() {
    const TutoSetRow* list = tuto_list();
    for (s32 guard = 0; guard < 16; guard++) {
        const TutoSetRow& r = list[EmKxSetPtr[0]];
        if (r.delay < 0) return;
        if (EmKxSetTimer[0] > 0) {
            EmKxSetTimer[0]--;
            return;
        }
        const s32 rec = r.slot & 15;
        PlWork* u = pl_work(rec < kPlayerWorkCount ? rec : kPlayerWorkCount - 1);
        // Only an empty slot is sent back to the init phase; a living unit keeps its phase and
        // just has its steps cleared.
        if (u->obj.alive == 0) {
            u->obj.alive = 1;
            u->obj.phase = PHASE_INIT;
        }
        u->obj.step = u->obj.step2 = u->obj.step3 = 0;
        u->cam_mode = -1;
        s32 side = -1, type = 0;
        // Slots 0 and 1 play for side 0, the others for side 1, with 2 and 4 sharing one loaded
        // type. An unlisted slot value leaves side at -1, and the unit keeps its team and type.
        switch (r.slot) {
        case 0: case 1: side = 0; type = Sys->load_type[r.slot]; break;
        case 2: case 4: side = 1; type = Sys->load_type[2]; break;
        case 3: side = 1; type = Sys->load_type[3]; break;
        default: break;
        }
        if (side >= 0) {
            u->cfg.team = u8(side);
            u->obj.team = u8(side);
            u->cfg.unit_type = u8(type);
            u->cfg.variant = 0;
            u->cfg.sub_kind = 0;
        }
        u->cfg.app_mode = r.app_mode;
        u->app_kind = r.app_mode;
        u->obj.ang[1] = s32(r.yaw & 0xffff);
        std::memcpy(u->obj.pos, r.pos, sizeof u->obj.pos);
        u->obj.vital_max = u->obj.vital = u->obj.vital_shown = r.vital;
        u->obj.kind = OBJ_MECH;
        count_bytes(u, false);
        u->pad_off = 1;
        u->cfg.link_cpu = 0;
        clear_ai(u, false);
        EmKxSetPtr[0]++;
        // An end row's delay of -1 gives -60, which is not 0, so the loop stops; the next call
        // returns at the end test before looking at the timer.
        EmKxSetTimer[0] = s16(s16(list[EmKxSetPtr[0]].delay) * 60);
        if (EmKxSetTimer[0] != 0) return;
    }
}

// ---- the play demo -------------------------------------------------------------------------------------------

namespace {
// The mask wraps the demo number into the four list pairs.
const PdSetRow* pd_list(s32 side) { return PldemoSetTable[Sys->play_demo_no & 3][side]; }
}  // namespace

void PdEmControlInit() {
    clear_counts();
    for (s32 side = 0; side < 2; side++) EmKxSetTimer[side] = s16(pd_list(side)[0].delay * 60);
    pd_kx_set_move();
}
void PdEmControl() {
    WorkTeamSet();
    pd_kx_set_move();
}

void pd_kx_set_move() {
    for (s32 side = 0; side < 2; side++) {
        const PdSetRow* list = pd_list(side);
        for (s32 guard = 0; guard < 16; guard++) {
            const PdSetRow& r = list[EmKxSetPtr[side]];
            if (r.delay < 0) {
                // At its end the list goes back to the third row with no delay, so the first two
                // rows are used once and the rest repeat as units are lost.
                EmKxSetPtr[side] = 2;
                EmKxSetTimer[side] = 0;
                break;
            }
            if (EmKxSetTimer[side] > 0) {
                EmKxSetTimer[side]--;
                break;
            }
            // Two living units per side at most. The row stays current until one is gone.
            if (Sys->cpu_alive[side] >= 2) break;
            PlWork* u = pl_work_get2();
            if (!u) break;
            // A slot outside the loaded types falls back to the first.
            const s32 slot = r.slot >= 0 && r.slot < 6 ? r.slot : 0;
            u->obj.alive = 1;
            unit_common(u, side, Sys->load_type[slot], Sys->load_var[slot], r.app_mode, r.yaw, r.pos);
            u->cfg.sub_kind = 0;
            count_bytes(u, false);
            u->em.level_offset = 18;
            u->cfg.unit_level = 16;
            clear_ai(u, false);
            EmKxSetPtr[side]++;
            EmKxSetTimer[side] = s16(list[EmKxSetPtr[side]].delay * 60);
            Sys->cpu_alive[side]++;
            if (EmKxSetTimer[side] != 0) break;
        }
    }
}

// ---- appearance register --------------------------------------------------------------------------------------

void EmKxAppSet() {
    // The local player's team decides which counters below belong to the near side; a bad slot
    // number falls back to slot 0.
    const PlWork* local = pl_work(Sys2->local_slot >= 0 && Sys2->local_slot < kPlayerWorkCount ? Sys2->local_slot : 0);
    const s32 local_team = local->cfg.team & 1;
    for (s32 side = 0; side < 2; side++) {
        const EmKxSetRow* list = EmKxSetTable[stage()][side];
        s32 count = 0;
        for (s32 i = 0; list[i].delay >= 0; i++) {
            const EmKxSetRow& r = list[i];
            // Only rows without delay count as present from the first frame.
            if (r.delay != 0) continue;
            const s32 entry = kx_select(side, r);
            // count stands in for cpu_alive, which isn't filled yet, so the caps are judged as if
            // the rows already accepted were out.
            if (entry < 0 || !kx_caps_ok(side, r, count)) continue;
            const s32 n = pl_em_no_get();
            if (n < 0) continue;
            AppDemoEntry& a = AppDemoWork[n];
            a.present = 1;
            a.unit_type = Sys->cpu_slot[side][entry][0];
            a.variant = Sys->cpu_slot[side][entry][1];
            a.side = s16(side);
            std::memcpy(a.pos, r.pos, sizeof a.pos);
            a.cpu = 1;
            a.uncounted = r.uncounted ? 1 : 0;
            if (!r.uncounted) count++;
            // Numbers the entries from 0, separately for the local side and the other. Types below
            // 32 and type 33 get a second number of their own.
            a.order_side = Sys->app_count[side == local_team ? 0 : 1]++;
            if (a.unit_type < 32 || a.unit_type == 33) a.order_mech = Sys->app_count[side == local_team ? 2 : 3]++;
        }
    }
}
