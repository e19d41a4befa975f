#include "core/LogSink.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/Text.h"

namespace {

std::wstring FormatLine(const std::string& sinkName, const std::wstring& text) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::array<char, 64> header{};
  std::snprintf(header.data(), header.size(), "%4u-%02u-%02u %02u:%02u:%02u:%03u %08x ", now.wYear,
                now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                static_cast<unsigned>(GetCurrentThreadId()));

  std::wstring line;
  line.reserve(header.size() + text.size());
  AppendUtf8(line, header.data());
  AppendUtf8(line, sinkName);
  line += text;
  return line;
}

}  // namespace

LogSink& LogSink::Instance() {
  static LogSink sink("vexoProxy:");
  return sink;
}

void LogSink::Log(const std::wstring& text, LogLevel level) { Log(text, level, kDefaultChannel); }

void LogSink::Log(const std::wstring& text, LogLevel level, std::int32_t channel) {
  const std::wstring line = FormatLine(name_, text);
  const ScopedLock lock(mutex_);
  for (const LogSinkEntry& entry : outlets_) {
    if (entry.channel == channel) entry.outlet->Log(entry.outlet->UsePrefix() ? line : text, level);
  }
}

void LogSink::AddOutlet(LogOutlet& outlet) {
  outlet.Init();
  const ScopedLock lock(mutex_);
  outlets_.push_back({kDefaultChannel, &outlet});
}

void LogSink::RemoveOutlet(LogOutlet& outlet) {
  const ScopedLock lock(mutex_);
  const auto entry = std::ranges::find(outlets_, &outlet, &LogSinkEntry::outlet);
  if (entry == outlets_.end()) throw Exception("RemoveOutlet") << "Not found";
  outlets_.erase(entry);
}

void LogSink::RemoveAllOutlets() noexcept {
  try {
    const ScopedLock lock(mutex_);
    outlets_.clear();
  } catch (...) {
    // The mutex was abandoned: the host has killed a thread that held it.
    outlets_.clear();
  }
}
