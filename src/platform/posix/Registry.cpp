#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/Internal.h"

// Keys are never deleted, so a handle is simply the key's address.
struct RegistryKey {
  struct Value {
    DWORD type = 0;
    std::vector<BYTE> data;
  };

  std::map<std::wstring, std::unique_ptr<RegistryKey>> children;
  std::map<std::wstring, Value> values;
};

namespace {

std::mutex registryMutex;
RegistryKey classesRoot, currentUser, localMachine, users;

// Names are not case-sensitive.
std::wstring Fold(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

LSTATUS Descend(HKEY key, std::wstring_view path, bool create, HKEY* found) {
  if (!key) return ERROR_INVALID_HANDLE;
  const std::lock_guard lock(registryMutex);
  while (!path.empty()) {
    const std::wstring name = Fold(path.substr(0, path.find(L'\\')));
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (!key->children.contains(name)) {
      if (!create) return ERROR_FILE_NOT_FOUND;
      key->children.emplace(name, std::make_unique<RegistryKey>());
    }
    key = key->children.at(name).get();
  }
  *found = key;
  return ERROR_SUCCESS;
}

}  // namespace

RegistryKey* const HKEY_CLASSES_ROOT = &classesRoot;
RegistryKey* const HKEY_CURRENT_USER = &currentUser;
RegistryKey* const HKEY_LOCAL_MACHINE = &localMachine;
RegistryKey* const HKEY_USERS = &users;

LSTATUS RegCreateKeyW(HKEY parent, const wchar_t* path, HKEY* key) {
  return Descend(parent, path, /*create=*/true, key);
}

LSTATUS RegOpenKeyExW(HKEY parent, const wchar_t* path, DWORD /*options*/, DWORD /*access*/,
                      HKEY* key) {
  return Descend(parent, path, /*create=*/false, key);
}

LSTATUS RegSetValueExW(HKEY key, const wchar_t* name, DWORD /*reserved*/, DWORD type,
                       const BYTE* data, DWORD size) {
  const std::lock_guard lock(registryMutex);
  key->values[Fold(name)] = {type, {data, data + size}};
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, const wchar_t* name, DWORD* /*reserved*/, DWORD* type,
                         BYTE* data, DWORD* size) {
  const std::lock_guard lock(registryMutex);
  const auto entry = key->values.find(Fold(name));
  if (entry == key->values.end()) return ERROR_FILE_NOT_FOUND;

  const RegistryKey::Value& value = entry->second;
  const DWORD room = *size;
  *size = static_cast<DWORD>(value.data.size());
  if (type) *type = value.type;
  if (!data) return ERROR_SUCCESS;
  if (room < *size) return ERROR_MORE_DATA;
  std::ranges::copy(value.data, data);
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY /*key*/) { return ERROR_SUCCESS; }
