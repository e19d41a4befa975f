#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/posix/Internal.h"

namespace {

bool Store(std::wstring_view text, wchar_t* path) {
  if (text.size() >= MAX_PATH) return false;
  path[text.copy(path, text.size())] = L'\0';
  return true;
}

}  // namespace

HRESULT SHGetFolderPathW(void* /*window*/, int folder, HANDLE /*token*/, DWORD /*flags*/,
                         wchar_t* path) {
  const char* found = nullptr;
  if (folder == CSIDL_PROFILE) found = std::getenv("HOME");
  if (folder == CSIDL_COMMON_APPDATA) found = "/var/lib";
  return found && *found && Store(posix::Widen(found), path) ? S_OK : E_FAIL;
}

BOOL PathAppendW(wchar_t* path, const wchar_t* more) {
  std::wstring joined = *more == L'/' ? L"" : path;
  if (!joined.empty() && joined.back() != L'/' && joined.back() != L'\\') joined += L'/';
  joined += more;
  std::ranges::replace(joined, L'\\', L'/');
  return Store(joined, path) ? TRUE : posix::Fail(ERROR_FILENAME_EXCED_RANGE);
}

void PathStripPathW(wchar_t* path) {
  const std::wstring_view whole = path;
  const std::wstring_view name = whole.substr(whole.find_last_of(L"/\\") + 1);
  std::wmemmove(path, name.data(), name.size() + 1);
}
