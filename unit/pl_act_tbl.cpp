// PLAYER_ACT_TBL: by act, the (upper, lower) mode pair of each ground mech type.
// Run acts go to the hover modes for the hovering types and to the second
// run for type 0x11; the shooting stance exists for the types that kneel.
#include "unit/pl_act.h"

namespace {

struct ActTable {
    s8 v[kPlActs][kMechTypes][2];
};

constexpr bool hover_type(int t) { return t == 0x07 || t == 0x08 || t == 0x10 || t == 0x12; }
constexpr bool stance_type(int t) { return t == 0x01 || t == 0x04 || t == 0x10 || t == 0x11 || t == 0x13; }

constexpr ActTable make_table() {
    ActTable a{};
    for (int act = 0; act < kPlActs; act++)
        for (int t = 0; t < kMechTypes; t++) {
            s8 u = 0, l = 0;
            if (act >= 1 && act <= 3) {
                u = l = s8(hover_type(t) ? act + 28 : t == 0x11 ? act + 31 : act);
            } else if ((act >= 5 && act <= 9) || (act >= 16 && act <= 21) || act == 23 || (act >= 26 && act <= 28)) {
                u = l = s8(act);
            } else if (act >= 10 && act <= 12) {
                u = stance_type(t) ? kModeNone : kActAbsent;
                l = stance_type(t) ? s8(act == 11 ? 52 : act) : kActAbsent;
            } else if (act == 48 || act == 49) {
                u = kModeNone;
                l = s8(act - 2);
            }
            a.v[act][t][0] = u;
            a.v[act][t][1] = l;
        }
    return a;
}
constexpr ActTable kActTable = make_table();

}  // namespace

const s8 (*const PLAYER_ACT_TBL[kPlActs])[2] = {
#define R(n) kActTable.v[n]
    R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10), R(11), R(12), R(13), R(14), R(15),
    R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31),
    R(32), R(33), R(34), R(35), R(36), R(37), R(38), R(39), R(40), R(41), R(42), R(43), R(44), R(45), R(46), R(47),
    R(48), R(49), R(50), R(51), R(52), R(53), R(54), R(55), R(56), R(57), R(58), R(59), R(60), R(61), R(62), R(63),
#undef R
};
