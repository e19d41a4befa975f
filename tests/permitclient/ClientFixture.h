#pragma once

#include <string>
#include <vector>

#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "permitclient/Exceptions.h"
#include "permitclient/WsClientImpl.h"
#include "server/PermitServer.h"

// A client of the stand-in server whose pauses are counted instead of waited for.
class ClientFixture : public testing::Test {
 protected:
  void StartServer(const standin::PermitServer::Options& options = {}) {
    server.emplace(options);
    server->RespondWith({standin::PermitResponse("answer")});
    settings.server = options.certificate.empty() ? "http://127.0.0.1" : "https://127.0.0.1";
    settings.port = server->port();
  }

  std::string Request(const std::string& text = "request") const {
    return Vorda::ov::WsClientImpl(settings).permitRequest(2, 0, text);
  }

  template <class Kind>
  std::string RequestFailure() const {
    return Raised<Kind>([this] { Request(); });
  }

  std::optional<standin::PermitServer> server;
  Vorda::ov::WsClientSettings settings{
      .server = {}, .proxyHost = {}, .caFile = standin::KeyPath("ca.pem").string(), .attempts = 1};
  LogCapture log;
  std::vector<DWORD> pauses;
  FakeSleep sleep{[this](DWORD ms) {
    // OpenSSL yields this way on Windows.
    if (ms > 0) pauses.push_back(ms);
  }};
};
