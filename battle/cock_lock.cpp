// The lock-on marker (a set object showing the unit's sight, lock circle and
// lock mark) and its name tag (HUD element type 11).
#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "engine/system_work.h"

void cock_type0b_main(ObjWork* w) { (void)w; }
void cock_type0b_trans(ObjWork* w) { (void)w; }
