#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Owned.h"
#include "platform/Win32.h"

// The address of an imported function is no constant, so the owners below release through these.
inline void CloseKernelObject(HANDLE object) { CloseHandle(object); }
inline void CloseRegistryKey(HKEY key) { RegCloseKey(key); }
inline void FreeLocalBlock(void* block) { LocalFree(block); }

using OwnedHandle = Owned<HANDLE, CloseKernelObject>;
using OwnedKey = Owned<HKEY, CloseRegistryKey>;
template <class T>
using LocalPtr = Owned<T*, FreeLocalBlock>;

// The system's text for an error code as it stands, with its line break.
std::optional<std::wstring> FormatSystemMessage(std::uint32_t code);

// The same without the line break; empty when the system has no text.
std::wstring GetSystemErrorMessage(std::uint32_t code);

// The whole path of a loaded module, however long. GetLastError tells why there is none.
std::optional<std::wstring> QueryModuleFileName(HMODULE module);
