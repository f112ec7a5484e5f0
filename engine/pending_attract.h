// Parts of the attract loop that are not built yet: the tutorial demo. Each
// has a weak stand-in in pending_attract.cpp that logs and ends; the real
// definition replaces it at link time.
#pragma once
#include "platform/types.h"

// One frame of the tutorial in its demo form; nonzero once it has finished.
s32 Tutorial();
// Sets up the tutorial demo's battle and queues its loads.
void TutoDemoBgLoad();
