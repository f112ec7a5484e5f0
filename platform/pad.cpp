/*
 * Simulates the controllers as one state machine per port, driven by reads. scePadRead asks the
 * host source what is plugged in, lets step() advance detection and any running request, passes
 * the motor values on, then encodes the buttons and sticks for the current mode. The request calls
 * just check the state and store their parameters; finish_request applies them during a later
 * read, so a caller that stops reading sees no request end. Library calls other than scePadInit
 * need a successful scePadPortOpen first, while the kx_ calls work on the port directly.
 */
#include "platform/pad.h"

#include <cstring>

namespace {

constexpr int kPorts = 2;
constexpr int kFindReads = 2;      // reads spent in FINDPAD after plugging in
constexpr int kRequestReads = 2;   // reads until a request ends
constexpr u8 kModeTable[2] = {4, 7};   // digital, analogue

enum class Req : u8 { kNone, kMainMode, kPress, kAlign };

struct Port {
    bool open;
    KxPadKind kind;
    int state;
    int find_left;
    Req req;
    int req_state;
    int req_left;
    int req_offset;
    int req_lock;
    u8 req_align[6];
    int fail_count;
    int mode_offset;   // 0 digital, 1 analogue
    bool locked;
    bool press;
    u8 align[6];
    u8 direct[6];
    u32 reads;
    u32 requests;
    KxPadInput input;
};

Port g_port[kPorts];
KxPadSource g_source = nullptr;
KxPadRumble g_rumble = nullptr;

bool has_modes(const Port& p) { return p.kind == KxPadKind::kAnalog || p.kind == KxPadKind::kPressure; }

// Rebuilds the port as a freshly connected pad: digital, unlocked, without pressure mode, with a
// running request dropped and reported COMPLETE. What belongs to the port and not to the pad (open
// flag, counters, injected failures) is carried across.
void power_on(Port& p, KxPadKind kind) {
    const bool open = p.open;
    const u32 reads = p.reads;
    const u32 requests = p.requests;
    const int fail = p.fail_count;
    p = Port{};
    p.open = open;
    p.reads = reads;
    p.requests = requests;
    p.fail_count = fail;
    p.kind = kind;
    p.state = kind == KxPadKind::kNone ? PAD_STATE_DISCONN : PAD_STATE_FINDPAD;
    p.find_left = kFindReads;
    p.req_state = PAD_REQ_COMPLETE;
    // motors() looks for the values 0 and 1, so 0xff leaves both motors unassigned until an
    // alignment request succeeds.
    std::memset(p.align, 0xff, sizeof p.align);
}

Port* port_of(int port, int slot) {
    if (port < 0 || port >= kPorts || slot != 0 || !g_port[port].open) return nullptr;
    return &g_port[port];
}

// Gate for new requests. It refuses while one runs, which keeps the pending req_ fields from being
// overwritten before finish_request uses them.
bool settled(const Port& p) {
    return p.req == Req::kNone && (p.state == PAD_STATE_STABLE || p.state == PAD_STATE_FINDCTP1);
}

// The low four bits give the number of data halfwords and the high four the pad type: 0x41 sends
// one halfword, 0x73 three, 0x79 nine.
u8 mode_id(const Port& p) {
    if (p.kind == KxPadKind::kDigital || p.mode_offset == 0) return 0x41;
    return p.press ? 0x79 : 0x73;
}

void finish_request(Port& p) {
    bool ok = true;
    // A positive count is used up one request at a time; a negative one is left alone and so fails
    // them all. A failed request changes no setting.
    if (p.fail_count != 0) {
        ok = false;
        if (p.fail_count > 0) p.fail_count--;
    }
    if (ok) {
        switch (p.req) {
        case Req::kMainMode:
            // Pressure mode does not survive a change of mode, so it has to be entered again after
            // returning to analogue.
            if (p.req_offset != p.mode_offset) p.press = false;
            p.mode_offset = p.req_offset;
            // Lock values other than 2 and 3 leave the lock as it was.
            if (p.req_lock == 3) p.locked = true;
            if (p.req_lock == 2) p.locked = false;
            break;
        case Req::kPress: p.press = true; break;
        case Req::kAlign: std::memcpy(p.align, p.req_align, sizeof p.align); break;
        case Req::kNone: break;
        }
    }
    p.req = Req::kNone;
    p.req_state = ok ? PAD_REQ_COMPLETE : PAD_REQ_FAILED;
    p.state = PAD_STATE_STABLE;
}

// Callers must have checked settled() and stored the parameters. p.state stays as it is; the state
// queries derive EXECCMD from req. With two reads to wait, the first read leaves req_left at 1 and
// the second finishes the request, already sending data in the new mode.
int start_request(Port& p, Req req) {
    p.req = req;
    p.req_state = PAD_REQ_BUSY;
    p.req_left = kRequestReads;
    p.requests++;
    return 1;
}

void motors(const Port& p, bool* small_on, u8* large) {
    *small_on = false;
    *large = 0;
    if (!has_modes(p)) return;
    // Each align entry names the motor that the direct byte at the same index drives. With align
    // {0, 1, ...} and direct {1, 200, ...} the small motor is on and the large one runs at 200. If
    // two entries name one motor, the later wins.
    for (int i = 0; i < 6; i++) {
        if (p.align[i] == 0) *small_on = (p.direct[i] & 1) != 0;
        if (p.align[i] == 1) *large = p.direct[i];
    }
}

void step(Port& p, const KxPadInput& in) {
    // Only a change of kind counts as plugging in, so a pad swapped for one of the same kind
    // between two reads goes unnoticed.
    if (in.kind != p.kind) {
        power_on(p, in.kind);
        return;
    }
    // The read that notices the pad sets find_left to 2, the next leaves 1, and the one after that
    // settles the state and is the first to return data.
    if (p.state == PAD_STATE_FINDPAD && --p.find_left <= 0)
        p.state = p.kind == KxPadKind::kDigital ? PAD_STATE_FINDCTP1 : PAD_STATE_STABLE;
    if (p.req != Req::kNone && --p.req_left <= 0) finish_request(p);
}

// Pressure bytes 8..19 in the order the pad sends them.
constexpr u16 kPressureOrder[12] = {KX_PAD_RIGHT,    KX_PAD_LEFT,   KX_PAD_UP,    KX_PAD_DOWN,
                                    KX_PAD_TRIANGLE, KX_PAD_CIRCLE, KX_PAD_CROSS, KX_PAD_SQUARE,
                                    KX_PAD_L1,       KX_PAD_R1,     KX_PAD_L2,    KX_PAD_R2};

}  // namespace

int scePadInit(int) {
    for (auto& p : g_port) {
        p.open = false;
        // power_on keeps the open flag and the counters, hence the clearing around it. Injected
        // failures survive this call.
        power_on(p, KxPadKind::kNone);
        p.reads = 0;
        p.requests = 0;
    }
    return 1;
}

int scePadPortOpen(int port, int slot, void*) {
    if (port < 0 || port >= kPorts || slot != 0) return 0;
    g_port[port].open = true;
    return 1;
}

int scePadRead(int port, int slot, u8* data) {
    Port* p = port_of(port, slot);
    if (!p || !data) return 0;
    KxPadInput in{};
    // Without a source the input stays kNone and the port reads as disconnected. The count goes up
    // afterwards, so the first read passes 0.
    if (g_source) g_source(port, p->reads, &in);
    p->reads++;
    step(*p, in);
    p->input = in;
    if (p->kind != KxPadKind::kNone && g_rumble) {
        bool small_on;
        u8 large;
        motors(*p, &small_on, &large);
        g_rumble(port, small_on, large);
    }
    if (p->state == PAD_STATE_DISCONN || p->state == PAD_STATE_FINDPAD) return 0;

    // Only the bytes the current mode sends are written: 2 header bytes and
    // (mode id & 15) halfwords of data.
    const u8 id = mode_id(*p);
    // Buttons are active-low: with only KX_PAD_CROSS (0x0040) held, inv is 0xFFBF, giving bytes
    // 0xFF and 0xBF.
    const u16 inv = static_cast<u16>(~in.buttons);
    data[0] = 0;
    data[1] = id;
    data[2] = static_cast<u8>(inv >> 8);
    data[3] = static_cast<u8>(inv);
    if ((id & 15) >= 3) {
        data[4] = in.rx;
        data[5] = in.ry;
        data[6] = in.lx;
        data[7] = in.ly;
    }
    if ((id & 15) >= 9)
        for (int i = 0; i < 12; i++) data[8 + i] = (in.buttons & kPressureOrder[i]) ? 0xff : 0;
    return PAD_DATA_SIZE;
}

int scePadGetState(int port, int slot) {
    Port* p = port_of(port, slot);
    if (!p) return PAD_STATE_DISCONN;
    if (p->req != Req::kNone) return PAD_STATE_EXECCMD;
    return p->state;
}

int scePadGetReqState(int port, int slot) {
    Port* p = port_of(port, slot);
    return p ? p->req_state : PAD_REQ_FAILED;
}

int scePadInfoMode(int port, int slot, int term, int index) {
    Port* p = port_of(port, slot);
    // A request in progress makes every term answer 0, so 0 does not by itself mean a pad without
    // modes.
    if (!p || !settled(*p)) return 0;
    switch (term) {
    case PAD_INFO_CURID: return mode_id(*p) >> 4;
    case PAD_INFO_CUREXID: return has_modes(*p) ? kModeTable[p->mode_offset] : 0;
    case PAD_INFO_CUROFFS: return has_modes(*p) ? p->mode_offset : 0;
    case PAD_INFO_TABLE:
        if (!has_modes(*p)) return 0;
        if (index == -1) return 2;
        return index >= 0 && index < 2 ? kModeTable[index] : 0;
    default: return 0;
    }
}

int scePadSetMainMode(int port, int slot, int offset, int lock) {
    Port* p = port_of(port, slot);
    // The lock is not tested here: it blocks the pad's own mode button, not the program.
    if (!p || !settled(*p) || !has_modes(*p) || offset < 0 || offset > 1) return 0;
    p->req_offset = offset;
    p->req_lock = lock;
    return start_request(*p, Req::kMainMode);
}

int scePadInfoPressMode(int port, int slot) {
    Port* p = port_of(port, slot);
    return p && settled(*p) && p->kind == KxPadKind::kPressure ? 1 : 0;
}

int scePadEnterPressMode(int port, int slot) {
    Port* p = port_of(port, slot);
    if (!p || !settled(*p) || p->kind != KxPadKind::kPressure || p->mode_offset != 1) return 0;
    return start_request(*p, Req::kPress);
}

int scePadSetActAlign(int port, int slot, const u8* align) {
    Port* p = port_of(port, slot);
    if (!p || !align || !settled(*p) || !has_modes(*p)) return 0;
    // Copied to a holding field; the alignment in effect changes when the request succeeds.
    std::memcpy(p->req_align, align, sizeof p->req_align);
    return start_request(*p, Req::kAlign);
}

int scePadSetActDirect(int port, int slot, const u8* data) {
    Port* p = port_of(port, slot);
    if (!p || !data || !has_modes(*p)) return 0;
    // Not a request: the values are stored at once, even while a request runs, and reach the
    // rumble hook on the next read.
    if (p->state != PAD_STATE_STABLE) return 0;
    std::memcpy(p->direct, data, sizeof p->direct);
    return 1;
}

void kx_pad_set_host(KxPadSource source, KxPadRumble rumble) {
    g_source = source;
    g_rumble = rumble;
}

void kx_pad_reset() {
    // Clears injected failures too, which scePadInit alone would keep.
    for (auto& p : g_port) p = Port{};
    scePadInit(0);
}

void kx_pad_fail_requests(int port, int count) {
    if (port >= 0 && port < kPorts) g_port[port].fail_count = count;
}

void kx_pad_press_mode_button(int port) {
    if (port < 0 || port >= kPorts) return;
    Port& p = g_port[port];
    if (!has_modes(p) || p.locked || !settled(p)) return;
    // Takes effect immediately, without a request or a change of req_state.
    p.mode_offset ^= 1;
    p.press = false;
}

KxPadStatus kx_pad_status(int port) {
    KxPadStatus s{};
    if (port < 0 || port >= kPorts) return s;
    const Port& p = g_port[port];
    s.state = p.open ? (p.req != Req::kNone ? PAD_STATE_EXECCMD : p.state) : PAD_STATE_DISCONN;
    s.req_state = p.req_state;
    s.mode_id = p.kind == KxPadKind::kNone ? 0 : mode_id(p);
    s.pressure_mode = p.press;
    motors(p, &s.small_on, &s.large);
    s.requests = p.requests;
    return s;
}
