#include "permitclient/Tls.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "permitclient/Exceptions.h"
#include "permitclient/TrustStore.h"
#include "soap/permit/PermitService.h"

namespace Vorda::ov {
namespace {

bool BearsName(X509* certificate, const char* host) {
  constexpr int kNotAnAddress = -2;

  const int byAddress = X509_check_ip_asc(certificate, host, 0);
  const unsigned flags = byAddress == kNotAnAddress ? 0 : X509_CHECK_FLAG_NO_WILDCARDS;
  return byAddress == 1 || X509_check_host(certificate, host, 0, flags, nullptr) == 1;
}

// gSOAP checks the host name too, but reads a "-" in the certificate as a wildcard: the owner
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

// gSOAP tests transfer_timeout between its own reads. It does not during the handshake, and cannot
// while OpenSSL reads record after record, so this tests it before each read from the socket.
long FailLateRead(BIO* socket, int operation, const char* /*data*/, std::size_t /*size*/,
                  int /*argi*/, long /*argl*/, int result, std::size_t* /*done*/) {
  if (operation != BIO_CB_READ) return result;
  const auto* context = reinterpret_cast<const soap*>(BIO_get_callback_arg(socket));
  const auto start = static_cast<std::time_t>(context->start);
  if (std::difftime(std::time(nullptr), start) <= context->transfer_timeout) return result;
  BIO_clear_retry_flags(socket);
  return -1;
}

// gSOAP makes the socket's BIO just before the handshake, whose start is our first sight of it.
void StartDeadline(const SSL* connection, int event, int /*result*/) {
  BIO* socket = SSL_get_rbio(connection);
  // A server must not win more time by asking for another handshake.
  if (event != SSL_CB_HANDSHAKE_START || !socket || BIO_get_callback_ex(socket)) return;
  auto* context = static_cast<soap*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(connection)));
  context->start = static_cast<ULONG64>(std::time(nullptr));
  BIO_set_callback_arg(socket, reinterpret_cast<char*>(context));
  BIO_set_callback_ex(socket, FailLateRead);
}

}  // namespace

void InitializeTlsLibrary() {
  [[maybe_unused]] static const bool done = [] {
    soap_ssl_init();
    return true;
  }();
}

void SetUpTls(soap& context, const std::string& caFile) {
  // The trust store holds the CA file and the defaults, so gSOAP is asked to load neither.
  constexpr auto kFlags = SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH;

  const TrustStore trust = TrustCache::Instance().Load(caFile);
  context.fsslverify = VerifyCertificate;
  if (!trust ||
      soap_ssl_client_context(&context, kFlags, nullptr, nullptr, nullptr, nullptr, nullptr) !=
          SOAP_OK ||
      !SSL_CTX_set_app_data(context.ctx, &context)) {
    throw brel::ClientSSLException("soap_ssl_client_context failed");
  }
  SSL_CTX_set1_cert_store(context.ctx, trust.get());
  SSL_CTX_set_info_callback(context.ctx, StartDeadline);
}

}  // namespace Vorda::ov
