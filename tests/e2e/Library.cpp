#include "e2e/Library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <stdexcept>

using standin::Bytes;
using standin::operator+;

namespace {

#ifdef _WIN32
void* Open(const std::string& path) { return LoadLibraryW(ToPath(path).c_str()); }
void* Find(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
bool IsLoaded(const std::string& path) { return GetModuleHandleW(ToPath(path).c_str()); }
#else
void* Open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW); }
void* Find(void* library, const char* name) { return dlsym(library, name); }
void Close(void* library) { dlclose(library); }
bool IsLoaded(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD); }
#endif

template <class Function>
void Bind(void* library, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(Find(library, name));
  if (!function) throw std::runtime_error(std::string("not exported: ") + name);
}

Bytes Half(std::size_t number) {
  return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)};
}

}  // namespace

Library::Library() : path(folder / ToUtf8(ToPath(LIBRARY_FILE).filename())) {
  std::filesystem::copy_file(LIBRARY_FILE, ToPath(path));
  profile.UseAsProfile();
  Load();
}

Library::~Library() {
  // Windows knows the library by its name, so the next copy needs this one gone. Elsewhere it
  // stays, and with it the services that it never frees, which a leak check would otherwise report.
#ifdef _WIN32
  if (handle_) Unload();
#endif
}

void Library::Load() {
  handle_ = Open(path);
  if (!handle_) throw std::runtime_error("cannot load " + path);
  Bind(handle_, "vexoGetProxyVersion", GetProxyVersion);
  Bind(handle_, "vexoConfigPrepare", ConfigPrepare);
  Bind(handle_, "vexoConfigDestroy", ConfigDestroy);
  Bind(handle_, "vexoMessage", Message);
  Bind(handle_, "vexoCaidProtect", CaidProtect);
  Bind(handle_, "vexoCaidDestroy", CaidDestroy);
  Bind(handle_, "vexoGetAttribute", GetAttribute);
}

bool Library::Unload() {
  Close(handle_);
  handle_ = nullptr;
  return !IsLoaded(path);
}

std::string Library::Log() const {
  return ReadBytes(profile / "AppData/Local/Vorda/VEXO Client/vexoProxy.log");
}

#ifdef _WIN32
void Library::DivertImport(std::string_view name, std::uintptr_t replacement) {
  const auto at = [this]<class T>(T*& pointer, std::uintptr_t offset) {
    pointer = reinterpret_cast<T*>(static_cast<char*>(handle_) + offset);
  };
  IMAGE_NT_HEADERS* headers;
  IMAGE_IMPORT_DESCRIPTOR* module;
  at(headers, static_cast<DWORD>(static_cast<IMAGE_DOS_HEADER*>(handle_)->e_lfanew));
  at(module, headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
  for (; module->Name; ++module) {
    std::uintptr_t *entry, *address;
    at(entry, module->OriginalFirstThunk);
    at(address, module->FirstThunk);
    for (; *entry; ++entry, ++address) {
      IMAGE_IMPORT_BY_NAME* import;
      at(import, *entry);
      if (IMAGE_SNAP_BY_ORDINAL(*entry) || name != import->Name) continue;
      DWORD before;
      VirtualProtect(address, sizeof *address, PAGE_READWRITE, &before);
      *address = replacement;
      return;
    }
  }
  throw std::runtime_error("not imported: " + std::string(name));
}
#endif

void LoadClient(void (*lastWords)()) {
  void (*sayAtTheEnd)(void (*)()) = nullptr;
  Bind(Open(CLIENT_FILE), "SayAtTheEnd", sayAtTheEnd);
  sayAtTheEnd(lastWords);
}

Settings SettingsFor(int port) {
  return {{"KovName", "https://127.0.0.1"},
          {"KovPortNum", std::to_string(port)},
          {"Rpvk", standin::KeyText("rpvk.pub")},
          {"CaCertFilePath", ToUtf8(standin::KeyPath("ca.pem"))},
          {"ConnectionAttempts", "1"}};
}

int OutsideServerPort() {
  const char* port = std::getenv("PERMIT_SERVER_PORT");
  if (!port) throw std::runtime_error("run this under tests/server/with-server");
  return std::stoi(port);
}

MessageBuffer::MessageBuffer(const Bytes& message, std::size_t room) {
  room = std::max(room, message.size());
  const Bytes record =
      Half(message.size()) + Half(room) + message + Bytes(room - message.size(), 0xEE);
  block_.assign(record.begin(), record.end());
}

Bytes MessageBuffer::content() const {
  return {block_.begin() + 4, block_.begin() + 4 + (block_[0] | block_[1] << 8)};
}

Payload::Payload(const std::string& data) : block_(Half(data.size()) + standin::ToBytes(data)) {}
