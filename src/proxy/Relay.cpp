#include "proxy/Relay.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/Log.h"
#include "core/Text.h"
#include "core/Url.h"
#include "permitclient/Exceptions.h"
#include "permitclient/WsClientImpl.h"
#include "proxy/ConfigClient.h"
#include "proxy/ConnectionSettings.h"
#include "proxy/ProtectedCaid.h"
#include "proxy/ProxySettings.h"
#include "proxy/StatusMapping.h"
#include "support/FileSystem.h"

namespace {

using vexoUtils::MessageUtils;
using Vorda::Protocol;

vexoStatus Fail(vexoStatus status, const auto&... reason) noexcept {
  ((LogError() << "vexoMessage: ") << ... << reason);
  return status;
}

// The configured text was a signed number. Saturating keeps a huge one huge, for the client to cap,
// and a negative one negative, for the client to replace.
std::int32_t ToMilliseconds(std::uint32_t seconds) {
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t ms = std::int64_t{static_cast<std::int32_t>(seconds)} * 1000;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, Limits::min(), Limits::max()));
}

vexoStatus CheckArguments(const ProtectedCaid* caid, const vexoMessageBuffer* message,
                          const vexoPayload* payload, const vexoConfig* config) {
  const auto refuse = [](const char* reason) {
    return Fail(STATUS_INVALID_PARAM, reason, ". Status: STATUS_INVALID_PARAM.");
  };
  if (!caid) return refuse("caid is NULL");
  if (!message) return refuse("message is NULL");

  LogInfo() << "vexoMessage: message.size=" << message->bufferSize;
  if (payload) {
    LogInfo() << "vexoMessage: Payload size=" << payload->size;
  } else {
    LogInfo() << "vexoMessage: Payload is NULL.";
  }
  LogInfo() << "vexoMessage: config=" << config;
  if (message->length > message->bufferSize) return refuse("message is longer than its buffer");
  return STATUS_OK;
}

// What one message carries along its road. Each step gives STATUS_OK or the relay's result.
class Relay {
 public:
  Relay(vexoPlatform platform, ProtectedCaid& caid, vexoMessageBuffer& message)
      : platform_(vexoUtils::GetPlatformTraits(platform)), caid_(caid), message_(message) {}

  vexoStatus ReadSettings(const vexoConfig* config) {
    const ConfigProvider provider(config);
    GetProxySettings(proxy_, provider.client());
    if (!CheckConfiguration(provider.client(), connection_)) {
      return Fail(STATUS_MISSING_CONFIG,
                  "One or more configuration keys are missing. Status: STATUS_MISSING_CONFIG.");
    }
    if (!FileExists(Utf8ToWide(connection_.caCertFilePath)) &&
        GetUrlProtocol(connection_.kovName) == UrlProtocol::Https) {
      return Fail(STATUS_ERROR,
                  "HTTPS protocol is used but CaCertFilePath not exists. Use HTTP protocol or "
                  "provide valid certificate file.");
    }
    return STATUS_OK;
  }

  vexoStatus Prepare() {
    LogInfo() << "vexoMessage: Preparing message.";
    SecretBuffer scpCaid;
    vexoCaidToScpCaid(caid_.GetCaid().get(), scpCaid);
    codec_.emplace(scpCaid, connection_.rpvk.value, platform_.keyId);

    request_ = brel::Buffer({message_.data, message_.length});
    requestType_ = MessageUtils::GetCommand(platform_.platform, request_);
    if (requestType_ != Protocol::UNKNOWN) return STATUS_OK;
    return Fail(STATUS_INVALID_MESSAGE, "invalid message type. Status: STATUS_INVALID_MESSAGE.");
  }

  vexoStatus Encrypt(const vexoPayload* payload) {
    brel::Buffer extra;
    if (payload && requestType_ != Protocol::REQUEST_TYPE_9) {
      extra = brel::Buffer({payload->data, payload->size});
    }
    LogInfo() << "vexoMessage: Encrypting message.";
    try {
      const auto type = static_cast<std::uint32_t>(requestType_);
      if (codec_->EncodeRequest(type, request_, extra, encoded_)) return STATUS_OK;
    } catch (const Vorda::ov::OVLibException& exception) {
      LogError() << "vexoMessage: Exception occurred: " << exception.what();
    }
    return Fail(STATUS_ERROR, "Failed to encrypt message");
  }

  vexoStatus Send() {
    LogInfo() << "vexoMessage: Sending message";
    client_.emplace(ClientSettings());
    vexoStatus status = STATUS_OK;
    if (!SendRequest(&*client_, requestType_, platform_.version, encoded_, response_, &status)) {
      return Fail(status, "Failed to send message.");
    }
    return response_.empty() ? Fail(STATUS_NETWORK_ERROR, "Response is empty.") : status;
  }

  vexoStatus Decrypt() {
    vexoError error = 0;
    const vexoStatus status = MessageUtils::extractVexoMessage(*codec_, requestType_, response_,
                                                               reply_, appPayload_, &error);
    if (status == STATUS_OK) return status;
    return Fail(status, "Failed to extract response message. vexoStatus=", status);
  }

  // The only step that changes what the caller gave.
  vexoStatus Deliver() {
    if (reply_.size() > message_.bufferSize) {
      return Fail(STATUS_BUFFER_TOO_SMALL,
                  "Message buffer size is to small to store the response.");
    }
    if (!appPayload_.empty()) {
      LogInfo() << "vexoMessage: Data detected in app paylod. Setting license counters.";
      caid_.SetLicenseCounters(appPayload_);
    }
    brel::BufferWriter(message_.data, message_.bufferSize).Write(reply_.data(), reply_.size());
    message_.length = static_cast<std::uint16_t>(reply_.size());
    return STATUS_OK;
  }

 private:
  Vorda::ov::WsClientSettings ClientSettings() const {
    return {.server = connection_.kovName,
            .port = static_cast<std::uint32_t>(connection_.kovPortNum),
            .proxyHost = proxy_.flag ? proxy_.address : "",
            .proxyPort = proxy_.flag ? proxy_.port : 0,
            .caFile = connection_.caCertFilePath,
            .connectMs = ToMilliseconds(connection_.connectTimeout),
            .sendMs = ToMilliseconds(connection_.messageTimeout),
            .recvMs = ToMilliseconds(connection_.messageTimeout),
            .attempts = static_cast<std::int32_t>(connection_.connectionAttempts)};
  }

  vexoUtils::PlatformTraits platform_;
  ProtectedCaid& caid_;
  vexoMessageBuffer& message_;

  ProxySettings proxy_;
  ConnectionSettings connection_;
  std::optional<Vorda::ov::ScScpClient> codec_;
  brel::Buffer request_;
  Protocol requestType_ = Protocol::UNKNOWN;
  std::string encoded_;
  std::optional<Vorda::ov::WsClientImpl> client_;
  std::string response_;
  brel::Buffer reply_;
  brel::Buffer appPayload_;
};

}  // namespace

vexoStatus vexoMessageInternal(vexoPlatform platform, ProtectedCaid* caid,
                               vexoMessageBuffer* message, const vexoPayload* payload,
                               const vexoConfig* config) noexcept {
  LogInfo() << "vexoMessageInternal: called with platform=" << platform;
  try {
    if (const vexoStatus failure = CheckArguments(caid, message, payload, config)) return failure;
    Relay relay(platform, *caid, *message);
    if (const vexoStatus failure = relay.ReadSettings(config)) return failure;
    if (const vexoStatus failure = relay.Prepare()) return failure;
    if (const vexoStatus failure = relay.Encrypt(payload)) return failure;
    if (const vexoStatus failure = relay.Send()) return failure;
    if (const vexoStatus failure = relay.Decrypt()) return failure;
    return relay.Deliver();
  } catch (const Exception& exception) {
    return Fail(STATUS_ERROR, "Exception occurred: ", exception.what(), ". Status: STATUS_ERROR.");
  } catch (...) {
    return Fail(STATUS_ERROR, "Unknown exception occurred. Status: STATUS_ERROR.");
  }
}
