/*
 * Defines the one shared difficulty record, zeroed at program start until nando_init fills it.
 */
#include "battle/nando_work.h"

struct NandoWork NandoWork;
