/*
 * Checks the recursive mutex, the scoped lock built on any Waitable, and the singleton holder.
 * Since the owning thread can always lock a recursive mutex again, ownership is probed from a
 * second thread. Stubs supply the wait and release results that a real mutex would rarely give.
 */
#include "core/Mutex.h"

#include <future>
#include <thread>

#include "core/Singleton.h"
#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

using brel::WaitResult;

// Waits with a timeout of 0, so it reports the state at once instead of blocking. A successful
// probe releases the mutex on the same thread, leaving it as it was found.
WaitResult TryFromAnotherThread(brel::Mutex& mutex) {
  return std::async(std::launch::async,
                    [&] {
                      const WaitResult result = mutex.Wait(0);
                      if (result == WaitResult::Success) mutex.Release();
                      return result;
                    })
      .get();
}

struct StubWaitable : brel::Waitable {
  StubWaitable(WaitResult wait, WaitResult release) : onWait(wait), onRelease(release) {}
  WaitResult Wait(std::uint32_t /*timeoutMs*/) override { return onWait; }
  WaitResult Release() override { return onRelease; }

  WaitResult onWait, onRelease;
};

TEST(Mutex, IsRecursiveAndKeepsOtherThreadsOut) {
  brel::Mutex mutex;
  {
    const ScopedLock outer(mutex);
    { const ScopedLock inner(mutex); }
    // The inner lock has been released by now, but the outer one still counts, so the mutex must
    // remain taken.
    EXPECT_EQ(TryFromAnotherThread(mutex), WaitResult::Timeout);
  }
  EXPECT_EQ(TryFromAnotherThread(mutex), WaitResult::Success);
}

TEST(Mutex, RaisesForAFiniteTimeoutAndAFailedCreation) {
  EXPECT_EQ(Raised<Exception>([] { brel::Mutex().Wait(5000); }), "Mutex:Invalid timeout");
  // CreateMutexW now returns null with error code 8, which has to appear in the message.
  const FakeCreateMutexW create(Failing(8, nullptr));
  EXPECT_EQ(Raised<Exception>([] { brel::Mutex(); }), "Mutex::Mutex():CreateMutex failed: err: 8");
}

TEST(ScopedLock, LetsGoOfAnAbandonedMutexBeforeRaising) {
  brel::Mutex mutex;
  // The thread ends while it owns the mutex, which leaves it abandoned.
  std::thread([&] { mutex.Wait(INFINITE); }).join();

  EXPECT_THAT(Raised<Exception>([&] { const ScopedLock lock(mutex); }),
              StartsWith("ScopedLock:Lock failed for "));
  // Waiting on an abandoned mutex does hand over ownership. Had the constructor raised without
  // releasing, this probe would time out, because no destructor runs for a lock that was not fully
  // built.
  EXPECT_EQ(TryFromAnotherThread(mutex), WaitResult::Success);
}

TEST(ScopedLock, RaisesForATimeoutButOnlyLogsAFailedRelease) {
  StubWaitable busy(WaitResult::Timeout, WaitResult::Success);
  EXPECT_EQ(Raised<brel::LockedException>([&] { const ScopedLock lock(busy); }), "ScopedLock:");

  LogCapture log;
  // The release fails inside the destructor, which must not throw, so a fatal log line is the only
  // trace.
  StubWaitable stuck(WaitResult::Success, WaitResult::Failure);
  { const ScopedLock lock(stuck); }
  EXPECT_THAT(log.Take(),
              AllOf(StartsWith("[FTL] [0x"), EndsWith("] ScopedLock dtor: Unlock failed.\n")));
}

TEST(Singleton, HoldsOneInstanceWhileItLives) {
  int first = 0;
  int second = 0;
  EXPECT_EQ(Raised<Exception>([] { Singleton<int>{nullptr}; }), "Singleton:NULL instance");
  {
    const Singleton<int> holder(&first);
    // The refused second holder must leave the first instance in place, as the next check shows.
    EXPECT_EQ(Raised<Exception>([&] { Singleton<int>{&second}; }),
              "Singleton:instance already set");
    EXPECT_EQ(Singleton<int>::getInstance(), &first);
  }
  // The holder is gone and has cleared the pointer, so access raises instead of returning a
  // dangling address.
  EXPECT_EQ(Raised<Exception>(Singleton<int>::getInstance),
            "Singleton::getInstance():NULL instance");
}

}  // namespace
