/*
 * Puts attack orders into the command bytes of a unit's detachable parts, which share one
 * Ma22Parts block. Set-up creates the parts and leaves them at state 0xff; attacks affect only
 * parts whose state has since become 1.
 */
#include "engine/pending_ma22.h"

#include "engine/trace.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void Ma22_SetUp(PlWork* u) {
    KX_TRACE_CALL("Ma22_SetUp");
    Ma22Parts* m = ma22_parts(u);
    for (s32 i = 0; i < kParts; i++) {
        Shl12Set(u, i);
        m->state[i] = 0xff;
        m->command[i] = 0;
    }
}

KX_PENDING void ma22_atck_norm(PlWork* u) {
    KX_TRACE_CALL("ma22_atck_norm");
    Ma22Parts* m = ma22_parts(u);
    // The first match wins, so a command word with both 0x800 and 0x400 picks part 2.
    const s32 i = (u->cmd & 0x800) ? 2 : (u->cmd & 0x400) ? 3 : (u->cmd & 0x2000) ? 0 : 1;
    if (m->state[i] != 1) return;
    if (m->command[i] == 0) m->command[i] = 0x20;
    else if (m->command[i] == 0x20) m->command[i] = 0x30;
    KX_TRACE("ma22 part %d command 0x%x", i, m->command[i]);
}

KX_PENDING void ma22_atck_mshl(PlWork* u) {
    KX_TRACE_CALL("ma22_atck_mshl");
    Ma22Parts* m = ma22_parts(u);
    for (s32 i = 0; i < kParts; i++)
        if (m->state[i] == 1 && m->command[i] == 0) m->command[i] = 0x10;
}

KX_PENDING void ma22_atck_sshl(PlWork* u) {
    KX_TRACE_CALL("ma22_atck_sshl");
    Ma22Parts* m = ma22_parts(u);
    // A part at 0x21 is skipped here and by the melee attack until its command is 0x20 again.
    for (s32 i = 0; i < kParts; i++)
        if (m->state[i] == 1 && m->command[i] == 0x20) m->command[i] = 0x21;
}
