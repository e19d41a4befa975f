#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Exception.h"

// Decodes pairs of hex digits up to the text's first NUL. False at any other character.
bool HexEncodedToByteArray(const std::string& hex, std::uint8_t* output, std::uint32_t outputSize);

namespace brel {

using ByteView = std::span<const std::uint8_t>;

// What may be seen in place at any offset of a byte area.
template <class T>
concept PackedRecord = std::is_trivially_copyable_v<T> && alignof(T) == 1;

class BufferReaderException : public ExceptionStream<BufferReaderException, Exception> {
 public:
  using ExceptionStream<BufferReaderException, Exception>::ExceptionStream;
};

class BufferWriterException : public ExceptionStream<BufferWriterException, Exception> {
 public:
  using ExceptionStream<BufferWriterException, Exception>::ExceptionStream;
};

// An owned block of bytes. Copies are deep. Assignment wipes the block that it replaces, since
// the buffer may be a SecretBuffer.
class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(std::uint32_t size) { Alloc(size); }
  explicit Buffer(ByteView bytes);
  Buffer(const Buffer& other) : Buffer(other.view()) {}
  Buffer(Buffer&& other) noexcept { swap(other); }
  Buffer& operator=(const Buffer& other);
  Buffer& operator=(Buffer&& other) noexcept;
  ~Buffer() = default;

  // Gives a buffer that has no block yet one of `size` zeros.
  void Alloc(std::uint32_t size);

  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  ByteView view() const { return {data(), size_}; }

 private:
  void swap(Buffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  std::unique_ptr<std::uint8_t[]> data_;  // NOLINT(modernize-avoid-c-arrays)
  std::uint32_t size_ = 0;
};

// The two cursors work in place on memory that they do not own. Every operation tests its bound
// first, so one that raises has changed nothing.

struct BufferReader {
  BufferReader(const std::uint8_t* bytes, std::uint32_t count) : data(bytes), size(count) {}
  explicit BufferReader(ByteView bytes)
      : BufferReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}
  explicit BufferReader(const Buffer& buffer) : BufferReader(buffer.view()) {}
  BufferReader(const Buffer& buffer, std::uint32_t count) : BufferReader(buffer.data(), count) {
    if (count <= buffer.size()) return;
    throw Failure(180) << "Size " << count << " is bigger than buffer size " << buffer.size();
  }

  std::uint32_t Remaining() const {
    if (position > size) throw AssertException("Invalid buffer position");
    return size - position;
  }

  const std::uint8_t* Read(std::uint32_t count) {
    Require(count, 215, "Unable to read - not enough data in the buffer");
    return Advance(count);
  }

  template <class T>
  BufferReader& Read(T& value) requires std::is_trivially_copyable_v<T> {
    Require(sizeof(T), 199, "Unable to read - not enough data");
    std::copy_n(Advance(sizeof(T)), sizeof(T), reinterpret_cast<std::uint8_t*>(&value));
    return *this;
  }

  template <PackedRecord T>
  const T* CastAndSkip(std::uint32_t offset = 0) {
    Require(std::uint64_t{offset} + sizeof(T), 239, "Unable to cast - not enough data");
    Advance(offset);
    return reinterpret_cast<const T*>(Advance(sizeof(T)));
  }

  template <PackedRecord T>
  const T* Cast() const {
    Require(sizeof(T), 253, "Unable to cast - not enough data");
    return reinterpret_cast<const T*>(data + position);
  }

  void Skip(std::uint32_t count) {
    Require(count, 275, "Unable to skip - buffer too small");
    Advance(count);
  }

  const std::uint8_t* data;
  std::uint32_t position = 0;
  std::uint32_t size;

 private:
  static BufferReaderException Failure(int line);

  void Require(std::uint64_t count, int line, const char* message) const {
    if (count > Remaining()) throw Failure(line) << message;
  }

  const std::uint8_t* Advance(std::uint32_t count) {
    return data + std::exchange(position, position + count);
  }
};

struct BufferWriter {
  BufferWriter(std::uint8_t* bytes, std::uint32_t count) : data(bytes), size(count) {}
  explicit BufferWriter(std::span<std::uint8_t> bytes)
      : BufferWriter(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}
  explicit BufferWriter(Buffer& buffer) : BufferWriter(buffer.data(), buffer.size()) {}

  std::uint32_t Free() const {
    if (position > size) throw AssertException("Invalid currentPos");
    return size - position;
  }

  std::uint8_t* Reserve(std::uint32_t count) {
    if (count <= Free()) return Advance(count);
    throw Failure(444) << "Unable to reserve data (space required:" << count
                       << ", space available:" << Free() << ")";
  }

  template <PackedRecord T>
  T* Reserve() {
    if (sizeof(T) <= Free()) return reinterpret_cast<T*>(Advance(sizeof(T)));
    throw Failure(460) << "Unable to reserve space (required:" << sizeof(T)
                       << ", available:" << Free() << ")";
  }

  // Returns the address of the copy.
  std::uint8_t* Write(const std::uint8_t* bytes, std::uint32_t count) {
    if (count > Free()) {
      throw Failure(395) << "Unable to write data (space required:" << count
                         << ", space available:" << Free() << ")";
    }
    std::copy_n(bytes, count, data + position);
    return Advance(count);
  }

  // Takes all that is left of the reader.
  BufferWriter& Write(BufferReader& reader) {
    const std::uint32_t count = reader.Remaining();
    Require(count, 363, "Unable to write - not enough data");
    Write(reader.Read(count), count);
    return *this;
  }

  template <PackedRecord T>
  BufferWriter& Write(const T& value) {
    Require(sizeof(T), 382, "Unable to write - not enough data");
    Write(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T));
    return *this;
  }

  void WriteHex(const std::string& hex) {
    if (!HexEncodedToByteArray(hex, data + position, Free())) {
      throw Failure(426) << "Cannot decode hex encoded string";
    }
    Advance(static_cast<std::uint32_t>(hex.size() / 2));
  }

  void Skip(std::uint32_t count) {
    Require(count, 485, "Unable to skip - buffer too small");
    Advance(count);
  }

  std::uint8_t* data;
  std::uint32_t position = 0;
  std::uint32_t size;

 private:
  static BufferWriterException Failure(int line);

  void Require(std::uint64_t count, int line, const char* message) const {
    if (count > Free()) throw Failure(line) << message;
  }

  std::uint8_t* Advance(std::uint32_t count) {
    return data + std::exchange(position, position + count);
  }
};

}  // namespace brel
