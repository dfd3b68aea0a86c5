#include <gtest/gtest.h>

#include "base/version.h"

// The build hands the project's version to both the program and this test.
TEST(Smoke, VersionIsTheProjectVersion) { EXPECT_STREQ(afterglowVersion, PROJECT_VERSION); }
