#include "harness/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

fs::path ToPath(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(ToPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(ToPath(path), std::ios::binary);
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file << bytes;
}

bool Exists(const std::string& path) { return fs::exists(ToPath(path)); }

void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _wputenv(ToPath(name + "=" + value).c_str());
#else
  setenv(name.c_str(), value.c_str(), /*overwrite=*/1);
#endif
}

TempFolder::TempFolder()
    : path_(fs::temp_directory_path() /
            ToPath("Michał 中 " + std::to_string(std::random_device()()))) {
  fs::create_directory(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(const std::string& name) const {
  return ToUtf8((path_ / ToPath(name)).make_preferred());
}

void TempFolder::UseAsProfile() const {
#ifdef _WIN32
  // Wine takes C:\users\<user name> for the profile.
  SetEnvironment("WINEUSERNAME", ToUtf8(path_.lexically_relative(L"C:\\users")));
#else
  SetEnvironment("HOME", path());
#endif
}
