#include "support/ResourceLoader.h"

#include <array>

#include "core/Exception.h"

namespace {

// Each language has two libraries: one named by its tag alone, one behind the support core's name.
constexpr const wchar_t* ResourceBasePath = L"";
constexpr const wchar_t* kCoreBasePath = L"BREL";

}  // namespace

const LanguageTagMap& InitLanguageTable() {
  static const LanguageTagMap tags{{Language::EnUs, L"en-US"}, {Language::EsEs, L"es-ES"},
                                   {Language::PtBr, L"pt-BR"}, {Language::EsMx, L"es-MX"},
                                   {Language::DeDe, L"de-DE"}, {Language::PlPl, L"pl-PL"}};
  return tags;
}

const ResourceLibraryMap& InitLibraries() {
  static const ResourceLibraryMap libraries = [] {
    ResourceLibraryMap table;
    for (const auto& [language, tag] : InitLanguageTable()) {
      for (const Language candidate : GetLanguageFallbacks(language)) {
        table[language].push_back(GetLibraryFileName(ResourceBasePath, candidate));
        table[language].push_back(GetLibraryFileName(kCoreBasePath, candidate));
      }
    }
    return table;
  }();
  return libraries;
}

LanguageTagMap GetLanguageTable() { return InitLanguageTable(); }

Language GetUserLanguage() {
  constexpr unsigned kPrimaryMask = 0x3FF;
  constexpr unsigned kGerman = 0x07;
  constexpr unsigned kSpanish = 0x0A;
  constexpr unsigned kPolish = 0x15;
  constexpr unsigned kPortuguese = 0x16;
  constexpr unsigned kMexican = 0x800;

  const unsigned id = GetUserDefaultLangID();
  switch (id & kPrimaryMask) {
    case kSpanish: return (id & ~kPrimaryMask) == kMexican ? Language::EsMx : Language::EsEs;
    case kPortuguese: return Language::PtBr;
    case kGerman: return Language::DeDe;
    case kPolish: return Language::PlPl;
    default: return kDefaultLanguage;
  }
}

std::vector<Language> GetLanguageFallbacks(Language language) {
  if (language == Language::EsEs) return {language, Language::EsMx};
  if (language == Language::EsMx) return {language, Language::EsEs};
  return {language};
}

std::wstring GetLibraryFileName(const std::wstring& base, Language language) {
  const LanguageTagMap& tags = InitLanguageTable();
  if (!tags.contains(language)) {
    throw ResourceMissingException() << "Could not find language mapping for languageID="
                                     << static_cast<std::uint32_t>(language);
  }
  return base + (base.empty() ? L"" : L"_") + tags.at(language) + L".dll";
}

void ResourceLoader::LoadString(std::uint32_t id, wchar_t* buffer, Language language,
                                int bufferSize) {
  const ResourceLibraryMap& libraries = InitLibraries();
  if (!libraries.contains(kDefaultLanguage)) {
    throw ResourceMissingException()
        << "Error during loading resource library. Could not find mapping for default language";
  }
  const auto foundIn = [&](Language candidate) {
    return libraries.contains(candidate) &&
           LoadStringFromLibraries(libraries.at(candidate), id, buffer, bufferSize) != 0;
  };
  if ((language != kDefaultLanguage && foundIn(language)) || foundIn(kDefaultLanguage)) return;
  throw ResourceMissingException() << "Error during loading a string resource. Following string "
                                      "resource id could not be found: "
                                   << id << ".";
}

void ResourceLoader::LoadString(std::uint32_t id, wchar_t* buffer, int bufferSize) {
  LoadString(id, buffer, GetUserLanguage(), bufferSize);
}

void ResourceLoader::LoadString(std::uint32_t id, wchar_t* buffer) {
  LoadString(id, buffer, kBufferSize);
}

int ResourceLoader::LoadStringFromLibraries(const std::vector<std::wstring>& fileNames,
                                            std::uint32_t id, wchar_t* buffer, int bufferSize) {
  for (const std::wstring& fileName : fileNames) {
    HMODULE library = GetLibraryHandle(fileName);
    const int length = library ? LoadStringW(library, id, buffer, bufferSize) : 0;
    if (length != 0) return length;
  }
  return 0;
}

HMODULE ResourceLoader::GetLibraryHandle(const std::wstring& fileName) {
  const auto [entry, isNew] = loadedLibraries_.try_emplace(fileName);
  if (isNew) entry->second = LoadLibraryExW(fileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return entry->second;
}

LogItem& operator<<(LogItem& item, const ResourceMessage& message) {
  constexpr std::wstring_view kPlaceholder = L"%s";

  std::array<wchar_t, ResourceLoader::kBufferSize> buffer{};
  ResourceLoader().LoadString(message.id, buffer.data(), kDefaultLanguage,
                              ResourceLoader::kBufferSize);
  std::wstring text = buffer.data();
  for (const std::wstring& parameter : message.parameters) {
    const std::size_t place = text.find(kPlaceholder);
    if (place != std::wstring::npos) text.replace(place, kPlaceholder.size(), parameter);
  }
  return item << text;
}
