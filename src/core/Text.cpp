#include "core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <utility>

#include "platform/Win32.h"

namespace {

void AppendWidened(std::wstring& out, UINT codePage, std::string_view text) {
  if (text.empty()) return;
  const std::size_t start = out.size();
  out.resize(start + text.size());
  const auto size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, &out[start], size);
  out.resize(start + static_cast<std::size_t>(length));
}

std::wstring Widen(UINT codePage, std::string_view text) {
  std::wstring wide;
  AppendWidened(wide, codePage, text);
  return wide;
}

char ToAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::wstring Utf8ToWide(std::string_view text) { return Widen(CP_UTF8, text); }

void AppendUtf8(std::wstring& out, std::string_view text) { AppendWidened(out, CP_UTF8, text); }

std::wstring AnsiToWide(std::string_view text) { return Widen(CP_ACP, text); }

std::string WideToUtf8(std::wstring_view text) {
  constexpr std::size_t kMostBytesPerUnit = 4;
  if (text.empty()) return {};
  std::string utf8(text.size() * kMostBytesPerUnit, '\0');
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                          static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

std::string WStringToString(std::wstring_view text) {
  // The spare NUL ends a text that narrows whole, and leaves a log line room for its line feed.
  std::string narrow(text.size() + 1, '\0');
  std::use_facet<std::ctype<wchar_t>>(std::locale())
      .narrow(text.data(), text.data() + text.size(), '\0', narrow.data());
  narrow.resize(narrow.find('\0'));
  return narrow;
}

std::string Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return std::string(text.substr(0, text.find_last_not_of(kBlanks) + 1));
}

std::string TrimTrailingSlashes(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of('/') + 1));
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right, {}, ToAsciiLower, ToAsciiLower);
}

void SplitString(std::wstring_view text, std::wstring_view delimiter,
                 std::vector<std::wstring>& pieces) {
  std::size_t end = 0;
  while (!delimiter.empty() && (end = text.find(delimiter)) != std::wstring_view::npos) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + delimiter.size());
  }
  pieces.emplace_back(text);
}

bool StringToNumber(const std::string& text, std::int32_t* out) {
  char* end = nullptr;
  // What overflows long long comes back as its limit, which is out of range as well.
  const long long number = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || !std::in_range<std::int32_t>(number)) return false;
  *out = static_cast<std::int32_t>(number);
  return true;
}

bool StringToNumber(const std::string& text, std::uint32_t* out) {
  std::int32_t number = 0;
  if (!StringToNumber(text, &number)) return false;
  *out = static_cast<std::uint32_t>(number);
  return true;
}
