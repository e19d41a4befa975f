#include "harness/Installed.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "harness/Registry.h"
#include "proxy/ConfigClient.h"
#include "proxy/ConnectionSettings.h"
#include "proxy/ProxySettings.h"

namespace {

class Settings : public testing::Test {
 protected:
  ConfigProvider From(const std::string& file) const {
    WriteBytes(library.folder / "vexoProxy.conf", file);
    return ConfigProvider(nullptr);
  }

  std::string Proxy(const std::string& file) const {
    ProxySettings proxy;
    GetProxySettings(proxy, From(file).client());
    return proxy.address + " " + std::to_string(proxy.port);
  }

  InstalledModule library;
  ConnectionSettings connection;
  LogCapture log;
};

TEST_F(Settings, HaveDefaults) {
  EXPECT_TRUE(
      CheckConfiguration(From("Rpvk=SECRET\nKovName=h\nMessageTimeout=20").client(), connection));
  EXPECT_EQ(connection.rpvk.value, "SECRET");
  EXPECT_EQ(connection.caCertFilePath, library.folder / "cacert.pem");
  EXPECT_EQ(connection.connectTimeout, 20U);
  EXPECT_EQ(connection.connectionAttempts, 3U);
  EXPECT_THAT(log.Take(),
              AllOf(Not(HasSubstr("SECRET")), HasSubstr("] ConnectTimeout=20s\n"),
                    HasSubstr("] KovPortNum configuration key is missing or empty.\n")));
}

TEST_F(Settings, AreAllReadThoughOneIsMissingOrUnreadable) {
  EXPECT_FALSE(CheckConfiguration(
      From("KovName=h\nKovPortNum=65535\nConnectionAttempts=many").client(), connection));
  EXPECT_EQ(connection.kovPortNum, 65535);
  EXPECT_EQ(connection.messageTimeout, 15U);
  EXPECT_EQ(connection.connectionAttempts, 0U);
  EXPECT_THAT(log.Take(), HasSubstr("[ERR] [N/A] Rpvk configuration key is missing.\n"));
}

TEST_F(Settings, NameTheProxyInTheConfiguration) {
  const std::pair<std::string, const char*> cases[] = {
      {"", " 0"},
      {"ProxyServer=proxy\nProxyEnable=no", " 0"},
      {"ProxyServer=proxy\nProxyEnable=No", "proxy 8080"},
      {"ProxyServer=\" proxy \"", "proxy 8080"},
      {"ProxyServer=proxy/", "proxy 8080"},
      {"ProxyServer=proxy//", "proxy 8080"},
      {"ProxyServer=//proxy", "proxy 8080"},
      {"ProxyServer=\"http://proxy/ \"", "proxy 8080"},
      {"ProxyServer=http://proxy:3128/", "proxy:3128 8080"}};
  for (const auto& [file, expected] : cases) {
    EXPECT_EQ(Proxy(file + "\nProxyPort=8080"), expected) << file;
  }
}

TEST_F(Settings, TakeTheInternetSettingsProxyOnlyWhenAskedTo) {
  constexpr const wchar_t* kKey = LR"(Software\Microsoft\Windows\CurrentVersion\Internet Settings)";
  SetRegistryNumber(kKey, L"ProxyEnable", 1);
  const std::pair<const wchar_t*, const char*> cases[] = {{L"", " 0"},
                                                          {L"proxy", "proxy 0"},
                                                          {L"proxy:port", "proxy 0"},
                                                          {L":80", ":80 0"},
                                                          {L"http://proxy", "proxy 0"},
                                                          {L"http://proxy:3128/", "proxy 3128"},
                                                          {L"http=a:1;https=b:2", "http=a 1"},
                                                          {L"proxy:3128", "proxy 3128"}};
  for (const auto& [registry, expected] : cases) {
    SetRegistryText(kKey, L"ProxyServer", registry);
    EXPECT_EQ(Proxy("ProxyServer=\nProxyPort=8080"), expected);
  }
  EXPECT_EQ(Occurrences(log.Take(), "Port number in in the wrong format proxy:port"), 1);

  EXPECT_EQ(Proxy(""), " 0");
  SetRegistryNumber(kKey, L"ProxyEnable", 0);
  EXPECT_EQ(Proxy("ProxyServer="), " 0");
}

}  // namespace
