#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "harness/TempFolder.h"
#include "server/Envelope.h"
#include "vexoProxy.h"

// The built library as a host sees it: a copy in a folder of its own, loaded by its file name, with
// a new profile. Each one starts from nothing.
class Library {
 public:
  Library();
  ~Library();

  void Load();
  // True when the system has really let go of it.
  bool Unload();

  std::string Log() const;

#ifdef _WIN32
  // Sends the DLL's calls of a function that it imports to `replacement`.
  template <class Function>
  void Divert(const char* name, Function* replacement) {
    DivertImport(name, reinterpret_cast<std::uintptr_t>(replacement));
  }
#endif

  TempFolder folder;
  TempFolder profile;
  std::string path;

  decltype(&vexoGetProxyVersion) GetProxyVersion;
  decltype(&vexoConfigPrepare) ConfigPrepare;
  decltype(&vexoConfigDestroy) ConfigDestroy;
  decltype(&vexoMessage) Message;
  decltype(&vexoCaidProtect) CaidProtect;
  decltype(&vexoCaidDestroy) CaidDestroy;
  decltype(&vexoGetAttribute) GetAttribute;

 private:
  void DivertImport(std::string_view name, std::uintptr_t replacement);

  void* handle_ = nullptr;
};

// Loads a client that is itself a library. Its static destructor calls `lastWords`.
void LoadClient(void (*lastWords)());

using Settings = std::map<std::string, std::string>;

// For one try at the stand-in server on that port, over HTTPS.
Settings SettingsFor(int port);

// The port that server/with-server has given.
int OutsideServerPort();

// A caller's record in a block of exactly its size, so that the sanitizers see any overrun.
class MessageBuffer {
 public:
  explicit MessageBuffer(const standin::Bytes& message, std::size_t room = 0);

  vexoMessageBuffer* get() { return reinterpret_cast<vexoMessageBuffer*>(block_.data()); }
  standin::Bytes content() const;
  bool operator==(const MessageBuffer&) const = default;

 private:
  standin::Bytes block_;
};

class Payload {
 public:
  explicit Payload(const std::string& data);

  const vexoPayload* get() const { return reinterpret_cast<const vexoPayload*>(block_.data()); }

 private:
  standin::Bytes block_;
};
