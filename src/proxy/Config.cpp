#include "proxy/Config.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/ResourceException.h"
#include "core/Text.h"
#include "proxy/ConfigKeys.h"
#include "support/ModuleInfo.h"

namespace vexoUtils {
namespace {

constexpr const char* kConfigFileName = "vexoProxy.conf";

struct KnownKey {
  std::string_view name;
  const char* defaultValue = nullptr;
};

// The licensing client shares this list: keys without a constant are its own, and only stored here.
// ProxyEnable is not among them, so it can come from the file alone.
constexpr std::array kKnownKeys{
    KnownKey{kConfigFilePathKey},
    KnownKey{kKovNameKey},
    KnownKey{kKovPortNumKey},
    KnownKey{kProxyServerKey},
    KnownKey{kProxyPortKey},
    KnownKey{kCaCertFilePathKey},
    KnownKey{"QuivGroupLegacyFilePath", "QuivGroupCertLegacy.cer"},
    KnownKey{"QuivGroupX509FilePath", "QuivGroupCertX509.cer"},
    KnownKey{"QuivGroupParamsFilePath", "quiv_paramcert.dat"},
    KnownKey{kMessageTimeoutKey},
    KnownKey{kConnectTimeoutKey},
    KnownKey{kConnectionAttemptsKey},
    KnownKey{kRpvkKey},
    KnownKey{"Tier4Chipsets", ""},
    KnownKey{"Tier5Chipsets", ""},
    KnownKey{"Tier6Chipsets", ""},
    KnownKey{"Tier7Chipsets", "VC700 VC710"},
    KnownKey{"Tier8Chipsets", ""},
    KnownKey{"KelpmoorChipsets", "VK100"},
    KnownKey{"DunwickChipsets", ""},
    KnownKey{kProxyFileLogNameKey, "vexoProxy.log"},
    KnownKey{"ClientFileLogName", "vexoClient.log"},
    KnownKey{kProxyFileLogLevelKey},
    KnownKey{"ClientFileLogLevel"},
    KnownKey{"UseDorvServer"},
};

const KnownKey* FindKnownKey(std::string_view key) {
  const auto* known = std::ranges::find(kKnownKeys, key, &KnownKey::name);
  return known == kKnownKeys.end() ? nullptr : known;
}

}  // namespace

vexoStatus Config::Set(const char* key, const char* value) {
  if (!key || !IsKnownKey(key)) return STATUS_UNKNOWN_PARAM;
  if (value) {
    values_.insert_or_assign(key, value);
  } else {
    values_.erase(key);
  }
  return STATUS_OK;
}

template <class Number>
bool Config::GetNumber(const std::string& key, Number* out, const Number* def) const {
  std::string text;
  return GetValue(key, text) ? StringToNumber(text, out) : TakeDefault(*out, def);
}

bool Config::GetInt(const std::string& key, std::int32_t* out, std::int32_t min, std::int32_t max,
                    const std::int32_t* def) const {
  return GetNumber(key, out, def) && min < *out && *out < max;
}

bool Config::GetUInt(const std::string& key, std::uint32_t* out,
                     const std::list<std::uint32_t>* allowed, const std::uint32_t* def) const {
  return GetNumber(key, out, def) && IsAllowed(*out, allowed);
}

bool Config::GetStringPtr(const std::string& key, std::string** out,
                          const std::list<std::string>* allowed, const std::string* def) const {
  auto text = std::make_unique<std::string>();
  const bool accepted = GetString(key, *text, allowed, def);
  *out = text.release();
  return accepted;
}

bool Config::GetString(const std::string& key, std::string& out,
                       const std::list<std::string>* allowed, const std::string* def) const {
  return (GetValue(key, out) || TakeDefault(out, def)) && IsAllowed(out, allowed);
}

void Config::FreeString(std::string* text) const { delete text; }

bool Config::GetValue(const std::string& key, std::string& out) const {
  if (const auto value = values_.find(key); value != values_.end()) {
    out = value->second;
    return true;
  }
  if (const ConfigMgmt* file = File(); file && file->Find(key, out)) return true;

  const KnownKey* known = FindKnownKey(key);
  if (!known || !known->defaultValue) return false;
  out = known->defaultValue;
  return true;
}

bool Config::IsKnownKey(const std::string& key) { return FindKnownKey(key) != nullptr; }

const ConfigMgmt* Config::File() const {
  const ScopedLock lock(fileMutex_);
  if (file_) return file_.get();
  try {
    const auto named = values_.find(kConfigFilePathKey);
    file_ = std::make_unique<ConfigMgmt>(
        named != values_.end() ? named->second : ResolveLibraryPath(kConfigFileName));
  } catch (const MissingFileError&) {
    // The file is optional; the next look-up tries it again.
  }
  return file_.get();
}

}  // namespace vexoUtils
