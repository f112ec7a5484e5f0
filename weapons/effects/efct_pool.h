// The particle pool inside a record: a fixed array of slots whose first byte
// is the state, -1 for a free slot. The families name their own operations
// (efct2b_free_pull, star_dust_move ...) over these.
#pragma once
#include <cstddef>
#include <cstring>

#include "platform/types.h"

// Clears the slot and marks it free.
template <typename Slot>
void efct_pool_push(Slot* s) {
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    s->state = -1;
}

// Frees every slot, in index order.
template <typename Slot, std::size_t N>
void efct_pool_init(Slot (&slots)[N]) {
    for (Slot& s : slots) efct_pool_push(&s);
}

// The first free slot with its state set, or null when none is free (or the
// state asked for is negative).
template <typename Slot, std::size_t N>
Slot* efct_pool_pull(Slot (&slots)[N], s8 state = 0) {
    if (state < 0) return nullptr;
    for (Slot& s : slots)
        if (s.state == -1) {
            s.state = state;
            return &s;
        }
    return nullptr;
}

// Runs `sub` (1: the particle lives on; 0: it pushed its own slot) on every
// slot in use, in index order; returns how many live on.
template <typename Slot, std::size_t N, typename Sub>
s32 efct_pool_move(Slot (&slots)[N], Sub sub) {
    s32 n = 0;
    for (Slot& s : slots)
        if (s.state >= 0) n += sub(&s);
    return n;
}
