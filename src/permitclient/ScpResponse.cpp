#include "core/Log.h"
#include "core/Singleton.h"
#include "crypto/ICryptoLayer.h"
#include "permitclient/Base64.h"
#include "permitclient/ScpClient.h"

namespace Vorda::ov {
namespace {

constexpr std::uint32_t kMaxAnswerSize = 8192;

// The type of an answer from a server that could not tell the request's own.
constexpr std::uint32_t kAnyRequestType = 7;

}  // namespace

std::uint32_t ScScpClient::Reject(std::uint32_t result, const auto&... reason) const {
  ((LogDebug(this) << "Decoding response: ") << ... << reason);
  return result;
}

std::uint32_t ScScpClient::DecodeResponse(std::uint32_t requestType, const std::string& base64,
                                          brel::Buffer& fwPayload, brel::Buffer* appPayload) const {
  SecretBuffer plain;
  std::uint32_t reportedSize = 0;
  if (const auto failure = DecryptMessage(base64, plain)) return failure;
  if (const auto failure = CheckResponseHeader(plain, requestType, &reportedSize)) return failure;

  if (!GetVlrPayload(payloadVlrId_, plain, fwPayload)) {
    return Reject(kMalformed,
                  "VLR with FW payload (ID: ", static_cast<std::uint32_t>(payloadVlrId_),
                  ") not found");
  }
  if (appPayload) {
    if (const auto failure = ExtractAppPayload(plain, *appPayload)) return failure;
  }

  const std::uint64_t leastSize = fwPayload.size() + sizeof(ScpResponseHeader);
  if (reportedSize < leastSize) {
    return Reject(kMalformed, "Incorrect reported message size: ", reportedSize, "/", leastSize);
  }
  return kDecoded;
}

std::uint32_t ScScpClient::DecryptMessage(const std::string& base64, brel::Buffer& out) const {
  if (!out.empty()) {
    throw AssertException(
        "Output buffer should not be initialized prior to calling DecryptMessage");
  }
  brel::Buffer answer(kMaxAnswerSize);
  std::uint32_t size = answer.size();
  if (!HttpUtils::base64Decode(base64, answer.data(), &size)) {
    return Reject(kMalformed, "could not decode Base64 data");
  }
  if (size < sizeof(ScpBlock)) return Reject(kMalformed, "message too small ", size);

  // The answer ends in the IV, masked with the request's random component.
  const std::uint32_t cipherSize = size - std::uint32_t{sizeof(ScpBlock)};
  const auto* maskedIv = brel::BufferReader(answer, size).CastAndSkip<ScpBlock>(cipherSize);
  Secret<ScpBlock> iv;
  for (std::size_t i = 0; i < sizeof(ScpBlock); ++i) {
    iv.value[i] = (*maskedIv)[i] ^ randomComponent_.value[i];
  }

  out.Alloc(cipherSize);
  brel::BufferReader ciphertext(answer, cipherSize);
  brel::BufferWriter plain(out);
  brel::BufferReader key(sessionKey_.value);
  brel::BufferReader ivec(iv.value);
  if (Singleton<common::ICryptoLayer>::getInstance()->decryptAES(ciphertext, plain, key, ivec) !=
      common::CryptoResult::Success) {
    return Reject(kMalformed, "decrypting message failed");
  }
  return kDecoded;
}

std::uint32_t ScScpClient::CheckResponseHeader(const brel::Buffer& plain, std::uint32_t requestType,
                                               std::uint32_t* reportedSize) const {
  const auto* header = brel::BufferReader(plain).Cast<ScpResponseHeader>();
  const std::uint32_t type = header->requestType;
  const std::uint32_t size = header->messageSize;
  const std::uint32_t status = header->status;

  if (header->version != kScpVersion) {
    return Reject(kWrongVersion, "Incorrect message version: ", header->version);
  }
  if (type != requestType && type != kAnyRequestType) {
    return Reject(kMalformed, "Incorrect request type ", static_cast<std::int32_t>(type));
  }
  if (size < sizeof *header) return Reject(kMalformed, "Incorrect size: ", size);
  if (status != 0) return Reject(status, "Server returned error 0x", Radix::Hex, status);
  if (size == sizeof *header) return Reject(kMalformed, "No expected payload: ", size);
  *reportedSize = size;
  return kDecoded;
}

std::uint32_t ScScpClient::ExtractAppPayload(const brel::Buffer& plain,
                                             brel::Buffer& appPayload) const {
  constexpr auto kId = static_cast<std::uint32_t>(ScpVlrId::AppPayload);

  const ScpVlr* vlr = nullptr;
  if (!GetScpVlr(ScpVlrId::AppPayload, plain, &vlr)) return kDecoded;
  const std::uint32_t length = vlr->length;
  if (length < sizeof(ScpVlr)) {
    return Reject(kMalformed, "Incorrect size of application payload VLR: ", length);
  }
  LogInfo(this) << "Application payload VLR with ID: " << kId
                << " found. Payload size=" << length - sizeof(ScpVlr) << " bytes.";
  CopyVlrData(*vlr, appPayload);
  return kDecoded;
}

}  // namespace Vorda::ov
