#include <gtest/gtest.h>

extern const char* const afterglowVersion;

TEST(Smoke, VersionIsSet) { EXPECT_STREQ(afterglowVersion, "1.0.0"); }
