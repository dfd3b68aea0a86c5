// Stand-in until music playback lands: silence, and a clock that stands still.
#include "audio/music.h"

uint8_t volumeBarPending = 0;
namespace {
int volume = 180;
}

void startMusic() {}
void stopMusic() {}
uint32_t musicPosition() { return 0; }
int getVolume() { return volume; }
void setVolume(int v) { volume = v; }
void volumeUp() {}
void volumeDown() {}
void drawVolumeBar() {}
