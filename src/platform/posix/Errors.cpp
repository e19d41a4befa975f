#include <algorithm>
#include <array>

#include "platform/posix/Internal.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrorText {
  DWORD code;
  std::wstring_view text;
};

constexpr std::array kErrorTexts{
    ErrorText{ERROR_SUCCESS, L"No error.\r\n"},
    ErrorText{ERROR_FILE_NOT_FOUND, L"No such file.\r\n"},
    ErrorText{ERROR_ACCESS_DENIED, L"Permission denied.\r\n"},
    ErrorText{ERROR_INVALID_HANDLE, L"Bad handle.\r\n"},
    ErrorText{ERROR_NOT_ENOUGH_MEMORY, L"Out of memory.\r\n"},
    ErrorText{ERROR_INVALID_DATA, L"Bad data.\r\n"},
    ErrorText{ERROR_INSUFFICIENT_BUFFER, L"Buffer too small.\r\n"},
    ErrorText{ERROR_MOD_NOT_FOUND, L"No such module.\r\n"},
    ErrorText{ERROR_FILENAME_EXCED_RANGE, L"Path too long.\r\n"},
};

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

DWORD FormatMessageW(DWORD /*flags*/, const void* /*source*/, DWORD code, DWORD /*language*/,
                     wchar_t* buffer, DWORD /*size*/, void* /*arguments*/) {
  const auto* known = std::ranges::find(kErrorTexts, code, &ErrorText::code);
  if (known == kErrorTexts.end()) return posix::Fail<DWORD>(ERROR_INVALID_DATA);

  auto* text = static_cast<wchar_t*>(LocalAlloc(LPTR, (known->text.size() + 1) * sizeof(wchar_t)));
  if (!text) return 0;
  std::ranges::copy(known->text, text);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is the address of the caller's pointer.
  *reinterpret_cast<wchar_t**>(buffer) = text;
  return static_cast<DWORD>(known->text.size());
}
