#include "script/parts.h"

#include "fx2d/assets.h"

// Part 4's step selects its slot; until that first step the part draws the slot part 3 left.
const PartRow partRows[PART_COUNT] = {
    // set-up, step, frame, script, orbit mode, object slot, picture, shade table
    {nullptr, stepPart0, framePart0, partScripts[0], 0, 0, pictureEclipse, SLOT_ECLIPSE},
    {setUpPart1, stepPart1, framePart1, partScripts[1], 0, 10, nullptr, 0},
    {setUpPart2, stepPart2, framePart2, partScripts[2], 1, 7, pictureSunset, SLOT_SUNSET},
    {setUpPart3, stepPart3, framePart3, partScripts[3], 1, 5, pictureJulia, SLOT_JULIA},
    {setUpPart4, stepPart4, framePart4, partScripts[4], 1, NO_OBJECT, nullptr, 0},
    {setUpPart5, stepPart5, framePart5, partScripts[5], 0, 3, pictureNebula, SLOT_NEBULA},
    {setUpPart6, stepPart6, framePart6, partScripts[6], 1, 6, pictureChromeSpheres, SLOT_CHROME_SPHERES},
    {setUpPart7, stepPart7, framePart7, partScripts[7], 0, 2, pictureCaustics, SLOT_CAUSTICS},
    {setUpPart8, stepPart8, framePart8, partScripts[8], 0, 11, nullptr, 0},
    {setUpPart9, stepPart9, framePart9, partScripts[9], 0, 8, pictureDusk, SLOT_DUSK},
    {setUpPart10, stepPart10, framePart10, partScripts[10], 0, 9, pictureEclipse, SLOT_ECLIPSE},
};
