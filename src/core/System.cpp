#include "core/System.h"

std::optional<std::wstring> FormatSystemMessage(std::uint32_t code) {
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
  constexpr DWORD kNeutralLanguage = 0x0400;

  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(kFlags, nullptr, code, kNeutralLanguage,
                                      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const LocalPtr<wchar_t> owner(text);
  if (length == 0) return std::nullopt;
  return std::wstring(text, length);
}

std::wstring GetSystemErrorMessage(std::uint32_t code) {
  const std::wstring text = FormatSystemMessage(code).value_or(L"");
  const std::size_t lineBreak = text.rfind(L'\r');
  return lineBreak == std::wstring::npos ? L"" : text.substr(0, lineBreak);
}

std::optional<std::wstring> QueryModuleFileName(HMODULE module) {
  constexpr DWORD kLongestPath = 0x8000;

  // A result that fills the room was cut short.
  for (DWORD room = MAX_PATH; room < 2 * kLongestPath; room *= 2) {
    std::wstring path(room, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), room);
    if (length == 0) break;
    if (length < room) return path.substr(0, length);
  }
  return std::nullopt;
}
