// Previews of the bank as PNG files: meshes from six sides, camera-path key orientations,
// textures and pictures.
#pragma once

#include <string>

// Writes every preview into dir (created if missing). Returns false on an I/O error.
bool writePreviews(const std::string& dir);
