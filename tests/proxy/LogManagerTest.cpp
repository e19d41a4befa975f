#include "proxy/LogManager.h"

#include <future>

#include "harness/Fakes.h"
#include "harness/Installed.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "proxy/DataFolder.h"

namespace {

// Keeps the profile and the common folder inside a temporary one.
class DataFolder : public testing::Test {
 protected:
  TempFolder root;
  FakeSHGetFolderPathW shell{[this](auto, int folder, auto, auto, wchar_t* out) {
    const std::wstring path = Utf8ToWide(root / (folder == CSIDL_PROFILE ? "profile" : "common"));
    out[path.copy(out, MAX_PATH - 1)] = L'\0';
    return S_OK;
  }};
};

TEST_F(DataFolder, FollowsTheIntegrityLevel) {
  const auto path = [] { return WideToUtf8(GetUserDataFilePath(L"f")); };
  const std::string local = root / "profile/AppData/Local/Vorda/VEXO Client/f";
  LogCapture log;
  EXPECT_EQ(path(), local);
  EXPECT_THAT(log.Take(), HasSubstr("[INF] [N/A] Current process integrity level: "));

  DWORD rid = 0x1001;
  const FakeGetSidSubAuthority level([&](auto...) { return &rid; });
  EXPECT_EQ(path(), local);
  rid = 0x1000;
  EXPECT_EQ(path(), root / "profile/AppData/LocalLow/Vorda/VEXO Client/f");

  const FakeOpenProcessToken denied(Failing(ERROR_ACCESS_DENIED, FALSE));
  EXPECT_EQ(path(), local);
  EXPECT_THAT(log.Take(),
              HasSubstr("Error occured while getting integirty level. Error code: 5\n"));
}

TEST_F(DataFolder, FallsBackOnTheCommonFolder) {
  WriteBytes(root / "profile", "a file in the way");
  WriteBytes(root / "common", "a file in the way");
  EXPECT_EQ(Raised<Exception>([] { GetUserDataFilePath(L"f"); }),
            "Unable to create directory " + root / "common/Vorda/VEXO Client");

  std::filesystem::remove(ToPath(root / "common"));
  EXPECT_EQ(WideToUtf8(GetUserDataFilePath(L"f")), root / "common/Vorda/VEXO Client/f");
}

class LogSetUp : public DataFolder {
 protected:
  std::string Log() const {
    return ReadBytes(root / "profile/AppData/Local/Vorda/VEXO Client/vexoProxy.log");
  }

  InstalledModule library;
  LogManager manager{L"Banner"};
  vexoUtils::Config config;
};

TEST_F(LogSetUp, MovesEveryEarlyLineIntoTheFileWhateverTheLevel) {
  LogDebug() << "early 中";
  LogDebug() << "after a foreign character";
  config.Set("ProxyFileLogLevel", "2");
  manager.InitializeLogging(&config, /*reload=*/false);
  LogInfo() << "late info";
  LogError() << "late error";

  const std::string log = Log();
  EXPECT_THAT(log.substr(0, log.find('\n', 2)), AllOf(StartsWith("\r\n"), EndsWith("] Banner\r")));
  EXPECT_THAT(log, AllOf(HasSubstr("] after a foreign character\r\n"), Not(HasSubstr("late info")),
                         EndsWith("] late error\r\n")));
  EXPECT_EQ(Occurrences(log, "\r\n\r\n"), 1);
}

TEST_F(LogSetUp, TakesANewLevelOnlyFromAHandleOnReload) {
  config.Set("ProxyFileLogLevel", "4");
  manager.InitializeLogging(&config, /*reload=*/false);
  config.Set("ProxyFileLogLevel", "0");
  manager.InitializeLogging(&config, /*reload=*/false);
  manager.InitializeLogging(nullptr, /*reload=*/true);
  LogFatal() << "silenced";
  manager.InitializeLogging(&config, /*reload=*/true);
  LogDebug() << "heard";
  EXPECT_THAT(Log(), AllOf(Not(HasSubstr("silenced")), HasSubstr("heard")));
}

TEST_F(LogSetUp, GoesOnWithoutAFileEvenWhenTheEventLogFails) {
  int reports = 0;
  const FakeReportEventW report([&](auto...) {
    ++reports;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  });
  config.Set("ProxyFileLogName", "no such folder/log");
  manager.InitializeLogging(&config, /*reload=*/false);
  manager.InitializeLogging(nullptr, /*reload=*/true);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(LogSetUp, GoesOnWhenTheDiskFillsDuringTheHandOver) {
  int reports = 0;
  const FakeReportEventW report([&](auto...) { return ++reports; });
  const Fake_write fillsUp([](int file, const void* data, unsigned size) {
    return size > 1 ? -1 : Fake_write::Real(file, data, size);
  });
  manager.InitializeLogging(&config, /*reload=*/false);
  EXPECT_EQ(reports, 1);
}

TEST_F(LogSetUp, NeitherLosesNorDoublesAnotherThreadsLine) {
  std::future<void> other;
  const Fake_write midway([&](int file, const void* data, unsigned size) {
    if (size > 1 && !other.valid()) {
      other = std::async(std::launch::async, [] { LogInfo() << "other thread"; });
      other.wait_for(std::chrono::milliseconds(200));
    }
    return Fake_write::Real(file, data, size);
  });
  manager.InitializeLogging(&config, /*reload=*/false);
  other.get();
  EXPECT_EQ(Occurrences(Log(), "other thread"), 1);
}

}  // namespace
