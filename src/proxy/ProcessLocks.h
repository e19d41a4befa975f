#pragma once

#include "core/Mutex.h"

// Exports.cpp makes them at load.
struct ProcessLocks {
  static ProcessLocks& Instance() {
    static ProcessLocks locks;
    return locks;
  }

  brel::Mutex ModuleInfoMutex;
  brel::Mutex CryptoLayerInitMutex;
  brel::Mutex ConfigListMutex;  // taken before the log manager's mutex, never after it
};
