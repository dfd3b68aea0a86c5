// The eleven camera paths. Each key is an orientation of the object, written as yaw (about y),
// pitch (about x) and roll (about z) in degrees; consecutive keys stay within about 50 degrees
// so the small step the evaluation makes at each key change stays invisible.
#include <cmath>

#include "geometry.h"
#include "shapes.h"

namespace {

struct Quat {
  double w, x, y, z;
};

Quat mul(Quat a, Quat b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat axisAngle(double x, double y, double z, double degrees) {
  double h = degrees * PI / 360;
  return {std::cos(h), x * std::sin(h), y * std::sin(h), z * std::sin(h)};
}

struct Euler {
  double yaw, pitch, roll;
};

// The bank quaternion whose key turns the object by roll * pitch * yaw (yaw applied first).
// The engine builds its matrix from the conjugate of the rotation it is given (a camera), after
// multiplying by the half turn about z, which maps (w, x, y, z) to (-z, -y, x, w).
Quat bankQuaternion(const Euler& e) {
  Quat turn = mul(axisAngle(0, 0, 1, e.roll), mul(axisAngle(1, 0, 0, e.pitch), axisAngle(0, 1, 0, e.yaw)));
  Quat camera{turn.w, -turn.x, -turn.y, -turn.z};
  // Inverse of (w, x, y, z) -> (-z, -y, x, w).
  return {camera.z, camera.y, -camera.x, -camera.w};
}

const std::vector<std::vector<Euler>> PATHS = {
    // 0: a slow orbit, seen a little from above.
    {{0, 15, 0}, {40, 20, 5}, {80, 15, 0}, {120, 10, -5}, {160, 15, 0}, {200, 20, 5}},
    // 1: rising from below to above while turning.
    {{0, -30, 0}, {25, -15, 5}, {50, 0, 8}, {75, 15, 5}, {100, 30, 0}, {125, 40, -5}, {150, 35, -8}},
    // 2: a gentle sway to either side.
    {{-40, 10, -15}, {0, 15, 0}, {40, 10, 15}, {10, 5, 5}, {-30, 10, -10}, {0, 20, 0}},
    // 3: a full orbit from above (parts 2, 3 and 6; part 2 starts at key 2).
    {{0, 35, 0}, {45, 45, 5}, {90, 55, 0}, {135, 45, -5}, {180, 35, 0}, {225, 45, 5}, {270, 55, 0}, {315, 45, -5}},
    // 4: tumbling over the top.
    {{20, 0, 0}, {30, 45, 5}, {40, 90, 10}, {50, 135, 5}, {60, 180, 0}, {70, 225, -5}, {80, 270, -10}},
    // 5: a widening spiral.
    {{0, 0, 0}, {35, 10, 10}, {70, 20, 20}, {105, 30, 25}, {140, 35, 20}, {175, 30, 10}},
    // 6: a figure of eight.
    {{0, 0, 0}, {35, 20, 0}, {0, 30, 10}, {-35, 20, 0}, {0, 0, -10}, {35, -20, 0}, {0, -25, 5}},
    // 7: around the creature, eye level (parts 3, 4 and 6).
    {{0, 5, 0},
     {40, 10, -5},
     {80, 5, 0},
     {120, -5, 5},
     {160, 0, 0},
     {200, 10, -5},
     {240, 15, 0},
     {280, 5, 5},
     {320, 0, 0}},
    // 8: rising to look from above, then down again.
    {{30, -20, 0},
     {60, 0, 10},
     {90, 25, 15},
     {120, 50, 10},
     {150, 70, 0},
     {180, 50, -10},
     {210, 25, -15},
     {240, 0, -10}},
    // 9: a swimming loop, rolling about the view.
    {{0, 0, 0}, {20, 10, 40}, {40, 20, 80}, {60, 10, 120}, {80, 0, 160}, {100, -10, 200}, {120, 0, 240}},
    // 10: turning backwards beneath, then up and over.
    {{0, 10, 0},
     {-40, 0, -5},
     {-80, -20, -10},
     {-120, -35, -5},
     {-160, -20, 0},
     {-200, 0, 5},
     {-240, 20, 10},
     {-280, 40, 5},
     {-320, 25, 0}},
};

}  // namespace

Bytes cameraPathBytes(const std::vector<BankPathKey>& keys) {
  Bytes out;
  putLE32(out, uint32_t(keys.size()));
  for (const BankPathKey& k : keys)
    for (int32_t w : {k.px, k.py, k.pz, k.w, k.x, k.y, k.z}) putLE32(out, uint32_t(w));
  return out;
}

std::vector<std::vector<BankPathKey>> buildCameraPaths() {
  std::vector<std::vector<BankPathKey>> paths;
  for (const auto& eulers : PATHS) {
    std::vector<BankPathKey> keys;
    Quat previous{1, 0, 0, 0};
    for (size_t k = 0; k < eulers.size(); ++k) {
      Quat q = bankQuaternion(eulers[k]);
      // Keep neighbours in one hemisphere, so interpolation takes the short way.
      if (k > 0 && q.w * previous.w + q.x * previous.x + q.y * previous.y + q.z * previous.z < 0)
        q = {-q.w, -q.x, -q.y, -q.z};
      previous = q;
      auto fixed = [](double v) { return int32_t(std::lround(v * 16384)); };
      // The position words are not used by the evaluation; they record the key's number.
      keys.push_back({0, 0, int32_t(k), fixed(q.w), fixed(q.x), fixed(q.y), fixed(q.z)});
    }
    paths.push_back(keys);
  }
  return paths;
}
