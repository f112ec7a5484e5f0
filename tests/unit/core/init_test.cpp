// The unit record's set-up: clearing, Pl_Init_Ground's steps, the parameter
// set-ups and the motion pack check.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/trace.h"
#include "platform/log.h"
#include "services/battle_loaders.h"
#include "services/load_map.h"
#include "tests/unit/core/unit_fixture.h"
#include "unit/pl_init.h"
#include "unit/unit_model_tbl.h"
#include "battle/game_setup.h"

namespace {

// collect receives no context pointer, so the lines it is handed go to this file-wide list, which
// the Init tests then search or index.
std::vector<std::string> g_trace;
void collect(TraceKind, const char* text) { g_trace.push_back(text); }

class Init : public UnitTest {
protected:
    // The sink goes in after the base set-up and after the clearing, so g_trace[0] is the first
    // line the test itself causes. GroundSetUpRunsItsStepsInOrder indexes the list on that
    // assumption.
    void SetUp() override {
        UnitTest::SetUp();
        g_trace.clear();
        kx_trace_sink = collect;
    }
    // The sink is global and outlives the fixture; without this, later tests of the program would
    // go on filling g_trace.
    void TearDown() override { kx_trace_sink = nullptr; }

    // Each call hands back the same record, slot 1, and writes just these five fields; the rest
    // stay as the last set-up left them. Slot 1 and team 1 are used because a slot or team wrongly
    // left at zero would then show.
    static PlWork* configured(u8 type, u8 variant = 0, u8 cpu = 0) {
        PlWork* u = pl_work(1);
        u->cfg.unit_type = type;
        u->cfg.variant = variant;
        u->cfg.cpu_pilot = cpu;
        u->cfg.team = 1;
        u->obj.alive = 1;
        return u;
    }
};

TEST_F(Init, ARoundStartKeepsTheConfigurationAndClearsTheRest) {
    PlWork* u = configured(0x0c, 0, 1);
    // These three fields are made non-zero first, so that the zeros expected below prove a
    // clearing and not merely an untouched record.
    u->obj.vital = 300;
    u->obj.pos[0] = 5.0f;
    u->ik_bend[2][1] = 1.0f;
    PlWorkInit();
    EXPECT_EQ(u->cfg.slot, 1);
    // The bit is 1 << slot, so slot 1 gives 2.
    EXPECT_EQ(u->cfg.slot_bit, 2);
    EXPECT_EQ(u->cfg.unit_type, 0x0c);
    EXPECT_EQ(u->cfg.team, 1);
    EXPECT_EQ(u->cfg.cpu_pilot, 1);
    EXPECT_EQ(u->obj.vital, 0);
    EXPECT_EQ(u->obj.pos[0], 0.0f);
    EXPECT_EQ(u->ik_bend[2][1], 0.0f);
    // The clearing is not a plain zero fill: pool ends at -1, and the last diagonal element of
    // base_mat at 1.
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(u->base_mat[3][3], 1.0f);
}

TEST_F(Init, GroundSetUpRunsItsStepsInOrder) {
    Sys->stage_no = 8;
    PlWork* u = configured(0x00);
    u->event_req = 0x40;
    Pl_Init_Ground(u);
    EXPECT_EQ(u->obj.phase, 1);
    EXPECT_EQ(u->entry_state, -1);
    EXPECT_EQ(u->event_req, 0x40);   // cleared, then the entry's appearance shot (the first move)
    EXPECT_FLOAT_EQ(u->ceil_y, 140.0f);
    EXPECT_FLOAT_EQ(u->ceil_y2, -1000.0f);
    EXPECT_EQ(u->obj.team, 1);
    // A unit is its own root: the pointer leads back to its own object, and root_slot repeats its
    // slot.
    EXPECT_EQ(u->obj.root, &u->obj);
    EXPECT_EQ(u->obj.root_slot, 1);
    EXPECT_EQ(u->obj.atck_mask, 0x80);
    EXPECT_EQ(u->obj.defence_mask, 0xf0);
    EXPECT_EQ(u->armor_max, 50);
    EXPECT_EQ(u->obj.stagger, 50);
    EXPECT_EQ(u->guard_limit, 50);
    EXPECT_EQ(u->obj.dmg_class, 4);
    EXPECT_EQ(u->part_count, 19);
    EXPECT_EQ(u->opt_part_count, 5);
    EXPECT_EQ(PlOptList(u->cfg.opt_data), PlopDataTbl[0]);
    EXPECT_EQ(u->dmg_mot_pack, Sys->motion_area);
    // The set-up hook, then the first move: the entry set-up and the type's entry hook.
    ASSERT_GE(g_trace.size(), 4u);
    EXPECT_EQ(g_trace[0], "RockOnSet slot 1");
    // Type 0x00's set-up starts with its six thruster flames.
    EXPECT_EQ(g_trace[1], "dlight slot 1 id 0");
    // The shield is asked for (this fixture has no pool for the part itself).
    EXPECT_NE(std::find_if(g_trace.begin(), g_trace.end(), [](const std::string& l) { return l.rfind("Set05Set slot 1 variant 0", 0) == 0; }),
              g_trace.end());
    EXPECT_EQ(u->obj.step, 1);   // the first move ran the entry set-up
    // Collision and attack blocks of type 0.
    EXPECT_EQ(u->obj.collision, kHitCollisionArea);
    EXPECT_EQ(u->obj.atck_data, kHitAttackArea);
}

TEST_F(Init, TheStanceOfTheKneelingVariants) {
    // The stance hangs on type and variant together: type 0x04 has it as variant 2 but not as 1,
    // type 0x13 as 3 but not as 0, type 0x01 already as 0, and type 0x00 not even as 2.
    struct Case {
        u8 type, variant;
        s8 stance;
    } cases[] = {{0x04, 2, 1}, {0x04, 1, 0}, {0x13, 3, 1}, {0x13, 0, 0}, {0x01, 0, 1}, {0x00, 2, 0}};
    for (const Case& c : cases) {
        PlWork* u = configured(c.type, c.variant);
        // All cases share slot 1's record, which the set-up before left at phase 1, so each is put
        // back to the phase of a unit not yet set up.
        u->obj.phase = 0;
        Pl_Init_Ground(u);
        EXPECT_EQ(u->cfg.can_stance, c.stance) << int(c.type) << "/" << int(c.variant);
    }
    PlWork* u = configured(0x08);
    Pl_Init_Ground(u);
    // Type 8 shares type 7's hooks: its set-up spawns type 7's blade (kind 8).
    EXPECT_NE(std::find_if(g_trace.begin(), g_trace.end(),
                           [](const std::string& l) { return l.rfind("Shl00Set", 0) == 0 && l.find("kind 8") != std::string::npos; }),
              g_trace.end());
    EXPECT_EQ(u->cfg.aqua_type, 3);
    EXPECT_EQ(u->cfg.drive_kind, 1);
}

TEST_F(Init, ANonMechRecordIsRefused) {
    // Type 0x21 is a Brontar. The refusal shows twice: the phase stays 0, and the empty trace
    // means that no set-up hook reported a call.
    PlWork* u = configured(0x21);
    Pl_Init_Ground(u);
    EXPECT_EQ(u->obj.phase, 0);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(Init, VitalWeaponsAndRangesAtEntry) {
    PlWork* u = configured(0x00);
    pl_parmset(u);
    EXPECT_EQ(u->obj.vital, 520);
    EXPECT_EQ(u->obj.vital_shown, 520);
    EXPECT_EQ(u->obj.vital_max, 520);
    EXPECT_EQ(u->weapon[0].kind, 1);
    EXPECT_EQ(u->weapon[0].capacity, 10);
    EXPECT_EQ(u->weapon[0].rounds, 10);
    EXPECT_EQ(u->weapon[0].reload_step, 480);
    EXPECT_EQ(u->weapon[1].kind, 0);
    EXPECT_EQ(u->weapon[1].rounds_shown, 50);
    EXPECT_EQ(u->weapon[1].reload_step, 360);
    EXPECT_FLOAT_EQ(u->obj.cull_radius, 25.0f);
    EXPECT_FLOAT_EQ(u->obj.cull_offset, 10.04f);
    EXPECT_FLOAT_EQ(u->cfg.sight_scale, 1.4f);
    EXPECT_FLOAT_EQ(u->lock_range, 600.0f);
    EXPECT_FLOAT_EQ(u->sole_height, PlHeightData[0][1]);
    u->cfg.cpu_pilot = 1;
    pl_parmset(u);
    // A CPU pilot gets less vital than a player in the same type: 416 is four fifths of 520.
    EXPECT_EQ(u->obj.vital, 416);
    // The tutorial's vital stands.
    Sys->tutorial = 1;
    // 77 is neither of the values pl_parmset gave above, so finding it afterwards shows that the
    // call left vital alone.
    u->obj.vital = 77;
    pl_parmset(u);
    EXPECT_EQ(u->obj.vital, 77);
    // Cleared before the campaign check, which needs pl_parmset to write vital again.
    Sys->tutorial = 0;
    // The campaign takes the campaign's vital preset of the CPU column.
    Sys2->game_kind = 2;
    u->cfg.pilot_grade = 0;
    pl_parmset(u);
    // The last index is 1 because cpu_pilot is still set from the step above; type and grade are
    // both 0.
    EXPECT_EQ(u->obj.vital, PlVitalData1[0][0][1]);
    EXPECT_EQ(u->obj.vital_max, PlVitalData1[0][0][1]);
}

TEST_F(Init, LinkPlayOverridesTheReloadModes) {
    PlWork* u = configured(0x00);
    Sys2->game_kind = 4;
    // Flag -1 puts both weapons in mode 2 and flag 1 puts both in mode 3. Flags 0 and 5 override
    // nothing, which leaves type 0x00's own modes, 1 for the main weapon and 0 for the sub.
    struct Case {
        s8 flag;
        s16 main, sub;
    } cases[] = {{-1, 2, 2}, {1, 3, 3}, {0, 1, 0}, {5, 1, 0}};
    for (const Case& c : cases) {
        net_reload_flag = c.flag;
        pl_parmset(u);
        EXPECT_EQ(u->weapon[0].kind, c.main) << int(c.flag);
        EXPECT_EQ(u->weapon[1].kind, c.sub) << int(c.flag);
    }
    // The same flag gave mode 3 under game kind 4; under kind 1 the main weapon keeps its own mode
    // 1, so the flag counts by game kind.
    net_reload_flag = 1;
    Sys2->game_kind = 1;
    pl_parmset(u);
    EXPECT_EQ(u->weapon[0].kind, 1);
    // The flag is a global that this test changed, so it is put back by hand for the tests that
    // follow.
    net_reload_flag = 0;
}

TEST_F(Init, MovementParametersAfterTheEntry) {
    PlWork* u = configured(0x00);
    pl_parmset1(u);
    // A whole turn is 65536 units: 70 / 360 x 65536 = 12743.1, cut to 12743.
    EXPECT_EQ(u->step_ang_mid, 12743);   // 70 degrees
    EXPECT_EQ(u->boost, 4000);
    EXPECT_EQ(u->boost_max, 4000);
    EXPECT_EQ(u->boost_regen, 70);
    EXPECT_EQ(u->boost_cost[0], 28);
    EXPECT_EQ(u->boost_cost[4], 20);
    EXPECT_FLOAT_EQ(u->air_dash_speed, 1.9f);
    EXPECT_FLOAT_EQ(u->air_dash_accel, -0.005f);
    EXPECT_FLOAT_EQ(u->air_dash_time, 10.0f);
    EXPECT_FLOAT_EQ(u->gravity, -0.07f);
    Sys->class_flag = 1;
    pl_parmset1(u);
    // The flag scales gravity by 0.4, from -0.07 to -0.028. It stays set to the end of the test,
    // so the checks on v and w run under it too.
    EXPECT_FLOAT_EQ(u->gravity, -0.07f * 0.4f);
    // The swim start speeds are the type's own row, also for the last type.
    PlWork* v = configured(0x14);
    pl_parmset1(v);
    EXPECT_FLOAT_EQ(v->start_aqua_speed[4], 0.22f);
    // u, v and w all point at slot 1's record, so a type's values must be checked before the next
    // configured call and pl_parmset1 overwrite them.
    PlWork* w = configured(0x11);
    pl_parmset1(w);
    EXPECT_FLOAT_EQ(w->start_aqua_speed[0], 0.02f);
    // 4095 units are just under 22.5 degrees, which would be 4096.
    EXPECT_EQ(w->land_ang, 4095);
}

// The tables are read directly, with no set-up run, so a shifted or mistyped row fails here under
// its own index.
TEST_F(Init, TheTellingRows) {
    EXPECT_EQ(PlVitalData[0x05][0], 400);
    EXPECT_EQ(PlVitalData[0x0c][1], 512);
    EXPECT_EQ(PlTypeTable[0x11][3], 1);
    EXPECT_EQ(PlTypeTable[0x0e][0], 2);
    EXPECT_FLOAT_EQ(PlBoundaryData[0x10][0], 38.5f);
    EXPECT_FLOAT_EQ(KxStageLimitTbl[10][0], 500.0f);
    EXPECT_FLOAT_EQ(KxStageLimitTbl[11][0], 298.0f);
    EXPECT_EQ(PlPartsSuu[0x12], 13);
    EXPECT_EQ(PlOpPartsSuu[0x04], 8);
    EXPECT_FLOAT_EQ(PlEnvSpeed[0x0a][0], 1.1f);
    EXPECT_FLOAT_EQ(PlEnvSpeed[0x0c][1], 0.85f);
    // Every option part a body part of the model, every listed node shown.
    for (s32 t = 0; t < kMechTypes; t++) {
        s32 n = 0;
        // A list ends at node -1, and n counts its entries. Option nodes must run on without a gap
        // from 19, the first number after the body's nodes 0 to 18.
        for (const OptPartRec* r = PlopDataTbl[t]; r->node != -1; r++, n++) {
            EXPECT_EQ(r->node, 19 + n) << t;
            EXPECT_TRUE(PlTransBit[t] >> r->node & 1) << t;
        }
        EXPECT_EQ(n, kPlPartsRule[t].extra) << t;
        // A type may list more option parts than PlOpPartsSuu counts, but not fewer.
        EXPECT_GE(n, PlOpPartsSuu[t]) << t;
        // The mask takes bits 13 to 18, the last six body nodes. Only types 0x11 and 0x12 show
        // none of them, which agrees with PlPartsSuu[0x12] being 13.
        EXPECT_EQ((PlTransBit[t] >> 13 & 0x3f) == 0, t == 0x11 || t == 0x12) << t;
    }
}

// ---- the motion pack check ----------------------------------------------------------------

class PackCheck : public UnitTest {
protected:
    // A pack of one motion; `damage` spoils it after writing.
    template <class Spoil>
    bool check(Spoil spoil, std::string* why) {
        // The base motion is valid, so whatever the check refuses comes from spoil. The end
        // address passed on is one past the pack's last byte.
        MotionDesc m = constant(20, 1.0f);
        spoil(m);
        MotionPackDesc p;
        p.files.push_back({&m});
        const std::vector<u8> b = motion_pack_write(p);
        write(kTypePackAt, b);
        char w[200] = "";
        const bool ok = MotPackCheckMotion(kTypePackAt, kTypePackAt + u32(b.size()), 0, 0, w, sizeof w);
        *why = w;
        return ok;
    }
};

TEST_F(PackCheck, RefusesBrokenListsAndTables) {
    std::string why;
    // The unspoilt pack must pass first; otherwise the refusals below could come from the base
    // motion itself.
    EXPECT_TRUE(check([](MotionDesc&) {}, &why)) << why;
    struct Case {
        const char* what;
        void (*spoil)(MotionDesc&);
        const char* reason;
    } cases[] = {
        {"equal frames", [](MotionDesc& m) { m.trn[4][1] = {{0, 1.0f}, {5, 2.0f}, {5, 3.0f}}; }, "from frame 5 to frame 5"},
        {"falling frames", [](MotionDesc& m) { m.ang[7][2] = {{0, 0}, {9, 1}, {3, 2}}; }, "from frame 9 to frame 3"},
        {"empty list", [](MotionDesc& m) { m.ang[0][0].clear(); }, "has no key"},
        {"late start", [](MotionDesc& m) { m.trn[0][0] = {{2, 1.0f}, {9, 1.0f}}; }, "starts at frame 2"},
        {"not a number", [](MotionDesc& m) { m.trn[8][2][1].value = std::numeric_limits<f32>::quiet_NaN(); }, "not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(check(c.spoil, &why)) << c.what;
        // Matching the reason makes sure the pack was refused for the fault put in, and not for
        // some other.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(PackCheck, RefusesOffsetsAndListsLeavingThePack) {
    MotionDesc m = constant(20, 1.0f);
    MotionPackDesc p;
    p.files.push_back({&m});
    std::vector<u8> b = motion_pack_write(p);
    const u32 end = kTypePackAt + u32(b.size());
    char why[200];
    write(kTypePackAt, b);
    EXPECT_TRUE(MotPackCheckMotion(kTypePackAt, end, 0, 0, why, sizeof why));
    EXPECT_FALSE(MotPackCheckMotion(kTypePackAt, end, 0, 5000, why, sizeof why));   // past the pack
    EXPECT_FALSE(MotPackCheckMotion(kTypePackAt, end, 900, 0, why, sizeof why));
    EXPECT_FALSE(MotPackCheckMotion(kTypePackAt, end, -1, 0, why, sizeof why));
    // The last list's end mark cut off: the list runs to the pack's end.
    EXPECT_FALSE(MotPackCheckMotion(kTypePackAt, end - 4, 0, 0, why, sizeof why));
    EXPECT_NE(std::string(why).find("no end"), std::string::npos) << why;
    // An offset in the record pointing far away.
    const u32 rec = ee_ld32(ee_ptr(kTypePackAt + ee_ld32(ee_ptr(kTypePackAt))));
    // rec was reached through two offsets, both counted from the pack's start: the first word
    // leads to a table, whose first word leads to the record. This write ruins the pack, so it
    // comes after the checks that need it whole.
    ee_st32(ee_ptr(kTypePackAt + rec + 12), 0x7fffffff);
    EXPECT_FALSE(MotPackCheckMotion(kTypePackAt, end, 0, 0, why, sizeof why));
    EXPECT_NE(std::string(why).find("leaves the pack"), std::string::npos) << why;
}

TEST_F(PackCheck, TheDiscPacksPassForEveryTypeAndTheDamageGroup) {
    char why[200];
    for (bool space : {false, true}) {
        const std::vector<u8>& d = damage_motion_pack(space);
        write(kDamagePackAt, d);
        EXPECT_TRUE(MotPackCheckList(kDamagePackAt, kDamagePackAt + u32(d.size()), space ? Spmot_damage : Plmot_damage,
                                     why, sizeof why))
            << why;
    }
    for (s32 t = 0; t < kMechTypes; t++)
        for (MechPack k : {MechPack::ground, MechPack::space, MechPack::standby}) {
            // Types 7 and 8 share one pack, so from type 8 on the pack number is one lower: type 8
            // takes pack 7 and type 9 takes pack 8.
            const std::vector<u8>& b = mech_motion_pack(t < 8 ? t : t - 1, k);
            write(kTypePackAt, b);
            const u32 end = kTypePackAt + u32(b.size());
            // The table has kVariants rows for each type, so t * kVariants is the row of the
            // type's variant 0. Stand-by packs are checked against the ground table as well as
            // their own list below.
            const PlMotGroupTbl* g = (k == MechPack::space ? SpMotionTable : PlMotionTable)[t * kVariants];
            for (int i = 0; i < 4; i++) EXPECT_TRUE(MotPackCheckList(kTypePackAt, end, g->group[i], why, sizeof why)) << why;
            if (k == MechPack::standby) {
                EXPECT_TRUE(MotPackCheckList(kTypePackAt, end, Pldm_Mot_Tbl[t], why, sizeof why)) << why;
            }
        }
}

// A pack with two equal key frames: the set-up refuses it naming the file.
void set_up_a_bad_pack() {
    kx_log_set_quiet(true);
    PlWork* u = pl_work(0);
    u->cfg.unit_type = 0;
    MotionDesc m;
    for (int t = 0; t < 9; t++)
        for (int a = 0; a < 3; a++) {
            m.trn[t][a] = {{0, 1.0f}, {20, 1.0f}};
            m.ang[t][a] = {{0, 0}, {20, 0}};
        }
    // The one fault: two keys on frame 7 make a segment of no length. The pack holds this motion
    // twice, and the message is expected to name the first, entry 0.
    m.trn[3][0] = {{0, 1.0f}, {7, 1.0f}, {7, 2.0f}};
    MotionPackDesc p;
    p.files.push_back({&m, &m});
    const std::vector<u8> b = motion_pack_write(p);
    std::memcpy(ee_ptr(kTypePackAt), b.data(), b.size());
    PlayerMotionTbl[0][0].data = kTypePackAt;
    // The number the message has to name; the pack itself was built above and not read from that
    // file.
    PlayerMotionTbl[0][0].file = 472;
    Pl_Init_Ground(u);
}

TEST_F(PackCheck, TheSetUpEndsTheRunOnABadPackNamingTheFile) {
    // EXPECT_EXIT runs the function in a child process, so the altered table and memory do not
    // reach other tests. The child must exit with code 2 and its error output must match the
    // pattern; a normal return from Pl_Init_Ground would fail the test.
    EXPECT_EXIT(set_up_a_bad_pack(), ::testing::ExitedWithCode(2), "motion file 472.*entry 0.*from frame 7 to frame 7");
}

}  // namespace
