#pragma once

#include <cstdint>

#include "core/Exception.h"
#include "core/System.h"

namespace brel {

class LockedException : public Exception {
 public:
  using Exception::Exception;
};

enum class WaitResult : std::uint32_t { Success = 0, Timeout = 1, Failure = 2 };

class Waitable {
 public:
  virtual ~Waitable() = default;
  // The caller holds the object after Success, and only then.
  virtual WaitResult Wait(std::uint32_t timeoutMs) = 0;
  virtual WaitResult Release() = 0;
};

// Recursive. Unlike std::mutex it cannot hang a call when the exiting host has killed a thread that
// held it.
class Mutex final : public Waitable {
 public:
  Mutex();

  // Takes only 0 and INFINITE.
  WaitResult Wait(std::uint32_t timeoutMs) override;
  WaitResult Release() override;

 private:
  OwnedHandle handle_;
};

}  // namespace brel

class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(brel::Waitable& waitable);
  ~ScopedLock();
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  brel::Waitable* waitable_;
};
