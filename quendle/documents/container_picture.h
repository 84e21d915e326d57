// container_picture.h -- from a picture read out of a document back to the
// container's bitmap: which colour is which bit, how long the data is, and
// when the picture cannot give the bytes back, how it was changed.
//
// A container's bitmap is a two-colour image whose size follows from its
// data length (see codecs/bitmap.h); its data starts with the header marker
// at the bottom row's left. A word processor that re-saves it keeps every
// pixel but may store the palette the other way round and drops the exact
// data length, which the padding at the end of the rows then leaves open
// by a few bytes.
#ifndef QUENDLE_DOCUMENTS_CONTAINER_PICTURE_H
#define QUENDLE_DOCUMENTS_CONTAINER_PICTURE_H

#include <cstddef>
#include <cstdint>

#include "documents/outcome.h"
#include "documents/picture_reading.h"

namespace documents {

// The header marker at the start of every container's data.
constexpr char kContainerMarker[] = ".D9Yc3Batg19q";
constexpr uint32_t kMarkerBytes = 13;
constexpr uint32_t kMarkerBits = 8 * kMarkerBytes;

// The data lengths whose bitmap is width x height pixels: true with the
// least and the most when there are any.
bool ContainerDataRange(uint32_t width, uint32_t height, uint32_t *least, uint32_t *most);

struct RecoveredBitmap {
  OwnedByteString image;  // the container's bitmap, as the encrypting side wrote it
  bool lengthSure = false;  // false when the data length was taken as the shortest the picture allows
};

// What the password (with the payload cipher's table key) settles: when the
// header says the payload is a run-length stream, the data length whose
// payload deciphers to a stream of exactly its length.
struct LengthKey {
  const char *password;
  const char *tableKey;
};

// The container's bitmap from a finished reading, or why the picture does
// not give it. recordedLength is the data length the picture's own file
// recorded, when it fits the picture's size (0 otherwise). The reading's
// bits are taken over on success.
Outcome ContainerFromReading(PictureReading &reading, uint32_t recordedLength, const LengthKey &key,
                             RecoveredBitmap *out);

// Whether length bytes start with a bitmap exactly as the encrypting side
// writes it (headers, geometry, marker): then they hold the container as it
// is, and *imageLength says how many of them it takes.
bool IsContainerBitmap(const unsigned char *bytes, size_t length, uint32_t *imageLength);

}  // namespace documents

#endif
