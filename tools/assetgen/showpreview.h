// Previews drawn by the show's own mesh pipeline and rasterizer: every slot shaped as start-up
// shapes it, lit flat from six sides.
#pragma once

#include <string>

#include "geometry.h"

bool writeShowPreviews(const std::string& dir, const BankGeometry& geometry);
