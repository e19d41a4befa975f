#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Narrow text is UTF-8. These two are the conversions for paths.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

void AppendUtf8(std::wstring& out, std::string_view text);

// From the system's ANSI code page.
std::wstring AnsiToWide(std::string_view text);

// Narrows through the global locale and stops before the first character that has no narrow form.
// Good for log text; it would turn a path into another path.
std::string WStringToString(std::wstring_view text);

// Without the blanks, tabs and line breaks at both ends.
std::string Trim(std::string_view text);

// Without the slashes at its end.
std::string TrimTrailingSlashes(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right);

// Appends every piece, the empty ones too.
void SplitString(std::wstring_view text, std::wstring_view delimiter,
                 std::vector<std::wstring>& pieces);

// Reads a signed decimal number after any white space and ignores what follows it. `out` is written
// only on success; the unsigned form stores the signed number's bits.
bool StringToNumber(const std::string& text, std::int32_t* out);
bool StringToNumber(const std::string& text, std::uint32_t* out);
