// The start-up recipe of the twelve object slots: which mesh each slot loads or appends, how it
// is then scaled, moved and regrouped, and where start-up shows a loading checkpoint. One table:
// start-up runs it on the bank, the generator's previews and the slot tests run it on their
// meshes, and the generator reads its numbers to design the meshes in show units.
#pragma once

#include <cstdint>

#include "base/fixedpoint.h"

struct BankAsset;

enum SlotOp : uint8_t {
  SLOT_LOAD,               // loadMesh(slot, source)
  SLOT_APPEND,             // appendMesh(slot, source, group)
  SLOT_FACE_COORDS,        // applyFaceCoords(slot, source)
  SLOT_FACE_COORDS_FROM,   // applyFaceCoordsFrom(slot, source, first face = value)
  SLOT_SCALE_ALL,          // scaleAll(slot, value)
  SLOT_SCALE_GROUP,        // scaleGroup(slot, group, value)
  SLOT_TRANSLATE_ALL,      // translateAll(slot, move)
  SLOT_TRANSLATE_GROUP,    // translateGroup(slot, group, move)
  SLOT_DUPLICATE_GROUP,    // duplicateGroup(slot, group, to group = value)
  SLOT_SET_GROUP,          // setGroup(slot, group)
  SLOT_RECOMPUTE_NORMALS,  // recomputeVertexNormals(slot)
  SLOT_CHECKPOINT,         // start-up shows the loading screen at checkpoint `value`
  SLOT_PICTURES,           // start-up unpacks the full-screen pictures here
  SLOT_PAUSE,              // the end of slot 0: start-up opens the hardware before the rest
  SLOT_END,
};

// The meshes and face-coordinate tables the recipe names.
enum SlotSource : uint8_t {
  SOURCE_SLOT_MESH = 0,  // + k: the first mesh of slot k (bankSlotMesh[k])
  SOURCE_MESH6_SECOND = 12,
  SOURCE_MESH6_THIRD,
  SOURCE_MESH10_SECOND,
  SOURCE_FACE_COORDS0,
  SOURCE_FACE_COORDS4,
  SOURCE_FACE_COORDS5,
  SOURCE_FACE_COORDS6_FIRST,
  SOURCE_FACE_COORDS6_SECOND,
  SLOT_SOURCES,
};

struct SlotStep {
  SlotOp op;
  int8_t slot;
  uint8_t source;  // SlotSource
  int8_t group;
  int32_t value;  // scale factor (1/256), first face, target group or checkpoint
  Vec3 move;
};

namespace slotrecipe {
constexpr SlotStep load(int slot, int source) { return {SLOT_LOAD, int8_t(slot), uint8_t(source), 0, 0, {}}; }
constexpr SlotStep append(int slot, int source, int group) {
  return {SLOT_APPEND, int8_t(slot), uint8_t(source), int8_t(group), 0, {}};
}
constexpr SlotStep faceCoords(int slot, int source) {
  return {SLOT_FACE_COORDS, int8_t(slot), uint8_t(source), 0, 0, {}};
}
constexpr SlotStep faceCoordsFrom(int slot, int source, int first) {
  return {SLOT_FACE_COORDS_FROM, int8_t(slot), uint8_t(source), 0, first, {}};
}
constexpr SlotStep scaleAll(int slot, int s) { return {SLOT_SCALE_ALL, int8_t(slot), 0, 0, s, {}}; }
constexpr SlotStep scaleGroup(int slot, int g, int s) { return {SLOT_SCALE_GROUP, int8_t(slot), 0, int8_t(g), s, {}}; }
constexpr SlotStep translateAll(int slot, Vec3 d) { return {SLOT_TRANSLATE_ALL, int8_t(slot), 0, 0, 0, d}; }
constexpr SlotStep translateGroup(int slot, int g, Vec3 d) {
  return {SLOT_TRANSLATE_GROUP, int8_t(slot), 0, int8_t(g), 0, d};
}
constexpr SlotStep duplicateGroup(int slot, int from, int to) {
  return {SLOT_DUPLICATE_GROUP, int8_t(slot), 0, int8_t(from), to, {}};
}
constexpr SlotStep setGroup(int slot, int g) { return {SLOT_SET_GROUP, int8_t(slot), 0, int8_t(g), 0, {}}; }
constexpr SlotStep recomputeNormals(int slot) { return {SLOT_RECOMPUTE_NORMALS, int8_t(slot), 0, 0, 0, {}}; }
constexpr SlotStep checkpoint(int at) { return {SLOT_CHECKPOINT, 0, 0, 0, at, {}}; }
constexpr SlotStep pictures() { return {SLOT_PICTURES, 0, 0, 0, 0, {}}; }
constexpr SlotStep pause() { return {SLOT_PAUSE, 0, 0, 0, 0, {}}; }
constexpr SlotStep end() { return {SLOT_END, 0, 0, 0, 0, {}}; }

constexpr int MESH = SOURCE_SLOT_MESH;

// clang-format off: the steps grouped by slot, as the slots are built
inline constexpr SlotStep STEPS[] = {
    load(0, MESH + 0),
    faceCoords(0, SOURCE_FACE_COORDS0),
    scaleAll(0, 80),
    pause(),

    load(2, MESH + 2),
    scaleGroup(2, 1, 396),
    translateGroup(2, 0, {0, 0, 417}),
    duplicateGroup(2, 0, 2),
    checkpoint(20),

    load(3, MESH + 3),
    setGroup(3, 2),
    scaleAll(3, 62),
    translateGroup(3, 2, {0, -500, 0}),
    checkpoint(26),

    load(4, MESH + 4),
    faceCoords(4, SOURCE_FACE_COORDS4),
    checkpoint(30),

    load(5, MESH + 5),
    faceCoords(5, SOURCE_FACE_COORDS5),
    checkpoint(33),

    load(6, MESH + 6),
    faceCoords(6, SOURCE_FACE_COORDS6_FIRST),
    translateAll(6, {0, -50, 0}),
    scaleAll(6, 135),
    append(6, SOURCE_MESH6_SECOND, 2),
    faceCoordsFrom(6, SOURCE_FACE_COORDS6_SECOND, 1181),
    append(6, SOURCE_MESH6_THIRD, 1),
    translateGroup(6, 0, {0, -750, 0}),
    scaleGroup(6, 1, 320),
    translateGroup(6, 1, {0, 100, 0}),
    scaleAll(6, 300),
    scaleGroup(6, 2, 36),
    checkpoint(36),

    pictures(),
    checkpoint(60),

    append(7, MESH + 7, 0),
    scaleGroup(7, 0, 5000),
    translateGroup(7, 0, {0, -1, 0}),
    scaleAll(7, 100),
    checkpoint(98),

    load(8, MESH + 8),
    scaleAll(8, 550),
    recomputeNormals(8),
    checkpoint(110),

    load(9, MESH + 9),
    scaleAll(9, 280),
    checkpoint(120),

    load(10, MESH + 10),
    setGroup(10, 1),
    checkpoint(125),

    append(10, SOURCE_MESH10_SECOND, 2),
    scaleGroup(10, 2, 192),
    append(10, SOURCE_MESH10_SECOND, 3),
    scaleGroup(10, 3, 212),
    checkpoint(130),

    load(11, MESH + 11),
    checkpoint(135),

    load(1, MESH + 1),
    scaleAll(1, 640),
    checkpoint(140),

    end(),
};
// clang-format on
}  // namespace slotrecipe

// The recipe, in start-up's order; it ends with SLOT_END.
inline constexpr const SlotStep* slotRecipe = slotrecipe::STEPS;

// The n-th step (from 0) with this operation on this slot, or the final SLOT_END step: how the
// generator reads the numbers start-up applies to a slot.
constexpr const SlotStep& findSlotStep(SlotOp op, int slot, int n = 0) {
  const SlotStep* s = slotRecipe;
  for (; s->op != SLOT_END; ++s)
    if (s->op == op && s->slot == slot && n-- == 0) break;
  return *s;
}

// What running the recipe hands out: the start-up checkpoints and pictures (null: skipped),
// and each mesh operation's result (null: not wanted).
struct SlotHooks {
  void (*checkpoint)(int at);
  void (*pictures)();
  void (*result)(const SlotStep& step, int result);
};

// Runs the steps from `from` to the next SLOT_PAUSE or SLOT_END on sceneObjects, with the meshes
// and tables of `sources` (indexed by SlotSource). Returns the step after the pause, or null at
// the end.
const SlotStep* runSlotRecipe(const SlotStep* from, const BankAsset* sources, const SlotHooks& hooks);

// The bank's meshes and tables in SlotSource order, as start-up hands them to the recipe.
const BankAsset* bankSlotSources();
