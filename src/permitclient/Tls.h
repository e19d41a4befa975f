#pragma once

#include <string>

struct soap;

namespace Vorda::ov {

inline constexpr const char* kDefaultCaFile = "cacert.pem";

// Must precede the first SOAP context, whose constructor would do the same without a lock.
void InitializeTlsLibrary();

// Makes the context accept only a server whose certificate is current, bears its name, and comes
// from a CA in `caFile` or in OpenSSL's default locations. The handshake is held to the
// context's transfer_timeout, like a message. Raises brel::ClientSSLException.
void SetUpTls(soap& context, const std::string& caFile);

}  // namespace Vorda::ov
