#pragma once

#include <condition_variable>
#include <mutex>

/// Stands in for std::latch, which in MinGW's GCC 12 can miss its wake-up on a busy machine and
/// then waits for ever.
class Latch {
 public:
  explicit Latch(int count) : count_(count) {}

  void CountDown() {
    const std::lock_guard lock(mutex_);
    if (--count_ == 0) opened_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return count_ <= 0; });
  }

  void ArriveAndWait() {
    CountDown();
    Wait();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int count_;
};
