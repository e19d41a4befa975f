#include "core/EventLog.h"

#include <vector>

#include "core/ResourceException.h"
#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

class EventLog : public testing::Test {
 protected:
  static void Store() { brel::EventLog("vexoProxy", EVENTLOG_ERROR_TYPE).StoreEvent(L"text"); }

  LogCapture log;
  std::vector<DWORD> pauses;
  FakeSleep sleep{[this](DWORD ms) { pauses.push_back(ms); }};
};

TEST_F(EventLog, ReportsTheTextOfTheExceptionsOwnKind) {
  std::vector<std::wstring> reported;
  const FakeReportEventW report([&](HANDLE source, WORD type, WORD category, DWORD id, auto user,
                                    WORD count, DWORD size, const wchar_t** strings, auto data) {
    EXPECT_EQ(type, 1);
    EXPECT_EQ(id, 0xC0021B5E);
    reported.assign(strings, strings + count);
    return FakeReportEventW::Real(source, type, category, id, user, count, size, strings, data);
  });
  ReportExceptionToEventLog(LoggerException());
  EXPECT_THAT(reported, ElementsAre(L"Exception: Unable to open log file for writing:"));
  EXPECT_EQ(log.Take(), "Registering event source success\n");

  ReportExceptionToEventLog(Exception("path") << "-----BEGIN X-----SECRET");
  EXPECT_THAT(reported, ElementsAre(L"Exception: path:"));
}

TEST_F(EventLog, GivesUpRegisteringAfterThreeAttempts) {
  const FakeRegisterEventSourceW source(Failing(ERROR_ACCESS_DENIED, nullptr));
  EXPECT_EQ(Raised<EventLogAccessException>(Store),
            "Resource exception of type 220 was thrown from brel::EventLog::StoreEvent");
  EXPECT_THAT(pauses, ElementsAre(1000, 1000, 1000));
  EXPECT_EQ(Occurrences(log.Take(), "RegisterEventSource() failed. Error code=5 Error message="),
            3);
}

TEST_F(EventLog, RetriesOnlyADeniedReport) {
  int failures = 3;
  DWORD error = ERROR_ACCESS_DENIED;
  const FakeReportEventW report([&](auto...) {
    SetLastError(error);
    return failures-- <= 0;
  });
  Store();
  EXPECT_THAT(log.Take(), EndsWith("StoreEvent: ReportEvent() succeded after 3 retries.\n"));
  EXPECT_THAT(pauses, ElementsAre(100, 100, 100));

  failures = 6;
  Store();
  EXPECT_THAT(log.Take(), HasSubstr("] ReportEvent() failed after 5 retries! Error code=5 "));

  failures = 1;
  error = ERROR_INVALID_HANDLE;
  EXPECT_EQ(Raised<EventLogAccessException>(Store), "Resource exception of type 221 was thrown");
}

TEST(SystemErrorMessage, HasNoLineBreakAndIsEmptyForAnUnknownCode) {
  EXPECT_THAT(GetSystemErrorMessage(2), AllOf(Not(IsEmpty()), Not(testing::Contains(L'\r'))));
  EXPECT_EQ(GetSystemErrorMessage(0x2BADC0DE), L"");
}

}  // namespace
