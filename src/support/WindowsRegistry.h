#pragma once

#include <cstdint>
#include <string>

#include "platform/Win32.h"

namespace brel {

// Reads one value, named as "HKEY_CURRENT_USER\key\...\value". The result is 0 or a Win32 error,
// and `value` changes only on success.
class WindowsRegistry {
 public:
  static std::uint32_t GetValueString(const std::string& path, std::string& value);
  static std::uint32_t GetValueDWord(const std::string& path, std::uint32_t& value);

  // Null for an unknown name.
  static HKEY GetRootKey(const std::string& rootName);
};

}  // namespace brel
