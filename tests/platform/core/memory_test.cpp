/*
 * Checks how console addresses map to emulated memory: views of the same bytes must alias, a
 * checked range must not leave its region, and 32-bit typed pointers must follow the same mapping.
 */
#include <gtest/gtest.h>

#include "platform/memory.h"

TEST(ConsoleMemory, MirrorsMaskToTheSameBytes) {
    ee_memory_reset();
    ee_st32(ee_ptr(0x00123450), 0xdeadbeef);
    EXPECT_EQ(ee_ld32(ee_ptr(0x20123450)), 0xdeadbeefu);  // uncached view
    EXPECT_EQ(ee_ld32(ee_ptr(0x30123450)), 0xdeadbeefu);  // uncached accelerated view
    EXPECT_EQ(ee_ld32(ee_ptr(0x02123450)), 0xdeadbeefu);  // beyond 32 MB wraps
    ee_st32(ee_ptr(0x70000010), 0x12345678);
    EXPECT_EQ(ee_ld32(ee_ptr(0x70004010)), 0x12345678u);  // scratchpad wraps at 16 KB
    EXPECT_EQ(ee_addr(ee_ptr(0x70000010)), 0x70000010u);
    // Mapping back yields the plain RAM address; which view was used is lost.
    EXPECT_EQ(ee_addr(ee_ptr(0x20123450)), 0x00123450u);
}

TEST(ConsoleMemory, CheckedRangesStayInsideTheirRegion) {
    EXPECT_NE(ee_ptr_checked(EE_RAM_SIZE - 16, 16), nullptr);
    EXPECT_EQ(ee_ptr_checked(EE_RAM_SIZE - 16, 17), nullptr);
    EXPECT_NE(ee_ptr_checked(0x70003ff0, 16), nullptr);
    // 0x3ff0 + 32 passes the 0x4000 end, and a checked range is refused rather than wrapped.
    EXPECT_EQ(ee_ptr_checked(0x70003ff0, 32), nullptr);
    int host_local = 0;
    EXPECT_FALSE(ee_contains(&host_local));
}

TEST(ConsoleMemory, TypedAddressesReadThroughTheMask) {
    struct Rec {
        u32 a;
        ptr32<Rec> next;
    };
    auto* r = ee_as<Rec>(0x00200000);
    auto* s = ee_as<Rec>(0x00200010);
    r->a = 1;
    r->next = ptr32<Rec>(0x20200010);  // written through the uncached view
    s->a = 2;
    EXPECT_EQ(r->next->a, 2u);
    EXPECT_FALSE(ptr32<Rec>(0u));
}
