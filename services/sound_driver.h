// The sound-driver client: the command ring, the per-frame command stream to
// the driver's server 0, state queries to server 1, sound-pack uploads and the
// per-bank sound table, with the thin qvsnd request layer on top.
#pragma once
#include "engine/ee_map.h"
#include "platform/sif_rpc.h"
#include "platform/types.h"

struct SdrQueEntry {
    s32 command;   // command byte in bits 24-31, data in 0-23; negative = free
    union {
        struct {
            u8 p1;
            u8 p2;
            u16 p3;
        } req;
        u32 dma;   // 0x4f: the part's address with the high bits of its size
    };
};
static_assert(sizeof(SdrQueEntry) == 8);

constexpr int kSdrQueSize = 32;
constexpr int kSdrSbuffSize = 512;
constexpr int kQsbBanks = 9;
constexpr int kQsbSounds = 128;
constexpr u32 kSdrPartMax = 0x1FFFF0;   // bytes of one part of a pack upload

// The two buffers the remote calls carry live in console memory.
constexpr u32 EE_SDR_SBUFF = EE_WIN_SOUND;            // 512 bytes
constexpr u32 EE_SDR_GETBUFF = EE_WIN_SOUND + 0x200;  // 16 bytes
EE_PLACE(EE_WIN_SOUND, EE_WIN_LOADERS, EE_SDR_SBUFF, 0x210);

struct QsbEntry {
    u8 present;
    u8 pan;
    u8 voice_base;
    u8 volume;
};
static_assert(sizeof(QsbEntry) == 4);

extern SdrQueEntry sndque_tbl[kSdrQueSize];
extern u32 sque_w_idx;
extern u32 sque_r_idx;
extern u32 sbuff_idx;
extern SifRpcClientData ClientData;
extern SifRpcClientData GetStClientData;
extern int SmId_send;
extern int SmId_get;
extern u8 flag_1st;
extern QsbEntry qsb2[kQsbBanks][kQsbSounds];
extern const s32 SND_PanTbl[16];
u8* sbuff();
u8* getbuff();

int SdrInit();
int SdrSeReq(u32 id, s8 p1, s8 p2, s16 p3);
int SdrSeChg(u32 id, s8 p1, s8 p2, s16 p3);
int SdrDmaLoadReq(u32 bank, u32 addr1, u32 size1, u32 addr2, u32 size2, u32 addr3, u32 size3);
int SdrAllStop();
int SdrSetOutputMode(int mode);
int SdrSendReq(int poll);
int SdrGetState(u32 query, u32 value);

int qvsndRequestG(int bank, int sound, u32 param);
int qvsndVolChg(int bank, int sound, int volume, int slot);
int qvsndPackLoad(u32 pack, int bank);
int qvsndOutputMode(int mode);
int qvsndAllStop();
int qvsndGetQsbVol(int bank, int sound);
int qvsndGetQsbPan(int bank, int sound);

// Lower routines.
void sdr_initQue();
int sdr_initDev(SifRpcClientData* client, u32 server);
int SdrDelayThread(u16 ticks);
void cb_sifRpc(void* sema);

// Back to the start state (tests): ring, buffers, semaphores forgotten, tables cleared.
void sdr_reset_for_tests();
