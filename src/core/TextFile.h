#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file in text mode, which others may read and write meanwhile. Paths are UTF-8.
class TextFile {
 public:
  enum class Mode { Read, Append, Truncate };

  TextFile() = default;
  ~TextFile() { Close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  [[nodiscard]] bool Open(const std::string& path, Mode mode);
  bool IsOpen() const { return descriptor_ != kClosed; }

  // False unless all of it was written.
  [[nodiscard]] bool Write(std::string_view text);

  // False when written text may not have reached the file.
  bool Close();

  // Nothing when the file cannot be opened or read to its end.
  static std::optional<std::string> ReadAll(const std::string& path);

 private:
  static constexpr int kClosed = -1;

  int descriptor_ = kClosed;
};
