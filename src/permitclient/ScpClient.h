#pragma once

#include <cstdint>
#include <string>

#include "core/Buffer.h"
#include "core/Secret.h"
#include "permitclient/ScpRecords.h"

namespace Vorda::ov {

// What one request and its answer share. Every secret in it is wiped with it.
class ScpClient {
 public:
  ScpClient(const brel::Buffer& caid, const std::string& rpvk, ScpVlrId payloadVlrId,
            std::uint32_t keyId)
      : caid_(caid.view()), rpvk_(rpvk), payloadVlrId_(payloadVlrId), keyId_(keyId) {}
  virtual ~ScpClient() = default;

 protected:
  SecretBuffer caid_;
  Secret<ScpBlock> sessionKey_;
  Secret<ScpBlock> randomComponent_;
  SecretString rpvk_;
  ScpVlrId payloadVlrId_;
  std::uint32_t keyId_;
};

// The codec of the secure channel. It decodes the answer to the request that it encoded last.
// ScpRequest.cpp defines the encoding, and ScpResponse.cpp the decoding.
class ScScpClient final : public ScpClient {
 public:
  // The results of decoding that are the codec's own. Any other is the answer's status.
  static constexpr auto kDecoded = static_cast<std::uint32_t>(ScpServerStatus::Ok);
  static constexpr auto kMalformed = static_cast<std::uint32_t>(ScpServerStatus::Error);
  static constexpr auto kWrongVersion =
      static_cast<std::uint32_t>(ScpServerStatus::InvalidScpVersion);

  ScScpClient(const brel::Buffer& caid, const std::string& rpvk, std::uint32_t keyId)
      : ScpClient(caid, rpvk, ScpVlrId::Payload, keyId) {}

  // Draws a new session key. Raises OVLibException when the key text cannot encrypt the request.
  bool EncodeRequest(std::uint32_t requestType, const brel::Buffer& payload,
                     const brel::Buffer& extra, std::string& out);

  // The buffers are of use only after kDecoded. Without `appPayload` that record is not looked for.
  // Raises brel::BufferReaderException for a record that runs past the end.
  std::uint32_t DecodeResponse(std::uint32_t requestType, const std::string& base64,
                               brel::Buffer& fwPayload, brel::Buffer* appPayload) const;

  // `out` must be empty.
  std::uint32_t DecryptMessage(const std::string& base64, brel::Buffer& out) const;

 private:
  bool EncodeHeader(std::uint32_t requestType, brel::BufferWriter& writer);
  void EncodeCaid(const brel::Buffer& caid, brel::BufferWriter& writer) const;
  bool EncodeKeyId(std::uint32_t keyId, brel::BufferWriter& writer) const;
  std::string Seal(const brel::Buffer& plaintext) const;

  std::uint32_t CheckResponseHeader(const brel::Buffer& plain, std::uint32_t requestType,
                                    std::uint32_t* reportedSize) const;
  std::uint32_t ExtractAppPayload(const brel::Buffer& plain, brel::Buffer& appPayload) const;
  std::uint32_t Reject(std::uint32_t result, const auto&... reason) const;
};

}  // namespace Vorda::ov
