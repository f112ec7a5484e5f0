// Weapon round counters and their refill.
#include "unit/pl_reload.h"

#include "engine/system_work.h"
#include "unit/pl_work.h"

// PlWeaponCheck spends rounds and PlReloadCheck brings them back, the two meeting in reload_count,
// where zero means no refill is running. A recharging weapon adds to the count with each shot,
// while a magazine starts it only with its last round.
s32 PlWeaponCheck(PlWork* u, s32 n) {
    PlWeaponWork& w = u->weapon[n & 1];
    if (Sys2->game_kind == 4 && w.kind == kWeaponUnlimited) return 1;
    if (w.rounds == 0) return 0;
    w.rounds_shown = w.rounds;
    w.rounds--;
    if (w.kind == kWeaponNoRefill) w.reload_count = 0;
    else if (w.kind == kWeaponRecharge) w.reload_count = s16(w.reload_count + w.reload_step);
    else if (w.kind == kWeaponMagazine && w.rounds == 0) w.reload_count = w.reload_step;
    return 1;
}

void PlReloadCheck(PlWork* u) {
    for (PlWeaponWork& w : u->weapon) {
        if (w.reload_count == 0) continue;
        if (w.kind == kWeaponMagazine) {
            if (--w.reload_count == 0) w.rounds = w.rounds_shown = w.capacity;
        } else if (w.kind == kWeaponRecharge) {
            if (--w.reload_count == 0) {
                w.rounds = w.rounds_shown = w.capacity;
            } else if (w.reload_step > 0) {
                // With capacity 10 and step 48, three shots make 144; the next frame's 143 gives
                // 10 - (2 + 1) = 7 rounds, and 95 gives 8.
                const s16 k = s16(w.capacity - (w.reload_count / w.reload_step + 1));
                if (k != w.rounds) w.rounds = w.rounds_shown = k;
            }
        }
    }
}
