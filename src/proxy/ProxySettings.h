#pragma once

#include <cstdint>
#include <string>

#include "support/IConfig.h"

// The HTTP proxy of a relay. Log lines about it carry its address.
struct ProxySettings {
  bool flag = false;    // whether the rest has been worked out
  std::string address;  // empty for no proxy
  std::uint32_t port = 0;
};

// From the configuration; from the user's Internet settings when ProxyServer is there but empty.
void GetProxySettings(ProxySettings& out, const IConfig& config);

// Whether the Internet settings have a manual proxy switched on, and its text.
bool GetInternetSettingsProxy(const ProxySettings& tag);
std::string GetInternetSettingsProxyServer(const ProxySettings& tag);

// Takes "host", "host:port", and both behind a scheme. A per-protocol list is not split.
void ParseProxyUrl(ProxySettings& out, const std::string& url);
