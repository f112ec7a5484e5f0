// The command line of the host program.
//
//   kestrax [--disc DIR] [--headless] [--frames N] [--help] [--] [HOST ARGUMENTS...]
//
// Every argument that is not one of the options (and everything after "--")
// is handed, after the program name, to the demo-disc host library as the
// program's own argument list: five decimal values (language, aspect, play
// mode, inactivity time-out, gameplay time-out) are read from it when all five
// are given.
#pragma once
#include <string>
#include <vector>

#include "host/video.h"

struct HostOptions {
    std::string disc_dir;                 // --disc: folder holding the disc's files
    bool headless = false;                // --headless: no window
    long frames = 0;                      // --frames: stop after this many frames (0: never)
    std::string input;                    // --input: none, sdl or script (empty: the default)
    std::string input_script;             // --input-script: the script of --input script
    std::string save_dir;                 // --save-dir: the memory-card folders
    std::string audio_out;                // --audio-out: WAV file of the music and voices
    VideoOptions video;                   // --video, --fullscreen, --dump-frames, --dump-every, --frame-hashes
    bool help = false;                    // --help
    std::vector<std::string> host_args;   // the demo-disc host's arguments
    std::vector<std::string> warnings;    // what looks wrong but does not stop the run
};

// Fills `out` from argv. Returns false with a message in `error` for a bad
// command line (an unknown option, a missing or empty value, a bad number).
bool parse_options(int argc, const char* const* argv, HostOptions& out, std::string& error);

// The text --help prints.
std::string options_usage(const char* program);
