#include "core/Buffer.h"

#include <charconv>

#include "core/Secret.h"

bool HexEncodedToByteArray(const std::string& hex, std::uint8_t* output, std::uint32_t outputSize) {
  if (!output) throw AssertException("HexEncodedToByteArray: output buffer cannot be null");
  if (hex.size() % 2 != 0) {
    throw AssertException("HexEncodedToByteArray: Wrong length of hex encoded string");
  }
  if (outputSize < hex.size() / 2) {
    throw AssertException("HexEncodedToByteArray: output buffer size is to small");
  }

  for (const char* pair = hex.c_str(); *pair != '\0'; pair += 2) {
    std::uint8_t byte = 0;
    if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return false;
    *output++ = byte;
  }
  return true;
}

namespace brel {

constexpr const char* kSourcePath = "core/Buffer";

Buffer::Buffer(ByteView bytes) {
  if (bytes.empty()) return;
  Alloc(static_cast<std::uint32_t>(bytes.size()));
  std::ranges::copy(bytes, data());
}

Buffer& Buffer::operator=(const Buffer& other) {
  if (this != &other) *this = Buffer(other);
  return *this;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  Buffer old(std::move(other));
  old.swap(*this);
  Wipe(old.data(), old.size());
  return *this;
}

void Buffer::Alloc(std::uint32_t size) {
  if (data_) throw AssertException("Alloc may be called only on not initialized Buffer");
  data_ = std::make_unique<std::uint8_t[]>(size);  // NOLINT(modernize-avoid-c-arrays)
  size_ = size;
}

BufferReaderException BufferReader::Failure(int line) {
  return BufferReaderException(FailureLocation(kSourcePath, line));
}

BufferWriterException BufferWriter::Failure(int line) {
  return BufferWriterException(FailureLocation(kSourcePath, line));
}

}  // namespace brel
