#pragma once

#include <filesystem>
#include <string>

// Paths in the tests are UTF-8, as the library's are.
std::filesystem::path ToPath(const std::string& utf8);
std::string ToUtf8(const std::filesystem::path& path);

// Byte for byte. A missing file reads as empty.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

void SetEnvironment(const std::string& name, const std::string& value);

// A new folder that is removed with all it holds. Its name fits no single-byte code page, so that
// every test with a file shows that such paths work.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return ToUtf8(path_); }
  std::string operator/(const std::string& name) const;

  // Makes it the user's profile folder for this process.
  void UseAsProfile() const;

 private:
  std::filesystem::path path_;
};
