#include "proxy/ConnectionSettings.h"

#include "core/Log.h"
#include "permitclient/Tls.h"
#include "proxy/ConfigKeys.h"
#include "support/ModuleInfo.h"

namespace {

constexpr std::uint32_t kDefaultTimeoutSeconds = 15;
constexpr std::uint32_t kDefaultAttempts = 3;

bool ReadText(const IConfig& config, const char* key, std::string& out,
              const std::string* def = nullptr) {
  const bool found = config.GetString(key, out, nullptr, def);
  if (!found) LogError() << key << " configuration key is missing.";
  LogInfo() << key << "=" << (IsSecretConfigKey(key) ? "" : out.c_str());
  return found;
}

void LogNumber(const char* key, bool usable, auto value, const char* unit = "") {
  if (!usable) LogError() << key << " configuration key is missing or empty.";
  LogInfo() << key << "=" << value << unit;
}

void ReadPort(const IConfig& config, const char* key, std::int32_t& out) {
  const bool usable = config.GetInt(key, &out, kPortLowerBound, kPortUpperBound, nullptr);
  LogNumber(key, usable, out);
}

void ReadNumber(const IConfig& config, const char* key, std::uint32_t& out, std::uint32_t def,
                const char* unit = "") {
  const bool usable = config.GetUInt(key, &out, nullptr, &def);
  LogNumber(key, usable, out, unit);
}

}  // namespace

bool CheckConfiguration(const IConfig& config, ConnectionSettings& out) {
  const std::string noProxy;
  const std::string defaultCaFile = Vorda::ov::kDefaultCaFile;

  bool complete = ReadText(config, kRpvkKey, out.rpvk.value);
  complete &= ReadText(config, kKovNameKey, out.kovName);
  ReadPort(config, kKovPortNumKey, out.kovPortNum);
  complete &= ReadText(config, kProxyServerKey, out.proxyServer, &noProxy);
  ReadNumber(config, kProxyPortKey, out.proxyPort, 0);

  complete &= ReadText(config, kCaCertFilePathKey, out.caCertFilePath, &defaultCaFile);
  out.caCertFilePath = ResolveLibraryPath(out.caCertFilePath);
  LogInfo() << " Absoulte path to cert file=" << out.caCertFilePath;

  ReadNumber(config, kMessageTimeoutKey, out.messageTimeout, kDefaultTimeoutSeconds, "s");
  ReadNumber(config, kConnectTimeoutKey, out.connectTimeout, out.messageTimeout, "s");
  ReadNumber(config, kConnectionAttemptsKey, out.connectionAttempts, kDefaultAttempts);
  return complete;
}
