// Stand-in until the host sound devices land: a device that takes every block at once.
#include "platform/host/hostsound.h"

namespace {
class NullSound : public SoundDevice {
 public:
  int configure(unsigned long, int*) override { return 0; }
  long write(const void*, size_t bytes) override { return static_cast<long>(bytes); }
  void close() override {}
};
NullSound nullSound;
}  // namespace

SoundDevice* openHostSound(bool) { return &nullSound; }
