#include "support/ModuleInfo.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "support/FileSystem.h"
#include "support/SysException.h"

namespace brel {

std::wstring ModuleInfo::GetAbsolutePath(const std::wstring& relative) const {
  if (initialized_) return JoinPath(moduleFolder_, relative);

  const DWORD error = GetLastError();
  LogError() << "ModuleInfo::GetAbsolutePath Module info is not initialized. Initialize ModuleInfo "
                "before resolving path.";
  throw SysException("", error) << "Unable to get absolute path. Relative path: "
                                << WideToUtf8(relative);
}

bool ModuleInfo::InitializeModuleInfo() {
  if (initialized_) {
    LogDebug() << "ModuleInfo::InitializeModuleInfo ModulInfo already initialized.";
    return true;
  }
  try {
    moduleFolder_ = GetModuleDirectory(moduleName_);
    initialized_ = true;
  } catch (SysException& exception) {
    const char* reason = exception.WhatCStr();
    LogError() << "ModuleInfo::InitializeModuleInfo ErrorReason=" << reason;
  } catch (...) {
    LogError() << "ModuleInfo::InitializeModuleInfo Unkown exception was thrown while initializing "
                  "module.";
  }
  return initialized_;
}

}  // namespace brel

std::string ResolveLibraryPath(const std::string& relative) {
  const brel::IModuleInfo* module = Singleton<brel::IModuleInfo>::getInstance();
  return WideToUtf8(module->GetAbsolutePath(Utf8ToWide(relative)));
}
