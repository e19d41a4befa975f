#include "crypto/SimpleCryptoLayer.h"

#include <openssl/rand.h>

#include <ctime>
#include <initializer_list>
#include <utility>

#include "core/Log.h"
#include "core/Singleton.h"
#include "crypto/CipherUtils.h"

namespace Vorda::common {
namespace {

using Reader = ICryptoLayer::Reader;
using Writer = ICryptoLayer::Writer;

void SeedOnce() {
  static bool seeded = false;
  if (std::exchange(seeded, true) || RAND_status() == 1) return;
  // Anyone can guess the time, so it must not count towards the generator being ready.
  const std::int64_t now = std::time(nullptr);
  RAND_add(&now, sizeof now, /*randomness=*/0.0);
}

CryptoResult Fail(const ICryptoLayer* layer, const auto&... message) {
  ((LogDebug(layer) << "SimpleCryptoLayer:: ") << ... << message);
  return CryptoResult::Failure;
}

struct NamedReader {
  const char* name;
  const Reader& reader;
};

void RequireAtBeginning(const char* operation, std::initializer_list<NamedReader> readers) {
  for (const auto& [name, reader] : readers) {
    if (reader.position == 0) continue;
    throw AssertException(std::string("SimpleCryptoLayer::") + operation + ": " + name +
                          " reader is not at the beginning of underlying buffer");
  }
}

bool HaveAesSizes(const ICryptoLayer* layer, const char* failure, const Reader& key,
                  const Reader& ivec) {
  for (const auto& [name, reader] : {NamedReader{"key", key}, NamedReader{"ivec", ivec}}) {
    if (reader.size == CipherUtils::kAesBlockSize) continue;
    Fail(layer, failure, ": incorrect ", name, " size: ", reader.size);
    return false;
  }
  return true;
}

// Runs an AES function over the whole of each reader into `length` bytes of the writer.
bool RunAes(auto cipher, Reader& in, Writer& out, Reader& key, Reader& ivec,
            std::uint32_t& length) {
  const std::uint8_t* inBytes = in.Read(in.size);
  const std::uint8_t* ivecBytes = ivec.Read(ivec.size);
  const std::uint8_t* keyBytes = key.Read(key.size);
  std::uint8_t* outBytes = out.Reserve(length);
  return cipher(keyBytes, ivecBytes, inBytes, in.size, outBytes, &length);
}

CryptoResult Hash(const ICryptoLayer* layer, const char* failure, auto digest,
                  std::uint32_t expected, Reader& in, Writer& out) {
  const std::uint32_t size = in.Remaining();
  const std::uint8_t* bytes = in.Read(size);
  std::uint32_t length = expected;
  if (!digest(bytes, size, out.Reserve(expected), &length)) return Fail(layer, failure);
  if (length == expected) return CryptoResult::Success;
  return Fail(layer, failure, ": incorrect size of hashed data. Expected ", expected, ", actual ",
              length);
}

[[noreturn]] void RaiseUnsupported(const char* what) {
  throw Exception(std::string("SimpleCryptoLayer::") + what) << "Not supported";
}

}  // namespace

std::string CryptoConfigUtils::getKeyValue(int key, const CryptoConfig& config) {
  if (const auto entry = config.find(key); entry != config.end()) return entry->second;
  throw Exception("CryptoConfigUtils::getKeyValue: ") << "Could not find key " << key;
}

SimpleCryptoLayer::SimpleCryptoLayer() {
  SeedOnce();
  prepareSSL();
}

SimpleCryptoLayer::~SimpleCryptoLayer() { cleanupSSL(); }

CryptoResult SimpleCryptoLayer::encryptAES(Reader& plain, Writer& out, Reader& key, Reader& ivec) {
  constexpr const char* kFailure = "AES encryption failure";

  RequireAtBeginning("encryptAES", {{"plain", plain}, {"key", key}, {"ivec", ivec}});
  if (!HaveAesSizes(this, kFailure, key, ivec)) return CryptoResult::Failure;
  if (plain.size == 0) return Fail(this, kFailure, ": in buffer is empty ");
  const std::uint32_t expected = getEncryptedAESSize(plain.size);
  if (out.Free() < expected) {
    return Fail(this, kFailure, ": not enough space in buffer. Expected ", expected, ", actual ",
                out.Free());
  }

  std::uint32_t produced = expected;
  if (!RunAes(CipherUtils::encryptAES, plain, out, key, ivec, produced))
    return Fail(this, kFailure);
  if (produced == expected) return CryptoResult::Success;
  return Fail(this, kFailure, ": size mismatch. Expected ", expected, ", actual ", produced);
}

CryptoResult SimpleCryptoLayer::decryptAES(Reader& ciphertext, Writer& out, Reader& key,
                                           Reader& ivec) {
  constexpr const char* kFailure = "AES decryption failure";

  RequireAtBeginning("decryptAES", {{"ciphertext", ciphertext}, {"key", key}, {"ivec", ivec}});
  if (!HaveAesSizes(this, kFailure, key, ivec)) return CryptoResult::Failure;

  std::uint32_t produced = ciphertext.size;
  if (!RunAes(CipherUtils::decryptAES, ciphertext, out, key, ivec, produced)) {
    return Fail(this, kFailure);
  }
  if (produced == ciphertext.size) return CryptoResult::Success;
  return Fail(this, kFailure, ": size mismatch. Expected: ", ciphertext.size, ", actual ",
              produced);
}

CryptoResult SimpleCryptoLayer::encryptRSA(Reader& plain, Writer& out, const std::string& pem) {
  constexpr const char* kFailure = "RSA encryption failure: ";

  RequireAtBeginning("encryptRSA", {{"plain", plain}});
  const std::uint32_t expected = CipherUtils::getEncryptedRSASize(pem, plain.size);
  if (out.size != expected) {
    return Fail(this, kFailure, "invalid output buffer size. Expected ", expected, ", actual ",
                out.size);
  }
  const RsaKey key = CipherUtils::readRSAKeyFromPem(pem);
  if (!key) return Fail(this, kFailure, "parsing PEM failed");

  const std::uint8_t* bytes = plain.Read(plain.size);
  const std::int32_t produced =
      CipherUtils::encryptRSA(*key, bytes, plain.size, out.Reserve(expected), expected);
  if (produced < 0) return Fail(this, kFailure, "encryption failed");
  if (std::cmp_equal(produced, expected)) return CryptoResult::Success;
  return Fail(this, kFailure, "incorrect size of ciphered data. Expected ", expected, ", actual ",
              produced);
}

CryptoResult SimpleCryptoLayer::hash(Reader& in, Writer& out) {
  return Hash(this, "Hash failure", CipherUtils::sha1, CipherUtils::kSha1Size, in, out);
}

CryptoResult SimpleCryptoLayer::hash256(Reader& in, Writer& out) {
  return Hash(this, "Hash256 failure", CipherUtils::sha256, CipherUtils::kSha256Size, in, out);
}

CryptoResult SimpleCryptoLayer::generateRandom(Writer& out) {
  const bool filled = CipherUtils::rand(out.Reserve(out.size), out.size);
  return filled ? CryptoResult::Success : CryptoResult::Failure;
}

std::uint32_t SimpleCryptoLayer::getEncryptedRSASize(const std::string& pem,
                                                     std::uint32_t plainSize) {
  constexpr std::uint32_t kDefaultSize = 256;

  if (const std::uint32_t size = CipherUtils::getEncryptedRSASize(pem, plainSize)) return size;
  LogDebug(this) << "SimpleCryptoLayer:: failed when trying to determine encrypted RSA message "
                    "size: could not determine RSA size, defaulting to "
                 << kDefaultSize;
  return kDefaultSize;
}

std::uint32_t SimpleCryptoLayer::getEncryptedAESSize(std::uint32_t plainSize) {
  return static_cast<std::uint32_t>(CipherUtils::roundUpToAesBlock(plainSize));
}

bool SimpleCryptoLayer::checkHealth() {
  LogItem(LogLevel::Debug) << "SimpleCryptoLayer::checkHealth Health check method not implemented";
  return false;
}

CryptoResult SimpleCryptoLayer::forwardToProvider0(Reader& key, Reader& in, Writer& out) {
  return Singleton<ICryptoProvider>::getInstance()->operation0(key, in, out);
}

CryptoResult SimpleCryptoLayer::forwardToProvider4(Reader& key, Reader& in, Writer& out) {
  return Singleton<ICryptoProvider>::getInstance()->operation4(key, in, out);
}

CryptoResult SimpleCryptoLayer::verifyECDSA(int keyId, Reader& data, Reader& signature) {
  RequireAtBeginning("verifyECDSA", {{"data", data}, {"signature", signature}});
  const std::string hex = CryptoConfigUtils::getKeyValue(keyId, config_);
  brel::Buffer keyBytes(static_cast<std::uint32_t>(hex.size() / 2));
  Writer(keyBytes).WriteHex(hex);
  Reader key(keyBytes);
  return Singleton<ICryptoProvider>::getInstance()->verifyECDSA(key, data, signature);
}

CryptoResult SimpleCryptoLayer::signEnum(Reader&, Writer&) {
  RaiseUnsupported(" signing enum failure");
}
CryptoResult SimpleCryptoLayer::sign(Reader&, Writer&) { RaiseUnsupported(" signing failure"); }
CryptoResult SimpleCryptoLayer::sign256(Reader&, Writer&) {
  RaiseUnsupported(" signing256 failure");
}
CryptoResult SimpleCryptoLayer::signVlb(Reader&, Writer&) {
  RaiseUnsupported(" signingVlb failure");
}
CryptoResult SimpleCryptoLayer::decryptRSA(Reader&, Writer&) {
  RaiseUnsupported(" RSA decryption failure");
}
CryptoResult SimpleCryptoLayer::getPublicKeyParams(Writer&) {
  RaiseUnsupported(" getPublicKeyParams failure");
}
void SimpleCryptoLayer::asyncSign(Reader&) { RaiseUnsupported(" asynchronous signing failure:"); }
void SimpleCryptoLayer::asyncSign256(Reader& data) { asyncSign(data); }
void SimpleCryptoLayer::asyncSignVlb(Reader&) {
  RaiseUnsupported(" asynchronous VLB signing failure:");
}
void SimpleCryptoLayer::asyncDecryptRSA(Reader&) {
  RaiseUnsupported("asynchronous RSA decryption failure: ");
}
void SimpleCryptoLayer::asyncGenerateRandom(std::uint32_t) {
  RaiseUnsupported("asynchronous random number generation failure: ");
}
void SimpleCryptoLayer::asyncSignECDSA(Reader&) { RaiseUnsupported(" async signing ECDSA: "); }
void SimpleCryptoLayer::asyncVerifyECDSA(int, Reader&, Reader&) {
  RaiseUnsupported(" asynchronous ECDSA verification failure:");
}

}  // namespace Vorda::common
