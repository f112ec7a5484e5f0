// The tutorial's recorded input streams: each stream is an input script
// (docs/input.md, pad 1, one frame a battle update) played through the pad
// conversion and the default key configuration, and its unit pad words kept
// as the tutorial's run-length entries. `tuto_record` writes
// battle/tuto_input_tbl.cpp from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kxtools {

constexpr int kTutoStreamCount = 35;
// The input script of stream i.
const char* tuto_stream_script(int i);
// The stream's entries, the closing pair included; empty with *error set
// when the script does not parse.
std::vector<std::uint16_t> tuto_record_stream(const char* script, const std::string& name, std::string* error);
// The C++ source of the stream table.
std::string tuto_input_source(std::string* error);

}  // namespace kxtools
