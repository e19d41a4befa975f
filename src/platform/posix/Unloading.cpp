#include "platform/Unloading.h"

#include <openssl/crypto.h>

#include <atomic>

namespace {

constinit std::atomic<bool> tornDown = false;

struct Lifetime {
  // OpenSSL registers its clean-up at its first use. Were that in a relay, the clean-up would run
  // before exit handlers of the host's that may still call us.
  Lifetime() noexcept { OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr); }
  ~Lifetime() { tornDown = true; }
};

// Made before and destroyed after everything else of ours.
[[gnu::init_priority(101)]] const Lifetime lifetime;

}  // namespace

bool LibraryIsTornDown() noexcept { return tornDown; }

bool ProcessIsEnding() noexcept { return false; }
