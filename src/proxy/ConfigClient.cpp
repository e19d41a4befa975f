#include "proxy/ConfigClient.h"

#include "core/Log.h"

namespace vexoUtils {

bool ConfigClient::GetInt(const std::string& key, std::int32_t* out, std::int32_t min,
                          std::int32_t max, const std::int32_t* def) const {
  return client_->GetInt(key, out, min, max, def);
}

bool ConfigClient::GetUInt(const std::string& key, std::uint32_t* out,
                           const std::list<std::uint32_t>* allowed,
                           const std::uint32_t* def) const {
  return client_->GetUInt(key, out, allowed, def);
}

bool ConfigClient::GetString(const std::string& key, std::string& out,
                             const std::list<std::string>* allowed, const std::string* def) const {
  std::string* text = nullptr;
  const bool accepted = client_->GetStringPtr(key, &text, allowed, def);
  out = std::move(*text);
  client_->FreeString(text);
  return accepted;
}

}  // namespace vexoUtils

namespace {

std::unique_ptr<vexoUtils::Config> MakeDefaultConfig() {
  LogInfo() << "ConfigProvider: Config is NULL, creating default one.";
  return std::make_unique<vexoUtils::Config>();
}

}  // namespace

ConfigProvider::ConfigProvider(const vexoUtils::Config* config)
    : ownConfig_(config ? nullptr : MakeDefaultConfig()), client_(config ? *config : *ownConfig_) {}
