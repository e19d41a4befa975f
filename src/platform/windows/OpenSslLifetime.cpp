#include <openssl/crypto.h>

namespace {

// The DLL carries its own OpenSSL, which would register its clean-up with the process's C runtime.
// A host that had unloaded the DLL would then crash when it exits. So the DLL cleans up itself.
struct OpenSslLifetime {
  OpenSslLifetime() noexcept { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); }
  ~OpenSslLifetime() { OPENSSL_cleanup(); }
};

// Made before and destroyed after everything else in the DLL.
[[gnu::init_priority(101)]] const OpenSslLifetime lifetime;

}  // namespace
