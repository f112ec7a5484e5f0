// How the GS drawing threads share the work (platform/gs_queue.cpp).
#pragma once

#include "platform/types.h"

// gs_set_threads(0) (platform/gs_core.h) chooses the default count, as when
// neither it nor KX_GS_THREADS asked for one: from the processors the
// process may run on (its CPU affinity), none with three or fewer, else half
// of them, at most eight. With the default count, a stretch of drawing
// between two syncs that follows a small one (a frame read out after a few
// small draws) is drawn on the calling thread, where waking and waiting for
// the workers would cost more than they give; and the caller's wall time per
// hand-over (gs_flush) is measured drawing on the workers and drawing itself,
// in turn, now and then, and the faster kept (a loaded machine's workers
// waiting for a core are slower than one thread). A count asked for always
// draws with its workers. Idle workers sleep after a short spin and are
// woken when enough work is queued. True while the caller draws itself.
bool gs_drawing_here();

// The clock (nanoseconds) the measured choice reads, for tests that make one
// side cost more; nullptr for the monotonic clock.
void gs_set_cost_clock(u64 (*now_ns)());
