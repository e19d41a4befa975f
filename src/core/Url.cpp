#include "core/Url.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "core/Text.h"

namespace {

constexpr std::string_view kProtocolEnd = "://";
constexpr std::size_t kNowhere = std::string_view::npos;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsAlphanumeric(wchar_t c) {
  return IsDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsLabelCharacter(wchar_t c) { return IsAlphanumeric(c) || c == L'-' || c == L'_'; }

bool IsValidLabel(const std::wstring& label) {
  return label.empty() || (std::ranges::all_of(label, IsLabelCharacter) &&
                           IsAlphanumeric(label.front()) && IsAlphanumeric(label.back()));
}

bool IsValidSegment(const std::wstring& segment) {
  return std::ranges::all_of(segment, [](wchar_t c) { return IsLabelCharacter(c) || c == L'.'; });
}

bool AllPieces(std::string_view text, const wchar_t* delimiter, auto isValid) {
  std::vector<std::wstring> pieces;
  SplitString(Utf8ToWide(text), delimiter, pieces);
  return std::ranges::all_of(pieces, isValid);
}

// Removes and returns the text before `end`.
std::string_view TakeUpTo(std::string_view& text, std::size_t end) {
  const std::string_view taken = text.substr(0, end);
  text.remove_prefix(taken.size());
  return taken;
}

UrlFault Report(UrlFault fault, const char* text) {
  LogItem(LogLevel::Debug) << text;
  return fault;
}

UrlFault ValidateAfterProtocol(std::string_view rest) {
  if (rest.empty()) return Report(UrlFault::NoHost, "Hostname not defined.");

  const std::size_t hostEnd = rest.find_first_of(":/");
  if (!AllPieces(TakeUpTo(rest, hostEnd == 0 ? kNowhere : hostEnd), L".", IsValidLabel)) {
    return Report(UrlFault::InvalidHost, "Invalid hostname");
  }
  if (rest.starts_with(':')) {
    const std::string_view port = TakeUpTo(rest, rest.find('/')).substr(1);
    if (port.empty()) return Report(UrlFault::NoPort, "Port not provided.");
    if (!std::ranges::all_of(port, IsDigit)) {
      return Report(UrlFault::InvalidPort, "Invalid port number.");
    }
  }
  if (!AllPieces(rest.substr(0, rest.find('?')), L"/", IsValidSegment)) {
    return Report(UrlFault::InvalidPath, "Incorrect resource definition.");
  }
  return UrlFault::None;
}

}  // namespace

UrlProtocol GetUrlProtocol(const std::string& url) {
  if (url.starts_with("http://")) return UrlProtocol::Http;
  if (url.starts_with("https://")) return UrlProtocol::Https;
  if (url.find(kProtocolEnd) != kNowhere) return UrlProtocol::Other;
  LogItem(LogLevel::Debug) << "Protocol was not defined. '://' expected";
  return UrlProtocol::None;
}

UrlFault ValidateUrl(const std::string& url) {
  if (url.empty()) return Report(UrlFault::Empty, "Invalid URL length.");
  const UrlProtocol protocol = GetUrlProtocol(url);
  if (protocol == UrlProtocol::None) return UrlFault::NoProtocol;
  if (protocol == UrlProtocol::Other) {
    return Report(UrlFault::UnknownProtocol, "Protocol was not recognized.");
  }
  return ValidateAfterProtocol(
      std::string_view(url).substr(url.find(kProtocolEnd) + kProtocolEnd.size()));
}

std::string PrependDefaultProtocol(const std::string& url) { return "https://" + url; }

std::string PrepareServerUrl(const std::string& url) {
  const bool lacksProtocol = ValidateUrl(url) == UrlFault::NoProtocol;
  return TrimTrailingSlashes(lacksProtocol ? PrependDefaultProtocol(url) : url);
}
