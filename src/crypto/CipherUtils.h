#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/OpenSsl.h"

using RsaKey = OpenSslPtr<EVP_PKEY, EVP_PKEY_free>;

// The cryptography of the secure channel, in the server's byte order: RSA blocks and digests are
// reversed. Failures are results, with one log line. An `outLength` holds the room on entry and the
// bytes written on return.
class CipherUtils {
 public:
  static constexpr std::uint32_t kAesBlockSize = 16;  // also the size of key and IV
  static constexpr std::uint32_t kSha1Size = 20;
  static constexpr std::uint32_t kSha256Size = 32;
  static constexpr std::uint32_t kMaxRsaPlainSize = 8192;

  // The next two are defined in RsaKeyText.cpp.

  // Breaks a key that was given on one line, as configuration values are, into PEM lines.
  static bool normalizePem(std::string& pem, std::string_view beginMarker,
                           std::string_view endMarker);

  // Takes a public key, or a PKCS#1 private key without a password. Null for anything else.
  static RsaKey readRSAKeyFromPem(const std::string& pem);

  // 0 when no key can be read.
  static std::uint32_t getEncryptedRSASize(const std::string& pem, std::uint32_t plainLength);

  // Encrypts block by block. Returns the bytes written, or -1; raises when they do not fit.
  static std::int32_t encryptRSA(EVP_PKEY& key, const std::uint8_t* plain,
                                 std::uint32_t plainLength, std::uint8_t* out,
                                 std::uint32_t capacity);

  // AES-128-CBC. Encryption fills the last block with random bytes, and decryption keeps them.
  static bool encryptAES(const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* plain,
                         std::uint32_t plainLength, std::uint8_t* out, std::uint32_t* outLength);
  static bool decryptAES(const std::uint8_t* key, const std::uint8_t* iv,
                         const std::uint8_t* cipher, std::uint32_t cipherLength, std::uint8_t* out,
                         std::uint32_t* outLength);

  static bool sha1(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                   std::uint32_t* outLength);
  static bool sha256(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                     std::uint32_t* outLength);

  static bool rand(std::uint8_t* out, std::uint32_t length);

  static constexpr std::uint64_t roundUpToAesBlock(std::uint64_t length) {
    return (length + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize;
  }
};
