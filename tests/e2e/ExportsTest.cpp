/*
 * Calls the library's exported functions as a host would and checks the returned status together
 * with the log. It covers null and stale handles, secrets kept out of the log, and a configuration
 * file that cannot be parsed. Tests for Windows alone follow, on renaming, event log registration
 * and thread-local slots. The library sets itself up on first use, so what a test does before its
 * first call matters.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include "e2e/HostFixture.h"

namespace {

using Exports = HostFixture;

constexpr vexoCaid kCaid{2, 20, {1}};

TEST_F(Exports, ReportTheVersionAndStartTheLogWithIt) {
  const vexoVersion version = library.GetProxyVersion();
  EXPECT_EQ(version.format, 3);
  EXPECT_STREQ(version.text, LIBRARY_VERSION);
  const std::string log = library.Log();
  // The log opens with a line break, so the search starts at 1 to find the end of the first real
  // line and not that break.
  EXPECT_THAT(log.substr(0, log.find('\r', 1)),
              EndsWith("] VexoProxy - Version: " LIBRARY_VERSION));
  EXPECT_THAT(log, EndsWith(" vexoProxy:vexoGetProxyVersion: [INF] [N/A] Starting\r\n"));
}

TEST_F(Exports, RefuseNullPointers) {
  vexoConfig* config = nullptr;
  ProtectedCaid* caid = nullptr;
  MessageBuffer message(ClientMessage(kPermitRequested));
  // Each call has one more valid argument than a call with nothing usable, so each null check is
  // met on its own.
  EXPECT_EQ(library.ConfigPrepare(&config, nullptr, nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.ConfigPrepare(&config, "KovName", nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.ConfigPrepare(nullptr, "KovName", "h"), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.ConfigDestroy(nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.CaidProtect(nullptr, &caid), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.CaidProtect(&kCaid, nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.CaidDestroy(nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.Message(0, nullptr, message.get(), nullptr, nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.Message(0, Protect(kCaid), nullptr, nullptr, nullptr), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.GetAttribute(nullptr, 0), ATTRIBUTE_INVALID_PARAM);
  EXPECT_THAT(
      library.Log(),
      AllOf(HasSubstr("vexoProxy:[ERR] [N/A] vexoConfigPrepare: key is NULL. Status: 3\r\n"),
            HasSubstr(
                "vexoCaidDestroy: [ERR] [N/A] vexoCaidDestroy:  protectedCaid is NULL. Status: 3"),
            HasSubstr("vexoGetAttribute: [ERR] [N/A] ProtectedCaid is NULL. Status: -2\r\n")));
}

TEST_F(Exports, KnowTheirConfigurationHandles) {
  vexoConfig* config = nullptr;
  // Key names are case-sensitive, so this one is unknown. Its value must still stay out of the
  // log, and so must the PEM text given under the misspelt name below.
  EXPECT_EQ(library.ConfigPrepare(&config, "RPVK", "SECRET"), STATUS_UNKNOWN_PARAM);
  EXPECT_EQ(library.ConfigPrepare(&config, "Rpkv", "-----BEGIN X-----SECRET"),
            STATUS_UNKNOWN_PARAM);
  // A refused first key must not leave a handle behind that the host would have to destroy.
  EXPECT_EQ(config, nullptr);
  EXPECT_EQ(library.ConfigPrepare(&config, "Rpvk", "SECRET"), STATUS_OK);
  // For an ordinary unknown key the value is logged, which helps to find a typing error.
  EXPECT_EQ(library.ConfigPrepare(&config, "Unknown", "shown"), STATUS_UNKNOWN_PARAM);
  EXPECT_EQ(library.ConfigDestroy(config), STATUS_OK);

  // The pointer still holds the destroyed handle. The library has to recognise it as no longer its
  // own, and the two functions answer with different statuses.
  EXPECT_EQ(library.ConfigPrepare(&config, "KovName", "h"), STATUS_INVALID_PARAM);
  EXPECT_EQ(library.ConfigDestroy(config), STATUS_ERROR);
  EXPECT_THAT(library.Log(), AllOf(Not(HasSubstr("SECRET")), HasSubstr(", key=Rpvk\r\n"),
                                   HasSubstr(", key=Unknown, value=shown\r\n")));
}

TEST_F(Exports, TakeTheLogsNameFromTheFirstKey) {
  // The log's name has to come with the first key, because the log is opened at that point. The
  // default log then stays empty.
  Configure({{"ProxyFileLogName", library.folder / "named.log"}});
  EXPECT_THAT(ReadBytes(library.folder / "named.log"), HasSubstr("VexoProxy - Version: "));
  EXPECT_EQ(library.Log(), "");
}

TEST_F(Exports, FailButLiveWithAMalformedConfigurationFile) {
  WriteBytes(library.folder / "vexoProxy.conf", "no equals sign");
  vexoConfig* config = nullptr;
  ProtectedCaid* caid = nullptr;
  // The version is still available although the configuration failed, while the calls below give
  // an error.
  EXPECT_STREQ(library.GetProxyVersion().text, LIBRARY_VERSION);
  EXPECT_EQ(library.ConfigPrepare(&config, "KovName", "h"), STATUS_ERROR);
  EXPECT_EQ(config, nullptr);
  EXPECT_EQ(library.CaidProtect(&kCaid, &caid), STATUS_ERROR);
  // The same null arguments give STATUS_INVALID_PARAM in a working library, so the configuration
  // error takes precedence over the argument checks.
  EXPECT_EQ(library.Message(0, nullptr, nullptr, nullptr, nullptr), STATUS_ERROR);
  // The pointer is no handle at all. The call has to give up before it looks at it.
  EXPECT_EQ(library.GetAttribute(reinterpret_cast<ProtectedCaid*>(this), 0), ATTRIBUTE_ERROR);

  // With the file repaired, the next call succeeds without reloading the library, and the earlier
  // failure can be found in the log.
  WriteBytes(library.folder / "vexoProxy.conf", "");
  Protect(kCaid);
  EXPECT_THAT(library.Log(),
              HasSubstr("vexoCaidProtect: [ERR] [N/A] Exception occurred: Check config file. Error "
                        "while parsing line beginning with: no equals sign. Status: 2\r\n"));
}

#ifdef _WIN32

TEST_F(Exports, FailButLiveUnderAnotherFileName) {
  ASSERT_TRUE(library.Unload());
  const std::string renamed = library.folder / "renamed.dll";
  // std::exchange gives the old path to the rename and stores the new one in library.path, which
  // the Load() below then uses.
  std::filesystem::rename(ToPath(std::exchange(library.path, renamed)), ToPath(renamed));
  library.Load();

  vexoConfig* config = nullptr;
  EXPECT_STREQ(library.GetProxyVersion().text, LIBRARY_VERSION);
  EXPECT_EQ(library.ConfigPrepare(&config, "KovName", "h"), STATUS_ERROR);
}

TEST_F(Exports, RegisterTheLibraryAsTheEventSourcesMessageFile) {
  // Names a log file that cannot be opened, since its folder does not exist.
  Configure({{"ProxyFileLogName", "no such folder/log"}});

  constexpr const wchar_t* kKey =
      LR"(SYSTEM\CurrentControlSet\Services\EventLog\Application\vexoProxy)";
  wchar_t file[MAX_PATH] = {};
  // In bytes, as the registry call expects, and not in characters.
  DWORD size = sizeof file;
  RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"EventMessageFile", RRF_RT_ANY, nullptr, file, &size);
  EXPECT_EQ(ToUtf8(file), library.path);

  for (const DWORD id : {0U, 0x40021B5EU, 0xC0021B5EU}) {
    wchar_t text[16] = {};
    // Ignoring inserts returns the stored text itself, so %1 stays visible and can be compared.
    FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                   GetModuleHandleW(file), id, 0, text, 16, nullptr);
    EXPECT_STREQ(text, L"%1\r\n") << id;
  }
  const HMODULE module = GetModuleHandleW(file);
  const HRSRC table = FindResourceExW(module, MAKEINTRESOURCEW(11), MAKEINTRESOURCEW(1), 0);
  ASSERT_NE(table, nullptr);
  // Resource sizes are in bytes, hence the division to get a length in wide characters.
  const std::wstring_view texts(static_cast<wchar_t*>(LockResource(LoadResource(module, table))),
                                SizeofResource(module, table) / sizeof(wchar_t));
  EXPECT_NE(texts.find(L"%1\r\n"), texts.npos);
}

TEST_F(Exports, GiveBackTheirThreadLocalSlotsAtUnload) {
  // Takes slots until Windows has none left, counts them and gives each one back, so measuring
  // leaves the process as it was.
  const auto freeSlots = [] {
    std::vector<DWORD> slots;
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) slots.push_back(slot);
    for (const DWORD slot : slots) TlsFree(slot);
    return slots.size();
  };
  const auto useAndUnload = [&] {
    // An invalid call is enough to make the library run on this thread before it is unloaded.
    EXPECT_EQ(library.Message(0, nullptr, nullptr, nullptr, nullptr), STATUS_INVALID_PARAM);
    library.Unload();
  };
  // The first round takes up whatever the process allocates just once, so that the count below
  // starts from a steady state.
  useAndUnload();
  const std::size_t before = freeSlots();
  library.Load();
  useAndUnload();
  // A slot kept by the second load and unload would make this count smaller than the one before.
  EXPECT_EQ(freeSlots(), before);
}

#endif

}  // namespace
