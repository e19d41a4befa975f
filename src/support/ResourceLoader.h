#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/Win32.h"

// Localized texts come from resource libraries, one per language, which are shipped apart.

enum class Language : std::uint32_t { EnUs, EsEs, PtBr, EsMx, DeDe, PlPl };
inline constexpr Language kDefaultLanguage = Language::EnUs;

using LanguageTagMap = std::map<Language, std::wstring>;
using ResourceLibraryMap = std::map<Language, std::vector<std::wstring>>;

// Each table is filled by the first call, from whichever thread, and only read afterwards.
const LanguageTagMap& InitLanguageTable();
const ResourceLibraryMap& InitLibraries();

LanguageTagMap GetLanguageTable();
Language GetUserLanguage();
// The language itself, then its close relatives.
std::vector<Language> GetLanguageFallbacks(Language language);
std::wstring GetLibraryFileName(const std::wstring& base, Language language);

// The look-ups fall back on the default language, then raise ResourceMissingException.
class ResourceLoader {
 public:
  static constexpr int kBufferSize = 2048;

  virtual ~ResourceLoader() = default;
  virtual void LoadString(std::uint32_t id, wchar_t* buffer, Language language, int bufferSize);
  // These two look in the user's language.
  virtual void LoadString(std::uint32_t id, wchar_t* buffer, int bufferSize);
  virtual void LoadString(std::uint32_t id, wchar_t* buffer);

  // The length of the first text found, or 0.
  virtual int LoadStringFromLibraries(const std::vector<std::wstring>& fileNames, std::uint32_t id,
                                      wchar_t* buffer, int bufferSize);
  // Null for a missing file, which is not tried again. Libraries are mapped as data and for good.
  virtual HMODULE GetLibraryHandle(const std::wstring& fileName);

 private:
  std::map<std::wstring, HMODULE> loadedLibraries_;
};

// A text of the default language, with each parameter in place of the next "%s".
struct ResourceMessage {
  std::uint32_t id;
  std::vector<std::wstring> parameters;
};

LogItem& operator<<(LogItem& item, const ResourceMessage& message);
