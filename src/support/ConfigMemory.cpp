#include "support/ConfigMemory.h"

#include "core/Exception.h"
#include "core/Text.h"

namespace {

[[noreturn]] void RaiseUnsupported(int line) {
  throw Exception(FailureLocation("support/ConfigMemory", line)) << "Not supported.";
}

template <class Number>
bool ReadNumber(const ConfigMemory& store, const std::string& key, Number* out, const Number* def,
                auto accepts) {
  std::string text;
  if (!store.Find(key, text)) return TakeDefault(*out, def);
  Number number = 0;
  if (!StringToNumber(text, &number) || !accepts(number)) return false;
  *out = number;
  return true;
}

}  // namespace

bool ConfigMemory::GetEntriesByPrefix(const std::string& prefix, Entries& out) const {
  out.clear();
  for (const auto& entry : entries_) {
    if (entry.first.starts_with(prefix)) out.emplace_back(entry);
  }
  return !out.empty();
}

bool ConfigMemory::GetInt(const std::string& key, std::int32_t* out, std::int32_t min,
                          std::int32_t max, const std::int32_t* def) const {
  return ReadNumber(*this, key, out, def, [&](std::int32_t n) { return min <= n && n <= max; });
}

bool ConfigMemory::GetUInt(const std::string& key, std::uint32_t* out,
                           const std::list<std::uint32_t>* allowed,
                           const std::uint32_t* def) const {
  return ReadNumber(*this, key, out, def, [&](std::uint32_t n) { return IsAllowed(n, allowed); });
}

bool ConfigMemory::GetString(const std::string& key, std::string& out,
                             const std::list<std::string>* allowed, const std::string* def) const {
  std::string value;
  if (!Find(key, value)) return TakeDefault(out, def);
  if (!IsAllowed(value, allowed)) return false;
  out = std::move(value);
  return true;
}

bool ConfigMemory::SetString(std::string key, std::string value) {
  try {
    entries_.insert_or_assign(std::move(key), std::move(value));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ConfigMemory::NotSupported() { RaiseUnsupported(96); }

bool ConfigMemory::Save() { RaiseUnsupported(88); }

void ConfigMemory::Load() { RaiseUnsupported(80); }

bool ConfigMemory::Find(const std::string& key, std::string& value) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return false;
  value = entry->second;
  return true;
}
