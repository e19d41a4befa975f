#include "proxy/LogManager.h"

#include <vector>

#include "core/EventLog.h"
#include "core/Text.h"
#include "proxy/BuildSettings.h"
#include "proxy/ConfigClient.h"
#include "proxy/ConfigKeys.h"
#include "proxy/DataFolder.h"

namespace {

// Any number works: one above the highest level silences the log.
std::int32_t ReadLevel(const IConfig& config) {
  constexpr auto kLowest = static_cast<std::int32_t>(LogLevel::Debug);
  constexpr auto kHighest = static_cast<std::int32_t>(LogLevel::Fatal);

  std::int32_t level = kLowest;
  config.GetInt(kProxyFileLogLevelKey, &level, kLowest, kHighest, &kLowest);
  return level;
}

std::unique_ptr<FileLogOutlet> OpenLogFile(const std::string& name) {
  auto file = std::make_unique<FileLogOutlet>(WideToUtf8(GetUserDataFilePath(Utf8ToWide(name))));
  file->Init();
  return file;
}

void TellEventLog(const Exception& exception) {
  try {
    ReportExceptionToEventLog(exception);
  } catch (...) {
    // There is nowhere left to say so, and the host's call matters more than its log.
  }
}

}  // namespace

LogManager& LogManager::Instance() {
  static LogManager manager(L"VexoProxy - Version: " + Utf8ToWide(kVersionText));
  return manager;
}

LogManager::LogManager(const std::wstring& banner) {
  try {
    auto memory = std::make_unique<StreamLogOutlet>();
    StreamLogOutlet::SetThreshold(0);
    sink_.AddOutlet(*memory);
    memoryOutlet_ = std::move(memory);
  } catch (...) {
    // Only the lines before the first export are lost.
  }
  if (!banner.empty()) LogInfo(this) << banner;
}

LogManager::~LogManager() { sink_.RemoveAllOutlets(); }

void LogManager::InitializeLogging(const vexoUtils::Config* config, bool reload) {
  const ScopedLock lock(mutex_);
  const ConfigProvider provider(config);
  if (!configured_) {
    SetUp(provider.client());
    configured_ = true;
  } else if (config && fileOutlet_ && reload) {
    FileLogOutlet::SetThreshold(ReadLevel(provider.client()));
  }
}

void LogManager::SetUp(const IConfig& config) {
  std::string name;
  config.GetString(kProxyFileLogNameKey, name, nullptr, nullptr);
  FileLogOutlet::SetThreshold(ReadLevel(config));
  try {
    HandOverTo(OpenLogFile(name));
  } catch (const Exception& exception) {
    TellEventLog(exception);
    DropMemoryOutlet();
  }
}

void LogManager::HandOverTo(std::unique_ptr<FileLogOutlet> file) {
  // Another thread's line goes to one outlet or the other, never to both or neither.
  const ScopedLock hold = sink_.HoldDelivery();
  if (memoryOutlet_) {
    // Line by line, since a write ends at the first character that has no narrow form.
    std::vector<std::wstring> lines;
    SplitString(memoryOutlet_->GetText(), L"\n", lines);
    for (const std::wstring& line : lines) file->Write(line);
  }
  sink_.AddOutlet(*file);
  fileOutlet_ = std::move(file);
  DropMemoryOutlet();
}

void LogManager::DropMemoryOutlet() {
  if (!memoryOutlet_) return;
  sink_.RemoveOutlet(*memoryOutlet_);
  memoryOutlet_.reset();
}
