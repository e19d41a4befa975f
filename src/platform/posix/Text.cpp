#include <algorithm>
#include <array>
#include <bit>

#include "platform/posix/Internal.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The first code point that takes one, two, three and four bytes.
constexpr std::array<char32_t, 4> kFirstOfLength{0, 0x80, 0x800, 0x10000};

bool IsScalarValue(char32_t code) { return code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF); }

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;

  const auto length = static_cast<std::size_t>(std::countl_one(lead));
  if (length < 2 || length > kFirstOfLength.size()) return kReplacement;
  char32_t code = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (static_cast<unsigned char>(text.front()) & 0x3FU);
    text.remove_prefix(1);
  }
  return code >= kFirstOfLength[length - 1] && IsScalarValue(code) ? code : kReplacement;
}

void AppendCodePoint(std::string& text, char32_t code) {
  if (!IsScalarValue(code)) code = kReplacement;
  const auto length = std::ranges::upper_bound(kFirstOfLength, code) - kFirstOfLength.begin();
  auto shift = 6 * (length - 1);
  text += static_cast<char>(length == 1 ? code : 0xFF00U >> length | code >> shift);
  while (shift > 0) {
    shift -= 6;
    text += static_cast<char>(0x80U | (code >> shift & 0x3FU));
  }
}

}  // namespace

std::wstring posix::Widen(std::string_view utf8) {
  std::wstring text(utf8.size(), L'\0');
  const auto size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), size);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string posix::Narrow(std::wstring_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const wchar_t code : text) AppendCodePoint(utf8, static_cast<char32_t>(code));
  return utf8;
}

int MultiByteToWideChar(UINT /*codePage*/, DWORD /*flags*/, const char* text, int length,
                        wchar_t* out, int room) {
  int written = 0;
  for (std::string_view rest(text, static_cast<std::size_t>(length)); !rest.empty(); ++written) {
    if (written == room) return posix::Fail(ERROR_INSUFFICIENT_BUFFER);
    out[written] = static_cast<wchar_t>(TakeCodePoint(rest));
  }
  return written;
}

int WideCharToMultiByte(UINT /*codePage*/, DWORD /*flags*/, const wchar_t* text, int length,
                        char* out, int room, const char* /*defaultChar*/, BOOL* /*usedDefault*/) {
  const std::string utf8 = posix::Narrow({text, static_cast<std::size_t>(length)});
  if (std::ssize(utf8) > room) return posix::Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(utf8.copy(out, utf8.size()));
}
