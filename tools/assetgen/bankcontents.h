// Fills the whole bank: pictures from art/, the music from music/, geometry and firmware from here.
#pragma once

#include "bankfile.h"

BankFile buildBank();
