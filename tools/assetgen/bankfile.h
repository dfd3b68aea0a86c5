// Collects the assets of the bank and writes them as one blob plus the index the show links.
#pragma once

#include <map>
#include <string>

#include "bytes.h"

class BankFile {
 public:
  BankFile();

  // Sets asset `name` (an entry of the show's fx2d/banklist.def), or element `index` of an array asset.
  void set(const std::string& name, const Bytes& bytes);
  void set(const std::string& name, int index, const Bytes& bytes);

  // Writes dir/bank.bin (every asset on a 16-byte boundary) and dir/bank_index.cpp.
  // Returns false on an I/O error.
  bool write(const std::string& dir) const;

  // The bytes of one asset (empty if never set); for tests and previews.
  const Bytes& get(const std::string& name, int index = -1) const;

  // Names in index order: "bankPalette[3]", "bankPanorama", ...
  struct Entry {
    std::string name;
    int index;  // -1: not an array
    Bytes bytes;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  Entry& find(const std::string& name, int index);
  std::vector<Entry> entries_;
};

// The FNV-1a 64-bit hash the asset test pins.
uint64_t assetHash(const uint8_t* data, size_t size);
