#include "support/SysException.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#include "core/Log.h"
#include "core/System.h"
#include "core/Text.h"
#include "support/ResourceLoader.h"

namespace {

std::size_t ConvertInCurrentLocale(const std::wstring& text, char* out, std::size_t room) {
  const std::size_t length = std::wcstombs(out, text.c_str(), room);
  if (length != static_cast<std::size_t>(-1)) return length;
  const int error = errno;
  LogItem("SysException::What") << "error: " << error;
  throw Exception("Function returned error: %s") << error;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow(ConvertInCurrentLocale(text, nullptr, 0), '\0');
  ConvertInCurrentLocale(text, narrow.data(), narrow.size());
  return narrow;
}

std::string DescribeError(std::uint32_t code) {
  constexpr std::uint32_t kUnknownErrorStringId = 101;

  if (const auto text = FormatSystemMessage(code)) return Narrow(*text);
  std::array<wchar_t, ResourceLoader::kBufferSize> text{};
  ResourceLoader().LoadString(kUnknownErrorStringId, text.data());
  std::ostringstream description;
  description.imbue(std::locale::classic());
  description << WStringToString(text.data()) << "0x" << std::hex << code;
  return description.str();
}

}  // namespace

const std::string& SysException::What() {
  const std::string description = DescribeError(errorCode_);
  *this << (text().empty() ? "" : ":") << description;
  return text();
}
