// VRAM texture records, the page allocator, the shared CLUT areas and the
// image packets of texture uploads.
#include "engine/vram.h"

#include <cstring>

#include "engine/system_work.h"
#include "engine/tim2.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/log.h"
#include "platform/memory.h"

namespace {

// Block number, inside its page, of the top-left block of slot s (by s mod
// slots per page), in the page arrangement of the area's colour format.
constexpr u8 clut_4_16_tbl[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12, 14, 5,  7,  13, 15,
                                  16, 18, 24, 26, 17, 19, 25, 27, 20, 22, 28, 30, 21, 23, 29, 31};
// Slots of this kind are one 8 by 8 block wide and run eight to a row, so slot 9 sits at x 8, y 8
// of the page, which is block 3. The positions must match the ones cpVramLoadToCram writes to.
constexpr u8 clut_4_32_tbl[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                                  8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
// A slot here is 16 by 16 pixels and covers two 16 by 8 blocks, one above the other; the entry
// names the upper one.
constexpr u8 clut_8_16_tbl[16] = {0, 2, 8, 10, 4, 6, 12, 14, 16, 18, 24, 26, 20, 22, 28, 30};
// A slot covers a square of four 8 by 8 blocks, so the entries are multiples of 4: slot 1 starts
// at block 4 because slot 0 fills blocks 0 to 3.
constexpr u8 clut_8_32_tbl[8] = {0, 4, 16, 20, 8, 12, 24, 28};

struct CramKind {
    s32 round;          // capacity rounded up to a multiple of this
    s32 height_unit;    // area height per `round` slots
    s32 per_page;       // slots per VRAM page
    const u8* blocks;   // block of a slot within its page
    s32 colours;        // colours per row of a slot
    s32 rows;           // rows of a slot
};
// Indexed by mode * 2 + area: mode is 0 for 4-bit and 1 for 8-bit textures, area is 0 for 16-bit
// and 1 for 32-bit colours. Every area is 64 pixels wide, so only the height grows with the
// capacity.
constexpr CramKind cram_kind[4] = {
    {32, 64, 32, clut_4_16_tbl, 8, 2},
    {32, 32, 32, clut_4_32_tbl, 8, 2},
    {16, 64, 16, clut_8_16_tbl, 16, 16},
    {8, 32, 8, clut_8_32_tbl, 16, 16},
};

// Block number that caps the page search in addition to tex().high_bound. It lives outside the
// system work, so cpVramClear and cpVramInit leave it as it is.
s32 vram_top_reserved = kVramHighBound;

VramMapArea& vmap() { return Ps2_system_work().vram_map; }
TexState& tex() { return Ps2_system_work().tex_state; }

// True when the CLUT takes pages of its own instead of a slot in a shared area. The search and the
// page marking both ask this, so the fields it reads must not change while the pages are held, or
// the CLUT pages would be marked and released differently.
bool has_own_clut_pages(const VramW* r) { return r->mip_level == 0 && r->clut_psm >= 0 && r->own_clut == 1; }

void mark_pages(const VramW* r, u8 value) {
    auto mark = [&](s32 block, s32 count) {
        // The map counts pages from kVramAreaBlock, 32 blocks to a page. Pages outside the map are
        // skipped, so a record placed elsewhere cannot write past it.
        s32 first = (block - kVramAreaBlock) / 32;
        for (s32 i = 0; i < count; i++) {
            s32 m = first + i;
            if (m >= 0 && m < kVramPages) vmap().page_map[m] = value;
        }
    };
    mark(r->tbp, r->pages);
    if (has_own_clut_pages(r)) mark(r->cbp, r->clut_pages);
}

s32 clut_kind_of(const VramW* r) {
    s32 mode = r->psm == PSMT8 ? 1 : r->psm == PSMT4 ? 0 : -1;
    if (mode < 0) return -1;
    // Any CLUT format other than PSMCT16 counts as 32-bit here, while cpVramGetCramData accepts
    // only the two exact formats.
    return mode * 2 + (r->clut_psm == PSMCT16 ? 0 : 1);
}

}  // namespace

// Bytes of one row in main memory. An odd PSMT4 width rounds up to a whole byte, and an unknown
// format gives 0, which image_cut reports as not uploadable.
s32 vram_row_bytes(s32 psm, s32 width) {
    switch (psm) {
        case PSMCT32: return width * 4;
        case PSMCT24: return width * 3;
        case PSMCT16: return width * 2;
        case PSMT8: return width;
        case PSMT4: return (width + 1) / 2;
        default: return 0;
    }
}

// ---- records and space -------------------------------------------------------------

void cpVramClear() {
    std::memset(Ps2_system_work().vram_w, 0, sizeof(Ps2_system_work().vram_w));
    std::memset(&Ps2_system_work().vram_map, 0, sizeof(Ps2_system_work().vram_map));
    std::memset(Ps2_system_work().image_pkt, 0, sizeof(Ps2_system_work().image_pkt));
    std::memset(Ps2_system_work().image_pkt_used, 0, sizeof(Ps2_system_work().image_pkt_used));
    std::memset(Ps2_system_work().image_pkt_count, 0, sizeof(Ps2_system_work().image_pkt_count));
    std::memset(&Ps2_system_work().tex_state, 0, sizeof(Ps2_system_work().tex_state));
}

void cpVramInit() {
    // The clear has to come first because it zeroes tex_state, which holds the two bounds. With
    // both at 0 cpSearchVramSpace finds no room.
    cpVramClear();
    tex().low_bound = kVramLowBound;
    tex().high_bound = kVramHighBound;
}

void cpVramClearEX() {
    // Keeps the first 27 pages of the map, records 0 and 1 and the CLUT area table. When
    // cpVramGetCramAll runs straight after cpVramInit, its two areas occupy just those two
    // records.
    std::memset(vmap().page_map + 27, 0, kVramPages - 27);
    std::memset(&Ps2_system_work().vram_w[2], 0, sizeof(VramW) * 254);
}

void cpVramZeroAll() {
    // One strip of 1024 by 64 pixels at 4 bytes each; sixteen strips cover the 4 MB of VRAM.
    constexpr u32 kBytes = 256 * 1024;
    std::memset(ee_ptr(EE_VRAM_ZERO_BUFFER), 0, kBytes);
    GsLoadImage transfer;
    for (s32 y = 0; y < 1024; y += 64) {
        sceGsSetDefLoadImage(&transfer, 0, 16, PSMCT32, 0, short(y), 1024, 64);
        // Writes the data cache back so that the DMA reads the zeros and the transfer packet from
        // main memory.
        FlushCache(0);
        sceGsExecLoadImage(&transfer, EE_VRAM_ZERO_BUFFER);
        // Waits for the transfer to end before the next pass rewrites the same packet on the
        // stack.
        sceGsSyncPath(0, 0);
    }
}

VramW* cpPullVramW() {
    // Takes the lowest free record and sets only these two fields. The rest are expected to be
    // zero, as cpPushVramW and cpVramClear leave them.
    for (s32 i = 0; i < 256; i++) {
        VramW* r = &Ps2_system_work().vram_w[i];
        if (r->in_use == 0) {
            r->in_use = 1;
            r->index = s16(i);
            return r;
        }
    }
    return nullptr;
}

void cpPushVramW(VramW* record) {
    if (!record) return;
    // The pages must be released before the wipe, since mark_pages finds them through tbp, cbp and
    // the page counts of the record.
    if (record->pages_taken) cpFreeVramSpace(record);
    std::memset(record, 0, sizeof(VramW));
}

s32 cpVramCalcPageSize(s32 psm, s32 width, s32 height) {
    // Page size in pixels for the format, each side rounded up to whole pages: a PSMT8 picture of
    // 256 by 100 takes 2 * 2 = 4 pages. An empty picture takes none.
    s32 pw, ph;
    switch (psm) {
        case PSMCT32: case PSMCT24: pw = 64; ph = 32; break;
        case PSMCT16: pw = 64; ph = 64; break;
        case PSMT8: pw = 128; ph = 64; break;
        case PSMT4: pw = 128; ph = 128; break;
        default: pw = 64; ph = 32; break;
    }
    if (width <= 0 || height <= 0) return 0;
    return ((width + pw - 1) / pw) * ((height + ph - 1) / ph);
}

void cpVramReserveTop(s32 block) {
    vram_top_reserved = block < kVramLowBound ? kVramLowBound : block > kVramHighBound ? kVramHighBound : block;
}
s32 cpVramReservedTop() { return vram_top_reserved; }

s32 cpSearchVramSpace(VramW* record) {
    // First-fit search for one unbroken run that holds the pixels and, where the record has its
    // own, the CLUT. It only fills in the record; until cpGetVramSpace marks the pages, another
    // search can return the same run.
    record->pages = s16(cpVramCalcPageSize(record->psm, record->width, record->height));
    s32 clut_pages = 0;
    if (has_own_clut_pages(record))
        clut_pages = cpVramCalcPageSize(record->clut_psm, record->clut_width, record->clut_height);
    record->clut_pages = s16(clut_pages);
    const s32 need = record->pages + clut_pages;
    s32 high = tex().high_bound < vram_top_reserved ? tex().high_bound : vram_top_reserved;
    const s32 lo_page = tex().low_bound / 32, hi_page = high / 32;
    // A start below the mapped area would give a negative index into page_map.
    if (need <= 0 || lo_page < kVramAreaBlock / 32) return 0;
    s32 p = lo_page;
    while (p + need <= hi_page) {
        s32 taken = -1;
        for (s32 i = 0; i < need; i++) {
            if (vmap().page_map[p + i - kVramAreaBlock / 32]) {
                taken = p + i;
                break;
            }
        }
        if (taken < 0) {
            // Base pointers count blocks, hence 32 per page. The CLUT starts on the page after the
            // last pixel page.
            record->tbp = s16(32 * p);
            if (record->own_clut == 1 && clut_pages) record->cbp = s16(32 * (p + record->pages));
            return 1;
        }
        p = taken + 1;   // the run cannot start at or before a taken page
    }
    return 0;
}

void cpGetVramSpace(VramW* record) {
    // Relies on the tbp, cbp and page counts left by a successful cpSearchVramSpace. The flag
    // tells cpPushVramW that there are pages to give back.
    record->pages_taken = 1;
    mark_pages(record, 1);
}

void cpFreeVramSpace(VramW* record) { mark_pages(record, 0); }

s32 cpGetTexWidth(s32 n) {
    // Smallest power of two exponent that covers n: 256 gives 8 and 257 gives 9. Sizes above 1024
    // fall through to 1.
    for (s32 k = 1; k <= 10; k++)
        if ((1 << k) >= n) return k;
    return 1;
}

// Fills a record from one TIM2 picture without placing it.
static s32 make_vram_data(u32 file, VramW* r) {
    Tim2Info info;
    if (!cpTim2GetInfo(file, &info)) return 0;
    r->psm = info.psm;
    r->tbw = info.tbw;
    r->width = info.width;
    r->height = info.height;
    r->pixels = info.image;
    r->pages = s16(cpVramCalcPageSize(info.psm, info.width, info.height));
    r->tbp = 0;
    // All ones means the picture has no CLUT, which the record expresses as clut_psm -1. own_clut
    // is not set here; where the CLUT goes is left to the caller.
    if (info.clut != 0xffffffffu) {
        r->clut_psm = info.clut_psm;
        r->clut_bw = info.clut_bw;
        r->clut_width = info.clut_width;
        r->clut_height = info.clut_height;
        r->clut_data = info.clut;
        r->clut_pages = s16(cpVramCalcPageSize(info.clut_psm, info.clut_width, info.clut_height));
        r->cbp = 0;
    } else {
        r->clut_psm = -1;
    }
    return 1;
}

s32 cpMakeVramData(u32 pack, VramW** records) {
    s32 count = tim2_pack_count(pack);
    if (count < 0) return 0;
    for (s32 i = 0; i < count; i++) {
        u32 file = tim2_pack_entry(pack, i);
        if (!file || !records[i]) return 0;
        if (!make_vram_data(file, records[i])) return 0;
        // Any value but 0 keeps cpPullVramW from handing the record out, and -1 sets it apart from
        // the 1 of a pulled record. On failure the records before the failing one stay filled.
        records[i]->in_use = -1;
        records[i]->index = s16(i);
    }
    return 1;
}

s32 cpMakeVramData3(u32 file, VramW* record, s32 block) {
    if (!make_vram_data(file, record)) return 0;
    record->in_use = -1;
    record->index = -1;
    // The position is the caller's choice and no pages are marked. The CLUT follows the pixels:
    // 256 by 256 in PSMT8 is 8 pages, so cbp is block + 256.
    record->tbp = s16(block);
    if (record->clut_psm >= 0) {
        record->own_clut = 1;
        record->clut_slot = 0;
        record->clut_pages = 1;
        record->cbp = s16(block + 32 * record->pages);
    }
    return 1;
}

s32 vram_place_picture(u32 file, VramW* record, s32 index, s32 block) {
    // Built in a local copy so that a failure leaves the caller's record untouched. The result is
    // the first block after the picture, ready as the start of the next one: from block 8192, one
    // pixel page and one CLUT page give 8256.
    VramW r{};
    if (!file || !make_vram_data(file, &r)) return -1;
    r.in_use = -1;
    r.index = s16(index);
    r.tbp = s16(block);
    block += 32 * r.pages;
    if (r.clut_psm >= 0) {
        r.own_clut = 1;
        r.cbp = s16(block);
        block += 32 * r.clut_pages;
    }
    *record = r;
    return block;
}

s32 cpMakeVramData2(u32 pack, VramW* record, s32 n) {
    s32 count = tim2_pack_count(pack);
    if (n < 0 || n >= count) return 0;
    u32 file = tim2_pack_entry(pack, n);
    if (!file) return 0;
    return cpMakeVramData3(file, record, kVramAreaBlock);
}

// ---- CLUT areas ----------------------------------------------------------------

s32 cpVramGetCramArea(s32 mode, s32 area, s32 count, u32 staging) {
    const s32 kind = (mode & 1) * 2 + (area & 1);
    const CramKind& k = cram_kind[kind];
    if (count <= 0) return 0;
    // Rounds up to whole units: 20 slots of the 8-bit, 32-bit-colour kind become 24, and the area
    // is then 24 / 8 * 32 = 96 rows high.
    const s32 capacity = (count + k.round - 1) / k.round * k.round;
    VramW* r = cpPullVramW();
    if (!r) return 0;
    r->psm = s16(area ? PSMCT32 : PSMCT16);
    r->tbw = 1;
    r->width = 64;
    r->height = s16(capacity / k.round * k.height_unit);
    // The area is a plain picture without a CLUT, so the search reserves pages for its pixels
    // alone.
    r->clut_psm = -1;
    if (!cpSearchVramSpace(r)) {
        cpPushVramW(r);
        return 0;
    }
    cpGetVramSpace(r);
    CramArea& e = vmap().cram[kind];
    e.record = ee_addr(r);
    e.used = 0;
    e.capacity = u16(capacity);
    // Main memory image of the area. cpVramLoadToCram writes palettes into it and
    // cpVramLoadTexture later sends it as ordinary pixels.
    r->pixels = staging;
    return 1;
}

void cpVramGetCramAll() {
    cpVramGetCramArea(1, 0, 32, EE_CRAM_STAGING_8_16);
    cpVramGetCramArea(1, 1, 32, EE_CRAM_STAGING_8_32);
}

void cpVramGetCramAllFmode() {
    cpVramGetCramArea(1, 0, 32, EE_CRAM_STAGING_8_16);
    // 48 slots make this area 192 rows high, 6 pages instead of the 4 that 32 slots need.
    cpVramGetCramArea(1, 1, 48, EE_CRAM_STAGING_8_32);
}

s32 cpVramLoadToCram(s32 mode, s32 area, s32 slot, u32 clut) {
    const s32 kind = (mode & 1) * 2 + (area & 1);
    const CramArea& e = vmap().cram[kind];
    if (!e.record || slot < 0 || slot >= e.capacity) return 0;
    const VramW* a = ee_as<VramW>(e.record);
    const CramKind& k = cram_kind[kind];
    // Only the staging image is changed here; the GS sees the palette after the area is uploaded.
    // For an 8-bit, 32-bit-colour slot 5, row and col are both 16, so the first byte is at (16 *
    // 64 + 16) * 4 = 4160.
    const s32 px = area ? 4 : 2;
    s32 row, col;
    if (kind == 0) { row = 8 * (slot / 4); col = 16 * (slot % 4); }
    else if (kind == 1) { row = 8 * (slot / 8); col = 8 * (slot % 8); }
    else { row = 16 * (slot / 4); col = 16 * (slot % 4); }
    for (s32 y = 0; y < k.rows; y++) {
        u8* dst = ee_ptr(a->pixels + u32(((row + y) * 64 + col) * px));
        const u8* src = ee_ptr(clut + u32(y * k.colours * px));
        std::memmove(dst, src, size_t(k.colours * px));
    }
    return 1;
}

s32 cpVramLoadToCram2(VramW* record, u32 clut) {
    const s32 kind = clut_kind_of(record);
    if (kind < 0) return 0;
    CramArea& e = vmap().cram[kind];
    s32 slot;
    // Bit 15 marks a slot chosen beforehand: the palette is written there and the bit is cleared.
    // Otherwise the next unused slot is taken, and the record remembers it for
    // cpVramGetCramBlock2.
    if (record->clut_slot & 0x8000) {
        slot = record->clut_slot & 0x7fff;
        record->clut_slot = u16(slot);
    } else {
        if (e.used >= e.capacity) return 0;
        slot = e.used++;
        record->clut_slot = u16(slot);
    }
    return cpVramLoadToCram(kind >> 1, kind & 1, slot, clut);
}

void cpCramLoadToVramAll() {
    // Sends the two 8-bit areas, the ones cpVramGetCramAll sets up, and passes over a kind that
    // has no area.
    for (s32 kind = 2; kind < 4; kind++)
        if (VramW* a = cpVramGetCramData2(kind)) cpVramLoadTexture(a, 0, 0);
}

VramW* cpVramGetCramData2(s32 kind) {
    if (kind < 0 || kind > 3) return nullptr;
    u32 a = vmap().cram[kind].record;
    return a ? ee_as<VramW>(a) : nullptr;
}

VramW* cpVramGetCramData(const VramW* record) {
    s32 mode = record->psm == PSMT4 ? 0 : record->psm == PSMT8 ? 1 : -1;
    s32 area = record->clut_psm == PSMCT16 ? 0 : record->clut_psm == PSMCT32 ? 1 : -1;
    if (mode < 0 || area < 0) return nullptr;
    return cpVramGetCramData2(mode * 2 + area);
}

s32 cpVramGetCramBlock(s32 mode, s32 area, s32 slot) {
    const s32 kind = (mode & 1) * 2 + (area & 1);
    const VramW* a = cpVramGetCramData2(kind);
    if (!a || slot < 0) return 0;
    const CramKind& k = cram_kind[kind];
    // Slots fill the area page by page: with 8 slots per page, slot 10 is entry 2 of the second
    // page, so the result is tbp + 32 + 16.
    return a->tbp + 32 * (slot / k.per_page) + k.blocks[slot % k.per_page];
}

s32 cpVramGetCramBlock2(const VramW* record) {
    return cpVramGetCramBlock(record->psm == PSMT4 ? 0 : 1, record->clut_psm == PSMCT16 ? 0 : 1,
                              record->clut_slot & 0x7fff);
}

// ---- uploads and packets ----------------------------------------------------------

s32 cpVramGetBnum(s32 width, s32 height, s32 psm) {
    switch (psm) {
        case PSMCT32: return width * height * 4;
        case PSMCT24: return width * height * 3;
        case PSMCT16: return width * height * 2;
        case PSMT8: return width * height;
        case PSMT4: return width * height / 2;
        default: return 0;
    }
}

u32 cpPullImagePkt(s32 n) {
    // Two pools alternate with the parity of draw_index, so building one frame does not overwrite
    // the packets of the frame before.
    const u32 pool = Ps2_system_work().draw_index & 1;
    u32& count = Ps2_system_work().image_pkt_count[pool];
    // n is only a test that this many packets are left; each call still takes a single one.
    if (n < 0 || count + u32(n) > u32(kImagePktPerFrame) || count >= u32(kImagePktPerFrame)) return 0;
    const u32 i = count++;
    Ps2_system_work().image_pkt_used[pool][i] = 1;
    return ee_addr(&Ps2_system_work().image_pkt[pool][i]);
}

void cpAllFreeImagePkt() {
    const u32 pool = Ps2_system_work().draw_index & 1;
    std::memset(Ps2_system_work().image_pkt_used[pool], 0, kImagePktPerFrame);
    Ps2_system_work().image_pkt_count[pool] = 0;
}

namespace {

// How a picture is cut into chunks: rows per chunk and the chunk count. Every
// chunk but the last carries the same whole rows, its data a whole number of
// quadwords, and the source advances by exactly the rows sent, so a width that
// is not a power of two comes out whole too.
struct ImageCut {
    s32 rows_per_chunk;
    s32 chunks;
};
ImageCut image_cut(const VramW* r) {
    const s32 height = r->height;
    const s64 row_bytes = vram_row_bytes(r->psm, r->width);
    const s64 bytes = s64(row_bytes) * height;
    if (row_bytes <= 0 || height <= 0) return {0, 0};
    // A picture that fits goes out whole, without the rounding of rows below.
    if (bytes <= s64(kUploadChunk)) return {height, 1};
    s32 rows = s32(kUploadChunk / row_bytes);
    // whole quadwords per chunk: rows a multiple of 16 / gcd(row bytes, 16)
    s32 g = 16;
    while (row_bytes % g) g >>= 1;
    // With 24 bytes per row g ends at 8 and m is 2, as two rows make 48 bytes or three quadwords.
    // Rounding rows down to a multiple of m keeps the chunk within the limit; if nothing is left,
    // the picture is refused.
    const s32 m = 16 / g;
    rows -= rows % m;
    if (rows <= 0) return {0, 0};
    // The division rounds up and the last chunk takes the remainder: 100 rows at 48 per chunk make
    // chunks of 48, 48 and 4.
    return {rows, (height + rows - 1) / rows};
}

}  // namespace

s32 cpVramLoadTexture(VramW* record, s32 mode, s32 direct) {
    // Mode 0 sends the pixels, 1 the CLUT alone and 2 both. Any other mode counts as success with
    // nothing queued.
    if (mode < 0 || mode > 2) return 1;
    record->status = 0;
    record->upload_mode = u32(mode);
    const ImageCut cut = mode == 1 ? ImageCut{0, 0} : image_cut(record);
    if (mode != 1 && cut.chunks == 0) {
        kx_log("vram", "picture %dx%d of format %d cannot be uploaded", record->width, record->height, record->psm);
        return 0;
    }
    const s32 total = cut.chunks + (mode != 0 ? 1 : 0);
    u32 pkt[kImagePktPerFrame];
    if (total > kImagePktPerFrame) return 0;
    for (s32 i = 0; i < total; i++) {
        // The first pull asks for the full number, so a shortage shows before any packet is taken.
        // All are pulled before any is built because each packet needs the address of the next.
        pkt[i] = cpPullImagePkt(i == 0 ? total : 0);
        if (!pkt[i]) {
            if (i == 0) kx_log("vram", "image packets of this frame exhausted (%d more asked)", total);
            return 0;
        }
    }
    const s32 row_bytes = vram_row_bytes(record->psm, record->width);
    for (s32 k = 0; k < cut.chunks; k++) {
        const s32 y = k * cut.rows_per_chunk;
        const s32 rows = record->height - y < cut.rows_per_chunk ? record->height - y : cut.rows_per_chunk;
        const u32 data = record->pixels + u32(y) * u32(row_bytes);
        // The last pixel chunk links to the CLUT packet when there is one, and otherwise ends the
        // chain with 0.
        const u32 next = k + 1 < total ? pkt[k + 1] : 0;
        cpDmaMakeImagePacket(pkt[k], next, data, record->tbp, record->tbw, record->psm, 0, y, record->width, rows);
    }
    if (mode != 0)
        cpDmaMakeImagePacket(pkt[total - 1], 0, record->clut_data, record->cbp, record->clut_bw, record->clut_psm,
                             0, 0, record->clut_width, record->clut_height);
    // Set before queueing, because the non-direct entry carries only the record's address.
    record->first_pkt = pkt[0];
    record->pkt_count = u32(total);
    // The top four bits tell the queue what the low 28 address: 3 for the packet chain itself, 1
    // for the record, which then has to stay in place until the queue has read it.
    const u32 entry = direct ? (3u << 28) | (pkt[0] & 0x0fffffffu) : (1u << 28) | (ee_addr(record) & 0x0fffffffu);
    if (cpDmaAddQueue(entry, 1) < 0) return 0;
    return 1;
}
