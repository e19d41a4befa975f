#pragma once

// The part of the Windows API that the library calls, for Linux. A wide character is a whole code
// point here, and arguments that the library never varies are ignored.

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned;
using HRESULT = LONG;
using LSTATUS = LONG;
using LANGID = WORD;
using HANDLE = void*;
using HMODULE = struct ModuleTag*;
using HKEY = struct RegistryKey*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;
inline constexpr DWORD MAX_PATH = PATH_MAX;
inline constexpr std::nullptr_t INVALID_HANDLE_VALUE = nullptr;

extern "C" {

// Errors

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_MOD_NOT_FOUND = 126;
inline constexpr LONG ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = INT32_MIN + 0x4005;
inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;

constexpr bool FAILED(HRESULT result) { return result < 0; }
DWORD GetLastError();
void SetLastError(DWORD code);
DWORD FormatMessageW(DWORD flags, const void* source, DWORD code, DWORD language, wchar_t* buffer,
                     DWORD size, void* arguments);

// Memory

inline constexpr UINT LPTR = 0x40;

void* LocalAlloc(UINT flags, std::size_t size);
void* LocalFree(void* block);

// Threads and time

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

struct SYSTEMTIME {
  WORD wYear, wMonth, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

HANDLE CreateMutexW(void* security, BOOL owned, const wchar_t* name);
DWORD WaitForSingleObject(HANDLE mutex, DWORD timeout);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE object);
DWORD GetCurrentThreadId();
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* time);

// Text: every code page is UTF-8.

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, wchar_t* out,
                        int room);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* text, int length, char* out,
                        int room, const char* defaultChar, BOOL* usedDefault);

// Modules: "vexoProxy.dll" names the module that holds this code; there is no other.

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 4;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 2;

HMODULE GetModuleHandleW(const wchar_t* name);
BOOL GetModuleHandleExW(DWORD flags, const wchar_t* address, HMODULE* module);
DWORD GetModuleFileNameW(HMODULE module, wchar_t* path, DWORD room);
HMODULE LoadLibraryExW(const wchar_t* name, HANDLE file, DWORD flags);
int LoadStringW(HMODULE module, UINT id, wchar_t* buffer, int room);
LANGID GetUserDefaultLangID();

// Files: "\" separates like "/", and every write is in text mode.

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr int _O_RDONLY = O_RDONLY;
inline constexpr int _O_RDWR = O_RDWR;
inline constexpr int _O_APPEND = O_APPEND;
inline constexpr int _O_CREAT = O_CREAT;
inline constexpr int _O_TRUNC = O_TRUNC;
inline constexpr int _O_TEXT = 0;
inline constexpr int _SH_DENYNO = 0;
inline constexpr int _S_IREAD = S_IRUSR;
inline constexpr int _S_IWRITE = S_IWUSR;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
};

DWORD GetFileAttributesW(const wchar_t* path);
BOOL CreateDirectoryW(const wchar_t* path, void* security);
HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* found);
BOOL FindClose(HANDLE search);
int _wsopen_s(int* descriptor, const wchar_t* path, int flags, int sharing, int permissions);
int _read(int descriptor, void* buffer, unsigned size);
int _write(int descriptor, const void* data, unsigned size);
int _close(int descriptor);
int _wremove(const wchar_t* path);
int _wrename(const wchar_t* from, const wchar_t* to);

// Shell

inline constexpr int CSIDL_COMMON_APPDATA = 35;
inline constexpr int CSIDL_PROFILE = 40;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

HRESULT SHGetFolderPathW(void* window, int folder, HANDLE token, DWORD flags, wchar_t* path);
BOOL PathAppendW(wchar_t* path, const wchar_t* more);
void PathStripPathW(wchar_t* path);

// Registry: a table inside the process, empty at first.

inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WOW64_64KEY = 0x100;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_DWORD = 4;

extern RegistryKey* const HKEY_CLASSES_ROOT;
extern RegistryKey* const HKEY_CURRENT_USER;
extern RegistryKey* const HKEY_LOCAL_MACHINE;
extern RegistryKey* const HKEY_USERS;

LSTATUS RegCreateKeyW(HKEY parent, const wchar_t* path, HKEY* key);
LSTATUS RegOpenKeyExW(HKEY parent, const wchar_t* path, DWORD options, DWORD access, HKEY* key);
LSTATUS RegSetValueExW(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegQueryValueExW(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* size);
LSTATUS RegCloseKey(HKEY key);

// Event log: syslog.

inline constexpr WORD EVENTLOG_ERROR_TYPE = 1;
inline constexpr WORD EVENTLOG_WARNING_TYPE = 2;
inline constexpr WORD EVENTLOG_INFORMATION_TYPE = 4;

HANDLE RegisterEventSourceW(const wchar_t* server, const wchar_t* source);
BOOL ReportEventW(HANDLE source, WORD type, WORD category, DWORD id, void* user, WORD stringCount,
                  DWORD dataSize, const wchar_t** strings, void* data);
BOOL DeregisterEventSource(HANDLE source);

// Process token: integrity is always medium.

inline constexpr DWORD TOKEN_QUERY = 8;
inline constexpr DWORD SECURITY_MANDATORY_LOW_RID = 0x1000;
inline constexpr DWORD SECURITY_MANDATORY_MEDIUM_RID = 0x2000;

enum TOKEN_INFORMATION_CLASS { TokenIntegrityLevel = 25 };

struct TOKEN_MANDATORY_LABEL {
  struct {
    void* Sid;
  } Label;
};

HANDLE GetCurrentProcess();
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* information, DWORD room,
                         DWORD* needed);
DWORD* GetSidSubAuthority(void* sid, DWORD index);

// Data protection: good for the life of the process.

inline constexpr DWORD CRYPTPROTECT_LOCAL_MACHINE = 4;

struct DATA_BLOB {
  DWORD cbData;
  BYTE* pbData;
};

BOOL CryptProtectData(DATA_BLOB* plain, const wchar_t* description, DATA_BLOB* entropy,
                      void* reserved, void* prompt, DWORD flags, DATA_BLOB* sealed);
BOOL CryptUnprotectData(DATA_BLOB* sealed, wchar_t** description, DATA_BLOB* entropy,
                        void* reserved, void* prompt, DWORD flags, DATA_BLOB* plain);

}  // extern "C"
