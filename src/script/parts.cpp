#include "script/parts.h"

#include "fx2d/assets.h"

// Part 4's step selects its slot; until that first step the part draws the slot part 3 left.
// What the frames read of earlier frames:
//   0, 2, 5, 7, 9: the part's picture over the whole page first (part 9's echo stretches rows of
//      its own frame);
//   1: the tunnel, letterbox and bands over every row shown; the wipe reads the loading snapshot,
//      which start-up keeps apart;
//   3: the screen's faces show texture 3, which each frame copies from its own picture for the
//      next; no later part reads it;
//   4: the letterbox and the tunnel over the whole page first;
//   6: texture 5 is a tinted copy of the page as the frame before left it (at the part's first
//      frame part 5's last, sampled with its flash by the set-up); no later part reads it;
//   8, 10: a cleared page first (part 8's echoes copy its own frame's rows).
const PartRow partRows[PART_COUNT] = {
    // set-up, step, frame, script, orbit mode, object slot, picture, shade table, earlier frames read
    {nullptr, stepPart0, framePart0, partScripts[0], 0, 0, pictureEclipse, SLOT_ECLIPSE, READS_NONE},
    {setUpPart1, stepPart1, framePart1, partScripts[1], 0, 10, nullptr, 0, READS_NONE},
    {setUpPart2, stepPart2, framePart2, partScripts[2], 1, 7, pictureSunset, SLOT_SUNSET, READS_NONE},
    {setUpPart3, stepPart3, framePart3, partScripts[3], 1, 5, pictureJulia, SLOT_JULIA, READS_OWN_PART},
    {setUpPart4, stepPart4, framePart4, partScripts[4], 1, NO_OBJECT, nullptr, 0, READS_NONE},
    {setUpPart5, stepPart5, framePart5, partScripts[5], 0, 3, pictureNebula, SLOT_NEBULA, READS_NONE},
    {setUpPart6, stepPart6, framePart6, partScripts[6], 1, 6, pictureChromeSpheres, SLOT_CHROME_SPHERES,
     READS_FRAME_BEFORE},
    {setUpPart7, stepPart7, framePart7, partScripts[7], 0, 2, pictureCaustics, SLOT_CAUSTICS, READS_NONE},
    {setUpPart8, stepPart8, framePart8, partScripts[8], 0, 11, nullptr, 0, READS_NONE},
    {setUpPart9, stepPart9, framePart9, partScripts[9], 0, 8, pictureDusk, SLOT_DUSK, READS_NONE},
    {setUpPart10, stepPart10, framePart10, partScripts[10], 0, 9, pictureEclipse, SLOT_ECLIPSE, READS_NONE},
};
