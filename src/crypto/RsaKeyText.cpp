#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "core/Log.h"
#include "core/Secret.h"
#include "crypto/CipherUtils.h"

namespace {

constexpr std::string_view kPrivateKeyBegin = "-----BEGIN RSA PRIVATE KEY-----";
constexpr std::string_view kPrivateKeyEnd = "-----END RSA PRIVATE KEY-----";
constexpr std::string_view kPublicKeyBegin = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kPublicKeyEnd = "-----END PUBLIC KEY-----";

// SubjectPublicKeyInfo ::= SEQUENCE { algorithm AlgorithmIdentifier, key BIT STRING }
// Taken apart here because d2i_PUBKEY first builds a chain of every decoder OpenSSL has, which
// costs more than a whole RSA encryption, and a request reads the key three times.
EVP_PKEY* ParsePublicKey(const unsigned char* der, long size) {
  int tag = 0;
  int tagClass = 0;
  long length = 0;
  if (ASN1_get_object(&der, &length, &tag, &tagClass, size) != V_ASN1_CONSTRUCTED ||
      tag != V_ASN1_SEQUENCE) {
    return nullptr;
  }
  const unsigned char* const end = der + length;
  const OpenSslPtr<X509_ALGOR, X509_ALGOR_free> algorithm(d2i_X509_ALGOR(nullptr, &der, length));
  if (!algorithm || OBJ_obj2nid(algorithm->algorithm) != NID_rsaEncryption) {
    ERR_raise(ERR_LIB_EVP, EVP_R_EXPECTING_AN_RSA_KEY);
    return nullptr;
  }

  const OpenSslPtr<ASN1_BIT_STRING, ASN1_BIT_STRING_free> bits(
      d2i_ASN1_BIT_STRING(nullptr, &der, static_cast<long>(end - der)));
  if (!bits) return nullptr;
  const unsigned char* key = ASN1_STRING_get0_data(bits.get());
  return d2i_PublicKey(EVP_PKEY_RSA, nullptr, &key, ASN1_STRING_length(bits.get()));
}

EVP_PKEY* ParsePrivateKey(const unsigned char* der, long size) {
  return d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &der, size);
}

struct KeyFormat {
  std::string_view beginMarker;
  std::string_view endMarker;
  const char* pemName;
  EVP_PKEY* (*parse)(const unsigned char* der, long size);
};

constexpr KeyFormat kPrivateKey{kPrivateKeyBegin, kPrivateKeyEnd, PEM_STRING_RSA, ParsePrivateKey};
constexpr KeyFormat kPublicKey{kPublicKeyBegin, kPublicKeyEnd, PEM_STRING_PUBLIC, ParsePublicKey};

// Without a callback OpenSSL would ask for the password on the host's terminal.
int RefusePassword(char* /*buffer*/, int /*size*/, int /*writing*/, void* /*context*/) {
  return -1;
}

RsaKey ReadKey(BIO* reader, const KeyFormat& format) {
  unsigned char* der = nullptr;
  long size = 0;
  if (!PEM_bytes_read_bio_secmem(&der, &size, nullptr, format.pemName, reader, RefusePassword,
                                 nullptr)) {
    return nullptr;
  }
  RsaKey key(format.parse(der, size));
  OPENSSL_secure_clear_free(der, static_cast<std::size_t>(size));
  return key;
}

}  // namespace

bool CipherUtils::normalizePem(std::string& pem, std::string_view beginMarker,
                               std::string_view endMarker) {
  constexpr std::size_t kLineLength = 64;

  const std::size_t begin = pem.find(beginMarker);
  if (begin == std::string::npos) return false;
  std::string_view body = std::string_view(pem).substr(begin + beginMarker.size());
  const std::size_t end = body.find(endMarker);
  if (end == std::string_view::npos) return false;
  body = body.substr(0, end);

  SecretString lines;
  lines.value.reserve(pem.size() + body.size() / kLineLength + 3);
  lines.value.append(beginMarker) += '\n';
  std::size_t offset = 0;
  do {
    lines.value.append(body.substr(offset, kLineLength)) += '\n';
    offset += kLineLength;
  } while (offset < body.size());
  lines.value.append(endMarker) += '\n';
  pem.swap(lines.value);
  return true;
}

RsaKey CipherUtils::readRSAKeyFromPem(const std::string& pem) {
  const KeyFormat& format =
      pem.find(kPrivateKeyBegin) != std::string::npos ? kPrivateKey : kPublicKey;
  SecretString text(pem);
  if (pem.find('\n') == std::string::npos &&
      !normalizePem(text.value, format.beginMarker, format.endMarker)) {
    return nullptr;
  }
  const BioPtr reader = OpenMemoryReader(text.value);
  if (!reader) return nullptr;

  RsaKey key = ReadKey(reader.get(), format);
  if (!key) LogDebug() << "PEM_read_bio_RSAxxxKEY:" << TakeOpenSslError();
  return key;
}
