/*
 * Repairs the ranking and campaign records in place, so both must already hold the loaded data
 * when the checks run. Fields go through hold, which returns 1 for a corrected field and 0
 * otherwise; the checks add these up into their result.
 */
#include "battle/rank_work.h"

struct RankWork RankWork;

#include "battle/one_work.h"
#include "platform/log.h"

namespace {

// Brings one field into lo..hi (or to `to` when outside), logging it.
template <class T>
s32 hold(T& v, s64 lo, s64 hi, s64 to, const char* what, s32 index) {
    // Widening to s64 lets one test serve signed and unsigned fields: a u32 of 0xFFFFFFFF compares
    // as 4294967295, not as -1.
    if (s64(v) >= lo && s64(v) <= hi) return 0;
    kx_log("save", "%s of entry %d is %lld, outside %lld to %lld: %lld used", what, index, (long long)v, (long long)lo,
           (long long)hi, (long long)to);
    v = T(to);
    return 1;
}

// A unit type the ranking pictures know: 0 to 0x14, or 0x21.
template <class T>
s32 hold_type(T& v, const char* what, s32 index) {
    if ((v >= 0 && v <= 0x14) || v == 0x21) return 0;
    // Only values outside 0 to 0x14 get here, so hold replaces them with type 0.
    return hold(v, 0, 0x14, 0, what, index);
}

}  // namespace

s32 RankWorkCheck() {
    s32 n = 0;
    for (s32 i = 0; i < kRankRows; i++) {
        RankRow& r = RankWork.rows[i];
        n += hold(r.side, 0, 1, 0, "ranking side", i);
        n += hold_type(r.unit_ground, "ranking ground unit", i);
        n += hold_type(r.unit_space, "ranking space unit", i);
        n += hold(r.variant_ground, 0, 4, 0, "ranking ground loadout", i);
        n += hold(r.variant_space, 0, 4, 0, "ranking space loadout", i);
        n += hold(r.grade_count, 0, 6, 0, "ranking class", i);
    }
    for (s32 i = 0; i < 2; i++) {
        RankPending& p = RankWork.pending[i];
        n += hold(p.side, 0, 1, 0, "pending side", i);
        n += hold_type(p.unit_ground, "pending ground unit", i);
        n += hold_type(p.unit_space, "pending space unit", i);
        n += hold(p.variant_ground, 0, 4, 0, "pending ground loadout", i);
        n += hold(p.variant_space, 0, 4, 0, "pending space loadout", i);
    }
    for (s32 s = 0; s < 2; s++) {
        s16& w = RankWork.side_wins[s];
        // Goes to the nearer limit instead of a fixed default: -5 becomes 0 and 12000 becomes
        // 9999.
        n += hold(w, 0, kRankWinsMax, w < 0 ? 0 : kRankWinsMax, "faction counter", s);
    }
    return n;
}

s32 OneWorkCheck() {
    s32 n = 0;
    n += hold(OneWork.points, 0, 9999, OneWork.points < 0 ? 0 : 9999, "campaign points", 0);
    // Unsigned, so only the upper limit can be broken, and the cap is the replacement.
    n += hold(OneWork.final_score, 0, 99999999, 99999999, "campaign final score", 0);
    n += hold(OneWork.final_rank, 0, 14, 14, "campaign class", 0);
    n += hold(OneWork.faction, 0, 1, 0, "campaign faction", 0);
    return n;
}
