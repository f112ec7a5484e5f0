/*
 * Brings in the boot pictures and publishes them as texture words, where 0 means no picture. The
 * licensee and sync test loaders read, check and upload in one call, while Loading_load only
 * places its picture in memory.
 */
#include "services/boot_loaders.h"

#include "engine/game_task.h"
#include "engine/tim2.h"
#include "platform/adxf.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/load_map.h"

namespace {

// A file that would run past its load region ends the run, as damaged data.
void check_fits(s32 file_no, u32 dst, u64 bytes) {
    // The end address is exclusive, and the sum is made in 64 bits so that it cannot wrap.
    const u32 end = load_region_end(dst);
    if (u64(dst) + bytes > end)
        archive_fail(file_no, "%llu bytes at 0x%08x overrun the load region ending at 0x%08x",
                     static_cast<unsigned long long>(bytes), dst, end);
}

u64 file_bytes(s32 file_no) {
    s32 sectors = 0;
    ADXF h = archive_open(file_no, &sectors);
    ADXF_Close(h);
    return u64(u32(sectors)) * kSectorBytes;
}

u32 texture_word(const VramW* r) { return r ? ee_addr(r) : 0; }

}  // namespace

void Licensee_load() {
    check_fits(kLicenseeFile, kLicenseeAt, file_bytes(kLicenseeFile));
    cpFileLoad(kLicenseeFile, kLicenseeAt);
    // Cleared before the pack is examined, so a refused pack leaves both words at 0.
    Licensee_texture[0] = Licensee_texture[1] = 0;
    const s32 count = tim2_pack_count(kLicenseeAt);
    // The limit protects both table and Licensee_texture, which are sized for two pictures.
    if (count < 0 || count > 2) {
        kx_log("loader", "licensee pack (file %d) refused: %d pictures where at most 2 are taken", kLicenseeFile,
               count);
        return;
    }
    VramW* table[2 * kTim2MaxLevels] = {};
    Tim2PackInfo info{};
    if (!cpTim2PackLoad(kLicenseeAt, table, &info))
        kx_log("loader", "licensee pack (file %d): a picture was refused", kLicenseeFile);
    // Each picture takes one table slot per level: with 3 levels the pictures start at slots 0 and
    // 3. A level count of 0 is raised to 1, or both would read slot 0.
    const s32 levels = info.levels > 0 ? info.levels : 1;
    for (s32 i = 0; i < count; i++) Licensee_texture[i] = texture_word(table[i * levels]);
}

void SyncTestTexLoad() {
    const s32 size = cpMeltFileLoad(kSyncTestFile, kSyncTestAt);
    check_fits(kSyncTestFile, kSyncTestAt, u64(u32(size)));
    const VramW* r = cpTim2Load(kSyncTestAt, 1, 0);
    if (!r) kx_log("loader", "50/60 Hz test picture (file %d) refused", kSyncTestFile);
    TvSyncTest_texture = texture_word(r);
}

void Loading_load(s32 n) {
    // For example, n = 0x82 reads file 70 at once, while n = 2 queues the same file and needs
    // later BgLoad calls.
    const s32 file_no = kLoadingFileBase + (n & 0x7f);
    if (n & 0x80) {
        const s32 size = cpMeltFileLoad(file_no, kLoadingAt);
        check_fits(file_no, kLoadingAt, u64(u32(size)));
    } else {
        BgMeltFileLoad(file_no, kLoadingAt);
    }
}
