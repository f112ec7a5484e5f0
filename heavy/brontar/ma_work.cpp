/*
 * Static storage, so every slot's record starts zeroed before first use.
 */
#include "heavy/brontar/ma_work.h"

MaWork MaWorkTbl[kPlayerWorkCount];
