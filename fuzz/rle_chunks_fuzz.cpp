// Fuzzes the run-length encoder and decoder fed in pieces: any bytes, cut at
// places and decoded into output sizes chosen from the input's first four
// bytes, must give exactly what the whole-buffer exports give, and no call
// may read or write outside its buffers (every buffer is a heap block of
// exactly its size).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"

namespace {

struct Draws {
  uint32_t state;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  }
};

// The next piece length: mostly short, so that edges fall everywhere.
size_t PieceLength(Draws &draws, size_t left) {
  size_t longest = draws.Next(4) == 0 ? 4096 : 9;
  size_t length = draws.Next(static_cast<uint32_t>(longest) + 1);
  return length < left ? length : left;
}

std::vector<uint8_t> EncodeInPieces(const uint8_t *data, size_t size, Draws &draws, bool countOnly) {
  QuendleRle *encoder = RLEEncoderStart();
  FUZZ_REQUIRE(encoder);
  std::vector<uint8_t> out;
  size_t at = 0;
  bool ended = false;
  while (!ended) {
    size_t count = PieceLength(draws, size - at);
    ended = at + count == size && draws.Next(3) == 0;
    size_t bound = count + count / 2 + 1;
    std::unique_ptr<char[]> input(new char[count]);
    if (count) std::memcpy(input.get(), data + at, count);
    std::unique_ptr<char[]> piece(new char[bound]);
    int32_t written = RLEEncoderFeed(encoder, input.get(), static_cast<int32_t>(count),
                                     countOnly ? nullptr : piece.get(), ended ? 1 : 0);
    FUZZ_REQUIRE(written >= 0 && static_cast<size_t>(written) <= bound);
    out.insert(out.end(), piece.get(), piece.get() + (countOnly ? 0 : written));
    if (countOnly) out.resize(out.size() + static_cast<size_t>(written));
    at += count;
  }
  FUZZ_REQUIRE(RLEEncoderFeed(encoder, nullptr, 0, nullptr, 0) == -1);
  FUZZ_REQUIRE(RLEStreamEnd(encoder) == -1);
  return out;
}

std::vector<uint8_t> DecodeInPieces(const uint8_t *encoded, size_t count, Draws &draws) {
  QuendleRle *decoder = RLEDecoderStart();
  FUZZ_REQUIRE(decoder);
  std::vector<uint8_t> out;
  size_t at = 0;
  for (;;) {
    size_t piece = PieceLength(draws, count - at);
    auto capacity = static_cast<int32_t>(draws.Next(3) == 0 ? draws.Next(600) : draws.Next(4));
    std::unique_ptr<char[]> input(new char[piece]);
    if (piece) std::memcpy(input.get(), encoded + at, piece);
    std::unique_ptr<char[]> room(new char[static_cast<size_t>(capacity)]);
    int32_t used = -1;
    int32_t written = RLEDecoderFeed(decoder, input.get(), static_cast<int32_t>(piece), &used, room.get(), capacity);
    FUZZ_REQUIRE(written >= 0 && written <= capacity);
    FUZZ_REQUIRE(used >= 0 && static_cast<size_t>(used) <= piece);
    out.insert(out.end(), room.get(), room.get() + written);
    at += static_cast<size_t>(used);
    // Below capacity: every byte taken and nothing owed.
    if (written < capacity) FUZZ_REQUIRE(static_cast<size_t>(used) == piece);
    if (at == count && written < capacity) break;
  }
  FUZZ_REQUIRE(RLEStreamEnd(decoder) == -1);
  return out;
}

bool Same(const std::vector<uint8_t> &bytes, const char *handle, size_t offset) {
  size_t length = frame::ByteStringLength(handle);
  return length >= offset && bytes.size() == length - offset &&
         (bytes.empty() || std::memcmp(bytes.data(), handle + offset, bytes.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4 || size > 16384) return 0;
  uint32_t seed;
  std::memcpy(&seed, data, 4);
  data += 4;
  size -= 4;

  // The bytes as input to encode.
  ByteString whole = frame::NewBinaryString(data, static_cast<uint32_t>(size));
  ByteString stream = nullptr;
  FUZZ_REQUIRE(RLECompress(whole, &stream, nullptr) == -1);
  Draws draws{seed};
  FUZZ_REQUIRE(Same(EncodeInPieces(data, size, draws, false), stream, 8));
  FUZZ_REQUIRE(EncodeInPieces(data, size, draws, true).size() == frame::ByteStringLength(stream) - 8);

  // The same bytes as encoded bytes to expand.
  std::vector<uint8_t> header = {0x52, 0x5A, 0x01, 0x00};
  for (int k = 0; k < 4; ++k) header.push_back(static_cast<uint8_t>(size >> (8 * k)));
  header.insert(header.end(), data, data + size);
  ByteString encoded = frame::NewBinaryString(header.data(), static_cast<uint32_t>(header.size()));
  ByteString expansion = nullptr;
  int16_t expanded = RLEUncompress(encoded, &expansion, nullptr);
  FUZZ_REQUIRE(expanded == (size ? -1 : 0));
  std::vector<uint8_t> pieces = DecodeInPieces(data, size, draws);
  FUZZ_REQUIRE(size ? Same(pieces, expansion, 0) : pieces.empty());

  platform::FreeString(expansion);
  platform::FreeString(encoded);
  platform::FreeString(stream);
  platform::FreeString(whole);
  return 0;
}
