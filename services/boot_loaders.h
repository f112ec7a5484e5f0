// The loaders of the start-up and the boot steps: the licensee logo pack, the
// 50/60 Hz test picture and the now-loading pictures. Their pictures become
// the texture words of the boot steps (engine/game_task.h).
#pragma once
#include "platform/types.h"

constexpr s32 kLicenseeFile = 53;        // pack of two pictures; the logo step shows the second
constexpr s32 kSyncTestFile = 72;        // the test picture, Meltw-packed
constexpr s32 kLoadingFileBase = 68;     // now-loading pictures 68 + n, Meltw-packed
constexpr u32 kLicenseeAt = 0x00C13800;
constexpr u32 kSyncTestAt = 0x00C53800;
constexpr u32 kLoadingAt = 0x00B52000;

// Reads file 53 (blocking) and uploads its two pictures into Licensee_texture.
void Licensee_load();
// Unpacks file 72 (blocking) and uploads it into TvSyncTest_texture.
void SyncTestTexLoad();
// Loading picture file 68 + (n & 0x7f) into the loading picture buffer: at
// once when bit 7 of n is set, else through the background queue.
void Loading_load(s32 n);
