// The asset bank: every raw asset the show is built from, embedded in the binary at build time.
// Each entry is a pointer into one read-only blob and its length in bytes. Every asset starts on a
// 16-byte boundary, so the little-endian 16- and 32-bit records (key frames, camera paths, edge
// lists) can be read in place. Nothing here is written at run time.
//
// Formats:
//   palette          512 bytes: 256 RGB565 colours, each big-endian
//   raw image        width x height palette indices, row after row
//   packed image     run-length stream (after a byte-delta) that unpackImage expands
//   mesh             big-endian mesh file ("VORTMESH" header, vertex and face records)
//   face coords      6 bytes per face (u, v of corners a, b, c)
//   key frame        n vertices x 4 little-endian int16: x, y, z, unused
//   camera path      int32 key count, then per key int32 px, py, pz, w, x, y, z (little-endian)
//   edge list        pairs of little-endian uint16 vertex numbers
//   text mask        width x height bytes, 0 = no ink
#pragma once

#include <cstdint>

struct BankAsset {
  const uint8_t* data;
  uint32_t size;  // bytes
};

// Palettes 0..13 (palette k colours texture k / picture k; 13 is the panorama's).
extern const BankAsset bankPalette[14];

// Texture index images 0..5, 256 x 256: 0 and 3 packed (expanding to 65,536 bytes), 1, 2, 4, 5 raw.
extern const BankAsset bankTextureIndex[6];

// Full-screen pictures 6..12, packed, each expanding to 320 x 240 = 76,800 bytes.
// Entries 0..5 are empty; use bankPicture[6] .. bankPicture[12].
extern const BankAsset bankPicture[13];

// Panorama, packed, expanding to 640 x 320 = 204,800 bytes (palette 13).
extern const BankAsset bankPanorama;

// Text and ornaments: raw indexed images and their palettes.
extern const BankAsset bankTickerImage;     // 2048 x 16 -> longStrip
extern const BankAsset bankTickerPalette;
extern const BankAsset bankLogoImage;       // 310 x 63 -> logoImage
extern const BankAsset bankLogoPalette;
extern const BankAsset bankCaptionImage;    // 724 x 17 -> captionStrip, texture9
extern const BankAsset bankCaptionPalette;
extern const BankAsset bankStripPalette;    // shared by the strip image and the thin strip
extern const BankAsset bankStripImage;      // 360 x 20 -> stripImage, wideStrip, scrollStrip
extern const BankAsset bankThinStripImage;  // 360 x 6 -> thinStrip
extern const BankAsset bankBandPicture;     // 320 x 26 -> bandImage, bandImageFlipped
extern const BankAsset bankBandPalette;

// Key frames of the nine vertex-animation tables (25 in all), key 1 first.
extern const BankAsset bankKeysPart7[4];     // 114 vertices
extern const BankAsset bankKeysPart4Body[4]; // 331 vertices
extern const BankAsset bankKeysPart4A[2];    // 35 vertices
extern const BankAsset bankKeysPart4B[2];    // 20 vertices
extern const BankAsset bankKeysPart4C[2];    // 20 vertices
extern const BankAsset bankKeysPart1[2];     // 194 vertices
extern const BankAsset bankKeysPart8[3];     // 1202 vertices
extern const BankAsset bankKeysPart5[4];     // 1026 vertices
extern const BankAsset bankKeysPart2[2];     // 791 vertices

// Camera paths 0..10.
extern const BankAsset bankCameraPath[11];

// Edge lists: part 5's wireframe over object slot 3, part 2's over slot 7 (1-based vertex numbers).
extern const BankAsset bankEdgeList5;  // 1,230 edges
extern const BankAsset bankEdgeList2;  // 3,136 edges

// The loading screen's text mask, 85 x 23.
extern const BankAsset bankLoadingMask;

// Meshes: bankSlotMesh[k] is the mesh that object slot k loads (or, for slot 7, appends) first.
extern const BankAsset bankSlotMesh[12];
extern const BankAsset bankMesh6Second;   // appended to slot 6 as group 2
extern const BankAsset bankMesh6Third;    // appended to slot 6 as group 1
extern const BankAsset bankMesh10Second;  // appended to slot 10 twice, as groups 2 and 3

// Face texture-coordinate tables.
extern const BankAsset bankFaceCoords0;        // slot 0
extern const BankAsset bankFaceCoords4;        // slot 4
extern const BankAsset bankFaceCoords5;        // slot 5
extern const BankAsset bankFaceCoords6First;   // slot 6, faces 1..1180
extern const BankAsset bankFaceCoords6Second;  // slot 6, from face 1181 on

// The music as one Ogg Vorbis stream, and the co-processor's firmware image (src/firmware/).
extern const BankAsset bankMusicStream;
extern const BankAsset bankFirmware;
