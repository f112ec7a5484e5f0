/*
 * Creates an input backend by kind and connects it to the pad library. A name becomes an
 * InputKind, input_create builds the backend, and input_install stores it in g_backend, where two
 * plain forwarding functions find it on each poll or rumble call. A script is read and parsed in
 * full at creation, so errors show up before the first poll and polling needs no file access.
 */
#include "host/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<InputBackend> input_create_sdl(std::string* error);   // input_sdl.cpp

namespace {

// Owns the installed backend. It is global because the callbacks given to the pad library carry no
// context pointer.
std::unique_ptr<InputBackend> g_backend;

void source(int port, u32 read_no, KxPadInput* in) {
    if (g_backend) g_backend->poll(port, read_no, in);
}

void rumble(int port, bool small_on, u8 large) {
    if (g_backend) g_backend->rumble(port, small_on, large);
}

class NoInput : public InputBackend {
public:
    void poll(int, u32, KxPadInput* in) override { *in = KxPadInput{}; }
};

class ScriptInput : public InputBackend {
public:
    explicit ScriptInput(InputScript script) : script_(std::move(script)) {}
    void poll(int port, u32 read_no, KxPadInput* in) override { input_script_state(script_, port, read_no, in); }

private:
    InputScript script_;
};

// The whole script file. A pipe is fine (a script made on the fly); a folder
// is not a script.
bool read_script(const std::string& path, std::string* text, std::string* error) {
    // Opening a folder read-only succeeds on POSIX systems, which is why S_ISDIR is tested
    // separately below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        *error = "cannot open the input script " + path + ": " + std::strerror(errno);
        // The message is already built here, so close cannot change the errno it reports.
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = "the input script " + path + " is a folder, not a file";
        return false;
    }
    char buf[65536];
    for (;;) {
        // Reads until end of file instead of trusting st_size, which says nothing useful for a
        // pipe.
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = "cannot read the input script " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text->append(buf, std::size_t(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

bool input_kind_from_name(std::string_view name, InputKind* kind) {
    if (name == "none") *kind = InputKind::kNone;
    else if (name == "sdl") *kind = InputKind::kSdl;
    else if (name == "script") *kind = InputKind::kScript;
    else return false;
    return true;
}

std::unique_ptr<InputBackend> input_create(InputKind kind, const std::string& script_path, std::string* error) {
    switch (kind) {
    case InputKind::kNone: return std::make_unique<NoInput>();
    case InputKind::kSdl: return input_create_sdl(error);
    case InputKind::kScript: {
        std::string text;
        if (!read_script(script_path, &text, error)) return nullptr;
        InputScript script;
        // script_path is passed as the name that parse errors begin with.
        if (!input_script_parse(text, script_path, &script, error)) return nullptr;
        return std::make_unique<ScriptInput>(std::move(script));
    }
    }
    *error = "unknown input backend";
    return nullptr;
}

void input_install(std::unique_ptr<InputBackend> backend) {
    g_backend = std::move(backend);
    // Both callbacks are set or cleared together, after g_backend has changed, so the pad library
    // is told about the new state and not the old one.
    kx_pad_set_host(g_backend ? source : nullptr, g_backend ? rumble : nullptr);
}
