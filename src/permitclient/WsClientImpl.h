#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Log.h"
#include "permitclient/IWsClient.h"

namespace ovsoap {
class GuardedProxy;
}

namespace brel::utils {

// gSOAP's form of a time-out: negative microseconds, of at most 30 minutes.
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

// Each try has its own SOAP context and connection, and a pause follows every failed one. Only the
// last try decides how a call fails.
class WsClientImpl final : public IWsClient {
 public:
  explicit WsClientImpl(WsClientSettings settings);
  ~WsClientImpl() override;

  std::string permitRequest(int type, int version, const std::string& request) const override;
  int healthCheck() const override;

 private:
  using Proxy = ovsoap::GuardedProxy;
  // Returns gSOAP's result.
  using Exchange = std::function<int(Proxy&)>;

  struct Operation {
    const char* logName;
    LogLevel timeoutsLevel;
    const char* title;
  };

  // In gSOAP's form.
  struct Timeouts {
    int connect, send, recv, accept;
  };

  // How a try ended.
  struct Outcome {
    bool answered = false;
    int error = 0;
    int socketError = 0;
    std::string faultDetail;
  };

  // Repeats the exchange until it succeeds. Raises when the last try failed in transport.
  Outcome Call(const Operation& operation, const Exchange& exchange) const;
  Outcome Try(const Operation& operation, const Timeouts& timeouts, const Exchange& exchange) const;
  Timeouts ConvertTimeouts(const Operation& operation) const;
  void Configure(Proxy& proxy, const Timeouts& timeouts) const;

  WsClientSettings settings_;
  std::string endpoint_;
};

}  // namespace Vorda::ov
