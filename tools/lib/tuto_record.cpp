#include "tools/lib/tuto_record.h"

#include <cstdio>
#include <cstring>

#include "host/input.h"
#include "services/keyconf.h"
#include "services/pad.h"

namespace kxtools {

namespace {

// Streams 0 to 26 drive units, 27 to 34 the pad picture. Each stream's
// length is its last frame + 1; the buttons are those of the default key
// configuration: square shoots, triangle strikes, cross jumps, circle is the
// target button (held, the shooting stance), R1 fires the sub weapon, L1
// steps the side's order (the display switch).
const char* const kScripts[kTutoStreamCount] = {
    // 0: ground opening run
    "0-119 1 up\n120-179 1 up+right\n180-239 1 up\n",
    // 1: ground, after the move lesson
    "0-29 1 up\n30-59 1 left\n60-79 1 up\n",
    // 2: a shot at the enemy
    "0-4 1 square\n10-14 1 square\n",
    // 3: ground, after the stance lesson: two shots
    "0-9 1 square\n20-29 1 square\n",
    // 4: melee strikes
    "0-9 1 triangle\n15-24 1 triangle\n",
    // 5: the sub weapon, then a run
    "0-19 1 r1\n40-59 1 up\n",
    // 6: the enemy comes in
    "0-39 1 up\n40-79 1 left\n",
    // 7: the fifth unit comes in
    "0-44 1 up\n",
    // 8: the enemy shoots
    "0-9 1 square\n15-29 1 square\n",
    // 9, 10, 11: the three other units run
    "0-59 1 down\n", "0-59 1 left\n", "0-59 1 up\n",
    // 12: the enemy shoots twice
    "0-29 1 square\n40-69 1 square\n",
    // 13, 14: ground, gauge lesson
    "0-39 1 up+square\n", "0-39 1 up\n",
    // 15, 16: ground, the last run
    "0-29 1 up+cross\n", "0-29 1 down\n",
    // 17: ground, the boost lesson
    "0-59 1 up+cross\n60-119 1 up\n",
    // 18: space, after the stance lesson
    "0-9 1 square\n20-29 1 square\n",
    // 19: space, the enemy comes in
    "0-59 1 up\n",
    // 20: space, after the move lesson
    "0-29 1 up\n30-59 1 right\n60-79 1 up\n",
    // 21: space, gauge lesson
    "0-39 1 up+square\n",
    // 22, 23: space, the last run
    "0-29 1 up+cross\n", "0-29 1 down\n",
    // 24: space, gauge lesson
    "0-39 1 up\n",
    // 25: space, the boost lesson
    "0-59 1 up+cross\n60-119 1 up\n",
    // 26: space opening run
    "0-119 1 up\n130-179 1 cross\n180-239 1 up\n",
    // 27: pad: the four directions
    "10-49 1 up\n60-99 1 down\n110-149 1 left\n160-199 1 right\n230 1 -\n",
    // 28: pad: jump
    "20-39 1 cross\n80-99 1 cross\n140-199 1 cross\n230 1 -\n",
    // 29: pad: boost
    "20-59 1 up+cross\n100-139 1 left+cross\n170-209 1 right+cross\n230 1 -\n",
    // 30: pad: shots
    "20-25 1 square\n60-65 1 square\n100-105 1 square\n140-145 1 square\n230 1 -\n",
    // 31: pad: melee
    "20-29 1 triangle\n80-89 1 triangle\n140-149 1 triangle\n230 1 -\n",
    // 32: pad: sub weapon (two lessons' texts long)
    "20-29 1 r1\n100-109 1 r1\n260-269 1 r1\n340-349 1 r1\n470 1 -\n",
    // 33: pad: the stance
    "20-79 1 circle\n120-179 1 circle+up\n230 1 -\n",
    // 34: pad: target (two texts long)
    "20-29 1 l1\n80-89 1 l1\n260-269 1 l1+square\n340-359 1 circle\n470 1 -\n",
};

// The unit pad word of a pad state: the pad library's conversion, then the
// default key configuration.
u16 unit_word(u16 raw) {
    const u16 sw = sw_conv(raw);
    u16 word = sw & SW_DIRECTIONS;
    for (int i = 0; i < 8; i++)
        if (sw & init_key_tbl[i]) word |= key_data_tbl[default_key_conf[i]];
    return word;
}

void put_run(std::vector<std::uint16_t>& out, u16 word, u32 frames) {
    const u16 bits = u16(word << 2);
    if (frames < 64) {
        out.push_back(u16(bits | frames));
    } else {
        out.push_back(u16(bits | 64 | 63));
        out.push_back(u16(frames - 63));
    }
}

}  // namespace

const char* tuto_stream_script(int i) { return i >= 0 && i < kTutoStreamCount ? kScripts[i] : nullptr; }

std::vector<std::uint16_t> tuto_record_stream(const char* script, const std::string& name, std::string* error) {
    InputScript s;
    if (!script || !input_script_parse(script, name, &s, error)) return {};
    u32 length = 0;
    for (const InputScriptLine& l : s.lines) length = std::max(length, l.last + 1);
    std::vector<std::uint16_t> out;
    u32 run = 0;
    u16 cur = 0;
    for (u32 f = 0; f < length; f++) {
        KxPadInput in;
        input_script_state(s, 0, f, &in);
        const u16 w = unit_word(in.buttons);
        if (run && (w != cur || run == 0xffbf)) {
            put_run(out, cur, run);
            run = 0;
        }
        cur = w;
        run++;
    }
    if (run) put_run(out, cur, run);
    out.push_back(0x007f);
    out.push_back(0xffc0);
    return out;
}

std::string tuto_input_source(std::string* error) {
    std::string src =
        "// The tutorial's recorded input streams, written by `build/tuto_record` from\n"
        "// the input scripts in tools/lib/tuto_record.cpp: do not edit by hand.\n"
        "#include \"battle/tutorial.h\"\n\nnamespace {\n\n";
    char b[64];
    for (int i = 0; i < kTutoStreamCount; i++) {
        const std::vector<std::uint16_t> s = tuto_record_stream(kScripts[i], "stream " + std::to_string(i), error);
        if (s.empty()) return {};
        std::snprintf(b, sizeof b, "const u16 tuto_stream%02d[] = {", i);
        src += b;
        for (std::size_t k = 0; k < s.size(); k++) {
            std::snprintf(b, sizeof b, "%s0x%04x", k ? ", " : "", s[k]);
            src += b;
        }
        src += "};\n";
    }
    src += "\n}  // namespace\n\nconst u16* const tuto_input_tbl[kTutoStreams] = {\n";
    for (int i = 0; i < kTutoStreamCount; i++) {
        std::snprintf(b, sizeof b, "%s tuto_stream%02d,%s", i % 5 == 0 ? "   " : "", i, i % 5 == 4 ? "\n" : "");
        src += b;
    }
    src += "};\n";
    return src;
}

}  // namespace kxtools
