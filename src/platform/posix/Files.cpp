#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/posix/Internal.h"

namespace {

std::string NativePath(const wchar_t* path) {
  std::string native = posix::Narrow(path);
  std::ranges::replace(native, '\\', '/');
  return native;
}

DWORD LastFileError() { return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED; }

}  // namespace

DWORD GetFileAttributesW(const wchar_t* path) {
  struct stat status {};
  if (stat(NativePath(path).c_str(), &status) != 0) {
    return posix::Fail(LastFileError(), INVALID_FILE_ATTRIBUTES);
  }
  return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(const wchar_t* path, void* /*security*/) {
  return mkdir(NativePath(path).c_str(), ACCESSPERMS) == 0 ? TRUE : posix::Fail(LastFileError());
}

HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* found) {
  found->dwFileAttributes = GetFileAttributesW(path);
  if (found->dwFileAttributes == INVALID_FILE_ATTRIBUTES) return INVALID_HANDLE_VALUE;
  return new posix::Object;
}

BOOL FindClose(HANDLE search) { return CloseHandle(search); }

int _wsopen_s(int* descriptor, const wchar_t* path, int flags, int /*sharing*/, int permissions) {
  *descriptor = open(NativePath(path).c_str(), flags | O_CLOEXEC, permissions);
  return *descriptor < 0 ? errno : 0;
}

// Carriage returns stay: every reader in the library skips them.
int _read(int descriptor, void* buffer, unsigned size) {
  return static_cast<int>(TEMP_FAILURE_RETRY(read(descriptor, buffer, size)));
}

int _write(int descriptor, const void* data, unsigned size) {
  std::string text;
  text.reserve(size + 1);
  for (const char c : std::string_view(static_cast<const char*>(data), size)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, text.data(), text.size()));
  return written == std::ssize(text) ? static_cast<int>(size) : -1;
}

int _close(int descriptor) { return close(descriptor); }

int _wremove(const wchar_t* path) { return unlink(NativePath(path).c_str()); }

int _wrename(const wchar_t* from, const wchar_t* to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str());
}
