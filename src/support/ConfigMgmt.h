#pragma once

#include <string>
#include <string_view>

#include "support/ConfigMemory.h"

// The server's key. It may be given as a private key, so its value never reaches the log.
inline constexpr const char* kRpvkKey = "Rpvk";

// In any letter case: a misspelt key is of no use, but its value is as secret.
bool IsSecretConfigKey(std::string_view key);

// A store bound to a file of `key = value` lines, whose path is UTF-8.
class ConfigMgmt : public ConfigMemory {
 public:
  // Loads the file.
  explicit ConfigMgmt(std::string fileName);

  // Rewrites the file, keeping its comments and order, and leaves the old one as "<file>.bak".
  // After a failure the old file is still in place.
  bool Save() override;
  // Raises MissingFileError for a file that cannot be read, Exception for a malformed one.
  void Load() override;
  virtual std::string FormatLine(std::string key, std::string value) const;

  static std::string ParseValue(std::string_view text);

 private:
  std::string MergeInto(std::string_view oldText) const;
  std::string FormatCheckedLine(const std::string& key, const std::string& value) const;
  bool WriteMergedFile(const std::string& temporaryName) const;
  bool ReplaceFileWith(const std::string& temporaryName) const;
  bool Rename(const std::string& from, const std::string& to) const;
  void RemoveTemporaryFile(const std::string& temporaryName) const;

  std::string configFileName_;
};
