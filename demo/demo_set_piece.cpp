/*
 * Maps a set piece's number byte to its move routine.
 */
#include "demo/demo_set_piece.h"

#include "demo/end_roll.h"
#include "demo/sort_common.h"
#include "demo/sort_opening.h"

// Numbers 5 and 6 share Sort06Move, so nineteen entries run eighteen routines.
const ObjFunc SrDemoSetRoutineTbl[kSrDemoRoutines] = {
    Sort00Move,       Sort01Move,       Sort02Move,       Sort03Move,       Sort04Move,
    Sort06Move,       Sort06Move,       Sort07Move,       Sort08Move,       Sort09Move,
    Sort0AMove,       Sort0BMove,       Sort0CMove,       Sort0DMove,       Sort0EMove,
    Sort0FMove,       Sort10Move,       Sort11Move,       Sort12Move,
};
