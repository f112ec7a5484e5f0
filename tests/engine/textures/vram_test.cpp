/*
 * Checks the VRAM allocator, the shared CLUT areas and the image packets. A picture takes a record
 * from the pool, is given its format and size, and then goes through cpSearchVramSpace and
 * cpGetVramSpace, which mark its pages in the page map; cpPushVramW gives both record and pages
 * back. Upload packets come from a separate pool for each frame buffer, chosen by draw_index.
 * Addresses are in blocks of 256 bytes, 32 to a page, and pictures start at block 9600, which is
 * entry 20 of the page map.
 */
#include "tex_fixture.h"

namespace {

// Takes a record and places a picture without a CLUT. When there is no room the record goes back
// to the pool and the result is null, so a failed try uses nothing up.
VramW* place_picture(s32 psm, s32 w, s32 h) {
    VramW* r = cpPullVramW();
    r->psm = s16(psm);
    r->width = s16(w);
    r->height = s16(h);
    // Rounds up to units of 64 pixels: a width of 100 gives 2.
    r->tbw = s16((w + 63) / 64);
    r->clut_psm = -1;
    if (!cpSearchVramSpace(r)) {
        cpPushVramW(r);
        return nullptr;
    }
    cpGetVramSpace(r);
    return r;
}

class VramTest : public TexFixture {};

TEST_F(VramTest, PageCountsByFormat) {
    // A page holds 64 x 32 pixels at 24 or 32 bits, 64 x 64 at 16, 128 x 64 at 8 and 128 x 128 at
    // 4. Started pages count in full, so 100 x 10 at 16 bits takes two.
    struct { s32 psm, w, h, pages; } cases[] = {
        {PSMCT32, 64, 64, 2}, {PSMT8, 128, 128, 2}, {PSMT4, 256, 256, 4}, {PSMCT16, 100, 10, 2},
        {PSMCT24, 64, 32, 1}, {PSMCT32, 512, 512, 128},
    };
    for (auto& c : cases) EXPECT_EQ(cpVramCalcPageSize(c.psm, c.w, c.h), c.pages) << c.psm << " " << c.w;
}

TEST_F(VramTest, FirstFitFromBlock9600UsesGapsAndNeverPassesTheEnd) {
    VramW* a = place_picture(PSMCT32, 64, 64);
    VramW* b = place_picture(PSMCT32, 64, 64);
    VramW* c = place_picture(PSMCT32, 64, 64);
    EXPECT_EQ(a->tbp, 9600);
    EXPECT_EQ(b->tbp, 9664);
    EXPECT_EQ(c->tbp, 9728);
    // Block 9600 is map entry 20, and each picture takes two entries, so the three fill 20 to 25.
    EXPECT_EQ(Ps2_w->vram_map.page_map[20], 1);
    EXPECT_EQ(Ps2_w->vram_map.page_map[25], 1);
    EXPECT_EQ(Ps2_w->vram_map.page_map[26], 0);
    cpPushVramW(b);
    EXPECT_EQ(Ps2_w->vram_map.page_map[22], 0);
    // three pages do not fit the two-page gap; two pages do
    VramW* d = place_picture(PSMCT32, 64, 96);
    EXPECT_EQ(d->tbp, 9792);
    VramW* e = place_picture(PSMCT32, 64, 64);
    EXPECT_EQ(e->tbp, 9664);
    // fill up to the end: pages 300..511 = 212 pages; used 2+2+2+3 = 9
    VramW* big = place_picture(PSMCT32, 64, 32 * 203);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->tbp + 32 * big->pages, 16384);
    EXPECT_EQ(place_picture(PSMCT32, 64, 32), nullptr);   // no page left
}

TEST_F(VramTest, NoRunOfFreePagesMeansNoSpaceEvenWithEnoughFreePages) {
    // take everything in one-page pictures, then free every other one
    std::vector<VramW*> all;
    while (VramW* r = place_picture(PSMCT32, 64, 32)) all.push_back(r);
    ASSERT_EQ(all.size(), 212u);
    // This frees 106 pages, no two of them side by side, so a two-page picture finds no place
    // while a one-page picture does.
    for (size_t i = 0; i < all.size(); i += 2) cpPushVramW(all[i]);
    EXPECT_EQ(place_picture(PSMCT32, 64, 64), nullptr);
    EXPECT_NE(place_picture(PSMCT32, 64, 32), nullptr);
}

TEST_F(VramTest, OwnClutGetsItsPageRightBehindThePicture) {
    VramW* r = cpPullVramW();
    r->psm = PSMT8;
    r->width = r->height = 128;
    r->own_clut = 1;
    r->clut_psm = PSMCT32;
    r->clut_width = r->clut_height = 16;
    ASSERT_TRUE(cpSearchVramSpace(r));
    cpGetVramSpace(r);
    EXPECT_EQ(r->pages, 2);
    EXPECT_EQ(r->clut_pages, 1);
    EXPECT_EQ(r->tbp, 9600);
    // The picture fills map entries 20 and 21, so its CLUT starts 64 blocks further on, in entry
    // 22. Giving the record back must free all three.
    EXPECT_EQ(r->cbp, 9664);
    EXPECT_EQ(Ps2_w->vram_map.page_map[22], 1);
    cpPushVramW(r);
    EXPECT_EQ(Ps2_w->vram_map.page_map[22], 0);
    EXPECT_EQ(Ps2_w->vram_map.page_map[20], 0);
}

TEST_F(VramTest, SharedClutSlotsOfEveryKind) {
    // The number of slots asked for is rounded up: 20 becomes 32, and 33 becomes 64 below.
    ASSERT_TRUE(cpVramGetCramArea(0, 0, 20, 0x01100000));   // kind 0: 32 slots, 64 x 64
    ASSERT_TRUE(cpVramGetCramArea(0, 1, 33, 0x01110000));   // kind 1: 64 slots, 64 x 64
    cpVramGetCramAll();                                      // kinds 2 and 3
    const VramW* k0 = cpVramGetCramData2(0);
    const VramW* k1 = cpVramGetCramData2(1);
    const VramW* k2 = cpVramGetCramData2(2);
    const VramW* k3 = cpVramGetCramData2(3);
    ASSERT_TRUE(k0 && k1 && k2 && k3);
    EXPECT_EQ(k0->height, 64);
    EXPECT_EQ(k1->height, 64);
    EXPECT_EQ(k2->height, 128);
    EXPECT_EQ(k3->height, 128);
    EXPECT_EQ(Ps2_w->vram_map.cram[1].capacity, 64);
    // The kind is mode * 2 + area, and the offset follows the GS block order, not the slot number.
    // Slot 9 of kind 3 is a 16 x 16 square in the third row, second column, at x 16, y 32: the
    // start of the next page, plus 4 blocks.
    struct { s32 mode, area, slot, offset; } cases[] = {
        {1, 1, 9, 32 + 4}, {1, 0, 5, 6}, {0, 0, 5, 3}, {0, 1, 9, 3}, {0, 1, 40, 32 + 2}, {1, 1, 0, 0},
    };
    for (auto& c : cases) {
        const VramW* a = cpVramGetCramData2(c.mode * 2 + c.area);
        EXPECT_EQ(cpVramGetCramBlock(c.mode, c.area, c.slot), a->tbp + c.offset) << c.mode << c.area << c.slot;
    }
    // Slots are handed out in order; bit 15 names a slot; a full area refuses.
    std::vector<u32> clut(256, 0x11223344u);
    const u32 clut_addr = place(std::vector<u8>(reinterpret_cast<u8*>(clut.data()), reinterpret_cast<u8*>(clut.data()) + 1024));
    VramW pic{};
    pic.psm = PSMT8;
    pic.clut_psm = PSMCT32;
    ASSERT_TRUE(cpVramLoadToCram2(&pic, clut_addr));
    // With bit 15 clear the loader picks the slot and writes its number into the record.
    EXPECT_EQ(pic.clut_slot, 0);
    ASSERT_TRUE(cpVramLoadToCram2(&pic, clut_addr));
    EXPECT_EQ(pic.clut_slot, 1);
    pic.clut_slot = 0x8000 | 9;
    ASSERT_TRUE(cpVramLoadToCram2(&pic, clut_addr));
    EXPECT_EQ(pic.clut_slot, 9);
    EXPECT_EQ(cpVramGetCramBlock2(&pic), k3->tbp + 36);
    // slot 9 of kind 3 lies at row 32, column 16 of the staging buffer
    EXPECT_EQ(ee_ld32(ee_ptr(EE_CRAM_STAGING_8_32 + (32 * 64 + 16) * 4)), 0x11223344u);
    // Marks the area as full without loading a CLUT into every slot.
    Ps2_w->vram_map.cram[3].used = Ps2_w->vram_map.cram[3].capacity;
    pic.clut_slot = 0;
    EXPECT_FALSE(cpVramLoadToCram2(&pic, clut_addr));
    // a picture that is not indexed has no area
    pic.psm = PSMCT32;
    EXPECT_EQ(cpVramGetCramData(&pic), nullptr);
}

TEST_F(VramTest, ClearEXKeepsRecordsZeroAndOneAndTheFirstPages) {
    VramW* a = place_picture(PSMCT32, 64, 64 * 3);   // 6 pages
    VramW* b = place_picture(PSMCT32, 64, 32);       // 1 page: 7 pages in all, map 20 to 26
    VramW* c = place_picture(PSMCT32, 64, 64);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c->index, 2);
    cpVramClearEX();
    // Records 0 and 1 survive with their pages, entries 20 to 26. Record 2 loses its pages from
    // entry 27 on and is the next to be handed out.
    EXPECT_EQ(a->in_use, 1);
    EXPECT_EQ(b->in_use, 1);
    EXPECT_EQ(c->in_use, 0);
    for (int m = 20; m <= 26; m++) EXPECT_EQ(Ps2_w->vram_map.page_map[m], 1) << m;
    EXPECT_EQ(Ps2_w->vram_map.page_map[27], 0);
    EXPECT_EQ(cpPullVramW()->index, 2);
}

TEST_F(VramTest, TexWidthExponent) {
    // The result is the smallest exponent, at least 1, whose power of two reaches n, so 257 needs
    // 9. Above 1024 it falls back to 1.
    struct { s32 n, k; } cases[] = {{1, 1}, {2, 1}, {3, 2}, {256, 8}, {257, 9}, {512, 9}, {1024, 10}, {2048, 1}};
    for (auto& c : cases) EXPECT_EQ(cpGetTexWidth(c.n), c.k) << c.n;
}

// Reads the TRXPOS y and TRXREG height of an image packet.
void packet_rows(u32 pkt, u32* y, u32* h) {
    // TRXPOS is in the fourth quadword of the packet, with the target row from bit 48, and TRXREG
    // in the fifth, with the height from bit 32.
    const u8* p = ee_ptr(pkt);
    *y = u32(ee_ld64(p + 3 * 16) >> 48) & 0x7ff;
    *h = u32(ee_ld64(p + 4 * 16) >> 32) & 0xfff;
}

TEST_F(VramTest, LargePicturesGoOutInChunks) {
    VramW* r = place_picture(PSMCT32, 512, 512);
    ASSERT_NE(r, nullptr);
    // Only the packets are examined and nothing is sent, so the contents at this address do not
    // matter.
    r->pixels = 0x01000000;
    ASSERT_EQ(cpVramLoadTexture(r, 0, 0), 1);
    EXPECT_EQ(r->pkt_count, 3u);
    u32 rows[3][2];
    // Packets of one picture lie 256 bytes apart. The 512 rows are split into 224, 224 and 64.
    for (int k = 0; k < 3; k++) packet_rows(r->first_pkt + 256 * k, &rows[k][0], &rows[k][1]);
    EXPECT_EQ(rows[0][0], 0u);
    EXPECT_EQ(rows[0][1], 224u);
    EXPECT_EQ(rows[1][0], 224u);
    EXPECT_EQ(rows[2][0], 448u);
    EXPECT_EQ(rows[2][1], 64u);
    // 8-bit with its own CLUT: the image, then the CLUT
    VramW* t = cpPullVramW();
    t->psm = PSMT8;
    t->width = t->height = 256;
    t->tbw = 4;
    t->own_clut = 1;
    t->clut_psm = PSMCT32;
    t->clut_width = t->clut_height = 16;
    t->clut_bw = 1;
    ASSERT_TRUE(cpSearchVramSpace(t));
    // Mode 2 sends image and CLUT together, one packet each, which brings the frame's total from 3
    // to 5.
    ASSERT_EQ(cpVramLoadTexture(t, 2, 1), 1);
    EXPECT_EQ(t->pkt_count, 2u);
    EXPECT_EQ(Ps2_w->image_pkt_count[0], 5u);
}

TEST_F(VramTest, WideNonPowerOfTwoPictureUploadsWhole) {
    // 600 x 400 32-bit: 960,000 bytes, three chunks of 2,400-byte rows.
    VramW* r = place_picture(PSMCT32, 600, 400);
    ASSERT_NE(r, nullptr);
    const u32 src = 0x01000000;
    // Each pixel holds its own row and column, so a chunk that lands in the wrong place cannot
    // match by chance.
    for (u32 y = 0; y < 400; y++)
        for (u32 x = 0; x < 600; x++) ee_st32(ee_ptr(src + (y * 600 + x) * 4), (y << 16) | x | 0x80000000u);
    r->pixels = src;
    ASSERT_EQ(cpVramLoadTexture(r, 0, 1), 1);
    EXPECT_EQ(r->pkt_count, 3u);
    send_upload(r);
    int bad = 0;
    for (u32 y = 0; y < 400; y += 7)
        for (u32 x = 0; x < 600; x += 13)
            bad += gs_read_pixel(PSMCT32, u32(r->tbp), u32(r->tbw), x, y) != ((y << 16) | x | 0x80000000u);
    // The last row is compared in full, since it shows whether the final, shorter chunk arrived to
    // its end.
    for (u32 x = 0; x < 600; x++) bad += gs_read_pixel(PSMCT32, u32(r->tbp), u32(r->tbw), x, 399) != ((399u << 16) | x | 0x80000000u);
    EXPECT_EQ(bad, 0);
}

TEST_F(VramTest, MoreThan128ImagePacketsAreRefused) {
    VramW* r = place_picture(PSMCT32, 64, 64);
    r->pixels = 0x01000000;
    // Each call takes one packet, since the picture is small, and leaves one of the 128 free.
    for (int i = 0; i < 127; i++) ASSERT_EQ(cpVramLoadTexture(r, 0, 0), 1) << i;
    EXPECT_EQ(Ps2_w->image_pkt_count[0], 127u);
    r->own_clut = 1;
    r->clut_psm = PSMCT32;
    r->clut_width = r->clut_height = 16;
    EXPECT_EQ(cpVramLoadTexture(r, 2, 0), 0);      // needs two
    EXPECT_EQ(Ps2_w->image_pkt_count[0], 127u);    // nothing taken
    EXPECT_EQ(cpVramLoadTexture(r, 0, 0), 1);      // the last one
    EXPECT_EQ(cpVramLoadTexture(r, 0, 0), 0);
    // An empty pool gives address 0.
    EXPECT_EQ(cpPullImagePkt(1), 0u);
    // the other frame buffer's pool is untouched, and a new frame frees them
    Ps2_w->draw_index = 1;
    EXPECT_EQ(cpVramLoadTexture(r, 0, 0), 1);
    Ps2_w->draw_index = 0;
    // Frees only the packets of the current draw_index, so the one taken for buffer 1 stays
    // counted.
    cpAllFreeImagePkt();
    EXPECT_EQ(Ps2_w->image_pkt_count[0], 0u);
    EXPECT_EQ(Ps2_w->image_pkt_count[1], 1u);
}

TEST_F(VramTest, ZeroAllClearsVram) {
    // One pixel near the end of VRAM and one at its start, to show that the clearing reaches
    // beyond the picture area.
    gs_write_pixel(PSMCT32, 16000, 1, 5, 5, 0xdeadbeef);
    gs_write_pixel(PSMCT32, 0, 10, 3, 3, 0x12345678);
    cpVramZeroAll();
    EXPECT_EQ(gs_read_pixel(PSMCT32, 16000, 1, 5, 5), 0u);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 10, 3, 3), 0u);
}

}  // namespace
