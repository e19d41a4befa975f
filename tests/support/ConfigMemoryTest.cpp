#include "support/ConfigMemory.h"

#include "core/Exception.h"
#include "harness/Matchers.h"

namespace {

using testing::Pair;

TEST(ConfigMemory, IncludesItsBoundsAndWritesOnlyOnSuccess) {
  ConfigMemory store;
  const std::int32_t def = 9;
  const std::pair<const char*, std::int32_t> cases[] = {{"0", 0}, {" 3x", 3}, {"4", -1}, {"x", -1}};
  for (const auto& [text, expected] : cases) {
    store.SetString("n", text);
    std::int32_t out = -1;
    EXPECT_EQ(store.GetInt("n", &out, 0, 3, &def), expected != -1) << text;
    EXPECT_EQ(out, expected) << text;
  }
  std::int32_t out = -1;
  EXPECT_FALSE(store.GetInt("N", &out, 0, 3, nullptr));
  EXPECT_TRUE(store.GetInt("N", &out, 0, 3, &def));
  EXPECT_EQ(out, 9);
}

TEST(ConfigMemory, ChecksValuesButNotDefaultsAgainstTheList) {
  ConfigMemory store;
  store.SetString("k", "-1");
  const std::list<std::string> texts{"a"};
  const std::string def = "unlisted";
  std::string text = "before";
  EXPECT_FALSE(store.GetString("k", text, &texts, &def));
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(store.GetString("missing", text, &texts, &def));
  EXPECT_EQ(text, def);

  const std::list<std::uint32_t> none, numbers{0xFFFFFFFF};
  std::uint32_t number = 0;
  EXPECT_FALSE(store.GetUInt("k", &number, &none, nullptr));
  EXPECT_TRUE(store.GetUInt("k", &number, &numbers, nullptr));
  EXPECT_EQ(number, 0xFFFFFFFF);
}

TEST(ConfigMemory, ListsEntriesByPrefixInKeyOrder) {
  ConfigMemory store;
  for (const char* key : {"ProxyServer", "KovName", "ProxyPort"}) store.SetString(key, "v");
  IConfig::Entries entries{{"stale", ""}};
  EXPECT_TRUE(store.GetEntriesByPrefix("Proxy", entries));
  EXPECT_THAT(entries, ElementsAre(Pair("ProxyPort", "v"), Pair("ProxyServer", "v")));
  EXPECT_FALSE(store.GetEntriesByPrefix("proxy", entries));
}

TEST(ConfigMemory, CannotBeSavedOrLoaded) {
  ConfigMemory store;
  EXPECT_EQ(Raised<Exception>([&] { store.Load(); }), "support/ConfigMemory:80:Not supported.");
  EXPECT_EQ(Raised<Exception>([&] { store.Save(); }), "support/ConfigMemory:88:Not supported.");
  EXPECT_EQ(Raised<Exception>([&] { store.NotSupported(); }),
            "support/ConfigMemory:96:Not supported.");
}

}  // namespace
