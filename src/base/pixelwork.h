// Frames drawn for their state alone: while a jump passes over a frame that no frame shown later
// reads, the frame loop sets skipPixels, and the primitives that only write pixels (blits, lines,
// fills, page effects, the tunnels, the frame's copy to the display) return at once. What a
// frame leaves for later frames still happens: the geometry and its last face's colour and
// ramp, the flash waiting to be presented, the parts' set-up (which runs with it clear).
#pragma once

extern bool skipPixels;
