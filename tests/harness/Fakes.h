#pragma once

#include "platform/Win32.h"

#include <openssl/rand.h>

#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

// While a Fake lives, its thread's calls of one function go to the test instead:
//
//   const FakeSleep sleep([&](DWORD ms) { pauses.push_back(ms); });
//
// The linker does the diverting; tests/CMakeLists.txt reads this list for its --wrap options.
#define FAKEABLE_FUNCTIONS(X) \
  X(CreateDirectoryW)         \
  X(CreateMutexW)             \
  X(CryptProtectData)         \
  X(CryptUnprotectData)       \
  X(GetModuleFileNameW)       \
  X(GetModuleHandleW)         \
  X(GetSidSubAuthority)       \
  X(GetUserDefaultLangID)     \
  X(LoadLibraryExW)           \
  X(OpenProcessToken)         \
  X(RAND_add)                 \
  X(RAND_bytes)               \
  X(RAND_status)              \
  X(RegisterEventSourceW)     \
  X(ReportEventW)             \
  X(SHGetFolderPathW)         \
  X(Sleep)                    \
  X(_wrename)                 \
  X(_write)

template <auto* Function, class Signature = std::remove_pointer_t<decltype(Function)>>
class Fake;

template <auto* Function, class Result, class... Arguments>
class Fake<Function, Result(Arguments...)> {
 public:
  explicit Fake(std::function<Result(Arguments...)> fake) : fake_(std::move(fake)) {
    active_ = this;
    thread_ = GetCurrentThreadId();
  }
  ~Fake() { thread_ = 0; }
  Fake(const Fake&) = delete;
  Fake& operator=(const Fake&) = delete;

  static Result Real(Arguments... arguments) { return Function(arguments...); }

  static Result Dispatch(Arguments... arguments) {
    return thread_ == GetCurrentThreadId() ? active_->fake_(arguments...) : Real(arguments...);
  }

 private:
  static inline const Fake* active_ = nullptr;
  static inline std::atomic<DWORD> thread_ = 0;
  std::function<Result(Arguments...)> fake_;
};

#define DECLARE_FAKE(name)                 \
  extern "C" decltype(name) __real_##name; \
  using Fake##name = Fake<&__real_##name>;
FAKEABLE_FUNCTIONS(DECLARE_FAKE)
#undef DECLARE_FAKE

// A fake that sets the thread's last error and returns `result`.
inline auto Failing(DWORD error, auto result) {
  return [=](auto...) {
    SetLastError(error);
    return result;
  };
}
