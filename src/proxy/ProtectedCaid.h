#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/Mutex.h"
#include "proxy/Caid.h"
#include "proxy/LicenseHolder.h"
#include "vexoProxy.h"

// The identifier handle. Any number of threads may use it at once.
struct ProtectedCaid {
 public:
  using LicenseCounters = std::array<std::uint32_t, 4>;

  explicit ProtectedCaid(const vexoCaid& caid);

  // Raises AssertException when the block does not hold an identifier of the recorded size.
  PlainCaid GetCaid() const;

  // A record that is too short withdraws the earlier counters.
  void SetLicenseCounters(const brel::Buffer& appPayload);
  std::optional<LicenseCounters> GetLicenseCounters() const;

 private:
  std::uint32_t type_;
  std::uint16_t size_;
  brel::LicenseHolder holder_;
  std::optional<LicenseCounters> counters_;
  mutable brel::Mutex countersMutex_;
};

// The workers of the identifier exports.
vexoStatus vexoCaidProtectInternal(const vexoCaid* caid, ProtectedCaid** protectedCaid);
vexoStatus vexoCaidDestroyInternal(ProtectedCaid* protectedCaid);
std::int32_t vexoGetAttributeInternal(const ProtectedCaid* protectedCaid, vexoAttribute attribute);
