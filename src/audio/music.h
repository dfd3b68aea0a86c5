// Music playback as the rest of the show sees it: start and stop, the music clock, volume.
#pragma once

#include <cstdint>

void startMusic();
void stopMusic();
uint32_t musicPosition();   // samples handed out since the stream was loaded: 88,200 a second
int getVolume();
void setVolume(int volume);
void volumeUp();
void volumeDown();
void drawVolumeBar();
extern uint8_t volumeBarPending;  // 1 when a volume key moved the volume since the last bar
