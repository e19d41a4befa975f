#include "crypto/CipherUtils.h"

#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <span>

#include "core/Buffer.h"
#include "core/Log.h"
#include "core/Secret.h"

namespace {

// One byte more than PKCS#1 v1.5 needs; the server cuts its blocks the same way.
constexpr int kRsaBlockOverhead = 12;

using KeyContext = OpenSslPtr<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using CipherContext = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

// 0 for a key that is too small to carry anything.
std::uint32_t PlainBlockSize(const EVP_PKEY& key) {
  return static_cast<std::uint32_t>(std::max(EVP_PKEY_get_size(&key) - kRsaBlockOverhead, 0));
}

KeyContext StartRsaEncryption(EVP_PKEY& key) {
  KeyContext context(EVP_PKEY_CTX_new(&key, nullptr));
  const bool ready = context && EVP_PKEY_encrypt_init(context.get()) > 0 &&
                     EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0;
  return ready ? std::move(context) : nullptr;
}

// The server reads these numbers least significant byte first. Leaves `plain` reversed.
bool EncryptRsaBlock(EVP_PKEY_CTX* context, std::span<std::uint8_t> plain, brel::Buffer& cipher) {
  std::ranges::reverse(plain);
  std::size_t length = cipher.size();
  if (!context ||
      EVP_PKEY_encrypt(context, cipher.data(), &length, plain.data(), plain.size()) <= 0) {
    return false;
  }
  std::reverse(cipher.data(), cipher.data() + cipher.size());
  return true;
}

enum class Direction { Decrypt = 0, Encrypt = 1 };

bool RunAesCbc(Direction direction, const std::uint8_t* key, const std::uint8_t* iv,
               brel::ByteView blocks, std::uint8_t* out) {
  const CipherContext context(EVP_CIPHER_CTX_new());
  int written = 0;
  return context && key &&
         EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv,
                           static_cast<int>(direction)) &&
         EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
         EVP_CipherUpdate(context.get(), out, &written, blocks.data(),
                          static_cast<int>(blocks.size()));
}

bool Digest(const char* name, const EVP_MD* algorithm, const std::uint8_t* data,
            std::uint32_t length, std::uint8_t* out, std::uint32_t* outLength) {
  const auto size = static_cast<std::uint32_t>(EVP_MD_get_size(algorithm));
  if (!data || !out || !outLength || length == 0 || *outLength < size) {
    LogDebug() << "CipherUtils:: generating " << name << " hash failed - NULL args";
    return false;
  }
  *outLength = size;
  if (!EVP_Digest(data, length, out, nullptr, algorithm, nullptr)) {
    LogDebug() << "CipherUtils:: generating " << name << " hash failed";
    return false;
  }
  std::reverse(out, out + size);
  return true;
}

}  // namespace

std::uint32_t CipherUtils::getEncryptedRSASize(const std::string& pem, std::uint32_t plainLength) {
  const RsaKey key = readRSAKeyFromPem(pem);
  const std::uint32_t blockSize = key ? PlainBlockSize(*key) : 0;
  if (blockSize == 0) return 0;
  const std::uint64_t blocks = (std::uint64_t{plainLength} + blockSize - 1) / blockSize;
  const std::uint64_t size = blocks * (blockSize + kRsaBlockOverhead);
  return std::in_range<std::uint32_t>(size) ? static_cast<std::uint32_t>(size) : 0;
}

std::int32_t CipherUtils::encryptRSA(EVP_PKEY& key, const std::uint8_t* plain,
                                     std::uint32_t plainLength, std::uint8_t* out,
                                     std::uint32_t capacity) {
  const std::uint32_t blockSize = PlainBlockSize(key);
  if (blockSize == 0) return -1;
  if (plainLength > kMaxRsaPlainSize) {
    LogDebug() << "CipherUtils:: RSA encryption failed: Output buffer too big: Expected "
               << kMaxRsaPlainSize << ", actual " << capacity;
    return -1;
  }

  const KeyContext context = StartRsaEncryption(key);
  SecretBuffer work(brel::ByteView(plain, plainLength));
  brel::Buffer cipher(blockSize + kRsaBlockOverhead);
  brel::BufferWriter writer(out, capacity);
  for (std::uint32_t offset = 0; offset < plainLength; offset += blockSize) {
    const std::span block(work.data() + offset, std::min(blockSize, plainLength - offset));
    if (!EncryptRsaBlock(context.get(), block, cipher)) {
      LogDebug() << "CipherUtils:: RSA encryption failed: RSA_public_encrypt failed: "
                 << TakeOpenSslError() << " rsaSize=" << cipher.size();
      return -1;
    }
    brel::BufferReader reader(cipher);
    writer.Write(reader);
  }
  return static_cast<std::int32_t>(writer.position);
}

bool CipherUtils::encryptAES(const std::uint8_t* key, const std::uint8_t* iv,
                             const std::uint8_t* plain, std::uint32_t plainLength,
                             std::uint8_t* out, std::uint32_t* outLength) {
  const std::uint64_t padded = roundUpToAesBlock(plainLength);
  if (!iv || !plain || !out || !outLength || plainLength == 0 || padded > *outLength) return false;

  SecretBuffer work(static_cast<std::uint32_t>(padded));
  std::uint8_t* const tail = std::copy_n(plain, plainLength, work.data());
  if (padded > plainLength && !rand(tail, work.size() - plainLength)) return false;

  if (!RunAesCbc(Direction::Encrypt, key, iv, work.view(), out)) {
    LogError() << "CipherUtils:: AES encryption in CBC mode failed : setting encryption key failed";
    return false;
  }
  *outLength = work.size();
  return true;
}

bool CipherUtils::decryptAES(const std::uint8_t* key, const std::uint8_t* iv,
                             const std::uint8_t* cipher, std::uint32_t cipherLength,
                             std::uint8_t* out, std::uint32_t* outLength) {
  const auto fail = [](const auto&... reason) {
    ((LogDebug() << "CipherUtils:: AES decryption in CBC mode failed: ") << ... << reason);
    return false;
  };
  if (!key || !iv || !cipher || !out || !outLength || cipherLength == 0) return fail("NULL args");
  const std::uint64_t rounded = roundUpToAesBlock(cipherLength);
  if (rounded > *outLength) {
    return fail("buffer too small: ", *outLength, " required ", rounded, " bytes");
  }
  if (rounded != cipherLength) return fail("incomplete block in ", cipherLength, " bytes");
  if (!RunAesCbc(Direction::Decrypt, key, iv, {cipher, cipherLength}, out)) {
    return fail("setting decryption key failed");
  }
  *outLength = cipherLength;
  return true;
}

bool CipherUtils::sha1(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                       std::uint32_t* outLength) {
  return Digest("SHA1", EVP_sha1(), data, length, out, outLength);
}

bool CipherUtils::sha256(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                         std::uint32_t* outLength) {
  return Digest("SHA256", EVP_sha256(), data, length, out, outLength);
}

bool CipherUtils::rand(std::uint8_t* out, std::uint32_t length) {
  if (out) return RAND_bytes(out, static_cast<int>(length)) >= 1;
  LogDebug() << "CipherUtils:: rand failed";
  return false;
}
