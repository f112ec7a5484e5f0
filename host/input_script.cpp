// The input script: lines "FRAMES PAD BUTTONS [LX LY RX RY]" (docs/input.md).
#include <cctype>
#include <charconv>
#include <limits>

#include "host/input.h"
#include "platform/log.h"

namespace {

// Limits the numbers typed in a script. The open end of "N+" lies above it on purpose, at the
// largest u32.
constexpr u32 kMaxFrame = 1000000000u;

// The words are views into the caller's text, so they are valid only as long as that text is.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) j++;
        // Trailing blanks leave j equal to i, and no empty word is stored.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool parse_u32(std::string_view s, u32* out) {
    // Ten digits cannot overflow the u64 sum below. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10) return false;
    u64 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<u64>(c - '0');
    }
    if (v > kMaxFrame) return false;
    *out = static_cast<u32>(v);
    return true;
}

// "10" gives 10 to 10, "10-20" gives 10 to 20, and "10+" gives 10 to 4294967295. "20-10" fails,
// and so does "-5", whose first number is empty. On false the outputs may be partly written.
bool parse_frames(std::string_view s, u32* first, u32* last) {
    if (!s.empty() && s.back() == '+') {
        *last = std::numeric_limits<u32>::max();
        return parse_u32(s.substr(0, s.size() - 1), first);
    }
    const size_t dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!parse_u32(s, first)) return false;
        *last = *first;
        return true;
    }
    return parse_u32(s.substr(0, dash), first) && parse_u32(s.substr(dash + 1), last) && *last >= *first;
}

bool parse_buttons(std::string_view s, u16* buttons, std::string_view* bad) {
    *buttons = 0;
    if (s == "-") return true;
    while (true) {
        const size_t plus = s.find('+');
        // Without a further plus sign the count is npos, and substr takes the whole rest.
        const std::string_view name = s.substr(0, plus);
        bool found = false;
        for (const InputButtonName& b : kInputButtonNames) {
            std::string_view known = b.name;
            if (name.size() != known.size()) continue;
            bool same = true;
            for (size_t i = 0; i < name.size(); i++)
                if (std::tolower(static_cast<unsigned char>(name[i])) != known[i]) same = false;
            if (same) {
                *buttons |= b.button;
                found = true;
                break;
            }
        }
        // An empty name, as in "up+" or "up++cross", matches no table entry and ends here too. A
        // repeated name is harmless because its bit is just ORed in again.
        if (!found) {
            *bad = name;
            return false;
        }
        if (plus == std::string_view::npos) return true;
        s = s.substr(plus + 1);
    }
}

bool parse_stick(std::string_view s, u8* out) {
    int v = 0;
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x". It also takes no leading plus sign.
    if (r.ec != std::errc() || r.ptr != end || v < -128 || v > 127) return false;
    *out = static_cast<u8>(v + 128);
    return true;
}

}  // namespace

// Parses line by line and stops at the first error, leaving the lines read before it in out.
// Callers should use out only after true.
bool input_script_parse(std::string_view text, const std::string& name, InputScript* out, std::string* error) {
    out->lines.clear();
    int line_no = 0;
    size_t pos = 0;
    // The bound includes text.size(), so empty text and text ending in a newline get one last
    // empty line, which leaves through the break below.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        line_no++;
        const size_t hash = line.find('#');
        // The comment is cut before splitting, so a line with only a comment counts as blank but
        // still advances line_no.
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = split_words(line);
        if (words.empty()) {
            if (nl == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& what, std::string_view word) {
            *error = name + ":" + std::to_string(line_no) + ": " + what + " '" + kx_escape(word) + "'";
            return false;
        };
        if (words.size() != 3 && words.size() != 7)
            return fail("expected FRAMES PAD BUTTONS [LX LY RX RY], got " + std::to_string(words.size()) +
                            " fields in",
                        line);
        InputScriptLine l{};
        if (!parse_frames(words[0], &l.first, &l.last))
            return fail("bad frames (N, N-M with M >= N, or N+; at most 1000000000)", words[0]);
        if (words[1] != "1" && words[1] != "2") return fail("bad pad (1 or 2)", words[1]);
        // Scripts count pads from 1 and the pad library from 0: '1' becomes 0 and '2' becomes 1.
        l.port = words[1][0] - '1';
        std::string_view bad;
        if (!parse_buttons(words[2], &l.buttons, &bad)) return fail("unknown button", bad);
        l.lx = l.ly = l.rx = l.ry = KX_STICK_CENTRE;
        if (words.size() == 7) {
            l.has_sticks = true;
            u8* sticks[4] = {&l.lx, &l.ly, &l.rx, &l.ry};
            for (int i = 0; i < 4; i++)
                if (!parse_stick(words[3 + i], sticks[i])) return fail("bad stick value (-128 to 127)", words[3 + i]);
        }
        out->lines.push_back(l);
        if (nl == text.size()) break;
    }
    return true;
}

// Scans the lines in script order, so overlapping lines add up. With cross on 0-10 and up on 5+,
// frame 7 holds both and frame 11 only up. A port with no matching line still reports a plugged-in
// pad with nothing pressed.
void input_script_state(const InputScript& script, int port, u32 frame, KxPadInput* in) {
    *in = KxPadInput{};
    in->kind = KxPadKind::kPressure;
    for (const InputScriptLine& l : script.lines) {
        if (l.port != port || frame < l.first || frame > l.last) continue;
        in->buttons |= l.buttons;
        if (l.has_sticks) {
            in->lx = l.lx;
            in->ly = l.ly;
            in->rx = l.rx;
            in->ry = l.ry;
        }
    }
}
