#include "server/Envelope.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace standin {
namespace {

constexpr std::size_t kRequestHeaderSize = 41;
constexpr std::size_t kAnswerHeaderSize = 13;
constexpr std::size_t kRecordHeadSize = 8;

void Require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t size) {
  Require(offset <= bytes.size() && size <= bytes.size() - offset, "cut short");
  return {bytes.data() + offset, bytes.data() + offset + size};
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  for (const std::uint8_t octet : Slice(bytes, offset, 4))
    word = word >> 8 | std::uint32_t{octet} << 24;
  return word;
}

EVP_PKEY* PrivateKey(const std::string& name) {
  static std::mutex mutex;
  static auto& keys = *new std::map<std::string, EVP_PKEY*>;
  const std::lock_guard lock(mutex);
  EVP_PKEY*& key = keys[name];
  if (!key) {
    const std::string text = KeyText(name);
    const std::unique_ptr<BIO, decltype(&BIO_free)> reader(BIO_new_mem_buf(text.c_str(), -1),
                                                           BIO_free);
    key = PEM_read_bio_PrivateKey(reader.get(), nullptr, nullptr, nullptr);
  }
  Require(key != nullptr, "no private key");
  return key;
}

Bytes DecryptRsaBlocks(const Bytes& ciphertext, EVP_PKEY* key) {
  const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
  Require(EVP_PKEY_decrypt_init(context.get()) > 0, "no RSA");
  const auto keySize = static_cast<std::size_t>(EVP_PKEY_get_size(key));

  Bytes plaintext;
  for (std::size_t offset = 0; offset < ciphertext.size(); offset += keySize) {
    Bytes block = Slice(ciphertext, offset, keySize);
    std::ranges::reverse(block);
    Bytes opened(keySize);
    std::size_t size = keySize;
    Require(EVP_PKEY_decrypt(context.get(), opened.data(), &size, block.data(), keySize) > 0,
            "not for this key");
    Require(offset + keySize == ciphertext.size() ? size <= keySize - 12 : size == keySize - 12,
            "wrong block size");
    opened.resize(size);
    plaintext.insert(plaintext.end(), opened.rbegin(), opened.rend());
  }
  return plaintext;
}

}  // namespace

Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (; !hex.empty(); hex.remove_prefix(2)) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(0, 2)), nullptr, 16)));
  }
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  std::string hex;
  for (const std::uint8_t octet : bytes) {
    hex += {"0123456789ABCDEF"[octet >> 4], "0123456789ABCDEF"[octet & 15]};
  }
  return hex;
}

Bytes Words(std::initializer_list<std::uint32_t> words) {
  Bytes bytes;
  for (const std::uint32_t word : words) {
    for (const int shift : {0, 8, 16, 24})
      bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  return bytes;
}

Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::string ToBase64(const Bytes& bytes) {
  Bytes text(bytes.size() * 2 + 4);
  const int size = EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()));
  return {text.begin(), text.begin() + size};
}

Bytes FromBase64(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  Bytes bytes(text.size());
  const int size =
      EVP_DecodeBlock(bytes.data(), ToBytes(text).data(), static_cast<int>(text.size()));
  Require(size >= 0, "not Base64");
  bytes.resize(static_cast<std::size_t>(size - std::ranges::count(text, '=')));
  return bytes;
}

std::filesystem::path KeyPath(const std::string& name) {
  return std::filesystem::absolute(std::filesystem::path(STANDIN_KEYS) / name);
}

std::string KeyText(const std::string& name) {
  std::ifstream file(KeyPath(name), std::ios::binary);
  Require(file.is_open(), "no such key file");
  return {std::istreambuf_iterator<char>(file), {}};
}

Bytes Request::Data(std::uint32_t id) const {
  const auto record = std::ranges::find(records, id, &Record::id);
  return record == records.end() ? Bytes() : record->data;
}

Request OpenRequest(const std::string& base64, const std::string& keyName) {
  const Bytes plaintext = DecryptRsaBlocks(FromBase64(base64), PrivateKey(keyName));
  Require(Slice(plaintext, 0, 1) == Bytes{3}, "wrong version");
  Require(WordAt(plaintext, 5) == plaintext.size(), "wrong message size");

  Request request{WordAt(plaintext, 1), Slice(plaintext, 9, 16), Slice(plaintext, 25, 16), {}};
  for (std::size_t offset = kRequestHeaderSize; offset < plaintext.size();) {
    const std::size_t length = WordAt(plaintext, offset + 4);
    request.records.push_back({WordAt(plaintext, offset), Slice(plaintext, offset + kRecordHeadSize,
                                                                length - kRecordHeadSize)});
    offset += length;
  }
  return request;
}

Bytes RecordBytes(std::uint32_t id, const Bytes& data) {
  return Words({id, static_cast<std::uint32_t>(kRecordHeadSize + data.size())}) + data;
}

std::string SealAnswer(const Request& request, const Answer& answer) {
  const auto size = static_cast<std::uint32_t>(kAnswerHeaderSize + answer.body.size());
  const Bytes header =
      Bytes{answer.version} +
      Words({answer.type.value_or(request.type), answer.messageSize.value_or(size), answer.status});
  return SealPlaintext(request, header + answer.body);
}

std::string SealPlaintext(const Request& request, Bytes plaintext) {
  plaintext.resize((plaintext.size() + 15) / 16 * 16, 0xA5);
  Bytes iv(16);
  Bytes ciphertext(plaintext.size());
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int size = 0;
  Require(
      RAND_bytes(iv.data(), 16) == 1 &&
          EVP_EncryptInit(context.get(), EVP_aes_128_cbc(), request.sessionKey.data(), iv.data()) &&
          EVP_EncryptUpdate(context.get(), ciphertext.data(), &size, plaintext.data(),
                            static_cast<int>(plaintext.size())),
      "no AES");
  for (std::size_t i = 0; i < iv.size(); ++i) iv[i] ^= request.randomComponent[i];
  return ToBase64(ciphertext + iv);
}

}  // namespace standin
