#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/Mutex.h"
#include "support/ConfigMgmt.h"
#include "vexoProxy.h"

namespace vexoUtils {

// A value is the one set here, else the configuration file's, else the built-in default. Any number
// of threads may read, but not during a Set.
//
// Unlike the store's reads, these exclude their bounds, check a default too, and leave a refused
// value in `out`, where callers use it. A malformed file raises.
class Config {
 public:
  virtual ~Config() = default;

  // A null value removes the key. STATUS_UNKNOWN_PARAM for a key that is not a known one.
  virtual vexoStatus Set(const char* key, const char* value);

  virtual bool GetInt(const std::string& key, std::int32_t* out, std::int32_t min, std::int32_t max,
                      const std::int32_t* def) const;
  virtual bool GetUInt(const std::string& key, std::uint32_t* out,
                       const std::list<std::uint32_t>* allowed, const std::uint32_t* def) const;
  // Whatever the result, `*out` is a new string for FreeString.
  virtual bool GetStringPtr(const std::string& key, std::string** out,
                            const std::list<std::string>* allowed, const std::string* def) const;
  virtual bool GetString(const std::string& key, std::string& out,
                         const std::list<std::string>* allowed, const std::string* def) const;
  virtual void FreeString(std::string* text) const;

  bool GetValue(const std::string& key, std::string& out) const;
  static bool IsKnownKey(const std::string& key);

 private:
  template <class Number>
  bool GetNumber(const std::string& key, Number* out, const Number* def) const;

  // Read on first need and then never again. Null while it is missing.
  const ConfigMgmt* File() const;

  std::map<std::string, std::string> values_;
  mutable std::unique_ptr<const ConfigMgmt> file_;
  mutable brel::Mutex fileMutex_;
};

}  // namespace vexoUtils

struct vexoConfig final : vexoUtils::Config {};
