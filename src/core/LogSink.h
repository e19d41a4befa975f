#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/LogOutlet.h"
#include "core/Mutex.h"

struct LogSinkEntry {
  std::int32_t channel;
  LogOutlet* outlet;
};

// Stamps each line and hands it to the outlets, which it does not own. Delivery and changes to the
// list exclude each other, so an outlet is no longer in use once it has been removed.
class LogSink {
 public:
  static constexpr std::int32_t kDefaultChannel = 1;

  // The sink of every LogItem.
  static LogSink& Instance();

  explicit LogSink(std::string name) : name_(std::move(name)) {}

  virtual void Log(const std::wstring& text, LogLevel level);
  virtual void Log(const std::wstring& text, LogLevel level, std::int32_t channel);
  virtual ~LogSink() = default;

  void AddOutlet(LogOutlet& outlet);
  void RemoveOutlet(LogOutlet& outlet);
  void RemoveAllOutlets() noexcept;

  // Keeps other threads' lines waiting, so that several changes take effect as one.
  ScopedLock HoldDelivery() { return ScopedLock(mutex_); }

 private:
  std::string name_;
  std::vector<LogSinkEntry> outlets_;
  brel::Mutex mutex_;
};
