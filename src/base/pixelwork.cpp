/*
 * Defines the one shared flag, false at start so pixels are drawn.
 */
#include "base/pixelwork.h"

bool skipPixels = false;
