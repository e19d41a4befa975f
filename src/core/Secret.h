#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Buffer.h"

// A secret lives in one of these types, which wipe themselves on every way out of their scope.

// Overwrites memory in a way that the optimiser cannot drop.
void Wipe(void* data, std::size_t size, std::uint8_t fill = 0) noexcept;

// Wipes the string's whole capacity and leaves it empty.
void Wipe(std::string& text) noexcept;

template <class T>
struct Secret {
  static_assert(std::is_trivially_copyable_v<T>);

  Secret() = default;
  ~Secret() { Wipe(&value, sizeof value); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  T value{};
};

class SecretBuffer final : public brel::Buffer {
 public:
  SecretBuffer() = default;
  explicit SecretBuffer(std::uint32_t size) : Buffer(size) {}
  explicit SecretBuffer(brel::ByteView bytes) : Buffer(bytes) {}
  ~SecretBuffer() { Wipe(data(), size()); }
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;
};

// Reserve before appending: a string that grows leaves its old block behind.
struct SecretString {
  explicit SecretString(std::string_view text = {}) : value(text) {}
  ~SecretString() { Wipe(value); }
  SecretString(const SecretString&) = delete;
  SecretString& operator=(const SecretString&) = delete;

  std::string value;
};
