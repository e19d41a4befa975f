// The libraries that are linked into the DLL expect to live as long as the process. This makes up
// for that, so that a host can unload the DLL and load it again, or exit in the middle of a relay.

#include "platform/Unloading.h"

#include "platform/Win32.h"

#include <openssl/crypto.h>

#include <array>
#include <atomic>

// The linker's --wrap sends the DLL's calls of these three functions through this file. With the
// last, the C runtime destroys the DLL's static objects.
extern "C" decltype(&TlsAlloc) __real___imp_TlsAlloc;
extern "C" decltype(&TlsFree) __real___imp_TlsFree;
extern "C" int __real__execute_onexit_table(void* table);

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

constinit std::atomic<bool> tornDown = false;

// Looked up, since ntdll's import library would also supply its own versions of C functions.
const auto isShutdownInProgress = reinterpret_cast<BOOLEAN(NTAPI*)()>(reinterpret_cast<void (*)()>(
    GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress")));

struct Lifetime {
  // OpenSSL would register its clean-up with the process's C runtime, which would call it at exit,
  // long after the DLL has gone. And any openssl.cnf is meant for another program's OpenSSL.
  Lifetime() noexcept {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
  }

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

bool LibraryIsTornDown() noexcept { return tornDown; }

bool ProcessIsEnding() noexcept { return isShutdownInProgress && isShutdownInProgress(); }

// A destructor could wait for ever for a killed thread's lock, and the system frees everything
// anyway.
extern "C" int __wrap__execute_onexit_table(void* table) {
  tornDown = true;
  return ProcessIsEnding() ? 0 : __real__execute_onexit_table(table);
}

extern "C" {
constinit decltype(&TlsAlloc) __wrap___imp_TlsAlloc = AllocateSlot;
constinit decltype(&TlsFree) __wrap___imp_TlsFree = FreeSlot;
}
