// The Linux program: reads the options, chooses the backends and runs the
// game's main with the demo-disc host's argument list.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/startup.h"
#include "host/backends.h"
#include "host/options.h"

int main(int argc, char** argv) {
    // Whole lines reach a pipe as they are printed: a run ended at once by a
    // second signal loses none.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Kept for the whole run outside main's frame: the game's threads run on
    // stacks of their own, and a fatal error on one of them exits while
    // main's frame is not on the stack that a leak check scans.
    static HostOptions options;
    static std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "kestrax: %s (see --help)\n", error.c_str());
        return 2;
    }
    for (auto& w : options.warnings) std::fprintf(stderr, "kestrax: warning: %s\n", w.c_str());
    if (options.help) {
        std::fputs(options_usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (!host_backends_start(options, error)) {
        std::fprintf(stderr, "kestrax: %s\n", error.c_str());
        return 2;
    }

    // The game sees its program name followed by the host arguments.
    static std::vector<std::string> args;
    static std::vector<char*> game_argv;
    args.assign(1, argc > 0 ? argv[0] : "kestrax");
    args.insert(args.end(), options.host_args.begin(), options.host_args.end());
    for (auto& a : args) game_argv.push_back(a.data());
    game_argv.push_back(nullptr);
    return ee_main(int(args.size()), game_argv.data());
}
