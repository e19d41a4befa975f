// The stand-in Permit Server as a program. It prints its port, then grants every request over HTTPS
// until its input ends.

#include <iostream>

#include "server/PermitServer.h"

namespace {

using namespace standin;

Answer Grant(const Request& request) {
  // A test that searches its own memory for the session key must be told what it was.
  const bool reveal = request.Data(2) == ToBytes("reveal the session key");
  const std::string reply = reveal ? ToHex(request.sessionKey) : "permit granted";
  return {.body = RecordBytes(3, ToBytes(reply)) + RecordBytes(8, Words({12, 5, 30, 1}))};
}

}  // namespace

int main() {
  PermitServer server({.certificate = "server", .threads = 8, .remembersCalls = false});
  server.OnRequest(Grant);
  std::cout << server.port() << std::endl;
  while (std::cin.ignore()) continue;
}
