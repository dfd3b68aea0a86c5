// What the PC boards are told about a run: each board's own small record, filled by whichever
// front end starts it (the PC program's options, the console's headless twin). The show never
// sees these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A button held while a range of frames is shown (headless).
struct ButtonHold {
  uint32_t button;  // ButtonState bit
  long from, to;    // held while the number of frames shown so far is in from..to
};

// Headless: after this many frames have been shown, the show is held in the vertical-sync wait
// for this many syncs with the sound device paused, as Space pauses it in a window.
struct PauseRequest {
  long afterFrame;
  long syncs;
};

struct HeadlessSettings {
  long frames = 0;  // stop after this many displayed frames; 0: until the show ends
  std::vector<ButtonHold> holds;
  std::vector<PauseRequest> pauses;
};

// Writes the displayed picture to a file; false with a one-line message. The window's F12.
using PictureWriter = bool (*)(const char* path, const uint16_t* page, std::string& error);

struct HostSettings {
  long frames = 0;  // as for the headless board
  bool fullscreen = false;
  int scale = 3;  // the window's starting size: 320x240 times this
  bool noSound = false;
  PictureWriter writePicture = nullptr;  // none: F12 does nothing
  bool syncReport = false;               // at the end, print the lead of the pictures over their sound
  bool softenFlashes = false;            // the softened view from the start (F toggles it)
};
