/*
 * Covers conversion between UTF-8 and wide text, splitting, and number parsing, with the weight on
 * malformed and empty input.
 */
#include "core/Text.h"

#include <optional>

#include "harness/Matchers.h"

namespace {

TEST(Text, ConvertsEveryLengthOfUtf8BothWays) {
  EXPECT_EQ(Utf8ToWide("a\xC5\x82\xE4\xB8\xAD\xF0\x9F\x94\x91"), L"a\u0142\u4E2D\U0001F511");
  EXPECT_EQ(WideToUtf8(L"a\u0142\u4E2D\U0001F511"), "a\xC5\x82\xE4\xB8\xAD\xF0\x9F\x94\x91");
}

TEST(Text, MalformedUtf8NeverBecomesAscii) {
  // An overlong slash, a cut sequence, a lone continuation byte, a surrogate and an invalid byte.
  // Decoding the first leniently would yield a real '/'.
  for (const char* malformed : {"\xC0\xAF", "\xE4\xB8", "\x80", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_THAT(Utf8ToWide(malformed), AllOf(Not(IsEmpty()), testing::Each(L'\uFFFD')));
  }
}

TEST(Text, SplitsKeepingEmptyPieces) {
  std::vector<std::wstring> pieces{L"earlier"};
  SplitString(L"a..b.", L".", pieces);
  // Pieces are appended to what the vector holds, and an empty text still adds one empty piece.
  SplitString(L"", L".", pieces);
  EXPECT_THAT(pieces, ElementsAre(L"earlier", L"a", L"", L"b", L"", L""));
}

TEST(Text, ReadsALeadingNumber) {
  // A failed parse must leave the output alone, which this value reveals. Parsing stops at the
  // first non-digit, so "0x10" gives 0, while 2147483648 is one too large and fails.
  constexpr std::int32_t kUntouched = 77;
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {" \t+12abc", 12}, {"-2147483648", INT32_MIN},
      {"0x10", 0},       {"2147483648", {}},
      {"abc", {}},       {"", {}},
      {"- 1", {}},       {"99999999999999999999", {}}};
  for (const auto& [text, expected] : cases) {
    std::int32_t number = kUntouched;
    EXPECT_EQ(StringToNumber(text, &number), expected.has_value()) << text;
    EXPECT_EQ(number, expected.value_or(kUntouched)) << text;
  }
}

}  // namespace
