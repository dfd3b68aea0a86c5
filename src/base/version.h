// The program's version, as the build's project version gives it.
#pragma once

extern const char* const afterglowVersion;
