#include "permitclient/Tls.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "permitclient/Exceptions.h"
#include "permitclient/TrustStore.h"
#include "soap/permit/PermitService.h"

namespace Vorda::ov {
namespace {

bool BearsName(X509* certificate, const char* host) {
  constexpr int kNotAnAddress = -2;

  const int byAddress = X509_check_ip_asc(certificate, host, 0);
  const unsigned flags = X509_CHECK_FLAG_ALWAYS_CHECK_SUBJECT |
                         (byAddress == kNotAnAddress ? 0 : X509_CHECK_FLAG_NO_WILDCARDS);
  return byAddress == 1 || X509_check_host(certificate, host, 0, flags, nullptr) == 1;
}

// The runtime checks the host name too, but reads a "-" in the certificate as a wildcard: the owner
// of permit-vorda.example would pass for permit.vorda.example.
int VerifyCertificate(int verified, X509_STORE_CTX* chain) {
  if (!verified || X509_STORE_CTX_get_error_depth(chain) != 0) return verified;
  const auto* connection =
      static_cast<SSL*>(X509_STORE_CTX_get_ex_data(chain, SSL_get_ex_data_X509_STORE_CTX_idx()));
  const char* host = SSL_get_servername(connection, TLSEXT_NAMETYPE_host_name);
  if (host && BearsName(X509_STORE_CTX_get_current_cert(chain), host)) return 1;
  X509_STORE_CTX_set_error(chain, X509_V_ERR_HOSTNAME_MISMATCH);
  return 0;
}

}  // namespace

void InitializeTlsLibrary() { [[maybe_unused]] static const bool done = (soap_ssl_init(), true); }

void SetUpTls(soap& context, const std::string& caFile) {
  // The trust store holds the CA file and the defaults, so the runtime is asked to load neither.
  constexpr auto kFlags = SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH;

  const TrustStore trust = LoadTrustStore(caFile);
  context.fsslverify = VerifyCertificate;
  if (!trust || soap_ssl_client_context(&context, kFlags, nullptr, nullptr, nullptr, nullptr,
                                        nullptr) != SOAP_OK) {
    throw brel::ClientSSLException("soap_ssl_client_context failed");
  }
  SSL_CTX_set1_cert_store(context.ctx, trust.get());
}

}  // namespace Vorda::ov
