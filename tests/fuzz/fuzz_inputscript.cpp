// An input script (--input-script) of any bytes: the parse takes it or
// refuses it with a message that carries no raw bytes; a script it takes
// gives each pad's state at frames around every line's edges.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    if (!input_script_parse(text, "fuzz.txt", &script, &error)) {
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) __builtin_trap();
        return 0;
    }
    KxPadInput in;
    for (const InputScriptLine& l : script.lines) {
        if (l.first > l.last || (l.port != 0 && l.port != 1)) __builtin_trap();
        for (u32 f : {l.first - 1, l.first, l.last, l.last + 1})
            for (int port = 0; port < 2; port++) input_script_state(script, port, f, &in);
    }
    return 0;
}
