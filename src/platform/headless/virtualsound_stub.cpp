// Stand-in until the virtual sound device lands: takes every block at once, keeps nothing.
#include "platform/headless/virtualsound.h"

namespace {
class NullSound : public SoundDevice {
 public:
  int configure(unsigned long, int*) override { return 0; }
  long write(const void*, size_t bytes) override { return static_cast<long>(bytes); }
  void close() override {}
};
NullSound nullSound;
}  // namespace

SoundDevice* openVirtualSound(const char*) { return &nullSound; }
void virtualSoundPlayFrame() {}
void closeVirtualSound() {}
