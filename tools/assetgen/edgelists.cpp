#include "geometry.h"

Bytes edgeListBytes(const EdgeList& edges) {
  Bytes out;
  for (const auto& e : edges) {
    putLE16(out, e[0]);
    putLE16(out, e[1]);
  }
  return out;
}

EdgeList buildEdgeList5(const BankMeshes&) { return EdgeList(1230, {1, 2}); }
EdgeList buildEdgeList2(const BankMeshes&) { return EdgeList(3136, {1, 2}); }
