#pragma once

#include <string>

namespace brel {

// The folder from which the library was loaded, against which its files are named.
class IModuleInfo {
 public:
  virtual ~IModuleInfo() = default;
  // Raises SysException before a successful initialisation, and for a path that is too long.
  virtual std::wstring GetAbsolutePath(const std::wstring& relative) const = 0;
  // May be called again after a failure.
  virtual bool InitializeModuleInfo() = 0;
};

// Takes no lock: callers serialise the initialisation, after which it is only read.
class ModuleInfo final : public IModuleInfo {
 public:
  std::wstring GetAbsolutePath(const std::wstring& relative) const override;
  bool InitializeModuleInfo() override;

 private:
  std::wstring moduleName_ = L"vexoProxy.dll";
  std::wstring moduleFolder_;
  bool initialized_ = false;
};

}  // namespace brel

// The same through the installed IModuleInfo, for UTF-8 paths.
std::string ResolveLibraryPath(const std::string& relative);
