/*
 * Runs the same host workload again and again, each time letting one more memory allocation
 * succeed before the failure. Each run loads the library, works with the failure armed, repeats
 * the work without it, unloads and compares the number of live blocks. The loop ends when a run
 * finishes before the failure is reached. Allocations made by the test itself must stay outside
 * the armed stretch, or they would shift the count.
 */
#include <ctime>

#include "e2e/HostFixture.h"
#include "harness/Heap.h"
#include "harness/IgnoredLeaks.h"

// The library's pause after a failed try ends here at once.
extern "C" int nanosleep(const timespec* /*duration*/, timespec* /*left*/) { return 0; }

namespace {

using namespace standin;

const Bytes kReply = ToBytes("reply");

// One way of failing: a single allocation or every one from that point on, against a server that
// answers normally or reports that it is busy.
struct Scenario {
  const char* name;
  bool serverIsBusy;
  bool failsForGood;
};

class AllocationFailure : public testing::TestWithParam<Scenario> {
 protected:
  struct Outcome {
    bool failed;
    vexoStatus status;
    long leakedBlocks;
  };

  AllocationFailure() {
    if (GetParam().serverIsBusy) {
      server.RespondWith({FaultResponse("Server", "Server busy")});
    } else {
      server.AnswerWith({.body = RecordBytes(3, kReply) + RecordBytes(8, Words({1, 2, 3, 4}))});
    }
    // Parsing the system's CA bundle at every load would take most of the test's time.
    SetEnvironment("SSL_CERT_FILE", KeyPath("default-file-ca.pem").string());
    // Run() loads the library itself, so it has to start out unloaded, and the environment set
    // above is in place by then.
    library.Unload();
  }

  // What a host does, stopping at the first failure. It allocates nothing itself.
  vexoStatus Work(MessageBuffer& message) {
    constexpr vexoCaid kCaid{2, 20, {1}};
    library.GetProxyVersion();
    for (const auto& [key, value] : settings) {
      if (const auto failure = library.ConfigPrepare(&config, key.c_str(), value.c_str()))
        return failure;
    }
    if (const auto failure = library.CaidProtect(&kCaid, &caid)) return failure;
    return library.Message(PLATFORM_WLX, caid, message.get(), nullptr, config);
  }

  void Destroy() {
    // A handle is cleared only once its destruction succeeded. A call that fails for want of
    // memory can therefore be repeated, and a second call after success does nothing.
    if (caid && library.CaidDestroy(caid) == STATUS_OK) caid = nullptr;
    if (config && library.ConfigDestroy(config) == STATUS_OK) config = nullptr;
  }

  // One life of the library with the failure in it. After a failed call it must have recovered.
  Outcome Run(long successes) {
    const IgnoredLeaks neverFreedServices;
    const MessageBuffer sent(ClientMessage(kPermitInstalled));
    const vexoStatus normal = GetParam().serverIsBusy ? STATUS_SERVER_BUSY : STATUS_OK;
    Outcome outcome{};
    // Counted before Load(), so that whatever the library keeps past its unloading shows up in the
    // difference.
    const long blocksBefore = heap::LiveBlocks();
    library.Load();
    {
      // Both copies are made before the failure is armed, and the inner block frees them before
      // the blocks are counted again.
      MessageBuffer message = sent, again = sent;
      heap::FailAfter(successes, GetParam().failsForGood);
      outcome.status = Work(message);
      Destroy();
      // Tells whether the failure was reached at all, which is what ends the loop in the test.
      outcome.failed = heap::StopFailing();
      // Catches the handles whose destruction failed above, now that memory is available again.
      Destroy();

      EXPECT_THAT(outcome.status, testing::AnyOf(normal, STATUS_ERROR, STATUS_NETWORK_ERROR));
      // A message is either replaced by the whole reply or left exactly as it was sent, with no
      // state in between.
      EXPECT_TRUE(outcome.status == STATUS_OK ? message.content() == kReply : message == sent);
      if (outcome.status != normal) {
        // The library is still the same loaded one, so a failed first attempt must not have left
        // it in a broken state.
        EXPECT_EQ(Work(again), normal);
      }
      Destroy();
    }
    library.Unload();
    outcome.leakedBlocks = heap::LiveBlocks() - blocksBefore;
    return outcome;
  }

  PermitServer server{{.certificate = "server", .remembersCalls = false}};
  // Needs the server's port, so the server has to be declared before it.
  Settings settings = SettingsFor(server.port());
  Library library;
  vexoConfig* config = nullptr;
  ProtectedCaid* caid = nullptr;
};

TEST_P(AllocationFailure, GivesAStatusAndLeaksNothing) {
  // A first run absorbs what is allocated only once in the process. The second then gives the
  // steady number of blocks that later runs must match exactly.
  Run(-1);
  const long blocksOfServices = Run(-1).leakedBlocks;
  long failedCalls = 0;
  long successes = 0;
  // With 0 successes the very first allocation fails, with 1 the second, and so on.
  for (;; ++successes) {
    const Outcome outcome = Run(successes);
    ASSERT_EQ(outcome.leakedBlocks, blocksOfServices) << "allocation " << successes;
    ASSERT_FALSE(HasFailure()) << "allocation " << successes;
    if (!outcome.failed) break;
    // Many failures may be absorbed without harm. If none ended in STATUS_ERROR, the injected
    // failures would probably not be reaching the library, which the check after the loop guards
    // against.
    failedCalls += outcome.status == STATUS_ERROR;
  }
  EXPECT_GT(failedCalls, 0) << "the failures do not reach the library";
  std::cout << successes << " allocations, " << failedCalls << " of them fatal to their call, "
            << blocksOfServices << " blocks in services\n";
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, AllocationFailure,
                         testing::Values(Scenario{"Once", false, false},
                                         Scenario{"ForGood", false, true},
                                         Scenario{"WithAFault", true, false}),
                         [](const auto& scenario) { return scenario.param.name; });

}  // namespace
