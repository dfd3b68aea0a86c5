// The decoder side of the music, written as one step for the board to run.
#pragma once

bool decoderStep();  // false when there is nothing to do right now
