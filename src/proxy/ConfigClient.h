#pragma once

#include <memory>

#include "proxy/Config.h"
#include "support/IConfig.h"

namespace vexoUtils {

// Shows a configuration handle, which must outlive it, as a read-only IConfig.
class ConfigClient final : public IConfig {
 public:
  explicit ConfigClient(const Config& config) : client_(&config) {}

  bool GetEntriesByPrefix(const std::string& /*prefix*/, Entries& /*out*/) const override {
    return true;
  }
  bool GetInt(const std::string& key, std::int32_t* out, std::int32_t min, std::int32_t max,
              const std::int32_t* def) const override;
  bool GetUInt(const std::string& key, std::uint32_t* out, const std::list<std::uint32_t>* allowed,
               const std::uint32_t* def) const override;
  // Always writes `out`: the empty text when there is no value.
  bool GetString(const std::string& key, std::string& out, const std::list<std::string>* allowed,
                 const std::string* def) const override;
  bool SetString(std::string /*key*/, std::string /*value*/) override { return false; }
  bool NotSupported() override { return true; }
  bool Save() override { return true; }
  void Load() override {}

  virtual int GetInterfaceVersion() const { return 2; }
  virtual bool IsReadOnly() const { return true; }

 private:
  const Config* client_;
};

}  // namespace vexoUtils

// The configuration of one call: the caller's handle, or a default one made for the occasion.
class ConfigProvider {
 public:
  explicit ConfigProvider(const vexoUtils::Config* config);

  const IConfig& client() const { return client_; }

 private:
  std::unique_ptr<const vexoUtils::Config> ownConfig_;
  vexoUtils::ConfigClient client_;
};
