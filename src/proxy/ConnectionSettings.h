#pragma once

#include <cstdint>
#include <string>

#include "core/Secret.h"
#include "support/IConfig.h"

// A number that cannot be read stays 0. Time-outs are in seconds.
struct ConnectionSettings {
  SecretString rpvk;
  std::string kovName;
  std::int32_t kovPortNum = 0;
  // These two are only logged: ProxySettings decides the proxy.
  std::string proxyServer;
  std::uint32_t proxyPort = 0;
  std::string caCertFilePath;  // absolute
  std::uint32_t messageTimeout = 0;
  std::uint32_t connectTimeout = 0;
  std::uint32_t connectionAttempts = 0;
};

// Reads and logs every key. False only when Rpvk or KovName is missing.
bool CheckConfiguration(const IConfig& config, ConnectionSettings& out);
