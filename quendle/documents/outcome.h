// outcome.h -- what looking for a container in a document came to. The
// values are the results of the ResavedToBMP export.
#ifndef QUENDLE_DOCUMENTS_OUTCOME_H
#define QUENDLE_DOCUMENTS_OUTCOME_H

#include <cstdint>

namespace documents {

enum class Outcome : int32_t {
  kRecovered = 0,    // the container's bitmap came back
  kNotDocument = 1,  // neither a BMP, a PNG, a ZIP package nor an RTF document
  kNoPicture = 2,    // no picture in it holds a container
  kScaled = 3,       // the picture holds the container's bits at another pixel size
  kRecoloured = 4,   // the picture holds the container with more than two colours
  kCropped = 5,      // the picture holds the container's first bits one to one, but not its size
  kDamaged = 6,      // the document or the picture is broken
  kUnsupported = 7,  // a picture of a kind the readers refuse (interlaced PNG, compressed BMP...)
  kNoMemory = 8,
};

// How reading one picture went.
enum class ReadStatus {
  kRead,         // every row went to the reading
  kNotFormat,    // the bytes are not of the reader's format
  kDamaged,      // they are, but broken or inconsistent
  kUnsupported,  // a variant of the format the reader refuses
  kNoMemory,
};

inline Outcome OutcomeOf(ReadStatus status) {
  switch (status) {
    case ReadStatus::kRead: return Outcome::kRecovered;
    case ReadStatus::kNotFormat: return Outcome::kNoPicture;
    case ReadStatus::kDamaged: return Outcome::kDamaged;
    case ReadStatus::kUnsupported: return Outcome::kUnsupported;
    case ReadStatus::kNoMemory: return Outcome::kNoMemory;
  }
  return Outcome::kDamaged;
}

// When several pictures fail, the one that says most about the container:
// a picture that evidently holds it outranks one that could not be read,
// which outranks having found nothing.
inline int OutcomeWeight(Outcome outcome) {
  switch (outcome) {
    case Outcome::kRecovered: return 5;
    case Outcome::kScaled:
    case Outcome::kRecoloured:
    case Outcome::kCropped: return 4;
    case Outcome::kNoMemory: return 3;
    case Outcome::kUnsupported:
    case Outcome::kDamaged: return 2;
    case Outcome::kNoPicture: return 1;
    case Outcome::kNotDocument: return 0;
  }
  return 0;
}

}  // namespace documents

#endif
