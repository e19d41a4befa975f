#pragma once

#include <string>

enum class UrlProtocol { Http = 0, Https = 1, Other = 2, None = 3 };

enum class UrlFault {
  None = 0,
  Empty = 1,
  NoProtocol = 2,
  UnknownProtocol = 3,
  NoHost = 5,
  InvalidHost = 6,
  NoPort = 8,
  InvalidPort = 9,
  InvalidPath = 10,
};

// Letter case matters: "HTTP://" is another protocol.
UrlProtocol GetUrlProtocol(const std::string& url);

// Logs and returns the first fault. The query is not looked at.
UrlFault ValidateUrl(const std::string& url);

std::string PrependDefaultProtocol(const std::string& url);

// The configured server address as the base of an endpoint: with a protocol, without trailing
// slashes. Any other fault is only logged.
std::string PrepareServerUrl(const std::string& url);
