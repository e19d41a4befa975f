#pragma once

#include <vector>

#include "e2e/Library.h"
#include "harness/ClientMessage.h"
#include "harness/Matchers.h"
#include "server/PermitServer.h"

inline constexpr std::uint32_t kPermitRequested = 0x100;
inline constexpr std::uint32_t kPermitInstalled = 0x102;

inline vexoCaid MakeCaid(std::uint32_t type, std::uint16_t size, const standin::Bytes& block) {
  vexoCaid caid{type, size, {}};
  std::copy(block.begin(), block.end(), caid.data);
  return caid;
}

// A host with the library loaded. It destroys the handles that it makes.
class HostFixture : public testing::Test {
 protected:
  ~HostFixture() override { DestroyHandles(); }

  vexoConfig* Configure(const Settings& settings) {
    vexoConfig*& config = configs_.emplace_back();
    for (const auto& [key, value] : settings) {
      EXPECT_EQ(library.ConfigPrepare(&config, key.c_str(), value.c_str()), STATUS_OK) << key;
    }
    return config;
  }

  ProtectedCaid* Protect(const vexoCaid& caid) {
    EXPECT_EQ(library.CaidProtect(&caid, &caids_.emplace_back()), STATUS_OK);
    return caids_.back();
  }

  void DestroyHandles() {
    for (vexoConfig* config : configs_) EXPECT_EQ(library.ConfigDestroy(config), STATUS_OK);
    for (ProtectedCaid* caid : caids_) EXPECT_EQ(library.CaidDestroy(caid), STATUS_OK);
    configs_.clear();
    caids_.clear();
  }

  Library library;

 private:
  std::vector<vexoConfig*> configs_;
  std::vector<ProtectedCaid*> caids_;
};
