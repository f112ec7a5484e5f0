// Sine, cosine and square root at compile time, for the tables the program
// builds when it is compiled (the strip models of the effects and scenes).
#pragma once
#include "platform/types.h"

namespace const_math {

constexpr f32 kPi = 3.14159265358979f;

constexpr double c_sin(double x) {
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    double term = x, sum = x;
    for (int n = 1; n < 12; n++) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
constexpr double c_cos(double x) { return c_sin(x + kPi / 2); }
constexpr double c_sqrt(double x) {
    if (x <= 0) return 0;
    double r = x > 1 ? x : 1;
    for (int i = 0; i < 60; i++) r = 0.5 * (r + x / r);
    return r;
}

}  // namespace const_math
