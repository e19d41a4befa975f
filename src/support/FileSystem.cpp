#include "support/FileSystem.h"

#include "core/Log.h"
#include "core/System.h"
#include "core/Text.h"
#include "support/SysException.h"

namespace {

std::wstring GetModuleFilePath(HMODULE module) {
  if (auto path = QueryModuleFileName(module)) return *path;
  const DWORD error = GetLastError();
  throw SysException("", error) << "Error while getting path to the module. Error: " << error;
}

bool DirectoryExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::wstring GetModuleDirectory(const std::wstring& moduleName) {
  if (HMODULE module = GetModuleHandleW(moduleName.c_str())) return GetModulePath(module);
  const DWORD error = GetLastError();
  LogItem(LogLevel::Error) << "Unable to get handle to module: " << moduleName
                           << " Reported Error: " << error;
  throw SysException("", error) << "Unable to get handle to module. Error: " << error;
}

std::wstring GetModulePath(HMODULE module) {
  const std::wstring path = GetModuleFilePath(module);
  return path.substr(0, path.size() - GetModuleFileNameOnly(module).size());
}

std::wstring GetModuleFileNameOnly(HMODULE module) {
  std::wstring path = GetModuleFilePath(module);
  PathStripPathW(path.data());
  return path.substr(0, path.find(L'\0'));
}

std::wstring JoinPath(const std::wstring& base, const std::wstring& more) {
  // PathAppendW refuses a long result, but silently cuts a long argument.
  if (base.size() < MAX_PATH && more.size() < MAX_PATH) {
    std::wstring path = base;
    path.resize(MAX_PATH);
    if (PathAppendW(path.data(), more.c_str())) return path.substr(0, path.find(L'\0'));
  }
  throw SysException("", ERROR_FILENAME_EXCED_RANGE)
      << "Unable to get absolute path. Relative path: " << WideToUtf8(more);
}

bool CreateDirectoryRecursive(const std::wstring& path) {
  if (DirectoryExists(path)) return true;
  const std::size_t separator = path.find_last_of(L"/\\");
  // The parent's result says nothing: a root such as "" or "C:" is no directory of its own.
  if (separator != std::wstring::npos) CreateDirectoryRecursive(path.substr(0, separator));
  return CreateDirectoryW(path.c_str(), nullptr) || DirectoryExists(path);
}

bool FileExists(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}
