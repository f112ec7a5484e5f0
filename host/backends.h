// Where the host chooses its backends from the options: video (a window or
// none), audio and input. Each backend has a null form; only the null forms
// exist so far. The host's per-V-blank work (presenting the displayed picture,
// pumping events, the frame limit) hangs off the virtual clock's host hook.
#pragma once
#include <string>

#include "host/options.h"

struct HostBackends {
    bool window = false;   // a video backend that shows a window (none yet)
    long frame_limit = 0;  // stop after this many main-loop frames (0: never)
};

// Picks the backends for these options and installs the V-blank host hook.
// False, with the reason in `error`, when a backend cannot start.
bool host_backends_start(const HostOptions& options, std::string& error);
