/*
 * Keeps a fixed table of servers and makes calls to them. A bind stores a pointer into that table
 * in the client record, and a call runs the server function through it. The server has run and its
 * reply is in the caller's buffer before the call returns; the end function and the wake-up of a
 * blocked caller are left to a kernel alarm. The public functions set up the tables on first use,
 * so no start-up call is needed.
 */
#include "platform/sif_rpc.h"

#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/snddrv.h"

struct SifRpcServerData {
    u32 number;
    KxRpcServerFunc func;
    KxRpcFault fault;
    bool used;
};

namespace {

constexpr int kMaxServers = 8;
constexpr int kMaxCompletions = 32;

SifRpcServerData g_servers[kMaxServers];

struct Completion {
    bool used;
    SifRpcEndFunc func;
    void* param;
    int waiter_sema;   // > 0: a blocking caller waits on it
};
Completion g_completions[kMaxCompletions];

SifRpcServerData* find(u32 number) {
    for (auto& s : g_servers)
        if (s.used && s.number == number) return &s;
    return nullptr;
}

// Copies the record and frees its slot before running the end function, so that function can start
// another call even when the table was full. The waiter is signalled last and so wakes after the
// end function has run.
void complete(Completion* c) {
    SifRpcEndFunc f = c->func;
    void* p = c->param;
    int sema = c->waiter_sema;
    c->used = false;
    if (f) f(p);
    if (sema > 0) iSignalSema(sema);
}

void completion_alarm(s32, u16, void* arg) { complete(static_cast<Completion*>(arg)); }

bool g_initialised = false;
void ensure_init() {
    if (!g_initialised) kx_sif_rpc_reset();
}

}  // namespace

void kx_sif_rpc_reset() {
    // Set first because the two registrations below test it; if it were still false they would
    // call back into this reset.
    g_initialised = true;
    for (auto& s : g_servers) s = SifRpcServerData{};
    for (auto& c : g_completions) c = Completion{};
    kx_sif_rpc_register(KX_SNDDRV_SERVER_COMMAND, kx_snddrv_command_server);
    kx_sif_rpc_register(KX_SNDDRV_SERVER_STATE, kx_snddrv_state_server);
}

void kx_sif_rpc_register(u32 number, KxRpcServerFunc func) {
    if (!g_initialised) {
        g_initialised = true;
        kx_sif_rpc_reset();
    }
    // A number already in the table keeps its slot, so clients bound to it reach the new function;
    // its fault goes back to none.
    SifRpcServerData* s = find(number);
    if (!s) {
        for (auto& t : g_servers)
            if (!t.used) { s = &t; break; }
    }
    if (!s) kx_fatal("sif: too many remote-call servers");
    *s = SifRpcServerData{number, func, KxRpcFault::none, true};
}

void kx_sif_rpc_unregister(u32 number) {
    ensure_init();
    if (SifRpcServerData* s = find(number)) s->used = false;
}

void kx_sif_rpc_set_fault(u32 number, KxRpcFault fault) {
    ensure_init();
    if (SifRpcServerData* s = find(number)) s->fault = fault;
}

int sceSifBindRpc(SifRpcClientData* client, u32 number, int) {
    ensure_init();
    if (!client) return -1;
    client->command = number;
    SifRpcServerData* s = find(number);
    if (s && s->fault == KxRpcFault::bind_fails) return -1;
    // A server that does not exist (yet) or does not answer leaves the
    // record unbound; the caller tries again.
    client->server = (s && s->fault != KxRpcFault::never_answers) ? s : nullptr;
    return 0;
}

int sceSifCallRpc(SifRpcClientData* client, int fno, int mode, void* send, int ssize, void* receive, int rsize,
                  SifRpcEndFunc end_func, void* end_param) {
    ensure_init();
    if (!client || !client->server) return -1;
    SifRpcServerData* s = client->server;
    if (!s->used || s->fault == KxRpcFault::call_refused) return -2;
    if (ssize < 0 || rsize < 0 || ssize > 0x10000 || rsize > 0x10000) return -3;
    if ((ssize && !send) || (rsize && !receive)) return -3;

    Completion* c = nullptr;
    for (auto& t : g_completions)
        if (!t.used) { c = &t; break; }
    if (!c) return -4;   // too many calls in flight

    // The server works on copies, and reply bytes it does not write reach the caller as zero.
    std::vector<u8> in(static_cast<const u8*>(send), static_cast<const u8*>(send) + ssize);
    std::vector<u8> out(rsize, 0);
    s->func(fno, in.data(), ssize, out.data(), rsize);
    if (rsize) std::memcpy(receive, out.data(), rsize);

    *c = Completion{true, end_func, end_param, 0};
    bool blocking = !(mode & SIF_RPC_M_NOWAIT);
    if (blocking) {
        SemaParam sp{};
        sp.max_count = 1;
        sp.init_count = 0;
        c->waiter_sema = CreateSema(&sp);
    }
    // Kept in a local because the alarm frees the slot, and another call may take it, before this
    // caller wakes.
    int sema = c->waiter_sema;
    // If no alarm can be set, the call completes here; the semaphore then already holds its count
    // and the wait below returns at once.
    if (SetAlarm(kKxRpcLatencyLines, completion_alarm, c) < 0) complete(c);
    if (blocking && sema > 0) {
        WaitSema(sema);
        DeleteSema(sema);
    }
    return 0;
}
