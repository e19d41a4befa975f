#include "harness/TempFolder.h"
#include "permitclient/ClientFixture.h"

namespace {

using namespace standin;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Vorda::ov::OVLibException;

const std::string kBusy = FaultResponse("Server", "Server busy");
constexpr const char* kUntrusted =
    "Could not connect to Permit Server. Please verify SSL settings.";

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

class WsClient : public ClientFixture {
 protected:
  WsClient() {
    // OpenSSL's default locations, which the first TLS call of a process reads.
    SetEnvironment("SSL_CERT_FILE", KeyPath("default-file-ca.pem").string());
    SetEnvironment("SSL_CERT_DIR", KeyPath("default-folder").string());
    StartServer();
  }

  // Whether that ends in an exception depends on where gSOAP's parser was cut off.
  void ExpectAFailedTry() {
    pauses.clear();
    try {
      EXPECT_EQ(Request(), "");
    } catch (const OVLibException&) {
    }
    EXPECT_THAT(pauses, ElementsAre(5000));
  }

  int CheckHealth() const { return Vorda::ov::WsClientImpl(settings).healthCheck(); }
};

TEST(GsoapTimeout, IsNegativeMicrosecondsWithADefaultAndACap) {
  using brel::utils::msTimeoutToGsoapTimeout;
  EXPECT_EQ(msTimeoutToGsoapTimeout(1, 0), -1'000);
  EXPECT_EQ(msTimeoutToGsoapTimeout(0, 15'000), -15'000'000);
  EXPECT_EQ(msTimeoutToGsoapTimeout(1'800'001, 1), -1'800'000'000);
  EXPECT_THROW(msTimeoutToGsoapTimeout(-1, 1'800'001), AssertException);
}

TEST_F(WsClient, PostsALiteralPermitRequest) {
  settings.caFile = "no such file, and none needed";
  EXPECT_EQ(Request("a<b"), "answer");
  EXPECT_THAT(
      server->calls().at(0).text,
      AllOf(StartsWith("POST / HTTP/1.1\r\n"),
            HasSubstr("SOAPAction: \"" + kServiceUri + "PermitRequest\"\r\n"),
            HasSubstr(R"(xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/")"),
            HasSubstr("xmlns:ns1=\"" + kServiceUri + "\""),
            HasSubstr(
                "<SOAP-ENV:Body><ns1:PermitRequest><ns1:type>2</ns1:type><ns1:request>a&lt;b"
                "</ns1:request><ns1:version>0</ns1:version></ns1:PermitRequest></SOAP-ENV:Body>")));
  EXPECT_THAT(pauses, IsEmpty());
}

TEST_F(WsClient, DoesNotRetryAnAnswerWithoutAResult) {
  settings.attempts = 3;
  for (const std::string children : {"", R"(<p:PermitRequestResult xsi:nil="true"/>)"}) {
    server->RespondWith(
        {SoapResponse("<p:PermitRequestResponse>" + children + "</p:PermitRequestResponse>")});
    EXPECT_EQ(Request(), "");
    EXPECT_THAT(log.Take(), HasSubstr("permit Request failed: WS call returned NULL"));
  }
  EXPECT_THAT(pauses, IsEmpty());
}

TEST_F(WsClient, OnlyTheLastTryDecides) {
  settings.attempts = 3;
  server->RespondWith({kBusy, kDrop, PermitResponse("at last")});
  EXPECT_EQ(Request(), "at last");
  EXPECT_THAT(pauses, ElementsAre(5000, 5000));

  server->RespondWith({kDrop, kDrop, kBusy});
  EXPECT_EQ(RequestFailure<brel::ServerException>(),
            "Permit Server is busy. Please try again later.");
  EXPECT_THAT(log.Take(), HasSubstr("WS call returned error 2: Refused:Server busy\n"
                                    "Trying to call WS 0 more times\n"));
  EXPECT_EQ(pauses.size(), 5U);

  server->RespondWith({kBusy, kBusy, FaultResponse("Server", "")});
  EXPECT_EQ(Request(), "");
}

TEST_F(WsClient, GivesAnEmptyTextForAnyOtherFailure) {
  for (const std::string& response :
       {FaultResponse("Client", "Server busy"), FaultResponse("Server", "Server broken"),
        FaultResponse("Server", "Server\tbusy"),
        FaultResponse(
            "Server",
            "<p:ServiceFault><p:ErrorMessage>Server busy</p:ErrorMessage></p:ServiceFault>"),
        SoapResponse("", 503), SoapResponse("<p:Unexpected/>")}) {
    server->RespondWith({response});
    EXPECT_EQ(Request(), "") << response;
  }
  EXPECT_EQ(pauses.size(), 6U);

  settings.attempts = 0;
  EXPECT_EQ(Request(), "");
  EXPECT_EQ(CheckHealth(), 1);
  EXPECT_EQ(server->calls().size(), 6U);
}

TEST_F(WsClient, RaisesForADroppedOrStalledConnection) {
  // The TLS handshake must fit into this too.
  settings.recvMs = 2'000;
  for (const char* certificate : {"", "server"}) {
    for (const std::string& response : {kDrop, kStall, PermitResponse("cut").substr(0, 350)}) {
      StartServer({.certificate = certificate});
      server->RespondWith({response});
      EXPECT_EQ(RequestFailure<OVLibException>(),
                "Error connecting Permit Server. Please check RPVK in configuration file.");
    }
  }
}

TEST_F(WsClient, RaisesWhenNobodyListens) {
  settings.port = 1;
  // On Windows gSOAP does not see a refusal, and waits for its time-out.
  settings.connectMs = 200;
  settings.attempts = 2;
  EXPECT_EQ(
      RequestFailure<brel::NetworkException>(),
      "Could not connect to Permit Server. Please verify that URL and port number are proper.");
  EXPECT_THROW(CheckHealth(), brel::NetworkException);
  EXPECT_EQ(pauses.size(), 4U);
}

TEST_F(WsClient, WaitsForAConnectionByTheConnectTimeoutAlone) {
  const Connection listener = Connection::ListenForOne();
  const Connection first = Connection::To(listener.LocalPort());
  settings.port = listener.LocalPort();
  settings.connectMs = 200;
  settings.sendMs = settings.recvMs = 90'000;
  const auto generousLimit = Clock::now() + 60s;
  EXPECT_THROW(Request(), brel::NetworkException);
  EXPECT_LT(Clock::now(), generousLimit);
}

TEST_F(WsClient, NeverTalksToTheHostsStandardStreams) {
  settings.server = "http:///no-host";
  testing::internal::CaptureStdout();
  EXPECT_THROW(Request(), OVLibException);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(WsClient, ChecksHealth) {
  for (const auto& [result, expected] : {std::pair{"0", 0}, {"7", 1}, {"well", 1}}) {
    server->RespondWith({SoapResponse(std::string("<p:HealthCheckResponse><p:HealthCheckResult>") +
                                      result + "</p:HealthCheckResult></p:HealthCheckResponse>")});
    EXPECT_EQ(CheckHealth(), expected) << result;
  }
  EXPECT_THAT(log.Take(), HasSubstr("] Permit Server health check failed. Returned error: 7\n"));
  EXPECT_THAT(
      server->calls().at(0).text,
      AllOf(HasSubstr("SOAPAction: \"" + kServiceUri + "HealthCheck\""),
            HasSubstr("<ns1:HealthCheck><ns1:healthCheckParameter>2</ns1:healthCheckParameter>")));
  for (const std::string& response :
       {kBusy, SoapResponse(""), SoapResponse("<p:HealthCheckResponse/>")}) {
    server->RespondWith({response});
    EXPECT_EQ(CheckHealth(), 1) << response;
  }
}

TEST_F(WsClient, TakesAHostileAnswerForAFailedTry) {
  const auto fault = [](const std::string& content) {
    return SoapResponse(
        "<s:Fault xmlns:long=\"" + std::string(30'000, 'u') + "\">" + content + "</s:Fault>", 500);
  };
  const std::pair<std::string, const char*> cases[] = {
      {fault("<s:Code>" + Repeated("<s:Subcode>", 4'000) + Repeated("</s:Subcode>", 4'000) +
             "</s:Code>"),
       "Error code: 500\n"},
      {fault("<faultcode>" + Repeated("long:a ", 10'000) + "</faultcode>"), "Error code: 20\n"},
      {"HTTP/1.1 503 No\r\nContent-Length: 900000000000000\r\n\r\n.", "Error code: 20\n"},
      {fault(R"(<s:Detail href="#a"/><detail href="#a"/>)"), "Error code: 2\n"},
      {"HTTP/1.1 503 No\r\nOrigin: leftover\r\nContent-Length: 0\r\n\r\n", "Error code: 503\n"}};
  settings.attempts = 2;
  for (const auto& [response, line] : cases) {
    server->RespondWith({response, PermitResponse("answer")});
    EXPECT_EQ(Request(), "answer") << line;
    EXPECT_THAT(log.Take(), HasSubstr(line));
    EXPECT_THAT(server->calls().back().text, Not(HasSubstr("Origin")));
  }
}

TEST_F(WsClient, KeepsAServersTextShortAndOnItsLine) {
  const std::string forged = "a\r\n\t\x7F\xC2\x85[ERR] forged" + std::string(50'000, 'Z');
  for (const std::string& response :
       {FaultResponse("Server", forged),
        SoapResponse("<s:Fault><faultstring>" + forged + "</faultstring></s:Fault>", 500),
        "HTTP/1.1 503 No\r\nContent-Length: 50018\r\n\r\n" + forged}) {
    server->RespondWith({response});
    EXPECT_EQ(Request(), "");
    const std::string text = log.Take();
    const std::size_t start = text.find("WS call returned error ");
    const std::string line = text.substr(start, text.find("\nTrying to call WS") - start);
    ASSERT_LT(line.size(), 1'100U);
    EXPECT_THAT(line, HasSubstr("[ERR] forgedZZZ"));
    EXPECT_THAT(line, testing::Each(AllOf(testing::Ge(' '), testing::Le('~'))));
  }
}

TEST_F(WsClient, StopsReadingAHugeAnswer) {
  const std::string huge(32 << 20, 'Z');
  for (const std::string& response :
       {PermitResponse(huge),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n<" + huge}) {
    StartServer();
    server->RespondWith({response});
    ExpectAFailedTry();
    server->Stop();
    EXPECT_EQ(server->responsesCutShort(), 1);
  }
}

TEST_F(WsClient, GivesUpOnAServerThatAnswersAByteAtATime) {
  settings.sendMs = settings.recvMs = 999;
  StartServer({.pausePerByte = 100ms});
  ExpectAFailedTry();
}

TEST_F(WsClient, GivesUpOnAHandshakeThatNeverEnds) {
  // A client skips this record during a handshake.
  const std::string helloRequest("\x16\3\3\0\4\0\0\0\0", 9);
  const std::string headOfLongRecord("\x16\3\3\x40\0", 5);
  const struct {
    const char* name;
    std::string opening, repeated;
    std::chrono::milliseconds pause;
    const char* proxyHost = "";
  } cases[] = {{"drip", "", helloRequest, 20ms},
               {"flood", "", Repeated(helloRequest, 10'000), 0ms},
               {"one record", headOfLongRecord, "x", 20ms},
               {"proxy", "HTTP/1.1 200 OK\r\n\r\n", helloRequest, 20ms, "127.0.0.1"}};
  settings.sendMs = settings.recvMs = 999;
  for (const auto& peer : cases) {
    const auto generousLimit = Clock::now() + 30s;
    const auto keepSending = [&](Connection& client) {
      std::string ignored;
      if (!client.Receive(ignored) || !client.Send(peer.opening)) return;
      do {
        std::this_thread::sleep_for(peer.pause);
      } while (Clock::now() < generousLimit && client.Send(peer.repeated));
    };
    StartServer({.certificate = "server", .impostor = keepSending});
    settings.proxyHost = peer.proxyHost;
    settings.proxyPort = server->port();
    pauses.clear();
    EXPECT_THROW(Request(), brel::NetworkException) << peer.name;
    EXPECT_LT(Clock::now(), generousLimit) << peer.name;
    EXPECT_THAT(pauses, ElementsAre(5000)) << peer.name;
    server->Stop();
  }
}

TEST_F(WsClient, SurvivesAPeerThatHangsUpWhileItWrites) {
  for (const char* certificate : {"", "server"}) {
    StartServer({.certificate = certificate, .hangsUpUnread = true});
    EXPECT_THROW(Request(std::string(4 << 20, 'A')), OVLibException) << certificate;
  }
#ifndef _WIN32
  struct sigaction action {};
  sigset_t blocked;
  sigaction(SIGPIPE, nullptr, &action);
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
  EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
#endif
}

TEST_F(WsClient, TrustsTheCaFileAndTheDefaultLocations) {
  for (const char* certificate : {"common-name-alone", "with-intermediate", "server",
                                  "default-file-issuer", "default-folder-issuer"}) {
    StartServer({.certificate = certificate});
    EXPECT_EQ(Request(), "answer") << certificate;
  }
  settings.server = "localhost/";
  EXPECT_EQ(Request(), "answer");
}

TEST_F(WsClient, SendsNothingToAServerThatItCannotTrust) {
  for (const char* certificate :
       {"other-issuer", "wrong-host", "look-alike", "expired", "common-name-overruled",
        "with-own-root", "with-expired-intermediate"}) {
    StartServer({.certificate = certificate});
    EXPECT_EQ(RequestFailure<brel::NetworkException>(), kUntrusted) << certificate;
    settings.server = "HTTPS://127.0.0.1";
    EXPECT_EQ(RequestFailure<brel::NetworkException>(), kUntrusted) << certificate;
    server->Stop();
    EXPECT_THAT(server->calls(), IsEmpty()) << certificate;
  }
}

TEST_F(WsClient, TakesTheCaFileAsItIsAtEachCall) {
  const TempFolder folder;
  settings.caFile = folder / "ca.pem";
  StartServer({.certificate = "server"});
  EXPECT_EQ(RequestFailure<brel::ClientSSLException>(), "soap_ssl_client_context failed");

  WriteBytes(settings.caFile, KeyText("other-ca.pem") + KeyText("ca.pem"));
  EXPECT_EQ(Request(), "answer");
  WriteBytes(settings.caFile, "no certificate");
  EXPECT_THROW(Request(), brel::ClientSSLException);
  EXPECT_THAT(pauses, IsEmpty());
  WriteBytes(settings.caFile, KeyText("other-ca.pem"));
  EXPECT_EQ(RequestFailure<brel::NetworkException>(), kUntrusted);
}

}  // namespace
