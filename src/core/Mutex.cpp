#include "core/Mutex.h"

#include "core/Log.h"

namespace brel {

Mutex::Mutex() : handle_(CreateMutexW(nullptr, FALSE, nullptr)) {
  if (handle_) return;
  const DWORD error = GetLastError();
  throw Exception("Mutex::Mutex()") << "CreateMutex failed: err: " << error;
}

WaitResult Mutex::Wait(std::uint32_t timeoutMs) {
  if (timeoutMs != 0 && timeoutMs != INFINITE) throw Exception("Mutex") << "Invalid timeout";

  const DWORD result = WaitForSingleObject(handle_.get(), timeoutMs);
  if (result == WAIT_OBJECT_0) return WaitResult::Success;
  if (result == WAIT_TIMEOUT) return WaitResult::Timeout;
  // An abandoned mutex is now ours. Keeping it would hang every other thread.
  if (result == WAIT_ABANDONED) Release();
  return WaitResult::Failure;
}

WaitResult Mutex::Release() {
  return ReleaseMutex(handle_.get()) ? WaitResult::Success : WaitResult::Failure;
}

}  // namespace brel

ScopedLock::ScopedLock(brel::Waitable& waitable) : waitable_(&waitable) {
  const brel::WaitResult result = waitable.Wait(INFINITE);
  if (result == brel::WaitResult::Timeout) throw brel::LockedException("ScopedLock");
  if (result != brel::WaitResult::Success) {
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(waitable_));
    throw Exception("ScopedLock") << "Lock failed for " << std::hex << address;
  }
}

ScopedLock::~ScopedLock() {
  if (waitable_->Release() != brel::WaitResult::Success) {
    LogFatal(this) << "ScopedLock dtor: Unlock failed.";
  }
}
