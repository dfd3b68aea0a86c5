// Fills the whole bank: pictures from art/, the music from music/, geometry from here, and the
// firmware image as the firmware build made it.
#pragma once

#include "bankfile.h"

// The firmware comes ready-made: the image that the firmware build made (firmware.bin).
BankFile buildBank(const std::string& firmwareImage);
