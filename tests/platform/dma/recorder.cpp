/*
 * Appends register writes, in arrival order, to one global list.
 */
#include "recorder.h"

std::vector<RegWrite> g_writes;
void record_write(u32 reg, u64 value) { g_writes.emplace_back(reg, value); }
