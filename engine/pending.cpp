#include "engine/pending.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/main_menu.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"
#include "services/keyboard.h"
#include "services/keyconf.h"
#include "services/mc_server.h"
#include "services/pad.h"
#include "unit/pl_work.h"
#include "unit/pl00_private.h"
#include "unit/ground/pl_frame.h"
#include "world/hit_set.h"
#include "services/unit_model.h"
#include "platform/vu0.h"
#include "engine/gs_method.h"
#include "world/obj_work.h"
#include "world/work.h"
#include "world/view_work.h"
#include "battle/stage_work.h"
#include "battle/one_work.h"
#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/sp_move.h"

#define KX_PENDING __attribute__((weak))






KX_PENDING f32 pl_length_tbl[64];






// Until the queues exist, a queued call runs at once.







// ---- texture records: no CLUT areas yet; the TEX0 exponent by its rule ----------






