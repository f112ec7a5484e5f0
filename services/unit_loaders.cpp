/*
 * Loads the unit packs and motions chosen for the battle or stand-by scenes, and builds the part
 * lists through which the models are found. The load calls fill the slot records and queue file
 * loads with small address calls between them, each file being placed where the previous one
 * ended. Once that queue has run, Game_Player_Set or Demo_Player_Set checks each loaded model,
 * sets it up and enters it in the tables. PlayerMdlSet then ties a unit to its record by type,
 * variant and team. Both scenes share the slot records, the address variables and the pool of
 * model info records, so setting up one replaces the other.
 */
#include "services/unit_loaders.h"

#include <cstring>

#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/system_work.h"
#include "engine/unit_ex.h"
#include "heavy/heavy_model_tbl.h"
#include "platform/log.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"

// Address of the next free model info record. It only moves forward until lists_clear puts it back
// to the start of the pool.
u32 model_info_p;
// Per slot, the destinations of its pack: textures, model and second model. The queued loads are
// given pointers into this table, so it has to outlive the call that queues them.
u32 pl_load_adrs_tbl[kPlSlots][3];
// These three tables give the address of the model record for a unit, 0 when none is loaded.
u32 KxMdlTbl_adrs[kTeams][kMechTypes][kVariants];
u32 MaMdlTbl_adrs[kTeams][kBrontarTypes];
u32 BsMdlTbl_adrs[kShipTypes];
// Where the next motion file goes; the queued calls set it shortly before each load.
u32 motion_load_adrs;

namespace {

// The part lists never outgrow their room, and every part they name lies
// inside the type's model and the 44 part records of a model record.
constexpr bool part_tables_fit() {
    for (int t = 0; t < kMechTypes; t++) {
        if (Cp_parts_num[t] > kPmfUnitParts) return false;
        for (int v = 0; v < weapon_suu_tbl[t]; v++) {
            // A list is three groups in a row, each a count followed by that many part numbers.
            // With g1 2 and g2 1 the counts sit at 0, 3 and 5.
            const u8* l = Pl_parts_classification[t][v];
            const int g1 = l[0], g2 = l[1 + g1], g3 = l[2 + g1 + g2];
            if (kPlFixedBodyParts + g1 > kPlBodyList || g2 > kPlSecondList || g3 > kPlWeaponList) return false;
            // Walks the whole list and passes over the three count positions, which are not part
            // numbers.
            for (int i = 0; i < 3 + g1 + g2 + g3; i++)
                if (i != 0 && i != 1 + g1 && i != 2 + g1 + g2 && l[i] >= Cp_parts_num[t]) return false;
        }
    }
    for (int k = 0; k < kBrontarTypes; k++)
        if (Ma_parts_class_tbl[k][0] > kPlBodyList || Ma_parts_class_tbl[k][1] > kPlSecondList ||
            Cp_parts_num[kBrontarFirst + k] > kPmfUnitParts)
            return false;
    for (int k = 0; k < kShipTypes; k++)
        if (BsPartsSuu[k] > kPlBodyList) return false;
    return true;
}
static_assert(part_tables_fit(), "a part list outgrows its room or names a part the model does not have");

// Ends of the two destination groups right after each slot's pack: the end of
// its textures and the end of its models.
u32 pl_pack_end[kPlSlots][2];

// Points into the selection arrays in Sys and copies nothing, so the same loaders serve battle and
// stand-by.
struct SlotConfig {
    const s8* type;
    const s8* variant;
    const s8* team;
};

// The selection gives variant -1 to the types that have only one (0x14 and
// 0x21): they are loaded, and drawn, as variant 0.
s8 load_variant(s8 v) { return v == -1 ? 0 : v; }

SlotConfig battle_config() { return {Sys->load_type, Sys->load_var, Sys->load_side}; }
SlotConfig demo_config() { return {Sys->demo_type, Sys->demo_var, Sys->demo_team}; }

void lists_clear() {
    PlModelLists* l = pl_model_lists();
    std::memset(l->top, 0, sizeof l->top);
    std::memset(l->wp_top, 0, sizeof l->wp_top);
    std::memset(l->base0, 0, sizeof l->base0);
    std::memset(l->base1, 0, sizeof l->base1);
    std::memset(l->base2, 0, sizeof l->base2);
    // Clearing the address tables as well keeps PlayerMdlSet from finding a record of an earlier
    // load.
    std::memset(KxMdlTbl_adrs, 0, sizeof KxMdlTbl_adrs);
    std::memset(MaMdlTbl_adrs, 0, sizeof MaMdlTbl_adrs);
    std::memset(BsMdlTbl_adrs, 0, sizeof BsMdlTbl_adrs);
    // Returns the whole pool at once. Info records handed out before are overwritten by the next
    // lists, so lists and pool must be reset together.
    model_info_p = ee_addr(pl_model_info());
}

void tbl_clr(s32 standby) {
    mech_model_tbl_reset(standby);
    heavy_model_tbl_reset(standby);
    lists_clear();
}

// A model info record for part `part` of slot's record, its VU1 program id
// set in the first (and, with second, the second) part set.
u32 make_info(s32 slot, u8 kind, u8 variant, s32 part, bool second, s16 program) {
    const u32 end = ee_addr(pl_model_info() + kPlModelInfoPool);
    // The pool is checked before the record is touched. When it is used up the part gets 0 in its
    // list and the rest of the set-up goes on.
    if (model_info_p < ee_addr(pl_model_info()) || model_info_p >= end) {
        kx_log("units", "slot %d: no model info record left for part %d", slot, part);
        return 0;
    }
    PlMdlRecord& r = PlMdlTbl()[slot];
    ModelInfo* mi = ee_as<ModelInfo>(model_info_p);
    // The pointer is a plain address number, so it advances by the record's size in bytes.
    model_info_p += sizeof(ModelInfo);
    mi->kind = kind;
    mi->slot = u8(slot);
    mi->unit_type = u8(r.unit_type);
    mi->variant = variant;
    mi->part_no = u8(part);
    mi->part_a = ee_addr(&r.model.parts_a[part]);
    mi->part_b = second ? ee_addr(&r.model.parts_b[part]) : 0;
    // Writes into the model's own part records, which is why player_set runs model_setup before
    // the lists are built.
    r.model.parts_a[part].program = program;
    if (second) r.model.parts_b[part].program = program;
    return ee_addr(mi);
}

bool slot_ok(s32 slot) {
    if (slot >= 0 && slot < kPlSlots) return true;
    kx_log("units", "no unit slot %d", slot);
    return false;
}

void mech_lists(s32 slot, s32 standby) {
    PlMdlRecord& r = PlMdlTbl()[slot];
    const s32 t = r.unit_type, v = r.variant, m = r.team;
    // The checks come before any table access, since type, variant and team all serve as indexes
    // below. On failure the table entries stay cleared.
    if (!unit_is_mech(t) || v < 0 || v >= weapon_suu_tbl[t] || m < 0 || m >= kTeams) {
        kx_log("units", "slot %d: no mech part lists for type %d variant %d team %d", slot, t, v, m);
        return;
    }
    // The top list holds up to three pointers: body, second group and weapons.
    u32* top = Pl_model_top(slot);
    MdlTblEntry& e = (standby ? SbyPlayerModelTbl : PlayerModelTbl)[m][t][v];
    e.list = ee_addr(top);
    e.slot = s16(slot);
    u32* body = Pl_model_base0(slot);
    top[0] = ee_addr(body);
    const u8 variant = u8(v);
    int n = 0;
    // The body list starts with the fixed parts, numbered from 0; the parts of the first listed
    // group follow in the same array.
    for (int p = 0; p < kPlFixedBodyParts; p++) body[n++] = make_info(slot, 0, variant, p, true, 1);
    const u8* l = Pl_parts_classification[t][v];
    const int g1 = *l++;
    for (int i = 0; i < g1; i++) body[n++] = make_info(slot, 0, variant, *l++, true, 1);
    const int g2 = *l++;
    // For an empty group its top entry stays 0, as lists_clear left it.
    if (g2) {
        u32* second = Pl_model_base1(slot);
        top[1] = ee_addr(second);
        for (int i = 0; i < g2; i++) second[i] = make_info(slot, 0, variant, *l++, true, 1);
    }
    const int g3 = *l++;
    if (g3) {
        u32* weapons = Pl_model_base2(slot);
        const ptr32<MdlTblEntry> wl = (standby ? SbyWeaponModelTbl : WeaponModelTbl)[m][t];
        // A type may have no weapon table; its weapon list is still built and reachable from the
        // unit's own top list.
        if (wl) {
            wl[v].list = ee_addr(&Wp_model_top(slot));
            wl[v].slot = s16(slot);
        }
        top[2] = ee_addr(weapons);
        // The weapon list hangs from two places, the unit's top list and the slot's weapon top, to
        // which the weapon table entry points.
        Wp_model_top(slot) = ee_addr(weapons);
        for (int i = 0; i < g3; i++) weapons[i] = make_info(slot, 0, variant, *l++, true, 1);
    }
}

// Brontars have no listed part numbers, only two counts over consecutive parts. With counts 5 and
// 2 the body takes parts 0 to 4 and the second list parts 5 and 6.
void brontar_lists(s32 slot, s32 standby) {
    PlMdlRecord& r = PlMdlTbl()[slot];
    const s32 k = r.unit_type - kBrontarFirst, m = r.team;
    if (!unit_is_brontar(r.unit_type) || m < 0 || m >= kTeams) {
        kx_log("units", "slot %d: no Brontar part lists for type %d team %d", slot, r.unit_type, m);
        return;
    }
    u32* top = Pl_model_top(slot);
    // The entry is chosen by team and type only, and the info records carry variant 0.
    MdlTblEntry& e = (standby ? SbyBrontarModelTbl() : BrontarModelTbl())[m][k];
    e.list = ee_addr(top);
    e.slot = s16(slot);
    const int c0 = Ma_parts_class_tbl[k][0], c1 = Ma_parts_class_tbl[k][1];
    u32* body = Pl_model_base0(slot);
    top[0] = ee_addr(body);
    for (int p = 0; p < c0; p++) body[p] = make_info(slot, 1, 0, p, true, 1);
    if (c1) {
        u32* second = Pl_model_base1(slot);
        top[1] = ee_addr(second);
        for (int i = 0; i < c1; i++) second[i] = make_info(slot, 1, 0, c0 + i, true, 1);
    }
}

// Ships have a single body list and no team in their table, so two of the same type share one
// entry whatever their teams.
void ship_lists(s32 slot, s32 standby) {
    PlMdlRecord& r = PlMdlTbl()[slot];
    const s32 k = r.unit_type - kShipFirst;
    if (!unit_is_ship(r.unit_type)) {
        kx_log("units", "slot %d: no battleship part list for type %d", slot, r.unit_type);
        return;
    }
    u32* top = Pl_model_top(slot);
    MdlTblEntry& e = (standby ? SbyBattleShipModelTbl() : BattleShipModelTbl())[k];
    e.list = ee_addr(top);
    e.slot = s16(slot);
    u32* body = Pl_model_base0(slot);
    top[0] = ee_addr(body);
    for (int p = 0; p < BsPartsSuu[k]; p++) {
        // The stand-by scenes draw their ships with program 0x8001, except
        // the turrets (parts 1 up) of type 0x36.
        const s16 program = !standby || (r.unit_type == 0x36 && p >= 1) ? s16(1) : s16(0x8001);
        // Ships use only the first part set, so part_b is 0 in their info records.
        body[p] = make_info(slot, 2, 0, p, false, program);
    }
}

// Sets up slot's record from its loaded pack; false (logged) when the pack
// lacks its model or textures or the model is refused.
bool model_setup(s32 slot, s32 standby) {
    PlMdlRecord& r = PlMdlTbl()[slot];
    PmfUnitModel& md = r.model;
    const u32 tex = md.info_a.texture_pack, a = md.info_a.model, b = md.info_b.model;
    const u32 tex_end = pl_pack_end[slot][0], model_end = pl_pack_end[slot][1];
    const s32 type = r.unit_type;
    // The models must lie in the order first, second, end of pack, because the sizes checked below
    // are differences of these addresses.
    if (!a || model_end <= a || (b && (b <= a || model_end <= b))) {
        kx_log("units", "slot %d: the unit pack of type %d holds no model", slot, type);
        return false;
    }
    // The first model reaches up to the second, or to the end of the pack when there is none. This
    // check comes before the part and texture counts are read from the model.
    if (!cpPmfCheck(a, (b ? b : model_end) - a, kPmfUnitParts) || (b && !cpPmfCheck(b, model_end - b, kPmfUnitParts))) {
        kx_log("units", "slot %d: the model of type %d is damaged", slot, type);
        return false;
    }
    // The part lists were checked against Cp_parts_num while building the program; this makes sure
    // the loaded model really has that many parts.
    if (s32(cpPmfGetModelNum(a)) < Cp_parts_num[type]) {
        kx_log("units", "slot %d: the model of type %d has %u parts, its part lists need %d", slot, type,
               cpPmfGetModelNum(a), Cp_parts_num[type]);
        return false;
    }
    // A missing texture pack is refused only if the model uses textures.
    if (cpPmfGetTextureUse(a) && (!tex || tex_end <= tex)) {
        kx_log("units", "slot %d: the unit pack of type %d holds no texture pack", slot, type);
        return false;
    }
    s32 ok;
    // Stand-by scenes set up the first model only, even if the pack brought a second one.
    if (b && !standby) {
        md.single = 0;
        ok = cpPmfInitializeEX2(&md, a, b, tex);
    } else {
        md.single = 1;
        ok = cpPmfInitializeEX(&md, a, tex);
    }
    if (!ok) kx_log("units", "slot %d: the model of type %d was not set up", slot, type);
    return ok != 0;
}

// Clears the tables of its own scene and enters each loaded slot again, so it must run after the
// queued loads have finished.
void player_set(s32 standby) {
    if (standby)
        dm_model_tbl_clr();
    else
        model_tbl_clr();
    for (s32 slot = 0; slot < kPlSlots; slot++) {
        PlMdlRecord& r = PlMdlTbl()[slot];
        if (!r.flags) continue;
        if (!model_setup(slot, standby)) {
            // Zero flags mark the slot empty, so a refused model gets no list and no table entry,
            // and the other slots go on.
            r.flags = 0;
            continue;
        }
        const u32 model = r.model.info_a.model;
        r.texture_use = u8(cpPmfGetTextureUse(model));
        const s32 t = r.unit_type;
        r.part_count = Cp_parts_num[t];
        const u32 record = pl_mdl_tbl_addr(slot);
        if (unit_is_mech(t)) {
            if (standby)
                dm_pl_model_tbl_set(slot);
            else
                pl_model_tbl_set(slot);
            KxMdlTbl_adrs[r.team][t][r.variant] = record;
            r.part_mask = Mask_EXparts_bit_KX[t];
            // Clipping data exists per mech type and variant; Brontars and ships get 0.
            r.clipping = Pl_clipping_data_tbl[t][r.variant];
        } else if (unit_is_brontar(t)) {
            if (standby)
                dm_ma_model_tbl_set(slot);
            else
                ma_model_tbl_set(slot);
            MaMdlTbl_adrs[r.team][t - kBrontarFirst] = record;
            r.part_mask = Mask_EXparts_bit_MA[t - kBrontarFirst];
            r.clipping = 0;
        } else {
            if (standby)
                dm_bs_model_tbl_set(slot);
            else
                bs_model_tbl_set(slot);
            BsMdlTbl_adrs[t - kShipFirst] = record;
            // Ships have no mask table, so all 32 bits are set.
            r.part_mask = 0xffffffffu;
            r.clipping = 0;
        }
        P_PlVerInit(slot, t);
    }
}

void player_load(const SlotConfig& c) {
    bool queued[kPlSlots] = {};
    bool started = false;
    for (s32 slot = 0; slot < kPlSlots; slot++) {
        PlMdlRecord& r = PlMdlTbl()[slot];
        const s8 t = c.type[slot], v = load_variant(c.variant[slot]), m = c.team[slot];
        // A unit equal to an earlier queued one in type, variant and team shares its pack. If
        // slots 0 and 2 match, slot 2 is left empty and its unit finds slot 0's record through the
        // address tables.
        bool repeat = false;
        for (s32 s = 0; s < slot; s++)
            if (queued[s] && c.type[s] == t && load_variant(c.variant[s]) == v && c.team[s] == m) repeat = true;
        // A negative type means no unit in the slot.
        if (t < 0 || repeat) {
            r.flags = 0;
            continue;
        }
        const s32 file = unit_pack_file(t, v, m);
        if (!file) {
            kx_log("units", "slot %d: unit type %d, variant %d, team %d has no unit pack; the slot stays empty", slot,
                   t, v, m);
            r.flags = 0;
            continue;
        }
        // The flag is set when the load is queued, not when it is done; the addresses follow from
        // the queued pl_load_adrs_set.
        r.flags = PLMDL_LOADED;
        r.slot = u8(slot);
        r.unit_type = t;
        r.variant = v;
        r.team = m;
        queued[slot] = true;
        if (!started) {
            // Placement starts at the areas' beginnings with the first pack of
            // this load, whichever slot that is.
            BgFunc(bg_call<pl_load_adrs_start>, 0);
            started = true;
        }
        // Where a pack goes is known only once the one before it has been loaded, so its addresses
        // are worked out by a queued call and not here. The three steps must stay in this order
        // for each slot.
        BgFunc(bg_call<pl_load_adrs_init>, 1, slot);
        BgPackFileLoad(file, pl_load_adrs_tbl[slot]);
        BgFunc(bg_call<pl_load_adrs_set>, 1, slot);
    }
}

// The motion record and file of a slot's type and variant; false when the
// type has no motions of its own.
bool motion_of(s32 t, s32 v, s32 standby, u32* record, s32* file) {
    if (t < 0 || t >= kShipFirst || v < 0 || v >= kVariants) return false;
    // The stand-by motions make no difference between space and ground.
    const bool space = !standby && Sys->space_stage;
    if (standby) {
        if (!demo_motion_load_tbl[t]) return false;
        *file = demo_motion_load_tbl[t][v];
    } else {
        if (!motion_load_tbl[t]) return false;
        // Brontars always take the ground file.
        *file = motion_load_tbl[t][v][space && unit_is_mech(t) ? 1 : 0];
    }
    // A file number of 0 or less means no motion for this variant, and the caller skips the slot.
    if (*file <= 0) return false;
    if (unit_is_mech(t)) {
        // Mech records lie one per variant behind a type's table address, so the variant is added
        // by hand in record sizes. Brontars have one record per type.
        const ptr32<MotionRecord> l = standby ? DemoPlayerMotionTbl[t] : space ? SpacePlayerMotionTbl[t] : PlayerMotionTbl[t];
        *record = l.addr + u32(v) * u32(sizeof(MotionRecord));
    } else if (unit_is_brontar(t)) {
        *record = ee_addr(&BrontarMotionTbl()[t - kBrontarFirst]);
    } else {
        return false;
    }
    return true;
}

// Queues one motion file for each different type and variant. Team is not compared, because
// neither the file nor the record depends on it.
void motion_load(const SlotConfig& c, s32 standby) {
    bool queued[kPlSlots] = {};
    for (s32 slot = 0; slot < kPlSlots; slot++) {
        const s8 t = c.type[slot], v = load_variant(c.variant[slot]);
        bool repeat = false;
        for (s32 s = 0; s < slot; s++)
            if (queued[s] && c.type[s] == t && load_variant(c.variant[s]) == v) repeat = true;
        u32 record;
        s32 file;
        if (repeat || !motion_of(t, v, standby, &record, &file)) continue;
        queued[slot] = true;
        // The file number is stored at once, but the data address only when the queued call below
        // runs.
        ee_as<MotionRecord>(record)->file = file;
        // Queued ahead of its file so that it takes the end of the previous load as the new
        // destination and notes it in the record before the file arrives.
        BgFunc(standby ? bg_call<demo_motion_adrs_set> : bg_call<game_motion_adrs_set>, 1, record);
        BgMeltFileLoadP(file, &motion_load_adrs);
    }
}

void motion_adrs_set(u32 record) {
    // Rounds up to the next multiple of 16: an end of 0x1001 gives 0x1010, while 0x1000 stays.
    motion_load_adrs = (MeltFileEndAdrs + 15) & ~15u;
    ee_as<MotionRecord>(record)->data = motion_load_adrs;
}

}  // namespace

// Returns 0 when the type has no table or an index is out of range, which player_load takes as no
// pack.
s32 unit_pack_file(s32 type, s32 variant, s32 team) {
    if (type < 0 || type >= kUnitTypeEnd || !pl_pzz_data_tbl[type]) return 0;
    if (variant < 0 || variant >= kVariants || team < 0 || team >= kTeams) return 0;
    // The two teams of a variant lie side by side: variant 1, team 1 is entry 3.
    return pl_pzz_data_tbl[type][2 * variant + team];
}

void model_tbl_clr() { tbl_clr(0); }
void dm_model_tbl_clr() { tbl_clr(1); }

void pl_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) mech_lists(slot, 0);
}
void ma_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) brontar_lists(slot, 0);
}
void bs_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) ship_lists(slot, 0);
}
void dm_pl_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) mech_lists(slot, 1);
}
void dm_ma_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) brontar_lists(slot, 1);
}
void dm_bs_model_tbl_set(s32 slot) {
    if (slot_ok(slot)) ship_lists(slot, 1);
}

// The tables are emptied before the new packs overwrite the old data, so no list still leads to
// models that are being replaced.
void Game_Player_load() {
    model_tbl_clr();
    player_load(battle_config());
}

void Demo_Player_load() {
    dm_model_tbl_clr();
    player_load(demo_config());
}

void Game_Player_Set() { player_set(0); }
void Demo_Player_Set() { player_set(1); }

// Runs in the queue before the first pack, so the ends left by an earlier load do not move the new
// ones.
void pl_load_adrs_start() {
    PackFileEndAdrs[0] = kUnitTextureArea;
    PackFileEndAdrs[1] = kUnitModelArea;
}

void pl_load_adrs_init(s32 slot) {
    if (!slot_ok(slot)) return;
    pl_load_adrs_tbl[slot][0] = PackFileEndAdrs[0];
    pl_load_adrs_tbl[slot][1] = PackFileEndAdrs[1];
    // The second model's entry starts at 0, and pl_load_adrs_set takes it as present only if it is
    // no longer 0 after the load.
    pl_load_adrs_tbl[slot][2] = 0;
}

// Runs right after the slot's pack, while the end addresses still belong to it; the next pack
// moves them on.
void pl_load_adrs_set(s32 slot) {
    if (!slot_ok(slot)) return;
    PlMdlRecord& r = PlMdlTbl()[slot];
    const u32* t = pl_load_adrs_tbl[slot];
    r.model.info_a.texture_pack = t[0];
    r.model.info_a.model = t[1];
    r.model.info_b.model = t[2];
    if (t[2]) r.flags |= PLMDL_SECOND;
    // model_setup needs these ends to tell how large the last model is and whether anything was
    // loaded at all.
    pl_pack_end[slot][0] = PackFileEndAdrs[0];
    pl_pack_end[slot][1] = PackFileEndAdrs[1];
}

// Links a unit to its model record. A variant of -1 is turned into 0 as in player_load, otherwise
// the lookup would miss the record stored there.
void PlayerMdlSet(PlWork* unit) {
    const s32 slot = unit->cfg.slot, t = unit->cfg.unit_type, v = load_variant(s8(unit->cfg.variant)), m = unit->cfg.team;
    if (slot >= kPlMdlSlots) {
        kx_log("units", "PlayerMdlSet: a unit record of slot %d", slot);
        return;
    }
    PlMdlWork& w = pl_mdl_work[slot];
    w.unit_type = u8(t);
    w.variant = u8(v);
    w.team = u8(m);
    // All parts start out switched on.
    w.part_mask = ~u64(0);
    u32 record = 0;
    const bool team_ok = m >= 0 && m < kTeams;
    if (unit_is_mech(t) && team_ok && v >= 0 && v < kVariants)
        record = KxMdlTbl_adrs[m][t][v];
    else if (unit_is_brontar(t) && team_ok)
        record = MaMdlTbl_adrs[m][t - kBrontarFirst];
    else if (unit_is_ship(t))
        record = BsMdlTbl_adrs[t - kShipFirst];
    if (!record) kx_log("units", "PlayerMdlSet: slot %d, type %d, variant %d, team %d has no model", slot, t, v, m);
    w.model_record = record;
    if (unit_is_mech(t) || unit_is_brontar(t)) PlEX_vrtx_init(unit);
    // With no record the work is marked as single and keeps a model_record of 0; the failed lookup
    // has been logged.
    w.single = record ? ee_as<PlMdlRecord>(record)->model.single : 1;
}

void Game_Player_Motion_load() {
    Sys->motion_area = kBattleMotionArea;
    // The reset is queued like the loads, so it takes effect after whatever was queued earlier.
    // The common motion file then goes to the start of the area and the units' files follow it.
    BgFunc(bg_call<game_motion_adrs_clr>, 0);
    BgMeltFileLoadP(Sys->space_stage ? kMotionCommonSpace : kMotionCommonGround, &motion_load_adrs);
    motion_load(battle_config(), 0);
}

void Demo_Player_Motion_load() {
    Sys->motion_area = kStandbyMotionArea;
    BgFunc(bg_call<demo_motion_adrs_clr>, 0);
    motion_load(demo_config(), 1);
}

// The common file is loaded without a preceding address call, so the load address itself has to be
// set here too.
void game_motion_adrs_clr() { motion_load_adrs = MeltFileEndAdrs = kBattleMotionArea; }
void game_motion_adrs_set(u32 record) { motion_adrs_set(record); }
// Setting the end alone is enough, because each stand-by file is preceded by demo_motion_adrs_set,
// which derives the load address from it.
void demo_motion_adrs_clr() { MeltFileEndAdrs = kStandbyMotionArea; }
void demo_motion_adrs_set(u32 record) { motion_adrs_set(record); }
