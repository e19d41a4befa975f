#include "Floor.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <stdexcept>

#include "server/Connection.h"

using namespace standin;

namespace {

void Require(bool condition) {
  if (!condition) throw std::runtime_error("the bare client failed");
}

Bytes EncryptBlock(EVP_PKEY* key, Bytes plain) {
  const std::shared_ptr<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
  Bytes cipher(256);
  std::size_t size = cipher.size();
  std::ranges::reverse(plain);
  Require(EVP_PKEY_encrypt_init(context.get()) > 0 &&
          EVP_PKEY_encrypt(context.get(), cipher.data(), &size, plain.data(), plain.size()) > 0);
  std::ranges::reverse(cipher);
  return cipher;
}

// `secrets` is the session key, then the random component.
Bytes Decrypt(const Bytes& secrets, Bytes answer) {
  const std::shared_ptr<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::uint8_t* iv = answer.data() + answer.size() - 16;
  for (std::size_t i = 0; i < 16; ++i) iv[i] ^= secrets[16 + i];
  int size = static_cast<int>(answer.size() - 16);
  Require(EVP_DecryptInit(context.get(), EVP_aes_128_cbc(), secrets.data(), iv) &&
          EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
          EVP_DecryptUpdate(context.get(), answer.data(), &size, answer.data(), size));
  return answer;
}

}  // namespace

Floor::Floor(std::uint16_t port)
    : port_(port), tls_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free) {
  const std::shared_ptr<BIO> file(BIO_new_file(KeyPath("rpvk.pub").string().c_str(), "r"),
                                  BIO_free);
  key_.reset(PEM_read_bio_PUBKEY(file.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  SSL_CTX_set_verify(tls_.get(), SSL_VERIFY_PEER, nullptr);
  Require(key_ && SSL_CTX_load_verify_file(tls_.get(), KeyPath("ca.pem").string().c_str()));
}

void Floor::Relay(const Bytes& message) const {
  Bytes secrets(32);
  Require(RAND_bytes(secrets.data(), 32) == 1);
  const Bytes records =
      RecordBytes(9, Bytes(24)) + RecordBytes(6, Words({5})) + RecordBytes(3, message);
  const auto size = static_cast<std::uint32_t>(41 + records.size());
  const Bytes request = EncryptBlock(key_.get(), Bytes{3} + Words({2, size}) + secrets + records);
  const std::string body = "<ns1:request>" + ToBase64(request) + "</ns1:request>";

  Connection connection = Connection::To(port_);
  Require(connection.ConnectTls(tls_.get(), "127.0.0.1") &&
          connection.Send("POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body));
  const std::string response = connection.ReceiveMessage();

  const std::size_t start = response.find("Result>") + 7;
  const Bytes answer = FromBase64(response.substr(start, response.find('<', start) - start));
  Require(answer.size() > 16 && Decrypt(secrets, answer).front() == 3);
}

std::string Floor::KeyExchange() const {
  Connection connection = Connection::To(port_);
  Require(connection.ConnectTls(tls_.get(), "127.0.0.1"));
  return connection.KeyExchange();
}
