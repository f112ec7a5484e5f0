#include "engine/system_work.h"

#include <cstring>

#include "engine/pending.h"

SystemWork SystemWork_;
SystemWork2 SystemWork2_;
SystemWork* Sys = &SystemWork_;
SystemWork2* Sys2 = &SystemWork2_;
Ps2SystemWork* Ps2_w = nullptr;

PlayerWorkRaw PlayerWork[kPlayerWorkCount];
u8 CS_Pause_Work[56];
u8 CockpitWork[48];
u8 StageWork[0x600];

Ps2SystemWork& Ps2_system_work() { return *ee_as<Ps2SystemWork>(EE_PS2_SYSTEM_WORK); }
u8* Ps2_stage_work() { return ee_ptr(EE_PS2_STAGE_WORK); }

void SystemWorkInit() {
    std::memset(&SystemWork_, 0, sizeof SystemWork_);
    std::memset(&SystemWork2_, 0, sizeof SystemWork2_);
    Sys = &SystemWork_;
    Sys2 = &SystemWork2_;
    system_work_init();
    system_work2_init();
}

void system_work_init() {
    std::memset(&Sys->lo, 0, sizeof Sys->lo);
    Sys->lo.started = 1;
    Sys->lo.difficulty = 3;
    Sys->lo.sound_output = 0;
    Sys->lo.lockon_marker = 2;
    Sys->lo.damage_level = 2;
    Sys->lo.timer_speed = 2;
}

void system_work2_init() { std::memset(Sys2, 0, 256); }

void Work_init() {
    for (int i = 0; i < kPlayerWorkCount; i++) Init_player_work(&PlayerWork[i], i);
    cpVramInit();
    work_init_sub(CS_Pause_Work, sizeof CS_Pause_Work);
    work_init_sub(CockpitWork, sizeof CockpitWork);
}

void Init_player_work(PlayerWorkRaw* record, int slot) {
    work_init_sub(record->bytes, sizeof record->bytes);
    record->bytes[kPlayerWorkSlotByte] = u8(slot);
}

void work_init_sub(void* address, s32 count) {
    if (count <= 0) return;
    std::memset(address, 0, std::size_t(count));
}

void Init_stage_work() {
    std::memset(Ps2_stage_work(), 0, std::size_t(kStageSlotSize) * kStageSlotCount);
    std::memset(StageWork, 0, sizeof StageWork);
}

void Reset_stage_work() {
    for (int i = 0; i < kStageSlotCount; i++) ee_st16(Ps2_stage_work() + std::size_t(i) * kStageSlotSize, 0);
    std::memset(StageWork, 0, sizeof StageWork);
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
    std::memset(s, 0, std::size_t(e - s) & ~std::size_t(3));
}
