// PlWeaponParam: by unit type and weapon kind 0 to 4, the refill rule, the
// rounds and the reload frames of the main and the sub weapon.
#include "unit/pl_init.h"

namespace {

// These records give each weapon its refill rule, rounds and reload frames, main before sub, and
// PlWeaponParam spreads them over the unit types in groups of five, one pointer for each weapon
// kind. Kinds that don't differ share a record, so an edit to one can reach several kinds. M and R
// repeat the values of kWeaponMagazine and kWeaponRecharge and must stay equal to them.
constexpr s16 M = 0, R = 1;

constexpr PlWeaponRec w00a = {R, 10, 480, M, 50, 360}, w00b = {M, 15, 780, M, 50, 360}, w00c = {M, 1, 180, M, 50, 360};
constexpr PlWeaponRec w01 = {R, 4, 480, M, 6, 120};
constexpr PlWeaponRec w02 = {R, 12, 480, M, 40, 360};
constexpr PlWeaponRec w03a = {M, 140, 600, M, 2, 180}, w03b = {M, 15, 780, M, 2, 180};
constexpr PlWeaponRec w04a = {M, 140, 600, M, 2, 240}, w04b = {M, 15, 780, M, 2, 240}, w04c = {M, 30, 600, M, 2, 240},
                      w04d = {M, 140, 600, M, 6, 360};
constexpr PlWeaponRec w05a = {M, 140, 660, M, 2, 198}, w05b = {M, 15, 858, M, 2, 198};
constexpr PlWeaponRec w06 = {M, 40, 180, M, 1, 60};
constexpr PlWeaponRec w07 = {M, 10, 600, M, 1, 300};
constexpr PlWeaponRec w08 = w07;   // type 0x08's own record, equal to type 0x07's
// A weapon of this rule that holds 0 rounds gets 0 from PlWeaponCheck, which then starts no
// reload.
constexpr PlWeaponRec w09 = {R, 10, 540, M, 0, 180};
constexpr PlWeaponRec w0a = {R, 10, 528, M, 0, 198};
constexpr PlWeaponRec w0b = {M, 10, 120, M, 10, 180};
constexpr PlWeaponRec w0c = {R, 2, 240, M, 12, 600};
constexpr PlWeaponRec w0d = {M, 24, 180, M, 10, 600};
constexpr PlWeaponRec w0e = {R, 10, 480, M, 42, 600};
constexpr PlWeaponRec w0f = {R, 10, 528, M, 48, 660};
constexpr PlWeaponRec w10 = {R, 8, 25, R, 1, 80};
constexpr PlWeaponRec w11 = {M, 6, 80, M, 90, 300};
constexpr PlWeaponRec w12 = {R, 30, 90, R, 1, 140};
constexpr PlWeaponRec w13a = {R, 10, 480, M, 30, 600}, w13b = {M, 60, 0, M, 30, 600}, w13c = {M, 15, 780, M, 30, 600},
                      w13d = {M, 20, 600, M, 30, 600}, w13e = {M, 6, 300, M, 30, 600};
constexpr PlWeaponRec w14a = {R, 10, 540, M, 30, 600}, w14b = {M, 50, 0, M, 30, 600};

}  // namespace

// Fills a type's whole group from one record, so that the types after it keep their places.
#define ALL5(w) &w, &w, &w, &w, &w
// A flat array read as type * 5 + kind: type 0x03 with kind 1 is entry 16, w03b.
const PlWeaponRec* const PlWeaponParam[kMechTypes * kVariants] = {
    &w00a, &w00b, &w00c, &w00c, &w00a,  // 0x00
    ALL5(w01), ALL5(w02),
    &w03a, &w03b, &w03a, &w03a, &w03a,  // 0x03
    &w04a, &w04b, &w04c, &w04d, &w04a,  // 0x04
    &w05a, &w05b, &w05a, &w05a, &w05a,  // 0x05
    ALL5(w06), ALL5(w07), ALL5(w08), ALL5(w09), ALL5(w0a), ALL5(w0b), ALL5(w0c), ALL5(w0d), ALL5(w0e), ALL5(w0f),
    ALL5(w10), ALL5(w11), ALL5(w12),
    &w13a, &w13b, &w13c, &w13d, &w13e,  // 0x13
    &w14a, &w14b, &w14b, &w14b, &w14b,  // 0x14
};
#undef ALL5
