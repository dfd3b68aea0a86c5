// Arbitrary bytes as a mesh file: load, append and duplicate a group, and the preparation after
// each, never reading past the file or writing past the object.
#include <cstddef>
#include <cstdint>

#include "engine3d/meshloader.h"
#include "engine3d/tables.h"

namespace {
SceneObject object;
}

// The tables the code under test reads, built once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  buildReciprocalTable();
  buildCosineTable(cosineStorage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t length = static_cast<uint32_t>(size);
  // The bank's large meshes take a long preparation each; the operations that grow a mesh are
  // tried on the smaller inputs, so the fuzzer keeps its pace.
  if (loadMesh(object, data, length) && length < 4096) {
    duplicateGroup(object, 0, 1);
    appendMesh(object, data, length, 2);
  }
  return 0;
}
