// The battleship driver.
#include "heavy/battleship/bs_main.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "world/set_parts.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_tbl.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/heavy_model_tbl.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_motion.h"
#include "unit/pl_trans.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "opponents/em_kx_set1st.h"

BsWork BsWorkTbl[kPlayerWorkCount];

namespace {

constexpr s8 kCampaign = 2;
constexpr s32 kTypeOf30 = 0;

// Has to run before the ship moves in an update: bs_depart and bs_travel take the distance flown
// as pos minus old_pos.
void keep_previous(PlWork* u) {
    std::memcpy(u->obj.old_pos, u->obj.pos, sizeof u->obj.old_pos);
    std::memcpy(u->prev_ang, u->obj.ang, sizeof u->prev_ang);
}
void pose_and_draw(PlWork* u) {
    BsMakeMat(u);
    u->obj.trans_req = 1;
}
// The sinking's sounds stay audible while the sound layer drops requests.
void sink_se(PlWork* u, int id) {
    if (Sys2->clearing) CpSnd_comn_se_const(&u->obj, id);
    else CpSnd_comn_se(&u->obj, id);
}
// Takes the ship out of the live count of its side, which is the low bit of the team. It must
// happen once per ship: BsDieSet does it for a sunk one, and in the campaign bs_erase does it only
// when vital is still above 0.
void give_back_live(PlWork* u) {
    const int side = u->obj.team & 1;
    if (u->obj.mission_unit) Sys2->extra_alive[side]--;
    else Sys->cpu_alive[side]--;
    KX_TRACE("bs live back slot %d side %d mission %d", u->cfg.slot, side, u->obj.mission_unit);
}
// Campaign column of BsVitalTbl1. A level outside 0 to 15 falls back to column 0 rather than
// reading past the row.
s32 camp_column(const PlWork* u) {
    const s32 c = u->cfg.weapon_level;
    if (c < 0 || c > 15) {
        KX_TRACE("bs camp_level %d outside 0-15: column 0", c);
        return 0;
    }
    return c;
}
// One random explosion on the hull; returns nothing (a full pool leaves it out).
void mark_explosion(PlWork* u, s32 big_from, bool smoke_ok, s32 smoke_from) {
    const BsDieRow& d = BsDieData[bs_index(u)];
    // The draw goes through mark_rnd to a point of mark_pos, so a point listed more often among
    // the 64 entries is hit more often.
    const s32 i = Rnd() & 63;
    // Draws run from 0 to 31, so big_from 24 makes 8 of 32 explosions large and 28 makes 4 of 32.
    const s32 size = (Rnd() & 31) >= big_from ? 2 : 1;
    const f32* p = d.mark_pos[d.mark_rnd[i]];
    BsBombSetPS2(u->parts_mtx[0], p, size);
    // The random number is drawn before smoke_ok is looked at, so the sequence of draws is the
    // same whether smoke is allowed or not. timer[1] counts the smokes, which BsDieActionMove uses
    // as its limit.
    if ((Rnd() & 31) >= smoke_from && smoke_ok) {
        BsPutSmokeSet(u, p);
        u->obj.timer[1]++;
    }
    KX_TRACE("bs mark slot %d draw %d point %d size %d", u->cfg.slot, i, d.mark_rnd[i], size);
}
void forward_row(PlWork* u, f32* out) {
    out[0] = u->parts_mtx[0][2][0];
    out[1] = u->parts_mtx[0][2][1];
    out[2] = u->parts_mtx[0][2][2];
    out[3] = 0.0f;
}
f32 len3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
void scale_to(f32* v, f32 length) {
    const f32 l = len3(v);
    // A zero vector has no direction to scale and would divide by zero.
    if (l == 0.0f) return;
    for (int k = 0; k < 3; k++) v[k] = v[k] / l * length;
}

// Sets up the sinking that sink_step1 then runs, beginning in the same update because bs_die falls
// through. Types that sink in place get neither spin nor drift. For the others timer[0] serves as
// the drift flag.
void sink_start(PlWork* u) {
    ObjWork& o = u->obj;
    BsWork* b = bs_work(u);
    o.step = 1;
    o.timer[0] = 0;
    b->sink_time = 183.0f;
    // With 1.0 the first count in sink_step1 reaches 0, so the first explosion and its sound come
    // at once.
    b->mark_wait = 1.0f;
    b->mark_sound = 1.0f;
    o.boost_count = 0;
    if (bs_sinks_in_place(bs_index(u))) {
        spin_x(u) = spin_z(u) = 0;
    } else {
        // Angle units per update, 0x10000 to a full turn. The largest pitch of 13 adds up over 183
        // updates to 2379, about 13 degrees, and the largest roll of 28 to about 28 degrees.
        spin_x(u) = Rnd() % 14;
        spin_z(u) = Rnd() % 29;
        if (Rnd() & 1) spin_z(u) = -spin_z(u);
        // Outside space stages the pitch is never negative, so the nose can only go down;
        // bs_route_height pitches the same way to descend.
        if (Sys->space_stage && (Rnd() & 1)) spin_x(u) = -spin_x(u);
        forward_row(u, o.vec);
        if (len3(o.vec) != 0.0f) {
            o.timer[0] = 1;
            if (o.speed <= 0.001f) o.speed = 0.0f;
            scale_to(o.vec, o.speed);
        }
    }
    KX_TRACE("bs sink start slot %d spin %d %d drift %d", u->cfg.slot, spin_x(u), spin_z(u), o.timer[0]);
}

void sink_step1(PlWork* u) {
    ObjWork& o = u->obj;
    BsWork* b = bs_work(u);
    const s32 t = bs_index(u);
    const BsDieRow& d = BsDieData[t];
    o.ang[0] = (o.ang[0] + spin_x(u)) & 0xffff;
    o.ang[2] = (o.ang[2] + spin_z(u)) & 0xffff;
    if (!bs_sinks_in_place(t) && o.timer[0]) {
        // Read again in each update, because the spin keeps turning the hull and the drift follows
        // its nose.
        forward_row(u, o.vec);
        if (len3(o.vec) == 0.0f) {
            o.timer[0] = 0;
        } else {
            scale_to(o.vec, o.speed);
            for (int k = 0; k < 3; k++) o.pos[k] += o.vec[k];
            // Touching the floor ends the sinking in this update: the count just below takes 1.0
            // to 0.
            if (!Sys->space_stage && GetFloorHit(o.pos) >= o.pos[1]) b->sink_time = 1.0f;
        }
    }
    b->sink_time -= 1.0f;
    b->mark_wait -= 1.0f;
    bool marks = true;
    if (b->sink_time <= 0.0f) {
        // Type index 0 stays as a wreck in step 3. The others go to step 2, where bs_die hands
        // over to the type's own hook in the next update.
        o.step = t == kTypeOf30 ? 3 : 2;
        for (s32 i = 0; i < d.crash_count; i++) {
            f32 w[4];
            // The crash points are in hull space. Loading the hull matrix for each point makes the
            // result independent of what the bomb call leaves loaded.
            gLoadMatrix(u->parts_mtx[0]);
            gCalcPoint(d.crash_pos[i], w);
            MaBombSetPS2(w, d.crash_size);
        }
        sink_se(u, 10);
        KX_TRACE("bs sink end slot %d step %d", u->cfg.slot, o.step);
        marks = t == kTypeOf30;
        // The wreck of type 0x30 never passes its Die: its engine loop stops here.
        if (t == kTypeOf30) bs_loop_stop(u, 10);
    }
    if (marks && b->mark_wait <= 0.0f) {
        b->mark_wait = d.interval;
        mark_explosion(u, 24, true, 20);
        b->mark_sound -= 1.0f;
        if (b->mark_sound <= 0.0f) {
            // One sound for every fourth explosion.
            b->mark_sound = 4.0f;
            sink_se(u, 9);
        }
    }
}

// Repeated in each update of step 3, since this wreck can still be hit in the campaign (BsDieSet
// leaves hit_off at 0). Holding vital at 0 also keeps bs_die on its sinking branch, which it takes
// only for exactly 0.
void wreck_hold(PlWork* u) {
    ObjWork& o = u->obj;
    BsWork* b = bs_work(u);
    o.dmg_kind = 0;
    b->damage_sub = 0;
    o.combo_count = 0;
    o.vital = 0;
    o.vital_shown = 0;
    o.recover_timer = 0;
    u->hit_window = 0.0f;
    u->hit_window2 = 0.0f;
    o.stagger = u->armor_max;
}

}  // namespace

bool bs_campaign() { return Sys2->game_kind == kCampaign; }

void bs_turrets_make(PlWork* u, ObjWork** obj, u32* take, s32 first, s32 count) {
    for (s32 k = 0; k < count; k++) {
        ObjWork* t = Set06Set(u, first + k);
        obj[k] = t;
        // bs_turret_alive compares this count later, because the pointer alone does not show
        // whether the record has been taken again since.
        take[k] = t ? t->take_count : 0;
    }
}

void bs_free_vital(PlWork* u, s8 sc, const s16 (*tbl)[8], s32 rows) {
    if (bs_campaign()) return;
    ObjWork& o = u->obj;
    // Four levels share a column: level 13 gives 13 >> 2 = 3. The mask keeps the column within the
    // eight of a row.
    const s32 col = (u->cfg.unit_level >> 2) & 7;
    o.vital_max = o.vital = o.vital_shown = sc >= 0 && sc < rows ? tbl[sc][col] : 1000;
}

void BattleShipMain(PlWork* unit) {
    switch (unit->obj.phase) {
    case PHASE_INIT: bs_init(unit); break;
    case PHASE_MAIN: bs_main(unit); break;
    case PHASE_DIE: bs_die(unit); break;
    case PHASE_ERASE: bs_erase(unit); break;
    default: KX_TRACE("BattleShipMain slot %d phase %d: nothing", unit->cfg.slot, unit->obj.phase); break;
    }
}

// Guards the type tables and hook tables, which are indexed by bs_index without a further check.
static bool type_ok(PlWork* u) {
    if (unit_is_ship(u->cfg.unit_type)) return true;
    KX_TRACE("bs slot %d type %#x is no ship: nothing", u->cfg.slot, u->cfg.unit_type);
    return false;
}

void bs_init(PlWork* u) {
    if (!type_ok(u)) return;
    ObjWork& o = u->obj;
    const s32 t = bs_index(u);
    // Cleared before anything is filled in, so the type's init hook at the end starts from zeros.
    std::memset(bs_work(u), 0, sizeof(BsWork));
    o.phase = PHASE_MAIN;
    o.kind = OBJ_BATTLESHIP;
    o.root_bank = Bs_PackNo_Tbl[t];
    WorkModelSet(&o, (Sys2->standby_on ? SbyBattleShipModelTbl() : BattleShipModelTbl()) + t, 0, 0);
    PlayerMdlSet(u);
    u->cfg.opt_data = 0;
    u->mot_pack = 0;
    u->dmg_mot_pack = 0;
    u->part_count = s8(BsPartsSuu[t]);
    u->opt_part_count = 0;
    u->contrast_bits = 0;
    const BsParamRow& p = BsParamData[t];
    u->cfg.team = p.team;
    o.team = p.team;
    // Stagger starts full. armor_max keeps the full value, to which bs_ck_counter and BsDamageSet
    // refill it.
    o.stagger = u->armor_max = p.guard;
    u->guard_limit = p.guard_param;
    o.dmg_class = p.hit_class;
    o.cull_radius = BsBoundaryData[t][0];
    o.cull_offset = BsBoundaryData[t][1];
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    // The ship is its own root object, with its own slot, pilot and kind in the root fields.
    o.root = &o;
    u->cam_mode = u->cam_step = 0;
    PlMotTransInit(u);
    s32 block = BsCollisionData[t][0], list = BsCollisionData[t][1];
    // The first type replaces its table entry by stage: block 23 with a dome; otherwise block 24,
    // with list 0 in space and list 1 elsewhere.
    if (t == kTypeOf30) {
        if (Sys->dome_obj) block = 23, list = 0;
        else block = 24, list = Sys->space_stage ? 0 : 1;
    }
    PlCollisionInit(&o, block);
    PlHitSet(&o, 0, list);
    PlAtckDataInit(&o, 23);
    o.search_class = 12;
    o.atck_mask = 0x80;
    o.defence_mask = 0xf0;
    o.ang[0] = o.ang[2] = 0;
    o.speed = 0.0f;
    o.trans = BattleShipTrans;
    u->part_bits = 0xffffffffu;
    bs_work(u)->react_timer = 0;
    o.target = o.target2 = nullptr;
    // Set only for the campaign. bs_free_vital is the counterpart for the other game kinds and
    // does nothing here.
    if (bs_campaign()) o.vital_max = o.vital = o.vital_shown = BsVitalTbl1[t][camp_column(u)];
    u->lock_on_sw = 1;
    KX_TRACE("bs_init slot %d type %#x scenario %d block %d list %d vital %d", u->cfg.slot, u->cfg.unit_type,
             bs_scenario(u), block, list, o.vital);
    // Runs after the shared set-up, so a type can override any value set above.
    bs_init_jmp[t](u);
    // Posed at once, so that the first searches of the type's Main measure
    // from the ship's own nodes.
    BsMakeMat(u);
}

// Counts the hit reaction down. When recover_timer runs out the stagger is full again, and when
// hit_window ends the combo count starts over.
void bs_ck_counter(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.recover_timer != 0 && --o.recover_timer == 0) o.stagger = u->armor_max;
    if (u->hit_window > 0.0f) {
        u->hit_window -= 1.0f;
        if (u->hit_window <= 0.0f) {
            u->hit_window = 0.0f;
            o.combo_count = 0;
        }
    }
    if (u->hit_window2 > 0.0f) {
        u->hit_window2 -= 1.0f;
        if (u->hit_window2 <= 0.0f) u->hit_window2 = 0.0f;
    }
}

// Keeps the old position, runs the type's hook, checks for death and then builds the matrices, so
// they match the place where the hook left the ship.
void bs_main(PlWork* u) {
    if (!type_ok(u)) return;
    ObjWork& o = u->obj;
    BsWork* b = bs_work(u);
    keep_previous(u);
    // Outside the campaign the vital is refilled before each hook, so no damage carries over from
    // one update to the next.
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    bs_ck_counter(u);
    bs_main_jmp[bs_index(u)](u);
    if (bs_campaign()) {
        if (o.vital <= 0) {
            // Only the phase changes here: the sinking starts in the next update, and the ship is
            // still posed and drawn in this one.
            BsDieSet(u);
        } else if (u->cfg.speaker != -1) {
            // A hit has a one in four chance of a voice, and the number is drawn only when no
            // pause is running. After a voice the next has to wait 600 updates.
            if (o.hit_result != 0 && b->voice_pause == 0 && (Rnd() & 3) == 0) {
                b->voice_pause = 600;
                BsDmgVoiceSet(u);
            }
            if (b->voice_pause != 0) b->voice_pause--;
        }
    }
    BsMakeMat(u);
    SetBaseMat(u);
    o.trans_req = 1;
}

void BsDamageSet(PlWork* u) {
    if (!bs_campaign()) return;
    ObjWork& o = u->obj;
    // Bit 0 alone does not count as a hit here: a result of 1 returns, a result of 3 goes on.
    if ((o.hit_result & ~1u) == 0) return;
    // A used-up stagger is refilled on the spot and the pending recovery dropped, so bs_ck_counter
    // has nothing left to refill.
    if (o.stagger <= 0) {
        o.stagger = u->armor_max;
        o.recover_timer = 0;
    }
    if (o.combo_count > 5) o.combo_count = 5;
    o.dmg_kind = 0;
    bs_work(u)->damage_sub = 0;
    u->hit_window = u->hit_window2 = 40.0f;
}

// Leaves play for the die phase. Step 0 makes bs_die set up the sinking first, when the ship is in
// the campaign with vital at 0.
void BsDieSet(PlWork* u) {
    ObjWork& o = u->obj;
    o.phase = PHASE_DIE;
    o.step = 0;
    o.hit_off = (bs_index(u) == kTypeOf30 && bs_campaign()) ? 0 : 1;
    if (u->cfg.speaker != -1) BsDieVoiceSet(u);
    give_back_live(u);
    KX_TRACE("BsDieSet slot %d hit_off %d", u->cfg.slot, o.hit_off);
}

void bs_die(PlWork* u) {
    if (!type_ok(u)) return;
    ObjWork& o = u->obj;
    keep_previous(u);
    // A ship that left the area comes here with vital left (bs_depart and bs_travel only set the
    // phase), so it gets its type's hook instead of the sinking.
    if (!bs_campaign() || o.vital != 0) {
        bs_die_jmp[bs_index(u)](u);
        pose_and_draw(u);
        if (bs_campaign()) o.boost_count = 0;
        return;
    }
    switch (o.step) {
    case 0:
        sink_start(u);
        [[fallthrough]];
    case 1: sink_step1(u); break;
    case 2:
        PushHitWork(&o);
        bs_die_jmp[bs_index(u)](u);
        KX_TRACE("bs sink over slot %d", u->cfg.slot);
        return;   // not drawn in this update
    // No step follows this one in bs_die: the wreck is held, posed and drawn for as long as the
    // phase lasts.
    case 3: wreck_hold(u); break;
    default: break;
    }
    pose_and_draw(u);
}

void bs_erase(PlWork* u) {
    ObjWork& o = u->obj;
    // Once a result stands, the record is left as it is.
    if (Sys->result != 0) return;
    if (bs_campaign()) {
        // A sunk ship was taken off the count by BsDieSet, so only one that still has vital is
        // given back here.
        if (o.vital > 0) give_back_live(u);
    } else if (!o.mission_unit) {
        Sys->cpu_alive[o.team & 1]--;
        KX_TRACE("bs live back slot %d side %d", u->cfg.slot, o.team & 1);
    }
    // Clears only what lies before cfg, so the slot and the unit type survive; the trace at the
    // end still reads the slot.
    std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
    std::memset(bs_work(u), 0, sizeof(BsWork));
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    u->obj.pool = -1;
    KX_TRACE("bs_erase slot %d", u->cfg.slot);
}

// Stays in step 1 once started, with no end of its own. The explosions come 20 updates further
// apart than in sink_step1, and smoke is no longer added once timer[1] has counted six.
void BsDieActionMove(PlWork* u) {
    if (!bs_campaign()) return;
    ObjWork& o = u->obj;
    BsWork* b = bs_work(u);
    keep_previous(u);
    if (o.step == 0) {
        o.step = 1;
        o.timer[0] = o.timer[1] = 0;
        b->mark_wait = b->mark_sound = 1.0f;
        o.boost_count = 0;
    }
    if (o.step == 1) {
        b->mark_wait -= 1.0f;
        if (b->mark_wait <= 0.0f) {
            b->mark_wait = 20.0f + BsDieData[bs_index(u)].interval;
            mark_explosion(u, 28, o.timer[1] < 6, 26);
            b->mark_sound -= 1.0f;
            if (b->mark_sound <= 0.0f) {
                b->mark_sound = 4.0f;
                CpSnd_comn_se(&o, 9);
            }
        }
    }
    pose_and_draw(u);
}

// Height is left out. With class_flag set the centre is space_centre, which a ship carrying it
// sets to its own position, so its distance is then 0.
f32 BsCenterDist(PlWork* u) {
    const f32* c = Sys->class_flag ? Sys->space_centre : StageWork.stage_centre;
    const f32 dx = u->obj.pos[0] - c[0], dz = u->obj.pos[2] - c[2];
    return std::sqrt(dx * dx + dz * dz);
}
f32 BsEraseDist(PlWork* u) { return BsCenterDist(u) + 2000.0f; }
