#include "permitclient/Base64.h"

#include "harness/Bytes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

std::string Encode(const std::string& text) {
  return HttpUtils::base64Encode(reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size()));
}

std::string Decode(const std::string& text, std::uint32_t room = 64) {
  Bytes out(room);
  if (!HttpUtils::base64Decode(text, out.data(), &room)) return "failed";
  return {out.data(), out.data() + room};
}

TEST(Base64, MatchesThePublishedVectors) {
  // RFC 4648, section 10, and the two last letters of the alphabet
  const std::pair<const char*, const char*> cases[] = {{"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xFB\xFF\xBF", "+/+/"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Encode(plain), encoded);
    EXPECT_EQ(Decode(encoded), plain);
  }
}

TEST(Base64, EndsEveryFullLine) {
  const std::string line = std::string(72, 'A') + "\r\n";
  EXPECT_EQ(Encode(std::string(54, '\0')), line);
  EXPECT_EQ(Encode(std::string(111, '\0')), line + line + "AAAA");
}

TEST(Base64, DoesNotEncodeFewerThanThreeBytes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "buffer too small for ending zero 0, idx is already 0\n"},
      {"f", "buffer too small 2, idx is already 2\n"},
      {"fo", "buffer too small for ending zero 4, idx is already 4\n"}};
  LogCapture log;
  for (const auto& [plain, line] : cases) {
    EXPECT_EQ(Encode(plain), "");
    EXPECT_THAT(log.Take(), EndsWith(line));
  }
}

TEST(Base64, DecodesLeniently) {
  const std::pair<const char*, const char*> cases[] = {{"Zm\r\n9v \xC3Ym*Fy", "foobar"},
                                                       {"Zg==Zm9v", "f"},
                                                       {"Zm9vYg", "foob"},
                                                       {"Zm9vYmE", "fooba"},
                                                       {"Zm9vY", "foo"},
                                                       {"Zm9vYg=", "foob"},
                                                       {" \n", ""}};
  for (const auto& [encoded, plain] : cases) EXPECT_EQ(Decode(encoded), plain) << encoded;
}

TEST(Base64, DecodesOnlyWhatFits) {
  LogCapture log;
  EXPECT_EQ(Decode("Zm9vYg==", 4), "foob");
  EXPECT_EQ(Decode("Zm9vYmFy", 5), "failed");
  EXPECT_THAT(log.Take(), EndsWith("Buffer too small. Required: 6, actual: 5\n"));
}

}  // namespace
