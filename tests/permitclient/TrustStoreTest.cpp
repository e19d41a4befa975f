#include "permitclient/TrustStore.h"

#include <cstdlib>

#include "harness/IgnoredLeaks.h"
#include "harness/TempFolder.h"
#include "permitclient/ClientFixture.h"

namespace {

using namespace standin;

// How many of this thread's allocations in OpenSSL succeed before one fails. Negative for all.
thread_local long successesLeft = -1;

bool MayAllocate() { return successesLeft < 0 || successesLeft-- > 0; }

// OpenSSL takes these only before its first allocation.
const bool kAllocationsAreOurs = CRYPTO_set_mem_functions(
    [](std::size_t size, const char*, int) { return MayAllocate() ? std::malloc(size) : nullptr; },
    [](void* block, std::size_t size, const char*, int) {
      return MayAllocate() ? std::realloc(block, size) : nullptr;
    },
    [](void* block, const char*, int) { std::free(block); });

class TrustStore : public ClientFixture {
 protected:
  TrustStore() { SetEnvironment("SSL_CERT_FILE", "no such file"); }

  bool Relays() const {
    try {
      return Request() == "answer";
    } catch (const BaseException&) {
      return false;
    }
  }

  TempFolder folder;
};

TEST_F(TrustStore, OutlivesNoDamageFromAFailedAllocation) {
  ASSERT_TRUE(kAllocationsAreOurs);
  StartServer({.certificate = "server", .remembersCalls = false});
  ASSERT_TRUE(Relays());
  settings.caFile = folder / "ca.pem";

  int damaged = 0;
  // Each takes a handshake, so only every fifth is failed.
  for (long successes = 0;; successes += 5) {
    // A new text makes a new store.
    WriteBytes(settings.caFile, KeyText("ca.pem") + std::to_string(successes));
    {
      const IgnoredLeaks inOpenSslsErrorPaths;
      successesLeft = successes;
      Vorda::ov::TrustCache::Instance().Load(settings.caFile);
    }
    if (std::exchange(successesLeft, -1) >= 0) break;
    if (Relays()) continue;
    ++damaged;
    ASSERT_TRUE(Relays()) << "allocation " << successes;
  }
  EXPECT_GT(damaged, 0) << "the failures do not reach the store";
}

TEST_F(TrustStore, ReadsTheDefaultFileAgainAfterAFailedHandshake) {
  StartServer({.certificate = "server"});
  ASSERT_TRUE(Relays());

  SetEnvironment("SSL_CERT_FILE", KeyPath("default-file-ca.pem").string());
  StartServer({.certificate = "default-file-issuer"});
  EXPECT_FALSE(Relays());
  EXPECT_TRUE(Relays());
}

}  // namespace
