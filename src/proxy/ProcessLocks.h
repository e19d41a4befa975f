#pragma once

#include "core/Mutex.h"

// Made at load, so that they outlive a host's own static objects, which may still call the exports.
struct ProcessLocks {
  static ProcessLocks& Instance() {
    static ProcessLocks locks;
    return locks;
  }

  brel::Mutex ModuleInfoMutex;
  brel::Mutex CryptoLayerInitMutex;
  brel::Mutex ConfigListMutex;  // taken before the log manager's mutex, never after it
};
