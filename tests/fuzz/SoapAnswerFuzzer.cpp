// The input is what the server sends after the request: HTTP head and SOAP envelope.

#include "core/Exception.h"
#include "harness/Fakes.h"
#include "permitclient/WsClientImpl.h"
#include "server/PermitServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static standin::PermitServer server({.remembersCalls = false});
  const FakeSleep noPause([](DWORD) {});

  server.RespondWith({std::string(data, data + size) + '\n'});
  const Vorda::ov::WsClientImpl client({.server = "http://127.0.0.1",
                                        .port = server.port(),
                                        .proxyHost = {},
                                        .caFile = {},
                                        .attempts = size % 8 == 1 ? 2 : 1});
  try {
    if (size % 4 == 0) {
      client.healthCheck();
    } else {
      client.permitRequest(2, 1, "request");
    }
  } catch (const BaseException&) {
    // A refusal is a sound way to end.
  }
  return 0;
}
