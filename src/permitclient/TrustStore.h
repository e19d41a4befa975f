#pragma once

#include <openssl/x509_vfy.h>

#include <string>

#include "crypto/OpenSsl.h"

namespace Vorda::ov {

using TrustStore = OpenSslPtr<X509_STORE, X509_STORE_free>;

// The CAs of the PEM file as it is now, beside those in OpenSSL's default locations. Null when the
// file cannot be read or holds none.
//
// Parsing certificates costs far more than a TLS connection, so calls share a store for as long as
// the file's text stays the same, and the default bundle is parsed once.
TrustStore LoadTrustStore(const std::string& caFile);

}  // namespace Vorda::ov
