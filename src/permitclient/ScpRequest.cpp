#include "core/Log.h"
#include "core/Singleton.h"
#include "crypto/ICryptoLayer.h"
#include "permitclient/Base64.h"
#include "permitclient/Exceptions.h"
#include "permitclient/ScpClient.h"

namespace Vorda::ov {
namespace {

using common::CryptoResult;
using Crypto = Singleton<common::ICryptoLayer>;

constexpr std::uint32_t kInvalidKeyId = 1;

std::uint32_t RecordSize(const brel::Buffer& data) {
  return std::uint32_t{sizeof(ScpVlr)} + data.size();
}

std::uint32_t OptionalRecordSize(const brel::Buffer& data) {
  return data.empty() ? 0 : RecordSize(data);
}

void WriteRecord(ScpVlrId id, const brel::Buffer& data, brel::BufferWriter& writer) {
  *writer.Reserve<ScpVlr>() = {id, RecordSize(data)};
  brel::BufferReader reader(data);
  writer.Write(reader);
}

bool DrawRandom(ScpBlock& block) {
  brel::BufferWriter writer(block);
  return Crypto::getInstance()->generateRandom(writer) == CryptoResult::Success;
}

bool Fail(const ScScpClient* client, const char* message) {
  LogDebug(client) << message;
  return false;
}

}  // namespace

bool ScScpClient::EncodeRequest(std::uint32_t requestType, const brel::Buffer& payload,
                                const brel::Buffer& extra, std::string& out) {
  constexpr std::uint32_t kFixedSize = sizeof(ScpRequestHeader) + sizeof(ScpKeyIdVlr);

  SecretBuffer plaintext(kFixedSize + OptionalRecordSize(caid_) + OptionalRecordSize(extra) +
                         RecordSize(payload));
  brel::BufferWriter writer(plaintext);
  if (!EncodeHeader(requestType, writer)) {
    return Fail(this, "Encoding request(): Could not prepare header");
  }
  EncodeCaid(caid_, writer);
  if (!EncodeKeyId(keyId_, writer)) {
    return Fail(this, "Encoding request(): Could not prepare key ID component");
  }
  if (!extra.empty()) WriteRecord(ScpVlrId::ExtraData, extra, writer);
  WriteRecord(payloadVlrId_, payload, writer);

  out = Seal(plaintext);
  return !out.empty() || Fail(this, "Encoding request(): Could not encode message");
}

bool ScScpClient::EncodeHeader(std::uint32_t requestType, brel::BufferWriter& writer) {
  auto* header = writer.Reserve<ScpRequestHeader>();
  header->version = kScpVersion;
  header->requestType = requestType;
  header->messageSize = writer.size;

  if (!DrawRandom(sessionKey_.value)) {
    return Fail(this, "Encoding header(): Could not generate session key");
  }
  if (!DrawRandom(randomComponent_.value)) {
    return Fail(this, "Encoding header(): Could not generate random component");
  }
  header->sessionKey = sessionKey_.value;
  header->randomComponent = randomComponent_.value;
  return true;
}

void ScScpClient::EncodeCaid(const brel::Buffer& caid, brel::BufferWriter& writer) const {
  if (caid.empty()) {
    LogDebug(this) << "Encoding CAID: empty caid payload. Skipping ScpCaid VLR generation";
  } else {
    WriteRecord(ScpVlrId::ScpCaid, caid, writer);
  }
}

bool ScScpClient::EncodeKeyId(std::uint32_t keyId, brel::BufferWriter& writer) const {
  if (keyId == kInvalidKeyId) return Fail(this, "Encoding key ID: invalid key");
  *writer.Reserve<ScpKeyIdVlr>() = {{ScpVlrId::KeyId, sizeof(ScpKeyIdVlr)}, keyId};
  return true;
}

std::string ScScpClient::Seal(const brel::Buffer& plaintext) const {
  common::ICryptoLayer* crypto = Crypto::getInstance();
  brel::Buffer ciphertext(crypto->getEncryptedRSASize(rpvk_.value, plaintext.size()));
  brel::BufferReader reader(plaintext);
  brel::BufferWriter writer(ciphertext);
  if (crypto->encryptRSA(reader, writer, rpvk_.value) != CryptoResult::Success) {
    throw OVLibException::RpvkError() << "Encoding request(): Could not encrypt message";
  }
  return HttpUtils::base64Encode(ciphertext.data(), writer.position);
}

}  // namespace Vorda::ov
