#include "support/FileSystem.h"

#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "harness/TempFolder.h"
#include "support/ModuleInfo.h"
#include "support/SysException.h"

namespace {

// A root as each system writes it.
const std::wstring kRoot = std::filesystem::absolute("/").wstring();

// Pretends that the library was loaded from `path`.
struct LoadedFrom {
  std::wstring path;
  FakeGetModuleHandleW handle{[this](auto) { return reinterpret_cast<HMODULE>(this); }};
  FakeGetModuleFileNameW name{[this](HMODULE, wchar_t* out, DWORD room) {
    out[path.copy(out, room - 1)] = L'\0';
    return std::min(static_cast<DWORD>(path.size()), room);
  }};
};

TEST(ModuleInfo, ResolvesPathsAgainstTheLibrarysFolder) {
  const LoadedFrom library{kRoot + L"vexoProxy.dll"};
  brel::ModuleInfo module;
  ASSERT_TRUE(module.InitializeModuleInfo());
  EXPECT_EQ(module.GetAbsolutePath(L"a.conf"), kRoot + L"a.conf");
  EXPECT_EQ(module.GetAbsolutePath(kRoot + L"b.pem"), kRoot + L"b.pem");
}

TEST(ModuleInfo, RaisesUntilAnInitialisationHasSucceeded) {
  LogCapture log;
  brel::ModuleInfo module;
  {
    const FakeGetModuleHandleW renamed(Failing(ERROR_MOD_NOT_FOUND, nullptr));
    EXPECT_FALSE(module.InitializeModuleInfo());
  }
  EXPECT_THAT(log.Take(), HasSubstr("ErrorReason=Unable to get handle to module. Error: 126:"));
  EXPECT_EQ(Raised<SysException>([&] { module.GetAbsolutePath(L"a.conf"); }),
            "Unable to get absolute path. Relative path: a.conf");

  const LoadedFrom library{kRoot + L"vexoProxy.dll"};
  EXPECT_TRUE(module.InitializeModuleInfo());
}

TEST(FileSystem, ALongPathComesBackWholeOrNotAtAll) {
  const std::wstring deep = kRoot + std::wstring(MAX_PATH, L'd') + kRoot.back();
  const LoadedFrom library{deep + L"vexoProxy.dll"};
  EXPECT_EQ(GetModuleDirectory(L"vexoProxy.dll"), deep);

  const std::wstring half(MAX_PATH / 2, L'h');
  EXPECT_THROW(JoinPath(deep, L"a"), SysException);
  EXPECT_THROW(JoinPath(kRoot, deep), SysException);
  EXPECT_THROW(JoinPath(kRoot + half, half), SysException);
}

TEST(FileSystem, CreatingADirectorySucceedsWheneverItExistsAfterwards) {
  const TempFolder folder;
  const auto create = [&](const std::string& name) {
    return CreateDirectoryRecursive(Utf8ToWide(folder.path() + name));
  };
  EXPECT_TRUE(create("/a\\b/c"));
  EXPECT_TRUE(FileExists(Utf8ToWide(folder / "a/b/c")));
  EXPECT_TRUE(create("/trailing/"));

  WriteBytes(folder / "file", "");
  EXPECT_FALSE(create("/file"));
  EXPECT_FALSE(create("/file/below"));
  EXPECT_FALSE(FileExists(Utf8ToWide(folder / "file/below")));

  const FakeCreateDirectoryW overtaken([](const wchar_t* path, auto security) {
    FakeCreateDirectoryW::Real(path, security);
    return FakeCreateDirectoryW::Real(path, security);
  });
  EXPECT_TRUE(create("/raced/too"));
}

TEST(SysException, AppendsTheSystemsTextWithEachCall) {
  SysException bare("", ERROR_MOD_NOT_FOUND);
  const std::string systemText = bare.What();
  EXPECT_THAT(systemText, EndsWith(".\r\n"));

  SysException exception = SysException("", ERROR_MOD_NOT_FOUND) << "Failed " << 126;
  EXPECT_EQ(exception.What(), "Failed 126:" + systemText);
  EXPECT_EQ(exception.WhatCStr(), "Failed 126:" + systemText + ":" + systemText);
}

}  // namespace
