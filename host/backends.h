// Where the host chooses its backends from the options: video (a window or
// none), audio and input. The host's per-V-blank work (presenting the
// displayed picture, pumping events, the frame limit, a stop asked by a
// signal) hangs off the virtual clock's host hook.
//
// How a run ends, and its status:
//   0        ended as asked: --frames reached, soft reset back to the demo-disc
//            host, the window closed
//   2        bad input (options, disc) or a fatal error, or an output (WAV,
//            hash file, frame dump) that could not be written
//   128 + N  stopped by signal N (SIGINT, SIGTERM), at the next V-blank
// Every way out, std::exit from anywhere included, closes the outputs first:
// the WAV header gets its true length, the hash file holds every frame shown.
// A failure there is printed and turns a status 0 into 2.
#pragma once
#include <string>

#include "host/options.h"

struct HostBackends {
    bool window = false;   // a window is open
    long frame_limit = 0;  // stop after this many main-loop frames (0: never)
};

// Picks the backends for these options, installs the V-blank host hook and
// the SIGINT/SIGTERM handlers. False, with the reason in `error`, when a
// backend cannot start.
bool host_backends_start(const HostOptions& options, std::string& error);

// Closes the outputs and exits with status (2 instead of 0 when output was
// lost).
[[noreturn]] void host_exit(int status);
