#include "support/ConfigMgmt.h"

#include <optional>

#include "core/Log.h"
#include "core/ResourceException.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "support/FileSystem.h"

namespace {

constexpr const char* kSaveOrigin = "ConfigMgmt::ConfigMgmt";

struct ConfigFileLine {
  enum class Kind { Remark, Malformed, Keyless, Entry };

  explicit ConfigFileLine(std::string_view raw) : text(Trim(raw)) {
    if (text.empty() || text.front() == '#') return;
    kind = Kind::Malformed;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return;
    key = Trim(text.substr(0, equals));
    value = ConfigMgmt::ParseValue(text.substr(equals + 1));
    kind = key.empty() ? Kind::Keyless : Kind::Entry;
  }

  Kind kind = Kind::Remark;
  std::string text;
  std::string key;
  std::string value;
};

ConfigFileLine TakeLine(std::string_view& text) {
  const std::string_view raw = text.substr(0, text.find('\n'));
  text.remove_prefix(std::min(raw.size() + 1, text.size()));
  return ConfigFileLine(raw);
}

// The file has no escapes, so not every entry can be written.
bool LoadsBackAs(std::string_view written, const std::string& key, const std::string& value) {
  // In text mode Windows takes Ctrl+Z for the end of the file.
  if (written.find_first_of("\r\x1A") != std::string_view::npos) return false;
  const ConfigFileLine line = TakeLine(written);
  return line.kind == ConfigFileLine::Kind::Entry && line.key == key && line.value == value;
}

std::string ForLog(const std::string& key, const std::string& value) {
  return key + '=' + (IsSecretConfigKey(key) ? "" : value);
}

bool RemoveIfPresent(const std::string& path) {
  const std::wstring widePath = Utf8ToWide(path);
  return !FileExists(widePath) || _wremove(widePath.c_str()) == 0;
}

}  // namespace

bool IsSecretConfigKey(std::string_view key) {
  return EqualsIgnoringAsciiCase(Trim(key), kRpvkKey);
}

ConfigMgmt::ConfigMgmt(std::string fileName) : configFileName_(std::move(fileName)) {
  LogDebug() << "ConfigMgmt constructor entry";
  ConfigMgmt::Load();
}

void ConfigMgmt::Load() {
  constexpr std::size_t kQuotedLength = 20;

  LogInfo(this) << "Starting reading config file: " << configFileName_;
  entries_.clear();
  const std::optional<std::string> content = TextFile::ReadAll(configFileName_);
  if (!content) {
    LogError(this) << "Could not open config file: " << configFileName_;
    throw MissingFileError() << configFileName_;
  }

  for (std::string_view rest = *content; !rest.empty();) {
    const ConfigFileLine line = TakeLine(rest);
    if (line.kind == ConfigFileLine::Kind::Malformed) {
      throw Exception() << "Check config file. Error while parsing line beginning with: "
                        << line.text.substr(0, kQuotedLength);
    }
    if (line.kind != ConfigFileLine::Kind::Entry) continue;
    if (!entries_.emplace(line.key, line.value).second) {
      throw Exception() << "Check config file. Key already exist: " << line.key;
    }
    LogInfo(this) << ForLog(line.key, line.value);
  }
  LogDebug() << "Closing config file";
}

bool ConfigMgmt::Save() {
  if (configFileName_.empty()) throw AssertException("configFileName must not be empty");
  const std::string temporaryName = configFileName_ + ".new";
  return WriteMergedFile(temporaryName) && ReplaceFileWith(temporaryName);
}

std::string ConfigMgmt::FormatLine(std::string key, std::string value) const {
  return std::move(key) + " = \"" + std::move(value) + "\"\n";
}

std::string ConfigMgmt::ParseValue(std::string_view text) {
  std::string value = Trim(text);
  if (value.starts_with('"')) value.erase(0, 1);
  return value.substr(0, value.find('"'));
}

std::string ConfigMgmt::MergeInto(std::string_view oldText) const {
  auto pending = entries_;
  std::string text;
  while (!oldText.empty()) {
    const ConfigFileLine line = TakeLine(oldText);
    if (line.kind == ConfigFileLine::Kind::Keyless) continue;
    if (line.kind != ConfigFileLine::Kind::Entry) {
      text += line.text + '\n';
    } else if (const auto entry = pending.extract(line.key)) {
      LogDebug(this) << "Updated line: " << ForLog(line.key, entry.mapped());
      text += FormatCheckedLine(line.key, entry.mapped());
    }
  }
  for (const auto& [key, value] : pending) {
    LogDebug(this) << "New line: " << ForLog(key, value);
    text += FormatCheckedLine(key, value);
  }
  return text;
}

std::string ConfigMgmt::FormatCheckedLine(const std::string& key, const std::string& value) const {
  std::string line = FormatLine(key, value);
  if (!LoadsBackAs(line, key, value)) throw Exception(kSaveOrigin) << "Could not store " << key;
  return line;
}

bool ConfigMgmt::WriteMergedFile(const std::string& temporaryName) const {
  bool created = false;
  try {
    const std::optional<std::string> oldText = TextFile::ReadAll(configFileName_);
    if (!oldText) throw Exception(kSaveOrigin) << "Could not open " << configFileName_;
    TextFile file;
    created = file.Open(temporaryName, TextFile::Mode::Truncate);
    if (!created) throw Exception(kSaveOrigin) << "Could not open " << temporaryName;
    if (file.Write(MergeInto(*oldText)) && file.Close()) return true;
    throw Exception(kSaveOrigin) << "Could not write " << temporaryName;
  } catch (const Exception& exception) {
    LogError(this) << "Error occured when trying to update config file: " << exception.what();
  } catch (...) {
    LogError(this) << "Internal error occured when trying to update config file.";
  }
  if (created) RemoveTemporaryFile(temporaryName);
  return false;
}

bool ConfigMgmt::ReplaceFileWith(const std::string& temporaryName) const {
  const std::string backupName = configFileName_ + ".bak";
  if (!RemoveIfPresent(backupName)) {
    LogError(this) << "Error occured when trying to remove old backup config file: " << backupName;
    return false;
  }
  if (!Rename(configFileName_, backupName)) return false;
  if (Rename(temporaryName, configFileName_)) return true;
  Rename(backupName, configFileName_);
  return false;
}

bool ConfigMgmt::Rename(const std::string& from, const std::string& to) const {
  if (_wrename(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str()) == 0) return true;
  LogError(this) << "Error occured when trying to rename file: " << from << " to: " << to;
  return false;
}

void ConfigMgmt::RemoveTemporaryFile(const std::string& temporaryName) const {
  if (RemoveIfPresent(temporaryName)) return;
  LogError(this) << "Error occured when trying to remove temporary config file: " << temporaryName;
}
