/*
 * Traces a salvo request and hands back null, so callers must cope with getting no shell.
 */
#include "engine/pending_shl08.h"

#include "engine/trace.h"
#include "world/camera_util.h"
#include "world/obj_work.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING ObjWork* Shl08Set(ObjWork* shooter, s32 row) {
    KX_TRACE("Shl08Set slot %d row %d", shooter ? cam::slot_of(shooter) : -1, row);
    return nullptr;
}
