#include "permitclient/WsClientImpl.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "core/Url.h"
#include "permitclient/Exceptions.h"
#include "permitclient/Tls.h"
#include "permitclient/TrustStore.h"
#include "platform/BrokenPipeGuard.h"
#include "platform/Win32.h"
#include "soap/permit/GuardedProxy.h"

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

std::string makeStringOrEmpty(const char* const* text) { return text && *text ? *text : ""; }

int WholeSeconds(int gsoapTimeout) {
  const int microseconds = -gsoapTimeout;
  return microseconds / 1'000'000;
}

// A server must neither fill the log nor write lines of its own into it. Only printable ASCII is
// sure not to be narrowed to a control character.
std::string ServerTextForLog(std::string_view text) {
  constexpr std::size_t kMaxLength = 1000;

  std::string line(text.substr(0, kMaxLength));
  std::ranges::replace_if(
      line, [](unsigned char c) { return c < ' ' || c > '~'; }, ' ');
  return line;
}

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
  const auto exchange = [&](Proxy& proxy) { return proxy.HealthCheck(&message, &response); };
  if (!Call(kOperation, exchange).answered) return 1;
  const int result = response.HealthCheckResult;
  if (result == ovsoap::ns1__HealthCheckResult__0) return 0;
  LogFatal(this) << "Permit Server health check failed. Returned error: " << result;
  return 1;
}

WsClientImpl::Outcome WsClientImpl::Call(const Operation& operation,
                                         const Exchange& exchange) const {
  const BrokenPipeGuard brokenPipeGuard;
  InitializeTlsLibrary();
  const Timeouts timeouts = ConvertTimeouts(operation);

  Outcome outcome;
  for (int left = settings_.attempts; left > 0; --left) {
    outcome = Try(operation, timeouts, exchange);
    if (outcome.answered) return outcome;
    LogItem(LogLevel::Debug) << "Trying to call WS " << left - 1 << " more times";
    Sleep(kRetryPauseMs);
  }
  LogDebug(this) << "WsClientImpl:: " << operation.title
                 << " Request failed: " << settings_.attempts << " tries yielded errors";
  RaiseTransportFailure(outcome.error, outcome.socketError);
  return outcome;
}

WsClientImpl::Timeouts WsClientImpl::ConvertTimeouts(const Operation& operation) const {
  using brel::utils::msTimeoutToGsoapTimeout;

  LogItem(operation.timeoutsLevel, operation.logName)
      << "Setting ws proxy timeouts: connect=" << settings_.connectMs
      << "ms, send=" << settings_.sendMs << "ms, recv=" << settings_.recvMs << "ms.";
  return {.connect = msTimeoutToGsoapTimeout(settings_.connectMs, kDefaultTimeoutMs),
          .send = msTimeoutToGsoapTimeout(settings_.sendMs, kDefaultTimeoutMs),
          .recv = msTimeoutToGsoapTimeout(settings_.recvMs, kDefaultTimeoutMs),
          .accept = msTimeoutToGsoapTimeout(kDefaultTimeoutMs, 2 * kDefaultTimeoutMs)};
}

void WsClientImpl::Configure(Proxy& proxy, const Timeouts& timeouts) const {
  proxy.connect_timeout = timeouts.connect;
  proxy.send_timeout = timeouts.send;
  proxy.recv_timeout = timeouts.recv;
  proxy.accept_timeout = timeouts.accept;
  // Those hold for each wait, which a server could renew for ever with a byte at a time. This one
  // holds for a whole message, and works only in seconds.
  const int longestWait = std::max(WholeSeconds(timeouts.send), WholeSeconds(timeouts.recv));
  proxy.transfer_timeout = 2 * longestWait + 1;

  proxy.soap_endpoint = endpoint_.c_str();
  if (!settings_.proxyHost.empty()) proxy.proxy_host = settings_.proxyHost.c_str();
  proxy.proxy_port = static_cast<int>(settings_.proxyPort);
  if (!endpoint_.starts_with("http://")) SetUpTls(proxy, settings_.caFile);
}

WsClientImpl::Outcome WsClientImpl::Try(const Operation& operation, const Timeouts& timeouts,
                                        const Exchange& exchange) const {
  // Too large for a host's stack.
  const auto proxy = std::make_unique<Proxy>();
  Configure(*proxy, timeouts);

  Outcome outcome;
  std::string faultString;
  try {
    outcome.error = exchange(*proxy);
    outcome.answered = outcome.error == SOAP_OK;
    if (outcome.answered) return outcome;
    outcome.socketError = proxy->errnum;
    outcome.faultDetail = makeStringOrEmpty(soap_faultdetail(proxy.get()));
    faultString = makeStringOrEmpty(soap_faultstring(proxy.get()));
  } catch (const SoapMemoryBudget::Exceeded&) {
    outcome.error = SOAP_EOM;
  }
  LogDebug(this) << "Error code: " << outcome.error;
  LogDebug(this) << "Errno: " << outcome.socketError;
  LogDebug(this) << "WsClientImpl:: " << operation.title
                 << " Request failed: WS call returned error " << outcome.error << ": "
                 << ServerTextForLog(faultString + ':' + outcome.faultDetail);
  if (outcome.error == SOAP_SSL_ERROR) TrustCache::Instance().Forget();
  return outcome;
}

}  // namespace Vorda::ov
