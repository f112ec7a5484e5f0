// Remote calls to servers on the I/O processor (SIF RPC).
//
// The servers are functions of this program's stand-ins (the sound driver
// registers two). A call copies the send data to the server at once, runs it
// and copies its reply back; the completion is reported like the console's:
// the end function runs in interrupt context a few horizontal lines later.
// Mode 1 (no wait) returns at once; mode 0 blocks the caller until then.
#pragma once
#include "platform/types.h"

struct SifRpcServerData;

// The client record a bind fills. `server` stays null until the server answers.
struct SifRpcClientData {
    u32 command;                // the bound server number
    SifRpcServerData* server;   // set once bound
    void* buff;
    void* cbuff;
    void (*end_function)(void*);
    void* end_param;
};

using SifRpcEndFunc = void (*)(void* end_param);

constexpr int SIF_RPC_M_NOWAIT = 1;

// Binds client to server number rpc_number. 0 on success (client->server may
// still be null when the server has not answered yet: the caller retries),
// negative when the call itself fails.
int sceSifBindRpc(SifRpcClientData* client, u32 rpc_number, int mode);

// Calls function fno of the bound server. Returns 0 when the call was made,
// negative when it could not be made (client not bound, bad sizes, refused).
int sceSifCallRpc(SifRpcClientData* client, int fno, int mode, void* send, int ssize, void* receive, int rsize,
                  SifRpcEndFunc end_func, void* end_param);

// ---- host side --------------------------------------------------------------

// A server: takes the request bytes, writes at most rsize reply bytes.
using KxRpcServerFunc = void (*)(int fno, const u8* data, int size, u8* reply, int rsize);

// Forget the servers and faults; the sound driver's two servers (0 and 1) are
// registered again.
void kx_sif_rpc_reset();
void kx_sif_rpc_register(u32 rpc_number, KxRpcServerFunc func);
void kx_sif_rpc_unregister(u32 rpc_number);

// Faults for tests: a bind that fails, a server that never answers a bind,
// a call that is refused.
enum class KxRpcFault { none, bind_fails, never_answers, call_refused };
void kx_sif_rpc_set_fault(u32 rpc_number, KxRpcFault fault);

// Horizontal lines between a call and its completion.
constexpr u16 kKxRpcLatencyLines = 16;
