// The space shell (family 0x0d): what the ground spawners hand over to on a
// space stage.
#include "engine/trace.h"
#include "weapons/shells/shell.h"

ObjWork* Shl0dSet(ObjWork* shooter, s32 row, s32 kind) {
    KX_TRACE("Shl0dSet type %d row %d kind %d", shooter ? shooter->number : -1, row, kind);
    return nullptr;
}

ObjWork* Shl0dSet2(ObjWork* shooter, s32 row) {
    KX_TRACE("Shl0dSet2 type %d row %d", shooter ? shooter->number : -1, row);
    return nullptr;
}

ObjWork* Shl0dSet61(ObjWork* shooter, s32 row, const f32*, const s16*) {
    KX_TRACE("Shl0dSet61 type %d row %d", shooter ? shooter->number : -1, row);
    return nullptr;
}
