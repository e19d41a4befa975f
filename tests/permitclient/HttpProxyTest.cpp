// Runs under server/with-proxy.

#include <cstdlib>

#include "permitclient/ClientFixture.h"

namespace {

class HttpProxy : public ClientFixture {
 protected:
  void SetUp() override {
    const char* port = std::getenv("HTTP_PROXY_PORT");
    ASSERT_NE(port, nullptr) << "run this under tests/server/with-proxy";
    settings.proxyHost = "127.0.0.1";
    settings.proxyPort = static_cast<std::uint32_t>(std::stoul(port));
  }
};

TEST_F(HttpProxy, CarriesHttpAndHttps) {
  for (const char* certificate : {"", "server"}) {
    StartServer({.certificate = certificate});
    EXPECT_EQ(Request(), "answer") << certificate;
    EXPECT_EQ(server->calls().at(0).peer, "127.0.0.2");
  }
}

TEST_F(HttpProxy, DoesNotExcuseTheServerFromVerification) {
  StartServer({.certificate = "wrong-host"});
  EXPECT_THAT(RequestFailure<brel::NetworkException>(), EndsWith("Please verify SSL settings."));
  server->Stop();
  EXPECT_THAT(server->calls(), IsEmpty());
}

}  // namespace
