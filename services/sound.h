// The game's sound layer: sound-effect requests, streamed music and voice,
// looped sounds and the grunt sound queue, unit sound banks, pilot and
// operator voice lines, and the start-up of the audio software.
#pragma once
#include "platform/adxt.h"
#include "platform/types.h"

struct ObjWork;

// ---- records -------------------------------------------------------------------

// One line of lip-sync data; a time of 5940 ends the data.
struct LipSyncRec {
    s16 time;    // V-blanks since the line started
    s8 mouth;
};
constexpr s16 kLipSyncEnd = 5940;

// One voice line of a speaker table.
struct VoiceLine {
    s16 file;                 // stream file in the streamed-audio archive
    s16 volume;               // 0 = 127
    const LipSyncRec* lip;    // null = none
};
using SpeakerTable = const VoiceLine*;
// A line the data does not supply: requesting it does nothing.
constexpr s16 kNoVoiceFile = -1;
// Lines of the narration table (a line number is a signed byte).
constexpr int kNarrationLines = 128;

// A looped sound.
struct SeLoopRec {
    u8 start;       // sound requested at the start and at every refresh
    u8 stop;        // sound requested at the stop, 255 none
    u16 bank_kind;  // 0 to 2 the unit's own bank, 3 demo, 4 common, 5 grunt
    u32 period;     // frames between refreshes
    s32 next;       // records to advance at a refresh; kLoopNoRefresh = none
};
constexpr s32 kLoopNoRefresh = s32(0x80000000u);

struct StreamOp {
    u32 op;      // 0 prepare, 1 start, 2 stop
    u32 channel;
    s32 file;
};

struct StreamChannel {
    f32 vol;          // what the kit was last told, 0 to 127
    f32 target;       // base x option factor
    f32 base;         // table volume of the music or line
    f32 step;         // fade step per frame, 0 none
    u8 stop_at_end;
    s8 status;        // 1 from the request until the end or a stop
    u8 paused;
    s8 mouth;
    s8 kit_state;     // ADXT state read by the pump
    s8 seen_state;    // state seen by the lip-sync step
    const LipSyncRec* lip;
    u32 start_count;  // V-blank count when the line started playing
};

struct SeLoopSlot {
    u32 start_frame;
    u32 word;              // last request word sent
    const SeLoopRec* rec;  // null = free
    ObjWork* obj;          // the record that makes the sound
};

struct ZakoSeReq {
    ObjWork* obj;
    u8 rec_no;   // index into zako_se_loop_dat
    u8 slot;     // grunt loop slot 0 to 3
};

struct QsWork {
    u32 stream_w;
    u32 stream_r;
    s8 pack_slot[6];     // unit type in driver bank 3 + slot, -1 none
    s8 loop_state;       // unit loops: 0 running, 1 paused, 2 resuming
    s8 zako_count;
    s8 zako_state;       // grunt loops: 0 running, 1 paused, 2 resuming
    s8 keikoku[4];       // frames until warning kind k may sound again
    StreamOp ops[32];
    StreamChannel ch[3];
    SeLoopSlot pl_loop[5][4];
    ZakoSeReq zako_req[32];
    SeLoopSlot zako_loop[4];
};
extern QsWork qs_w;

// ---- sound-effect requests -------------------------------------------------------

extern const f32 opt_se_vol_tbl[5];
extern const s32 keikoku_pan[4];

void CpSnd_comn_se(ObjWork* rec, int sound);
u32 CpSnd_comn_se_lp(ObjWork* rec, int sound);
u32 CpSnd_comn_se_vol(ObjWork* rec, int sound, u32 prev);
void CpSnd_comn_se_const(ObjWork* rec, int sound);
void CpSnd_comn_se_pos(const f32* pos, int sound);
void CpSnd_zako_se(ObjWork* rec, int sound);
u32 CpSnd_zako_se_lp(ObjWork* rec, int sound, int slot);
u32 CpSnd_zako_se_vol(ObjWork* rec, int sound, int slot, u32 prev);
void CpSnd_demo_se(ObjWork* rec, int sound);
u32 CpSnd_demo_se_lp(ObjWork* rec, int sound);
u32 CpSnd_demo_se_vol(ObjWork* rec, int sound, u32 prev);
void CpSnd_open_se(ObjWork* rec, int sound);
u32 CpSnd_pl_vo(ObjWork* rec, int sound);
u32 CpSnd_ma_vo(ObjWork* rec, int sound);
u32 CpSnd_bs_vo(ObjWork* rec, int sound);
u32 CpSnd_sh_vo(ObjWork* rec, int sound);
u32 CpSnd_pl_vo_lp(ObjWork* rec, int sound);
u32 CpSnd_pl_vo_vol(ObjWork* rec, int sound, u32 prev);

void SeReqCore(int sound, int bank, u32 word);
void SeReqCoreNVol(int sound, int bank, u32 word);
void SeReqCoreConst2(int sound, int bank, u32 word);
void SeVolCore(int sound, int bank, u32 word);
int length2vol(const f32* pos, int vol);
int pos2pan(const f32* pos);

void CpSnd_Init(int mode);
void CpSnd_OutPutMode(int mode);
void CpSnd_all_off();
void CpSnd_se_off();
void CpSnd_se_pause(int on);
void CpSnd_keikoku(int kind);
void CpSnd_tamagire(ObjWork* rec);
void CpSnd_loser_se();

// ---- streams ---------------------------------------------------------------------

extern const s32 stream_req_tbl[17];
extern const s32 stream_def_vol_tbl[17];
extern const f32 opt_bgm_vol_tbl[5];
extern const f32 opt_voice_vol_tbl[5];
extern const s32 ADX_VolumeTbl[128];
extern s32 stmreq_no;

void CpSnd_stream_bgm_req(int n);
void CpSnd_stream_bgm_stop();
void CpSnd_stream_bgm_vol_chg();
void CpSnd_stream_mono_req(const SpeakerTable* tables, int channel, int speaker, int line);
void CpSnd_stream_mono_stop(int channel);
int CpSnd_stream_mono_status(int channel);
int CpSnd_stream_mono_mouth(int channel);
void CpSnd_stream_pause(int on);
void CpSnd_stream_fade_in(int channel, int frames);
void CpSnd_stream_fade_out(int channel, int frames, int stop);
void CpSnd_stream_stop_all();
void CpSnd_stream_intr();
void CpSnd_mouth_status();

void push_stream_que(u32 op, u32 channel, s32 file);
void stream_que_sub(QsWork* w);
void CpSnd_stream_ready(int channel, s32 file);
void CpSnd_stream_start(int channel);
void CpSnd_stream_stop(int channel);
void stream_fade_control();
void stream_status_ck();
void stream_volume(int channel, f32 v);
void str_cont_w_clear(QsWork* w);

// ---- audio start-up --------------------------------------------------------------

extern ADXT adxt[3];
void ps2QuorsndModuleInit();
void ps2CriadxModuleInit();
void ps2QuorsndInit();
void ps2CriadxInit();
void adxCreate();
void ps2QuorsndControll(int poll);
void _adxError(void* obj, char* msg);

// ---- looped sounds ---------------------------------------------------------------

extern const SeLoopRec* const pl_se_loop_dat[26];
extern const SeLoopRec zako_se_loop_dat[2];

void CpSnd_pl_vo_loop_start(ObjWork* rec, int loop_no, int k);
void CpSnd_pl_vo_loop_stop(ObjWork* rec, int loop_no, int k);
void CpSnd_se_loop_stop();
void CpSnd_zako_se_push(ObjWork* rec, int slot, int rec_no);
void CpSnd_zako_se_reset();
void se_soft_loop();
void zako_se_soft_loop();
void se_loop_cont_w_clear(QsWork* w);

// ---- unit sound banks ------------------------------------------------------------

extern s8 Pl_PackNo_Tbl[21];
extern s8 Ma_PackNo_Tbl[11];
extern s8 Bs_PackNo_Tbl[14];
extern const s16 Pl_PackFile_Tbl[21];
extern const s16 Ma_PackFile_Tbl[11];
extern const s16 Bs_PackFile_Tbl[14];
constexpr u32 kSndPackStage = 0x1AC8C00;   // unit packs are read here, one behind the other
constexpr u32 kSndCommonPackStage = 0xC13800;

void SndLoad();
void SbySndLoad();
void OpenSndLoad();
void SlctSndLoad();
void snd_load_sub(int standby);
void CpSnd_Pack_Load_Comp(int slot, int type);

// ---- voice lines -----------------------------------------------------------------

struct PilotVoiceEntry {
    s32 lines[8];   // line numbers by variant, 255 none
    s32 priority;
    u32 mask;       // 0 always, else spoken when (Random & mask) is 0
};
struct OpeVoiceEntry {
    s32 lines[7];   // by operator, 0 none
    s32 priority;
};
extern const PilotVoiceEntry* PilotVoiceTbl[18];
extern const OpeVoiceEntry* op_voice_tbl;   // 20 entries
extern const SpeakerTable* kaiwa_str_tbl;   // 21 speaker tables
extern const SpeakerTable* one_str_tbl;     // 29
extern const SpeakerTable* ope_str_tbl;     // 7
extern const SpeakerTable* nr_str_tbl;      // 1: the narration
// Lines in each table of kaiwa_str_tbl and of ope_str_tbl (nr_str_tbl has
// kNarrationLines).
constexpr int kKaiwaStrLines = 240;
constexpr int kOpeStrLines = 175;

void pi_voice_set(ObjWork* unit, int event);
void ope_voice_set(ObjWork* unit, int event);
void ope_voice_set1(int event);
int CpSnd_stream_mono_req2(const SpeakerTable* tables, int speaker, int line);
