#include "geometry.h"

Bytes keyFrameBytes(const std::vector<std::array<int16_t, 3>>& key) {
  Bytes out;
  for (const auto& v : key) {
    putLE16(out, uint16_t(v[0]));
    putLE16(out, uint16_t(v[1]));
    putLE16(out, uint16_t(v[2]));
    putLE16(out, 0);
  }
  return out;
}

std::vector<KeyTable> buildKeyTables(const BankMeshes&) {
  struct Shape {
    const char* name;
    int n, keys;
  };
  const Shape shapes[] = {{"bankKeysPart7", 114, 4}, {"bankKeysPart4Body", 331, 4}, {"bankKeysPart4A", 35, 2},
                          {"bankKeysPart4B", 20, 2}, {"bankKeysPart4C", 20, 2},     {"bankKeysPart1", 194, 2},
                          {"bankKeysPart8", 1202, 3}, {"bankKeysPart5", 1026, 4},   {"bankKeysPart2", 791, 2}};
  std::vector<KeyTable> tables;
  for (const Shape& s : shapes) {
    KeyTable t{s.name, s.n, {}};
    for (int k = 0; k < s.keys; ++k) t.keys.push_back(std::vector<std::array<int16_t, 3>>(size_t(s.n), {0, 0, 0}));
    tables.push_back(t);
  }
  return tables;
}
