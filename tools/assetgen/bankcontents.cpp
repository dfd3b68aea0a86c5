/*
 * Gathers pictures, geometry, music and firmware into one BankFile, turning each into bytes and
 * storing it under a name, with an index where the asset is an array. buildBank starts from an
 * empty bank and fills it group by group; the groups share nothing but that bank. A picture of the
 * wrong size or an unusable firmware image throws, so the caller then gets no bank at all.
 */
#include "bankcontents.h"

#include <stdexcept>

#include "art/art.h"
#include "firmware.h"
#include "geometry.h"
#include "music/music.h"
#include "pack.h"

namespace {

Bytes paletteBytes(const art::Palette& p) {
  Bytes out;
  for (uint16_t c : p.colour) putBE16(out, c);
  return out;
}

Bytes raw(const art::Indexed& img, int width, int height) {
  // The buffer length is checked apart from the two dimensions, since those are separate fields: a
  // 320 x 26 picture must also carry exactly 8,320 pixels.
  if (img.width != width || img.height != height || img.pixels.size() != size_t(width) * size_t(height))
    throw std::runtime_error("picture asset of the wrong size");
  return img.pixels;
}

// The size check runs on the plain pixels, before packing hides their number.
Bytes packed(const art::Indexed& img, int width, int height) { return packImage(raw(img, width, height)); }

void addPictures(BankFile& bank) {
  for (int k = 0; k < 14; ++k) bank.set("bankPalette", k, paletteBytes(art::palette(k)));
  for (int k = 0; k < 6; ++k) {
    art::Indexed img = art::textureIndex(k);
    // Textures 0 and 3 are stored packed, the other four as 65,536 plain indices. The entry itself
    // doesn't say which, so a reader has to make the same choice by k.
    bank.set("bankTextureIndex", k, (k == 0 || k == 3) ? packed(img, 256, 256) : raw(img, 256, 256));
  }
  for (int k = 6; k <= 12; ++k) bank.set("bankPicture", k, packed(art::picture(k), 320, 240));
  bank.set("bankPanorama", packed(art::panorama(), 640, 320));
  bank.set("bankTickerImage", raw(art::tickerImage(), 2048, 16));
  bank.set("bankTickerPalette", paletteBytes(art::tickerPalette()));
  bank.set("bankLogoImage", raw(art::logoImage(), 310, 63));
  bank.set("bankLogoPalette", paletteBytes(art::logoPalette()));
  bank.set("bankCaptionImage", raw(art::captionImage(), 724, 17));
  bank.set("bankCaptionPalette", paletteBytes(art::captionPalette()));
  bank.set("bankStripPalette", paletteBytes(art::stripPalette()));
  bank.set("bankStripImage", raw(art::stripImage(), 360, 20));
  bank.set("bankThinStripImage", raw(art::thinStripImage(), 360, 6));
  bank.set("bankBandPicture", raw(art::bandPicture(), 320, 26));
  bank.set("bankBandPalette", paletteBytes(art::bandPalette()));
  bank.set("bankLoadingMask", raw(art::loadingMask(), 85, 23));
}

void addGeometry(BankFile& bank) {
  BankGeometry geometry = buildGeometry();
  // This refers into geometry, which therefore has to stay alive while the meshes are written.
  const BankMeshes& meshes = geometry.meshes;
  for (int k = 0; k < 12; ++k) bank.set("bankSlotMesh", k, meshFile(meshes.slot[size_t(k)]));
  bank.set("bankMesh6Second", meshFile(meshes.mesh6Second));
  bank.set("bankMesh6Third", meshFile(meshes.mesh6Third));
  bank.set("bankMesh10Second", meshFile(meshes.mesh10Second));
  bank.set("bankFaceCoords0", faceCoordTable(meshes.slot[0]));
  bank.set("bankFaceCoords4", faceCoordTable(meshes.slot[4]));
  bank.set("bankFaceCoords5", faceCoordTable(meshes.slot[5]));
  bank.set("bankFaceCoords6First", faceCoordTable(meshes.slot[6]));
  bank.set("bankFaceCoords6Second", faceCoordTable(meshes.mesh6Second));

  // The recipe supplies the asset name, and key numbers restart at 0 for each table.
  for (const KeyTable& table : geometry.keyTables)
    for (size_t k = 0; k < table.keys.size(); ++k) bank.set(table.recipe->keys, int(k), keyFrameBytes(table.keys[k]));

  std::vector<std::vector<BankPathKey>> paths = buildCameraPaths();
  for (size_t k = 0; k < paths.size(); ++k) bank.set("bankCameraPath", int(k), cameraPathBytes(paths[k]));

  bank.set("bankEdgeList5", edgeListBytes(buildEdgeList5()));
  bank.set("bankEdgeList2", edgeListBytes(buildEdgeList2()));
}

}  // namespace

BankFile buildBank(const std::string& firmwareImage) {
  BankFile bank;
  addPictures(bank);
  addGeometry(bank);
  bank.set("bankMusicStream", music::encodeStream(music::renderScore()));
  bank.set("bankFirmware", buildFirmware(firmwareImage));
  return bank;
}
