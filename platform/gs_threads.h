// How the GS drawing threads share the work (platform/gs_queue.cpp).
#pragma once

// gs_set_threads(0) (platform/gs_core.h) chooses the default count, as when
// neither it nor KX_GS_THREADS asked for one: from the processors the
// process may run on (its CPU affinity), none with three or fewer, else half
// of them, at most eight. With the default count, a stretch of drawing
// between two syncs that follows a small one (a frame read out after a few
// small draws) is drawn on the calling thread, where waking and waiting for
// the workers would cost more than they give, and so is all drawing while
// other work keeps all of those processors but two busy (looked at at the
// syncs and, between them, every 256 hand-overs); a count asked for always
// draws with its workers. Idle workers sleep after a short spin and are
// woken when enough work is queued. True while the caller draws itself.
bool gs_drawing_here();
