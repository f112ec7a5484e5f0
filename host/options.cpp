/*
 * Sorts the command line into HostOptions. Each argument is tried in turn as a host argument, a
 * plain flag, a video option handled by video_parse_option, and an entry in a table of options
 * with values; the first bad one ends the parse with a message. Settings that depend on one
 * another are settled after the loop, so the order in which those options were given does not
 * matter.
 */
#include "host/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// strtol stops at the first character it cannot use, so end is checked both ways: "12x" leaves it
// on the x, "" leaves it at text. errno is cleared first because strtol sets it on overflow but
// does not reset it on success. On failure out keeps its value.
bool parse_count(const char* text, long& out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || errno != 0 || v < 1 || v > INT_MAX) return false;
    out = v;
    return true;
}

// Options that take a value: a text field, or a whole number of at least 1.
struct ValueOption {
    const char* name;
    // Each table entry sets one of text and count and leaves the other null: parse_options tests
    // text first and otherwise goes through count unchecked.
    std::string HostOptions::*text;
    long HostOptions::*count;
};

const ValueOption kValueOptions[] = {
    {"--disc", &HostOptions::disc_dir, nullptr},
    {"--frames", nullptr, &HostOptions::frames},
    {"--input", &HostOptions::input, nullptr},
    {"--input-script", &HostOptions::input_script, nullptr},
    {"--audio-out", &HostOptions::audio_out, nullptr},
    {"--save-dir", &HostOptions::save_dir, nullptr},
};

}  // namespace

bool parse_options(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    out = HostOptions{};
    bool rest_is_host = false;
    bool dump_every_given = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (rest_is_host || std::strncmp(a, "--", 2) != 0) {
            // The host reads numbers: a dash is most likely a mistyped option
            // ("-frames 10" would otherwise start an endless run).
            if (a[0] == '-')
                out.warnings.push_back(std::string("the argument '") + a +
                                       "' goes to the demo-disc host, which reads only numbers; options start with --");
            out.host_args.emplace_back(a);
            continue;
        }
        if (std::strcmp(a, "--") == 0) {
            rest_is_host = true;
            continue;
        }
        if (std::strcmp(a, "--help") == 0) {
            out.help = true;
            continue;
        }
        if (std::strcmp(a, "--headless") == 0) {
            out.headless = true;
            continue;
        }
        // The result is the number of arguments taken; 0 passes the argument on to the table
        // below.
        int used = video_parse_option(argc, const_cast<char**>(argv), i, out.video);
        if (used < 0) {
            error = std::string("bad value for ") + a;
            return false;
        }
        // A result of 2 means argv[i + 1] exists. An empty folder or file name is refused here
        // because video_init reads an empty name as an output that is off.
        if (used == 2 && !argv[i + 1][0]) {
            error = std::string(a) + " needs a value, not an empty text";
            return false;
        }
        if (used > 0) {
            // dump_every is 1 by default, so its value cannot tell whether the option was given.
            if (!std::strcmp(a, "--dump-every")) dump_every_given = true;
            // The loop's own i++ counts the option itself, so only a value needs an extra step.
            i += used - 1;
            continue;
        }
        const ValueOption* opt = nullptr;
        for (const auto& o : kValueOptions)
            if (std::strcmp(a, o.name) == 0) opt = &o;
        if (!opt) {
            error = std::string("unknown option ") + a + " (arguments for the demo-disc host go after --)";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(a) + " needs a value";
            return false;
        }
        const char* v = argv[++i];
        if (!*v) {
            error = std::string(a) + " needs a value, not an empty text";
            return false;
        }
        if (opt->text) {
            out.*(opt->text) = v;
        } else if (!parse_count(v, out.*(opt->count))) {
            error = std::string(a) + " needs a whole number from 1 to " + std::to_string(INT_MAX) + ", not \"" + v +
                    "\"";
            return false;
        }
    }
    if (dump_every_given && out.video.dump_dir.empty())
        out.warnings.push_back("--dump-every does nothing without --dump-frames DIR");
    // Naming a script is enough to select it, but an explicit --input wins: --input sdl with
    // --input-script stays sdl.
    if (!out.input_script.empty() && out.input.empty()) out.input = "script";
    // Applied last, so --headless beats --video window in either order.
    if (out.headless) out.video.window = false;
    return true;
}

// A null or empty program name falls back to a fixed one.
std::string options_usage(const char* program) {
    std::string p = program && *program ? program : "kestrax";
    return "usage: " + p +
           " [OPTIONS] [--] [HOST ARGUMENTS...]\n"
           "\n"
           "  --disc DIR            folder holding the game disc's files\n"
           "  --headless            run without a window\n"
           "  --frames N            stop after N frames with status 0 and print the frame count\n"
           "  --input KIND          where pad input comes from: none, sdl or script\n"
           "                        (default: sdl with a window, none headless)\n"
           "  --input-script FILE   per-frame pad states for --input script (docs/input.md)\n"
           "  --audio-out FILE      write the music and voices to FILE as a 48 kHz stereo WAV\n"
           "                        (with a window, sound plays through SDL2 instead)\n"
           "  --save-dir DIR        memory-card folders (port1/, port2/); default\n"
           "                        $XDG_DATA_HOME/kestrax/card\n"
           "  --help                print this text\n"
           "\n" +
           std::string(video_options_help()) +
           "\n"
           "Every other argument, and everything after --, goes to the demo-disc host\n"
           "library as the program's argument list. With five of them, they are read as\n"
           "decimal numbers 0 to 65535: language, aspect, play mode, inactivity time-out\n"
           "and gameplay time-out; with fewer, all five are 0. Example:\n"
           "  " + p + " --headless -- 1 0 0 60 300\n";
}
