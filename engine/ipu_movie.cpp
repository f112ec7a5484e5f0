/*
 * Plays a looping picture stream into a texture: the IPU decodes each picture to memory and a
 * prebuilt DMA packet uploads it to GS memory. stage_ipu_init checks the header and builds the tag
 * lists once; Stage_ipu_move then decodes and queues one picture every few ticks. Picture and
 * packet buffers come in pairs chosen by the parity of draw_index, and each packet refers to the
 * picture of its own parity. A failure clears active, which stops Stage_ipu_move until a new init.
 */
#include "engine/ipu_movie.h"

#include "engine/system_work.h"
#include "platform/ipu.h"
#include "platform/log.h"

namespace {

// Fields of the 64-byte texture record read here (s16 each).
constexpr u32 kVramWPsm = 4;
constexpr u32 kVramWBaseBlock = 6;
constexpr u32 kVramWTbw = 8;

// DMA tag ids and the VIF and GIF words of the transfer packet.
constexpr u32 kTagRefe = 0u << 28;
constexpr u32 kTagCnt = 1u << 28;
constexpr u32 kTagRef = 3u << 28;
constexpr u32 kTagEnd = 7u << 28;
constexpr u32 kTagIrq = 1u << 31;
constexpr u32 kVifDirect = 0x50000000u;
constexpr u64 kGifAd = 0x0E;           // register descriptor A+D
constexpr u64 kGifEop = u64(1) << 15;
constexpr u64 kGifNreg1 = u64(1) << 60;
constexpr u64 kGifImage = u64(2) << 58;
constexpr u64 kGsBitbltbuf = 0x50, kGsTrxpos = 0x51, kGsTrxreg = 0x52, kGsTrxdir = 0x53, kGsTexflush = 0x3F;

void put(qword& q, u64 lo, u64 hi) {
    q.w[0] = u32(lo);
    q.w[1] = u32(lo >> 32);
    q.w[2] = u32(hi);
    q.w[3] = u32(hi >> 32);
}

void put_tag(qword& q, u32 word0, u32 address, u32 vif0, u32 vif1) {
    q.w[0] = word0;
    q.w[1] = address;
    q.w[2] = vif0;
    q.w[3] = vif1;
}

// A console address as a DMA tag or register takes it: the scratchpad by
// bit 31, main memory with the top four bits cleared.
u32 dma_address(const void* p) {
    u32 a = ee_addr(p);
    if (ee_is_spr(a)) return 0x80000000u | (a & EE_SPR_MASK);
    return a & 0x0FFFFFFFu;
}

u32 macroblocks(const MovieWork* work) { return u32(work->columns) * work->rows; }

// Whether the picture the header describes fits the record: at least one
// macroblock, and no more than the transfer packet (and so the picture area)
// holds.
bool picture_fits(const MovieWork* work) {
    u32 n = macroblocks(work);
    return n >= 1 && n <= kMovieMaxMacroblocks;
}

void movie_off(MovieWork* work, const char* why) {
    work->active = 0;
    kx_log("ipu", "picture stream (%u x %u, %u pictures, %u bytes): %s; the picture is switched off", work->width,
           work->height, work->count, work->size, why);
}

bool ipu_failed() { return (DGET_IPU_CTRL() & IPU_CTRL_ECD) != 0; }

}  // namespace

// Setting current to count makes the first DecodeMovieToMem take its restart branch, which starts
// the IPU and its input DMA. Sizes are cut down to whole macroblocks: 100 pixels give 6.
void cpIPUGetInfo(MovieWork* work) {
    work->width = ee_ld16(work->stream + 8);
    work->height = ee_ld16(work->stream + 10);
    work->count = ee_ld16(work->stream + 12);
    work->current = work->count;
    work->columns = work->width / 16;
    work->rows = work->height / 16;
}

// A tag's count has 16 bits, so a chunk holds at most 0xFFFF quadwords. A size of 0x100010 gives a
// full REF tag, then a REFE tag for the remaining 2 quadwords. The last tag has to be REFE to end
// the chain, even if the tag count cuts the data short.
void setToIPUtags(qword* tags, const void* data, s32 size) {
    u32 address = dma_address(data);
    s64 left = size > 0 ? size : 0;
    for (u32 n = 0; n < kMovieTagCount; n++) {
        u32 chunk = left > 0xFFFF0 ? 0xFFFF0u : u32(left);
        bool last = left <= 0xFFFF0 || n == kMovieTagCount - 1;
        put_tag(tags[n], ((chunk + 15) / 16) | (last ? kTagRefe : kTagRef), address, 0, 0);
        if (last) return;
        address += chunk;
        left -= chunk;
    }
}

// The format and the 16 x 16 size are sent once; each macroblock then adds six quadwords that set
// its position, start the transfer and refer to its 64 quadwords of pixels. With 11 columns,
// macroblock 12 goes to (16, 16). Only addresses are stored, so the packet stays valid while new
// pictures are decoded into the same buffer.
void setLoadImageTags(MovieWork* work, const VramW* texture, s32 parity) {
    u32 n = macroblocks(work);
    if (n == 0 || n > kMovieMaxMacroblocks) return;   // would not fit the packet area
    const u8* t = reinterpret_cast<const u8*>(texture);
    u64 psm = ee_ld16(t + kVramWPsm) & 0x3F, tbp = ee_ld16(t + kVramWBaseBlock) & 0x3FFF,
        tbw = ee_ld16(t + kVramWTbw) & 0x3F;
    qword* p = work->packet[parity & 1];
    const qword* picture = work->picture[parity & 1];

    put_tag(*p++, kTagCnt | 3, 0, 0, kVifDirect | 3);
    put(*p++, 2 | kGifNreg1, kGifAd);
    put(*p++, (tbp << 32) | (tbw << 48) | (psm << 56), kGsBitbltbuf);
    put(*p++, 16 | (u64(16) << 32), kGsTrxreg);
    u32 mb = 0;
    for (u32 row = 0; row < work->rows; row++) {
        for (u32 col = 0; col < work->columns; col++, mb++) {
            put_tag(*p++, kTagCnt | 4, 0, 0, kVifDirect | 4);
            put(*p++, 2 | kGifNreg1, kGifAd);
            put(*p++, (u64(16 * col) << 32) | (u64(16 * row) << 48), kGsTrxpos);
            put(*p++, 0, kGsTrxdir);
            put(*p++, 64 | kGifImage | (mb + 1 == n ? kGifEop : 0), 0);
            put_tag(*p++, kTagRef | 64, dma_address(picture + 64 * mb), 0, kVifDirect | 64);
        }
    }
    put_tag(*p++, kTagEnd | kTagIrq | 2, 0, 0, kVifDirect | 2);
    put(*p++, 1 | kGifEop | kGifNreg1, kGifAd);
    put(*p++, 0, kGsTexflush);
}

void cpIpuSync() { sceIpuSync(0, 0); }

// QWC is zeroed so that the channel begins by fetching a tag. CHCR comes last because writing it
// starts the transfer.
void setDMAtoIPU(const qword* tags) {
    DPUT_D4_TADR(dma_address(tags));
    DPUT_D4_QWC(0);
    DPUT_D4_CHCR(0x105);
}

void setDMAfromIPU(void* destination, s32 macroblocks) {
    DPUT_D3_MADR(dma_address(destination));
    DPUT_D3_QWC(u32(macroblocks) * 64);
    DPUT_D3_CHCR(0x100);
}

// The first FDEC skips nothing and only shows the next 32 bits, whose top byte is the options
// byte. The second steps over that byte, so IDEC starts on the picture data.
u8 getFlags() {
    DPUT_IPU_CMD(IPU_CMD_FDEC | 0);
    cpIpuSync();
    u8 flags = u8(DGET_IPU_CMD() >> 24);
    DPUT_IPU_CMD(IPU_CMD_FDEC | 8);
    cpIpuSync();
    return flags;
}

void DecodeMovieToMem(MovieWork* work) {
    // A header that does not fit the record, or a stream without pictures, is
    // never decoded.
    if (work->count == 0 || !picture_fits(work)) {
        movie_off(work, "the header does not describe a picture that fits");
        return;
    }
    u32 parity = Ps2_system_work().draw_index & 1;
    qword* out = work->picture[parity];
    u32 next = u32(work->current) + 1;
    // With count 3, current starts at 3, so next is 4 and the stream restarts at picture 0; after
    // picture 2 it restarts again. Re-initialising drops leftover input before the tags are sent
    // anew.
    if (next >= work->count) {
        sceIpuInit();
        cpIpuSync();
        setDMAtoIPU(work->tags);
        DPUT_IPU_CTRL(0);
        next = 0;
    }
    work->current = u16(next);
    // The output channel must run before IDEC, or the decoder would fill its small FIFO and the
    // sync would not finish.
    setDMAfromIPU(out, s32(macroblocks(work)));
    u8 flags = getFlags();
    if (ipu_failed()) {
        movie_off(work, "the stream ends before a picture's options byte");
        return;
    }
    // Bit 2 of the options goes to bit 24 of IDEC instead of the control register: flags 0x86
    // write 0x820000 here and set that bit in the command.
    DPUT_IPU_CTRL(u32(flags & ~4u) << 16);
    DPUT_IPU_CMD(IPU_CMD_IDEC | (u32((flags >> 2) & 1) << 24));
    cpIpuSync();
    if (ipu_failed()) {
        movie_off(work, kx_ipu_last_error());
        return;
    }
    // Steps 32 bits past the picture so that the next getFlags reads an options byte.
    DPUT_IPU_CMD(IPU_CMD_FDEC | 32);
    cpIpuSync();
    if (ipu_failed()) movie_off(work, "the stream ends right after a picture");
}

// Must run under the same draw_index as DecodeMovieToMem, or it would upload the other buffer.
void LoadMovieToVram(MovieWork* work) {
    u32 parity = Ps2_system_work().draw_index & 1;
    cpDmaAddQueue(0x30000000u | (dma_address(work->packet[parity]) & 0x0FFFFFFFu), 1);
}

void stage_ipu_init(MovieWork* work, const VramW* texture) {
    if (work->size == 0 || work->size > kMovieMaxStream) {
        work->active = 0;
        return;
    }
    if (work->size < 16 || !texture) {
        movie_off(work, work->size < 16 ? "the stream is shorter than its header" : "the stage has no picture texture");
        return;
    }
    work->active = 1;
    work->tick = 0;
    work->ticks_per_picture = 4;
    cpIPUGetInfo(work);
    if (work->count == 0) {
        movie_off(work, "the stream holds no pictures");
        return;
    }
    if (!picture_fits(work)) {
        movie_off(work, "the picture is not between 1 and 84 macroblocks");
        return;
    }
    // The tags skip the 16-byte header. cpIPUGetInfo has to come first, because the upload packets
    // are laid out from its columns and rows.
    setToIPUtags(work->tags, work->stream + 16, s32(work->size - 16));
    setLoadImageTags(work, texture, 0);
    setLoadImageTags(work, texture, 1);
}

// With 4 ticks per picture, the fourth call decodes the first one. active is tested again after
// decoding, so a picture that failed is not uploaded.
void Stage_ipu_move(MovieWork* work) {
    if (work->active != 1) return;
    work->tick++;
    if (work->tick >= work->ticks_per_picture) {
        DecodeMovieToMem(work);
        if (work->active == 1) LoadMovieToVram(work);
        work->tick = 0;
    }
}
