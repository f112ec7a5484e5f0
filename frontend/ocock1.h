// The campaign garage's screen elements: pool-0 records of kind 20, number 1
// on move list 4, run through init, main, die and erase by Ocock1_move like
// the map elements. Seven live from the campaign's set-up to the next pool
// reset (header, page arrows, information panel, unit rows, sort key, sortie
// step band, cursor box); the message, start-question and weapon windows end
// themselves. They read the garage fields of OneWork (the garage step
// `choice`, the garage mode `guide`, `page`, `last_page`, `row`, `sort_mode`,
// `msg_open`, `ok_cursor`, `wp_family`, `sortie`) and write back only the
// page, row, sort key and the message-open byte.
#pragma once
#include "battle/one_work.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr s32 kOcock1Types = 10;

extern ObjFunc const Ocock1_jmp_tbl[4];
namespace ocock1 {
extern ObjFunc const Ocock1_main_jmp[kOcock1Types];
extern ObjFunc const type_trans_tbl[kOcock1Types];
// The large models are built into console memory at their first draw after
// each garage set-up.
void garage_models_renew();
}  // namespace ocock1
extern const u8 pul_ocock1_tbl[15];

void Ocock1_move(ObjWork* w);
void Ocock1_init(ObjWork* w);
void Ocock1_main(ObjWork* w);
void Ocock1_die(ObjWork* w);
void Ocock1_erase(ObjWork* w);

// The seven permanent garage elements (an empty pool skips one, logged).
void OneCock1Set();
// The message window of kind 0 to 4 (msg_open 1 while it is up), the start
// question, the weapon window; nothing on an empty pool.
void GarageMsgSet(s32 kind);
void GarageMsg1Set();
void WeaponMsgSet();

// Sorts the owned units (the records before the no-unit entry) by the sort
// key and puts the list cursor on the chosen unit of the garage step.
void one_garage_sort();
// The five sorts over the first n records (an exchange sort, signed keys).
void kx_sort(KxDataRec* list, s32 n);
void kind_sort(KxDataRec* list, s32 n);
void vital_sort(KxDataRec* list, s32 n);
void level_sort(KxDataRec* list, s32 n);
void get_sort(KxDataRec* list, s32 n);
using GarageSortFn = void (*)(KxDataRec*, s32);
extern GarageSortFn const sort_jmp[5];
// Owned units: the records before the no-unit entry (type 41).
s32 garage_units();

// The pilot record's figures: total 0 the kills, 1 the two further totals;
// ratio 0 hits per attack, ratio 1 wins less losses per battle, in
// hundredths of a percent, computed in 64 bits and held to 0..10000.
s32 garage_total(s32 which);
s32 garage_ratio(s32 which);
// The weapon window's frame group: 4 (n - 2) for the n weapon variants of
// the open weapon menu (n held to 2..5).
s32 garage_weapon_group();
// The availability colour of a unit in the list: 1 may go, 5 barred.
s32 garage_unit_colour(const KxDataRec& u);

// The sortie panel's large model: unit model KxModelTbl[t] (t the unit
// type, 21 for type 33) and, for the unit types that carry one, the weapon
// model of the loadout from WpModelTbl.
struct CockMdlRecord;
extern const CockMdlRecord* const KxModelTbl[22];
extern const CockMdlRecord* const WpModelTbl[20];
// The model row of a unit type: the type for 0 to 20, 21 for type 33, -1
// for any other (no model, no small picture).
s32 garage_model_type(s32 type);
// The unit model and weapon model (-1 none) drawn for a unit type, weapon
// set and variant flag on a stage of the given kind (0 ground, 1 space).
struct GarageBigModel {
    s32 kx, wp;
};
GarageBigModel garage_big_model(s32 type, s32 weapon_set, s32 variant_flag, s32 terrain);
