// A Brontar of a given kind in slot 0 for the attack, damage and death
// tests, with a trace sink that keeps the lines of the run.
#pragma once
#include <string>
#include <vector>

#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_tbl.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"
#include "world/hit_work.h"

namespace b2 {

inline std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
inline void sink(TraceKind, const char* text) { lines().emplace_back(text); }
inline int count(const char* prefix) {
    int n = 0;
    for (const std::string& l : lines()) n += l.rfind(prefix, 0) == 0;
    return n;
}

constexpr u32 kAtck = 0x01100000;   // attack rows for the tests

class Kit : public BrontarTest {
protected:
    void SetUp() override {
        BrontarTest::SetUp();
        lines().clear();
        kx_trace_sink = sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }

    static PlWork* kind(u8 type, int slot = 0) {
        PlWork* u = slot == 0 ? brontar(type) : pl_work(slot);
        u->cfg.unit_type = type;
        u->cfg.slot = u8(slot);
        u->obj.alive = 1;
        u->obj.pool = -1;
        u->obj.kind = OBJ_BRONTAR;
        u->obj.root = &u->obj;
        u->obj.phase = PHASE_MAIN;
        u->time_rate = 1.0f;
        const s8* t = MaTypeTable[type - 0x20];
        u->cfg.aqua_type = t[0];
        u->cfg.drive_kind = t[1];
        u->cfg.can_stance = t[2];
        u->cfg.melee_sel = t[3];
        u->cfg.main_sel = t[4];
        u->cfg.sub_sel = t[5];
        for (int n = 0; n < kPlNodes; n++)
            for (int i = 0; i < 4; i++)
                for (int j = 0; j < 4; j++) u->parts_mtx[n][i][j] = i == j ? 1.0f : 0.0f;
        return u;
    }
    static AtckRow* row(int n) { return reinterpret_cast<AtckRow*>(ee_ptr(atck_row_addr(kAtck, u32(n)))); }
    // Unit u holds a hit of row n.
    static void hit(PlWork* u, int n) {
        u->obj.recv_row = atck_row_addr(kAtck, u32(n));
        u->obj.hit_result = 1;
    }
};

}  // namespace b2
