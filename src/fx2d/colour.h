// Colour arithmetic on RGB565: 64-entry ramps, big-endian palettes, 64-level shade tables,
// clamped tints and brightness maps of indexed images. All of it runs at start-up or part set-up,
// except buildRamp, which part 10 also runs every frame for the logo's ramp.
#pragma once

#include <cstdint>

constexpr int RAMP_ENTRIES = 64;
constexpr int PALETTE_ENTRIES = 256;
constexpr int PALETTE_BYTES = 512;
constexpr int SHADE_LEVELS = 64;
constexpr int SHADE_TABLE_ENTRIES = SHADE_LEVELS * PALETTE_ENTRIES;  // level L, entry i at L * 256 + i

// The two face ramps of the mesh pipeline, stored one after the other: shadeRampA = shadeRamps,
// shadeRampB = shadeRamps + 64. Part set-up rebuilds them with buildRamp.
extern uint16_t shadeRamps[2 * RAMP_ENTRIES];
inline constexpr uint16_t* shadeRampA = shadeRamps;
inline constexpr uint16_t* shadeRampB = shadeRamps + RAMP_ENTRIES;

// Fills out[0..63] with a ramp that starts at `from` and runs 63/64 of the way toward `to`.
void buildRamp(uint32_t from, uint32_t to, uint16_t* out);

// out[i] = bytes[2i] * 256 + bytes[2i + 1] for the 256 colours of a stored palette.
void loadPalette(const uint8_t* bytes, uint16_t* out);

// Fills the 64 levels (SHADE_TABLE_ENTRIES entries) of a shade table of a 256-colour palette:
// levels 0..32 darken from black to the colour, levels 33..63 brighten toward white.
void buildShadeTable(const uint16_t* palette, uint16_t* out);

// Adds dr, dg, db to every colour with clamping to each channel's range; with swapRedBlue
// non-zero the adjusted red and blue change places.
void tintColours(uint16_t* colours, int32_t dr, int32_t dg, int32_t db, uint8_t swapRedBlue, int32_t count);

// out[i] = (green6 + red5 + blue5) / 2 of palette[indices[i]], 0..62.
void brightnessMap(const uint8_t* indices, const uint16_t* palette, uint8_t* out, int32_t count);
