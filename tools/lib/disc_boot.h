// The test disc's boot files: the licensee logo pack (53), the packed 50/60 Hz
// test picture (72), the four now-loading picture packs (68 to 71) and the
// font file (471) that the boot panels print with. Every picture is a small
// 4-bit TIM2 drawn here from shapes and the test font's letters, so each
// screen is recognisably itself.
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

// The files as loaded (before packing).
std::vector<u8> boot_licensee_pack();
std::vector<u8> boot_sync_test_picture();
std::vector<u8> boot_loading_pack(int n);   // n = 0 to 3

// Colour i of the pictures' shared 16-colour palette (RGBA, R lowest, alpha 0x80).
u32 boot_palette(int i);

void boot_disc_add(DiscSpec* spec);
