#include "proxy/StartUp.h"

#include <memory>

#include "core/Log.h"
#include "core/Singleton.h"
#include "crypto/SimpleCryptoLayer.h"
#include "proxy/ProcessLocks.h"
#include "support/ModuleInfo.h"
#include "vexoProxy.h"

namespace vexoUtils {
namespace {

template <class Interface, class Implementation>
void InstallOnce() {
  struct Installation {
    Implementation instance;
    Singleton<Interface> holder{&instance};
  };
  // A plain pointer, since it is never freed. The caller's mutex guards it.
  static const Installation* installation = nullptr;
  if (!installation) installation = std::make_unique<Installation>().release();
}

}  // namespace

bool InitializeModuleInfoSingleton() noexcept {
  constexpr const char* kName = "vexoUtils::InitializeModuleInfoSingleton";
  try {
    LogDebug(kName) << "Checking if another function is in progress.";
    const ScopedLock lock(ProcessLocks::Instance().ModuleInfoMutex);
    LogDebug(kName) << "Lock acquired. Executing function.";
    InstallOnce<brel::IModuleInfo, brel::ModuleInfo>();
    return Singleton<brel::IModuleInfo>::getInstance()->InitializeModuleInfo();
  } catch (const Exception& exception) {
    LogError() << "InitializeModuleInfoSingleton: Exception occurred when initializing ModuleInfo "
                  "singleton what="
               << exception.what() << ". Status: STATUS_ERROR.";
  } catch (...) {
    LogError() << "InitializeModuleInfoSingleton: Unknown exception occurred when initializing "
                  "ModuleInfo singleton.";
  }
  return false;
}

bool InitializeCryptoLayerSingleton() noexcept {
  constexpr vexoStatus kFailure = STATUS_ERROR;
  try {
    const ScopedLock lock(ProcessLocks::Instance().CryptoLayerInitMutex);
    InstallOnce<Vorda::common::ICryptoLayer, Vorda::common::SimpleCryptoLayer>();
    return true;
  } catch (const Exception& exception) {
    LogError() << "vexoMessage: Exception occurred when initializing CryptoLayer singleton what="
               << exception.what() << ". Status: " << kFailure;
  } catch (...) {
    LogError()
        << "vexoMessage: Unknown exception occurred when initializing CryptoLayer singleton. "
           "Status: "
        << kFailure;
  }
  return false;
}

}  // namespace vexoUtils
