// A fixed arena for the decoder library's working memory: first-fit blocks carved from one span,
// freed blocks reused (neighbouring free blocks merge as allocation walks over them), and reset
// at once to empty. No system call, no growth: a request that does not fit gets null.
#pragma once

#include <cstddef>
#include <cstdint>

class Arena {
 public:
  void init(uint8_t* base, size_t bytes);
  void* allocate(size_t bytes);
  void release(void* p);
  void* resize(void* p, size_t bytes);
  void reset();                                    // every block is gone; the high-water mark stays
  size_t highWater() const { return highWater_; }  // the most bytes ever carved from the span

 private:
  struct Header;
  uint8_t* base_ = nullptr;
  size_t bytes_ = 0;
  size_t top_ = 0;  // bytes of the span carved into blocks so far
  size_t highWater_ = 0;
};
