#include "base/Assert.h"
#include "base/Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

TEST(Error, Texts) {
    EXPECT_STREQ(Error().text(), "Unknown error");
    EXPECT_STREQ(Error("disk full").text(), "disk full");
    Error copy = Error("kept");
    EXPECT_STREQ(copy.text(), "kept");
    EXPECT_STREQ(OutOfMemoryError(0).text(), "Out of memory");
    EXPECT_STREQ(OutOfMemoryError(4096).text(), "Out of memory, when allocating 4096 bytes");
    EXPECT_EQ(OutOfMemoryError(12).requested(), 12);
}

TEST(Error, FailedAllocationRaisesOutOfMemory) {
    // Far beyond any machine; the allocation must fail and raise, not return null.
    // (Direct calls: a new-expression may be optimised away.)
    volatile std::size_t huge = std::size_t(1) << 46;
    try {
        ::operator delete[](::operator new[](huge));
        FAIL() << "allocation succeeded";
    } catch (OutOfMemoryError& e) {
        EXPECT_EQ(std::strncmp(e.text(), "Out of memory, when allocating ", 31), 0);
    }
    // Standard library code sees a std::bad_alloc.
    EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
}

TEST(ErrorDeathTest, AssertionReport) {
    EXPECT_DEATH(TY_ASSERT(1 + 1 == 3, "buffer"),
                 "Assertion failed: 1 \\+ 1 == 3, file buffer, line [0-9]+");
}
