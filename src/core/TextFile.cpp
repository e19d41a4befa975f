#include "core/TextFile.h"

#include <array>
#include <utility>

#include "core/Text.h"
#include "platform/Win32.h"

namespace {

int OpenFlags(TextFile::Mode mode) {
  if (mode == TextFile::Mode::Read) return _O_TEXT | _O_RDONLY;
  return _O_TEXT | _O_RDWR | _O_CREAT | (mode == TextFile::Mode::Append ? _O_APPEND : _O_TRUNC);
}

}  // namespace

bool TextFile::Open(const std::string& path, Mode mode) {
  Close();
  int descriptor = kClosed;
  const int error = _wsopen_s(&descriptor, Utf8ToWide(path).c_str(), OpenFlags(mode), _SH_DENYNO,
                              _S_IREAD | _S_IWRITE);
  if (error == 0) descriptor_ = descriptor;
  return IsOpen();
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes the file
bool TextFile::Write(std::string_view text) {
  const int written = _write(descriptor_, text.data(), static_cast<unsigned>(text.size()));
  return std::cmp_equal(written, text.size());
}

bool TextFile::Close() { return !IsOpen() || _close(std::exchange(descriptor_, kClosed)) == 0; }

std::optional<std::string> TextFile::ReadAll(const std::string& path) {
  constexpr unsigned kChunkSize = 4096;

  TextFile file;
  if (!file.Open(path, Mode::Read)) return std::nullopt;
  std::string text;
  std::array<char, kChunkSize> chunk{};
  int length = 0;
  while ((length = _read(file.descriptor_, chunk.data(), kChunkSize)) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(length));
  }
  if (length < 0) return std::nullopt;
  return text;
}
