#pragma once

#include <string>

#include "core/Singleton.h"
#include "core/Text.h"
#include "crypto/SimpleCryptoLayer.h"
#include "harness/TempFolder.h"
#include "support/FileSystem.h"
#include "support/ModuleInfo.h"

// The process-wide services, for as long as a test needs them.

struct InstalledCrypto {
  Vorda::common::SimpleCryptoLayer layer;
  Singleton<Vorda::common::ICryptoLayer> holder{&layer};
};

// As if the library had been loaded from a new, empty folder.
struct InstalledModule : brel::IModuleInfo {
  std::wstring GetAbsolutePath(const std::wstring& relative) const override {
    return JoinPath(Utf8ToWide(folder.path()), relative);
  }
  bool InitializeModuleInfo() override { return true; }

  TempFolder folder;
  Singleton<brel::IModuleInfo> holder{this};
};
