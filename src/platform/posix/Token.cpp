#include <new>

#include "platform/posix/Internal.h"

namespace {

// A SID is just its sub-authorities here.
struct LabelWithSid {
  TOKEN_MANDATORY_LABEL label;
  DWORD subAuthority;
};

}  // namespace

HANDLE GetCurrentProcess() { return nullptr; }

BOOL OpenProcessToken(HANDLE /*process*/, DWORD /*access*/, HANDLE* token) {
  *token = new (std::nothrow) posix::Object;
  return *token ? TRUE : posix::Fail(ERROR_NOT_ENOUGH_MEMORY);
}

BOOL GetTokenInformation(HANDLE /*token*/, TOKEN_INFORMATION_CLASS /*kind*/, void* information,
                         DWORD room, DWORD* needed) {
  *needed = sizeof(LabelWithSid);
  if (room < *needed) return posix::Fail(ERROR_INSUFFICIENT_BUFFER);
  auto* result = new (information) LabelWithSid{{}, SECURITY_MANDATORY_MEDIUM_RID};
  result->label.Label.Sid = &result->subAuthority;
  return TRUE;
}

DWORD* GetSidSubAuthority(void* sid, DWORD index) { return static_cast<DWORD*>(sid) + index; }
