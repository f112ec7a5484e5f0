// Video output: the displayed picture goes, at every V-blank, to each backend
// that is on: an SDL2 window, PNG frames in a folder, a list of frame hashes.
// With none on, nothing is shown (headless runs).
//
// The host wires it as:
//   VideoOptions vo;  ... video_parse_option(argc, argv, i, vo) for each argument ...
//   if (!video_init(vo)) return 1;
//   kx_vclock_set_realtime(video_window_open());
//   at every V-blank (the clock's host hook): video_present_vblank();
//     then video_failure() tells whether an output was lost;
//   at exit: video_shutdown();
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gs_priv.h"
#include "platform/types.h"

struct VideoOptions {
    bool window = true;         // --video window|none
    bool fullscreen = false;    // --fullscreen
    std::string dump_dir;       // --dump-frames DIR
    u32 dump_every = 1;         // --dump-every N
    std::string hash_file;      // --frame-hashes FILE
};

// Looks at argv[i]: returns the number of arguments it took (1 or 2), 0 when
// it is not a video option, -1 when its value is missing or wrong (a message
// has been printed).
int video_parse_option(int argc, char** argv, int i, VideoOptions& opt);
// The lines --help should print for these options.
const char* video_options_help();

// Opens the chosen backends. A window that cannot open (no display, or built
// without SDL2) is reported and the run goes on without it; a dump folder that
// cannot be written or a hash file that cannot be made is an error: false,
// with the reason in *why (printed when why is null).
bool video_init(const VideoOptions& opt, std::string* why = nullptr);
bool video_window_open();
// Reads out the displayed picture and hands it to every backend. The hash of
// each frame goes to the hash file at once (written and flushed).
void video_present_vblank();
// Why an output (hash file, frame dump) stopped: "" while all is well. The
// host ends the run when it is not.
const std::string& video_failure();
// Closes the backends and the hash file. False (and the reason printed, when
// it was not known before) when output was lost.
bool video_shutdown();
// What closing the window does (default: video_shutdown, then exit with
// status 0, or 2 when output was lost).
void video_set_quit_handler(void (*handler)());

// The frame hash: gs_picture_hash (platform/gs_priv.h), over the size and the RGBA rows.
u64 video_frame_hash(const GsPicture& pic);
// The hashes of the frames presented so far, kept in memory after
// video_keep_hashes(true) (tests); --frame-hashes writes them to its file.
const std::vector<u64>& video_frame_hashes();
void video_keep_hashes(bool on);

// Writes an RGBA PNG; false (and a message) on failure.
bool video_png_write(const std::string& path, const GsPicture& pic);
// The same, through a temporary file in the same folder renamed to path once
// it is complete, so a failure never leaves a cut picture. False with the
// reason in why.
bool video_png_write_whole(const std::string& path, const GsPicture& pic, std::string* why);

// ---- the backend interface ---------------------------------------------------
struct VideoBackend {
    virtual ~VideoBackend() = default;
    virtual void present(const GsPicture& pic, u64 frame) = 0;
    // Why the backend stopped ("" while it works).
    virtual std::string failure() const { return ""; }
};
std::unique_ptr<VideoBackend> video_make_window(bool fullscreen);   // nullptr when it cannot open
// nullptr, with the reason in why, when the folder cannot be made or written.
std::unique_ptr<VideoBackend> video_make_png_dump(const std::string& dir, u32 every, std::string* why);
