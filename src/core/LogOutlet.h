#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "core/Log.h"
#include "core/Mutex.h"
#include "core/TextFile.h"

class LogOutlet {
 public:
  virtual ~LogOutlet() = default;
  virtual void Log(const std::wstring& text, LogLevel level) = 0;
  // Whether lines arrive behind the time stamp, the thread id and the sink's name.
  virtual bool UsePrefix() const { return true; }
  virtual void Init() {}
};

// Writes the lines that reach the threshold, which all outlets of the type T share.
template <class T>
class OutletBase : public LogOutlet {
 public:
  static void SetThreshold(std::int32_t threshold) { threshold_ = threshold; }

  void Log(const std::wstring& text, LogLevel level) override {
    if (static_cast<std::int32_t>(level) >= threshold_) Write(text);
  }

  virtual void Write(const std::wstring& text) = 0;

 private:
  static inline std::atomic<std::int32_t> threshold_ = 0;
};

// Raises LoggerException when the file cannot be opened or written.
class FileLogOutlet final : public OutletBase<FileLogOutlet> {
 public:
  explicit FileLogOutlet(std::string path, bool append = true)
      : path_(std::move(path)), append_(append) {}

  void Init() override;
  void Write(const std::wstring& text) override;
  void Open();

 private:
  std::string path_;
  TextFile file_;
  bool append_;
  brel::Mutex mutex_;
};

// Keeps lines in memory, but not without end: the log file may never be set up.
class StreamLogOutlet final : public OutletBase<StreamLogOutlet> {
 public:
  static constexpr std::size_t kCapacity = 1'000'000;

  explicit StreamLogOutlet(bool usePrefix = true) : usePrefix_(usePrefix) {}

  bool UsePrefix() const override { return usePrefix_; }
  void Write(const std::wstring& text) override;
  std::wstring GetText() const;

 private:
  std::wstring buffer_;
  bool usePrefix_;
  mutable brel::Mutex mutex_;
};
