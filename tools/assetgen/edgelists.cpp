/*
 * Writes each edge as two little-endian 16-bit numbers, without a count.
 */
#include "geometry.h"

Bytes edgeListBytes(const EdgeList& edges) {
  Bytes out;
  for (const auto& e : edges) {
    putLE16(out, e[0]);
    putLE16(out, e[1]);
  }
  return out;
}
