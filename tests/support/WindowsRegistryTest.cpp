#include "support/WindowsRegistry.h"

#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "harness/Registry.h"

namespace {

using brel::WindowsRegistry;

constexpr const wchar_t* kKey = LR"(Software\vexoProxy tests)";
const std::string kPath = R"(HKEY_CURRENT_USER\Software\vexoProxy tests\)";

TEST(WindowsRegistry, ReadsStrings) {
  SetRegistryText(kKey, L"Text", L"host:80");
  SetRegistryText(kKey, LR"(\odd\name)", L"odd");
  SetRegistryText(L"", L"vexoProxy test", L"at the root");
  SetRegistryValue(kKey, L"Unended", REG_DWORD, L"abcd", 3 * sizeof(wchar_t));

  const std::pair<std::string, const char*> cases[] = {
      {kPath + "Text", "host:80"},
      {kPath + R"(\odd\name)", "odd"},
      {R"(HKEY_CURRENT_USER\vexoProxy test)", "at the root"},
      {kPath + "Unended", "abc"}};
  for (const auto& [path, expected] : cases) {
    std::string value;
    EXPECT_EQ(WindowsRegistry::GetValueString(path, value), 0U) << path;
    EXPECT_EQ(value, expected);
  }
}

TEST(WindowsRegistry, ReadsANumberOrLeavesTheCallersAlone) {
  SetRegistryNumber(kKey, L"Number", 0xFFFFFFFF);
  SetRegistryText(kKey, L"Long", L"too long");
  const FakeLoadLibraryExW noResources([](auto...) { return nullptr; });

  const struct {
    std::string path;
    std::uint32_t result;
    const char* line;
  } cases[] = {
      {kPath + "Number", 0, "tests> read successfully. Value=<-1>."},
      {kPath + "Missing", 2, R"(Value <Missing> from key <Software\vexoProxy tests> not read.)"},
      {kPath + "Long", 234, "> not read."},
      {kPath + R"(No key\v)", 5, R"([DBG] [N/A] Key <Software\vexoProxy tests\No key> not found.)"},
      {R"(hkey_current_user\Software\v)", 5, "Key <Software> not found."},
      {"no separator", 5, "brel::WindowsRegistry::GetValueDWord: [ERR] [N/A] "},
      {R"(\leading)", 5, "brel::WindowsRegistry::GetValueDWord: [ERR] [N/A] "},
  };
  LogCapture log;
  for (const auto& [path, result, line] : cases) {
    std::uint32_t value = 7;
    EXPECT_EQ(WindowsRegistry::GetValueDWord(path, value), result) << path;
    EXPECT_EQ(value, result == 0 ? 0xFFFFFFFF : 7) << path;
    EXPECT_THAT(log.Take(), HasSubstr(line));
  }
}

}  // namespace
