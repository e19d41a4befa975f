#pragma once

#include <memory>
#include <string>

#include "core/LogOutlet.h"
#include "core/LogSink.h"
#include "core/Mutex.h"
#include "proxy/Config.h"
#include "support/IConfig.h"

// The library logs from the moment it is loaded, but learns where to only from the first export.
// Until then the manager keeps the lines in memory.
class LogManager {
 public:
  // The library's own manager.
  static LogManager& Instance();

  explicit LogManager(const std::wstring& banner);
  ~LogManager();
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  // The first call moves the log into its file or, when that fails, gives up logging for good and
  // tells the event log. A later one with a handle and `reload` takes that handle's level.
  // Raises, and changes nothing, when the configuration cannot be read.
  void InitializeLogging(const vexoUtils::Config* config, bool reload);

 private:
  void SetUp(const IConfig& config);
  void HandOverTo(std::unique_ptr<FileLogOutlet> file);
  void DropMemoryOutlet();

  LogSink& sink_ = LogSink::Instance();
  bool configured_ = false;
  std::unique_ptr<FileLogOutlet> fileOutlet_;
  std::unique_ptr<StreamLogOutlet> memoryOutlet_;
  brel::Mutex mutex_;
};

inline void InitializeLogging(const vexoUtils::Config* config, bool reload) {
  LogManager::Instance().InitializeLogging(config, reload);
}
