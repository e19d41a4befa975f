#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/Buffer.h"

// The records of the secure channel (SCP). docs/wire-format.md describes the envelopes.

namespace Vorda::ov {

static_assert(std::endian::native == std::endian::little, "the records are read in place");

inline constexpr std::uint8_t kScpVersion = 3;

using ScpBlock = std::array<std::uint8_t, 16>;

enum class ScpVlrId : std::uint32_t {
  None = 0,
  ExtraData = 2,
  Payload = 3,
  KeyId = 6,
  AppPayload = 8,
  ScpCaid = 9,
};

// The low half of an answer's status. The high half is the error that goes with WebServiceError.
enum class ScpServerStatus : std::uint16_t {
  Ok = 0,
  Error = 1,
  CaidVerificationFailed = 2,
  WebServiceError = 3,
  Unavailable = 4,
  GroupRevoked = 5,
  PrivateKeyRevoked = 6,
  SigRevoked = 7,
  InvalidScpVersion = 8,
};

#pragma pack(push, 1)

struct ScpRequestHeader {
  std::uint8_t version;
  std::uint32_t requestType;
  std::uint32_t messageSize;  // of the whole plaintext
  ScpBlock sessionKey;
  ScpBlock randomComponent;
};

struct ScpResponseHeader {
  std::uint8_t version;
  std::uint32_t requestType;
  std::uint32_t messageSize;  // without the padding
  std::uint32_t status;
};

// The head of a variable-length record; its data follows.
struct ScpVlr {
  ScpVlrId id;
  std::uint32_t length;  // head included
};

struct ScpKeyIdVlr {
  ScpVlr head;
  std::uint32_t keyId;
};

#pragma pack(pop)

static_assert(sizeof(ScpRequestHeader) == 41);
static_assert(sizeof(ScpResponseHeader) == 13);
static_assert(sizeof(ScpVlr) == 8);
static_assert(sizeof(ScpKeyIdVlr) == 12);

// Finds the first record with that id in a decrypted answer. A broken record raises
// brel::BufferReaderException, unless it stands where the header says the padding is.
bool GetScpVlr(ScpVlrId id, const brel::Buffer& message, const ScpVlr** vlr);

// Copies that record's data, of which there must be some.
bool GetVlrPayload(ScpVlrId id, const brel::Buffer& message, brel::Buffer& out);

// Copies the data of a whole record to the start of `out`, which is allocated when it is empty.
void CopyVlrData(const ScpVlr& vlr, brel::Buffer& out);

}  // namespace Vorda::ov
