#include "support/WindowsRegistry.h"

#include <new>
#include <optional>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/System.h"
#include "core/Text.h"
#include "support/ResourceLoader.h"

namespace brel {
namespace {

struct ValuePath {
  HKEY root;
  std::string keyPath;
  std::string valueName;
};

std::optional<ValuePath> SplitPath(const std::string& path) {
  const std::size_t rootEnd = path.find('\\');
  if (rootEnd == 0 || rootEnd == std::string::npos) return std::nullopt;

  // Two separators in a row end the key: the second belongs to the value's name.
  const std::size_t keyEnd = std::min(path.find(R"(\\)"), path.rfind('\\'));
  return ValuePath{WindowsRegistry::GetRootKey(path.substr(0, rootEnd)),
                   keyEnd == rootEnd ? "" : path.substr(rootEnd + 1, keyEnd - rootEnd - 1),
                   path.substr(keyEnd + 1)};
}

void LogMalformedPath(const char* logName) {
  constexpr std::uint32_t kMalformedPathStringId = 223;
  LogItem line = LogError(logName);
  try {
    line << ResourceMessage{kMalformedPathStringId, {}};
  } catch (const ResourceMissingException& exception) {
    line << exception.what();
  }
}

OwnedKey OpenKey(const ValuePath& path) {
  const std::wstring keyPath = AnsiToWide(path.keyPath);
  for (const DWORD access : {DWORD{KEY_READ}, DWORD{KEY_READ | KEY_WOW64_64KEY}}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(path.root, keyPath.c_str(), 0, access, &key) == ERROR_SUCCESS) {
      return OwnedKey(key);
    }
  }
  return nullptr;
}

// One value of an open key.
class ValueReader {
 public:
  ValueReader(const char* logName, HKEY key, const ValuePath& path)
      : logName_(logName),
        key_(key),
        name_(AnsiToWide(path.valueName)),
        subject_("Value <" + path.valueName + "> from key <" + path.keyPath + "> ") {}

  // Without `data` it only tells the size.
  std::uint32_t Query(void* data, DWORD& size) const {
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExW(key_, name_.c_str(), nullptr, &type, static_cast<BYTE*>(data), &size);
    if (status != ERROR_SUCCESS) LogDebug(logName_) << subject_ << "not read.";
    return static_cast<std::uint16_t>(status);
  }

  std::uint32_t Succeed(const auto& value) const {
    LogDebug(logName_) << subject_ << "read successfully. Value=<" << value << ">.";
    return ERROR_SUCCESS;
  }

  std::uint32_t FailForMemory() const {
    LogError(logName_) << "Malloc failed! " << subject_ << "not read.";
    return ERROR_MORE_DATA;
  }

 private:
  const char* logName_;
  HKEY key_;
  std::wstring name_;
  std::string subject_;
};

// Finds the value and gives `read` its reader and its size in bytes.
std::uint32_t WithValue(const char* logName, const std::string& pathText, auto read) {
  const std::optional<ValuePath> path = SplitPath(pathText);
  if (!path) {
    LogMalformedPath(logName);
    return ERROR_ACCESS_DENIED;
  }
  const OwnedKey key = OpenKey(*path);
  if (!key) {
    LogDebug(logName) << "Key <" << path->keyPath << "> not found.";
    return ERROR_ACCESS_DENIED;
  }
  const ValueReader reader(logName, key.get(), *path);
  DWORD size = 0;
  if (const std::uint32_t error = reader.Query(nullptr, size)) return error;
  return read(reader, size);
}

}  // namespace

std::uint32_t WindowsRegistry::GetValueString(const std::string& path, std::string& value) {
  const auto read = [&](const ValueReader& reader, DWORD size) {
    std::wstring text;
    try {
      text.resize(size / sizeof(wchar_t) + 1);
    } catch (const std::bad_alloc&) {
      return reader.FailForMemory();
    }
    if (const std::uint32_t error = reader.Query(text.data(), size)) return error;
    text.resize(size / sizeof(wchar_t));
    value = WStringToString(text);
    return reader.Succeed(value);
  };
  return WithValue("brel::WindowsRegistry::GetValueString", path, read);
}

std::uint32_t WindowsRegistry::GetValueDWord(const std::string& path, std::uint32_t& value) {
  const auto read = [&](const ValueReader& reader, DWORD /*size*/) {
    std::uint32_t number = value;
    DWORD room = sizeof number;
    if (const std::uint32_t error = reader.Query(&number, room)) return error;
    value = number;
    return reader.Succeed(static_cast<std::int32_t>(value));
  };
  return WithValue("brel::WindowsRegistry::GetValueDWord", path, read);
}

HKEY WindowsRegistry::GetRootKey(const std::string& rootName) {
  if (rootName == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
  if (rootName == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (rootName == "HKEY_USERS") return HKEY_USERS;
  if (rootName == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  return nullptr;
}

}  // namespace brel
