#include "host/video.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace {

struct Video {
    std::vector<std::unique_ptr<VideoBackend>> backends;
    bool window = false;
    bool keep_hashes = false;
    std::string hash_file;
    std::vector<u64> hashes;
    u64 frame = 0;
    GsPicture pic;
    void (*quit)() = nullptr;
};
Video V;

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

bool video_init(const VideoOptions& opt) {
    video_shutdown();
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
        auto d = video_make_png_dump(opt.dump_dir, opt.dump_every);
        if (!d) return false;
        V.backends.push_back(std::move(d));
    }
    if (!opt.hash_file.empty()) {
        std::FILE* f = std::fopen(opt.hash_file.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "cannot write the frame hash file %s: %s\n", opt.hash_file.c_str(), std::strerror(errno));
            return false;
        }
        std::fclose(f);
        V.hash_file = opt.hash_file;
    }
    return true;
}

bool video_window_open() { return V.window; }

void video_present_vblank() {
    bool hashing = V.keep_hashes || !V.hash_file.empty();
    if (V.backends.empty() && !hashing) {
        V.frame++;
        return;
    }
    gs_display_read(V.pic);
    if (hashing) V.hashes.push_back(video_frame_hash(V.pic));
    for (auto& b : V.backends) b->present(V.pic, V.frame);
    V.frame++;
}

void video_shutdown() {
    V.backends.clear();
    V.window = false;
    if (!V.hash_file.empty()) {
        if (std::FILE* f = std::fopen(V.hash_file.c_str(), "w")) {
            for (u64 h : V.hashes) std::fprintf(f, "%016llx\n", static_cast<unsigned long long>(h));
            std::fclose(f);
        } else {
            std::fprintf(stderr, "cannot write the frame hash file %s\n", V.hash_file.c_str());
        }
        V.hash_file.clear();
    }
    V.hashes.clear();
    V.frame = 0;
}

void video_set_quit_handler(void (*handler)()) { V.quit = handler; }

void video_quit_requested() {
    if (V.quit) {
        V.quit();
        return;
    }
    video_shutdown();
    std::exit(0);
}

u64 video_frame_hash(const GsPicture& pic) {
    u64 h = 0xcbf29ce484222325ull;
    auto mix = [&](u8 b) {
        h ^= b;
        h *= 0x100000001b3ull;
    };
    for (int i = 0; i < 4; i++) mix(u8(pic.width >> (8 * i)));
    for (int i = 0; i < 4; i++) mix(u8(pic.height >> (8 * i)));
    for (u8 b : pic.rgba) mix(b);
    return h;
}

const std::vector<u64>& video_frame_hashes() { return V.hashes; }
void video_keep_hashes(bool on) { V.keep_hashes = on; }

bool video_png_write(const std::string& path, const GsPicture& pic) {
    if (pic.width == 0 || pic.height == 0 || pic.rgba.size() < std::size_t(pic.width) * pic.height * 4) {
        std::fprintf(stderr, "PNG %s: empty picture\n", path.c_str());
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        for (u32 y = 0; y < pic.height; y++)
            png_write_row(png, const_cast<png_bytep>(&pic.rgba[std::size_t(y) * pic.width * 4]));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return ok;
}

// ---- PNG frames ----------------------------------------------------------------
namespace {
struct PngDump : VideoBackend {
    std::string dir;
    u32 every;
    bool failed = false;
    void present(const GsPicture& pic, u64 frame) override {
        if (failed || frame % every) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
        if (!video_png_write(dir + "/" + name, pic)) {
            std::fprintf(stderr, "frame dumping stopped\n");
            failed = true;
        }
    }
};
}  // namespace

std::unique_ptr<VideoBackend> video_make_png_dump(const std::string& dir, u32 every) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "cannot use %s as the frame folder: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return nullptr;
    }
    auto d = std::make_unique<PngDump>();
    d->dir = dir;
    d->every = every ? every : 1;
    return d;
}
