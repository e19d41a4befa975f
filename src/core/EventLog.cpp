#include "core/EventLog.h"

#include "core/Log.h"
#include "core/ResourceException.h"
#include "core/System.h"
#include "core/Text.h"

namespace {

constexpr const char* kSourceName = "vexoProxy";
constexpr const wchar_t* kSourcesKey =
    LR"(SYSTEM\CurrentControlSet\Services\EventLog\Application\)";
constexpr const char* kStoreEvent = "brel::EventLog::StoreEvent";
constexpr DWORD kErrorEventId = 0xC0021B5E;

constexpr int kRegisterAttempts = 3;
constexpr DWORD kRegisterPauseMs = 1000;
constexpr int kReportRetries = 5;
constexpr DWORD kReportPauseMs = 100;

void Deregister(HANDLE source) { DeregisterEventSource(source); }
using EventSource = Owned<HANDLE, Deregister>;

EventSource Register(const std::string& name) {
  const std::wstring wideName = Utf8ToWide(name);
  for (int attempt = 0; attempt < kRegisterAttempts; ++attempt) {
    if (EventSource source{RegisterEventSourceW(nullptr, wideName.c_str())}) {
      LogItem(LogLevel::Debug) << "Registering event source success";
      return source;
    }
    const DWORD error = GetLastError();
    LogItem(LogLevel::Debug) << "RegisterEventSource() failed. Error code=" << error
                             << " Error message=" << GetSystemErrorMessage(error);
    Sleep(kRegisterPauseMs);
  }
  throw EventLogAccessException(kStoreEvent) << name;
}

// The file that holds this code holds the message table too, whatever it is called.
std::optional<std::wstring> MessageFilePath() {
  constexpr DWORD kFlags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(kFlags, kSourcesKey, &module)) return std::nullopt;
  return QueryModuleFileName(module);
}

void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, std::size_t size) {
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

}  // namespace

void brel::EventLog::StoreEvent(const std::wstring& text) const {
  const EventSource source = Register(source_);
  const auto report = [&] {
    const wchar_t* insertion = text.c_str();
    return ReportEventW(source.get(), type_, 0, kErrorEventId, nullptr, 1, 0, &insertion, nullptr);
  };
  if (report()) return;

  DWORD error = GetLastError();
  LogItem(LogLevel::Debug) << "ReportEvent() failed. GetLastError() = " << error;
  if (error != ERROR_ACCESS_DENIED) throw EventLogAccessException();

  for (int retry = 1; retry <= kReportRetries; ++retry) {
    Sleep(kReportPauseMs);
    if (report()) {
      LogItem{kStoreEvent} << "ReportEvent() succeded after " << retry << " retries.";
      return;
    }
  }
  error = GetLastError();
  LogError(this) << "ReportEvent() failed after " << kReportRetries
                 << " retries! Error code=" << error
                 << " Error message=" << GetSystemErrorMessage(error);
}

void RegisterEventLogSource() {
  constexpr DWORD kTypesSupported =
      EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;

  HKEY key = nullptr;
  const std::wstring keyPath = kSourcesKey + Utf8ToWide(kSourceName);
  if (RegCreateKeyW(HKEY_LOCAL_MACHINE, keyPath.c_str(), &key) != ERROR_SUCCESS) return;
  const OwnedKey owner(key);

  if (const auto path = MessageFilePath()) {
    SetValue(key, L"EventMessageFile", REG_EXPAND_SZ, path->c_str(),
             (path->size() + 1) * sizeof(wchar_t));
  }
  SetValue(key, L"TypesSupported", REG_DWORD, &kTypesSupported, sizeof kTypesSupported);
}

void ReportExceptionToEventLog(const Exception& exception) {
  std::wstring text = L"Exception: " + Utf8ToWide(exception.what());
  CutOffKeyText(text);
  RegisterEventLogSource();
  brel::EventLog(kSourceName, EVENTLOG_ERROR_TYPE).StoreEvent(text);
}
