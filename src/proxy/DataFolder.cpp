#include "proxy/DataFolder.h"

#include <array>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/Text.h"
#include "proxy/PrivilegeUtils.h"
#include "support/FileSystem.h"

namespace {

constexpr const wchar_t* kLocal = LR"(AppData\Local)";
constexpr const wchar_t* kLocalLow = LR"(AppData\LocalLow)";  // all that a sandbox may write to
constexpr const wchar_t* kProductFolder = LR"(Vorda\VEXO Client)";

}  // namespace

std::wstring GetUserDataFilePath(const std::wstring& fileName) {
  return GetFolderPathOnSpecifiedLevel(fileName, vexoUtils::PrivilegeUtils::IsLowIntegrityLevel());
}

std::wstring GetFolderPathOnSpecifiedLevel(const std::wstring& fileName, bool lowIntegrity) {
  constexpr const char* kName = "GetFolderPathOnSpecifiedLevel";
  try {
    return GetFolderPath(fileName, CSIDL_PROFILE, lowIntegrity ? kLocalLow : kLocal);
  } catch (...) {
    LogDebug(kName) << "Getting file " << fileName << " could not be located in user profile "
                    << kLocalLow;
    LogDebug(kName) << R"(Trying in Default\\)" << kLocalLow;
  }
  return GetFolderPath(fileName, CSIDL_COMMON_APPDATA, L"");
}

std::wstring GetFolderPath(const std::wstring& fileName, int folderId,
                           const std::wstring& subPath) {
  std::array<wchar_t, MAX_PATH> shellFolder{};
  if (FAILED(
          SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, shellFolder.data()))) {
    throw Exception() << "Unable to retrieve directory type: " << folderId;
  }
  std::wstring folder = shellFolder.data();
  if (!subPath.empty()) folder = JoinPath(folder, subPath);
  folder = JoinPath(folder, kProductFolder);
  if (!CreateDirectoryRecursive(folder)) {
    throw Exception() << "Unable to create directory " << WideToUtf8(folder);
  }
  return JoinPath(folder, fileName);
}
