// Pilot faces from reserved pilot names, and the name screens' use of the
// software keyboard.
//
// Fifteen pilot names are reserved: typing one gives the player that pilot's
// face (1 to 6 for side 0, 9 to 17 for side 1). Two players of one side may not
// share a face; the later one gets a substitute name and no face.
#pragma once
#include "platform/types.h"

extern const char* const face00j_name_tbl[15];     // the reserved names, full width
extern const u8 face00j_no_tbl[15];                // their face numbers
extern const char* const kaburi00j_name_tbl[7];    // substitutes: 0 to 2 side 0, 3 to 6 side 1
extern char KbdTmpBuff[128];

// Face number of a reserved name (side 0: the first 6, side 1 (any other
// side): the other 9, -1: all 15) or 0. Reads at most 16 bytes of the name.
s32 PiFaceTypeCheck(s32 side, const char* name);
// Sets and returns the player's face from the name; a face another entered
// player of the side already holds gives face 0 and a substitute name written
// over the text (which must hold 15 bytes).
s32 PiFaceTypeSet(s32 player, char* name);

// Name screens: open the keyboard on the player's current name; step it until
// it returns 1.
void name_init00(s32 player);
void free_name_init(s32 player);
s32 name_move00();
s32 free_name_main();
