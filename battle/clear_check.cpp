// The win/lose check of the fight. Outside the campaign an empty side gauge
// loses and the end of the clock is a time over; a campaign mission names its
// win and lose conditions through a 16-bit mask of OneClearTable.
#include "battle/game_clear.h"

#include "battle/one_work.h"
#include "world/stage_cues.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"

namespace {

constexpr s8 kResultTimeOver = s8(0xfc);
constexpr s8 kOutcomeWon = 1, kOutcomeLost = 2;
// The same number is the mask bit of the clock loss, so a clear_cond of 12 can stand for either a
// retire or bit 12. Neither counts as a blow in GameClearCheck.
constexpr s8 kConditionRetire = 12;

s32 own_side(const struct OneWork* one) { return one->faction ? 1 : 0; }
s32 enemy_side(const struct OneWork* one) { return own_side(one) ^ 1; }

const MisnConvRec* mission() { return current_mission(); }

bool reached(s8 count, u8 need) { return count >= s8(need); }

PlWork* local_unit() {
    const s32 slot = Sys2->local_slot;
    return pl_work(slot >= 0 && slot < kPlayerWorkCount ? slot : 0);
}

}  // namespace

// Win conditions.
s32 em_gauge_zero(struct OneWork* one) { return Sys->gauge[enemy_side(one)].gauge_now <= 0; }
s32 em_target_defeat(struct OneWork* one) {
    const MisnConvRec* m = mission();
    const s32 side = enemy_side(one);
    return m && reached(one->target_defeated[side], m->defeat_need[side]);
}
s32 my_target_escape(struct OneWork* one) {
    const MisnConvRec* m = mission();
    const s32 side = own_side(one);
    return m && reached(one->target_escaped[side], m->escape_need[side]);
}
s32 em_target_escape(struct OneWork* one) {
    const MisnConvRec* m = mission();
    const s32 side = enemy_side(one);
    return m && reached(one->target_escaped[side], m->escape_need[side]);
}
// Besides its answer this has a side effect: with the clock at 0 it names the local unit as both
// attacker and finished unit. It serves as win bit 4 and as lose bit 12.
s32 timer_over(struct OneWork*) {
    if (Sys->time_frames != 0) return 0;
    Sys->finish_attacker = Sys->finish_unit = &local_unit()->obj;
    return 1;
}
// Lose conditions.
s32 my_defeat(struct OneWork*) {
    PlWork* u = local_unit();
    if (u->obj.vital > 0) return 0;
    Sys->finish_attacker = u->obj.last_attacker;
    Sys->finish_unit = &u->obj;
    return 1;
}
s32 my_gauge_zero(struct OneWork* one) { return Sys->gauge[own_side(one)].gauge_now <= 0; }
s32 my_target_defeat(struct OneWork* one) {
    const MisnConvRec* m = mission();
    const s32 side = own_side(one);
    return m && reached(one->target_defeated[side], m->defeat_need[side]);
}

// Indexed by mask bits 0 to 7. Entries 5 to 7 are null, so the caller has to test the pointer
// before the call.
ClearCondFn const win_check_jmp[8] = {em_gauge_zero, em_target_defeat, my_target_escape, em_target_escape,
                                      timer_over, nullptr, nullptr, nullptr};
// Indexed by the mask bit minus 8. em_target_escape and timer_over stand in both tables, so the
// half of the mask that names them decides whether they win or lose.
ClearCondFn const lose_check_jmp[8] = {my_defeat, my_gauge_zero, my_target_defeat, em_target_escape,
                                       timer_over, nullptr, nullptr, nullptr};

// Win bits in the low byte, lose bits in the second.
const u32 OneClearTable[kClearMasks] = {
    0x0101, 0x0501, 0x0111, 0x0504, 0x0110, 0x0302, 0x0902, 0x1101, 0x1102, 0x0301, 0x0505,
    0x0201, 0x0102, 0x0410, 0x0502, 0x0802, 0x0112, 0x0510, 0x0511, 0x0311, 0x0310, 0x0910,
    0x0710, 0x0512, 0x0506, 0x0805, 0x1004, 0x0610, 0x0210, 0x0512, 0x0204, 0x0a01, 0x0901,
    0x0310, 0x0318, 0x0b02, 0x010a, 0x0504, 0x0601, 0x0112, 0x0212,
};

s8 GameClearCheck() {
    KX_TRACE_CALL("GameClearCheck");
    Sys->result = 0;
    if (Sys2->game_kind != kGameKindCampaign) {
        // The result is the bit of the winning side: 1 for side 0, 2 for side 1. Side 1's gauge is
        // tested first, so when both are empty the result is 1.
        if (Sys->gauge[1].gauge_now <= 0) {
            Sys->result = 1;
            Sys2->finish_cam = 1;
        } else if (Sys->gauge[0].gauge_now <= 0) {
            Sys->result = 2;
            Sys2->finish_cam = 1;
        } else if (Sys->time_frames == 0) {
            Sys->result = kResultTimeOver;
            Sys->time_frames = 0;
            Sys->time_sec = 0;
            Sys->time_over = 1;
            Sys->finish_attacker = nullptr;
            Sys->finish_unit = nullptr;
            Sys2->finish_cam = 0;
        }
        return Sys->result;
    }

    struct OneWork* one = &OneWork;
    const s32 faction = own_side(one);
    if (Sys2->retire) {
        // The win goes to the enemy side's bit: faction 1 gives 1 << 0 = 1, faction 0 gives 1 << 1
        // = 2.
        Sys->result = s8(1 << (faction ^ 1));
        one->clear_outcome = kOutcomeLost;
        one->clear_cond = kConditionRetire;
        Sys->finish_attacker = Sys->finish_unit = &local_unit()->obj;
    } else {
        const MisnConvRec* m = mission();
        u32 mask = 0;
        // Index 0 gives 0x0101: win on bit 0, the enemy gauge empty, and lose on bit 8, the local
        // unit down. Without a mission, or with an index outside the table, mask stays 0, both
        // loops find nothing and the fight goes on.
        if (m && m->clear_index < kClearMasks) mask = OneClearTable[m->clear_index];
        else if (m) kx_log("battle", "mission %d has no clear condition %u", one->mission_no, m->clear_index);
        // Lose bits are scanned before win bits, so a loss takes precedence when both hold in the
        // same call. The loop ends at the first hit, which leaves the lowest bit that held in
        // clear_cond.
        for (s32 b = 8; b < 16 && Sys->result == 0; b++) {
            if (!(mask >> b & 1) || !lose_check_jmp[b - 8] || !lose_check_jmp[b - 8](one)) continue;
            Sys->result = s8(1 << (faction ^ 1));
            one->clear_outcome = kOutcomeLost;
            one->clear_cond = s8(b);
        }
        for (s32 b = 0; b < 8 && Sys->result == 0; b++) {
            if (!(mask >> b & 1) || !win_check_jmp[b] || !win_check_jmp[b](one)) continue;
            Sys->result = s8(1 << faction);
            one->clear_outcome = kOutcomeWon;
            one->clear_cond = s8(b);
        }
    }
    if (Sys->result == 0) return 0;

    // A battle decided by a blow on a unit gets the finish camera and the
    // finishing-blow sound cue (its kind from the attack's hit-sound byte).
    Sys2->finish_cam = 0;
    const s32 cond = one->clear_cond;
    // These are the gauge and defeat conditions. Escapes, the clock and a retire leave finish_cam
    // at 0.
    const bool by_blow = cond == 0 || cond == 1 || cond == 8 || cond == 9 || cond == 10;
    ObjWork* unit = Sys->finish_unit;
    if (by_blow && unit && unit->recv_row) {
        const AtckRow* row = reinterpret_cast<const AtckRow*>(ee_ptr_checked(unit->recv_row, sizeof(AtckRow)));
        if (row) {
            Sys2->finish_cam = 1;
            // 0x3008 has bits 3, 12 and 13 set, so those kinds pass 1 and the rest pass 0. The
            // test against 16 comes first because shifting a 32-bit value by 32 or more is
            // undefined.
            const u32 kind = row->hit_sound;
            Set0aSet(unit, kind < 16 && (0x3008u >> kind & 1) ? 1 : 0);
        }
    }
    return Sys->result;
}
