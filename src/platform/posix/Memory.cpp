#include <new>

#include "platform/posix/Internal.h"

void* LocalAlloc(UINT /*flags*/, std::size_t size) {
  void* block = new (std::nothrow) std::byte[size]{};
  return block ? block : posix::Fail<void*>(ERROR_NOT_ENOUGH_MEMORY);
}

void* LocalFree(void* block) {
  delete[] static_cast<std::byte*>(block);
  return nullptr;
}

BOOL CloseHandle(HANDLE object) {
  if (!object) return posix::Fail(ERROR_INVALID_HANDLE);
  delete static_cast<posix::Object*>(object);
  return TRUE;
}
