#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Buffer.h"
#include "permitclient/ScpClient.h"
#include "vexoProxy.h"

namespace Vorda {

// The request type of the permit protocol.
enum class Protocol : std::int32_t {
  REQUEST_TYPE_0 = 0,
  REQUEST_TYPE_1 = 1,
  PERMIT_INSTALLED = 2,  // the only one whose answer may bring counters
  UNKNOWN = 8,
  REQUEST_TYPE_9 = 9,  // the only one that travels without the caller's payload
};

}  // namespace Vorda

// The web service's error in the client's own numbering.
using vexoError = std::uint32_t;

#pragma pack(push, 1)

struct QRN_VLR_HEADER_T {
  std::uint8_t ID;
  std::uint8_t unread;
  std::uint16_t Length;
};

// How every client message begins.
struct QRN_MESSAGE_HEADER_T {
  QRN_VLR_HEADER_T vlr;
  std::array<std::uint8_t, 24> unreadBefore;
  std::uint32_t command;
  std::array<std::uint8_t, 40> unreadAfter;
};

#pragma pack(pop)

static_assert(sizeof(QRN_VLR_HEADER_T) == 4);
static_assert(sizeof(QRN_MESSAGE_HEADER_T) == 72 && offsetof(QRN_MESSAGE_HEADER_T, command) == 28);

namespace vexoUtils {

struct PlatformTraits {
  vexoPlatform platform;
  Vorda::Protocol (*readCommand)(const brel::Buffer& message);  // null for an unknown platform
  std::uint32_t keyId;
  int version;
};

PlatformTraits GetPlatformTraits(vexoPlatform platform);

class MessageUtils {
 public:
  // UNKNOWN for an unknown platform or command, and for a message that cannot be read.
  static Vorda::Protocol GetCommand(vexoPlatform platform, const brel::Buffer& message);
  static Vorda::Protocol GetCommandMBF(const brel::Buffer& message);
  static Vorda::Protocol GetCommandTVC(const brel::Buffer& message);
  static Vorda::Protocol GetCommandDRV(const brel::Buffer& message);
  static Vorda::Protocol GetCommandWLX(const brel::Buffer& message);
  static Vorda::Protocol GetCommandKX9(const brel::Buffer& message);

  // Raises for a message that cannot be read.
  static std::uint32_t GetCommandFromMessage(const brel::Buffer& message);

  // Decodes the answer and maps its status. The buffers are of use only after STATUS_OK, and
  // `error` is written only for an error of the web service. Defined in StatusMapping.cpp.
  static vexoStatus extractVexoMessage(const Vorda::ov::ScScpClient& scpClient,
                                       Vorda::Protocol requestType, const std::string& encodedRsp,
                                       brel::Buffer& message, brel::Buffer& appPayload,
                                       vexoError* error);
};

}  // namespace vexoUtils
