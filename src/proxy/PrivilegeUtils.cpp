#include "proxy/PrivilegeUtils.h"

#include "core/Log.h"
#include "core/System.h"

namespace vexoUtils {
namespace {

DWORD LogLastError(const char* text) {
  const DWORD error = GetLastError();
  LogItem(LogLevel::Error) << text;
  return error;
}

DWORD QueryIntegrityLevel(std::uint32_t& rid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return LogLastError("Error while opening process token.");
  }
  const OwnedHandle owner(token);

  DWORD size = 0;
  if (!GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size)) {
    if (const DWORD error = GetLastError(); error != ERROR_INSUFFICIENT_BUFFER) {
      LogItem(LogLevel::Error) << "Error while retrieving TokenIntegrityLevel. This behaviour is "
                                  "expected for WinXP. Error: "
                               << error;
      return error;
    }
  }
  const LocalPtr<TOKEN_MANDATORY_LABEL> label(
      static_cast<TOKEN_MANDATORY_LABEL*>(LocalAlloc(LPTR, size)));
  if (!label) return LogLastError("Error while allocating buffer for integrity token.");
  if (!GetTokenInformation(token, TokenIntegrityLevel, label.get(), size, &size)) {
    return LogLastError("Error while retrieving integrity token.");
  }
  rid = *GetSidSubAuthority(label->Label.Sid, 0);
  return ERROR_SUCCESS;
}

}  // namespace

bool PrivilegeUtils::IsLowIntegrityLevel() {
  constexpr const char* kName = "vexoUtils::PrivilegeUtils::IsLowIntegrityLevel";

  std::uint32_t rid = 0;
  if (!GetIntegrityLevel(rid)) {
    LogError(kName) << "Cannot determine integrity level. Assuming that process isn't running in "
                       "low level integrity.";
    return false;
  }
  if (rid == SECURITY_MANDATORY_LOW_RID) {
    LogInfo(kName) << "Current process is running at a Low Integrity Level.";
    return true;
  }
  LogInfo(kName) << "Current process integrity level: " << rid;
  return false;
}

bool PrivilegeUtils::GetIntegrityLevel(std::uint32_t& rid) {
  const DWORD error = QueryIntegrityLevel(rid);
  if (error == ERROR_SUCCESS) return true;
  LogItem(LogLevel::Error) << "Error occured while getting integirty level. Error code: " << error;
  return false;
}

}  // namespace vexoUtils
