#include "core/Log.h"

#include <array>
#include <charconv>

#include "core/LogSink.h"
#include "core/Text.h"

void CutOffKeyText(std::wstring& line) {
  const std::size_t key = line.find(L"-----BEGIN");
  if (key != std::wstring::npos) line.resize(key);
}

LogItem::LogItem(const char* name) noexcept { *this << name << L": "; }

LogItem::LogItem(LogLevel level, LogSource source) noexcept : level_(level) {
  static constexpr std::array kTags{L"[DBG] ", L"[INF] ", L"[ERR] ", L"[FTL] "};

  if (source.name) *this << source.name << L": ";
  *this << kTags[static_cast<std::size_t>(level)];
  if (source.object) {
    *this << L"[0x" << source.object << L"] ";
  } else {
    *this << L"[N/A] ";
  }
}

LogItem::~LogItem() {
  try {
    CutOffKeyText(text_);
    if (!dropped_) LogSink::Instance().Log(text_, level_);
  } catch (...) {
    // A full disk must neither end the host nor cost it a reply that the server has already given.
  }
}

LogItem& LogItem::operator<<(const char* utf8) noexcept {
  return *this << std::string_view(utf8 ? utf8 : "NULL");
}

LogItem& LogItem::Extend(auto append) noexcept {
  constexpr std::size_t kUsualLength = 160;
  try {
    if (text_.empty()) text_.reserve(kUsualLength);
    append();
  } catch (...) {
    dropped_ = true;
  }
  return *this;
}

LogItem& LogItem::operator<<(std::string_view utf8) noexcept {
  return Extend([&] { AppendUtf8(text_, utf8); });
}

LogItem& LogItem::operator<<(std::wstring_view text) noexcept {
  return Extend([&] { text_ += text; });
}

LogItem& LogItem::operator<<(Radix radix) noexcept {
  radix_ = radix;
  return *this;
}

LogItem& LogItem::operator<<(unsigned char octet) noexcept {
  return AppendNumber(octet / 16U, Radix::Hex).AppendNumber(octet % 16U, Radix::Hex);
}

LogItem& LogItem::operator<<(const void* address) noexcept {
  return AppendNumber(reinterpret_cast<std::uintptr_t>(address), Radix::Hex);
}

LogItem& LogItem::AppendNumber(std::uint64_t number, Radix radix) noexcept {
  std::array<char, 20> digits{};
  const char* end =
      std::to_chars(digits.data(), digits.data() + digits.size(), number, static_cast<int>(radix))
          .ptr;
  return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}
