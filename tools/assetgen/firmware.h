// The co-processor's firmware image. The PC boards decode the music on a thread and never run it;
// the image keeps its fixed size, with every exception vector a branch to itself so that a
// co-processor released from reset just idles.
#pragma once

#include "bytes.h"

constexpr size_t FIRMWARE_BYTES = 66868;
Bytes buildFirmware();
