#include "proxy/StatusMapping.h"

#include <algorithm>
#include <array>

#include "core/Log.h"
#include "permitclient/Exceptions.h"

namespace {

using Vorda::Protocol;
using Vorda::ov::ScpServerStatus;
using Vorda::ov::ScScpClient;

struct Refusal {
  ScpServerStatus serverStatus;
  vexoStatus status;
  const char* text;
};

constexpr std::array kRefusals{
    Refusal{ScpServerStatus::CaidVerificationFailed, STATUS_CAID_VERIFICATION_FAILED,
            "CAID verification failed on KOV"},
    Refusal{ScpServerStatus::Unavailable, STATUS_SERVER_BUSY,
            "KOV infrastructure is temporary unavailable"},
    Refusal{ScpServerStatus::GroupRevoked, STATUS_GROUP_REVOKED, "Quiv group is revoked"},
    Refusal{ScpServerStatus::PrivateKeyRevoked, STATUS_PRIVATE_KEY_REVOKED,
            "Quiv private key is revoked"},
    Refusal{ScpServerStatus::SigRevoked, STATUS_SIG_REVOKED, "Quiv sig is revoked"},
    Refusal{ScpServerStatus::InvalidScpVersion, STATUS_INVALID_SCP_VERSION, "Invalid SCP version"},
};

vexoStatus MapWebServiceError(std::uint32_t wsError, Protocol requestType, vexoError* error) {
  *error = WsErrorToVexoError(wsError);
  LogError() << "Operation failed due to WS error: " << wsError
             << " (corresponding vexoError: " << *error << ")";
  if (requestType != Protocol::PERMIT_INSTALLED) return STATUS_ERROR;
  LogInfo() << "Request type: PERMIT_INSTALLED, returning STATUS_PENDING_TRANSACTION";
  return STATUS_PENDING_TRANSACTION;
}

vexoStatus MapDecodingResult(std::uint32_t result, Protocol requestType, vexoError* error) {
  // Success is all 32 bits: with only the high half set, no reply has been decoded.
  if (result == ScScpClient::kDecoded) return STATUS_OK;

  const std::uint32_t lowHalf = result & 0xFFFF;
  const auto serverStatus = static_cast<ScpServerStatus>(lowHalf);
  if (serverStatus == ScpServerStatus::WebServiceError) {
    return MapWebServiceError(result >> 16, requestType, error);
  }
  const auto* refusal = std::ranges::find(kRefusals, serverStatus, &Refusal::serverStatus);
  if (refusal != kRefusals.end()) {
    LogError() << refusal->text;
    return refusal->status;
  }
  LogError() << "Operation failed due to server error: " << (lowHalf != 0 ? lowHalf : result);
  return STATUS_ERROR;
}

std::uint32_t Decode(const ScScpClient& scpClient, Protocol requestType, const std::string& answer,
                     brel::Buffer& message, brel::Buffer& appPayload) {
  const auto type = static_cast<std::uint32_t>(requestType);
  switch (requestType) {
    case Protocol::PERMIT_INSTALLED:
      return scpClient.DecodeResponse(type, answer, message, &appPayload);
    case Protocol::REQUEST_TYPE_0:
    case Protocol::REQUEST_TYPE_1:
    case Protocol::REQUEST_TYPE_9: return scpClient.DecodeResponse(type, answer, message, nullptr);
    default: return ScScpClient::kMalformed;
  }
}

}  // namespace

bool SendRequest(const Vorda::ov::IWsClient* ws, Protocol requestType, int version,
                 const std::string& request, std::string& response, vexoStatus* status) {
  const auto fail = [&](vexoStatus failure, const auto&... reason) {
    (LogError() << ... << reason);
    *status = failure;
    return false;
  };
  if (!ws) return fail(STATUS_NETWORK_ERROR, "null wsClient instance");
  try {
    response = ws->permitRequest(static_cast<int>(requestType), version, request);
    return true;
  } catch (const brel::ServerException& exception) {
    LogError() << "KOV Error:" << exception.code();
    return fail(STATUS_SERVER_BUSY, "KOV Error: Server Busy");
  } catch (const BaseException& exception) {
    return fail(STATUS_NETWORK_ERROR,
                "exception occurred while sending message: ", exception.what());
  }
}

vexoError WsErrorToVexoError(std::uint32_t wsError) {
  constexpr std::array<vexoError, 10> kErrors{0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
  constexpr vexoError kOther = 9;
  return wsError < kErrors.size() ? kErrors[wsError] : kOther;
}

vexoStatus vexoUtils::MessageUtils::extractVexoMessage(const ScScpClient& scpClient,
                                                       Protocol requestType,
                                                       const std::string& encodedRsp,
                                                       brel::Buffer& message,
                                                       brel::Buffer& appPayload, vexoError* error) {
  LogInfo() << "MessageUtils::extractVexoMessage called. ReqType=" << static_cast<int>(requestType)
            << ", encodedRsp.size=" << encodedRsp.size() << ".";
  const std::uint32_t result = Decode(scpClient, requestType, encodedRsp, message, appPayload);
  return MapDecodingResult(result, requestType, error);
}
