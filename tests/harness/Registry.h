#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/System.h"

// Writes below HKEY_CURRENT_USER.
inline void SetRegistryValue(const wchar_t* keyPath, const wchar_t* name, DWORD type,
                             const void* data, std::size_t size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, keyPath, &key), ERROR_SUCCESS);
  const OwnedKey owner(key);
  ASSERT_EQ(
      RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
      ERROR_SUCCESS);
}

inline void SetRegistryText(const wchar_t* keyPath, const wchar_t* name, const std::wstring& text) {
  SetRegistryValue(keyPath, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

inline void SetRegistryNumber(const wchar_t* keyPath, const wchar_t* name, DWORD number) {
  SetRegistryValue(keyPath, name, REG_DWORD, &number, sizeof number);
}
