#include "services/sound_driver.h"

#include "platform/snddrv.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "services/load_map.h"

SdrQueEntry sndque_tbl[kSdrQueSize];
u32 sque_w_idx;
u32 sque_r_idx;
u32 sbuff_idx;
SifRpcClientData ClientData;
SifRpcClientData GetStClientData;
int SmId_send = -1;
int SmId_get = -1;
u8 flag_1st;
QsbEntry qsb2[kQsbBanks][kQsbSounds];
const s32 SND_PanTbl[16] = {20, 28, 36, 42, 48, 54, 59, 64, 64, 69, 74, 80, 86, 92, 100, 108};

u8* sbuff() { return ee_ptr(EE_SDR_SBUFF); }
u8* getbuff() { return ee_ptr(EE_SDR_GETBUFF); }

namespace {

constexpr int kBindAttempts = 1024;
constexpr u32 kQueryUpload = 0x8000000Cu;

void* sema_param(int id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

int create_sema() {
    SemaParam p{};
    p.max_count = 1;
    p.init_count = 1;
    p.count = 1;
    return CreateSema(&p);
}

// Appends the first n bytes of the command word, command byte first.
void makebuff(const SdrQueEntry& e, int n) {
    u8* b = sbuff();
    u32 w = u32(e.command);
    for (int i = 0; i < n; i++) b[sbuff_idx++] = u8(w >> (24 - 8 * i));
}

// The word's bytes, then up to four extra bytes.
void makebuff8(const SdrQueEntry& e, int n, const u8* extra, int extra_n) {
    makebuff(e, n);
    u8* b = sbuff();
    for (int i = 0; i < extra_n; i++) b[sbuff_idx++] = extra[i];
}

// The request layout: word, then the parameters its bits 0-2 announce.
void makebuff_tq(const SdrQueEntry& e) {
    makebuff(e, 4);
    u8* b = sbuff();
    u32 cmd = u32(e.command) >> 24;
    if (cmd & 1) b[sbuff_idx++] = e.req.p1;
    if (cmd & 2) b[sbuff_idx++] = e.req.p2;
    if (cmd & 4) {
        b[sbuff_idx++] = u8(e.req.p3 >> 8);
        b[sbuff_idx++] = u8(e.req.p3);
    }
}

void makebuff_vmix(const SdrQueEntry& e) {
    u8 x[3] = {u8(e.dma >> 16), u8(e.dma >> 8), u8(e.dma)};
    makebuff8(e, 4, x, 3);
}

// The head of an upload: no end byte, the three blocks follow.
void makebuff_ext(const SdrQueEntry& e) { makebuff(e, 3); }

void makebuff_dma(const SdrQueEntry& e) {
    u8* b = sbuff();
    for (int i = 0; i < 4; i++) b[sbuff_idx++] = u8(e.dma >> (24 - 8 * i));
    b[sbuff_idx++] = u8(u32(e.command) >> 8);
    b[sbuff_idx++] = u8(u32(e.command));
}

const u8* entry_bytes(const SdrQueEntry& e) { return reinterpret_cast<const u8*>(&e); }

// Length of an entry in the stream (with its command byte), as packed: the
// protocol's command lengths, except that a pack upload's head keeps room for
// its three blocks.
int wire_length(u8 c) { return (c == 0x4D || c == 0x4E) ? 21 : kx_snddrv_command_length(c); }

// Packs one entry by its command byte; false when it does not fit.
bool sending_req(const SdrQueEntry& e) {
    u8 c = u8(u32(e.command) >> 24);
    int len = wire_length(c);
    if (sbuff_idx + len >= u32(kSdrSbuffSize)) return false;
    const u8* eb = entry_bytes(e);
    bool end_byte = true;
    if (c <= 0x0F) makebuff_tq(e);
    else if (c == 0x11) makebuff(e, 3);
    else if (c <= 0x1F) makebuff(e, 1);
    else if (c == 0x20 || (c >= 0x22 && c <= 0x24)) makebuff(e, 3);
    else if (c <= 0x31) makebuff(e, 2);
    else if (c <= 0x34) makebuff(e, 1);
    else if (c == 0x35) makebuff_vmix(e);
    else if (c == 0x36) makebuff(e, 4);
    else if (c == 0x38) makebuff(e, 2);
    else if (c == 0x3C || c == 0x3E) makebuff8(e, 4, eb + 4, 1);
    else if (c == 0x3F) makebuff8(e, 4, eb + 4, 3);
    else if (c <= 0x3D) makebuff(e, 3);
    else if (c == 0x40 || c == 0x43 || c == 0x46) makebuff(e, 1);
    else if (c == 0x41 || c == 0x42 || (c >= 0x47 && c <= 0x4A)) makebuff(e, 2);
    else if (c == 0x44) makebuff8(e, 4, eb + 4, 2);
    else if (c == 0x45 || c == 0x4C) makebuff(e, 4);
    else if (c == 0x4B) makebuff(e, 3);
    else if (c == 0x4D || c == 0x4E) { makebuff_ext(e); end_byte = false; }
    else if (c == 0x4F) makebuff_dma(e);
    else if (c <= 0x6F) makebuff(e, 2);
    else if (c == 0x71 || c == 0x73) makebuff(e, 2);
    else if (c == 0x72 || c == 0x75) makebuff(e, 3);
    else if (c == 0x74) makebuff(e, 4);
    else if (c == 0x77) makebuff8(e, 4, eb + 4, 1);
    else if (c <= 0x7E) makebuff(e, 1);
    else end_byte = false;   // 0x7f: consumed without output
    if (end_byte) sbuff()[sbuff_idx] = 0xFF;
    return true;
}

int queue_entry(s32 command, u8 p1, u8 p2, u16 p3) {
    SdrQueEntry& e = sndque_tbl[sque_w_idx];
    if (e.command >= 0) return -1;
    e.command = command;
    e.req.p1 = p1;
    e.req.p2 = p2;
    e.req.p3 = p3;
    sque_w_idx = (sque_w_idx + 1) % kSdrQueSize;
    return 0;
}

void wait_alarm(s32, u16, void* arg) { iWakeupThread(int(reinterpret_cast<std::intptr_t>(arg))); }

void sdr_dmaadr_set(u32 addr, u32 size) {
    u32 n = ((size + 15) & ~15u) / 16;
    SdrQueEntry& e = sndque_tbl[sque_w_idx];
    e.command = s32(0x4F000000u | (n & 0xFFFFFF));
    e.dma = addr | (n >> 16);
    sque_w_idx = (sque_w_idx + 1) % kSdrQueSize;
}

int SdrGetStateSend(u32 query, u32 value) {
    WaitSema(SmId_get);
    ee_st32(getbuff(), value);
    if (sceSifCallRpc(&GetStClientData, int(query), SIF_RPC_M_NOWAIT, getbuff(), 16, getbuff(), 16, cb_sifRpc,
                      sema_param(SmId_get)) < 0) {
        SignalSema(SmId_get);
        return -9;
    }
    return 0;
}

int SdrGetStateReceive() {
    WaitSema(SmId_get);
    int v = int(ee_ld32(getbuff()));
    SignalSema(SmId_get);
    return v;
}

// A state query that tells a failed call apart from the driver's answer.
int sdr_get_state(u32 query, u32 value, bool* ok) {
    if (SdrGetStateSend(query, value) < 0) {
        *ok = false;
        return -9;
    }
    *ok = true;
    return SdrGetStateReceive();
}

}  // namespace

void cb_sifRpc(void* sema) { iSignalSema(int(reinterpret_cast<std::intptr_t>(sema))); }

void sdr_initQue() {
    sque_w_idx = 0;
    sque_r_idx = 0;
    sbuff_idx = 0;
    for (auto& e : sndque_tbl) {
        e.command = -1;
        e.dma = 0;
    }
}

int SdrDelayThread(u16 ticks) {
    if (SetAlarm(ticks, wait_alarm, reinterpret_cast<void*>(static_cast<std::intptr_t>(GetThreadId()))) < 0) return -2;
    SleepThread();
    return 0;
}

int sdr_initDev(SifRpcClientData* client, u32 server) {
    for (int i = 0; i < kBindAttempts; i++) {
        if (sceSifBindRpc(client, server, 0) < 0) return -1;
        if (client->server) return 0;
        if (SdrDelayThread(1) == -2) return -1;
    }
    // A server that never answers is an error: without it no sound plays.
    kx_log("snd", "sound driver server %u did not answer %d binds", server, kBindAttempts);
    return -1;
}

int SdrInit() {
    if (flag_1st) return 0;
    sdr_initQue();
    if (sdr_initDev(&ClientData, 0) < 0) return -1;
    if (sdr_initDev(&GetStClientData, 1) < 0) return -1;
    if (SmId_send == -1) {
        SmId_send = create_sema();
        if (SmId_send <= 0) return -1;
    }
    if (SmId_get == -1) {
        SmId_get = create_sema();
        if (SmId_get <= 0) return -1;
    }
    std::printf("QSNDDRV sound driver connected: version %d.%d\n", 1, 7);
    flag_1st = 1;
    return 0;
}

int SdrSeReq(u32 id, s8 p1, s8 p2, s16 p3) {
    u32 cmd = u32(p1 >= 0) | u32(p2 >= 0) << 1 | u32(p3 >= 0) << 2;
    return queue_entry(s32(cmd << 24 | (id & 0xFFFFFF)), u8(p1), u8(p2), u16(p3));
}

int SdrSeChg(u32 id, s8 p1, s8 p2, s16 p3) {
    u32 cmd = u32(p1 >= 0) | u32(p2 >= 0) << 1 | u32(p3 >= 0) << 2;
    if (cmd == 0) return 1;
    return queue_entry(s32((cmd | 8) << 24 | (id & 0xFFFFFF)), u8(p1), u8(p2), u16(p3));
}

int SdrDmaLoadReq(u32 bank, u32 addr1, u32 size1, u32 addr2, u32 size2, u32 addr3, u32 size3) {
    if (bank >= 0x1000) return -2;
    if ((addr1 | addr2 | addr3) & 15) return -3;
    if (size1 > kSdrPartMax || size2 > kSdrPartMax || size3 > kSdrPartMax) return -4;
    for (u32 i = 0; i < 4; i++)
        if (sndque_tbl[(sque_w_idx + i) % kSdrQueSize].command >= 0) return -1;
    SdrQueEntry& head = sndque_tbl[sque_w_idx];
    head.command = s32(0x4D000000u | (bank << 8));
    head.dma = 0;
    sque_w_idx = (sque_w_idx + 1) % kSdrQueSize;
    sdr_dmaadr_set(addr1, size1);
    sdr_dmaadr_set(addr2, size2);
    sdr_dmaadr_set(addr3, size3);
    return 0;
}

int SdrAllStop() { return queue_entry(s32(0x40000000u), 0, 0, 0); }

int SdrSetOutputMode(int mode) { return queue_entry(s32(0x42000000u | (mode ? 1u : 0u) << 16), 0, 0, 0); }

int SdrSendReq(int poll) {
    if (poll) {
        if (PollSema(SmId_send) < 0) return -1;
    } else {
        WaitSema(SmId_send);
    }
    while (sndque_tbl[sque_r_idx].command >= 0) {
        SdrQueEntry& e = sndque_tbl[sque_r_idx];
        if (!sending_req(e)) break;   // the rest goes out with a later send
        e.command = -1;
        sque_r_idx = (sque_r_idx + 1) % kSdrQueSize;
    }
    if (sbuff_idx == 0) {
        SignalSema(SmId_send);
        return 0;
    }
    int size = int((sbuff_idx + 16) & ~15u);
    if (sceSifCallRpc(&ClientData, 0, poll ? SIF_RPC_M_NOWAIT : 0, sbuff(), size, sbuff(), 0, cb_sifRpc,
                      sema_param(SmId_send)) < 0) {
        SignalSema(SmId_send);
        return -1;
    }
    sbuff_idx = 0;
    return 0;
}

int SdrGetState(u32 query, u32 value) {
    bool ok;
    return sdr_get_state(query, value, &ok);
}

// ---- request layer -------------------------------------------------------------

namespace {
const QsbEntry* qsb_entry(int bank, int sound) {
    if (u32(bank) >= u32(kQsbBanks) || u32(sound) >= u32(kQsbSounds)) return nullptr;
    return &qsb2[bank][sound];
}
}  // namespace

int qvsndRequestG(int bank, int sound, u32 param) {
    const QsbEntry* q = qsb_entry(bank, sound);
    if (!q || !q->present) return 0;
    u32 slot = (param >> 16) & 0xFF;
    u32 voice = q->voice_base == 255 ? 0 : 0x80 | ((q->voice_base + 20 * slot) & 0x7F);
    u32 col = param & 0xFF;
    s32 pan = (q->pan & 0x80) ? (q->pan & 0x7F) : SND_PanTbl[col < 16 ? col : 8];
    u32 id = u32(bank & 0x7F) << 16 | u32(sound & 0x7F) << 8 | voice;
    SdrSeReq(id, s8((param >> 8) & 0xFF), s8(pan), -1);
    return 0;
}

int qvsndVolChg(int bank, int sound, int volume, int slot) {
    const QsbEntry* q = qsb_entry(bank, sound);
    if (!q || !q->present) return 0;
    u32 voice = q->voice_base == 255 ? 0 : q->voice_base + 20 * u32(slot);
    u32 id = u32(bank & 0x7F) << 16 | u32(sound & 0x7F) << 8 | (voice & 0x7F);
    SdrSeChg(id, s8(volume), -1, -1);
    return 0;
}

namespace {

// Why the pack at `pack` cannot be a sound pack, or null when it can be: its
// header (three parts, then the sound records, each an offset from the pack
// and a length) must name at least one 16-byte record, every part and the
// records lie inside the file that was loaded there (or, for data no load put
// there, inside the load region), and every part start on a 16-byte
// boundary, no longer than an upload takes.
const char* pack_refusal(u32 pack, u32* w, const u8** rec) {
    const u8* h = ee_ptr_checked(pack, 32);
    if (!h) return "its header lies outside memory";
    for (int i = 0; i < 8; i++) w[i] = ee_ld32(h + 4 * i);
    u64 size = archive_origin_bytes(pack);
    if (!size) size = load_region_end(pack) > pack ? load_region_end(pack) - pack : 32;
    if (w[7] == 0) return "it has no sound records";
    if (w[7] % 16) return "its sound records are not whole 16-byte records";
    for (int part = 0; part < 4; part++)
        if (u64(w[2 * part]) + w[2 * part + 1] > size) return part < 3 ? "a part runs past the end of the file"
                                                                         : "its sound records run past the end of the file";
    // The upload names a part by its address in 16-byte units, with a length
    // of at most kSdrPartMax bytes.
    for (int part = 0; part < 3; part++) {
        if ((pack + w[2 * part]) % 16) return "a part does not start on a 16-byte boundary";
        if (w[2 * part + 1] > kSdrPartMax) return "a part is longer than an upload takes";
    }
    *rec = ee_ptr_checked(pack + w[6], w[7]);
    return *rec ? nullptr : "its sound records lie outside memory";
}

}  // namespace

int qvsndPackLoad(u32 pack, int bank) {
    if (u32(bank) >= u32(kQsbBanks)) {
        std::printf("qvsndPackLoad: port max(%d) over!!\n", kQsbBanks);
        return -1;
    }
    u32 w[8];
    const u8* rec = nullptr;
    const char* why = pack_refusal(pack, w, &rec);
    if (why) {
        // Nothing is uploaded and the bank plays nothing: its table would
        // name the sounds of whatever the driver held before.
        std::memset(qsb2[bank], 0, sizeof qsb2[bank]);
        kx_log("snd", "the sound pack of %s is refused: %s; bank %d plays nothing", archive_origin(pack).c_str(), why,
               bank);
        return -5;
    }
    const u32 count = w[7] / 16;
    int r = SdrDmaLoadReq(u32(bank), pack + w[0], w[1], pack + w[2], w[3], pack + w[4], w[5]);
    if (r < 0) return r;
    if (SdrSendReq(0) < 0) return -1;
    for (;;) {
        bool ok;
        int s = sdr_get_state(kQueryUpload, 0, &ok);
        if (!ok) {
            // The driver could not be asked: the bank's table stays as it was.
            kx_log("snd", "sound pack upload to bank %d: the driver's state cannot be read", bank);
            return -9;
        }
        if (s <= 0) break;
    }
    std::memset(qsb2[bank], 0, sizeof qsb2[bank]);
    for (u32 i = 0; i < u32(kQsbSounds) && i < count; i++)
        qsb2[bank][i] = QsbEntry{1, rec[16 * i + 4], rec[16 * i + 14], rec[16 * i + 5]};
    return 0;
}

int qvsndOutputMode(int mode) { return SdrSetOutputMode(mode == 1 ? 1 : 0); }
int qvsndAllStop() { return SdrAllStop(); }

int qvsndGetQsbVol(int bank, int sound) {
    const QsbEntry* q = qsb_entry(bank, sound);
    return q ? q->volume : 0;
}

int qvsndGetQsbPan(int bank, int sound) {
    const QsbEntry* q = qsb_entry(bank, sound);
    return q ? q->pan : 0;
}

void sdr_reset_for_tests() {
    sdr_initQue();
    ClientData = SifRpcClientData{};
    GetStClientData = SifRpcClientData{};
    SmId_send = -1;
    SmId_get = -1;
    flag_1st = 0;
    std::memset(qsb2, 0, sizeof qsb2);
}
