#include "firmware.h"

Bytes buildFirmware() {
  Bytes out;
  for (int vector = 0; vector < 8; ++vector) putLE32(out, 0xEAFFFFFEu);  // b .
  out.resize(FIRMWARE_BYTES, 0);
  return out;
}
