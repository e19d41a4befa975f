#pragma once

#include <string>

// Each gives the path of a file in the library's data folder, creates that folder, and raises
// Exception when it cannot.

std::wstring GetUserDataFilePath(const std::wstring& fileName);

// In the user's profile, or else in the machine's common application data.
std::wstring GetFolderPathOnSpecifiedLevel(const std::wstring& fileName, bool lowIntegrity);

// Below `subPath` of the shell folder.
std::wstring GetFolderPath(const std::wstring& fileName, int folderId, const std::wstring& subPath);
