#include "proxy/ProxySettings.h"

#include "core/Log.h"
#include "core/Text.h"
#include "proxy/ConfigKeys.h"
#include "support/WindowsRegistry.h"

namespace {

constexpr std::size_t kNowhere = std::string::npos;

std::string InternetSetting(const char* name) {
  return std::string(
             R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings\)") +
         name;
}

// "http://proxy/" names the host "proxy".
std::string StripSchemeAndSlashes(const std::string& configured) {
  if (configured.find('/') == kNowhere) return configured;
  const std::string address = Trim(configured);
  const std::size_t slash = address.find('/');
  const bool hasScheme =
      address.starts_with("//") || (slash > 0 && address.find("://") == slash - 1);
  return TrimTrailingSlashes(hasScheme ? address.substr(slash + 2) : address);
}

void FindProxy(ProxySettings& out, const IConfig& config) {
  const std::string notConfigured = "255.255.255.255";

  std::string address;
  std::int32_t port = 0;
  config.GetString(kProxyServerKey, address, nullptr, &notConfigured);
  config.GetInt(kProxyPortKey, &port, kPortLowerBound, kPortUpperBound, nullptr);
  if (address == notConfigured) return;

  if (address.empty()) {
    LogDebug(&out) << "ProxyServer entry is empty in config file";
    if (GetInternetSettingsProxy(out)) ParseProxyUrl(out, GetInternetSettingsProxyServer(out));
  } else {
    LogDebug(&out) << "Getting Proxy configuration (address and port) from config file";
    out.address = StripSchemeAndSlashes(address);
    out.port = static_cast<std::uint32_t>(port);
  }
}

}  // namespace

void GetProxySettings(ProxySettings& out, const IConfig& config) {
  out = {.flag = true, .address = {}, .port = 0};

  const std::string unset;
  std::string enable;
  config.GetString(kProxyEnableKey, enable, nullptr, &unset);
  if (enable == "no") {
    LogDebug(&out) << "Proxy is disabled.";
    return;
  }
  LogDebug(&out) << "ProxyEnable entry not found or found with value=<" << enable
                 << ">. Getting proxy settings.";

  FindProxy(out, config);
  LogInfo(&out) << "Using Proxy Address: <" << out.address << ">";
  LogInfo(&out) << "Using Proxy Port: <" << out.port << ">";
  out.address = Trim(out.address);
}

bool GetInternetSettingsProxy(const ProxySettings& tag) {
  LogInfo(&tag) << "Getting manual proxy configuration from IE settings ...";
  std::uint32_t value = 0;
  brel::WindowsRegistry::GetValueDWord(InternetSetting("ProxyEnable"), value);
  LogInfo(&tag) << "Manual proxy configuration in IE settings is "
                << (value == 1 ? "enabled" : "disabled");
  return value == 1;
}

std::string GetInternetSettingsProxyServer(const ProxySettings& tag) {
  LogDebug(&tag) << "Retrieving Proxy URL ...";
  std::string url;
  brel::WindowsRegistry::GetValueString(InternetSetting("ProxyServer"), url);
  return url;
}

void ParseProxyUrl(ProxySettings& out, const std::string& url) {
  out.address = url;
  if (url.empty()) return;
  LogDebug(&out) << "Proxy server found. Processing url: " << url;

  const std::size_t schemeEnd = url.find("://");
  const bool hasScheme = schemeEnd != kNowhere && schemeEnd > 0;
  if (hasScheme) out.address.erase(0, schemeEnd + 3);

  const std::size_t colon = out.address.find(':');
  if (colon == kNowhere || (colon == 0 && !hasScheme)) return;
  const std::string portText = out.address.substr(colon + 1);
  out.address.resize(colon);

  if (hasScheme) {
    out.port = 0;
    StringToNumber(portText.substr(0, portText.find_first_not_of("0123456789")), &out.port);
  } else if (!StringToNumber(portText, &out.port)) {
    LogDebug(&out) << "Port number in in the wrong format " << url;
  }
}
