/*
 * Exercises logging from a streamed LogItem down to the outlets that store the lines. An item
 * sends its line when it is destroyed, the sink hands it to the registered outlets, and an outlet
 * stamps, filters or refuses it. Thresholds and LogSink::Instance() are shared by the whole
 * process, so a test that changes them has to put them back.
 */
#include "core/Log.h"

#include <climits>
#include <regex>
#include <thread>

#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "harness/TempFolder.h"

namespace {

TEST(LogItem, OpensWithNameAndTag) {
  LogCapture log;
  LogInfo() << "a";
  LogError("Name") << "b";
  LogDebug(reinterpret_cast<const void*>(0xABC0)) << "c";
  LogItem("Name") << "d";
  LogItem(LogLevel::Error) << "e";
  EXPECT_EQ(log.Take(), "[INF] [N/A] a\nName: [ERR] [N/A] b\n[DBG] [0xabc0] c\nName: d\ne\n");
}

TEST(LogItem, FormatsValues) {
  LogCapture log;
  // A std::uint8_t prints as two hex digits (10 gives 0a) and a null string as NULL. Radix::Hex
  // holds for the integers after it until Radix::Decimal, and -1 shows its 32-bit pattern
  // ffffffff.
  LogItem(LogLevel::Debug) << -5 << " " << LLONG_MIN << " " << std::uint8_t{10} << " "
                           << static_cast<const char*>(nullptr) << " " << L"ł" << "中" << Radix::Hex
                           << " " << 255 << " " << -1 << Radix::Decimal << " " << 255U;
  EXPECT_EQ(log.Take(), "-5 -9223372036854775808 0a NULL ł中 ff ffffffff 255\n");
}

TEST(FileLogOutlet, AppendsStampedLinesThatReachItsThreshold) {
  const TempFolder folder;
  WriteBytes(folder / "log", "earlier run");
  LogSink sink("vexoProxy:");
  FileLogOutlet file(folder / "log");
  sink.AddOutlet(file);

  // The threshold belongs to the class and not to this outlet, hence the reset to 0 below. At 1 it
  // holds back Debug and lets Info through.
  FileLogOutlet::SetThreshold(1);
  sink.Log(L"too low", LogLevel::Debug);
  // Dropped for its channel, since Fatal would pass the threshold.
  sink.Log(L"other channel", LogLevel::Fatal, 2);
  sink.Log(L"kept中cut", LogLevel::Info);
  FileLogOutlet::SetThreshold(0);

  // Opening for append first ends the old content with \r\n. Of the three lines only the last
  // arrives, and its text stops before the first Chinese character.
  const std::regex expected(
      R"(earlier run\r\n\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3} [0-9a-f]{8} vexoProxy:kept\r\n)");
  EXPECT_TRUE(std::regex_match(ReadBytes(folder / "log"), expected)) << ReadBytes(folder / "log");
  EXPECT_EQ(Raised<AssertException>([&] { file.Open(); }), "File handle is already initialized");
}

TEST(FileLogOutlet, TriesAgainAfterAFailedOpenAndCanTruncate) {
  const TempFolder folder;
  LogSink sink("");
  FileLogOutlet file(folder / "later/log", /*append=*/false);
  // The folder is absent, so opening fails and the outlet must not stay registered, which the
  // failing removal confirms.
  EXPECT_THROW(sink.AddOutlet(file), LoggerException);
  EXPECT_EQ(Raised<Exception>([&] { sink.RemoveOutlet(file); }), "RemoveOutlet:Not found");

  std::filesystem::create_directory(ToPath(folder / "later"));
  WriteBytes(folder / "later/log", "earlier run");
  // Write() opens the file itself after the earlier failure. Without append the old content goes,
  // so only the new line is left.
  file.Write(L"line");
  EXPECT_EQ(ReadBytes(folder / "later/log"), "line\r\n");
}

TEST(FileLogOutlet, OnAFullDiskRaisesToItsCallerButNotOutOfALogItem) {
  const TempFolder folder;
  FileLogOutlet file(folder / "log");
  LogSink::Instance().AddOutlet(file);
  {
    // Makes each write fail until the end of this block. A direct Write() passes the error on,
    // while the log item, which writes from its destructor, has to swallow it.
    const Fake_write fullDisk([](auto...) { return -1; });
    EXPECT_THROW(file.Write(L"line"), LoggerException);
    LogError() << "dropped";
  }
  LogError() << "written";
  LogSink::Instance().RemoveOutlet(file);
  EXPECT_THAT(ReadBytes(folder / "log"), AllOf(Not(HasSubstr("dropped")), HasSubstr("written")));
}

TEST(StreamLogOutlet, KeepsTheFirstLinesOnceItIsFull) {
  StreamLogOutlet outlet;
  // The outlet takes this line up to its capacity, and what comes later is dropped instead of
  // pushing out older text.
  outlet.Write(std::wstring(StreamLogOutlet::kCapacity, L'a'));
  outlet.Write(L"late");
  EXPECT_TRUE(outlet.GetText().ends_with(L"a\n"));
}

// The sanitizers are the judges of the races and of the freed outlet.
TEST(LogSink, OutletsComeAndGoWhileOtherThreadsLog) {
  constexpr std::size_t kSomeLines = 500;
  // Both threads run until their std::jthread is destroyed at the end of the test, which requests
  // the stop and joins.
  const std::jthread logger([](const std::stop_token& stop) {
    while (!stop.stop_requested()) LogInfo() << "line";
  });
  const std::jthread tuner([](const std::stop_token& stop) {
    while (!stop.stop_requested()) StreamLogOutlet::SetThreshold(0);
  });
  for (int round = 0; round < 20; ++round) {
    const auto outlet = std::make_unique<StreamLogOutlet>(/*usePrefix=*/false);
    LogSink::Instance().AddOutlet(*outlet);
    while (outlet->GetText().size() < kSomeLines) continue;
    LogSink::Instance().RemoveOutlet(*outlet);

    // Once RemoveOutlet() returns, no thread may still write here, as the outlet is destroyed at
    // the end of the round. The text therefore stays the same and ends with a whole line.
    const std::wstring text = outlet->GetText();
    std::this_thread::yield();
    EXPECT_EQ(outlet->GetText(), text);
    EXPECT_TRUE(text.ends_with(L"[INF] [N/A] line\n"));
  }
}

}  // namespace
