#include "proxy/ConfigHandles.h"

#include <memory>
#include <set>

#include "core/Log.h"
#include "proxy/Config.h"
#include "proxy/LogManager.h"
#include "proxy/ProcessLocks.h"

namespace {

constexpr const char* kPrepare = "vexoConfigPrepareInternal: ";
constexpr const char* kDestroy = "vexoConfigDestroyInternal: ";

// The handles are the callers', so those still listed at unload are left alone.
std::set<vexoConfig*> vexoConfigList;

void LogCall(const vexoConfig* config, const char* key, const char* value) {
  LogItem line = LogInfo();
  line << kPrepare << "called with config=" << config << ", key=" << key;
  if (!IsSecretConfigKey(key)) line << ", value=" << value;
}

vexoStatus RefuseHandle(const char* reason) {
  InitializeLogging(nullptr, /*reload=*/true);
  LogError() << kPrepare << reason << ". Status: STATUS_INVALID_PARAM.";
  return STATUS_INVALID_PARAM;
}

vexoStatus UpdateKey(vexoConfig& config, const char* key, const char* value) {
  LogDebug() << kPrepare << "updating key with given value.";
  if (config.Set(key, value) != STATUS_OK) {
    LogError() << kPrepare << "invalid key param. Status: STATUS_UNKNOWN_PARAM.";
    return STATUS_UNKNOWN_PARAM;
  }
  InitializeLogging(&config, /*reload=*/false);
  LogInfo() << kPrepare << "key=" << key << " was updated successfully. Status: STATUS_OK.";
  return STATUS_OK;
}

// The caller gets the handle last, when nothing can fail any more.
vexoStatus CreateWithKey(vexoConfig** handle, const char* key, const char* value) {
  auto config = std::make_unique<vexoConfig>();
  LogDebug() << kPrepare << "new vexoConfig object created.";
  if (const vexoStatus failure = UpdateKey(*config, key, value)) {
    InitializeLogging(nullptr, /*reload=*/true);
    LogDebug() << kPrepare
               << "destroying new vexoConfig object (error occurred during config update).";
    return failure;
  }
  LogDebug() << kPrepare << "adding new vexoConfig object to vexoConfigList.";
  vexoConfigList.insert(config.get());
  *handle = config.release();
  return STATUS_OK;
}

}  // namespace

vexoStatus vexoConfigPrepareInternal(vexoConfig** config, const char* key, const char* value) {
  if (!config) return RefuseHandle("null config ptr");
  LogCall(*config, key, value);

  const ScopedLock lock(ProcessLocks::Instance().ConfigListMutex);
  if (!*config) return CreateWithKey(config, key, value);
  if (!vexoConfigList.contains(*config)) return RefuseHandle("invalid vexoConfig object");
  return UpdateKey(**config, key, value);
}

vexoStatus vexoConfigDestroyInternal(vexoConfig* config) {
  LogInfo() << kDestroy << "called with config=" << config;

  const ScopedLock lock(ProcessLocks::Instance().ConfigListMutex);
  if (vexoConfigList.erase(config) == 0) {
    LogError() << kDestroy << "invalid vexoConfig object. Status: STATUS_ERROR.";
    return STATUS_ERROR;
  }
  delete config;
  LogInfo() << kDestroy << "vexoConfig object deleted successfully. Status: STATUS_OK.";
  return STATUS_OK;
}
