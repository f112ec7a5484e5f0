// The parts transfer: which parts of a unit are registered, and what each
// part queues on DMA channel 1 (matrix packet, program block when the program
// changes, part chain), read back from the frame's queue.
#include <gtest/gtest.h>
#include <cstring>

#include <map>
#include <string>
#include <vector>
#include "engine/dbuff.h"

#include "engine/dma_queue.h"
#include "engine/draw_pass.h"
#include "engine/startup.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/parts_trans.h"
#include "engine/system_work.h"
#include "platform/dma.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/unit_model.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"
#include "vu1/vu1_programs.h"
#include "tests/common/console_reset.h"
#include "world/view_work.h"

using namespace kxtools;

namespace {

constexpr u32 kModelA = 0x01000000;
constexpr u32 kModelB = 0x01080000;
constexpr u32 kPack = 0x01100000;
constexpr s32 kRecord = 3;   // model number: the put-record group
constexpr s32 kSlot = 1;

u32 place(const std::vector<u8>& bytes, u32 addr) {
    std::memcpy(ee_ptr(addr), bytes.data(), bytes.size());
    return addr;
}

f32 packet_float(u32 packet, u32 qword, u32 word) {
    f32 f;
    std::memcpy(&f, ee_ptr(packet + 32 + 16 * qword + 4 * word), 4);
    return f;
}

class PartsTrans : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        Ps2_w->draw_index = 0;
        Wu_mdl_reset();
        Now_micro_code = -1;
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);

        // Four parts in each of two models sharing one pack, all program 1.
        PmfModelDesc d = pmf_unit_desc();
        d.parts.resize(4, d.parts[0]);
        place(pmf_write(d), kModelA);
        place(pmf_write(d), kModelB);
        std::vector<std::vector<u8>> pics;
        for (int i = 0; i < 2; i++) pics.push_back(tim2_write(tim2_pattern(TIM2_32, 16, 16)));
        place(tim2_pack_write(pics), kPack);
        rec = &PlMdlTbl()[kRecord];
        std::memset(rec, 0, sizeof *rec);
        ASSERT_EQ(cpPmfInitializeEX2(&rec->model, kModelA, kModelB, kPack), 1);
        rec->flags = PLMDL_LOADED | PLMDL_SECOND;
        rec->texture_use = 1;
        rec->part_count = 4;
        rec->part_mask = 0xf;
        rec->model.single = 1;

        unit = pl_work(kSlot);
        std::memset(unit, 0, sizeof *unit);
        unit->cfg.slot = kSlot;
        unit->part_bits = 0xffffffffu;
        slot = &pl_mdl_work[kSlot];
        slot->model_record = pl_mdl_tbl_addr(kRecord);
        slot->part_mask = ~u64(0);
        slot->single = 1;
        slot->head.fog = 0x7a0;
    }

    u32 part_a(s32 n) const { return ee_addr(&rec->model.parts_a[n]); }

    // The frame's queue, entry by entry: "M" a matrix packet, "P<id>" a
    // program block, "A<n>"/"B<n>" the chain of part n of model A or B; other
    // entries (texture uploads, GS lists) are left out.
    std::string queue() const {
        std::map<u32, std::string> names;
        for (s32 i = 0; i < 5; i++) names[microcode_adrs[i]] = "P" + std::to_string(i);
        for (s32 i = 0; i < 7; i++) names[microcode2_adrs[i]] = "P800" + std::to_string(i);
        for (s32 n = 0; n < 4; n++) {
            names[rec->model.parts_a[n].chain] = "A" + std::to_string(n);
            names[rec->model.parts_b[n].chain] = "B" + std::to_string(n);
        }
        const DmaQueDesc* q = dma_que(0, 1);
        std::string out;
        for (s32 i = 0; i < q->count; i++) {
            const u32 e = q->entries[i];
            const u32 addr = e & 0x0fffffffu;
            std::string name;
            if (addr >= EE_DMA_MATRIX && addr < EE_DMA_MATRIX + 2 * kWuMdlRecords * kDmaMatrixBytes) name = "M";
            else if (names.count(addr)) name = names[addr];
            else continue;
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
    void clear_queue() {
        DmaQueDesc* q = dma_que(0, 1);
        q->count = q->write = q->read = 0;
    }
    std::vector<s32> registered() const {
        std::vector<s32> n;
        for (s32 i = 0; i < wu_mdl.pp[kRecord].count; i++) n.push_back(wu_mdl.pp[kRecord].rec[i]->number);
        return n;
    }

    PlMdlRecord* rec = nullptr;
    PlWork* unit = nullptr;
    PlMdlWork* slot = nullptr;
};

// Parts go in ascending part number when the record's mask, the unit's
// visibility and the low half of the slot mask all let them through, and their
// part record does not hide them.
TEST_F(PartsTrans, RegistersVisiblePartsInOrder) {
    rec->model.parts_a[1].hidden = 1;
    Player_Parts_Trans(unit);
    EXPECT_EQ(registered(), (std::vector<s32>{0, 2, 3}));
    EXPECT_EQ(wu_mdl.pp[kRecord].rec[1]->part, part_a(2));

    struct Case {
        const char* name;
        u32 record_mask;
        u64 slot_mask;
        std::vector<s32> want;
    } cases[] = {
        {"record mask 0", 0, ~u64(0), {}},
        {"only bits above 31 in the slot", 0xf, 0xffffffff00000000ull, {}},
        {"slot lets parts 2 and 3", 0xf, 0xcull | 0xffff000000000000ull, {2, 3}},
        {"record lets part 3", 0x8, ~u64(0), {3}},
    };
    for (const auto& c : cases) {
        Wu_mdl_reset();
        rec->part_mask = c.record_mask;
        slot->part_mask = c.slot_mask;
        Player_Parts_Trans(unit);
        EXPECT_EQ(registered(), c.want) << c.name;
    }
    // A slot bound to no record registers nothing.
    Wu_mdl_reset();
    rec->part_mask = 0xf;
    slot->part_mask = ~u64(0);
    slot->model_record = 0;
    Player_Parts_Trans(unit);
    EXPECT_TRUE(registered().empty());
}

// A record with two models draws the second set unless the slot has the
// single-set flag; the translucent registration always takes the first set
// and keeps 128 x factor as the colour scale.
TEST_F(PartsTrans, PartSetFollowsTheSingleSetFlag) {
    slot->single = 0;
    Player_Parts_Trans(unit);
    ASSERT_EQ(wu_mdl.pp[kRecord].count, 4);
    EXPECT_EQ(wu_mdl.pp[kRecord].rec[0]->part, ee_addr(&rec->model.parts_b[0]));
    Player_Parts_Trans_Trnsl(unit, 0.25f);
    ASSERT_EQ(wu_mdl.ptl[kRecord].count, 4);
    EXPECT_EQ(wu_mdl.ptl[kRecord].rec[0]->part, part_a(0));
    EXPECT_EQ(wu_mdl.ptl[kRecord].rec[0]->block.colour_scale, 32.0f);
}

// Matrix packet, program (only when it changes), chain; the first part of a
// frame uploads its program whatever the last frame ended with.
TEST_F(PartsTrans, QueuesMatrixProgramAndChainWithOneUploadPerProgramRun) {
    Player_Parts_Trans(unit);
    PP_ObjDraw(kRecord);
    EXPECT_EQ(queue(), "M P1 A0 M A1 M A2 M A3");
    EXPECT_EQ(Now_micro_code, 1);

    // Next frame: the game task forgets the resident program.
    clear_queue();
    Wu_mdl_reset();
    Now_micro_code = -1;
    rec->model.parts_a[2].program = 0;
    Player_Parts_Trans(unit);
    PP_ObjDraw(kRecord);
    EXPECT_EQ(queue(), "M P1 A0 M A1 M P0 A2 M P1 A3");

    // Without the reset the cache holds: no upload for the first part.
    clear_queue();
    Wu_mdl_reset();
    rec->model.parts_a[2].program = 1;
    Player_Parts_Trans(unit);
    PP_ObjDraw(kRecord);
    EXPECT_EQ(queue(), "M A0 M A1 M A2 M A3");
}

// A part that is hidden, or has no chain, queues nothing at all, not even its
// matrix packet, and leaves the program cache alone; so does a part whose
// program does not exist (a damaged model).
TEST_F(PartsTrans, PartsWithNothingToDrawQueueNothing) {
    WuMdlRecord* r = Get_wu_m_w_pp(kRecord);
    ASSERT_NE(r, nullptr);
    std::memset(&r->block, 0, sizeof r->block);
    struct Case {
        const char* name;
        void (*damage)(PmfPart& p);
    } cases[] = {
        {"hidden", [](PmfPart& p) { p.hidden = 1; }},
        {"no chain", [](PmfPart& p) { p.chain = 0; }},
        {"unknown program", [](PmfPart& p) { p.program = 9; }},
    };
    for (const auto& c : cases) {
        PmfPart& p = rec->model.parts_a[0];
        const PmfPart keep = p;
        c.damage(p);
        Parts_transPL(part_a(0), &r->block, r->packet, kSlot, 0);
        EXPECT_EQ(queue(), "") << c.name;
        EXPECT_EQ(Now_micro_code, -1) << c.name;
        p = keep;
    }
    Parts_transPL(part_a(0), &r->block, r->packet, kSlot, 0);
    EXPECT_EQ(queue(), "M P1 A0");
    Parts_trans(0, &r->block, r->packet);   // no part record
    EXPECT_EQ(queue(), "M P1 A0");
}

// The matrix packet of a translucent unit part keeps its colour scale and the
// slot's fog word, and runs program 3.
TEST_F(PartsTrans, TranslucentPutKeepsItsColourScale) {
    Player_Parts_Trans_Trnsl(unit, 0.25f);
    PP_ObjDrawTl(kRecord);
    EXPECT_EQ(queue(), "M P3 A0 M A1 M A2 M A3");
    const u32 packet = wu_mdl.ptl[kRecord].rec[0]->packet;
    EXPECT_EQ(packet_float(packet, 31, 3), 32.0f);
    EXPECT_EQ(ee_ld32(ee_ptr(packet + 32 + 16 * 31)), 0x7a0u);
    // Opaque parts are drawn at full colour.
    Player_Parts_Trans(unit);
    PP_ObjDraw(kRecord);
    EXPECT_EQ(packet_float(wu_mdl.pp[kRecord].rec[0]->packet, 31, 3), 128.0f);
}

// The part's two view matrices: its world matrix times the view's
// world-to-screen and world-to-clip matrices (row vectors), and the packet
// carries them with the view's clip-to-screen matrix.
TEST_F(PartsTrans, PartMatricesAndThePacket) {
    f32 (*vs)[4] = crr_view->world_screen;
    f32 (*clip)[4] = crr_view->world_clip;
    f32 (*cs)[4] = crr_view->clip_screen;
    sceVu0FMATRIX keep_vs, keep_clip, keep_cs;
    std::memcpy(keep_vs, vs, 64);
    std::memcpy(keep_clip, clip, 64);
    std::memcpy(keep_cs, cs, 64);
    // vs: scale 2 and (x, y, z) -> w = z; clip: scale 0.5; cs: a marker.
    const f32 vsm[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 1}, {10, 20, 30, 0}};
    const f32 clm[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}};
    std::memcpy(vs, vsm, 64);
    std::memcpy(clip, clm, 64);
    for (int i = 0; i < 16; i++) cs[i / 4][i % 4] = f32(100 + i);

    WuMdlRecord* r = Get_wu_m_w_pp(kRecord);
    std::memset(&r->block, 0, sizeof r->block);
    for (int i = 0; i < 4; i++) r->block.world[i][i] = 1.0f;
    r->block.world[3][0] = 1.0f;   // at (1, 2, 3)
    r->block.world[3][1] = 2.0f;
    r->block.world[3][2] = 3.0f;
    CalcPartsMatrix(&r->block);
    const f32 want_screen[4] = {12, 24, 36, 3};   // (1, 2, 3, 1) x vs
    const f32 want_clip[4] = {0.5f, 1.0f, 1.5f, 1.0f};
    for (int c = 0; c < 4; c++) {
        EXPECT_FLOAT_EQ(r->block.local_screen[3][c], want_screen[c]) << c;
        EXPECT_FLOAT_EQ(r->block.local_clip[3][c], want_clip[c]) << c;
    }
    EXPECT_FLOAT_EQ(r->block.local_screen[2][3], 1.0f);

    const f32 fog[4] = {300, -2000, 16, 255};
    r->block.fog = 0x450;
    Parts_trans1(part_a(0), &r->block, r->packet, fog, 2);
    EXPECT_EQ(queue(), "M P2 A0");
    EXPECT_EQ(packet_float(r->packet, 3, 1), 24.0f);     // local-to-screen
    EXPECT_EQ(packet_float(r->packet, 7, 2), 1.5f);      // local-to-clip
    EXPECT_EQ(packet_float(r->packet, 8, 0), 100.0f);    // clip-to-screen
    EXPECT_EQ(packet_float(r->packet, 11, 3), 115.0f);
    EXPECT_EQ(packet_float(r->packet, 29, 1), -2000.0f); // fog qword
    EXPECT_EQ(ee_ld32(ee_ptr(r->packet + 32 + 16 * 31)), 0x450u);
    EXPECT_EQ(packet_float(r->packet, 31, 3), 128.0f);

    std::memcpy(vs, keep_vs, 64);
    std::memcpy(clip, keep_clip, 64);
    std::memcpy(cs, keep_cs, 64);
}

}  // namespace
