// The memory card's icon files on the test disc: pack file 467 of the common
// archive, entry 0 the icon description ("icon.sys", 964 bytes) naming the
// icon file three times, entry 1 the icon file ("pelmar00.ico", 0x1BB40
// bytes: a faceted double cone with a two-tone texture). The program copies
// both onto the card as they are.
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

constexpr s32 kCardIconPackFile = 467;

std::vector<u8> card_icon_sys();
std::vector<u8> card_icon_file();

void card_icons_disc_add(DiscSpec* spec);
