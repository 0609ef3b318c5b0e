/*
 * Checks that a declared exception class puts its own name before the message, that the base class
 * shows its text alone, and that declared classes can be caught as Exception.
 */
#include "Exception.h"

#include <gtest/gtest.h>

namespace {
LANTERN_DECLARE_EXCEPTION(ESample);
}

TEST(Exception, MessageIsTheClassNameAloneOrWithText) {
    EXPECT_EQ(ESample().Message(), "ESample");
    EXPECT_EQ(ESample("went wrong").Message(), "ESample : went wrong");
    EXPECT_STREQ(ESample("x").what(), "ESample : x");
    EXPECT_EQ(Exception("plain text").Message(), "plain text");
}

TEST(Exception, OwnClassesAreCaughtAsTheBaseClass) {
    try {
        throw ESample("t");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "ESample : t");
        return;
    }
    FAIL() << "not caught as Exception";
}
