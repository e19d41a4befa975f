#pragma once

#ifdef _WIN32

// Windows reports a write to a closed connection as an error and nothing more.
class [[maybe_unused]] BrokenPipeGuard {};

#else

#include <csignal>

// While it lives, this thread's writes to a closed connection fail without delivering SIGPIPE.
// The host's signal handlers are not touched.
class BrokenPipeGuard {
 public:
  BrokenPipeGuard();
  ~BrokenPipeGuard();
  BrokenPipeGuard(const BrokenPipeGuard&) = delete;
  BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

 private:
  sigset_t previousMask_{};
  bool wasPending_;
};

#endif
