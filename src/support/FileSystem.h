#pragma once

#include <string>

#include "platform/Win32.h"

// The functions that return a path raise SysException rather than return part of one.

// The folder of a loaded module, with its trailing separator.
std::wstring GetModuleDirectory(const std::wstring& moduleName);
std::wstring GetModulePath(HMODULE module);

std::wstring GetModuleFileNameOnly(HMODULE module);

// `more` below `base`, or `more` itself when that is absolute.
std::wstring JoinPath(const std::wstring& base, const std::wstring& more);

// True when the directory exists afterwards, whoever made it.
bool CreateDirectoryRecursive(const std::wstring& path);

// True for a directory too.
bool FileExists(const std::wstring& path);
