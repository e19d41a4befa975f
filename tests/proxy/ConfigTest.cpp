#include "proxy/Config.h"

#include <thread>

#include "harness/Installed.h"
#include "harness/Latch.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "proxy/ConfigClient.h"

namespace {

class Config : public testing::Test {
 protected:
  std::string Read(const char* key) const {
    std::string value = "stale";
    const bool found = ConfigProvider(&config).client().GetString(key, value, nullptr, nullptr);
    return found ? value : "missing" + value;
  }

  InstalledModule library;
  vexoUtils::Config config;
};

TEST_F(Config, PrefersTheHandleThenTheFileThenTheDefault) {
  EXPECT_EQ(Read("ProxyFileLogName"), "vexoProxy.log");
  EXPECT_EQ(Read("KovName"), "missing");
  WriteBytes(library.folder / "vexoProxy.conf", "ProxyFileLogName=file\nProxyEnable=no");
  EXPECT_EQ(Read("ProxyFileLogName"), "file");
  EXPECT_EQ(Read("ProxyEnable"), "no");

  config.Set("ProxyFileLogName", "first");
  config.Set("ProxyFileLogName", "second");
  EXPECT_EQ(Read("ProxyFileLogName"), "second");
  config.Set("ProxyFileLogName", nullptr);
  EXPECT_EQ(Read("ProxyFileLogName"), "file");
}

TEST_F(Config, ReadsTheNamedFileOnce) {
  WriteBytes(library.folder / "vexoProxy.conf", "KovName=default file");
  WriteBytes(library.folder / "named.conf", "KovName=named file");
  config.Set("ConfigFilePath", (library.folder / "named.conf").c_str());
  EXPECT_EQ(Read("KovName"), "named file");

  WriteBytes(library.folder / "named.conf", "KovName=edited");
  config.Set("ConfigFilePath", nullptr);
  EXPECT_EQ(Read("KovName"), "named file");
}

TEST_F(Config, ReadsTheFileOnceForAllThreads) {
  constexpr int kThreads = 8;
  WriteBytes(library.folder / "vexoProxy.conf", std::string(100'000, '\n') + "KovName=h");
  LogCapture log;
  Latch start(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      start.ArriveAndWait();
      EXPECT_EQ(Read("KovName"), "h");
    });
  }
  threads.clear();
  EXPECT_EQ(Occurrences(log.Take(), "Starting reading config file"), 1);
}

TEST_F(Config, TakesOnlyKnownKeys) {
  for (const char* key : {"kovname", "ProxyEnable", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(config.Set(key, "v"), STATUS_UNKNOWN_PARAM);
  }
  EXPECT_EQ(config.Set("UseDorvServer", "v"), STATUS_OK);
  EXPECT_FALSE(vexoUtils::ConfigClient(config).SetString("UseDorvServer", "w"));
  EXPECT_EQ(Read("UseDorvServer"), "v");
}

TEST_F(Config, ExcludesItsBoundsButLeavesTheValue) {
  const std::tuple<const char*, bool, std::int32_t> cases[] = {{"1", false, 1},
                                                               {"2x", true, 2},
                                                               {"65534", true, 65534},
                                                               {"65535", false, 65535},
                                                               {"x", false, 0}};
  for (const auto& [text, accepted, left] : cases) {
    config.Set("KovPortNum", text);
    std::int32_t port = 0;
    EXPECT_EQ(config.GetInt("KovPortNum", &port, 1, 65535, nullptr), accepted) << text;
    EXPECT_EQ(port, left) << text;
  }
}

TEST_F(Config, ChecksADefaultAgainstTheListButLeavesIt) {
  const std::list<std::string> texts{"a"};
  const std::string defaultText = "b";
  std::string text;
  EXPECT_FALSE(config.GetString("KovName", text, &texts, &defaultText));
  EXPECT_EQ(text, "b");

  const std::list<std::uint32_t> none;
  const std::uint32_t defaultNumber = 3;
  std::uint32_t number = 0;
  EXPECT_FALSE(config.GetUInt("ProxyPort", &number, &none, &defaultNumber));
  EXPECT_EQ(number, 3U);
}

}  // namespace
