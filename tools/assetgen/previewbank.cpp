// An empty bank for the generator's own copy of the drawing code: the previews draw with the
// show's pipeline but never read the bank, which the generator is still making.
#include "fx2d/bank.h"

const BankAsset bankPalette[14] = {};
const BankAsset bankTextureIndex[6] = {};
const BankAsset bankPicture[13] = {};
const BankAsset bankPanorama = {};
const BankAsset bankTickerImage = {};
const BankAsset bankTickerPalette = {};
const BankAsset bankLogoImage = {};
const BankAsset bankLogoPalette = {};
const BankAsset bankCaptionImage = {};
const BankAsset bankCaptionPalette = {};
const BankAsset bankStripPalette = {};
const BankAsset bankStripImage = {};
const BankAsset bankThinStripImage = {};
const BankAsset bankBandPicture = {};
const BankAsset bankBandPalette = {};
const BankAsset bankKeysPart7[4] = {};
const BankAsset bankKeysPart4Body[4] = {};
const BankAsset bankKeysPart4A[2] = {};
const BankAsset bankKeysPart4B[2] = {};
const BankAsset bankKeysPart4C[2] = {};
const BankAsset bankKeysPart1[2] = {};
const BankAsset bankKeysPart8[3] = {};
const BankAsset bankKeysPart5[4] = {};
const BankAsset bankKeysPart2[2] = {};
const BankAsset bankCameraPath[11] = {};
const BankAsset bankEdgeList5 = {};
const BankAsset bankEdgeList2 = {};
const BankAsset bankLoadingMask = {};
const BankAsset bankSlotMesh[12] = {};
const BankAsset bankMesh6Second = {};
const BankAsset bankMesh6Third = {};
const BankAsset bankMesh10Second = {};
const BankAsset bankFaceCoords0 = {};
const BankAsset bankFaceCoords4 = {};
const BankAsset bankFaceCoords5 = {};
const BankAsset bankFaceCoords6First = {};
const BankAsset bankFaceCoords6Second = {};
const BankAsset bankMusicStream = {};
const BankAsset bankFirmware = {};
