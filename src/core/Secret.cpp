#include "core/Secret.h"

#include <cstring>

void Wipe(void* data, std::size_t size, std::uint8_t fill) noexcept {
  // The compiler cannot know what a volatile pointer calls.
  static auto* const volatile overwrite = &std::memset;
  if (size > 0) overwrite(data, fill, size);
}

void Wipe(std::string& text) noexcept {
  text.resize(text.capacity());
  Wipe(text.data(), text.size());
  text.clear();
}
