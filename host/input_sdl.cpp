// The SDL2 backend: the keyboard and up to two game controllers.
//
// Keys are read with SDL_GetKeyboardState, which reflects the events that the
// window's event loop has pumped; without a window (no video subsystem) this
// backend pumps events itself, so the controllers still work. Controllers are
// opened through SDL's game-controller mapping database and assigned to the
// first free port; unplugging one frees its port.
#include <memory>
#include <string>

#include "host/input.h"

#ifdef KX_HAVE_SDL2
#include <SDL.h>

#include "host/input_sdl.h"

namespace {

// About half of the axis maximum of 32767; a trigger must go beyond it to count.
constexpr int kTriggerPressed = 16384;
constexpr Uint32 kRumbleMs = 1000;
// An unchanged rumble is sent again on the 30th call, about half a second at 60 calls a second.
// That is well inside the 1000 ms each request lasts, so a held rumble has no gaps, yet it dies
// out by itself if the calls stop.
constexpr int kRumbleRefreshFrames = 30;

// Keeps the high byte and shifts it to unsigned: -32768 becomes 0, 0 becomes 128 and 32767 becomes
// 255.
u8 axis_byte(Sint16 v) { return static_cast<u8>((v >> 8) + 128); }

class SdlInput : public InputBackend {
public:
    SdlInput() = default;
    // Controllers are closed before the subsystem they belong to is shut down. inited_ stays false
    // after a failed open, so nothing is released that was not started.
    ~SdlInput() override {
        for (auto& p : ports_)
            if (p.pad) SDL_GameControllerClose(p.pad);
        if (inited_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool open(std::string* error) {
        // Lets controllers report while no window has the focus. It is set before the subsystem
        // starts, so that it is in effect from the beginning.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            *error = std::string("SDL game-controller start-up failed: ") + SDL_GetError();
            return false;
        }
        inited_ = true;
        return true;
    }

    void poll(int port, u32, KxPadInput* in) override {
        // Tied to port 0 so that plugging is followed once per frame and not once per port. Port 1
        // uses what that pass left in ports_.
        if (port == 0) refresh();
        *in = KxPadInput{};
        in->kind = KxPadKind::kPressure;
        int numkeys = 0;
        const Uint8* keys = SDL_GetKeyboardState(&numkeys);
        in->buttons = input_sdl_keyboard_buttons(keys, numkeys, port);
        SDL_GameController* pad = ports_[port].pad;
        // The port still reports a plugged-in pad, driven by the keyboard alone, with the sticks
        // at their KxPadInput defaults.
        if (!pad) return;
        for (int i = 0; i < kInputMapSize; i++) {
            const InputMapEntry& e = kInputMap[i];
            if (e.kind == InputHostKind::kButton &&
                SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(e.code)))
                in->buttons |= e.button;
            if (e.kind == InputHostKind::kTrigger &&
                SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(e.code)) > kTriggerPressed)
                in->buttons |= e.button;
        }
        in->lx = axis_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        in->ly = axis_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        in->rx = axis_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
        in->ry = axis_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    }

    void rumble(int port, bool small_on, u8 large) override {
        Port& p = ports_[port];
        if (!p.pad) return;
        const bool changed = small_on != p.small_on || large != p.large;
        const bool running = small_on || large;
        // The counter goes up only when nothing changed and a motor is running. A change is sent
        // at once, and an unchanged stop is not sent again.
        if (!changed && !(running && ++p.since_sent >= kRumbleRefreshFrames)) return;
        p.small_on = small_on;
        p.large = large;
        p.since_sent = 0;
        // The factor 257 stretches a byte over the full 16 bits: 255 * 257 = 65535. The small
        // motor is only on or off.
        SDL_GameControllerRumble(p.pad, static_cast<Uint16>(large * 257), small_on ? 0xffff : 0,
                                 running ? kRumbleMs : 0);
    }

private:
    struct Port {
        SDL_GameController* pad = nullptr;
        // The SDL instance id, which stays with a device while it is connected; device indices can
        // shift.
        SDL_JoystickID id = -1;
        bool small_on = false;
        u8 large = 0;
        int since_sent = 0;
    };

    // Once per frame: pump events when no window does, then follow controllers
    // being plugged in and out.
    void refresh() {
        // With video running, the window's loop owns the event queue, and flushing here would
        // throw its events away. Without it nobody reads the queue, so it is emptied after
        // pumping.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        // Detached controllers go first, so their port can be filled again in the same pass. The
        // reset also clears the rumble state, so the next controller does not inherit it.
        for (auto& p : ports_) {
            if (p.pad && !SDL_GameControllerGetAttached(p.pad)) {
                SDL_GameControllerClose(p.pad);
                p = Port{};
            }
        }
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; i++) {
            if (!SDL_IsGameController(i)) continue;
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            bool taken = false;
            Port* free_port = nullptr;
            for (auto& p : ports_) {
                if (p.pad && p.id == id) taken = true;
                if (!p.pad && !free_port) free_port = &p;
            }
            // A third controller is passed over until a port becomes free.
            if (taken || !free_port) continue;
            // A failed open leaves the port free, and the next refresh tries again.
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
                free_port->pad = pad;
                free_port->id = id;
            }
        }
    }

    Port ports_[2];
    bool inited_ = false;
};

}  // namespace

u16 input_sdl_keyboard_buttons(const u8* keys, int numkeys, int pad) {
    u16 buttons = 0;
    if (!keys) return 0;
    for (int i = 0; i < kInputMapSize; i++) {
        const InputMapEntry& e = kInputMap[i];
        // The bound check keeps a scan code beyond SDL's array from being read.
        if (e.kind == InputHostKind::kKey && e.pad == pad && e.code < numkeys && keys[e.code]) buttons |= e.button;
    }
    return buttons;
}

std::unique_ptr<InputBackend> input_create_sdl(std::string* error) {
    auto backend = std::make_unique<SdlInput>();
    if (!backend->open(error)) return nullptr;
    return backend;
}

bool input_have_sdl() { return true; }

#else

// Keeps input_create linking without SDL2; choosing this backend then fails with a message.
std::unique_ptr<InputBackend> input_create_sdl(std::string* error) {
    *error = "this build has no SDL2 input (SDL2 was not found when it was built)";
    return nullptr;
}

bool input_have_sdl() { return false; }

#endif
