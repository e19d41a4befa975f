#pragma once

#include <openssl/x509_vfy.h>

#include <optional>
#include <string>

#include "core/Mutex.h"
#include "crypto/OpenSsl.h"

namespace Vorda::ov {

using TrustStore = OpenSslPtr<X509_STORE, X509_STORE_free>;

inline void FreeBundle(STACK_OF(X509_INFO) * bundle) {
  sk_X509_INFO_pop_free(bundle, X509_INFO_free);
}
using Bundle = OpenSslPtr<STACK_OF(X509_INFO), FreeBundle>;

// Parsing certificates costs far more than a TLS connection, so calls share a store for as long as
// the file's text stays the same, and the default bundle is parsed once for all stores.
class TrustCache {
 public:
  static TrustCache& Instance();

  // The CAs of the PEM file as it is now, beside those in OpenSSL's default locations. Null when
  // the file cannot be read or holds none.
  TrustStore Load(const std::string& caFile);

  // For after a failed handshake. When an allocation fails, OpenSSL keeps a half-read certificate
  // without a word, and only a handshake shows it.
  void Forget();

 private:
  TrustStore Build(const std::string& pem);

  brel::Mutex mutex_;
  std::optional<Bundle> defaultBundle_;
  std::string pem_;
  TrustStore store_;
};

}  // namespace Vorda::ov
