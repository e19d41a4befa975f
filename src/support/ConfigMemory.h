#pragma once

#include <map>
#include <string>

#include "support/IConfig.h"

// Bounds are inclusive, `out` is written only on success, and a default is never checked.
class ConfigMemory : public IConfig {
 public:
  bool GetEntriesByPrefix(const std::string& prefix, Entries& out) const override;
  bool GetInt(const std::string& key, std::int32_t* out, std::int32_t min, std::int32_t max,
              const std::int32_t* def) const override;
  bool GetUInt(const std::string& key, std::uint32_t* out, const std::list<std::uint32_t>* allowed,
               const std::uint32_t* def) const override;
  bool GetString(const std::string& key, std::string& out, const std::list<std::string>* allowed,
                 const std::string* def) const override;
  bool SetString(std::string key, std::string value) override;

  // These three raise.
  bool NotSupported() override;
  bool Save() override;
  void Load() override;

  bool Find(const std::string& key, std::string& value) const;

 protected:
  std::map<std::string, std::string> entries_;
};
