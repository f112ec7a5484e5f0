/*
 * Holds the hit entry pool, its free-queue state and the two-half candidate stacks.
 */
#include "world/hit_work.h"

HitEntry HitWork[kHitEntries];
HitEntry* HitWorkLast = nullptr;
HitEntry* HitWorkHead = nullptr;
s32 WorkFreeNumH = 0;
u16 HitCtr = 0;
s32 HitDbi = 0;
// Each half has 256 slots, one per pool entry, enough while an entry is stacked at most once per
// update.
HitEntry* AtckStack[2][kHitStackDepth];
HitEntry* ShldStack[2][kHitStackDepth];
HitEntry* DamgStack[2][kHitStackDepth];
HitEntry* PushStack[2][kHitStackDepth];
HitEntry* BuilStack[2][kHitStackDepth];
u16 AtckStackPtr[2];
u16 ShldStackPtr[2];
u16 DamgStackPtr[2];
u16 PushStackPtr[2];
u16 BuilStackPtr[2];
