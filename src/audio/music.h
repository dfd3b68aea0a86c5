// Music playback as the rest of the show sees it: start and stop, the music clock, volume.
#pragma once

#include <cstdint>

// Starts the audio side, loads the stream and starts playing; between the steps it calls
// `checkpoint` with the start-up's loading checkpoints 152, 165, 188 and 192 (null: none).
void startMusic(void (*checkpoint)(int));
void stopMusic();
uint32_t musicPosition();  // samples handed out since the stream was loaded: 88,200 a second
int getVolume();
void setVolume(int volume);
void volumeUp();
void volumeDown();
void drawVolumeBar();
extern uint8_t volumeBarPending;  // 1 when a volume key moved the volume since the last bar
