#pragma once

#include <cstdint>

namespace vexoUtils {

class PrivilegeUtils {
 public:
  // True in a sandboxed host. A level that cannot be read counts as not low.
  static bool IsLowIntegrityLevel();
  static bool GetIntegrityLevel(std::uint32_t& rid);
};

}  // namespace vexoUtils
