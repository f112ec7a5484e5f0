// Start-up of the sound driver: its module loads and the driver client. The
// streamed-audio kit's set-up is in adx_setup.cpp.
#include <cstdio>
#include <cstring>

#include "engine/ee_map.h"
#include "platform/adx_afs.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "services/sound_driver.h"

void ps2QuorsndModuleInit() {
    for (int n = 5; n <= 9; n++) cpIopModuleLoad(n, 0, nullptr);
}

void ps2QuorsndInit() { SdrInit(); }

void ps2QuorsndControll(int poll) { SdrSendReq(poll); }
