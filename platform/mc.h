// The memory-card library: two ports, each a host folder under the save
// directory (SAVE/port1, SAVE/port2). Every command is asynchronous: a start
// call returns 0 when accepted (nonzero when another command still runs), and
// sceMcSync(1, ...) polled once per frame reports 0 for a few polls, then
// performs the command and returns 1 with its result.
//
// A card is a folder holding the card's files and a small hidden record with
// the card's identity and formatted state. A file written through the library
// is replaced atomically when it is closed (written to a temporary file,
// flushed, renamed), so a run stopped half-way through a save leaves the
// previous file whole. Card paths are confined to their port folder.
#pragma once
#include <string>

#include "platform/types.h"

// Results (negative: failure).
constexpr int sceMcResSucceed = 0;
constexpr int sceMcResChangedCard = -1;    // info: a different, formatted card
constexpr int sceMcResNoFormat = -2;       // unformatted card
constexpr int sceMcResFullDevice = -3;
constexpr int sceMcResNoEntry = -4;        // missing file or directory, or a bad path
constexpr int sceMcResDeniedPermit = -5;   // failed operation (the fault injections use it)
constexpr int sceMcResUpLimitHandle = -7;  // too many open files
constexpr int sceMcResNoCard = -11;        // no card in the port

constexpr int sceMcTypeNoCard = 0;
constexpr int sceMcTypePS2 = 2;

constexpr int SCE_RDONLY = 0x0001;
constexpr int SCE_WRONLY = 0x0002;
constexpr int SCE_RDWR = 0x0003;
constexpr int SCE_CREAT = 0x0200;

constexpr int sceMcFuncNoCardInfo = 1;
constexpr int sceMcFuncNoOpen = 2;
constexpr int sceMcFuncNoClose = 3;
constexpr int sceMcFuncNoRead = 5;
constexpr int sceMcFuncNoWrite = 6;
constexpr int sceMcFuncNoMkdir = 11;
constexpr int sceMcFuncNoGetDir = 13;
constexpr int sceMcFuncNoFormat = 16;

// Date and time of a directory entry (binary, not BCD).
struct sceMcStDateTime {
    u8 Resv2;
    u8 Sec;
    u8 Min;
    u8 Hour;
    u8 Day;
    u8 Month;
    u16 Year;
};
static_assert(sizeof(sceMcStDateTime) == 8);

// One directory entry, 64 bytes.
struct sceMcTblGetDir {
    sceMcStDateTime _Create;
    sceMcStDateTime _Modify;
    u32 FileSizeByte;
    u16 AttrFile;
    u16 Reserve1;
    u32 Reserve2;
    u32 PdaAplNo;
    u8 EntryName[32];
};
static_assert(sizeof(sceMcTblGetDir) == 64);

constexpr u16 kMcAttrFile = 0x8497;
constexpr u16 kMcAttrDir = 0x8427;

int sceMcInit();
int sceMcGetInfo(int port, int slot, int* type, int* free, int* format);
int sceMcFormat(int port, int slot);
int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxent, sceMcTblGetDir* table);
int sceMcMkdir(int port, int slot, const char* name);
int sceMcOpen(int port, int slot, const char* name, int mode);
int sceMcClose(int fd);
int sceMcRead(int fd, void* buffer, int size);
int sceMcWrite(int fd, const void* buffer, int size);
// mode 1: poll (0 while running, 1 when the command ended, -1 when none runs);
// mode 0: wait for the end. cmd and result may be null.
int sceMcSync(int mode, int* cmd, int* result);

// ---- host side ------------------------------------------------------------------
// The save directory (port folders below it). Default: $XDG_DATA_HOME/kestrax/card,
// else ~/.local/share/kestrax/card. Setting it forgets every card state in memory.
void kx_mc_set_save_dir(const std::string& dir);
std::string kx_mc_save_dir();
std::string kx_mc_default_save_dir();
// Back to the start: every command and open file dropped, card states reloaded
// from the save directory, faults cleared, the library not yet initialised.
void kx_mc_reset();

// Cards. Port 0 holds a card by default (its folder is made on first use); port 1
// holds one when its folder exists or a card is inserted.
void kx_mc_pull(int port);                        // take the card out
void kx_mc_insert(int port);                      // put the same card back (or make one)
void kx_mc_insert_new(int port, bool formatted);  // a different card: emptied, new identity
bool kx_mc_present(int port);
u32 kx_mc_card_id(int port);
void kx_mc_set_capacity(int port, int kilobytes); // clusters of a formatted card (default 8000)
int kx_mc_free_kb(int port);
std::string kx_mc_port_dir(int port);             // host folder of the port

// Fault injection: the next matching command (or every one, with `sticky`) fails
// with sceMcResDeniedPermit.
enum KxMcFault : int {
    kMcFaultNone = 0,
    kMcFaultWrite = 1,
    kMcFaultClose = 2,
    kMcFaultRead = 4,
    kMcFaultOpen = 8,
};
void kx_mc_set_fault(int faults, bool sticky = false);
// Called at each step of a file replacement, so a test can stop the process
// there: 0 write accepted, 1 temporary file written, 2 flushed, 3 renamed.
void kx_mc_set_commit_hook(void (*hook)(int step));
// Polls a command takes before it ends (default 3, at least 1).
void kx_mc_set_latency(int polls);
// Number of commands started since the last reset (tests count them).
int kx_mc_command_count(int func);
