#include "battle/rank_work.h"

struct RankWork RankWork;
