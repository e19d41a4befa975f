#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

enum class LogLevel : std::uint32_t { Debug = 0, Info = 1, Error = 2, Fatal = 3 };

// Streamed into a LogItem, it holds for the numbers that follow.
enum class Radix { Decimal = 10, Hex = 16 };

// Who speaks in a tagged line: nobody, a named function, or an object.
struct LogSource {
  LogSource() = default;
  LogSource(const char* function) : name(function) {}
  LogSource(const void* address) : object(address) {}

  const char* name = nullptr;
  const void* object = nullptr;
};

// Ends a line where a PEM text begins. A slip can put the server's key into any configuration value
// or name, and from there into a path or the text of an exception.
void CutOffKeyText(std::wstring& line);

// One log line, handed to the sink without any key text when the item is destroyed. Logging never
// throws: a line that cannot be built or written is dropped.
//
// People search logs for the wording of a line, so its spelling is not corrected.
class LogItem {
 public:
  // A line without a tag.
  explicit LogItem(LogLevel level) noexcept : level_(level) {}
  // A debug line without a tag, behind "name: ".
  explicit LogItem(const char* name) noexcept;
  // A tagged line: "[INF] [N/A] ", "name: [INF] [N/A] " or "[INF] [0x7f01] ".
  LogItem(LogLevel level, LogSource source) noexcept;

  virtual ~LogItem();
  LogItem(const LogItem&) = delete;
  LogItem& operator=(const LogItem&) = delete;

  LogItem& operator<<(const char* utf8) noexcept;
  LogItem& operator<<(std::string_view utf8) noexcept;
  LogItem& operator<<(std::wstring_view text) noexcept;
  LogItem& operator<<(const wchar_t* text) noexcept { return *this << std::wstring_view(text); }
  LogItem& operator<<(Radix radix) noexcept;
  // Always two hex digits.
  LogItem& operator<<(unsigned char octet) noexcept;
  // Always in hex, without a prefix.
  LogItem& operator<<(const void* address) noexcept;

  template <std::integral Number>
  LogItem& operator<<(Number number) noexcept {
    static_assert(sizeof(Number) > 1, "characters and booleans have no log form");
    const auto bits = static_cast<std::make_unsigned_t<Number>>(number);
    if constexpr (std::is_signed_v<Number>) {
      if (number < 0 && radix_ == Radix::Decimal) {
        return (*this << "-").AppendNumber(0 - static_cast<std::uint64_t>(number), radix_);
      }
    }
    return AppendNumber(bits, radix_);
  }

 private:
  LogItem& Extend(auto append) noexcept;
  LogItem& AppendNumber(std::uint64_t number, Radix radix) noexcept;

  std::wstring text_;
  Radix radix_ = Radix::Decimal;
  LogLevel level_ = LogLevel::Debug;
  bool dropped_ = false;
};

inline LogItem LogDebug(LogSource source = {}) noexcept { return {LogLevel::Debug, source}; }
inline LogItem LogInfo(LogSource source = {}) noexcept { return {LogLevel::Info, source}; }
inline LogItem LogError(LogSource source = {}) noexcept { return {LogLevel::Error, source}; }
inline LogItem LogFatal(LogSource source = {}) noexcept { return {LogLevel::Fatal, source}; }
