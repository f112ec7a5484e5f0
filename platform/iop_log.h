// The SIF and disc-drive stand-ins record every call, with its arguments and
// result, in one list in call order, so tests can check the start-up sequence.
#pragma once
#include <string>
#include <vector>

void kx_iop_log_add(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
const std::vector<std::string>& kx_iop_log();
void kx_iop_log_clear();
