#pragma once

#include <string>
#include <utility>

#include "core/Exception.h"
#include "platform/Win32.h"

namespace brel {

// The Windows event log, for the one failure that the log file cannot report: its own.
class EventLog {
 public:
  EventLog(std::string source, WORD type) : source_(std::move(source)), type_(type) {}
  virtual ~EventLog() = default;

  // Raises EventLogAccessException, unless the report is merely denied. May wait a few seconds.
  void StoreEvent(const std::wstring& text) const;

 private:
  std::string source_;
  WORD type_;
};

}  // namespace brel

// Tells the event viewer where the message texts are. Does nothing without administrator rights.
void RegisterEventLogSource();

void ReportExceptionToEventLog(const Exception& exception);
