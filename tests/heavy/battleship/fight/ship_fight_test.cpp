// Battleships against a scripted mech in the battle-update harness, through
// the real shells, hit check and damage: a bow shell striking the mech, the
// staggered first searches of type 0x30, a turret that fires where its
// target stood, a turret object destroyed while its turret turns, the
// launcher's volley; and the campaign sinking of a large hull (its wreck
// stays) beside a craft that sinks and is erased.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tests/common/no_shield.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/obj_work.h"

namespace {

int hit_entries(const ObjWork* w) {
    int n = 0;
    for (const HitEntry* e = w->hit_list; e; e = e->next) n++;
    return n;
}

// The update numbers whose block holds `part`.
std::vector<u32> updates_with(const std::vector<std::string>& t, const std::string& part) {
    std::vector<u32> v;
    u32 n = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        else if (l.find(part) != std::string::npos && (v.empty() || v.back() != n)) v.push_back(n);
    }
    return v;
}
int line_count(const std::vector<std::string>& t, const std::string& part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}
// The first line of update `n` holding `part` ("" without one).
std::string line_of(const std::vector<std::string>& t, u32 n, const std::string& part) {
    for (const std::string& l : harness_update_block(t, n))
        if (l.find(part) != std::string::npos) return l;
    return "";
}

// The lines a golden trace of these runs keeps: the update marks, the ships'
// and the mech's state lines, the ships' calls and their shells, the sounds.
std::vector<std::string> kept(const std::vector<std::string>& t) {
    static const char* const keep[] = {"update ", "bs", "mech ", "shl 03", "shl 01", "shl 1d", "Shl", "Set06",
                                       "se ", "wreck ", "craft ", "low ", "burner ", "info_param0_set", "  unit 0 "};
    std::vector<std::string> v;
    for (const std::string& l : t) {
        if (l.find("calls ") != std::string::npos || l.find("efct") != std::string::npos) continue;
        if (l.find("saber") != std::string::npos || l.find("WeaponMat") != std::string::npos) continue;
        for (const char* k : keep)
            if (l.find(k) != std::string::npos) {
                v.push_back(l);
                break;
            }
    }
    return v;
}

// A campaign battle on stage 0 with both side gauges at 1000.
HarnessConfig campaign_battle() {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.gauge_now[0] = c.gauge_now[1] = 1000;
    return c;
}

// The per-update trace of a run of n updates.
std::vector<std::string> run_trace(const HarnessConfig& c, u32 n) {
    BattleHarness h;
    h.start(c);
    h.run_updates(n);
    std::vector<std::string> t = h.trace;
    h.stop();
    return t;
}

// The mech in slot 0: vital, reaction, hit bits and who hit it last.
void trace_mech() {
    const PlWork* m = pl_work(0);
    const ObjWork& o = m->obj;
    const ObjWork* a = o.last_attacker;
    KX_TRACE("  mech pos %.2f/%.2f/%.2f vital %d dmg %d hit %02x mode %d/%d grp %d/%d by %d", double(o.pos[0]),
             double(o.pos[1]), double(o.pos[2]), o.vital, o.dmg_kind, o.hit_result, m->mode_u, m->mode_l,
             m->mot_u.group, m->mot_l.group, a ? int(a->root_slot) : -1);
}

void put_mech(f32 x, f32 z) {
    ObjWork& o = pl_work(0)->obj;
    o.pos[0] = o.old_pos[0] = x;
    o.pos[2] = o.old_pos[2] = z;
}

// ---- type 0x30 outside the campaign: one ship, one mech --------------------------------------

// The ship stands low at kShip heading +Z (its deck guns, which turn but
// fire level, about 14 up: a standing mech's body), the mech entering at (968, 2,
// 1406) 200 off its bow at bearing 0x2000. Turret 0 finds it at once and
// turns (0x80 an update); its object is shot off at update kTurret0Down,
// before the turn ends. The battle's hit pairs run only once the opening is
// over, so the mech is put where the later turrets find it: on the right at
// 300 for turret 1's first search (301), moved on at 303; on the left at 600
// for turret 2's (601), standing; ahead at 900 for launcher 3's (901).
constexpr f32 kShip[3] = {827.0f, 9.0f, 1265.0f};
constexpr f32 kRight[2] = {kShip[0] + 150.0f, kShip[2] + 60.0f};
constexpr f32 kRightOn[2] = {kShip[0] + 150.0f, kShip[2] + 200.0f};
constexpr f32 kLeft[2] = {kShip[0] - 150.0f, kShip[2] + 60.0f};
constexpr u32 kTurret0Down = 20, kShipHit = 850, kStrikeFrame = 760, kUpdates = 925;

void place_ship() {
    PlWork* u = pl_work(1);
    u->obj.type = 0;
    u->cfg.speaker = -1;
    u->cfg.weapon_level = 0;
    u->obj.mission_unit = 0;
    u->cfg.app_mode = 0;
    for (int k = 0; k < 3; k++) u->obj.pos[k] = kShip[k];
    u->obj.pos[3] = 1.0f;
    u->obj.ang[1] = 0;
    u->obj.phase = PHASE_INIT;
}

void trace_ship30() {
    const PlWork* u = pl_work(1);
    const Bs30Work* w = bs_type_work<Bs30Work>(const_cast<PlWork*>(u));
    KX_TRACE("  bs30 phase %d vital %d mask %08x state %d/%d/%d/%d/%d wait %d/%d/%d/%d/%d aim %04x/%04x/%04x "
             "nodes %04x/%04x/%04x objs %d/%d/%d shots %d",
             u->obj.phase, u->obj.vital, u->part_bits, w->tur_state[0], w->tur_state[1], w->tur_state[2], w->tur_state[3],
             w->tur_state[4], w->tur_wait[0], w->tur_wait[1], w->tur_wait[2], w->tur_wait[3], w->tur_wait[4],
             unsigned(w->tur_aim[0]), unsigned(w->tur_aim[1]), unsigned(w->tur_aim[2]),
             unsigned(u->node_ang[9][1] & 0xffff), unsigned(u->node_ang[11][1] & 0xffff),
             unsigned(u->node_ang[13][1] & 0xffff), w->turret_obj[0] != nullptr, w->turret_obj[1] != nullptr,
             w->turret_obj[2] != nullptr, w->shot_count[0]);
    trace_mech();
}

s32 bearing_from(const f32* from, f32 x, f32 z) { return gArcTan2(x - from[0], z - from[2]) & 0xffff; }

s32 mech_vital(const std::vector<std::string>& t, u32 n) {
    const std::string l = line_of(t, n, "mech pos");
    const size_t v = l.find(" vital ");
    return v == std::string::npos ? -1 : std::stoi(l.substr(v + 7));
}

TEST(ShipFight30, SearchesStaggerAimsHoldATurretFallsAndBeamsStrikeTheMech) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 1, 0};
    c.units[1] = {0x30, 0, 0, 0, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, place_ship});
    // The mech's body takes the ship's shots, not its shield.
    c.calls.push_back({2, HarnessPoint::kUnitMove, [] { remove_shield(pl_work(0)); }});
    // The mech's shot on turret 0's object brings its durability (200) to 0.
    c.calls.push_back({kTurret0Down, HarnessPoint::kHitPass, [] {
                           ObjWork* t = bs_type_work<Bs30Work>(pl_work(1))->turret_obj[0];
                           if (!t) return;
                           t->last_attacker = t->last_attacker_root = &pl_work(0)->obj;
                           DamageAdd(t, 200);
                           KX_TRACE("  bs test: turret 0 object down to %d", t->vital);
                       }});
    c.calls.push_back({300, HarnessPoint::kUpdateStart, [] { put_mech(kRight[0], kRight[1]); }});
    c.calls.push_back({303, HarnessPoint::kUpdateStart, [] { put_mech(kRightOn[0], kRightOn[1]); }});
    c.calls.push_back({600, HarnessPoint::kUpdateStart, [] { put_mech(kLeft[0], kLeft[1]); }});
    // Outside the campaign the ship cannot be sunk: a blow to 0 is undone by
    // its next update.
    c.calls.push_back({kShipHit, HarnessPoint::kHitPass, [] {
                           ObjWork& o = pl_work(1)->obj;
                           o.last_attacker = o.last_attacker_root = &pl_work(0)->obj;
                           DamageAdd(&o, 1000);
                           KX_TRACE("  bs test: ship down to %d", o.vital);
                       }});
    // Launcher 3 searches 0x200 to 0x1000 off the bow within 400.0.
    c.calls.push_back({900, HarnessPoint::kUpdateStart, [] {
                           const s32 b = 0x800;
                           put_mech(kShip[0] + 300.0f * gSin(b), kShip[2] + 300.0f * gCos(b));
                       }});
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_ship30});
    // Above and behind the mech on the left, looking at the ship's beams.
    c.calls.push_back({kStrikeFrame, HarnessPoint::kUpdateEnd, [] {
                           const f32 at[3] = {kLeft[0] + 40.0f, 14.0f, kLeft[1] - 10.0f};
                           kxtest::set_camera_clear(at, -90.0f, 45.0f, 50.0f);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kStrikeFrame);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/fight", "s30_fight_strike");
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();

    // The first searches: turret 0 at once, turrets 1 and 2 and launcher 3
    // 300, 600 and 900 updates in (each with a target in its arc).
    EXPECT_EQ(updates_with(t, "bs turret 0 slot 1 found"), (std::vector<u32>{1}));
    EXPECT_EQ(updates_with(t, "bs turret 1 slot 1 found"), (std::vector<u32>{301}));
    EXPECT_EQ(updates_with(t, "bs turret 2 slot 1 found"), (std::vector<u32>{601}));
    EXPECT_EQ(updates_with(t, "bs30 launcher 3 slot 1 found"), (std::vector<u32>{901}));

    // Turret 0's object destroyed while its turret turns: bit 0x200 goes in
    // the ship's next update, the turret stops where it was and never fires;
    // the other parts stay.
    EXPECT_EQ(updates_with(t, "bs turret down slot 1 parts 0x200 "), (std::vector<u32>{kTurret0Down + 1}));
    EXPECT_TRUE(updates_with(t, "bs turret 0 slot 1 fires").empty());
    const std::string at_down = line_of(t, kTurret0Down + 1, "bs30 phase");
    const std::string later = line_of(t, 200, "bs30 phase");
    EXPECT_NE(at_down.find("mask 00043d01"), std::string::npos) << at_down;   // layout 1 less 0x200
    const auto node9 = [](const std::string& l) { return l.substr(l.find("nodes ") + 6, 4); };
    EXPECT_EQ(node9(at_down), node9(later));
    EXPECT_NE(node9(at_down), "0000");   // it had begun turning
    EXPECT_TRUE(updates_with(t, "Shl03Set").empty());

    // Turret 1 took its aim once, at the mech where it stood at 301; the mech
    // moved on at 303, and the turret turned to that old bearing and fired
    // there: its beams fly past the mech.
    const std::string found1 = line_of(t, 301, "bs turret 1 slot 1 found");
    const std::vector<u32> fired1 = updates_with(t, "bs turret 1 slot 1 fires");
    ASSERT_EQ(fired1.size(), 1u);
    const std::string f1 = line_of(t, fired1[0], "bs turret 1 slot 1 fires");
    const std::string aim = found1.substr(found1.find(" aim ") + 5, found1.find(" rate") - found1.find(" aim ") - 5);
    EXPECT_EQ(f1.substr(f1.find(" yaw ") + 5), aim) << found1 << " / " << f1;
    EXPECT_GT(fired1[0], 350u);   // a long turn, well after the mech moved on
    const s32 old_b = bearing_from(kShip, kRight[0], kRight[1]);
    const s32 new_b = bearing_from(kShip, kRightOn[0], kRightOn[1]);
    const s32 fired_yaw = s32(std::stoul(aim, nullptr, 16));
    EXPECT_LT(std::abs(fired_yaw - old_b), std::abs(fired_yaw - new_b));
    EXPECT_EQ(updates_with(t, "Shl01Set type 0 row 80"), fired1);
    for (u32 n = fired1[0]; n < 600; n++) EXPECT_EQ(mech_vital(t, n), mech_vital(t, fired1[0])) << n;

    // Turret 2 fires at the standing mech on the left: its beams strike it,
    // the damage and the hit bit recorded on the mech, the ship's beam the
    // attacker, the mech reacting.
    const std::vector<u32> fired2 = updates_with(t, "bs turret 2 slot 1 fires");
    ASSERT_EQ(fired2.size(), 1u);
    EXPECT_EQ(updates_with(t, "Shl01Set type 0 row 82"), fired2);
    u32 struck = 0;
    for (u32 n = fired2[0]; n < 900 && !struck; n++)
        if (mech_vital(t, n) < mech_vital(t, fired2[0])) struck = n;
    ASSERT_NE(struck, 0u) << "no beam of turret 2 reached the mech";
    const std::string hit = line_of(t, struck, "mech pos");
    EXPECT_NE(hit.find(" by 1"), std::string::npos) << hit;
    EXPECT_EQ(hit.find(" hit 00 "), std::string::npos) << hit;

    // The blow at kShipHit: vital 0 at the end of that update, 1000 again at
    // the end of the next; the ship plays on.
    EXPECT_NE(line_of(t, kShipHit, "bs30 phase 1 vital 0 "), "");
    EXPECT_NE(line_of(t, kShipHit + 1, "bs30 phase 1 vital 1000 "), "");
    EXPECT_TRUE(updates_with(t, "BsDieSet").empty());
    EXPECT_EQ(pl_work(1)->obj.phase, PHASE_MAIN);

    // Launcher 3's volley: four missiles five updates apart.
    const std::vector<u32> missiles = updates_with(t, "bs30 launcher 3 slot 1 missile row");
    ASSERT_EQ(missiles.size(), 4u);
    for (size_t i = 1; i < missiles.size(); i++) EXPECT_EQ(missiles[i] - missiles[i - 1], 5u);
    if (!harness_compare_trace(kept(t), "s30_fight", "heavy/battleship/fight")) GTEST_SKIP() << "trace baseline written";
}

// Of two mechs of the other side in turret 0's arc and range at its first
// search, the earlier in the side's list (slot 0) is taken, though slot 2
// stands nearer; with slot 0 beyond the range of 600.0, slot 2 is.
f32 g_slot0_dist = 0.0f;

TEST(ShipFight30, TheFirstSearchTakesTheEarlierOfTwoTargets) {
    for (const auto& [d0, found] : {std::pair<f32, int>{500.0f, 0}, std::pair<f32, int>{650.0f, 2}}) {
        g_slot0_dist = d0;
        HarnessConfig c;
        c.stage = 0;
        c.game_kind = 1;
        c.units[0] = {0x00, 0, 0, 1, 0};
        c.units[1] = {0x30, 0, 0, 0, 1};
        c.units[2] = {0x00, 0, 0, 1, 1};
        static const f32 ship_at[3] = {968.0f, 60.0f, 900.0f};
        c.calls.push_back({1, HarnessPoint::kSetUp, [] {
                               PlWork* u = pl_work(1);
                               u->obj.type = 0;
                               u->cfg.speaker = -1;
                               u->cfg.weapon_level = 0;
                               u->obj.mission_unit = 0;
                               u->cfg.app_mode = 0;
                               for (int k = 0; k < 3; k++) u->obj.pos[k] = ship_at[k];
                               u->obj.pos[3] = 1.0f;
                               u->obj.ang[1] = 0;
                               u->obj.phase = PHASE_INIT;
                           }});
        // The mechs put where they stand once they have entered.
        c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                               // Slot 0 at bearing 0x800, slot 2 200 off at 0x400.
                               struct M {
                                   int slot;
                                   s32 b;
                                   f32 d;
                               };
                               for (const M& m : {M{0, 0x800, g_slot0_dist}, M{2, 0x400, 200.0f}}) {
                                   ObjWork& o = pl_work(m.slot)->obj;
                                   o.pos[0] = o.old_pos[0] = ship_at[0] + m.d * gSin(m.b);
                                   o.pos[2] = o.old_pos[2] = ship_at[2] + m.d * gCos(m.b);
                               }
                           }});
        BattleHarness h;
        h.start(c);
        h.run_updates(2);
        const std::vector<std::string> t = h.trace;
        h.stop();
        const std::string line = line_of(t, 1, "bs turret 0 slot 1 found");
        EXPECT_NE(line.find("found slot " + std::to_string(found) + " "), std::string::npos) << d0 << ": " << line;
        char at[48];
        const ObjWork& m = pl_work(found)->obj;
        std::snprintf(at, sizeof at, " at %.1f %.1f ", double(m.pos[0]), double(m.pos[2]));
        EXPECT_NE(line.find(at), std::string::npos) << line;   // where it was put
    }
}

// The stand-by prop (scenario -1) in space: its display (step 2, as the
// stand-by scene's script sets it) fires its beam pairs at once, every 91
// updates, and its missile pairs first 240 updates in.
TEST(ShipFight30, TheStandbyDisplayInSpaceHoldsItsMissiles240Updates) {
    constexpr u32 kRun = 250;
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 1, 0};
    c.units[1] = {0x30, 0, 0, 0, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, [] {
                           PlWork* u = pl_work(1);
                           u->obj.type = u8(-1);
                           u->cfg.speaker = -1;
                           u->cfg.weapon_level = 0;
                           u->obj.mission_unit = 0;
                           u->cfg.app_mode = 0;
                           const f32 at[3] = {968.0f, 0.0f, 1200.0f};
                           for (int k = 0; k < 3; k++) u->obj.pos[k] = at[k];
                           u->obj.pos[3] = 1.0f;
                           u->obj.phase = PHASE_INIT;
                       }});
    c.calls.push_back({2, HarnessPoint::kUpdateStart, [] { pl_work(1)->obj.step = 2; }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kRun);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_EQ(updates_with(t, "bs30 standby slot 1 beams 0"), (std::vector<u32>{2, 93, 184}));
    EXPECT_EQ(updates_with(t, "bs30 standby slot 1 missiles 0"), (std::vector<u32>{242}));
    EXPECT_EQ(updates_with(t, "bs30 standby slot 1 missiles 1"), (std::vector<u32>{242}));
}

// ---- the campaign sinking ------------------------------------------------------------------------

// Slot 1: a 0x30 of scenario 12 (stands, engine loop on); slot 2: a 0x31 of
// scenario 1 (flying its routes); slot 3: a 0x39 of scenario 7 (side 1)
// cruising at 3.0 just over the floor; all mission units, brought to vital 0
// by the mech's shots at update kSink.
constexpr u32 kSink = 20, kSinkUpdates = kSink + 190;

void place_sinkers() {
    ObjWork& m = pl_work(0)->obj;
    m.vital_max = m.vital = m.vital_shown = 1000;
    struct P {
        int slot;
        s8 scenario;
        f32 at[3];
    };
    for (const P& p : {P{1, 12, {968, 60, 1000}}, P{2, 1, {968, 150, 1000}}, P{3, 7, {1750, 3.5f, 1300}}}) {
        PlWork* u = pl_work(p.slot);
        u->obj.type = u8(p.scenario);
        u->cfg.speaker = -1;
        u->cfg.weapon_level = 8;   // 0x30: 2000, 0x31: 750
        u->obj.mission_unit = 1;
        Sys2->extra_alive[p.slot == 3 ? 1 : 0]++;   // as the mission spawner counts its units
        u->cfg.app_mode = 0;
        for (int k = 0; k < 3; k++) u->obj.pos[k] = p.at[k];
        u->obj.pos[3] = 1.0f;
        u->obj.ang[1] = p.slot == 3 ? 0xc000 : 0;
        u->obj.phase = PHASE_INIT;
    }
}

void trace_sinkers() {
    for (int s : {1, 2, 3}) {
        const PlWork* u = pl_work(s);
        const ObjWork& o = u->obj;
        KX_TRACE("  %s alive %d phase %d step %d pos %.2f/%.2f/%.2f ang %04x/%04x vital %d hit_off %d hits %d draw %d",
                 s == 1 ? "wreck" : s == 2 ? "craft" : "low", o.alive, o.phase, o.step, double(o.pos[0]), double(o.pos[1]),
                 double(o.pos[2]), unsigned(o.ang[0] & 0xffff), unsigned(o.ang[2] & 0xffff), o.vital, o.hit_off,
                 o.alive == 1 ? hit_entries(&o) : 0, o.trans_req);
    }
    KX_TRACE("  bs live extra %d/%d cpu %d/%d", Sys2->extra_alive[0], Sys2->extra_alive[1], Sys->cpu_alive[0],
             Sys->cpu_alive[1]);
}

TEST(ShipFightCampaign, SinkingInStagesTheWreckStaysTheCraftIsErased) {
    HarnessConfig c = campaign_battle();
    c.units[0] = {0x00, 0, 0, 1, 0};
    c.units[1] = {0x30, 0, 0, 0, 1};
    c.units[2] = {0x31, 0, 0, 0, 1};
    c.units[3] = {0x39, 0, 0, 1, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, place_sinkers});
    s8 extra_before = -1;
    c.calls.push_back({kSink, HarnessPoint::kUpdateStart, [&extra_before] { extra_before = Sys2->extra_alive[0]; }});
    c.calls.push_back({kSink, HarnessPoint::kHitPass, [] {
                           for (int s : {1, 2, 3}) {
                               ObjWork& o = pl_work(s)->obj;
                               o.last_attacker = o.last_attacker_root = &pl_work(0)->obj;
                               DamageAdd(&o, o.vital);
                               KX_TRACE("  bs test: slot %d down to %d", s, o.vital);
                           }
                       }});
    for (u32 k = 1; k <= kSinkUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_sinkers});
    c.calls.push_back({kSinkUpdates, HarnessPoint::kUpdateEnd, [] {
                           const f32 at[3] = {968.0f, 60.0f, 1000.0f};
                           kxtest::set_camera_clear(at, -260.0f, 160.0f, -300.0f);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kSinkUpdates);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/fight", "sink_camp_wreck");
    const std::vector<std::string> t = h.trace;
    h.stop();

    // Hit to 0 in update kSink's hit pass, the ships still run their Main in
    // the next update (the craft's route goes on) and start sinking at its
    // end; the first sinking update has the first explosion and sound 9.
    const u32 s = kSink + 2;
    EXPECT_NE(line_of(t, kSink, "wreck alive 1 phase 1").find("vital 0"), std::string::npos);
    EXPECT_EQ(updates_with(t, "BsDieSet slot 1"), (std::vector<u32>{kSink + 1}));
    EXPECT_EQ(updates_with(t, "BsDieSet slot 2"), (std::vector<u32>{kSink + 1}));
    const auto pos_of = [](const std::string& l) { return l.substr(l.find(" pos "), 30); };
    EXPECT_NE(pos_of(line_of(t, kSink + 1, "craft alive")), pos_of(line_of(t, kSink, "craft alive")));
    for (int slot : {1, 2}) {
        const std::string sl = "slot " + std::to_string(slot);
        EXPECT_EQ(updates_with(t, "bs sink start " + sl).front(), s) << sl;
        EXPECT_EQ(updates_with(t, "bs mark " + sl).front(), s) << sl;
    }
    // Sound 9 on the first sinking update, then with every fourth explosion.
    const std::string first_block = [&] {
        std::string b;
        for (const std::string& l : harness_update_block(t, s)) b += l + "\n";
        return b;
    }();
    EXPECT_NE(first_block.find("sound 9"), std::string::npos) << first_block;
    // The large hull lists and drifts not at all; the craft does.
    const std::string w_mid = line_of(t, s + 100, "wreck alive");
    EXPECT_NE(w_mid.find("pos 968.00/60.00/1000.00 ang 0000/0000"), std::string::npos) << w_mid;
    // The live counts: each mission unit gives its count back once, at the
    // sinking.
    ASSERT_GE(extra_before, 2);
    EXPECT_NE(line_of(t, kSink + 1, "bs live extra").find("extra " + std::to_string(extra_before - 2) + "/0 "),
              std::string::npos);
    EXPECT_EQ(updates_with(t, "bs live back"), (std::vector<u32>{kSink + 1}));
    EXPECT_EQ(line_count(t, "bs live back slot 1 side 0 mission 1"), 1);
    EXPECT_EQ(line_count(t, "bs live back slot 2 side 0 mission 1"), 1);
    EXPECT_EQ(line_count(t, "bs live back slot 3 side 1 mission 1"), 1);
    EXPECT_EQ(line_count(t, "bs live back"), 3);
    // The wreck: step 3 after the sinking time, its engine loop stopped then,
    // drawn with its hit entries, counted (hit_off 0), vital 0; never erased.
    const std::vector<u32> ends1 = updates_with(t, "bs sink end slot 1 step 3");
    ASSERT_EQ(ends1.size(), 1u);
    EXPECT_EQ(updates_with(t, "bs loop stop slot 1 loop 10"), ends1);
    const std::string wreck = line_of(t, kSinkUpdates, "wreck alive");
    EXPECT_NE(wreck.find("alive 1 phase 2 step 3"), std::string::npos) << wreck;
    EXPECT_NE(wreck.find("vital 0 hit_off 0"), std::string::npos) << wreck;
    EXPECT_EQ(wreck.find(" hits 0 "), std::string::npos) << wreck;
    EXPECT_NE(wreck.find("draw 1"), std::string::npos) << wreck;
    EXPECT_TRUE(updates_with(t, "bs_erase slot 1").empty());
    // The craft: step 2 frees its hit entries and runs its Die, then the erase
    // clears it, giving nothing more back.
    const std::vector<u32> ends2 = updates_with(t, "bs sink end slot 2 step 2");
    ASSERT_EQ(ends2.size(), 1u);
    const std::string freed = line_of(t, ends2[0] + 1, "craft alive");
    EXPECT_NE(freed.find("phase 3"), std::string::npos) << freed;
    EXPECT_NE(freed.find(" hits 0 "), std::string::npos) << freed;
    EXPECT_EQ(updates_with(t, "bs_erase slot 2").size(), 1u);
    EXPECT_NE(pl_work(2)->obj.alive, 1);
    // The low cruiser drifts into the floor on its first sinking update: its
    // sinking ends there with the final blasts and sound 10, no explosion
    // marks; then the hit entries go and it is erased.
    EXPECT_EQ(updates_with(t, "bs sink end slot 3 step 2"), (std::vector<u32>{s}));
    EXPECT_TRUE(updates_with(t, "bs mark slot 3").empty());
    const std::vector<std::string> end3 = harness_update_block(t, s);
    const auto at = [&end3](const std::string& part) {
        for (size_t i = 0; i < end3.size(); i++)
            if (end3[i].find(part) != std::string::npos) return int(i);
        return -1;
    };
    ASSERT_GE(at("bs sink start slot 3"), 0);
    EXPECT_EQ(at("bs sink end slot 3"), at("bs sink start slot 3") + 2);
    EXPECT_NE(end3[size_t(at("bs sink start slot 3") + 1)].find("sound 10"), std::string::npos);
    EXPECT_NE(line_of(t, s + 1, "low alive").find("phase 3 step 2"), std::string::npos);
    EXPECT_NE(line_of(t, s + 1, "low alive").find(" hits 0 "), std::string::npos);
    EXPECT_EQ(updates_with(t, "bs_erase slot 3"), (std::vector<u32>{s + 2}));
    if (!harness_compare_trace(kept(t), "sink_camp", "heavy/battleship/fight")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace

// ---- type 0x31's chase in the campaign ------------------------------------------------------

// Scenario 10 chases the nearest side-1 unit of type 7 (here the player's
// mech, entering the campaign battle at (948, 2, 668)), its vitals held at 1000 on the way; on
// arrival it breaks up with that unit as the last attacker, whom the kill
// is credited to.
namespace chase {

void place() {
    ObjWork& m = pl_work(0)->obj;
    m.vital_max = m.vital = m.vital_shown = 1000;
    PlWork* u = pl_work(1);
    u->obj.type = 10;
    u->cfg.speaker = -1;
    u->cfg.weapon_level = 4;   // 1100
    u->obj.mission_unit = 1;
    Sys2->extra_alive[0]++;
    u->cfg.app_mode = 0;
    const f32 at[3] = {948.0f, 30.0f, 740.0f};
    for (int k = 0; k < 3; k++) u->obj.pos[k] = at[k];
    u->obj.pos[3] = 1.0f;
    u->obj.ang[1] = 0x8000;
    u->obj.phase = PHASE_INIT;
}

void trace() {
    const PlWork* u = pl_work(1);
    const ObjWork& o = u->obj;
    const ObjWork* a = o.last_attacker;
    KX_TRACE("  craft alive %d phase %d step %d pos %.2f/%.2f/%.2f track %.2f/%.2f/%.2f vital %d by %d", o.alive,
             o.phase, o.step, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             double(track_pt(const_cast<PlWork*>(u))[0]), double(track_pt(const_cast<PlWork*>(u))[1]),
             double(track_pt(const_cast<PlWork*>(u))[2]), o.vital, a ? int(a->root_slot) : -1);
    const PlWork* m = pl_work(0);
    KX_TRACE("  mech kills %d/%d score %d", m->kill_count[0][0], m->kill_count[1][0], m->score_gain);
}

}  // namespace chase

TEST(ShipFightCampaign, TheChasingCraftBreaksUpOnArrivalCreditingItsTarget) {
    constexpr u32 kChase = 45;
    HarnessConfig c = campaign_battle();
    c.units[0] = {0x07, 0, 0, 1, 0};
    c.units[1] = {0x31, 0, 0, 0, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, chase::place});
    for (u32 k = 1; k <= kChase; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, chase::trace});
    const std::vector<std::string> t = run_trace(c, kChase);

    const std::vector<u32> arrived = updates_with(t, "bs31 slot 1 reached its target");
    ASSERT_EQ(arrived.size(), 1u);
    const u32 a = arrived[0];
    // On the way: vitals held at 1000 (its campaign column gives 1100), the
    // track point 5.0 over the mech, the mech its last attacker.
    for (u32 n = 2; n < a; n++) {
        const std::string l = line_of(t, n, "craft alive");
        EXPECT_NE(l.find("phase 1 "), std::string::npos) << l;
        EXPECT_NE(l.find(" vital 1000 by 0"), std::string::npos) << l;
    }
    const std::string before = line_of(t, a - 1, "craft alive");
    const std::string mech = line_of(t, a - 1, "  unit 0 ");
    ASSERT_NE(mech, "");
    const f32 mx = std::stof(mech.substr(mech.find(" pos ") + 5));
    EXPECT_NE(before.find("track " + std::to_string(int(mx)) + "."), std::string::npos) << before << " / " << mech;
    // Arrival (within 30.0 of the track point): vital 0, the kill credited
    // to the chased unit, the sinking started in that update.
    EXPECT_EQ(updates_with(t, "info_param0_set destroyed"), arrived);
    EXPECT_EQ(updates_with(t, "BsDieSet slot 1"), arrived);
    EXPECT_NE(line_of(t, a, "craft alive").find("phase 2 step 0"), std::string::npos);
    EXPECT_NE(line_of(t, a, "craft alive").find(" vital 0 by 0"), std::string::npos);
    EXPECT_EQ(updates_with(t, "bs sink start slot 1"), (std::vector<u32>{a + 1}));
    if (!harness_compare_trace(kept(t), "chase_camp", "heavy/battleship/fight")) GTEST_SKIP() << "trace baseline written";
}

// ---- type 0x36's burning run in the campaign ---------------------------------------------------

// Scenario 7 burns from its first update (the explosions of its own end
// loop) and flies its route until waypoint 1, where it is destroyed with the
// kill credited to the human-piloted mech in slot 0.
namespace burn {

void place() {
    ObjWork& m = pl_work(0)->obj;
    m.vital_max = m.vital = m.vital_shown = 1000;
    PlWork* u = pl_work(1);
    u->obj.type = 7;
    u->cfg.speaker = -1;
    u->cfg.weapon_level = 7;   // 3400
    u->obj.mission_unit = 1;
    Sys2->extra_alive[1]++;
    u->cfg.app_mode = 0;
    const f32 at[3] = {1419.0f, 265.0f, 611.0f};
    for (int k = 0; k < 3; k++) u->obj.pos[k] = at[k];
    u->obj.pos[3] = 1.0f;
    u->obj.ang[1] = 0xc000;
    u->obj.phase = PHASE_INIT;
}

void trace() {
    PlWork* u = pl_work(1);
    const ObjWork& o = u->obj;
    const ObjWork* a = o.last_attacker;
    KX_TRACE("  burner alive %d phase %d step %d pos %.2f/%.2f/%.2f wp %d vital %d by %d", o.alive, o.phase, o.step,
             double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             o.alive == 1 ? bs_type_work<Bs36Work>(u)->route.wp_index : -1, o.vital, a ? int(a->root_slot) : -1);
}

}  // namespace burn

TEST(ShipFightCampaign, TheBurningPatrolShipBlowsUpAtWaypointOneCreditingTheHuman) {
    constexpr u32 kBurn = 160;
    HarnessConfig c = campaign_battle();
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x36, 0, 0, 1, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, burn::place});
    for (u32 k = 1; k <= kBurn; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, burn::trace});
    const std::vector<std::string> t = run_trace(c, kBurn);

    const std::vector<u32> blown = updates_with(t, "bs36 slot 1 blows up, credit slot 0");
    ASSERT_EQ(blown.size(), 1u);
    const u32 b = blown[0];
    // Burning from its first update: an explosion every 25 updates (20 plus
    // its explosion interval) while it flies.
    std::vector<u32> marks;
    for (u32 n : updates_with(t, "bs mark slot 1"))
        if (n < b) marks.push_back(n);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0], 1u);
    for (size_t i = 1; i < marks.size(); i++) EXPECT_EQ(marks[i] - marks[i - 1], 25u);
    // Destroyed on reaching waypoint 1, its campaign vital untouched till
    // then; the kill credited to the human in slot 0; the sinking follows.
    EXPECT_NE(line_of(t, b - 1, "burner alive").find("phase 1 step 1"), std::string::npos);
    EXPECT_NE(line_of(t, b - 1, "burner alive").find(" wp 1 vital 3400 by -1"), std::string::npos);
    EXPECT_NE(line_of(t, b, "burner alive").find(" wp 2 vital 0 by 0"), std::string::npos);
    EXPECT_EQ(updates_with(t, "info_param0_set destroyed"), blown);
    EXPECT_EQ(updates_with(t, "BsDieSet slot 1"), blown);
    EXPECT_EQ(updates_with(t, "bs sink start slot 1"), (std::vector<u32>{b + 1}));
    if (!harness_compare_trace(kept(t), "burn_camp", "heavy/battleship/fight")) GTEST_SKIP() << "trace baseline written";
}
