// The libraries that are linked into the DLL expect to live as long as the process. This makes up
// for that, so that a host can unload the DLL and load it again.

#include "platform/Win32.h"

#include <openssl/crypto.h>

#include <array>
#include <atomic>

// The linker's --wrap sends the DLL's calls of these two functions through this file.
extern "C" decltype(&TlsAlloc) __real___imp_TlsAlloc;
extern "C" decltype(&TlsFree) __real___imp_TlsFree;

// Frees the 72 KiB that the C++ library sets aside for exceptions.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// The thread library never frees its thread-local slot, and a process has only this many.
constexpr DWORD kSlotsInAProcess = 1088;
constinit std::array<std::atomic<bool>, kSlotsInAProcess> slotIsOurs{};

DWORD WINAPI AllocateSlot() {
  const DWORD slot = __real___imp_TlsAlloc();
  if (slot < kSlotsInAProcess) slotIsOurs[slot] = true;
  return slot;
}

BOOL WINAPI FreeSlot(DWORD slot) {
  if (slot < kSlotsInAProcess) slotIsOurs[slot] = false;
  return __real___imp_TlsFree(slot);
}

struct Lifetime {
  // OpenSSL would register its clean-up with the process's C runtime, which would call it at exit,
  // long after the DLL has gone.
  Lifetime() noexcept { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); }

  ~Lifetime() {
    OPENSSL_cleanup();
    __gnu_cxx::__freeres();
    for (DWORD slot = 0; slot < kSlotsInAProcess; ++slot) {
      if (slotIsOurs[slot]) FreeSlot(slot);
    }
  }
};

// Made before and destroyed after everything else of ours.
[[gnu::init_priority(101)]] const Lifetime lifetime;

}  // namespace

extern "C" {
constinit decltype(&TlsAlloc) __wrap___imp_TlsAlloc = AllocateSlot;
constinit decltype(&TlsFree) __wrap___imp_TlsFree = FreeSlot;
}
