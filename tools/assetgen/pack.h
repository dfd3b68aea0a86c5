// The bank's packed images: each byte stored as the difference to its predecessor, then
// run-length coded. packImage is the exact inverse of the show's unpackImage.
#pragma once

#include "bytes.h"

// Run-length stream of the byte-deltas of `image`; it ends exactly when image.size() bytes
// have been produced (no end marker).
Bytes packImage(const Bytes& image);

// The generator's own reader of that stream (length bytes; stops at a 0 control byte or at the end
// of the stream; bytes never written stay 0).
Bytes unpackImageReference(const Bytes& stream, size_t length);
