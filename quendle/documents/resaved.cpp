// resaved.cpp -- the pictures of a re-saved document tried in turn, and the
// ResavedToBMP export.
#include "documents/resaved.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "codecs/bitmap.h"
#include "common/little_endian.h"
#include "documents/dib_reader.h"
#include "documents/inflate.h"
#include "documents/png_reader.h"
#include "documents/rtf_pictures.h"
#include "documents/wmf_bitmaps.h"
#include "documents/zip_reader.h"
#include "frame/bytestring.h"
#include "platform/automation.h"
#include "quendle.h"

namespace documents {
namespace {

// One picture's result: its outcome, the finding that goes with it, and the bitmap when the
// outcome is kRecovered. A default Attempt reports kNoPicture with picture kind kNone, which is
// what an unrecognised picture gives.
struct Attempt {
  Outcome outcome = Outcome::kNoPicture;
  Finding finding;
  RecoveredBitmap bitmap;
};

// Keeps the candidate when it tells more than the best so far.
void KeepBetter(Attempt &best, Attempt &&candidate) {
  // The comparison is strictly greater, so an equally telling later candidate never replaces the
  // best. Because callers try pictures in preference order, the first of equally weighted outcomes
  // is the one reported. The candidate is moved from only when it is kept.
  if (OutcomeWeight(candidate.outcome) > OutcomeWeight(best.outcome)) best = std::move(candidate);
}

// Turns a reader's status and reading into an Attempt. On a failed read only the picture kind and
// the mapped outcome are set. On success the size and colour count are copied, and
// ContainerFromReading decides whether the pixels give back the container. recordedLength is
// passed through as the reader found it (0 from PNG).
Attempt FromReading(ReadStatus status, PictureReading &reading, uint32_t recordedLength, PictureKind kind,
                    const LengthKey &key) {
  Attempt attempt;
  attempt.finding.picture = kind;
  if (status != ReadStatus::kRead) {
    attempt.outcome = OutcomeOf(status);
    return attempt;
  }
  attempt.finding.width = reading.width;
  attempt.finding.height = reading.height;
  attempt.finding.colours = reading.colourCount;
  attempt.outcome = ContainerFromReading(reading, recordedLength, key, &attempt.bitmap);
  // A length counts as sure only when the bitmap was recovered and the bitmap itself says its
  // length is sure; a failed recovery never reports one.
  attempt.finding.lengthSure = attempt.outcome == Outcome::kRecovered && attempt.bitmap.lengthSure;
  return attempt;
}

// A bitmap file: the container as the encrypting side wrote it, taken as it
// is (from *holder itself when that holds exactly it), or a bitmap another
// program wrote, read pixel by pixel.
Attempt FromBitmapFile(const unsigned char *bytes, size_t length, OwnedByteString *holder, const LengthKey &key) {
  uint32_t imageLength = 0;
  // IsContainerBitmap also sets imageLength. Any other 'BM' file goes through the general BMP
  // reader instead.
  if (!IsContainerBitmap(bytes, length, &imageLength)) {
    PictureReading reading;
    uint32_t recordedLength = 0;
    const ReadStatus status = ReadBmpFile(bytes, length, &reading, &recordedLength);
    return FromReading(status, reading, recordedLength, PictureKind::kBitmap, key);
  }
  Attempt attempt;
  attempt.finding.picture = PictureKind::kBitmap;
  // The geometry is derived from the 32-bit little-endian value at byte 34, which is the
  // image-size field of a BMP's info header, rather than from the width and height fields.
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(common::ReadLittleEndian32(reinterpret_cast<const char *>(bytes) + 34));
  attempt.finding.width = g.width;
  attempt.finding.height = g.height;
  // For this path the colour count is always reported as 2, and the length as sure, without
  // reading a palette.
  attempt.finding.colours = 2;
  attempt.finding.lengthSure = true;
  attempt.bitmap.lengthSure = true;
  // When the owned string holds exactly the container (its length equals imageLength), the string
  // is moved and not copied. Otherwise a new string of the first imageLength bytes is made, and
  // any bytes after them are left out.
  if (holder && length == imageLength) {
    attempt.bitmap.image = std::move(*holder);
  } else {
    attempt.bitmap.image.reset(frame::NewBinaryString(bytes, imageLength));
  }
  // A null string from NewBinaryString means the copy could not be allocated, so the outcome is
  // kNoMemory.
  attempt.outcome = attempt.bitmap.image ? Outcome::kRecovered : Outcome::kNoMemory;
  return attempt;
}

Attempt FromPng(const unsigned char *bytes, size_t length, const LengthKey &key) {
  PictureReading reading;
  const ReadStatus status = ReadPng(bytes, length, &reading);
  // A PNG carries no recorded length, so 0 is passed.
  return FromReading(status, reading, 0, PictureKind::kPng, key);
}

Attempt FromDib(const unsigned char *bytes, size_t length, PictureKind kind, const LengthKey &key) {
  PictureReading reading;
  uint32_t recordedLength = 0;
  const ReadStatus status = ReadDib(bytes, length, &reading, &recordedLength);
  return FromReading(status, reading, recordedLength, kind, key);
}

// Each DIB found in the metafile's bitmap records is tried in drawing order until one recovers. A
// metafile with no bitmap records keeps kNoPicture, with the picture kind still set to metafile
// bitmap.
Attempt FromMetafile(const unsigned char *bytes, size_t length, const LengthKey &key) {
  Attempt best;
  best.finding.picture = PictureKind::kMetafileBitmap;
  std::vector<ByteSpan> bitmaps;
  const ReadStatus status = MetafileBitmaps(bytes, length, &bitmaps);
  if (status != ReadStatus::kRead) {
    best.outcome = OutcomeOf(status);
    return best;
  }
  for (const ByteSpan &dib : bitmaps) {
    KeepBetter(best, FromDib(bytes + dib.offset, dib.length, PictureKind::kMetafileBitmap, key));
    if (best.outcome == Outcome::kRecovered) break;
  }
  return best;
}

// A picture whose format its first bytes tell; a bare DIB has no signature,
// so only a document that says so (RTF's \dibitmap) gets it read as one.
Attempt FromPictureBytes(const unsigned char *bytes, size_t length, OwnedByteString *holder, bool bareDib,
                         const LengthKey &key) {
  // Signatures are checked in this order: 'BM', then the PNG signature, then a metafile header,
  // and only then a bare DIB when the caller allows one.
  if (length >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return FromBitmapFile(bytes, length, holder, key);
  if (HasPngSignature(bytes, length)) return FromPng(bytes, length, key);
  if (HasMetafileHeader(bytes, length)) return FromMetafile(bytes, length, key);
  if (bareDib) return FromDib(bytes, length, PictureKind::kBitmap, key);
  return Attempt{};
}

// The test ignores case only on the name's side, by folding ASCII capitals with | 0x20, so the
// suffix must be given in lower case. For example, "IMAGE1.PNG" matches ".png" because 'P' | 0x20
// is 'p'.
bool EndsWith(const std::string &name, const char *suffix) {
  const size_t n = std::strlen(suffix);
  if (name.size() < n) return false;
  for (size_t k = 0; k < n; ++k) {
    const char c = name[name.size() - n + k];
    if ((c >= 'A' && c <= 'Z' ? c | 0x20 : c) != suffix[k]) return false;
  }
  return true;
}

// The members where packages keep their pictures: Pictures/ in ODT,
// word/media/ (and the other parts' media/) in DOCX.
bool IsPictureMember(const std::string &name) {
  // compare(0, 9, ...) is simply unequal for names shorter than nine bytes. "media/" may occur
  // anywhere in the name, so "word/media/image1.png" and the media folders of other parts all
  // match.
  const bool inFolder = name.compare(0, 9, "Pictures/") == 0 || name.find("media/") != std::string::npos;
  return inFolder && (EndsWith(name, ".bmp") || EndsWith(name, ".png") || EndsWith(name, ".wmf"));
}

Attempt FromPackage(const unsigned char *bytes, size_t length, const LengthKey &key) {
  Attempt best;
  std::vector<ZipMember> members;
  const ZipStatus listed = ZipReadDirectory(bytes, length, &members);
  if (listed != ZipStatus::kOk) {
    best.outcome = listed == ZipStatus::kNoMemory      ? Outcome::kNoMemory
                   : listed == ZipStatus::kUnsupported ? Outcome::kUnsupported
                                                       : Outcome::kDamaged;
    return best;
  }
  for (const ZipMember &member : members) {
    // Empty members are skipped and take no part in choosing the outcome.
    if (!IsPictureMember(member.name) || member.size == 0) continue;
    Attempt attempt;
    size_t dataOffset = 0;
    const ZipStatus located = ZipMemberData(bytes, length, member, &dataOffset);
    // The size the directory states must be one the stored bytes can give.
    if (located == ZipStatus::kOk && (member.size > static_cast<uint32_t>(INT32_MAX) ||
                                      member.size > MostInflated(member.compressedSize))) {
      attempt.outcome = Outcome::kDamaged;
    } else if (located != ZipStatus::kOk) {
      attempt.outcome = located == ZipStatus::kUnsupported ? Outcome::kUnsupported : Outcome::kDamaged;
    } else {
      // The extraction target is owned by holder. It is handed to FromPictureBytes so that a
      // container bitmap filling the whole member can be moved out without a copy.
      OwnedByteString holder(frame::NewBinaryString(nullptr, member.size));
      auto *picture = reinterpret_cast<unsigned char *>(holder.get());
      // ZipExtract locates the member again and checks its CRC, so a member that inflates to the
      // wrong bytes comes back as damaged.
      const ZipStatus extracted = holder ? ZipExtract(bytes, length, member, picture) : ZipStatus::kNoMemory;
      if (extracted == ZipStatus::kOk) {
        attempt = FromPictureBytes(picture, member.size, &holder, false, key);
      } else {
        attempt.outcome = extracted == ZipStatus::kNoMemory ? Outcome::kNoMemory : Outcome::kDamaged;
      }
    }
    // Failed members are weighed too, so the reported outcome is the most telling one when nothing
    // recovers. The loop stops at the first recovery.
    KeepBetter(best, std::move(attempt));
    if (best.outcome == Outcome::kRecovered) break;
  }
  return best;
}

// RTF: a PNG first (what word processors write now), then the metafile they
// add for older readers, then bitmaps (the container's own document).
Attempt FromRtf(const unsigned char *bytes, size_t length, const LengthKey &key) {
  Attempt best;
  const char *text = reinterpret_cast<const char *>(bytes);
  std::vector<RtfPicture> pictures;
  const ReadStatus status = RtfPictures(text, length, &pictures);
  if (status != ReadStatus::kRead) {
    best.outcome = OutcomeOf(status);
    return best;
  }
  // The format loop is outside the picture loop, so every PNG is tried before any metafile, and so
  // on; within one format, pictures are tried in document order. kOther pictures are never tried.
  const RtfPictureFormat order[] = {RtfPictureFormat::kPng, RtfPictureFormat::kMetafile, RtfPictureFormat::kBitmap,
                                    RtfPictureFormat::kDib};
  // This buffer is reused for each hexadecimal picture; RtfPictureBytes clears it before decoding.
  std::string decoded;
  for (RtfPictureFormat format : order) {
    for (const RtfPicture &picture : pictures) {
      if (picture.format != format) continue;
      Attempt attempt;
      const unsigned char *data = bytes + picture.start;
      size_t dataLength = picture.end - picture.start;
      if (!picture.binary) {
        // A picture whose text does not decode counts as damaged and is weighed like any other
        // attempt.
        if (!RtfPictureBytes(text, picture, &decoded)) {
          attempt.outcome = Outcome::kDamaged;
          KeepBetter(best, std::move(attempt));
          continue;
        }
        data = reinterpret_cast<const unsigned char *>(decoded.data());
        dataLength = decoded.size();
      }
      // No holder is passed because the bytes live in the document or in decoded, neither of which
      // can be moved out. Only a \dibitmap picture may be read as a bare DIB.
      KeepBetter(best, FromPictureBytes(data, dataLength, nullptr, format == RtfPictureFormat::kDib, key));
      if (best.outcome == Outcome::kRecovered) return best;
    }
  }
  return best;
}

}  // namespace

// The document kind is chosen by its first bytes: 'BM', the PNG signature, "PK" followed by 3,4 (a
// local header) or 5,6 (an end record, as in an empty archive), or the RTF signature. *out is
// written only on kRecovered and is otherwise left as it was.
Outcome RecoverContainer(const unsigned char *document, size_t length, const LengthKey &key, RecoveredBitmap *out,
                         Finding *finding) {
  *finding = Finding{};
  Attempt attempt;
  DocumentKind kind = DocumentKind::kNone;
  if (length >= 2 && document[0] == 'B' && document[1] == 'M') {
    kind = DocumentKind::kBitmap;
    attempt = FromBitmapFile(document, length, nullptr, key);
  } else if (HasPngSignature(document, length)) {
    kind = DocumentKind::kPng;
    attempt = FromPng(document, length, key);
  } else if (length >= 4 && document[0] == 'P' && document[1] == 'K' &&
             ((document[2] == 3 && document[3] == 4) || (document[2] == 5 && document[3] == 6))) {
    kind = DocumentKind::kPackage;
    attempt = FromPackage(document, length, key);
  } else if (HasRtfSignature(reinterpret_cast<const char *>(document), length)) {
    kind = DocumentKind::kRtf;
    attempt = FromRtf(document, length, key);
  } else {
    attempt.outcome = Outcome::kNotDocument;
  }
  *finding = attempt.finding;
  finding->document = kind;
  if (attempt.outcome == Outcome::kRecovered) *out = std::move(attempt.bitmap);
  return attempt.outcome;
}

}  // namespace documents

// Every found[] entry is zeroed first, so the caller sees zeros even when result or document is
// null; in that case the outcome is kNotDocument. A std::bad_alloc from the recovery is turned
// into kNoMemory and does not leave the function. The length-sure entry is -1 for true and 0 for
// false.
QUENDLE_API int32_t QCALL ResavedToBMP(const char *document, const char *password, const char *tableKey,
                                       ByteString *result, int32_t *found) {
  if (found) {
    for (int k = 0; k < QRESAVED_FOUND_COUNT; ++k) found[k] = 0;
  }
  // The caller's old string goes only at the end: the document may be it.
  ByteString old = result ? *result : nullptr;
  if (result) *result = nullptr;
  auto outcome = documents::Outcome::kNotDocument;
  if (result && document) {
    documents::RecoveredBitmap bitmap;
    documents::Finding finding;
    try {
      // The length comes from ByteStringLength, so the document is read as a counted byte string,
      // and embedded zero bytes are kept.
      outcome = documents::RecoverContainer(reinterpret_cast<const unsigned char *>(document),
                                            frame::ByteStringLength(document), {password, tableKey}, &bitmap,
                                            &finding);
    } catch (const std::bad_alloc &) {
      outcome = documents::Outcome::kNoMemory;
    }
    // release hands ownership of the bitmap string to the caller.
    if (outcome == documents::Outcome::kRecovered) *result = bitmap.image.release();
    if (found) {
      found[QRESAVED_FOUND_DOCUMENT] = static_cast<int32_t>(finding.document);
      found[QRESAVED_FOUND_PICTURE] = static_cast<int32_t>(finding.picture);
      found[QRESAVED_FOUND_WIDTH] = static_cast<int32_t>(finding.width);
      found[QRESAVED_FOUND_HEIGHT] = static_cast<int32_t>(finding.height);
      found[QRESAVED_FOUND_COLOURS] = static_cast<int32_t>(finding.colours);
      found[QRESAVED_FOUND_LENGTH_SURE] = finding.lengthSure ? -1 : 0;
    }
  }
  // The old string is freed only after the recovery is done, because the document may be that
  // string.
  platform::FreeString(old);
  return static_cast<int32_t>(outcome);
}
