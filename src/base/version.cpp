#include "base/version.h"

// AFTERGLOW_VERSION comes from the project's version in CMakeLists.txt.
const char* const afterglowVersion = AFTERGLOW_VERSION;
