/*
 * Holds the storage of the shared records and zeroes them, whole or in part, for the points at
 * which the game starts over. Sys and Sys2 point at ordinary globals from load time, while Ps2_w
 * stays null until ps2_work_init sets it. The stage slots lie in console memory and are reached by
 * address.
 */
#include "engine/system_work.h"

#include <cstring>

#include "battle/stage_work.h"
#include "unit/pl_work.h"

SystemWork SystemWork_;
SystemWork2 SystemWork2_;
SystemWork* Sys = &SystemWork_;
SystemWork2* Sys2 = &SystemWork2_;
Ps2SystemWork* Ps2_w = nullptr;

CsPauseWork CS_Pause_Work;
u32 CockpitWork[8];

Ps2SystemWork& Ps2_system_work() { return *ee_as<Ps2SystemWork>(EE_PS2_SYSTEM_WORK); }
u8* Ps2_stage_work() { return ee_ptr(EE_PS2_STAGE_WORK); }

void SystemWorkInit() {
    // The whole records are cleared here because the two init calls below cover just the first 256
    // bytes.
    std::memset(&SystemWork_, 0, sizeof SystemWork_);
    std::memset(&SystemWork2_, 0, sizeof SystemWork2_);
    Sys = &SystemWork_;
    Sys2 = &SystemWork2_;
    system_work_init();
    system_work2_init();
}

// Later calls also zero ntsc and language, which lie in this block, so a caller that needs them
// must set them again.
void system_work_init() {
    std::memset(Sys, 0, kSysBlockGame);
    Sys->started = 1;
    Sys->opt_difficulty = 3;
    Sys->sound_output = 0;
    Sys->lockon_marker = 2;
    Sys->opt_damage_level = 2;
    Sys->opt_timer = 2;
}

void system_work2_init() { std::memset(Sys2, 0, kSysBlockGame); }

// With from at 0x200, the last 256 bytes of each record are cleared. From 0x300 up nothing is
// touched, which also keeps the subtraction from wrapping.
void system_work_clear_from(std::size_t from) {
    if (from >= kSysWorkSize) return;
    std::memset(reinterpret_cast<u8*>(Sys) + from, 0, kSysWorkSize - from);
    std::memset(reinterpret_cast<u8*>(Sys2) + from, 0, kSysWorkSize - from);
}

void Work_init() {
    PlayerWorkInit();
    cpVramInit();
    work_init_sub(&CS_Pause_Work, sizeof CS_Pause_Work);
    work_init_sub(CockpitWork, sizeof CockpitWork);
}

void work_init_sub(void* address, s32 count) {
    // A negative count would turn into a huge size_t.
    if (count <= 0) return;
    std::memset(address, 0, std::size_t(count));
}

void Init_stage_work() {
    std::memset(Ps2_stage_work(), 0, std::size_t(kStageSlotSize) * kStageSlotCount);
    std::memset(&StageWork, 0, sizeof StageWork);
}

// Zeroes just slot_loaded, the first halfword of each slot; the rest of the slot keeps its
// contents, unlike in Init_stage_work.
void Reset_stage_work() {
    for (int i = 0; i < kStageSlotCount; i++) ee_st16(Ps2_stage_work() + std::size_t(i) * kStageSlotSize, 0);
    std::memset(&StageWork, 0, sizeof StageWork);
}

// The console routines run their loop at least once, so a count of 0 would
// move about 2^32 units; here it moves nothing.
void Mem_move(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 4); }
void Mem_move16(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 16); }
void Mem_move16a(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 16); }
void Mem_move16b(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 16); }
void Mem_move32(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 32); }
void Mem_move32a(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 32); }
void Mem_move32b(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 32); }
void Mem_move64(const void* src, void* dst, u32 count) { std::memmove(dst, src, std::size_t(count) * 64); }

void Clear_Mem(void* start, void* end) {
    auto s = static_cast<u8*>(start);
    auto e = static_cast<u8*>(end);
    if (e <= s) return;
    // Rounds down to whole words: a 10-byte range clears 8 bytes.
    std::memset(s, 0, std::size_t(e - s) & ~std::size_t(3));
}
