#include "permitclient/Base64.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Log.h"

namespace HttpUtils {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr std::uint8_t kNotInAlphabet = 0xFF;
constexpr std::uint32_t kGroupBytes = 3;
constexpr std::uint32_t kGroupCharacters = 4;
constexpr std::uint32_t kGroupsPerLine = 18;

consteval std::array<std::uint8_t, 128> initBase64DecodeTable() {
  std::array<std::uint8_t, 128> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t value = 0; value < kAlphabet.size(); ++value) {
    table[static_cast<unsigned char>(kAlphabet[value])] = static_cast<std::uint8_t>(value);
  }
  table[kPadding] = 0;
  return table;
}

constexpr auto kDecodeTable = initBase64DecodeTable();

void AppendGroup(std::string& text, const std::uint8_t* bytes, std::uint32_t count) {
  std::uint32_t bits = 0;
  for (std::uint32_t i = 0; i < count; ++i) bits |= std::uint32_t{bytes[i]} << (16 - 8 * i);
  for (std::uint32_t i = 0; i < kGroupCharacters; ++i) {
    text += i <= count ? kAlphabet[bits >> (18 - 6 * i) & 0x3F] : kPadding;
  }
}

struct Group {
  std::uint32_t bits = 0;
  std::uint32_t byteCount = 0;  // fewer than three in the last group only
};

Group TakeGroup(std::string_view& text) {
  std::array<char, kGroupCharacters> characters{};
  characters.fill(kPadding);
  Group group;
  std::uint32_t taken = 0;
  for (; taken < kGroupCharacters && !text.empty(); text.remove_prefix(1)) {
    const auto code = static_cast<unsigned char>(text.front());
    if (code >= kDecodeTable.size() || kDecodeTable[code] == kNotInAlphabet) continue;
    group.bits |= std::uint32_t{kDecodeTable[code]} << (18 - 6 * taken);
    characters[taken++] = text.front();
  }
  if (taken < 2) return group;
  group.byteCount = characters[2] == kPadding ? 1 : characters[3] == kPadding ? 2 : kGroupBytes;
  return group;
}

}  // namespace

std::string base64Encode(const std::uint8_t* data, std::uint32_t size) {
  if (!data) return {};
  const std::size_t capacity = std::size_t{2} * size;
  if (size < kGroupBytes) {
    // Twice the size holds no group of four and its ending zero.
    LogError() << "HttpUtils::base64Encode() buffer too small "
               << (size == 1 ? "" : "for ending zero ") << capacity << ", idx is already "
               << capacity;
    return {};
  }

  std::string text;
  text.reserve(capacity);
  for (std::uint32_t left = size, groups = 1; left > 0; ++groups) {
    const std::uint32_t count = std::min(left, kGroupBytes);
    AppendGroup(text, data + (size - left), count);
    left -= count;
    if (groups % kGroupsPerLine == 0) text += "\r\n";
  }
  return text;
}

bool base64Decode(const std::string& text, std::uint8_t* out, std::uint32_t* size) {
  if (!size) return false;
  std::string_view rest = text;
  std::uint32_t written = 0;
  Group group;
  do {
    group = TakeGroup(rest);
    if (group.byteCount > *size - written) {
      LogError() << "HttpUtils::base64Decode(): Buffer too small. Required: "
                 << written + group.byteCount << ", actual: " << *size;
      return false;
    }
    for (std::uint32_t i = 0; i < group.byteCount; ++i) {
      out[written++] = static_cast<std::uint8_t>(group.bits >> (16 - 8 * i));
    }
  } while (group.byteCount == kGroupBytes);
  *size = written;
  return true;
}

}  // namespace HttpUtils
