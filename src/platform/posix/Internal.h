#pragma once

#include <string>
#include <string_view>

#include "platform/posix/Api.h"

namespace posix {

// What a HANDLE points at.
struct Object {
  virtual ~Object() = default;
};

// Sets the thread's last error and gives the result that reports the failure.
template <class Result = BOOL>
Result Fail(DWORD code, Result result = {}) {
  SetLastError(code);
  return result;
}

// Malformed input becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view text);

}  // namespace posix
