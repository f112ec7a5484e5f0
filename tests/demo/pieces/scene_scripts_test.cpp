// The stand-by demos' scripts are trusted data; this walks every one of them:
// op bytes, length bytes, every index inside its table, routine bytes, no
// condition in front of a lone 00, a wait on every way round a jump loop,
// and the stand-by set-up scripts' jump by unit type.
#include <set>
#include <utility>
#include <string>

#include "demo/demo_stage.h"
#include "demo/opening_scenes.h"
#include "services/sound.h"
#include "tests/demo/pieces/demo_fixture.h"

namespace {

// Operand counts by op (-1: the lone byte 00).
constexpr s8 kOperands[0x48] = {
    -1, 3, 2, 2, 3, 1, 1, 1, 1, 2, 1, 1, 4, 2, 2, 3,   // 00-0f
    1,  1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,   // 10-1f
    3,  1, 2, 3, 1, 1, 1, 2, 1, 0, 0, 2, 2, 1, 2, 2,   // 20-2f
    2,  4, 3, 2, 2, 2, 2, 2, 2, 4, 2, 4, 2, 3, 2, 4,   // 30-3f
    2,  2, 2, 2, 2, -1, -1, -1,                        // 40-47
};

bool is_wait(u8 op) { return op == 0x00 || op == 0x02 || op == 0x08 || op == 0x2a || op >= 0x45; }
bool is_condition(u8 op) { return op == 0x09 || op == 0x0a || op == 0x0e || op == 0x0f; }

struct Walk {
    s32 demo;
    std::set<u8> ops;
    std::string errors;
    std::set<u8> family12;   // the type bytes of family 0x12 spawned

    void fail(const u8* at, const u8* top, const char* what) {
        errors += "demo " + std::to_string(demo) + " +" + std::to_string(at - top) + ": " + what + "\n";
    }

    // Checks one script; returns the jump targets it names.
    std::set<s32> script(const u8* top) {
        const DemoTableCounts& n = SrDemoCountTbl[demo];
        std::set<s32> targets;
        const u8* p = top;
        bool after_condition = false;
        for (s32 guard = 0; guard < 4096; guard++) {
            const u8 op = *p;
            if (op == 0xff) return targets;
            if (op > 0x47) {
                fail(p, top, "op past 0x47");
                return targets;
            }
            ops.insert(op);
            if (kOperands[op] < 0) {
                if (after_condition) fail(p, top, "a condition before a lone 00");
                after_condition = false;
                p += 1;
                continue;
            }
            if (p[1] != kOperands[op]) fail(p, top, "length byte");
            const u8* o = p + 2;
            auto idx = [&](s32 k, s32 limit, const char* what) {
                if (s8(o[k]) < 0 || s8(o[k]) >= limit) fail(p, top, what);
            };
            switch (op) {
            case 0x02: case 0x03: idx(0, 8, "sync byte"); break;
            case 0x04: case 0x0c:
                idx(0, 64, "move list");
                idx(1, 0x13, "routine");
                if (o[1] == 0x12) {
                    // The emitters: row (high nibble) below 6, kind below 5.
                    family12.insert(o[2]);
                    if ((o[2] >> 4) >= 6) fail(p, top, "family 12 row");
                    if ((o[2] & 15) >= 5) fail(p, top, "family 12 kind");
                }
                break;
            case 0x05: idx(0, 64, "move list"); break;
            case 0x06: if ((o[0] & 15) >= n.looks) fail(p, top, "stage-look row"); break;
            case 0x07: idx(0, n.pers, "perspective row"); break;
            case 0x0b:
                idx(0, n.jumps, "jump");
                targets.insert(o[0]);
                break;
            case 0x10: case 0x11: idx(0, n.points, "point"); break;
            case 0x12: case 0x13: case 0x14: case 0x1b: case 0x1c: case 0x1d: idx(0, n.points, "point"); break;
            case 0x15: case 0x16: case 0x17: case 0x1e: case 0x1f: case 0x20: case 0x24: idx(0, n.angles, "angle"); break;
            case 0x18: case 0x19: case 0x1a: case 0x21: case 0x23: case 0x25: idx(0, n.numbers, "number"); break;
            case 0x30: case 0x3f: idx(0, 5, "slot"); idx(1, n.points, "point"); break;
            case 0x38: case 0x39: case 0x3a: idx(0, 5, "slot"); idx(1, n.angles, "angle"); break;
            case 0x34: case 0x35: case 0x36: case 0x37: case 0x41: case 0x42: case 0x43:
                idx(0, 5, "slot");
                idx(1, n.numbers, "number");
                break;
            case 0x08: case 0x09: case 0x0e: case 0x0f: case 0x26: case 0x2b: case 0x2c: case 0x2d: case 0x2e:
            case 0x2f: case 0x31: case 0x32: case 0x33: case 0x3b: case 0x3c: case 0x3d: case 0x3e: case 0x40:
            case 0x44:
                idx(0, 5, "slot");
                break;
            default: break;
            }
            if (op == 0x12 || op == 0x13 || op == 0x14 || op == 0x1b || op == 0x1c || op == 0x1d || op == 0x39 ||
                op == 0x3f || op == 0x18 || op == 0x23) {
                const s32 at = op == 0x39 || op == 0x3f ? 2 : 1;
                const s32 count = (o[at] << 8) | o[at + 1];
                if (count < 1 || count > 32767) fail(p, top, "frame count");
            }
            after_condition = is_condition(op);
            if (op == 0x01) {
                // The wait pair 01 03 hh ll 00: its length byte covers the 00.
                if (p[4] != 0x00) fail(p, top, "01 without its 00");
                ops.insert(0x00);
            }
            p += 2 + p[1];
        }
        fail(p, top, "no end marker");
        return targets;
    }

    // From the script at top, every way through the jumps meets a wait
    // before it comes back to where it was.
    bool loops_wait(const u8* top, std::set<const u8*> seen) {
        if (seen.count(top)) return false;
        seen.insert(top);
        for (const u8* p = top; *p != 0xff && *p <= 0x47; p += kOperands[*p] < 0 ? 1 : 2 + p[1]) {
            if (is_wait(*p)) return true;
            if (*p == 0x0b && !loops_wait(SrDemoGotoTbl[demo][p[2]], seen)) return false;
        }
        return true;
    }
};

// The opening's and the title's six scripts: no jumps, every index inside
// demo 10's or 11's tables, every family-12 type byte a row and a kind.
TEST(SceneScripts, TheOpeningAndTitleScriptsAreWellFormed) {
    const std::pair<s32, const u8*> scripts[] = {{10, SrDemo0a_SetTbl0},  {10, SrDemo0a_SetTbl1},
                                                 {10, SrDemo0a_SetTbl2},  {10, SrDemo0a_SetTbl20},
                                                 {10, SrDemo0a_SetTbl21}, {11, SrDemo0b_SetTbl}};
    std::set<u8> family12;
    for (const auto& [demo, top] : scripts) {
        Walk w{demo, {}, {}};
        EXPECT_TRUE(w.script(top).empty());
        EXPECT_EQ(w.errors, "");
        family12.insert(w.family12.begin(), w.family12.end());
    }
    // Every emitter type byte the opening and the title spawn (each checked
    // above for its row and kind): part 2's kinds 1 to 3, the title's six rows
    // of kind 0.
    EXPECT_EQ(family12, (std::set<u8>{0x01, 0x02, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50}));
    EXPECT_EQ(SrDemoSetTbl[10], SrDemo0a_SetTbl0);
    EXPECT_EQ(SrDemoSetTbl[11], SrDemo0b_SetTbl);
}

TEST(SceneScripts, EveryStandbyScriptIsWellFormed) {
    std::set<u8> all;
    for (s32 d = 0; d < kDemoStandbyCount; d++) {
        Walk w{d, {}, {}};
        ASSERT_NE(SrDemoSetTbl[d], nullptr) << d;
        std::set<s32> reached = w.script(SrDemoSetTbl[d]);
        EXPECT_TRUE(w.loops_wait(SrDemoSetTbl[d], {})) << "demo " << d << ": a jump loop without a wait";
        for (s32 j = 0; j < SrDemoCountTbl[d].jumps; j++) {
            const std::set<s32> more = w.script(SrDemoGotoTbl[d][j]);
            reached.insert(more.begin(), more.end());
            EXPECT_TRUE(w.loops_wait(SrDemoGotoTbl[d][j], {})) << "demo " << d << " entry " << j;
        }
        EXPECT_EQ(s32(reached.size()), SrDemoCountTbl[d].jumps) << "demo " << d << ": an entry no script reaches";
        EXPECT_EQ(w.errors, "");
        all.insert(w.ops.begin(), w.ops.end());
        // Telling rows.
        const DemoPersRow& r = SrDemoPersTbl[d][0];
        EXPECT_FLOAT_EQ(r.aspect, 1.3333334f);
    }
    // Together the scripts use every command but the ones the format keeps unused.
    const std::set<u8> unused = {0x16, 0x17, 0x1a, 0x1e, 0x1f, 0x20, 0x22, 0x25, 0x45, 0x46, 0x47};
    for (u8 op = 0; op <= 0x47; op++)
        EXPECT_EQ(all.count(op), unused.count(op) ? 0u : 1u) << "op " << std::to_string(op);
    std::set<s32> fovs;
    for (s32 i = 0; i < SrDemoCountTbl[0].pers; i++) fovs.insert(SrDemoPersTbl[0][i].fov);
    EXPECT_EQ(fovs, (std::set<s32>{10923, 12743, 8192, 1820}));
    const DemoStageRow& look = P_SrDemoStgTbl[0][0];
    EXPECT_EQ(look.fog_colour[0], 200u);
    EXPECT_EQ(look.fog_colour[1], 232u);
    EXPECT_EQ(look.fog_colour[2], 255u);
    EXPECT_FLOAT_EQ(look.fog[0], 60.0f);
    EXPECT_FLOAT_EQ(look.fog[1], 15000.0f);
    EXPECT_FLOAT_EQ(look.fog[2], 100.0f);
    EXPECT_FLOAT_EQ(look.fog[3], 230.0f);
}

class SceneRun : public DemoTest {};

TEST_F(SceneRun, DemoZeroJumpsByTheUnitTypeAndEveryDemoRunsSixHundredUpdates) {
    struct Case {
        u8 type;
        s32 entry;
    };
    for (const Case c : {Case{0x11, 1}, Case{0x10, 2}, Case{0x04, 0}}) {
        WorkInitAll();
        Sys->demo_no = 0;
        pl_work(0)->cfg.unit_type = c.type;
        demo_channels_start(SrDemoSetTbl[0], nullptr, nullptr, nullptr);
        DemoSetMove();
        const u8* at = DemoCmdPtr[0];
        const u8* top = SrDemoGotoTbl[0][c.entry];
        EXPECT_TRUE(at > top && at < top + 64) << int(c.type);
    }
    for (s32 d = 0; d < kDemoStandbyCount; d++) {
        WorkInitAll();
        PlayerWorkInit();
        Sys->demo_no = s8(d);
        for (int s = 0; s < 6; s++) Sys->demo_type[s] = -1;
        Sys->demo_type[0] = 0x04;
        SbyPlWorkInit();
        SbyPlayerMoveMain();   // the set-up update; then the stand-by pack of the test's own
        write(kTypePackAt, mech_motion_pack(0, MechPack::standby));
        pl_work(0)->mot_pack = kTypePackAt;
        SbyCameraWorkInit();
        demo_channels_start(SrDemoSetTbl[d], nullptr, nullptr, nullptr);
        s32 k = 0, speaking = 0, spoken = 0;
        for (; k < 2000 && *DemoCmdPtr[0] != 0xff && !(DemoCmdPtr[0][0] == 0x02); k++) {
            // No stream player here: a narration line (the quarter-second
            // test tone) ends 15 updates after it started.
            if (CpSnd_stream_mono_status(0) == 1 && ++speaking == 15) {
                CpSnd_stream_stop(0);
                speaking = 0;
                spoken++;
            }
            DemoSetMove();
            SbyPlayerMoveMain();
            for (const s32 list : {16, 17, 18, 19}) WorkMove(list);
            SbyCameraMoveMain();
        }
        EXPECT_GT(k, 500) << "demo " << d;
        EXPECT_EQ(spoken, 1) << "demo " << d;
        EXPECT_LT(k, 700) << "demo " << d << " at op " << int(DemoCmdPtr[0][0]) << " motion status "
                          << int(pl_work(0)->mot_l.status) << " file " << pl_work(0)->mot_l.file;
    }
}

}  // namespace
