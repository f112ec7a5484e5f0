// Brontar kind 0x22's set-up and attacks as far as its detachable parts go,
// until the kind lands: the set-up makes the four parts, the attacks write
// their command bytes (weapons/shells/parts.h).
#pragma once
#include "platform/types.h"

struct PlWork;

// Makes parts 0 to 3 (`Shl12Set`), state bytes 0xff, command bytes 0.
void Ma22_SetUp(PlWork* unit);
// The melee attack: the part of the command word's direction (0x800 part 2,
// else 0x400 part 3, else 0x2000 part 0, else part 1), when living, goes
// from command 0 to 0x20 (deploy) or from 0x20 to 0x30 (recall).
void ma22_atck_norm(PlWork* unit);
// The main weapon: command 0x10 on every living part with command 0.
void ma22_atck_mshl(PlWork* unit);
// The sub weapon: fire flag 0x01 on every living part with command 0x20.
void ma22_atck_sshl(PlWork* unit);
