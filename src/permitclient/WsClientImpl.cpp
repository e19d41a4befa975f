#include "permitclient/WsClientImpl.h"

#include <memory>
#include <utility>

#include "core/Url.h"
#include "permitclient/Exceptions.h"
#include "permitclient/Tls.h"
#include "platform/BrokenPipeGuard.h"
#include "platform/Win32.h"
#include "soap/permit/PermitService.h"

int brel::utils::msTimeoutToGsoapTimeout(int ms, int defaultMs) {
  constexpr const char* kName = "brel::utils::msTimeoutToGsoapTimeout";
  constexpr int kMaxMs = 30 * 60 * 1000;

  if (ms < 1) {
    if (defaultMs < 1 || defaultMs > kMaxMs) {
      throw AssertException("Invalid default gSoap timeout value");
    }
    LogDebug(kName) << "Provided timeout value: " << ms
                    << "ms was invalid. Using default: " << defaultMs << "ms.";
    ms = defaultMs;
  } else if (ms > kMaxMs) {
    LogDebug(kName) << "Provided timeout value: " << ms
                    << "ms was too big. Using maximum supported value: " << kMaxMs << "ms.";
    ms = kMaxMs;
  }
  return -(ms * 1000);
}

namespace Vorda::ov {
namespace {

constexpr int kDefaultTimeoutMs = 15'000;
constexpr DWORD kRetryPauseMs = 5'000;

// No valid answer comes near these. The runtime's own limits would let a server overflow the
// host's stack or fill its memory.
constexpr unsigned kMaxXmlDepth = 64;
constexpr std::uint32_t kMaxAnswerBytes = 1U << 20;

std::string makeStringOrEmpty(const char* const* text) { return text && *text ? *text : ""; }

void RaiseTransportFailure(int error, int socketError) {
  constexpr int kNameHasNoAddress = 11004;

  if (error == SOAP_EOF) {
    throw OVLibException::CallError()
        << "Error connecting Permit Server. Please check RPVK in configuration file.";
  }
  if (error == SOAP_TCP_ERROR || error == SOAP_SSL_ERROR) {
    throw brel::NetworkException(socketError != kNameHasNoAddress)
        << "Could not connect to Permit Server. Please verify "
        << (error == SOAP_SSL_ERROR ? "SSL settings." : "that URL and port number are proper.");
  }
}

}  // namespace

WsClientImpl::WsClientImpl(WsClientSettings settings)
    : settings_(std::move(settings)),
      endpoint_(PrepareServerUrl(settings_.server) + ':' + std::to_string(settings_.port)) {
  if (settings_.caFile.empty()) settings_.caFile = kDefaultCaFile;
}

WsClientImpl::~WsClientImpl() { LogDebug(this) << "WsClientImpl deleted"; }

std::string WsClientImpl::permitRequest(int type, int version, const std::string& request) const {
  constexpr Operation kOperation{"Vorda::ov::WsClientImpl::permitRequest", LogLevel::Info,
                                 "permit"};

  std::string requestText = request;
  ovsoap::_ns1__PermitRequest message;
  message.type = type;
  message.request = &requestText;
  message.version = version;

  std::string answer;
  const Outcome outcome = Call(kOperation, [&](Proxy& proxy) {
    ovsoap::_ns1__PermitRequestResponse response;
    if (const int error = proxy.PermitRequest(&message, &response)) return error;
    if (response.PermitRequestResult) {
      answer = *response.PermitRequestResult;
    } else {
      LogDebug(this) << "WsClientImpl:: permit Request failed: WS call returned NULL";
    }
    return SOAP_OK;
  });
  if (outcome.error == SOAP_SVR_FAULT && outcome.faultDetail == "Server busy") {
    throw brel::ServerException() << "Permit Server is busy. Please try again later.";
  }
  return answer;
}

int WsClientImpl::healthCheck() const {
  constexpr Operation kOperation{"Vorda::ov::WsClientImpl::healthCheck", LogLevel::Debug,
                                 "HealthCheck"};

  auto parameter = ovsoap::ns1__HealthCheckParameter__2;
  ovsoap::_ns1__HealthCheck message;
  message.healthCheckParameter = &parameter;

  ovsoap::_ns1__HealthCheckResponse response;
  const auto attempt = [&](Proxy& proxy) { return proxy.HealthCheck(&message, &response); };
  if (!Call(kOperation, attempt).answered) return 1;
  const int result = response.HealthCheckResult;
  if (result == ovsoap::ns1__HealthCheckResult__0) return 0;
  LogFatal(this) << "Permit Server health check failed. Returned error: " << result;
  return 1;
}

WsClientImpl::Outcome WsClientImpl::Call(const Operation& operation,
                                         const std::function<int(Proxy&)>& attempt) const {
  const BrokenPipeGuard brokenPipeGuard;
  InitializeTlsLibrary();
  // Too large for a host's stack.
  const auto proxy = std::make_unique<Proxy>();
  Configure(*proxy, operation);

  Outcome outcome;
  for (int left = settings_.attempts; left > 0; --left) {
    const int error = attempt(*proxy);
    if (error == SOAP_OK) return {.answered = true, .faultDetail = {}};
    outcome = DescribeFailure(*proxy, operation, error);
    proxy->destroy();
    LogItem(LogLevel::Debug) << "Trying to call WS " << left - 1 << " more times";
    Sleep(kRetryPauseMs);
  }
  LogDebug(this) << "WsClientImpl:: " << operation.title
                 << " Request failed: " << settings_.attempts << " tries yielded errors";
  RaiseTransportFailure(outcome.error, outcome.socketError);
  return outcome;
}

void WsClientImpl::Configure(Proxy& proxy, const Operation& operation) const {
  using brel::utils::msTimeoutToGsoapTimeout;

  LogItem(operation.timeoutsLevel, operation.logName)
      << "Setting ws proxy timeouts: connect=" << settings_.connectMs
      << "ms, send=" << settings_.sendMs << "ms, recv=" << settings_.recvMs << "ms.";
  proxy.connect_timeout = msTimeoutToGsoapTimeout(settings_.connectMs, kDefaultTimeoutMs);
  proxy.send_timeout = msTimeoutToGsoapTimeout(settings_.sendMs, kDefaultTimeoutMs);
  proxy.recv_timeout = msTimeoutToGsoapTimeout(settings_.recvMs, kDefaultTimeoutMs);
  proxy.accept_timeout = msTimeoutToGsoapTimeout(kDefaultTimeoutMs, 2 * kDefaultTimeoutMs);

  proxy.maxlevel = kMaxXmlDepth;
  proxy.recv_maxlength = kMaxAnswerBytes;
  // Given an endpoint without a host, the runtime would talk to the host's standard streams.
  proxy.sendfd = proxy.recvfd = -1;

  proxy.soap_endpoint = endpoint_.c_str();
  if (!settings_.proxyHost.empty()) proxy.proxy_host = settings_.proxyHost.c_str();
  proxy.proxy_port = static_cast<int>(settings_.proxyPort);
  // The runtime would leak its copy of the old table if it could not copy the new one.
  soap_free_temp(&proxy);
  soap_set_namespaces(&proxy, ovsoap_namespaces);
  proxy.fheader = ovsoap::DeclareEnvelopePrefix;

  if (!endpoint_.starts_with("http://")) SetUpTls(proxy, settings_.caFile);
}

WsClientImpl::Outcome WsClientImpl::DescribeFailure(Proxy& proxy, const Operation& operation,
                                                    int error) const {
  Outcome outcome{.error = error,
                  .socketError = proxy.errnum,
                  .faultDetail = makeStringOrEmpty(soap_faultdetail(&proxy))};
  LogDebug(this) << "Error code: " << error;
  LogDebug(this) << "Errno: " << outcome.socketError;
  LogDebug(this) << "WsClientImpl:: " << operation.title
                 << " Request failed: WS call returned error " << error << ": "
                 << makeStringOrEmpty(soap_faultstring(&proxy)) << ":" << outcome.faultDetail;
  return outcome;
}

}  // namespace Vorda::ov
