#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Log.h"
#include "permitclient/IWsClient.h"

namespace ovsoap {
class PsServiceSoapProxy;
}

namespace brel::utils {

// The runtime's form of a time-out: negative microseconds, of at most 30 minutes.
int msTimeoutToGsoapTimeout(int ms, int defaultMs);

}  // namespace brel::utils

namespace Vorda::ov {

struct WsClientSettings {
  std::string server;  // a host with or without a protocol; the port is appended to it
  std::uint32_t port = 0;
  std::string proxyHost;  // empty for no proxy
  std::uint32_t proxyPort = 0;
  std::string caFile;  // empty for "cacert.pem" in the current folder
  std::int32_t connectMs = 0;
  std::int32_t sendMs = 0;
  std::int32_t recvMs = 0;
  std::int32_t attempts = 0;
};

// Each call has its own SOAP context and connections, and pauses after every failed try. Only the
// last try decides how a call fails.
class WsClientImpl final : public IWsClient {
 public:
  explicit WsClientImpl(WsClientSettings settings);
  ~WsClientImpl() override;

  std::string permitRequest(int type, int version, const std::string& request) const override;
  int healthCheck() const override;

 private:
  using Proxy = ovsoap::PsServiceSoapProxy;

  struct Operation {
    const char* logName;
    LogLevel timeoutsLevel;
    const char* title;
  };

  // How the last try ended.
  struct Outcome {
    bool answered = false;
    int error = 0;
    int socketError = 0;
    std::string faultDetail;
  };

  // Repeats `attempt`, which returns the runtime's result, until it succeeds. Raises when the last
  // try failed in transport.
  Outcome Call(const Operation& operation, const std::function<int(Proxy&)>& attempt) const;
  void Configure(Proxy& proxy, const Operation& operation) const;
  Outcome DescribeFailure(Proxy& proxy, const Operation& operation, int error) const;

  WsClientSettings settings_;
  std::string endpoint_;
};

}  // namespace Vorda::ov
