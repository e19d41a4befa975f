#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Mutex.h"
#include "crypto/ICryptoLayer.h"

namespace Vorda::common {

// Key id to the key's bytes as hex text.
using CryptoConfig = std::map<int, std::string>;

class CryptoConfigUtils {
 public:
  // Raises for a missing key.
  static std::string getKeyValue(int key, const CryptoConfig& config);
};

// Checks cursors and sizes around CipherUtils. Only one may exist at a time.
class SimpleCryptoLayer : public ICryptoLayer {
 public:
  SimpleCryptoLayer();
  ~SimpleCryptoLayer() override;
  SimpleCryptoLayer(const SimpleCryptoLayer&) = delete;
  SimpleCryptoLayer& operator=(const SimpleCryptoLayer&) = delete;

  CryptoResult encryptAES(Reader& plain, Writer& out, Reader& key, Reader& ivec) override;
  CryptoResult decryptAES(Reader& ciphertext, Writer& out, Reader& key, Reader& ivec) override;
  CryptoResult encryptRSA(Reader& plain, Writer& out, const std::string& pem) override;
  CryptoResult hash(Reader& in, Writer& out) override;
  CryptoResult hash256(Reader& in, Writer& out) override;
  CryptoResult generateRandom(Writer& out) override;
  std::uint32_t getEncryptedRSASize(const std::string& pem, std::uint32_t plainSize) override;
  std::uint32_t getEncryptedAESSize(std::uint32_t plainSize) override;
  bool checkHealth() override;

  // Handed on to the ICryptoProvider.
  CryptoResult forwardToProvider0(Reader& key, Reader& in, Writer& out) override;
  CryptoResult forwardToProvider4(Reader& key, Reader& in, Writer& out) override;
  CryptoResult verifyECDSA(int keyId, Reader& data, Reader& signature) override;

  // Not supported: these raise.
  CryptoResult signEnum(Reader& data, Writer& signature) override;
  CryptoResult sign(Reader& data, Writer& signature) override;
  CryptoResult sign256(Reader& data, Writer& signature) override;
  CryptoResult signVlb(Reader& data, Writer& signature) override;
  CryptoResult decryptRSA(Reader& ciphertext, Writer& out) override;
  CryptoResult getPublicKeyParams(Writer& out) override;
  void asyncSign(Reader& data) override;
  void asyncSign256(Reader& data) override;
  void asyncSignVlb(Reader& data) override;
  void asyncDecryptRSA(Reader& ciphertext) override;
  void asyncGenerateRandom(std::uint32_t size) override;
  void asyncSignECDSA(Reader& data) override;
  void asyncVerifyECDSA(int keyId, Reader& data, Reader& signature) override;

  // OpenSSL's thread locking, which the constructor sets up and the destructor takes down.
  // Defined in SslLocking.cpp.
  static void prepareSSL();
  static void cleanupSSL() noexcept;
  static void sslLockingCallback(int mode, int number, const char* file, int line);
  static unsigned long sslThreadIdCallback();

 protected:
  using LockTable = std::vector<std::unique_ptr<brel::Mutex>>;

  static inline std::optional<LockTable> s_sslLocks;
  static inline int s_sslLockCount = 0;

  CryptoConfig config_;
};

}  // namespace Vorda::common
