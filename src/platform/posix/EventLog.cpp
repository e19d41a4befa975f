#include <syslog.h>

#include <span>

#include "platform/posix/Internal.h"

namespace {

struct EventSource final : posix::Object {
  explicit EventSource(const wchar_t* source) : name(posix::Narrow(source)) {}
  std::string name;
};

}  // namespace

HANDLE RegisterEventSourceW(const wchar_t* /*server*/, const wchar_t* source) {
  return static_cast<posix::Object*>(new EventSource(source));
}

BOOL ReportEventW(HANDLE source, WORD type, WORD /*category*/, DWORD /*id*/, void* /*user*/,
                  WORD stringCount, DWORD /*dataSize*/, const wchar_t** strings, void* /*data*/) {
  // The name goes into the text: openlog would rename the host's own messages.
  const std::string& name = static_cast<EventSource*>(static_cast<posix::Object*>(source))->name;
  const int priority = type == EVENTLOG_ERROR_TYPE ? LOG_ERR : LOG_INFO;
  for (const wchar_t* text : std::span(strings, stringCount)) {
    syslog(LOG_USER | priority, "%s: %s", name.c_str(), posix::Narrow(text).c_str());
  }
  return TRUE;
}

BOOL DeregisterEventSource(HANDLE source) { return CloseHandle(source); }
