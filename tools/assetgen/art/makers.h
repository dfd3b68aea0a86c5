// The colour images behind the indexed assets, before their palettes are chosen.
#pragma once

#include "art/canvas.h"

namespace art {

Canvas makeTexture(int k);  // 256 x 256, k = 0..5
Canvas makePicture(int k);  // 320 x 240, k = 6..12
Canvas makePanorama();      // 640 x 320

}  // namespace art
