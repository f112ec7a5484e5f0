/*
 * Builds TIM2 pictures and packs with the writer tools, places them in console memory and checks
 * how they are parsed, loaded and uploaded. cpTim2GetInfo only reads a header. cpTim2Load also
 * takes a texture record and VRAM space for each mip level and leaves the list of levels in
 * tex_state, and the pack loader does this for a row of pictures. The last test follows the pixels
 * and palettes through DMA into VRAM and compares them with the generated pattern. The refusal
 * tests also check that no record stays taken.
 */
#include "tex_fixture.h"
#include "tools/lib/tim2_write.h"

using namespace kxtools;

namespace {

class Tim2Test : public TexFixture {};

TEST_F(Tim2Test, HeadersOfEveryKind) {
    // The expected header values. A clut_psm of -1 means the picture has no CLUT, and image_offset
    // counts from the start of the file.
    struct Case {
        const char* name;
        Tim2Picture pic;
        s16 psm, tbw, clut_psm, clut_w, clut_h, levels;
        u32 image_offset;
    };
    // Changes a copy of a generated picture and returns it, so that a table line can describe an
    // unusual header.
    auto with = [](Tim2Picture p, auto f) { f(p); return p; };
    Case cases[] = {
        {"32-bit at 16", tim2_pattern(TIM2_32, 64, 32), PSMCT32, 1, -1, 0, 0, 1, 64},
        {"aligned 128", with(tim2_pattern(TIM2_24, 100, 20), [](Tim2Picture& p) { p.align128 = true; }),
         PSMCT24, 2, -1, 0, 0, 1, 128 + 48},
        {"16-bit long header", with(tim2_pattern(TIM2_16, 64, 64), [](Tim2Picture& p) { p.extra_header = 32; }),
         PSMCT16, 1, -1, 0, 0, 1, 16 + 80},
        {"4-bit 16 colours", tim2_pattern(TIM2_4BIT, 32, 32, 1, 1), PSMT4, 1, PSMCT16, 8, 2, 1, 64},
        {"8-bit 256 colours", tim2_pattern(TIM2_8BIT, 128, 64), PSMT8, 2, PSMCT32, 16, 16, 1, 64},
        {"8-bit 512 colours", tim2_pattern(TIM2_8BIT, 64, 64, 1, 3, 512), PSMT8, 1, PSMCT32, 16, 32, 1, 64},
        {"mip levels", tim2_pattern(TIM2_32, 256, 256, 4), PSMCT32, 4, -1, 0, 0, 4, 16 + 80},
    };
    for (auto& c : cases) {
        // Every case is written to the same address, over the file before it.
        const u32 file = place(tim2_write(c.pic));
        Tim2Info info;
        ASSERT_EQ(cpTim2GetInfo(file, &info), 1) << c.name;
        EXPECT_EQ(info.psm, c.psm) << c.name;
        EXPECT_EQ(info.tbw, c.tbw) << c.name;
        EXPECT_EQ(info.width, c.pic.width) << c.name;
        EXPECT_EQ(info.clut_psm, c.clut_psm) << c.name;
        EXPECT_EQ(info.level_count, c.levels) << c.name;
        EXPECT_EQ(info.image, file + c.image_offset) << c.name;
        if (c.clut_psm >= 0) {
            EXPECT_EQ(info.clut_width, c.clut_w) << c.name;
            EXPECT_EQ(info.clut_height, c.clut_h) << c.name;
            // The CLUT follows the pixel data directly, so its address is checked by the size of
            // the pixels.
            EXPECT_EQ(info.clut, info.image + c.pic.pixels.size()) << c.name;
        } else {
            EXPECT_EQ(info.clut, 0xffffffffu) << c.name;
        }
    }
}

TEST_F(Tim2Test, MipLevelsGetTheirOwnRecords) {
    const Tim2Picture pic = tim2_pattern(TIM2_32, 256, 256, 4);
    const u32 file = place(tim2_write(pic));
    VramW* r0 = cpTim2Load(file, 1, 0);
    ASSERT_NE(r0, nullptr);
    const TexState& ts = Ps2_w->tex_state;
    ASSERT_EQ(ts.level_count, 4u);
    // The widths are 256, 128, 64 and 32. The buffer width counts units of 64 pixels and never
    // falls below 1, so the last two levels share it.
    const s16 tbw[4] = {4, 2, 1, 1};
    u32 pixels = r0->pixels;
    for (int l = 0; l < 4; l++) {
        const VramW* r = ee_as<VramW>(ts.level[l]);
        EXPECT_EQ(r->mip_level, l);
        EXPECT_EQ(r->tbw, tbw[l]);
        EXPECT_EQ(r->width, 256 >> l);
        // The levels lie one behind the other in the file: level 1 starts 256 * 256 * 4 = 262144
        // bytes after level 0.
        EXPECT_EQ(r->pixels, pixels);
        pixels += pic.level_bytes[l];
    }
}

TEST_F(Tim2Test, DamagedPicturesAreRefused) {
    // a CLT2 file with no levels gives no record
    Tim2Picture clt = tim2_pattern(TIM2_8BIT, 16, 16);
    clt.clt2 = true;
    clt.levels = 0;
    EXPECT_EQ(cpTim2Load(place(tim2_write(clt)), 1, 0), nullptr);
    // five levels do not fit the level list
    Tim2Picture five = tim2_pattern(TIM2_32, 64, 64, 4);
    // The picture is built with four levels and only its level count is raised, so the header asks
    // for more than the file was made with.
    five.levels = 5;
    Tim2Info info;
    EXPECT_EQ(cpTim2GetInfo(place(tim2_write(five)), &info), 0);
    EXPECT_EQ(cpTim2Load(place(tim2_write(five)), 1, 0), nullptr);
    // a wrong magic, an empty picture, a header past the end of memory
    std::vector<u8> bad = tim2_write(tim2_pattern(TIM2_32, 8, 8));
    bad[0] = 'X';
    EXPECT_EQ(cpTim2GetInfo(place(bad), &info), 0);
    // A refused file leaves the image address at 0xffffffff rather than at a value from an earlier
    // call.
    EXPECT_EQ(info.image, 0xffffffffu);
    Tim2Picture empty = tim2_pattern(TIM2_32, 8, 8);
    empty.width = 0;
    EXPECT_EQ(cpTim2GetInfo(place(tim2_write(empty)), &info), 0);
    // Only 8 bytes of memory remain here, fewer than the 16 of the file header.
    EXPECT_EQ(cpTim2GetInfo(EE_RAM_SIZE - 8, &info), 0);
    // nothing was taken from the pool
    for (const VramW& r : Ps2_w->vram_w) EXPECT_EQ(r.in_use, 0);
}

TEST_F(Tim2Test, PackLoadFillsTheTableByPictureAndLevel) {
    std::vector<std::vector<u8>> files;
    for (int i = 0; i < 3; i++) files.push_back(tim2_write(tim2_pattern(TIM2_32, 64, 64, 2)));
    const u32 pack = place(tim2_pack_write(files));
    VramW* table[8] = {};
    Tim2PackInfo info{};
    ASSERT_EQ(cpTim2PackLoad(pack, table, &info), 1);
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.levels, 2);
    // A picture's levels stand side by side in the table: entry 3 is picture 1, level 1. Entries
    // behind the last level stay null.
    for (int i = 0; i < 6; i++) {
        ASSERT_NE(table[i], nullptr);
        EXPECT_EQ(table[i]->mip_level, i % 2);
        EXPECT_EQ(table[i]->index, i);
    }
    EXPECT_EQ(table[6], nullptr);
}

TEST_F(Tim2Test, PackStopsAtTheFirstPictureThatDoesNotFit) {
    // The first picture takes two pages. The second would need 16 * 32 = 512, more than the whole
    // picture area has.
    std::vector<std::vector<u8>> files = {tim2_write(tim2_pattern(TIM2_32, 64, 64)),
                                          tim2_write(tim2_pattern(TIM2_32, 1024, 1024))};
    VramW* table[4] = {};
    EXPECT_EQ(cpTim2PackLoad(place(tim2_pack_write(files)), table, nullptr), 0);
    ASSERT_NE(table[0], nullptr);
    EXPECT_EQ(table[0]->tbp, 9600);
    EXPECT_EQ(table[1], nullptr);
    // The count is that of the pack, not of the pictures loaded.
    EXPECT_EQ(tmp_etc.count, 2);
    EXPECT_EQ(Ps2_w->vram_w[1].in_use, 0);   // the failed picture's record was given back
}

TEST_F(Tim2Test, PackWithMoreEntriesThanItsHeaderIsRefused) {
    std::vector<std::vector<u8>> files = {tim2_write(tim2_pattern(TIM2_32, 8, 8))};
    VramW* table[4] = {};
    EXPECT_EQ(cpTim2PackLoad(place(tim2_pack_write(files, 600)), table, nullptr), 0);
    // The refusal comes before any loading: even the one small picture that would fit gets no
    // record.
    EXPECT_EQ(table[0], nullptr);
    EXPECT_EQ(cpTim2PackLoadEZ(place(tim2_pack_write(files)), &Ps2_w->vram_w[200], 1), 0);   // no entry 1
}

// Loads each format with its own or a shared CLUT, sends all the packets, and reads texels and
// colours back from VRAM.
TEST_F(Tim2Test, PicturesOfEveryFormatReachVram) {
    struct Case { const char* name; int type, w, h, levels, clut_type; s16 own; };
    const Case cases[] = {
        {"32-bit", TIM2_32, 64, 32, 1, 3, 1},      {"24-bit", TIM2_24, 64, 32, 1, 3, 1},
        {"16-bit mips", TIM2_16, 64, 64, 3, 3, 1}, {"8-bit own CLUT", TIM2_8BIT, 128, 64, 1, 3, 1},
        {"8-bit shared", TIM2_8BIT, 64, 64, 1, 3, 0}, {"4-bit own 16-bit CLUT", TIM2_4BIT, 128, 128, 1, 1, 1},
        {"4-bit shared 16-bit", TIM2_4BIT, 32, 32, 1, 1, 0}, {"8-bit shared 16-bit", TIM2_8BIT, 32, 32, 1, 1, 0},
    };
    u32 addr = 0x01000000;
    for (const Case& c : cases) {
        // A full reset for each case, so that pixels left in VRAM by the case before cannot make
        // this one pass.
        SetUp();
        // Reserves the shared area of kind 0, for 4-bit pictures with 16-bit colours, which
        // cpVramGetCramAll does not do.
        ASSERT_TRUE(cpVramGetCramArea(0, 0, 32, 0x01200000));
        cpVramGetCramAll();
        const Tim2Picture pic = tim2_pattern(c.type, c.w, c.h, c.levels, c.clut_type);
        const u32 file = place(tim2_write(pic), addr);
        VramW* r0 = cpTim2Load(file, c.own, 0);
        ASSERT_NE(r0, nullptr) << c.name;
        const TexState ts = Ps2_w->tex_state;
        // Each mip level has its own record and packets, so sending the first alone would leave
        // the smaller levels out of VRAM.
        for (u32 l = 0; l < ts.level_count; l++) send_upload(ee_as<VramW>(ts.level[l]));
        if (!c.own) {
            cpCramLoadToVramAll();   // kinds 2 and 3; the game reserves no 4-bit area, so send kind 0 here
            if (VramW* a = cpVramGetCramData2(0)) {
                ASSERT_EQ(cpVramLoadTexture(a, 0, 1), 1);
            }
            for (int k = 0; k < 4; k++)
                if (VramW* a = cpVramGetCramData2(k); a && a->pkt_count) send_upload(a);
        }
        const s16 psm = r0->psm;
        int bad = 0;
        for (u32 l = 0; l < ts.level_count; l++) {
            const VramW* r = ee_as<VramW>(ts.level[l]);
            // Every texel is read through the record's own base and width, so a wrong address or
            // stride shows up as a mismatch.
            for (int y = 0; y < r->height; y++)
                for (int x = 0; x < r->width; x++)
                    bad += gs_read_pixel(u32(psm), u32(r->tbp), u32(r->tbw), u32(x), u32(y)) !=
                           tim2_pattern_texel(c.type, int(l), x, y);
        }
        EXPECT_EQ(bad, 0) << c.name;
        if (r0->clut_psm >= 0) {
            // colour i of the CLUT, read where the GS takes it: CBP, 64 wide
            const u32 cbp = u32(r0->own_clut ? r0->cbp : cpVramGetCramBlock2(r0));
            const int colours = c.type == TIM2_4BIT ? 16 : 256;
            int cbad = 0;
            for (int i = 0; i < colours; i++) {
                // The GS stores 256-colour CLUTs in CSM1 order, where a colour's place differs
                // from its index: colour 8 is at position 16, the start of the second row. A
                // 16-colour CLUT is in plain order, 8 to a row.
                const u32 pos = c.type == TIM2_8BIT ? csm1_position(u32(i)) : u32(i);
                const u32 w = c.type == TIM2_8BIT ? 16 : 8;
                cbad += gs_read_pixel(u32(r0->clut_psm), cbp, 1, pos % w, pos / w) !=
                        tim2_pattern_clut(c.clut_type, i) >> 0;
            }
            EXPECT_EQ(cbad, 0) << c.name;
        }
    }
}

}  // namespace
