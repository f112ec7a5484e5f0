#include "demo/demo_set_piece.h"

namespace {
// A family not built yet: the record stays on its list without moving.
void sr_demo_set_idle(ObjWork*) {}
}  // namespace

const ObjFunc SrDemoSetRoutineTbl[kSrDemoRoutines] = {
    sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle,
    sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle,
    sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle,
    sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle, sr_demo_set_idle,
};
