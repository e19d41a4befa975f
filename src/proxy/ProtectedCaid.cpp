#include "proxy/ProtectedCaid.h"

#include <memory>

#include "core/Log.h"
#include "core/Secret.h"

static_assert(sizeof vexoCaid::data == brel::LicenseHolder::kBlockSize);

ProtectedCaid::ProtectedCaid(const vexoCaid& caid)
    : type_(caid.type), size_(caid.size), holder_(caid.data, caid.type == 2) {}

PlainCaid ProtectedCaid::GetCaid() const {
  SecretBuffer payload;
  holder_.GetClearText().GetCaidPayload(payload);
  return MakeVexoCaid(payload, size_, type_);
}

void ProtectedCaid::SetLicenseCounters(const brel::Buffer& appPayload) {
  std::optional<LicenseCounters> counters;
  if (appPayload.size() >= sizeof(LicenseCounters)) {
    brel::BufferReader(appPayload).Read(counters.emplace());
  } else {
    LogError(this) << "Not enough data written in app payload. Retrieved " << appPayload.size()
                   << " bytes, while expected at least " << sizeof(LicenseCounters) << " bytes";
  }
  const ScopedLock lock(countersMutex_);
  counters_ = counters;
}

std::optional<ProtectedCaid::LicenseCounters> ProtectedCaid::GetLicenseCounters() const {
  const ScopedLock lock(countersMutex_);
  LogInfo(this) << (counters_ ? "Returing counters for given caid."
                              : "Counter for given caid were not set.");
  return counters_;
}

vexoStatus vexoCaidProtectInternal(const vexoCaid* caid, ProtectedCaid** protectedCaid) {
  LogInfo() << "vexoCaidProtectInternal: called";
  if (!caid) {
    LogError() << "vexoCaidProtectInternal: caid is NULL. Status: STATUS_INVALID_PARAM.";
    return STATUS_INVALID_PARAM;
  }
  LogInfo() << "vexoCaidProtectInternal: caid size=" << caid->size << ", type=" << caid->type
            << ", data=..." << CaidTailForLog(*caid);
  if (!protectedCaid) {
    LogError() << "vexoCaidProtectInternal: protectedCaid is NULL. Status: STATUS_INVALID_PARAM.";
    return STATUS_INVALID_PARAM;
  }
  *protectedCaid = std::make_unique<ProtectedCaid>(*caid).release();
  return STATUS_OK;
}

vexoStatus vexoCaidDestroyInternal(ProtectedCaid* protectedCaid) {
  LogInfo() << "vexoCaidDestroyInternal: called.";
  delete protectedCaid;
  return STATUS_OK;
}

std::int32_t vexoGetAttributeInternal(const ProtectedCaid* protectedCaid, vexoAttribute attribute) {
  constexpr const char* kName = "vexoGetAttributeInternal";

  LogInfo() << "vexoGetAttributeInternal: called.";
  const auto counters = protectedCaid->GetLicenseCounters();
  if (!counters) {
    LogError(kName) << "License counters are not available for given caid. Status: "
                       "LICENSE_COUNTERS_ARE_NOT_AVAILABLE";
    return LICENSE_COUNTERS_ARE_NOT_AVAILABLE;
  }
  if (attribute >= counters->size()) {
    LogError(kName) << "Invalid value of vexoAttribute.";
    return ATTRIBUTE_INVALID_PARAM;
  }
  return static_cast<std::int32_t>((*counters)[attribute]);
}
