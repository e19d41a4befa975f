#include "support/ResourceLoader.h"

#include <array>
#include <filesystem>

#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "support/SysException.h"
#include "support/WindowsRegistry.h"

namespace {

std::wstring Load(ResourceLoader& loader, std::uint32_t id) {
  std::array<wchar_t, ResourceLoader::kBufferSize> buffer{};
  loader.LoadString(id, buffer.data());
  return buffer.data();
}

TEST(ResourceLoader, TriesEachLibraryOfTheUsersLanguageOnceThenEnglish) {
  const std::pair<LANGID, std::wstring> cases[] = {
      {0x080A, L"es-MX.dll BREL_es-MX.dll es-ES.dll BREL_es-ES.dll "},
      {0x2C0A, L"es-ES.dll BREL_es-ES.dll es-MX.dll BREL_es-MX.dll "},
      {0x0816, L"pt-BR.dll BREL_pt-BR.dll "},
      {0x0C07, L"de-DE.dll BREL_de-DE.dll "},
      {0x0415, L"pl-PL.dll BREL_pl-PL.dll "},
      {0x040C, L""}};
  for (const auto& [id, libraries] : cases) {
    std::wstring tried;
    const FakeGetUserDefaultLangID user([language = id] { return language; });
    const FakeLoadLibraryExW missing([&](const wchar_t* name, auto...) {
      (tried += name) += L' ';
      return nullptr;
    });
    ResourceLoader loader;
    EXPECT_THAT(Raised<ResourceMissingException>([&] { Load(loader, 9); }),
                EndsWith("Following string resource id could not be found: 9."));
    EXPECT_THROW(Load(loader, 9), ResourceMissingException);
    EXPECT_EQ(tried, libraries + L"en-US.dll BREL_en-US.dll ");
  }
}

TEST(ResourceLoader, HasNoFileNameForAnUnknownLanguage) {
  EXPECT_EQ(Raised<ResourceMissingException>([] { GetLibraryFileName(L"", Language{6}); }),
            "Could not find language mapping for languageID=6");
}

#ifdef _WIN32

// Lets the system's search find the libraries made from strings/.
class ResourceLibraries : public testing::Test {
 protected:
  ResourceLibraries() { std::filesystem::current_path(STRING_LIBRARIES); }
  ~ResourceLibraries() override { std::filesystem::current_path(before); }

  std::filesystem::path before = std::filesystem::current_path();
  FakeGetUserDefaultLangID mexican{[] { return LANGID{0x080A}; }};
  LogCapture log;
};

TEST_F(ResourceLibraries, FallBackOnARelativeThenOnEnglish) {
  ResourceLoader loader;
  EXPECT_EQ(Load(loader, 1), L"uno %s");
  EXPECT_EQ(Load(loader, 223), L"Malformed registry path");
}

TEST_F(ResourceLibraries, GiveLogMessagesInEnglish) {
  for (const std::vector<std::wstring>& parameters :
       {std::vector<std::wstring>{L"a"}, {L"<%s>", L"b", L"c", L"spare"}}) {
    LogItem line(LogLevel::Info);
    line << ResourceMessage{1, parameters};
  }
  EXPECT_EQ(log.Take(), "one a, two %s\none <b>, two c\n");

  std::string value;
  brel::WindowsRegistry::GetValueString("no separator", value);
  EXPECT_THAT(log.Take(), EndsWith("[ERR] [N/A] Malformed registry path\n"));
}

TEST_F(ResourceLibraries, DescribeAnErrorThatTheSystemCannot) {
  EXPECT_EQ(SysException("", 0x2BADC0DE).What(), "Error desconocido 0x2badc0de");
}

#endif

}  // namespace
