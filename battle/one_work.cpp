/*
 * Defines the single campaign record and finds its current mission row, choosing the row limit by
 * faction because the two tables differ in length.
 */
#include "battle/one_work.h"

#include "platform/log.h"

struct OneWork OneWork;

const MisnConvRec* current_mission() {
    const s32 faction = OneWork.faction, mission = OneWork.mission_no;
    const s32 rows = faction == 1 ? kMissionsZ : kMissionsR;
    if ((faction != 0 && faction != 1) || mission < 0 || mission >= rows) {
        kx_log("campaign", "no mission %d of faction %d", mission, faction);
        return nullptr;
    }
    return faction ? &MisnConvTblZ[mission] : &MisnConvTblR[mission];
}
