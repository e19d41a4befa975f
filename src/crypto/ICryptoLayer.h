#pragma once

#include <cstdint>
#include <string>

#include "core/Buffer.h"

namespace Vorda::common {

enum class CryptoResult : std::uint32_t { Success = 0, Failure = 1 };

// The library's cryptography, reached through Singleton<ICryptoLayer> from any number of threads.
// An operation consumes its readers and fills its writer in place. Bad input is a Failure; misuse
// of a cursor raises. The order of the operations is part of the interface.
class ICryptoLayer {
 public:
  using Reader = brel::BufferReader;
  using Writer = brel::BufferWriter;

  // AES-128-CBC, without a padding scheme. Every reader must be at its beginning.
  virtual CryptoResult encryptAES(Reader& plain, Writer& out, Reader& key, Reader& ivec) = 0;
  virtual CryptoResult decryptAES(Reader& ciphertext, Writer& out, Reader& key, Reader& ivec) = 0;
  // `out` must have exactly the size that getEncryptedRSASize gives.
  virtual CryptoResult encryptRSA(Reader& plain, Writer& out, const std::string& pem) = 0;
  virtual CryptoResult signEnum(Reader& data, Writer& signature) = 0;
  virtual CryptoResult forwardToProvider0(Reader& key, Reader& in, Writer& out) = 0;
  // SHA-1 and SHA-256, with the digest's bytes reversed.
  virtual CryptoResult hash(Reader& in, Writer& out) = 0;
  virtual CryptoResult hash256(Reader& in, Writer& out) = 0;
  virtual CryptoResult forwardToProvider4(Reader& key, Reader& in, Writer& out) = 0;
  // Fills the whole writer.
  virtual CryptoResult generateRandom(Writer& out) = 0;
  virtual std::uint32_t getEncryptedRSASize(const std::string& pem, std::uint32_t plainSize) = 0;
  virtual std::uint32_t getEncryptedAESSize(std::uint32_t plainSize) = 0;
  virtual bool checkHealth() = 0;
  virtual CryptoResult sign(Reader& data, Writer& signature) = 0;
  virtual CryptoResult sign256(Reader& data, Writer& signature) = 0;
  virtual CryptoResult signVlb(Reader& data, Writer& signature) = 0;
  virtual CryptoResult decryptRSA(Reader& ciphertext, Writer& out) = 0;
  virtual CryptoResult getPublicKeyParams(Writer& out) = 0;
  virtual void asyncSign(Reader& data) = 0;
  virtual void asyncSign256(Reader& data) = 0;
  virtual void asyncSignVlb(Reader& data) = 0;
  virtual void asyncDecryptRSA(Reader& ciphertext) = 0;
  virtual void asyncGenerateRandom(std::uint32_t size) = 0;
  virtual void asyncSignECDSA(Reader& data) = 0;
  virtual CryptoResult verifyECDSA(int keyId, Reader& data, Reader& signature) = 0;
  virtual void asyncVerifyECDSA(int keyId, Reader& data, Reader& signature) = 0;
  virtual ~ICryptoLayer() = default;
};

// What the layer hands on through Singleton<ICryptoProvider>. The library installs none.
class ICryptoProvider {
 public:
  using Reader = brel::BufferReader;
  using Writer = brel::BufferWriter;

  virtual CryptoResult operation0(Reader& key, Reader& in, Writer& out) = 0;
  virtual CryptoResult verifyECDSA(Reader& key, Reader& data, Reader& signature) = 0;
  virtual CryptoResult operation4(Reader& key, Reader& in, Writer& out) = 0;
  virtual ~ICryptoProvider() = default;
};

}  // namespace Vorda::common
