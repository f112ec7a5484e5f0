#include "vu1_fixture.h"

namespace {

using Vif1 = Vu1Test;

std::vector<u32> qw_at(u32 q) {
    std::vector<u32> w(4);
    for (u32 i = 0; i < 4; i++) w[i] = vu1_ldw(q, i);
    return w;
}

TEST_F(Vif1, EveryUnpackFormatGivesItsFields) {
    struct Case {
        const char* name;
        u32 cmd, num, flags;
        std::vector<u32> data;
        std::vector<u32> want;   // the first qword written (at 10)
    } cases[] = {
        {"S-32", 0x60, 1, 0, {0x12345678}, {0x12345678, 0x12345678, 0x12345678, 0x12345678}},
        {"S-16", 0x61, 1, 0, {0xff80}, {0xffffff80, 0xffffff80, 0xffffff80, 0xffffff80}},
        {"S-16 USN", 0x61, 1, 0x4000, {0xff80}, {0xff80, 0xff80, 0xff80, 0xff80}},
        {"S-8", 0x62, 1, 0, {0x80}, {0xffffff80, 0xffffff80, 0xffffff80, 0xffffff80}},
        {"S-8 USN", 0x62, 1, 0x4000, {0x80}, {0x80, 0x80, 0x80, 0x80}},
        {"V2-32", 0x64, 1, 0, {1, 2}, {1, 2, 1, 2}},
        {"V2-16", 0x65, 1, 0, {0x0002fffe}, {0xfffffffe, 2, 0xfffffffe, 2}},
        {"V2-8", 0x66, 1, 0, {0xff01}, {1, 0xffffffff, 1, 0xffffffff}},
        {"V3-32 last", 0x68, 1, 0, {1, 2, 3}, {1, 2, 3, 0}},
        {"V3-32 w from next", 0x68, 2, 0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        {"V3-16", 0x69, 1, 0, {0x00020001, 0x0003}, {1, 2, 3, 0}},
        {"V3-8", 0x6a, 1, 0, {0x00030201}, {1, 2, 3, 0}},
        {"V4-32", 0x6c, 1, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"V4-16", 0x6d, 1, 0, {0x00020001, 0x80040003}, {1, 2, 3, 0xffff8004}},
        {"V4-16 USN", 0x6d, 1, 0x4000, {0x00020001, 0x80040003}, {1, 2, 3, 0x8004}},
        {"V4-8", 0x6e, 1, 0, {0x80ff0201}, {1, 2, 0xffffffff, 0xffffff80}},
        {"V4-5", 0x6f, 1, 0, {0x7c1f}, {248, 0, 248, 0}},
        {"V4-5 alpha", 0x6f, 1, 0, {0x8421}, {8, 8, 8, 128}},
    };
    for (const auto& c : cases) {
        vu1_reset();
        vif1_reset();
        std::vector<u32> w = {vif_code(c.cmd, c.num, 10 | c.flags)};
        EXPECT_EQ(vif1_code_data_words(w[0], 0x0101), c.data.size()) << c.name;
        w.insert(w.end(), c.data.begin(), c.data.end());
        vif(w);
        EXPECT_EQ(qw_at(10), c.want) << c.name;
        EXPECT_TRUE(vif1_idle()) << c.name;
    }
}

TEST_F(Vif1, MaskSelectsDataRowColumnOrProtectAndModesAddTheRow) {
    vu1_stw(0, 3, 0xabcd);   // a protected field keeps this
    vif({vif_code(VIF_STCYCL, 0, 0x0404), vif_code(VIF_STMASK), 0x00aa55e4u, vif_code(VIF_STROW), 100, 200, 300, 400,
         vif_code(VIF_STCOL), 11, 22, 33, 44, vif_code(0x7c, 4, 0),
         1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Position 0: x data, y ROW, z COL[0], w protected; 1: ROW; 2: COL[2]; 3: data.
    EXPECT_EQ(qw_at(0), (std::vector<u32>{1, 200, 11, 0xabcd}));
    EXPECT_EQ(qw_at(1), (std::vector<u32>{100, 200, 300, 400}));
    EXPECT_EQ(qw_at(2), (std::vector<u32>{33, 33, 33, 33}));
    EXPECT_EQ(qw_at(3), (std::vector<u32>{13, 14, 15, 16}));

    // Offset mode adds the row; difference mode accumulates into it.
    vif({vif_code(VIF_STMOD, 0, 1), vif_code(0x6c, 1, 20), 1, 2, 3, 4});
    EXPECT_EQ(qw_at(20), (std::vector<u32>{101, 202, 303, 404}));
    vif({vif_code(VIF_STMOD, 0, 2), vif_code(0x6c, 2, 30), 1, 2, 3, 4, 1, 1, 1, 1});
    EXPECT_EQ(qw_at(30), (std::vector<u32>{101, 202, 303, 404}));
    EXPECT_EQ(qw_at(31), (std::vector<u32>{102, 203, 304, 405}));
    EXPECT_EQ(vif1_regs().r[3], 405u);
    // V4-5 ignores the mode.
    vif({vif_code(0x6f, 1, 40), 0x7c1f});
    EXPECT_EQ(qw_at(40), (std::vector<u32>{248, 0, 248, 0}));
}

TEST_F(Vif1, SkippingAndFillingWrites) {
    for (u32 q = 100; q < 106; q++) vu1_stw(q, 0, 0xeeee);
    // CL 4, WL 2: two written, two skipped.
    vif({vif_code(VIF_STCYCL, 0, 0x0204), vif_code(0x60, 4, 100), 1, 2, 3, 4});
    std::vector<u32> got;
    for (u32 q = 100; q < 106; q++) got.push_back(vu1_ldw(q, 0));
    EXPECT_EQ(got, (std::vector<u32>{1, 2, 0xeeee, 0xeeee, 3, 4}));

    // CL 1, WL 3: one input per three writes; the mask gives the others ROW and COL.
    vif({vif_code(VIF_STCYCL, 0, 0x0301), vif_code(VIF_STROW), 50, 51, 52, 53, vif_code(VIF_STCOL), 60, 61, 62, 63,
         vif_code(VIF_STMASK), 0x00aa5500u, vif_code(0x70, 6, 200), 7, 8});
    EXPECT_EQ(qw_at(200), (std::vector<u32>{7, 7, 7, 7}));
    EXPECT_EQ(qw_at(201), (std::vector<u32>{50, 51, 52, 53}));
    EXPECT_EQ(qw_at(202), (std::vector<u32>{62, 62, 62, 62}));
    EXPECT_EQ(qw_at(203), (std::vector<u32>{8, 8, 8, 8}));
    EXPECT_EQ(qw_at(205), (std::vector<u32>{62, 62, 62, 62}));
    EXPECT_TRUE(vif1_idle());
    // Unmasked, a filling write without input takes the row.
    vif({vif_code(VIF_STCYCL, 0, 0x0201), vif_code(0x60, 2, 300), 9});
    EXPECT_EQ(qw_at(300), (std::vector<u32>{9, 9, 9, 9}));
    EXPECT_EQ(qw_at(301), (std::vector<u32>{50, 51, 52, 53}));
}

TEST_F(Vif1, WritesWrapAtTheEndOfDataMemory) {
    vif({vif_code(VIF_STCYCL, 0, 0x0404), vif_code(0x6c, 2, 1023), 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(qw_at(1023), (std::vector<u32>{1, 2, 3, 4}));
    EXPECT_EQ(qw_at(0), (std::vector<u32>{5, 6, 7, 8}));
    // The TOPS flag adds a TOPS that may itself reach the end.
    vif({vif_code(VIF_BASE, 0, 1000), vif_code(VIF_OFFSET, 0, 0), vif_code(0x6c, 1, 0x8000 | 30), 9, 9, 9, 9});
    EXPECT_EQ(qw_at(6), (std::vector<u32>{9, 9, 9, 9}));
}

// A test program that records how it was started and the TOP it saw.
std::vector<std::pair<u32, u32>> g_starts;
void probe(u32 start) { g_starts.emplace_back(start, vu1_xtop()); }
constexpr u32 kProbeId = 0x7777;

std::vector<u32> marker_mpg(u32 id, u32 at = 0) {
    // At word 1 of the stream, so the MPG data starts on 64 bits.
    return {vif_code(VIF_NOP), vif_code(VIF_MPG, 2, at), VU1_MARKER_MAGIC, id, 2, vu1_marker_check(id, 2)};
}

TEST_F(Vif1, TopsAlternatesBetweenTheTwoInputBuffers) {
    vu1_register_program(kProbeId, probe);
    g_starts.clear();
    std::vector<u32> w = marker_mpg(kProbeId);
    std::vector<u32> rest = {
        vif_code(VIF_STCYCL, 0, 0x0404), vif_code(VIF_BASE, 0, 32), vif_code(VIF_OFFSET, 0, 444),
        vif_code(VIF_ITOP, 0, 7), vif_code(VIF_MSCAL, 0, 0),
        vif_code(0x6c, 1, 0x8000), 1, 1, 1, 1, vif_code(VIF_MSCNT),
        vif_code(0x6c, 1, 0x8000), 2, 2, 2, 2, vif_code(VIF_MSCNT),
        vif_code(0x6c, 1, 0x8000), 3, 3, 3, 3, vif_code(VIF_MSCNT),
    };
    w.insert(w.end(), rest.begin(), rest.end());
    vif(w);
    EXPECT_EQ(g_starts, (std::vector<std::pair<u32, u32>>{
                            {VU1_CALL, 32}, {VU1_CONTINUE, 476}, {VU1_CONTINUE, 32}, {VU1_CONTINUE, 476}}));
    EXPECT_EQ(vu1_ldw(476, 0), 3u);
    EXPECT_EQ(vu1_ldw(32, 0), 2u);
    EXPECT_EQ(vu1_xitop(), 7u);
    EXPECT_EQ(vu1_running_id(), kProbeId);
    EXPECT_EQ(vu1_program_uploads(), 1u);
}

TEST_F(Vif1, AProgramBlockUploadsItsMarkerAndMscalRunsThatProgram) {
    vu1_register_program(kProbeId, probe);
    g_starts.clear();
    upload(0x8003 | ~0xffff);   // ids arrive sign-extended from 16 bits
    EXPECT_EQ(vu1_program_uploads(), 1u);
    EXPECT_EQ(vif1_regs().base, 32u);
    EXPECT_EQ(vif1_regs().ofst, 444u);
    // The template of the polygons: NLOOP 0, EOP, PRE, fan with fog, PACKED, ST RGBAQ XYZF2.
    EXPECT_EQ(vu1_ldw(920, 0) | u64(vu1_ldw(920, 1)) << 32, gif_tag_lo(0, true, true, 0x7d, GIF_PACKED, 3));
    EXPECT_EQ(vu1_ldw(920, 2), 0x412u);
    vif({vif_code(VIF_MSCAL, 0, 0)});
    EXPECT_EQ(vu1_running_id(), 0x8003u);
    EXPECT_EQ(vu1_refusals(), 0u);
    // Every block ends where its tag says, on VIF BASE/OFFSET, and the scissor
    // blocks load their code in three MPGs.
    for (s32 id : {0, 1, 2, 3, 4, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006}) {
        vu1_reset();
        vif1_reset();
        upload(id);
        EXPECT_EQ(vu1_program_uploads(), 1u) << id;
        EXPECT_EQ(ee_ld32(vu1_code_mem() + 4), u32(id) & 0xffff);
        EXPECT_TRUE(vif1_idle()) << id;
        u32 blk = cpMdlAddVU1MicroCode(id);
        u64 tag = ee_ld64(ee_ptr(blk));
        EXPECT_EQ((tag >> 28) & 7, u64(DMA_END));
        EXPECT_EQ(tag >> 31 & 1, 1u);
        EXPECT_EQ(vif1_regs().tops, 32u);
        if (id & 0x8000) {
            EXPECT_EQ(vu1_ldw(920, 2), 0x412u);
        }
        vif({vif_code(VIF_MSCAL, 0, 0)});
        EXPECT_EQ(vu1_running_id(), u32(id)) << id;
    }
    g_starts.clear();
}

TEST_F(Vif1, StartsWithoutAProgramAreRefusedAndReported) {
    struct Case {
        std::vector<u32> stream;
        const char* says;
    } cases[] = {
        {{}, "nothing uploaded"},
        {{vif_code(VIF_MSCNT)}, "MSCNT with no program"},
        {marker_mpg(0x1234), "unknown program id 0x1234"},
        {{vif_code(VIF_NOP), vif_code(VIF_MPG, 1, 0), 0xdeadbeef, 0}, "not a program marker"},
        {{vif_code(VIF_NOP), vif_code(VIF_MPG, 2, 0), VU1_MARKER_MAGIC, 1, 2, 0}, "damaged marker"},
        {marker_mpg(3, 8), "nothing uploaded"},   // uploaded elsewhere, started at 0
    };
    vu1_programs_init();
    for (const auto& c : cases) {
        vu1_reset();
        vif1_reset();
        std::vector<u32> w = c.stream;
        if (w.size() != 1) w.push_back(vif_code(VIF_MSCAL, 0, 0));
        vif(w);
        EXPECT_EQ(vu1_refusals(), 1u) << c.says;
        EXPECT_NE(std::string(vu1_last_refusal()).find(c.says), std::string::npos) << vu1_last_refusal();
        EXPECT_EQ(vu1_running_id(), ~0u);
    }
    EXPECT_TRUE(g_writes.empty());
}

TEST_F(Vif1, OneEntryCacheUploadsAProgramOnlyWhenTheIdChanges) {
    // What the part transfer does for each part: the program's block goes out
    // only when it is not the one last queued.
    auto part = [](s32 id) {
        if (Now_micro_code != id) {
            Now_micro_code = id;
            upload(id);
        }
    };
    for (s32 id : {1, 1, 3, 3, 1, 0x8002 | ~0xffff, 0x8002 | ~0xffff}) part(id);
    EXPECT_EQ(vu1_program_uploads(), 4u);
    Now_micro_code = -1;   // a new frame
    part(0x8002 | ~0xffff);
    EXPECT_EQ(vu1_program_uploads(), 5u);
    EXPECT_EQ(cpMdlAddVU1MicroCode(2), microcode_adrs[2]);
    EXPECT_EQ(cpMdlAddVU1MicroCode(0x8006), microcode2_adrs[6]);
    // Ids outside the twelve have no block (the queue refuses address 0).
    EXPECT_EQ(cpMdlAddVU1MicroCode(5), 0u);
    EXPECT_EQ(cpMdlAddVU1MicroCode(0x8007), 0u);
    EXPECT_EQ(cpMdlAddVU1MicroCode(0x7fff), 0u);
}

}  // namespace
