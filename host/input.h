// Input backends: where the two pads' buttons and sticks come from.
//
//   none    nothing is plugged into either port
//   sdl     the keyboard and up to two game controllers (SDL2), with rumble
//   script  a text file of per-frame button and stick states (docs/input.md)
//
// A backend is installed into the pad library, which polls it once per port
// and frame from scePadRead.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pad.h"

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // What the controller in port 0 or 1 reports at the port's read number
    // read_no (0 for the first frame the pads are read).
    virtual void poll(int port, u32 read_no, KxPadInput* in) = 0;
    // Motor output in effect for a plugged-in port.
    virtual void rumble(int port, bool small_on, u8 large) {}
};

enum class InputKind { kNone, kSdl, kScript };

// "none", "sdl" or "script"; false for any other name.
bool input_kind_from_name(std::string_view name, InputKind* kind);
// Whether this build has the SDL backend.
bool input_have_sdl();
// The backend of that kind (script_path names the input script of kScript).
// On failure: null, with the reason in *error.
std::unique_ptr<InputBackend> input_create(InputKind kind, const std::string& script_path, std::string* error);
// Connects a backend to the pad library, replacing (and destroying) the one
// installed before; null unplugs both ports.
void input_install(std::unique_ptr<InputBackend> backend);

// ---- the input script ------------------------------------------------------------

struct InputScriptLine {
    u32 first, last;   // frames, inclusive
    int port;          // 0 or 1
    u16 buttons;       // KX_PAD_* bits
    bool has_sticks;
    u8 lx, ly, rx, ry;
};

struct InputScript {
    std::vector<InputScriptLine> lines;
};

// Parses a script; name is used in error messages ("name:line: ...").
bool input_script_parse(std::string_view text, const std::string& name, InputScript* out, std::string* error);
// The state of a port at a frame: buttons of every line covering it, sticks of
// the last such line that gives sticks.
void input_script_state(const InputScript& script, int port, u32 frame, KxPadInput* in);

// ---- the host-to-pad map (host/input_map.cpp) -----------------------------------------

struct InputButtonName {
    const char* name;   // as written in input scripts
    u16 button;         // KX_PAD_* bit
};
extern const InputButtonName kInputButtonNames[16];

enum class InputHostKind : u8 {
    kKey,       // keyboard scan code
    kButton,    // game-controller button
    kTrigger,   // game-controller trigger axis, pressed beyond half way
};

struct InputMapEntry {
    InputHostKind kind;
    int pad;             // 0 or 1; for controllers, any controller maps to its own port
    int code;            // SDL scan code, controller button or axis
    u16 button;          // KX_PAD_* bit
    const char* host_name;
};
extern const InputMapEntry kInputMap[];
extern const int kInputMapSize;
