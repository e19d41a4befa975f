#include "proxy/MessageUtils.h"

#include "harness/Bytes.h"
#include "harness/ClientMessage.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "proxy/StatusMapping.h"

namespace {

int RequestType(vexoPlatform platform, const Bytes& message) {
  return static_cast<int>(vexoUtils::MessageUtils::GetCommand(platform, brel::Buffer(message)));
}

TEST(MessageUtils, MapsCommandsByPlatform) {
  const struct {
    std::uint32_t command;
    int older, newer;
  } cases[] = {{0x100, 0, 0}, {0x101, 0, 0}, {0x102, 2, 2}, {0x103, 2, 2}, {0x104, 1, 1},
               {0x105, 1, 1}, {0x210, 8, 9}, {0x220, 8, 9}, {0x106, 8, 8}, {0x10100, 8, 8}};
  for (const auto& [command, older, newer] : cases) {
    for (vexoPlatform platform = -1; platform <= 7; ++platform) {
      const int expected = platform < 0 || platform > 6 ? 8 : platform < 3 ? older : newer;
      EXPECT_EQ(RequestType(platform, ClientMessage(command)), expected)
          << platform << " " << command;
    }
  }
}

TEST(MessageUtils, AnUnreadableMessageIsUnknown) {
  const std::pair<Bytes, const char*> cases[] = {
      {{0x80, 0, 3}, "Error: Buffer is incorrect can not read QRN_VLR_HEADER_T:\n"},
      {{0x81, 0, 4, 0}, "QRN_VLR_HEADER_T.ID is incorrect expected: 80 ,actual: 81\n"},
      {Bytes{0x80, 0, 101, 0} + Bytes(96),
       "Can not read QRN_MESSAGE_HEADER_T - buffer is too small."},
      {Bytes{0x80, 0, 71, 0} + Bytes(67),
       "Error: core/Buffer:253:Unable to cast - not enough data"}};
  LogCapture log;
  for (const auto& [message, line] : cases) {
    EXPECT_EQ(RequestType(PLATFORM_MBF, message), 8) << line;
    EXPECT_THAT(log.Take(), HasSubstr(line));
  }
}

TEST(StatusMapping, RenumbersWebServiceErrors) {
  for (const auto& [sent, expected] :
       {std::pair{0U, 0U}, {7, 7}, {8, 9}, {9, 8}, {10, 9}, {65535, 9}}) {
    EXPECT_EQ(WsErrorToVexoError(sent), expected) << sent;
  }
}

}  // namespace
