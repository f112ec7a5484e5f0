#include "demo/demo_set_piece.h"

#include "demo/end_roll.h"
#include "demo/sort_common.h"
#include "demo/sort_opening.h"

namespace {
// A family not built yet: the record stays on its list without moving.
void sr_demo_set_idle(ObjWork*) {}
}  // namespace

const ObjFunc SrDemoSetRoutineTbl[kSrDemoRoutines] = {
    Sort00Move,       Sort01Move,       Sort02Move,       Sort03Move,       Sort04Move,
    Sort06Move,       Sort06Move,       sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle,
    Sort0AMove,       Sort0BMove,       Sort0CMove,       Sort0DMove,       Sort0EMove,
    sr_demo_set_idle, Sort10Move,       Sort11Move,       Sort12Move,
};
