// Unit sound banks: which unit types' packs sit in driver banks 3 to 8, and
// the loading of the missing ones behind a scene's background loads.
#include "engine/system_work.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "services/sound_driver.h"

// Picks sound packs for the unit types a scene lists and queues their loading into driver banks 3
// to 8, which are slots 0 to 5 of qs_w.pack_slot. Slots whose type is still needed are kept; the
// others are emptied and refilled. Each file is staged in memory first, then a queued call uploads
// it to its bank.
s8 Pl_PackNo_Tbl[21];
s8 Ma_PackNo_Tbl[11];
s8 Bs_PackNo_Tbl[14];

const s16 Pl_PackFile_Tbl[21] = {420, 421, 422, 423, 424, 425, 426, 427, 428, 429, 430,
                                 431, 432, 433, 434, 435, 436, 437, 438, 439, 440};
const s16 Ma_PackFile_Tbl[11] = {441, 442, 443, 444, 445, 446, 447, 448, 449, 450, 451};
const s16 Bs_PackFile_Tbl[14] = {452, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465};

namespace {

constexpr int kStandbyPack = 416;
constexpr int kSelectPack = 417;
constexpr int kOpeningPack = 418;

// The bank-table entry and pack file of a unit type; null for a type without one.
s8* bank_entry(int type, s32* file) {
    if (type >= 0 && type < 21) {
        *file = Pl_PackFile_Tbl[type];
        return &Pl_PackNo_Tbl[type];
    }
    // Types from 0x20 index the second table from zero: type 0x22 gives entry 2, file 443.
    if (type >= 0x20 && type < 0x20 + 11) {
        *file = Ma_PackFile_Tbl[type - 0x20];
        return &Ma_PackNo_Tbl[type - 0x20];
    }
    if (type >= 0x30 && type < 0x30 + 14) {
        *file = Bs_PackFile_Tbl[type - 0x30];
        return &Bs_PackNo_Tbl[type - 0x30];
    }
    return nullptr;
}

}  // namespace

// Queued behind the pack's upload, so the slot reads -1 until this call runs.
void CpSnd_Pack_Load_Comp(int slot, int type) {
    if (slot >= 0 && slot < 6) qs_w.pack_slot[slot] = s8(type);
}

void snd_load_sub(int standby) {
    bool loaded[256] = {};
    for (s8 t : qs_w.pack_slot)
        if (t >= 0) loaded[u8(t)] = true;
    bool needed[256] = {};
    for (s8 t : Sys->load_type)
        if (t >= 0) needed[u8(t)] = true;

    // Slots are gathered in ascending order and taken from the end, so the highest free slot is
    // filled first.
    int free_list[6];
    int free_n = 0;
    for (int s = 0; s < 6; s++) {
        s8 t = qs_w.pack_slot[s];
        // On standby, slots 0 to 2 are emptied even when their type is needed, as the standby pack
        // goes to bank 3.
        if ((standby && s <= 2) || t < 0 || !needed[u8(t)]) {
            free_list[free_n++] = s;
            qs_w.pack_slot[s] = -1;
        }
    }

    u32 dst = kSndPackStage;
    if (standby) {
        s32 size = BgFileLoad(kStandbyPack, dst);
        FuncQuePush(bg_call<qvsndPackLoad>, 2, dst, 3u);
        dst += u32(size);
    }
    for (s8 t : Sys->load_type) {
        if (free_n == 0) break;
        if (t < 0 || loaded[u8(t)]) continue;
        s32 file = 0;
        s8* entry = bank_entry(t, &file);
        if (!entry) continue;   // no pack for this type
        int slot = free_list[--free_n];
        // Marking the type here keeps a duplicate in load_type from taking a second slot.
        loaded[u8(t)] = true;
        // The remaining free slots are lower still, so the loop can end.
        if (standby && slot <= 2) break;
        *entry = s8(slot + 3);
        s32 size = BgFileLoad(file, dst);
        FuncQuePush(bg_call<qvsndPackLoad>, 2, dst, u32(slot + 3));
        FuncQuePush(bg_call<CpSnd_Pack_Load_Comp>, 2, u32(slot), u32(s32(t)));
        // Staged packs must not overlap, since their uploads run later.
        dst += u32(size);
    }
}

void SndLoad() { snd_load_sub(0); }
void SbySndLoad() { snd_load_sub(1); }

void OpenSndLoad() {
    // Bank 6 is slot 3; forgetting slots 3 to 5 makes the next snd_load_sub treat them as free.
    qs_w.pack_slot[3] = qs_w.pack_slot[4] = qs_w.pack_slot[5] = -1;
    BgFileLoad(kOpeningPack, kSndPackStage);
    BgFunc(bg_call<qvsndPackLoad>, 2, kSndPackStage, 6u);
}

void SlctSndLoad() {
    qs_w.pack_slot[0] = qs_w.pack_slot[1] = -1;
    BgFileLoad(kSelectPack, kSndPackStage);
    BgFunc(bg_call<qvsndPackLoad>, 2, kSndPackStage, 3u);
}
