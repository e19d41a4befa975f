#pragma once

#include "support/ConfigMgmt.h"

// The keys that the library reads, beside kRpvkKey. docs/configuration.md explains them.

inline constexpr const char* kConfigFilePathKey = "ConfigFilePath";
inline constexpr const char* kKovNameKey = "KovName";
inline constexpr const char* kKovPortNumKey = "KovPortNum";
inline constexpr const char* kProxyEnableKey = "ProxyEnable";
inline constexpr const char* kProxyServerKey = "ProxyServer";
inline constexpr const char* kProxyPortKey = "ProxyPort";
inline constexpr const char* kCaCertFilePathKey = "CaCertFilePath";
inline constexpr const char* kMessageTimeoutKey = "MessageTimeout";
inline constexpr const char* kConnectTimeoutKey = "ConnectTimeout";
inline constexpr const char* kConnectionAttemptsKey = "ConnectionAttempts";
inline constexpr const char* kProxyFileLogNameKey = "ProxyFileLogName";
inline constexpr const char* kProxyFileLogLevelKey = "ProxyFileLogLevel";

// The bounds of a port, both excluded.
inline constexpr int kPortLowerBound = 1;
inline constexpr int kPortUpperBound = 65535;
