#include <openssl/crypto.h>

#include "core/Log.h"
#include "crypto/SimpleCryptoLayer.h"

// OpenSSL 3 locks for itself: its compatibility macros accept these callbacks and never call them.

namespace Vorda::common {
namespace {

InternalError LockFailure(int line) {
  return InternalError(FailureLocation("crypto/SimpleCryptoLayer", line));
}

}  // namespace

void SimpleCryptoLayer::prepareSSL() {
  constexpr const char* kName = "Vorda::common::SimpleCryptoLayer::prepareSSL";

  LogItem{kName} << "Initializing OpenSSL locks. Starting.";
  if (s_sslLocks) {
    throw Exception("AsyncCryptoLayer::prepareSSL(): ") << "SSL locks already initialized";
  }
  // Published only when whole, so that a later call can try again after a failure.
  LockTable locks(CRYPTO_num_locks());
  for (auto& lock : locks) lock = std::make_unique<brel::Mutex>();
  s_sslLockCount = CRYPTO_num_locks();
  s_sslLocks = std::move(locks);

  CRYPTO_set_id_callback(sslThreadIdCallback);
  CRYPTO_set_locking_callback(sslLockingCallback);
  LogItem{kName} << "Initializing OpenSSL locks. Finished.";
}

void SimpleCryptoLayer::cleanupSSL() noexcept {
  constexpr const char* kName = "Vorda::common::SimpleCryptoLayer::cleanupSSL";

  LogItem{kName} << "Cleaning OpenSSL locks. Starting.";
  CRYPTO_set_id_callback(nullptr);
  CRYPTO_set_locking_callback(nullptr);
  s_sslLocks.reset();
  LogItem{kName} << "Cleaning OpenSSL locks. Finished.";
}

void SimpleCryptoLayer::sslLockingCallback(int mode, int number, const char* /*file*/,
                                           int /*line*/) {
  if (!s_sslLocks) {
    LogInfo() << "AsyncCryptoLayer::sslLockingCallback(): s_sslLocks not initialized - skipping "
                 "synchronization";
    return;
  }
  if (number < 0 || number >= s_sslLockCount) {
    throw LockFailure(392) << "Not enough locks created. Type=<" << number << ">. Max locks=<"
                           << s_sslLockCount << ">.";
  }
  brel::Mutex* lock = (*s_sslLocks)[static_cast<std::size_t>(number)].get();
  if (!lock) throw LockFailure(398) << "Lock not created. Type=<" << number << ">.";

  if ((mode & CRYPTO_LOCK) != 0) {
    lock->Wait(INFINITE);
  } else {
    lock->Release();
  }
}

unsigned long SimpleCryptoLayer::sslThreadIdCallback() { return GetCurrentThreadId(); }

}  // namespace Vorda::common
