// Unit type 0x0f: the main and sub weapon slots, running type 0x0e's shot
// and burst families on type 0x0f's constants record.
#include "unit/ground/pl0f.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"

namespace {
using Fam = void (*)(PlWork*, Pl0fArea*);
#define KX_0F(fam) \
    void pl0f_##fam(PlWork* u, Pl0fArea* a) { pl0e::fam(u, a, pl0e::kPl0f); }
KX_0F(norm_main00)
KX_0F(turn_main00)
KX_0F(jump_main00)
KX_0F(swim_main00)
KX_0F(aqua_main00)
KX_0F(norm_sub00)
KX_0F(jump_sub00)
KX_0F(swim_sub00)
#undef KX_0F
void footwork_u(PlWork* u, Pl0fArea*) { plnmU_footwork(u); }
void footwork_l(PlWork* u, Pl0fArea*) { plnmL_footwork(u); }
const Fam main_u_jmp[] = {pl0f_norm_main00, footwork_u, footwork_u, pl0f_swim_main00, footwork_u};
const Fam main_l_jmp[] = {footwork_l, pl0f_turn_main00, pl0f_jump_main00, footwork_l, pl0f_aqua_main00};
const Fam sub_u_jmp[] = {footwork_u, footwork_u, pl0f_swim_sub00};
const Fam sub_l_jmp[] = {pl0f_norm_sub00, pl0f_jump_sub00, footwork_l};
}  // namespace

void pl0fU_main_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0fU_main_shot action", s8(u->act_u.action), pl_level(main_u_jmp),
                type_area_of<Pl0fArea>(u));
}
void pl0fL_main_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0fL_main_shot action", s8(u->act_l.action), pl_level(main_l_jmp),
                type_area_of<Pl0fArea>(u));
}
void pl0fU_sub_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0fU_sub_shot action", s8(u->act_u.action), pl_level(sub_u_jmp),
                type_area_of<Pl0fArea>(u));
}
void pl0fL_sub_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0fL_sub_shot action", s8(u->act_l.action), pl_level(sub_l_jmp),
                type_area_of<Pl0fArea>(u));
}
