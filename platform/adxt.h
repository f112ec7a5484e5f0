// The streamed-audio kit: playback handles (ADXT), its set-up calls
// (ADXPS2_*) and the V-sync entry that drives it.
//
// Streams are ADX files of an archive partition. A handle plays one stream:
// after ADXT_StartAfs its state goes through DECINFO, PREP, PLAYING, DECEND
// (the data is used up) and PLAYEND (the last sample was heard), advanced by
// ADXPS2_ExecVint once per V-blank. Each V-blank the kit mixes a fixed number
// of output samples (48 kHz, whatever the V-blank rate) from every handle into
// a stereo stream that goes to the host's audio sink. ADX is decoded with
// libavcodec when the program is built with it; without it streams play
// silence for their length.
#pragma once
#include <vector>

#include "platform/types.h"

struct AdxtObj;
using ADXT = AdxtObj*;

constexpr int ADXT_STAT_STOP = 0;
constexpr int ADXT_STAT_DECINFO = 1;
constexpr int ADXT_STAT_PREP = 2;
constexpr int ADXT_STAT_PLAYING = 3;
constexpr int ADXT_STAT_DECEND = 4;
constexpr int ADXT_STAT_PLAYEND = 5;
constexpr int ADXT_STAT_ERROR = 6;

constexpr int ADXT_MIN_VOL = -999;   // output level of silence, 0.1 dB steps

using AdxtErrFunc = void (*)(void* obj, char* msg);

void ADXT_Init();
ADXT ADXT_Create(int maxnch, void* work, int worksize);
void ADXT_Destroy(ADXT adxt);
void ADXT_StartAfs(ADXT adxt, int patid, int fid);
void ADXT_Stop(ADXT adxt);
void ADXT_Pause(ADXT adxt, int on);
int ADXT_GetStat(ADXT adxt);
void ADXT_SetOutVol(ADXT adxt, int vol);
void ADXT_SetOutputMono(int flag);
void ADXT_SetAutoRcvr(ADXT adxt, int rcvr_type);
void ADXT_EntryErrFunc(AdxtErrFunc func, void* obj);

// Set-up of the kit on the console.
void ADXPS2_ExecVint(int mode);

// ---- host side --------------------------------------------------------------

constexpr int KX_ADX_OUT_RATE = 48000;

// Receives the mixed output, interleaved stereo s16, once per V-blank.
using KxAudioSink = void (*)(const s16* stereo, int frames, void* user);
void kx_adxt_set_sink(KxAudioSink sink, void* user);

// Forget every handle and the set-up (tests, a fresh start).
void kx_adxt_reset();

// What tests look at: the handle's file, output level, pause and mono state,
// the samples it has produced, and the calls seen.
struct KxAdxtInfo {
    int stat;
    int partition, file;
    int vol;
    bool paused;
    int channels, rate;
    u64 samples_played;
};
KxAdxtInfo kx_adxt_info(ADXT adxt);
bool kx_adxt_output_mono();

// Where ADXT_StartAfs takes a file's bytes from: the archive (default) or a
// source of the caller's (tests, tools); null restores the archive.
using KxAdxFileSource = bool (*)(int partition, int file_no, std::vector<u8>& out);
void kx_adxt_set_file_source(KxAdxFileSource source);

// Every call on a handle, in order (tests script the kit through this log and
// kx_adxt_force_stat).
enum class KxAdxtCallKind { start, stop, pause, vol };
struct KxAdxtCall {
    KxAdxtCallKind kind;
    int handle;   // index of the handle, in creation order
    int arg;      // start: file; pause: on; vol: level
};
std::vector<KxAdxtCall>& kx_adxt_calls();
void kx_adxt_force_stat(ADXT adxt, int stat);
int kx_adxt_index(ADXT adxt);
bool kx_adxt_decoder_available();

// Frames mixed for the V-blank with the given number (48 kHz over 50 Hz or
// 59.94 Hz, spread evenly).
int kx_adxt_frames_for_vblank(u64 vblank, bool ntsc);
