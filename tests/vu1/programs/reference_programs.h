// The plain forms of the VU1 programs (reference_programs.cpp): prog is the
// index within its table (strip 0 to 4, scissor 0 to 6), start as VU1 gives it.
#pragma once
#include "platform/types.h"

namespace ref {
void strip_program(u32 prog, u32 start);
void scissor_program(u32 prog, u32 start);
}  // namespace ref
