/*
 * Traces each glow request; a null unit is logged as slot -1.
 */
#include "engine/pending_pl10.h"

#include "engine/trace.h"
#include "unit/pl_work.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void Effect24Set(PlWork* unit, s32 no) {
    KX_TRACE("Effect24Set slot %d no %d", unit ? unit->cfg.slot : -1, no);
}
