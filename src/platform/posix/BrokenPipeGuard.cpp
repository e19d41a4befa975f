#include "platform/BrokenPipeGuard.h"

#include <pthread.h>

#include <ctime>

namespace {

sigset_t OnlyBrokenPipe() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  return signals;
}

bool IsBrokenPipePending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

BrokenPipeGuard::BrokenPipeGuard() : wasPending_(IsBrokenPipePending()) {
  const sigset_t signals = OnlyBrokenPipe();
  pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
}

BrokenPipeGuard::~BrokenPipeGuard() {
  // A signal that was pending before is the host's own.
  if (!wasPending_) {
    const sigset_t signals = OnlyBrokenPipe();
    const timespec noWait{};
    sigtimedwait(&signals, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}
