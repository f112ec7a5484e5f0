/*
 * Element-by-element float comparisons for the math tests; a failure names the component or cell,
 * and the remaining elements are still checked.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/types.h"

constexpr f32 kTol = 1e-4f;

/* Only the components listed in want are read. */
inline void expect_vec(const f32* got, std::initializer_list<f32> want, f32 tol = kTol) {
    int i = 0;
    for (f32 w : want) {
        EXPECT_NEAR(got[i], w, tol) << "component " << i;
        i++;
    }
}

inline void expect_mat(const f32 (*got)[4], const f32 (&want)[4][4], f32 tol = kTol) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_NEAR(got[i][j], want[i][j], tol) << "row " << i << " col " << j;
}
