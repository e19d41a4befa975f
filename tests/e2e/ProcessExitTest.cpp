// Runs under server/with-server. Each host is a process of its own, which ends with the library
// still loaded.

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <thread>

#include "e2e/HostFixture.h"
#include "harness/Latch.h"

namespace {

constexpr vexoCaid kCaid{2, 20, {1}};

class ProcessExit : public HostFixture {
 protected:
  ProcessExit() { host = this; }

#ifdef _WIN32
  // Here a host makes a fixture of its own, and never removes its folders.
  static void SetUpTestSuite() {
    const auto scratch =
        std::filesystem::temp_directory_path() / std::to_string(GetCurrentProcessId());
    std::filesystem::create_directory(scratch);
    SetEnvironment("TMP", ToUtf8(scratch));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(ToPath(std::getenv("TMP")), ignored);
  }
#endif

  void MakeHandles() {
    config = Configure(SettingsFor(OutsideServerPort()));
    caid = Protect(kCaid);
  }

  vexoStatus Relay() {
    MessageBuffer message(ClientMessage(kPermitInstalled));
    return library.Message(PLATFORM_WLX, caid, message.get(), nullptr, config);
  }

  [[noreturn]] void RelayAndExit() {
    MakeHandles();
    std::exit(static_cast<int>(Relay()));
  }

  static void CallEveryExport() {
    const Library& library = host->library;
    ProtectedCaid* another = nullptr;
    const auto say = [](auto result) { std::fprintf(stderr, " %d", static_cast<int>(result)); };
    std::fputs(library.GetProxyVersion().text, stderr);
    say(host->Relay());
    say(library.GetAttribute(host->caid, LICENSE_COUNTER_0));
    say(library.CaidProtect(&kCaid, &another));
    say(library.CaidDestroy(another));  // null after a failure
    say(library.CaidDestroy(host->caid));
    say(library.ConfigPrepare(&host->config, "KovName", "h"));
    say(library.ConfigDestroy(host->config));
  }

  static inline ProcessExit* host = nullptr;
  vexoConfig* config = nullptr;
  ProtectedCaid* caid = nullptr;
};

TEST_F(ProcessExit, FailsEveryCallAfterTheLibrarysTeardown) {
  const auto run = [this] {
    library.Unload();
    LoadClient(CallEveryExport);
    library.Load();
    RelayAndExit();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), LIBRARY_VERSION " 2 -3 2 2 2 2 2$");
}

TEST_F(ProcessExit, ServesAClientThatEndsBeforeTheLibrary) {
#ifdef _WIN32
  constexpr const char* kResults = " 2 12 2 3 0 0 0$";
#else
  constexpr const char* kResults = " 0 12 0 0 0 0 0$";
#endif
  const auto run = [this] {
    LoadClient(CallEveryExport);
    RelayAndExit();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), kResults);
}

#ifdef _WIN32

TEST_F(ProcessExit, TakesNoLockThatAKilledRelayMayHold) {
  static Latch parked(1);
  const auto park = +[] {
    parked.CountDown();
    Sleep(INFINITE);
  };
  const auto fail = +[] { TerminateProcess(GetCurrentProcess(), 99); };
  const auto run = [&] {
    MakeHandles();
    const vexoStatus status = Relay();
    library.Divert("ReleaseSRWLockExclusive", park);
    std::thread([this] { Relay(); }).detach();
    parked.Wait();
    // That thread holds one lock, but it could have been any.
    for (const char* wait :
         {"AcquireSRWLockExclusive", "AcquireSRWLockShared", "WaitForSingleObject"}) {
      library.Divert(wait, fail);
    }
    std::exit(static_cast<int>(status));
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

#endif

}  // namespace
