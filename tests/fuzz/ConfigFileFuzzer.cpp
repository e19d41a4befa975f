// The input is vexoProxy.conf. What loads goes through every reader, and must survive a save.

#include <cstdlib>

#include "core/Url.h"
#include "crypto/CipherUtils.h"
#include "harness/Installed.h"
#include "proxy/ConfigClient.h"
#include "proxy/ConnectionSettings.h"
#include "proxy/ProxySettings.h"

namespace {

IConfig::Entries EntriesOf(const ConfigMgmt& config) {
  IConfig::Entries entries;
  config.GetEntriesByPrefix("", entries);
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const InstalledModule library;
  const std::string path = library.folder / "vexoProxy.conf";
  WriteBytes(path, std::string(data, data + size));

  try {
    const ConfigProvider provider(nullptr);
    ProxySettings proxy;
    ConnectionSettings connection;
    GetProxySettings(proxy, provider.client());
    CheckConfiguration(provider.client(), connection);
    ParseProxyUrl(proxy, connection.proxyServer);
    PrepareServerUrl(connection.kovName);
    CipherUtils::getEncryptedRSASize(connection.rpvk.value, 100);
  } catch (const Exception&) {
    return 0;
  }

  ConfigMgmt config(path);
  if (config.Save() && EntriesOf(ConfigMgmt(path)) != EntriesOf(config)) std::abort();
  return 0;
}
