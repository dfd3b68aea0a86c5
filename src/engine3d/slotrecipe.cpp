/*
 * Interprets a table of mesh-building steps: the loop resolves a step's slot and source, then
 * calls the matching mesh operation. Steps edit the sceneObjects entries in place, so their order
 * matters. A run stops only at a pause or end step; passing the returned pointer back in resumes
 * after a pause.
 */
#include "engine3d/slotrecipe.h"

#include "engine3d/meshloader.h"
#include "engine3d/sceneobject.h"
#include "fx2d/bank.h"

namespace {

void report(const SlotHooks& hooks, const SlotStep& step, int result) {
  if (hooks.result) hooks.result(step, result);
}

}  // namespace

const SlotStep* runSlotRecipe(const SlotStep* s, const BankAsset* sources, const SlotHooks& hooks) {
  for (;; ++s) {
    // Checkpoint, picture, pause and end steps carry slot 0 and source 0, so both lookups stay in
    // range though unused.
    SceneObject& o = sceneObjects[s->slot];
    const BankAsset& a = sources[s->source];
    switch (s->op) {
      case SLOT_LOAD: report(hooks, *s, loadMesh(o, a.data, a.size)); break;
      case SLOT_APPEND: report(hooks, *s, appendMesh(o, a.data, a.size, s->group)); break;
      case SLOT_FACE_COORDS: applyFaceCoords(o, a.data); break;
      case SLOT_FACE_COORDS_FROM: applyFaceCoordsFrom(o, a.data, s->value); break;
      // Slot 6 moves y by -50 before scaling by 135/256, leaving a shift of about -26; the reverse
      // order would keep all 50.
      case SLOT_SCALE_ALL: scaleAll(o, s->value); break;
      case SLOT_SCALE_GROUP: scaleGroup(o, s->group, s->value); break;
      case SLOT_TRANSLATE_ALL: translateAll(o, s->move); break;
      case SLOT_TRANSLATE_GROUP: translateGroup(o, s->group, s->move); break;
      case SLOT_DUPLICATE_GROUP: report(hooks, *s, duplicateGroup(o, s->group, s->value)); break;
      case SLOT_SET_GROUP: setGroup(o, s->group); break;
      case SLOT_RECOMPUTE_NORMALS: recomputeVertexNormals(o); break;
      case SLOT_CHECKPOINT:
        if (hooks.checkpoint) hooks.checkpoint(s->value);
        break;
      case SLOT_PICTURES:
        if (hooks.pictures) hooks.pictures();
        break;
      case SLOT_PAUSE: return s + 1;
      case SLOT_END: return nullptr;
    }
  }
}

const BankAsset* bankSlotSources() {
  // Static, so the returned pointer outlives the call; each call refills the same array.
  static BankAsset sources[SLOT_SOURCES];
  for (int k = 0; k < OBJECT_SLOTS; ++k) sources[SOURCE_SLOT_MESH + k] = bankSlotMesh[k];
  sources[SOURCE_MESH6_SECOND] = bankMesh6Second;
  sources[SOURCE_MESH6_THIRD] = bankMesh6Third;
  sources[SOURCE_MESH10_SECOND] = bankMesh10Second;
  sources[SOURCE_FACE_COORDS0] = bankFaceCoords0;
  sources[SOURCE_FACE_COORDS4] = bankFaceCoords4;
  sources[SOURCE_FACE_COORDS5] = bankFaceCoords5;
  sources[SOURCE_FACE_COORDS6_FIRST] = bankFaceCoords6First;
  sources[SOURCE_FACE_COORDS6_SECOND] = bankFaceCoords6Second;
  return sources;
}
