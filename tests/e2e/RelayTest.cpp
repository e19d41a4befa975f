#include <thread>

#include "e2e/HostFixture.h"
#include "harness/IgnoredLeaks.h"
#include "harness/Latch.h"

namespace {

using namespace standin;

const Bytes kIdentifier = FromHex("D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4");
const Bytes kReply = ToBytes("the firmware's reply");

Answer ReplyWithCounters(const Bytes& counters) {
  return {.body = RecordBytes(3, kReply) + RecordBytes(8, counters)};
}

class Relay : public HostFixture {
 protected:
  Relay() { server.AnswerWith({.body = RecordBytes(3, kReply)}); }

  // Relays with a new handle of `settings`, and checks that a failure leaves the buffer alone.
  vexoStatus Send(MessageBuffer& message, const vexoPayload* payload = nullptr) {
    if (!caid) caid = Protect(MakeCaid(2, 20, kIdentifier));
    const MessageBuffer before = message;
    vexoConfig* config = settings.empty() ? nullptr : Configure(settings);
    const vexoStatus status = library.Message(platform, caid, message.get(), payload, config);
    EXPECT_TRUE(status == STATUS_OK || message == before);
    return status;
  }

  vexoStatus Send(std::uint32_t command = kPermitRequested, const vexoPayload* payload = nullptr) {
    MessageBuffer message(ClientMessage(command));
    return Send(message, payload);
  }

  std::vector<std::int32_t> Counters() const {
    std::vector<std::int32_t> counters;
    for (vexoAttribute i = 0; i <= 4; ++i) counters.push_back(library.GetAttribute(caid, i));
    return counters;
  }

  PermitServer server{{.certificate = "server", .threads = 4}};
  Settings settings = SettingsFor(server.port());
  vexoPlatform platform = PLATFORM_WLX;
  ProtectedCaid* caid = nullptr;
};

TEST_F(Relay, CarriesAMessageThereAndTheReplyBackWithoutLoggingSecrets) {
  settings["Rpvk"] = KeyText("rpvk.key");
  const Bytes sent = ClientMessage(0x104, ToBytes("body"));
  MessageBuffer message(sent, 200);
  ASSERT_EQ(Send(message, Payload("extra").get()), STATUS_OK) << library.Log();
  EXPECT_EQ(message.content(), kReply);

  const Call call = server.calls().at(0);
  EXPECT_EQ(call.Field("type"), "1");
  EXPECT_EQ(call.Open().type, 1U);
  EXPECT_THAT(call.Open().records,
              ElementsAre(Record{9, Words({1}) + kIdentifier}, Record{6, Words({5})},
                          Record{2, ToBytes("extra")}, Record{3, sent}));
  EXPECT_THAT(library.Log(),
              AllOf(HasSubstr("data=...E1E2E3E4\r\n"), Not(HasSubstr("DFE0")),
                    Not(HasSubstr("PRIVATE")), Not(HasSubstr(settings["Rpvk"].substr(100, 20)))));
}

TEST_F(Relay, LogsNoKeyThatStandsUnderTheWrongName) {
  const std::string key = "-----BEGIN X-----SECRET";
  settings["ConnectionAttempts"] = "0";
  settings["KovName"] = settings["ProxyServer"] = settings["ConfigFilePath"] = key;
  // A path that is too long comes back in the text of an exception.
  for (const std::string& path : {key, key + std::string(5'000, 'A')}) {
    settings["CaCertFilePath"] = path;
    EXPECT_NE(Send(), STATUS_OK);
  }
  settings.clear();
  WriteBytes(library.folder / "vexoProxy.conf", "ProxyEnable = " + key);
  EXPECT_EQ(Send(), STATUS_MISSING_CONFIG);
  EXPECT_THAT(library.Log(), AllOf(Not(HasSubstr("SECRET")), HasSubstr("] KovName=\r\n"),
                                   HasSubstr("Relative path: \r\n")));
}

TEST_F(Relay, FindsItsFilesBesideTheLibrary) {
  std::string key = KeyText("rpvk.pub");
  std::erase(key, '\n');
  WriteBytes(library.folder / "cacert.pem", KeyText("ca.pem"));
  WriteBytes(
      library.folder / "vexoProxy.conf",
      "KovName = localhost\nKovPortNum = " + settings["KovPortNum"] + "\nRpvk = \"" + key + "\"");
  settings.clear();
  EXPECT_EQ(Send(), STATUS_OK) << library.Log();
}

TEST_F(Relay, NeedsNoCaFileForHttp) {
  PermitServer plain({});
  plain.AnswerWith({.body = RecordBytes(3, kReply)});
  settings = SettingsFor(plain.port());
  settings.erase("CaCertFilePath");
  EXPECT_EQ(Send(), STATUS_ERROR);
  EXPECT_THAT(library.Log(), HasSubstr("HTTPS protocol is used but CaCertFilePath not exists."));
  settings["KovName"] = "127.0.0.1";
  EXPECT_EQ(Send(), STATUS_NETWORK_ERROR);
  settings["KovName"] = "http://127.0.0.1";
  EXPECT_EQ(Send(), STATUS_OK);
}

TEST_F(Relay, GoesThroughTheConfiguredProxy) {
  PermitServer proxy({});
  proxy.AnswerWith({.body = RecordBytes(3, kReply)});
  settings["KovName"] = "http://127.0.0.1";
  settings["ProxyServer"] = "http://127.0.0.1/";
  settings["ProxyPort"] = std::to_string(proxy.port());
  EXPECT_EQ(Send(), STATUS_OK);
  EXPECT_THAT(proxy.calls().at(0).text,
              StartsWith("POST http://127.0.0.1:" + settings["KovPortNum"]));
}

TEST_F(Relay, SendsEachPlatformsKeyIdAndVersion) {
  const std::pair<std::uint32_t, const char*> expected[] = {{2, "0"}, {3, "0"}, {4, "0"}, {5, "1"},
                                                            {4, "1"}, {6, "1"}, {7, "1"}};
  platform = PLATFORM_MBF;
  for (const auto& [keyId, version] : expected) {
    ASSERT_EQ(Send(), STATUS_OK);
    EXPECT_EQ(server.calls().back().Open().Data(6), Words({keyId})) << platform;
    EXPECT_EQ(server.calls().back().Field("version"), version) << platform;
    ++platform;
  }
  EXPECT_EQ(Send(), STATUS_INVALID_MESSAGE);
}

TEST_F(Relay, KeepsThePayloadOutOfARequestOfType9) {
  ASSERT_EQ(Send(0x210, Payload("extra").get()), STATUS_OK);
  EXPECT_EQ(server.calls().at(0).Open().type, 9U);
  EXPECT_EQ(server.calls().at(0).Open().records.size(), 3U);
}

TEST_F(Relay, SendsEachFormOfIdentifier) {
  const Bytes shortOne(16, 0x77);
  const Bytes marked = Words({0xFFFFFFFF}) + shortOne;
  const std::pair<vexoCaid, Bytes> cases[] = {
      {MakeCaid(0, 20, kIdentifier), Words({0}) + kIdentifier},
      {MakeCaid(1, 16, marked), Words({2}) + shortOne},
      {MakeCaid(2, 20, marked), Words({1}) + marked}};
  for (const auto& [record, sent] : cases) {
    caid = Protect(record);
    ASSERT_EQ(Send(), STATUS_OK);
    EXPECT_EQ(server.calls().back().Open().Data(9), sent);
  }
  for (const vexoCaid& unusable :
       {MakeCaid(0, 20, marked), MakeCaid(1, 16, kIdentifier), MakeCaid(3, 20, kIdentifier),
        MakeCaid(2, 0xFFFF, kIdentifier)}) {
    caid = Protect(unusable);
    EXPECT_EQ(Send(), STATUS_ERROR);
  }
  EXPECT_EQ(server.calls().size(), 3U);
}

TEST_F(Relay, SendsNothingItCannotStandBehind) {
  MessageBuffer overlong(ClientMessage(kPermitRequested));
  ++overlong.get()->length;
  EXPECT_EQ(Send(overlong), STATUS_INVALID_PARAM);
  EXPECT_EQ(Send(0x999), STATUS_INVALID_MESSAGE);
  EXPECT_EQ(Send(kPermitRequested, Payload(std::string(0xFFFF, 'x')).get()), STATUS_ERROR);

  settings["Rpvk"] = "no key";
  EXPECT_EQ(Send(), STATUS_ERROR);
  settings.erase("KovName");
  EXPECT_EQ(Send(), STATUS_MISSING_CONFIG);
  EXPECT_THAT(server.calls(), IsEmpty());
}

TEST_F(Relay, MapsServerStatuses) {
  const struct {
    std::uint32_t sent;
    vexoStatus expected;
    const char* line;
  } cases[] = {
      {1, STATUS_ERROR, "Operation failed due to server error: 1\r"},
      {2, STATUS_CAID_VERIFICATION_FAILED, "CAID verification failed on KOV"},
      {0x90003, STATUS_ERROR, "Operation failed due to WS error: 9 (corresponding vexoError: 8)"},
      {4, STATUS_SERVER_BUSY, "KOV infrastructure is temporary unavailable"},
      {5, STATUS_GROUP_REVOKED, "Quiv group is revoked"},
      {6, STATUS_PRIVATE_KEY_REVOKED, "Quiv private key is revoked"},
      {0x10007, STATUS_SIG_REVOKED, "Quiv sig is revoked"},
      {8, STATUS_INVALID_SCP_VERSION, "Invalid SCP version"},
      {9, STATUS_ERROR, "Operation failed due to server error: 9\r"},
      {0x30000, STATUS_ERROR, "Operation failed due to server error: 196608\r"}};
  for (const auto& [sent, expected, line] : cases) {
    server.AnswerWith({.body = RecordBytes(3, kReply), .status = sent});
    EXPECT_EQ(Send(), expected) << "server status " << sent;
    EXPECT_EQ(Occurrences(library.Log(), line), 1) << line;
  }
  server.AnswerWith({.status = 3});
  EXPECT_EQ(Send(kPermitInstalled), STATUS_PENDING_TRANSACTION);
}

TEST_F(Relay, FailsForAMissingOrMalformedAnswer) {
  server.AnswerWith({.body = RecordBytes(3, kReply), .version = 2});
  EXPECT_EQ(Send(), STATUS_INVALID_SCP_VERSION);
  server.AnswerWith({.body = Words({3, 1000})});
  EXPECT_EQ(Send(), STATUS_ERROR);
  server.RespondWith({PermitResponse("")});
  EXPECT_EQ(Send(), STATUS_NETWORK_ERROR);
}

TEST_F(Relay, ReportsABusyServer) {
  server.RespondWith({FaultResponse("Server", "Server busy")});
  EXPECT_EQ(Send(), STATUS_SERVER_BUSY);
}

TEST_F(Relay, ReportsAServerThatItCannotTrust) {
  settings["CaCertFilePath"] = ToUtf8(KeyPath("other-ca.pem"));
  EXPECT_EQ(Send(), STATUS_NETWORK_ERROR);
  EXPECT_THAT(server.calls(), IsEmpty());
}

TEST_F(Relay, FillsTheBufferExactlyOrChangesNothing) {
  server.AnswerWith({.body = RecordBytes(3, Bytes(100, 7)) + RecordBytes(8, Words({1, 2, 3, 4}))});
  MessageBuffer tooSmall(ClientMessage(kPermitInstalled), 99);
  EXPECT_EQ(Send(tooSmall), STATUS_BUFFER_TOO_SMALL);
  EXPECT_THAT(Counters(), testing::Each(LICENSE_COUNTERS_ARE_NOT_AVAILABLE));

  MessageBuffer exact(ClientMessage(kPermitInstalled), 100);
  EXPECT_EQ(Send(exact), STATUS_OK);
  EXPECT_EQ(exact.content(), Bytes(100, 7));
}

TEST_F(Relay, KeepsTheCountersOfTheLastInstalledPermit) {
  const auto expected = ElementsAre(1, 2, 3, INT32_MIN, ATTRIBUTE_INVALID_PARAM);
  server.AnswerWith(ReplyWithCounters(Words({1, 2, 3, 0x80000000, 5})));
  ASSERT_EQ(Send(kPermitInstalled), STATUS_OK);
  EXPECT_THAT(Counters(), expected);

  server.AnswerWith({.body = RecordBytes(3, kReply)});
  ASSERT_EQ(Send(kPermitInstalled), STATUS_OK);
  server.AnswerWith(ReplyWithCounters(Bytes(15)));
  ASSERT_EQ(Send(kPermitRequested), STATUS_OK);
  EXPECT_THAT(Counters(), expected);

  ASSERT_EQ(Send(kPermitInstalled), STATUS_OK);
  EXPECT_THAT(Counters(), testing::Each(LICENSE_COUNTERS_ARE_NOT_AVAILABLE));
}

TEST_F(Relay, NeverWrapsATimeout) {
  settings["MessageTimeout"] = "4294968";
  settings["ConnectTimeout"] = "-4294967";
  ASSERT_EQ(Send(), STATUS_OK);
  EXPECT_EQ(Occurrences(library.Log(), "too big. Using maximum supported value: 1800000ms."), 2);
  EXPECT_EQ(Occurrences(library.Log(), "was invalid. Using default: 15000ms."), 1);
}

TEST_F(Relay, GivesEachOf64ThreadsItsOwnReply) {
  constexpr std::uint32_t kThreads = 64;
  server.OnRequest([](const Request& request) -> Answer {
    return {.body = RecordBytes(3, request.Data(3) + kReply) + RecordBytes(8, Words({1, 2, 3, 4}))};
  });
  caid = Protect(MakeCaid(2, 20, kIdentifier));
  vexoConfig* config = Configure(settings);
  // Written only now, so that the relays race to read it into the shared handle.
  WriteBytes(library.folder / "vexoProxy.conf", "MessageTimeout = 120");

  Latch start(kThreads);
  std::vector<std::jthread> threads;
  for (std::uint32_t id = 0; id < kThreads; ++id) {
    threads.emplace_back([&, id] {
      const Bytes sent = ClientMessage(kPermitInstalled, Words({id}));
      MessageBuffer message(sent, 200);
      start.ArriveAndWait();
      EXPECT_EQ(library.Message(platform, caid, message.get(), nullptr, config), STATUS_OK);
      EXPECT_EQ(message.content(), sent + kReply);
      EXPECT_EQ(library.GetAttribute(caid, LICENSE_COUNTER_3), 4);
    });
  }
  threads.clear();
  EXPECT_EQ(Occurrences(library.Log(), "Initializing OpenSSL locks. Starting."), 1);
  EXPECT_EQ(Occurrences(library.Log(), "] MessageTimeout=120\r"), 1);
}

TEST_F(Relay, SetsItselfUpOnceUnder64FirstCalls) {
  constexpr int kThreads = 64;
  Latch start(kThreads);
  std::vector<std::jthread> threads;
  for (int id = 0; id < kThreads; ++id) {
    threads.emplace_back([&] {
      const vexoCaid record = MakeCaid(2, 20, kIdentifier);
      vexoConfig* config = nullptr;
      ProtectedCaid* own = nullptr;
      start.ArriveAndWait();
      EXPECT_EQ(library.ConfigPrepare(&config, "KovName", "h"), STATUS_OK);
      EXPECT_EQ(library.CaidProtect(&record, &own), STATUS_OK);
      EXPECT_EQ(library.CaidDestroy(own), STATUS_OK);
      EXPECT_EQ(library.ConfigDestroy(config), STATUS_OK);
    });
  }
  threads.clear();
  EXPECT_EQ(Occurrences(library.Log(), "VexoProxy - Version: "), 1);
  EXPECT_EQ(Occurrences(library.Log(), "vexoConfigPrepareInternal: called with"), kThreads);
}

TEST_F(Relay, WorksAfterTheLibraryIsUnloadedAndLoadedAgain) {
  for (int round = 0; round < 3; ++round) {
    // A thread that has used the library outlives it.
    Latch used(1), unloaded(1);
    const std::jthread survivor([&] {
      {
        const IgnoredLeaks neverFreedServices;
        EXPECT_EQ(Send(), STATUS_OK);
      }
      used.CountDown();
      unloaded.Wait();
    });
    used.Wait();
    DestroyHandles();
    caid = nullptr;
    EXPECT_TRUE(library.Unload());
    unloaded.CountDown();
    library.Load();
  }
  EXPECT_EQ(Occurrences(library.Log(), "VexoProxy - Version: "), 3);
}

#ifdef _WIN32

TEST_F(Relay, TrustsTheCasInTheSystemsSslFolder) {
  SetEnvironment("SSL_CERT_FILE", "");
  SetEnvironment("SSL_CERT_DIR", "");
  // Drive C: is the Wine prefix in the build folder.
  const std::filesystem::path folder = R"(C:\Program Files\Common Files\SSL)";
  std::filesystem::create_directories(folder / "certs");
  WriteBytes(ToUtf8(folder / "cert.pem"), KeyText("default-file-ca.pem"));
  for (const auto& file : std::filesystem::directory_iterator(KeyPath("default-folder"))) {
    WriteBytes(ToUtf8(folder / "certs" / file.path().filename()), ReadBytes(ToUtf8(file)));
  }

  for (const char* certificate : {"default-file-issuer", "default-folder-issuer"}) {
    PermitServer other({.certificate = certificate});
    other.AnswerWith({.body = RecordBytes(3, kReply)});
    settings = SettingsFor(other.port());
    EXPECT_EQ(Send(), STATUS_OK) << certificate;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST_F(Relay, IgnoresAnotherProgramsOpenSslConfiguration) {
  SetEnvironment("OPENSSL_CONF", ToUtf8(KeyPath("fips-only.cnf")));
  EXPECT_EQ(Send(), STATUS_OK);
}

TEST_F(Relay, KeepsNothingForAThreadThatHasEnded) {
  static std::atomic<long> liveBlocks = 0;
  static constexpr auto kCount = [](void* block) {
    if (block) ++liveBlocks;
    return block;
  };
  library.Divert(
      "malloc", +[](std::size_t size) { return kCount(std::malloc(size)); });
  library.Divert(
      "calloc",
      +[](std::size_t count, std::size_t size) { return kCount(std::calloc(count, size)); });
  library.Divert(
      "realloc", +[](void* block, std::size_t size) {
        return block ? std::realloc(block, size) : kCount(std::malloc(size));
      });
  library.Divert(
      "free", +[](void* block) {
        if (block) --liveBlocks;
        std::free(block);
      });
  const auto blocksAfterRelays = [&] {
    for (int i = 0; i < 3; ++i) std::thread([&] { EXPECT_EQ(Send(), STATUS_OK); }).join();
    DestroyHandles();
    caid = nullptr;
    return liveBlocks.load();
  };
  const long warm = blocksAfterRelays();
  ASSERT_GT(warm, 0) << "the count sees nothing";
  EXPECT_EQ(blocksAfterRelays(), warm);
}

#endif

}  // namespace
