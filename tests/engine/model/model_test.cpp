// The model container: reading, set-up, texture register patches, refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/model.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"
#include "tests/common/console_reset.h"

using namespace kxtools;

namespace {

constexpr u32 kModelA = 0x01000000;
constexpr u32 kModelB = 0x01080000;
constexpr u32 kPack = 0x01100000;
constexpr u32 kRecord = 0x01200000;

// Copies the file image into emulated memory without a bounds check. The set-up calls patch that
// copy, so the caller's vector stays as the reference to compare with.
u32 place(const std::vector<u8>& bytes, u32 addr) {
    std::memcpy(ee_ptr(addr), bytes.data(), bytes.size());
    return addr;
}

u64 ld64(u32 a) { return ee_ld64(ee_ptr(a)); }
u32 ld32(u32 a) { return ee_ld32(ee_ptr(a)); }

// Address of data qword q of the entry that starts at byte off of part i's chain.
u32 data_qword(u32 model, s32 part, u32 entry_off, int q) {
    // A part's chain begins 256 bytes after its head, and an entry has 48 bytes ahead of its data
    // qwords. With the offset 32 used throughout these tests, qword 1 lies 256 + 32 + 48 + 16 =
    // 352 bytes after the head.
    return cpPmfGetModelHead(model, part) + 256 + entry_off + 48 + 16 * q;
}

std::vector<u8> pack_of(const std::vector<Tim2Picture>& pics) {
    std::vector<std::vector<u8>> files;
    for (const auto& p : pics) files.push_back(tim2_write(p));
    return tim2_pack_write(files);
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        // Set-up calls given no info pointer leave their results in these globals. Clearing them
        // keeps one test's pointers and counts from satisfying the next test's checks.
        std::memset(&tmp_pmf_info, 0, sizeof tmp_pmf_info);
        std::memset(tmp_vram_data_ptr, 0, sizeof tmp_vram_data_ptr);
    }
    PmfPart parts[kPmfMaxParts] = {};
};

TEST_F(ModelTest, GeneralSetUpReadsPartsAndPatchesTexturedEntries) {
    const auto file = pmf_write(pmf_cube_desc());
    place(file, kModelA);
    place(pack_of({tim2_pattern(TIM2_32, 64, 32)}), kPack);
    ASSERT_EQ(cpPmfInitialize(nullptr, 0, nullptr, parts, kModelA, kPack, 0), 1);

    const PmfInfo& info = tmp_pmf_info;
    EXPECT_EQ(info.part_count, 2);
    EXPECT_EQ(info.picture_count, 1);
    EXPECT_EQ(info.levels, 1u);
    EXPECT_EQ(info.model, kModelA);
    EXPECT_EQ(info.material_count, 1u);
    EXPECT_EQ(info.texture_count, 1u);
    EXPECT_EQ(info.first_material, cpPmfGetMaterialListHead(kModelA) + 16);
    EXPECT_EQ(info.first_texture, cpPmfGetTextureListHead(kModelA) + 16);

    EXPECT_EQ(parts[0].program, 2);
    EXPECT_EQ(parts[0].hidden, 0);
    EXPECT_EQ(parts[0].chain, kModelA + 16 + 256);
    EXPECT_EQ(parts[1].chain, cpPmfGetModelHead(kModelA, 1) + 256);
    EXPECT_FLOAT_EQ(parts[1].local[3][1], 2.0f);
    EXPECT_EQ(parts[1].words_b[15], 0x11fu);

    const VramW* r = tmp_vram_data_ptr[0];
    ASSERT_NE(r, nullptr);
    // CLAMP_1 and CLAMP_2: REGION_CLAMP up to the last texel (63, 31).
    const u64 clamp = 2 | 2 << 2 | u64(63) << 14 | u64(31) << 34;
    // A patched qword is an A+D pair, with the register value in the low eight bytes and the
    // register number in the high eight. Qwords 1 and 3 go to CLAMP_1 (0x08) and CLAMP_2 (0x09),
    // qwords 2 and 4 to the TEX0 pair.
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 1)), clamp);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 1) + 8), 0x08u);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 3)), clamp);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 3) + 8), 0x09u);
    const u64 tex0 = ld64(data_qword(kModelA, 0, 32, 2));
    EXPECT_EQ(tex0, ld64(data_qword(kModelA, 0, 32, 4)));
    // TEX0 is taken apart by shifts: base at bit 0, format at 20, log2 of width and height at 26
    // and 30, TCC at 34. A 64 by 32 picture gives 6 and 5, since 2^6 = 64 and 2^5 = 32.
    EXPECT_EQ(tex0 & 0x3fff, u64(r->tbp));
    EXPECT_EQ((tex0 >> 20) & 0x3f, u64(r->psm));
    EXPECT_EQ((tex0 >> 26) & 0xf, 6u);
    EXPECT_EQ((tex0 >> 30) & 0xf, 5u);
    EXPECT_EQ((tex0 >> 34) & 1, 1u);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 4) + 8), 0x07u);

    // The untextured part's chain is byte for byte as written.
    const u32 off1 = pmf_part_offset(file, 1);
    EXPECT_EQ(std::memcmp(ee_ptr(kModelA + off1), file.data() + off1, file.size() - off1), 0);
}

TEST_F(ModelTest, ModelWithoutTexturesIsNotPatched) {
    auto desc = pmf_cube_desc();
    desc.texture_use = false;
    const auto file = pmf_write(desc);
    place(file, kModelA);
    PmfInfo info{};
    // A value the call must overwrite; left at zero, the field could not show whether it was set.
    info.picture_count = 7;
    ASSERT_EQ(cpPmfInitialize(nullptr, 0, &info, parts, kModelA, 0, 0), 1);
    EXPECT_EQ(info.picture_count, 0);
    EXPECT_EQ(info.levels, 0u);
    EXPECT_EQ(std::memcmp(ee_ptr(kModelA), file.data(), file.size()), 0);
}

TEST_F(ModelTest, TagCountsEveryQwordAfterTheTag) {
    PmfModelDesc d;
    d.texture_use = true;
    d.parts.resize(1);
    d.parts[0].entries = {{0, 1, 0, 10}, {-1, 0, 0, 1}};
    d.materials = {0};
    d.textures = {{}};
    const auto file = pmf_write(d);
    place(file, kModelA);
    // The low 16 bits of a DMA tag are its quadword count, which leaves out the tag's own
    // quadword.
    EXPECT_EQ(ld32(cpPmfGetModelHead(kModelA, 0) + 256) & 0xffff, 44u);
    EXPECT_EQ(cpPmfCheck(kModelA, u32(file.size()), 1), 1);
    EXPECT_EQ(cpPmfCheck(kModelA, u32(file.size()) - 1, 1), 0);
}

TEST_F(ModelTest, ClampValues) {
    VramW r{};
    r.width = 256;
    r.height = 128;
    // Without repeat the limits are the last texel, 256 - 1 = 255 and 128 - 1 = 127. With repeat
    // the fields hold a mask and a fixed part for each axis: the third case takes 16 out of the
    // mask 63 to leave 47 at bit 4 and puts 16 at bit 14, then does the same for v with 31 - 8 =
    // 23 at bit 24 and 8 at bit 34.
    struct Case {
        u32 repeat, ul, vl, uf, vf;
        u64 want;
    } cases[] = {
        {0, 0, 0, 0, 0, 2 | 2 << 2 | u64(255) << 14 | u64(127) << 34},
        {1, 63, 31, 0, 0, 3 | 3 << 2 | u64(63) << 4 | u64(31) << 24},
        {1, 63, 31, 16, 8, 3 | 3 << 2 | u64(47) << 4 | u64(16) << 14 | u64(23) << 24 | u64(8) << 34},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pmf_clamp_value(&r, c.repeat, c.ul, c.vl, c.uf, c.vf), c.want) << c.repeat << " " << c.uf;
}

TEST_F(ModelTest, RepeatTextureKeepsClamp2AsRegionClamp) {
    auto d = pmf_cube_desc();
    d.textures[0] = {0, 1, 63, 31, 0, 0};
    place(pmf_write(d), kModelA);
    place(pack_of({tim2_pattern(TIM2_32, 64, 32)}), kPack);
    ASSERT_EQ(cpPmfInitialize(nullptr, 0, nullptr, parts, kModelA, kPack, 0), 1);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 1)), 3 | 3 << 2 | u64(63) << 4 | u64(31) << 24);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 3)), 2 | 2 << 2 | u64(63) << 14 | u64(31) << 34);
}

TEST_F(ModelTest, MipEntryGetsMiptbp1OfLevelsOneToThree) {
    PmfModelDesc d;
    d.texture_use = true;
    d.parts.resize(1);
    d.parts[0].entries = {{-2, -1, 0, 1}, {1, 2, 0, 3}};
    d.materials = {0};
    d.textures = {{}};
    place(pmf_write(d), kModelA);
    place(pack_of({tim2_pattern(TIM2_32, 64, 64, 4)}), kPack);
    ASSERT_EQ(cpPmfInitialize(nullptr, 0, nullptr, parts, kModelA, kPack, 0), 1);
    // Each level has its own slot in tmp_vram_data_ptr, and slots 1 to 3 feed the three base
    // fields of MIPTBP1. The test stops here on any other count, because those slots are
    // dereferenced next.
    ASSERT_EQ(tmp_pmf_info.levels, 4u);
    const u64 mip = pmf_miptbp1_value(tmp_vram_data_ptr[1], tmp_vram_data_ptr[2], tmp_vram_data_ptr[3]);
    EXPECT_EQ(mip & 0x3fff, u64(tmp_vram_data_ptr[1]->tbp));
    // A mip entry carries one more register for each context. MIPTBP1_1 (0x34) takes qword 3,
    // which pushes CLAMP_2 (0x09) on to qword 4, and MIPTBP1_2 (0x35) sits in qword 6.
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 3)), mip);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 3) + 8), 0x34u);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 6)), mip);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 6) + 8), 0x35u);
    EXPECT_EQ(ld64(data_qword(kModelA, 0, 32, 4) + 8), 0x09u);
}

TEST_F(ModelTest, HiddenPartHasNoChainAndIsNotPatched) {
    auto d = pmf_cube_desc();
    d.parts.push_back(d.parts[0]);
    d.parts[2].hidden = true;
    place(pmf_write(d), kModelA);
    place(pack_of({tim2_pattern(TIM2_32, 64, 32)}), kPack);
    ASSERT_EQ(cpPmfInitialize(nullptr, 0, nullptr, parts, kModelA, kPack, 0), 1);
    EXPECT_EQ(parts[2].hidden, 1);
    EXPECT_EQ(parts[2].chain, 0u);
    // The material list starts right behind the hidden part's 256-byte header, so the file spends
    // no chain bytes on that part.
    EXPECT_EQ(cpPmfGetMaterialListHead(kModelA), cpPmfGetModelHead(kModelA, 2) + 256);
}

TEST_F(ModelTest, UnitSetUpPlacesPicturesAtFixedBlocks) {
    auto* rec = ee_as<PmfUnitModel>(kRecord);
    std::memset(rec, 0, sizeof *rec);
    place(pmf_write(pmf_unit_desc()), kModelA);
    place(pack_of({tim2_pattern(TIM2_8BIT, 256, 128, 1, 3, 256), tim2_pattern(TIM2_32, 32, 32)}), kPack);
    ASSERT_EQ(cpPmfInitializeEX(rec, kModelA, kPack), 1);
    EXPECT_EQ(rec->info_a.picture_count, 2);
    // The blocks follow from the sizes. 256 by 128 texels of 8 bits are 32,768 bytes, or 128
    // blocks of 256 bytes, so the CLUT lands at 8960 + 128 = 9088. The next picture starts after
    // the CLUT's pages, at 32 blocks to a page.
    EXPECT_EQ(rec->vram[0].tbp, 8960);
    EXPECT_EQ(rec->vram[0].own_clut, 1);
    EXPECT_EQ(rec->vram[0].cbp, 9088);
    EXPECT_EQ(rec->vram[1].tbp, 9088 + 32 * rec->vram[0].clut_pages);
    EXPECT_EQ(rec->vram[1].clut_psm, -1);
    const u64 tex0 = ld64(data_qword(kModelA, 0, 32, 2));
    EXPECT_EQ(tex0 & 0x3fff, 8960u);
    EXPECT_EQ((tex0 >> 26) & 0xf, 8u);
    EXPECT_EQ((tex0 >> 30) & 0xf, 7u);
    EXPECT_EQ((tex0 >> 37) & 0x3fff, 9088u);
    EXPECT_EQ((tex0 >> 61) & 7, 1u);
    // Part 1 names picture 1, which has no CLUT: no CLUT fields.
    const u64 tex1 = ld64(data_qword(kModelA, 1, 32, 2));
    EXPECT_EQ(tex1 & 0x3fff, u64(rec->vram[1].tbp));
    EXPECT_EQ(tex1 >> 37, 0u);
}

TEST_F(ModelTest, TwoModelSetUpPatchesBothWithTheSamePictures) {
    auto* rec = ee_as<PmfUnitModel>(kRecord);
    std::memset(rec, 0, sizeof *rec);
    place(pmf_write(pmf_unit_desc()), kModelA);
    place(pmf_write(pmf_unit_desc()), kModelB);
    place(pack_of({tim2_pattern(TIM2_32, 64, 64), tim2_pattern(TIM2_32, 32, 32)}), kPack);
    ASSERT_EQ(cpPmfInitializeEX2(rec, kModelA, kModelB, kPack), 1);
    EXPECT_EQ(rec->info_b.picture_count, 2);
    for (s32 part = 0; part < 2; part++)
        for (int q = 1; q <= 4; q++)
            EXPECT_EQ(ld64(data_qword(kModelA, part, 32, q)), ld64(data_qword(kModelB, part, 32, q)));
    // The two parts use different pictures, so the equality above is not met by one value repeated
    // everywhere.
    EXPECT_NE(ld64(data_qword(kModelA, 0, 32, 2)), ld64(data_qword(kModelA, 1, 32, 2)));

    // Different part counts are refused.
    auto d = pmf_unit_desc();
    // The part and its material go together, which keeps model B consistent in itself and leaves
    // the part count as the mismatch.
    d.parts.pop_back();
    d.materials.pop_back();
    place(pmf_write(d), kModelB);
    EXPECT_EQ(cpPmfInitializeEX2(rec, kModelA, kModelB, kPack), 0);
}

TEST_F(ModelTest, EnemySetUpRefusesBadPicturesAndOversizePacks) {
    auto* rec = ee_as<PmfEnemyModel>(kRecord);
    std::memset(rec, 0, sizeof *rec);
    place(pmf_write(pmf_unit_desc()), kModelA);
    auto pack = pack_of({tim2_pattern(TIM2_32, 32, 32)});
    pack[2048] = 'X';   // the picture's magic
    place(pack, kPack);
    EXPECT_EQ(cpPmfInitialize_Em(rec, kModelA, kPack), 0);

    std::vector<Tim2Picture> five(5, tim2_pattern(TIM2_32, 8, 8));
    place(pack_of(five), kPack);
    EXPECT_EQ(cpPmfInitialize_Em(rec, kModelA, kPack), 0);

    // Pictures that would run out of the fixed VRAM area.
    place(pack_of({tim2_pattern(TIM2_32, 512, 512)}), kPack);
    EXPECT_EQ(cpPmfInitialize_Em(rec, kModelA, kPack), 0);

    // The model and the record are the ones used above, so the earlier refusals must have left
    // both usable.
    place(pack_of({tim2_pattern(TIM2_32, 32, 32), tim2_pattern(TIM2_32, 32, 32)}), kPack);
    EXPECT_EQ(cpPmfInitialize_Em(rec, kModelA, kPack), 1);
    EXPECT_EQ(rec->info.picture_count, 2);
}

// Damaged containers are refused before anything in them is written.
TEST_F(ModelTest, DamagedContainersAreRefusedUntouched) {
    // Offsets into part 0 start from 16 for the file header plus 256 for the part header, then 32
    // to the first entry. Words are little-endian, so byte 3 of a tag carries its ID and interrupt
    // bit: 0xf0 is END with interrupt, 0x90 changes the ID and 0x70 drops the interrupt. In the
    // same way f[7] sets the top bit of the part count.
    struct Case {
        const char* name;
        void (*damage)(std::vector<u8>& f);
    } cases[] = {
        {"no parts", [](std::vector<u8>& f) { f[4] = 0; }},
        {"too many parts", [](std::vector<u8>& f) { f[4] = 65; }},
        {"huge part count", [](std::vector<u8>& f) { f[7] = 0x80; }},
        {"chain past the end", [](std::vector<u8>& f) { f[16 + 240 + 3] = 0x40; }},
        {"unknown kind", [](std::vector<u8>& f) { f[16 + 256 + 32 + 16] = 5; }},
        {"textured loop count 2", [](std::vector<u8>& f) { f[16 + 256 + 32 + 32] = 2; }},
        {"geometry past its tag", [](std::vector<u8>& f) { f[16 + 256 + 32 + 144 + 32] = 200; }},
        {"tag past the chain", [](std::vector<u8>& f) { f[16 + 256 + 1] = 0x10; }},
        {"tag short of an entry", [](std::vector<u8>& f) { f[16 + 256] -= 1; }},
        {"chain tag not END", [](std::vector<u8>& f) { f[16 + 256 + 3] = 0x90; }},   // CNT
        {"chain tag without interrupt", [](std::vector<u8>& f) { f[16 + 256 + 3] = 0x70; }},
        {"material out of range", [](std::vector<u8>& f) { f[16 + 256 + 32 + 24] = 1; }},
        {"texture out of range",
         [](std::vector<u8>& f) {
             // Counted back from the end: the texture list is 16 + 64 bytes and the material list
             // before it is 80, so mat is where the material list starts. With one texture, 0 is
             // the sole valid index and 1 is the first bad one.
             const size_t mat = f.size() - (16 + 64) - 80;
             f[mat + 16] = 1;
         }},
        {"truncated lists", [](std::vector<u8>& f) { f.resize(f.size() - 64); }},
    };
    for (const auto& c : cases) {
        auto file = pmf_write(pmf_cube_desc());
        c.damage(file);
        // Wipes the previous case, so that no bytes of an earlier file lie behind a shorter one.
        // The pack is wiped too and has to be placed again.
        ee_memory_reset();
        place(file, kModelA);
        place(pack_of({tim2_pattern(TIM2_32, 64, 32)}), kPack);
        PmfInfo info{};
        EXPECT_EQ(cpPmfCheck(kModelA, u32(file.size()), kPmfMaxParts), 0) << c.name;
        // The set-up call is given no file length, so it cannot see a cut-off tail; that case is
        // for cpPmfCheck alone.
        if (std::string(c.name) != "truncated lists") {
            EXPECT_EQ(cpPmfInitialize(nullptr, 0, &info, parts, kModelA, kPack, 0), 0) << c.name;
            EXPECT_EQ(std::memcmp(ee_ptr(kModelA), file.data(), file.size()), 0) << c.name;
        }
    }
    // Part arrays of the fixed records bound the part count.
    PmfModelDesc nine = pmf_unit_desc();
    // The added parts are copies of part 0 and well formed, so the number 9 is what must be
    // refused.
    nine.parts.resize(9, nine.parts[0]);
    place(pmf_write(nine), kModelA);
    place(pack_of({tim2_pattern(TIM2_32, 32, 32), tim2_pattern(TIM2_32, 32, 32)}), kPack);
    EXPECT_EQ(cpPmfInitialize_Em(ee_as<PmfEnemyModel>(kRecord), kModelA, kPack), 0);
}

TEST_F(ModelTest, MatrixPacketLayout) {
    f32 m[5][16], r[3][16], v[4] = {9, 8, 7, 6};
    // m holds 100k + i and r holds 1000 + 100k + i, so a value read back names its source: 215 is
    // element 15 of m[2], and 1108 is element 8 of r[1].
    for (int k = 0; k < 5; k++)
        for (int i = 0; i < 16; i++) m[k][i] = f32(100 * k + i);
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 16; i++) r[k][i] = f32(1000 + 100 * k + i);
    f32 fw = 0.5f;
    u32 w[4] = {0x12345678u, 0, 0, 0};
    std::memcpy(&w[3], &fw, 4);
    constexpr u32 kDest = 0x01300000;
    cpMdlPacketAddMatrix(kDest, m[0], m[1], m[2], r[0], m[3], r[1], m[4], r[2], v, w);
    // The 33 quadwords are the one with the VIF code plus 32 of data; the UNPACK code 0x6c200000
    // carries the same 32 (0x20) as its count.
    EXPECT_EQ(ld32(kDest) & 0xffff, 33u);
    EXPECT_EQ(ld32(kDest) >> 28, 0xfu);   // END with the interrupt bit
    EXPECT_EQ(ld32(kDest + 28), 0x6c200000u);
    auto dq = [&](int q, int i) {
        f32 f;
        std::memcpy(&f, ee_ptr(kDest + 32 + 16 * q + 4 * i), 4);
        return f;
    };
    EXPECT_EQ(dq(0, 0), 0.0f);
    // The m matrices take four quadwords and the r matrices three, in argument order: m[0] to m[2]
    // fill 0 to 11, r[0] 12 to 14, m[3] 15 to 18, r[1] 19 to 21, m[4] 22 to 25 and r[2] 26 to 28,
    // then v is at 29 and w at 31.
    EXPECT_EQ(dq(11, 3), 215.0f);
    EXPECT_EQ(dq(14, 3), 1011.0f);
    EXPECT_EQ(dq(15, 0), 300.0f);
    EXPECT_EQ(dq(21, 0), 1108.0f);
    EXPECT_EQ(dq(25, 3), 415.0f);
    EXPECT_EQ(dq(28, 0), 1208.0f);
    EXPECT_EQ(dq(29, 1), 8.0f);
    EXPECT_EQ(ld32(kDest + 32 + 16 * 31), 0x12345678u);
    EXPECT_EQ(dq(31, 3), 0.5f);
}

}  // namespace
