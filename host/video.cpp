/*
 * Sends each displayed picture to the chosen outputs and keeps the first reason one of them was
 * lost. video_parse_option fills a VideoOptions, video_init turns it into backends and an open
 * hash file in the shared V, and video_present_vblank reads the picture once and feeds both. A
 * lost output does not stop the presenting: the reason lands in V.failure, where video_failure
 * shows it, and video_shutdown returns false for it. PNG pictures are encoded in memory first and
 * then written to disk, for the dump backend and for direct callers alike.
 */
#include "host/video.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/file_out.h"
#include "platform/log.h"

namespace {

// The one state behind the video functions. A hash_fd of -1 means no hash file is open. failure,
// keep_hashes and quit outlive video_shutdown; the next video_init clears failure.
struct Video {
    std::vector<std::unique_ptr<VideoBackend>> backends;
    bool window = false;
    bool keep_hashes = false;
    std::string hash_file;
    int hash_fd = -1;
    int hash_guard = -1;   // the signal guard's slot of the hash file
    u64 hash_bytes = 0;    // written so far, in whole lines
    std::string failure;
    std::vector<u64> hashes;
    u64 frame = 0;
    GsPicture pic;
    void (*quit)() = nullptr;
};
Video V;

// strtoul takes a minus sign and wraps the result, so "-1" comes back as the largest unsigned long
// and fails the upper bound. Empty text gives 0 and is refused as such. out is written only on
// success.
bool parse_count(const char* s, u32& out) {
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(s, &end, 10);
    if (errno || !end || *end || v == 0 || v > 1000000) return false;
    out = u32(v);
    return true;
}

}  // namespace

int video_parse_option(int argc, char** argv, int i, VideoOptions& opt) {
    const char* a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto need = [&](const char* what) {
        if (value) return true;
        std::fprintf(stderr, "%s needs %s\n", a, what);
        return false;
    };
    if (!std::strcmp(a, "--fullscreen")) {
        opt.fullscreen = true;
        return 1;
    }
    if (!std::strcmp(a, "--video")) {
        if (!need("window or none")) return -1;
        if (!std::strcmp(value, "window")) opt.window = true;
        else if (!std::strcmp(value, "none")) opt.window = false;
        else {
            std::fprintf(stderr, "--video: unknown backend '%s' (window or none)\n", value);
            return -1;
        }
        return 2;
    }
    if (!std::strcmp(a, "--dump-frames")) {
        if (!need("a folder")) return -1;
        opt.dump_dir = value;
        return 2;
    }
    if (!std::strcmp(a, "--dump-every")) {
        if (!need("a frame count")) return -1;
        if (!parse_count(value, opt.dump_every)) {
            std::fprintf(stderr, "--dump-every: '%s' is not a whole number from 1 to 1000000\n", value);
            return -1;
        }
        return 2;
    }
    if (!std::strcmp(a, "--frame-hashes")) {
        if (!need("a file")) return -1;
        opt.hash_file = value;
        return 2;
    }
    return 0;
}

const char* video_options_help() {
    return "  --video window|none   show the picture in a window (default) or not at all\n"
           "  --fullscreen          start the window full screen (F11 or Alt+Enter toggles)\n"
           "  --dump-frames DIR     write the displayed frames as PNG files into DIR\n"
           "  --dump-every N        with --dump-frames, write every Nth frame (default 1)\n"
           "  --frame-hashes FILE   write one 64-bit hash per frame to FILE\n";
}

bool video_init(const VideoOptions& opt, std::string* why) {
    video_shutdown();
    // Cleared after the shutdown, since closing an earlier hash file can itself set a failure.
    V.failure.clear();
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        else std::fprintf(stderr, "kestrax: %s\n", reason.c_str());
        return false;
    };
    if (opt.window) {
        auto w = video_make_window(opt.fullscreen);
        if (w) {
            V.backends.push_back(std::move(w));
            V.window = true;
        } else {
            kx_log("video", "no window: running without a picture on screen");
        }
    }
    if (!opt.dump_dir.empty()) {
        std::string reason;
        auto d = video_make_png_dump(opt.dump_dir, opt.dump_every, &reason);
        if (!d) return refuse(reason);
        V.backends.push_back(std::move(d));
    }
    if (!opt.hash_file.empty()) {
        V.hash_fd = ::open(opt.hash_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (V.hash_fd < 0) return refuse(kx_errno_text("cannot write the frame hash file", opt.hash_file));
        V.hash_file = opt.hash_file;
        V.hash_bytes = 0;
        V.hash_guard = kx_guard_open(V.hash_fd, KxGuardKind::plain);
    }
    return true;
}

bool video_window_open() { return V.window; }

namespace {

// Needs an open hash_fd. The guard lets go before the close, because the system may give the same
// descriptor number to the next file opened. The -1 makes later frames skip the file.
void hash_file_close() {
    kx_guard_close(V.hash_guard);
    V.hash_guard = -1;
    if (::close(V.hash_fd) != 0 && V.failure.empty())
        V.failure = kx_errno_text("cannot write the frame hash file", V.hash_file);
    V.hash_fd = -1;
}

void hash_file_failed() {
    // The message is built before the close, which can change errno.
    if (V.failure.empty()) V.failure = kx_errno_text("cannot write the frame hash file", V.hash_file);
    hash_file_close();
}

}  // namespace

void video_present_vblank() {
    bool hashing = V.keep_hashes || V.hash_fd >= 0;
    if (V.backends.empty() && !hashing) {
        V.frame++;
        return;
    }
    gs_display_read(V.pic);
    if (hashing) {
        u64 h = video_frame_hash(V.pic);
        if (V.keep_hashes) V.hashes.push_back(h);
        if (V.hash_fd >= 0) {
            char line[24];
            // 16 digits, the newline and the ending zero need 18 of the 24 bytes; n is 17, so
            // three frames bring hash_bytes to 51.
            int n = std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(h));
            if (!kx_write_all(V.hash_fd, line, std::size_t(n))) {
                hash_file_failed();
            } else {
                V.hash_bytes += u64(n);
                // The guard's count moves only after a complete write, so it falls on the end of a
                // line.
                kx_guard_whole(V.hash_guard, V.hash_bytes);
            }
        }
    }
    for (auto& b : V.backends) {
        b->present(V.pic, V.frame);
        if (V.failure.empty()) V.failure = b->failure();
    }
    V.frame++;
}

const std::string& video_failure() { return V.failure; }

// failure stays readable afterwards, and a second call finds nothing open and gives the same
// answer. Clearing the backends destroys them, which closes the window.
bool video_shutdown() {
    V.backends.clear();
    V.window = false;
    if (V.hash_fd >= 0) hash_file_close();
    V.hash_file.clear();
    V.hashes.clear();
    V.frame = 0;
    return V.failure.empty();
}

void video_set_quit_handler(void (*handler)()) { V.quit = handler; }

void video_quit_requested() {
    if (V.quit) {
        V.quit();
        return;
    }
    // The shutdown comes before the exit so that a failing close of the hash file still turns the
    // status into 2.
    bool ok = video_shutdown();
    if (!ok) std::fprintf(stderr, "kestrax: %s\n", V.failure.c_str());
    std::exit(ok ? 0 : 2);
}

u64 video_frame_hash(const GsPicture& pic) { return gs_picture_hash(pic); }

const std::vector<u64>& video_frame_hashes() { return V.hashes; }
void video_keep_hashes(bool on) { V.keep_hashes = on; }

namespace {

// The PNG file of a picture, in memory, so that the file itself is written
// with checked writes.
bool png_encode(const GsPicture& pic, std::vector<u8>* out) {
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to the setjmp, which then returns nonzero. ok is
    // volatile so that its value is defined after the jump, and both paths reach the destroy call
    // below.
    volatile bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_set_write_fn(
            png, out,
            [](png_structp p, png_bytep data, png_size_t n) {
                auto* v = static_cast<std::vector<u8>*>(png_get_io_ptr(p));
                v->insert(v->end(), data, data + n);
            },
            nullptr);
        png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        // Rows lie one after another at 4 bytes a pixel: at a width of 640, row 2 starts at byte
        // 5120.
        for (u32 y = 0; y < pic.height; y++)
            png_write_row(png, const_cast<png_bytep>(&pic.rgba[std::size_t(y) * pic.width * 4]));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok;
}

// Writes bytes as the whole file at path; false with errno set.
bool write_file(const std::string& path, const std::vector<u8>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = kx_write_all(fd, bytes.data(), bytes.size());
    // close can overwrite errno, so the write's error is put back for the caller; when only the
    // close fails, its own errno is left.
    int saved = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

bool png_file(const std::string& path, const GsPicture& pic, bool whole, std::string* why) {
    // png_encode reads width * height * 4 bytes without a check of its own, 1146880 for 640 by
    // 448, so a shorter buffer is stopped here.
    if (pic.width == 0 || pic.height == 0 || pic.rgba.size() < std::size_t(pic.width) * pic.height * 4) {
        *why = "cannot write " + path + ": empty picture";
        return false;
    }
    std::vector<u8> bytes;
    if (!png_encode(pic, &bytes)) {
        *why = "cannot write " + path + ": the PNG encoder failed";
        return false;
    }
    if (!whole) {
        if (write_file(path, bytes)) return true;
        *why = kx_errno_text("cannot write", path);
        return false;
    }
    // The temporary file sits in the folder of path because rename does not cross file systems:
    // out/a.png goes through out/.a.png.part.
    auto slash = path.rfind('/');
    std::string tmp = slash == std::string::npos ? "." + path + ".part"
                                                 : path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".part";
    // rename puts the complete file in place in one step. On failure the message is made before
    // the unlink, which can change errno.
    if (write_file(tmp, bytes) && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
    *why = kx_errno_text("cannot write", path);
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace

bool video_png_write(const std::string& path, const GsPicture& pic) {
    std::string why;
    if (png_file(path, pic, false, &why)) return true;
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
}

bool video_png_write_whole(const std::string& path, const GsPicture& pic, std::string* why) {
    return png_file(path, pic, true, why);
}

// ---- PNG frames ----------------------------------------------------------------
namespace {
struct PngDump : VideoBackend {
    std::string dir;
    u32 every;
    std::string failed;
    void present(const GsPicture& pic, u64 frame) override {
        // With every at 3, frames 0, 3 and 6 are written. After one failure no more files are
        // tried.
        if (!failed.empty() || frame % every) return;
        char name[32];
        // Six digits are a minimum: frame 1000000 gets seven. The longest name, with 20 digits,
        // takes 31 of the 32 bytes.
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
        std::string why;
        if (!video_png_write_whole(dir + "/" + name, pic, &why)) failed = "frame dump: " + why;
    }
    std::string failure() const override { return failed; }
};
}  // namespace

std::unique_ptr<VideoBackend> video_make_png_dump(const std::string& dir, u32 every, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        *why = "cannot use " + dir + " as the frame folder: " + (ec ? ec.message() : std::string("not a folder"));
        return nullptr;
    }
    // A byte written and removed again: the folder takes files now.
    std::string probe = dir + "/.kestrax-probe-" + std::to_string(::getpid());
    // O_EXCL fails on a file that is already there, so the probe writes and removes only a file it
    // made itself.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && kx_write_all(fd, "k", 1);
    // Kept because the close and the unlink below can change errno before the message is made.
    int saved = errno;
    if (fd >= 0) {
        if (::close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        ::unlink(probe.c_str());
    }
    if (!ok) {
        errno = saved;
        *why = kx_errno_text("cannot write frames into the folder", dir);
        return nullptr;
    }
    auto d = std::make_unique<PngDump>();
    d->dir = dir;
    // present takes the frame number modulo every, so 0 becomes 1.
    d->every = every ? every : 1;
    return d;
}
