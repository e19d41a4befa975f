#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

// Typed reads of text values. A null `allowed` allows everything and a null `def` means that there
// is no default. Whether bounds are inclusive, and what `out` holds after a refusal, is each
// implementation's own rule.
class IConfig {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  virtual ~IConfig() = default;
  virtual bool GetEntriesByPrefix(const std::string& prefix, Entries& out) const = 0;
  virtual bool GetInt(const std::string& key, std::int32_t* out, std::int32_t min, std::int32_t max,
                      const std::int32_t* def) const = 0;
  virtual bool GetUInt(const std::string& key, std::uint32_t* out,
                       const std::list<std::uint32_t>* allowed, const std::uint32_t* def) const = 0;
  virtual bool GetString(const std::string& key, std::string& out,
                         const std::list<std::string>* allowed, const std::string* def) const = 0;
  virtual bool SetString(std::string key, std::string value) = 0;
  virtual bool NotSupported() = 0;
  virtual bool Save() = 0;
  virtual void Load() = 0;
};

template <class T>
bool IsAllowed(const T& value, const std::list<T>* allowed) {
  return !allowed || std::ranges::find(*allowed, value) != allowed->end();
}

template <class T>
bool TakeDefault(T& out, const T* def) {
  if (def) out = *def;
  return def != nullptr;
}
