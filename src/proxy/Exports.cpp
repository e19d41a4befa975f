#include "core/Log.h"
#include "crypto/OpenSsl.h"
#include "permitclient/TrustStore.h"
#include "platform/Unloading.h"
#include "proxy/BuildSettings.h"
#include "proxy/ConfigHandles.h"
#include "proxy/LogManager.h"
#include "proxy/ProcessLocks.h"
#include "proxy/ProtectedCaid.h"
#include "proxy/Relay.h"
#include "proxy/StartUp.h"
#include "support/ResourceLoader.h"
#include "vexoProxy.h"

namespace {

// How one export words its failures. No exception gets past it, and after the library's teardown it
// touches nothing, not even the log.
template <class Result>
struct Frame {
  const char* logName = nullptr;
  const char* prefix = "";
  const char* unknownFailure = "Unknown exception occurred. Status: 2";
  Result failure = STATUS_ERROR;

  Result Run(auto work) const noexcept {
    return !LibraryIsTornDown() && StartUp() ? Guard(work) : failure;
  }

  // For work that needs OpenSSL, whose locks a killed thread may hold, or the system's data
  // protection, whose DLLs an ending process takes down before ours.
  Result RunUnlessEnding(auto work) const noexcept {
    return ProcessIsEnding() ? failure : Run(work);
  }

  Result Refuse(const char* reason, Result status = STATUS_INVALID_PARAM) const noexcept {
    if (LibraryIsTornDown()) return failure;
    LogFailure(reason, ". Status: ", status);
    return status;
  }

  bool StartUp() const noexcept {
    if (vexoUtils::InitializeModuleInfoSingleton()) return true;
    Refuse("InitializeModuleInfoSingleton returned error", failure);
    return false;
  }

  Result Guard(auto work) const noexcept {
    try {
      return work();
    } catch (const Exception& exception) {
      LogFailure("Exception occurred: ", exception.what(), ". Status: ", failure);
    } catch (...) {
      LogFailure(unknownFailure);
    }
    return failure;
  }

  void LogFailure(const auto&... text) const noexcept {
    ((LogError(logName) << prefix) << ... << text);
  }
};

// Logging starts at load, so that the banner is the first line. The rest is made now so that it
// outlives a host's own static objects, which may still call the exports. A failure must not take
// the host down; the first use tries again.
[[maybe_unused]] const bool kLoaded = []() noexcept {
  try {
    LogManager::Instance();
    ProcessLocks::Instance();
    Vorda::ov::TrustCache::Instance();
    InitLibraries();
    return true;
  } catch (...) {
    return false;
  }
}();

}  // namespace

vexoVersion vexoGetProxyVersion() {
  constexpr Frame<vexoStatus> kFrame{.prefix = "vexoGetProxyVersion: "};
  constexpr std::uint16_t kRecordFormat = 3;

  if (!LibraryIsTornDown()) {
    kFrame.StartUp();
    kFrame.Guard([] {
      InitializeLogging(nullptr, /*reload=*/true);
      LogInfo("vexoGetProxyVersion") << "Starting";
      return STATUS_OK;
    });
  }

  vexoVersion version{kRecordFormat, {}};
  static_assert(kVersionText.size() < sizeof version.text);
  kVersionText.copy(version.text, kVersionText.size());
  return version;
}

vexoStatus vexoConfigPrepare(vexoConfig** config, const char* key, const char* value) {
  constexpr Frame<vexoStatus> kFrame{.prefix = "vexoConfigPrepare: "};

  if (!key) return kFrame.Refuse("key is NULL");
  if (!value) return kFrame.Refuse("value is NULL");
  // The worker sets logging up, since this very key may name the log file.
  return kFrame.Run([&] { return vexoConfigPrepareInternal(config, key, value); });
}

vexoStatus vexoConfigDestroy(vexoConfig* config) {
  constexpr Frame<vexoStatus> kFrame{.prefix = "vexoConfigDestroy: "};

  if (!config) return kFrame.Refuse("config is NULL");
  return kFrame.Run([&] {
    InitializeLogging(nullptr, /*reload=*/true);
    LogInfo() << "vexoConfigDestroy: called with config=" << config;
    return vexoConfigDestroyInternal(config);
  });
}

vexoStatus vexoMessage(vexoPlatform platform, ProtectedCaid* caid, vexoMessageBuffer* message,
                       const vexoPayload* payload, vexoConfig* config) {
  constexpr Frame<vexoStatus> kFrame{
      .prefix = "vexoMessage: ",
      .unknownFailure = "Unknown exception occurred. Status: STATUS_ERROR."};

  return kFrame.RunUnlessEnding([&]() -> vexoStatus {
    InitializeLogging(config, /*reload=*/true);
    LogInfo() << "vexoMessage: called with platform=" << platform;
    const OpenSslThreadScope openSslThreadScope;
    if (!vexoUtils::InitializeCryptoLayerSingleton()) return STATUS_ERROR;
    return vexoMessageInternal(platform, caid, message, payload, config);
  });
}

vexoStatus vexoCaidProtect(const vexoCaid* caid, ProtectedCaid** protectedCaid) {
  constexpr Frame<vexoStatus> kFrame{
      .logName = "vexoCaidProtect",
      .unknownFailure = "An unknown exception occurred while protecting caid"};

  return kFrame.RunUnlessEnding([&] {
    InitializeLogging(nullptr, /*reload=*/true);
    LogInfo() << "vexoCaidProtect: called";
    return vexoCaidProtectInternal(caid, protectedCaid);
  });
}

vexoStatus vexoCaidDestroy(ProtectedCaid* protectedCaid) {
  constexpr Frame<vexoStatus> kFrame{
      .logName = "vexoCaidDestroy",
      .unknownFailure = "An unknown exception occurred while destroying caid"};

  if (!protectedCaid) return kFrame.Refuse("vexoCaidDestroy:  protectedCaid is NULL");
  return kFrame.Run([&] {
    InitializeLogging(nullptr, /*reload=*/true);
    LogInfo() << "vexoCaidDestroy: called";
    return vexoCaidDestroyInternal(protectedCaid);
  });
}

int32_t vexoGetAttribute(ProtectedCaid* protectedCaid, vexoAttribute attribute) {
  constexpr Frame<std::int32_t> kFrame{
      .logName = "vexoGetAttribute",
      .unknownFailure = "An unknown exception occurred while getting attribute. Status: -3",
      .failure = ATTRIBUTE_ERROR};

  if (!protectedCaid) return kFrame.Refuse("ProtectedCaid is NULL", ATTRIBUTE_INVALID_PARAM);
  return kFrame.Run([&] {
    InitializeLogging(nullptr, /*reload=*/true);
    LogInfo("vexoGetAttribute") << "Calling vexoGetAttributeInternal. Attribute: "
                                << static_cast<std::int32_t>(attribute);
    return vexoGetAttributeInternal(protectedCaid, attribute);
  });
}
