#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <new>
#include <thread>

#include "platform/posix/Internal.h"

namespace {

// Like a Windows mutex: recursive, and reported as abandoned when its owner has ended.
struct MutexObject final : posix::Object {
  MutexObject() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~MutexObject() override { pthread_mutex_destroy(&mutex); }

  pthread_mutex_t mutex{};
};

pthread_mutex_t* MutexOf(HANDLE handle) {
  return &static_cast<MutexObject*>(static_cast<posix::Object*>(handle))->mutex;
}

}  // namespace

HANDLE CreateMutexW(void* /*security*/, BOOL /*owned*/, const wchar_t* /*name*/) {
  posix::Object* object = new (std::nothrow) MutexObject;
  return object ? object : posix::Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
}

DWORD WaitForSingleObject(HANDLE mutex, DWORD timeout) {
  if (!mutex) return posix::Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
  pthread_mutex_t* native = MutexOf(mutex);
  switch (timeout == INFINITE ? pthread_mutex_lock(native) : pthread_mutex_trylock(native)) {
    case 0: return WAIT_OBJECT_0;
    case EBUSY: return WAIT_TIMEOUT;
    case EOWNERDEAD: pthread_mutex_consistent(native); return WAIT_ABANDONED;
    default: return posix::Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
  }
}

BOOL ReleaseMutex(HANDLE mutex) {
  if (!mutex) return posix::Fail(ERROR_INVALID_HANDLE);
  return pthread_mutex_unlock(MutexOf(mutex)) == 0 ? TRUE : posix::Fail(ERROR_ACCESS_DENIED);
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* time) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto word = [](long value) { return static_cast<WORD>(value); };
  *time = {word(local.tm_year + 1900),   word(local.tm_mon + 1), word(local.tm_mday),
           word(local.tm_hour),          word(local.tm_min),     word(local.tm_sec),
           word(now.tv_nsec / 1'000'000)};
}
