#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <memory>
#include <optional>

#include "platform/posix/Internal.h"

// A protected block is a nonce, a tag and the AES-256-GCM ciphertext, with the entropy as its
// associated data.

namespace {

constexpr DWORD kNonceSize = 12;
constexpr DWORD kTagSize = 16;
constexpr DWORD kOverhead = kNonceSize + kTagSize;

using Key = std::array<BYTE, 32>;
using LocalBlock = std::unique_ptr<BYTE, decltype(&LocalFree)>;

LocalBlock Allocate(DWORD size) { return {static_cast<BYTE*>(LocalAlloc(LPTR, size)), &LocalFree}; }

bool FillRandom(BYTE* data, std::size_t size) {
  return getrandom(data, size, 0) == static_cast<ssize_t>(size);
}

const std::optional<Key>& ProcessKey() {
  static const auto key = []() -> std::optional<Key> {
    Key drawn{};
    return FillRandom(drawn.data(), drawn.size()) ? std::optional(drawn) : std::nullopt;
  }();
  return key;
}

// `head` is the nonce and the tag, which sealing writes and opening checks.
bool Transform(bool seal, BYTE* head, const DATA_BLOB* entropy, const DATA_BLOB& in, BYTE* out) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
  EVP_CIPHER_CTX* cipher = owner.get();
  const auto& key = ProcessKey();
  int length = 0;
  const auto update = [&](const DATA_BLOB& data, BYTE* target) {
    return EVP_CipherUpdate(cipher, target, &length, data.pbData, static_cast<int>(data.cbData));
  };
  const auto tag = [&](int command) {
    return EVP_CIPHER_CTX_ctrl(cipher, command, kTagSize, head + kNonceSize) > 0;
  };
  return cipher && key &&
         EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, key->data(), head, seal) &&
         (!entropy || update(*entropy, nullptr)) && update(in, out) &&
         (seal || tag(EVP_CTRL_GCM_SET_TAG)) && EVP_CipherFinal_ex(cipher, out, &length) &&
         (!seal || tag(EVP_CTRL_GCM_GET_TAG));
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* plain, const wchar_t* /*description*/, DATA_BLOB* entropy,
                      void* /*reserved*/, void* /*prompt*/, DWORD /*flags*/, DATA_BLOB* sealed) {
  const DWORD size = kOverhead + plain->cbData;
  LocalBlock block = Allocate(size);
  if (!block) return FALSE;
  if (!FillRandom(block.get(), kNonceSize) ||
      !Transform(/*seal=*/true, block.get(), entropy, *plain, block.get() + kOverhead)) {
    return posix::Fail(ERROR_INVALID_DATA);
  }
  *sealed = {size, block.release()};
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* sealed, wchar_t** /*description*/, DATA_BLOB* entropy,
                        void* /*reserved*/, void* /*prompt*/, DWORD /*flags*/, DATA_BLOB* plain) {
  if (sealed->cbData < kOverhead) return posix::Fail(ERROR_INVALID_DATA);
  const DATA_BLOB ciphertext{sealed->cbData - kOverhead, sealed->pbData + kOverhead};
  LocalBlock block = Allocate(ciphertext.cbData);
  if (!block) return FALSE;
  if (!Transform(/*seal=*/false, sealed->pbData, entropy, ciphertext, block.get())) {
    OPENSSL_cleanse(block.get(), ciphertext.cbData);
    return posix::Fail(ERROR_INVALID_DATA);
  }
  *plain = {ciphertext.cbData, block.release()};
  return TRUE;
}
