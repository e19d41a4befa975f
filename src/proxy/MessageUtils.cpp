#include "proxy/MessageUtils.h"

#include <algorithm>

#include "core/Log.h"

namespace vexoUtils {
namespace {

using Vorda::Protocol;

constexpr std::array kPlatforms{
    PlatformTraits{PLATFORM_MBF, &MessageUtils::GetCommandMBF, /*keyId=*/2, /*version=*/0},
    PlatformTraits{PLATFORM_TVC, &MessageUtils::GetCommandTVC, /*keyId=*/3, /*version=*/0},
    PlatformTraits{PLATFORM_DRV, &MessageUtils::GetCommandDRV, /*keyId=*/4, /*version=*/0},
    PlatformTraits{PLATFORM_WLX, &MessageUtils::GetCommandWLX, /*keyId=*/5, /*version=*/1},
    PlatformTraits{PLATFORM_4, &MessageUtils::GetCommandWLX, /*keyId=*/4, /*version=*/1},
    PlatformTraits{PLATFORM_KX9, &MessageUtils::GetCommandKX9, /*keyId=*/6, /*version=*/1},
    PlatformTraits{PLATFORM_6, &MessageUtils::GetCommandWLX, /*keyId=*/7, /*version=*/1},
};

// Each set of commands holds the one before it.
enum class CommandSet { Basic, Extended };

struct Command {
  std::uint32_t code;
  Protocol requestType;
  CommandSet since;
};

constexpr std::array kCommands{
    Command{0x100, Protocol::REQUEST_TYPE_0, CommandSet::Basic},
    Command{0x101, Protocol::REQUEST_TYPE_0, CommandSet::Basic},
    Command{0x102, Protocol::PERMIT_INSTALLED, CommandSet::Basic},
    Command{0x103, Protocol::PERMIT_INSTALLED, CommandSet::Basic},
    Command{0x104, Protocol::REQUEST_TYPE_1, CommandSet::Basic},
    Command{0x105, Protocol::REQUEST_TYPE_1, CommandSet::Basic},
    Command{0x210, Protocol::REQUEST_TYPE_9, CommandSet::Extended},
    Command{0x220, Protocol::REQUEST_TYPE_9, CommandSet::Extended},
};

Protocol ReadCommand(const brel::Buffer& message, CommandSet known) {
  try {
    const std::uint32_t code = MessageUtils::GetCommandFromMessage(message);
    LogItem(LogLevel::Debug) << "Value retrieved by GetCommandFromMessage: " << code;
    const auto* command = std::ranges::find(kCommands, code, &Command::code);
    if (command != kCommands.end() && command->since <= known) return command->requestType;
  } catch (const Exception& exception) {
    LogItem(LogLevel::Error) << "Error: " << exception.what();
  }
  return Protocol::UNKNOWN;
}

[[noreturn]] void RaiseUnreadable(const char* reason) {
  LogItem(LogLevel::Error) << reason;
  throw Exception(reason);
}

}  // namespace

PlatformTraits GetPlatformTraits(vexoPlatform platform) {
  const auto* traits = std::ranges::find(kPlatforms, platform, &PlatformTraits::platform);
  if (traits != kPlatforms.end()) return *traits;
  return {platform, nullptr, /*keyId=*/0, /*version=*/1};
}

Protocol MessageUtils::GetCommand(vexoPlatform platform, const brel::Buffer& message) {
  if (const auto read = GetPlatformTraits(platform).readCommand) return read(message);
  LogItem(LogLevel::Debug) << "MessageUtils::GetCommand: Platform not supported, return value: "
                              "Vorda::Protocol::UNKNOWN";
  return Protocol::UNKNOWN;
}

Protocol MessageUtils::GetCommandMBF(const brel::Buffer& message) {
  LogItem(LogLevel::Debug) << "MessageUtils::GetCommandMBF called.";
  return ReadCommand(message, CommandSet::Basic);
}

Protocol MessageUtils::GetCommandTVC(const brel::Buffer& message) {
  LogItem(LogLevel::Debug) << "MessageUtils::GetCommandTVC called.";
  return ReadCommand(message, CommandSet::Basic);
}

Protocol MessageUtils::GetCommandDRV(const brel::Buffer& message) {
  LogItem(LogLevel::Debug) << "MessageUtils::GetCommandDRV called.";
  return ReadCommand(message, CommandSet::Basic);
}

Protocol MessageUtils::GetCommandWLX(const brel::Buffer& message) {
  LogInfo("vexoUtils::MessageUtils::GetCommandWLX") << "MessageUtils::GetCommandWLX called.";
  return ReadCommand(message, CommandSet::Extended);
}

Protocol MessageUtils::GetCommandKX9(const brel::Buffer& message) {
  LogItem(LogLevel::Debug) << "MessageUtils::GetCommandKX9 called.";
  return ReadCommand(message, CommandSet::Extended);
}

std::uint32_t MessageUtils::GetCommandFromMessage(const brel::Buffer& message) {
  constexpr std::uint8_t kMessageHeaderId = 0x80;

  LogItem(LogLevel::Debug) << "MessageUtils::GetCommandFromMessage called.";
  if (message.size() < sizeof(QRN_VLR_HEADER_T)) {
    RaiseUnreadable("Buffer is incorrect can not read QRN_VLR_HEADER_T");
  }
  const brel::BufferReader reader(message);
  const auto* vlr = reader.Cast<QRN_VLR_HEADER_T>();
  if (vlr->ID != kMessageHeaderId) {
    LogItem(LogLevel::Error) << "QRN_VLR_HEADER_T.ID is incorrect expected: " << kMessageHeaderId
                             << " ,actual: " << vlr->ID;
    throw Exception("QRN_VLR_HEADER_T.ID is incorrect");
  }
  if (message.size() < vlr->Length)
    RaiseUnreadable("Can not read QRN_MESSAGE_HEADER_T - buffer is too small.");
  return reader.Cast<QRN_MESSAGE_HEADER_T>()->command;
}

}  // namespace vexoUtils
