#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstdlib>

#include "platform/posix/Internal.h"

struct ModuleTag {
  std::array<char, PATH_MAX> path{};  // empty when unknown
};

namespace {

ModuleTag Locate() noexcept {
  Dl_info info{};
  void* map = nullptr;
  ModuleTag module;
  if (!dladdr1(reinterpret_cast<void*>(&Locate), &info, &map, RTLD_DL_LINKMAP)) return {};
  const char* name = static_cast<link_map*>(map)->l_name;
  return realpath(*name ? name : "/proc/self/exe", module.path.data()) ? module : ModuleTag{};
}

// Found at load: the name may be relative, and the host may change its directory later.
ModuleTag thisModule = Locate();

}  // namespace

HMODULE GetModuleHandleW(const wchar_t* name) {
  const bool known = std::wstring_view(name) == L"vexoProxy.dll";
  return known ? &thisModule : posix::Fail<HMODULE>(ERROR_MOD_NOT_FOUND);
}

BOOL GetModuleHandleExW(DWORD /*flags*/, const wchar_t* /*address*/, HMODULE* module) {
  *module = &thisModule;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* path, DWORD room) {
  if (!module || !module->path.front()) return posix::Fail<DWORD>(ERROR_MOD_NOT_FOUND);
  const std::wstring whole = posix::Widen(module->path.data());
  path[whole.copy(path, room - 1)] = L'\0';
  if (whole.size() >= room) return posix::Fail(ERROR_INSUFFICIENT_BUFFER, room);
  return static_cast<DWORD>(whole.size());
}

HMODULE LoadLibraryExW(const wchar_t* /*name*/, HANDLE /*file*/, DWORD /*flags*/) {
  return posix::Fail<HMODULE>(ERROR_MOD_NOT_FOUND);
}

int LoadStringW(HMODULE /*module*/, UINT /*id*/, wchar_t* /*buffer*/, int /*room*/) {
  return posix::Fail(ERROR_FILE_NOT_FOUND);
}

LANGID GetUserDefaultLangID() {
  constexpr LANGID kEnglishUnitedStates = 0x0409;
  return kEnglishUnitedStates;
}
