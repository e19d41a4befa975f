#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/Envelope.h"

struct evp_pkey_st;
struct ssl_ctx_st;

// The least that a relay can cost: a bare OpenSSL client that has read its key and its CA file
// once.
class Floor {
 public:
  explicit Floor(std::uint16_t port);

  // The RSA block, a fresh verified TLS connection, one exchange and the AES pass.
  void Relay(const standin::Bytes& message) const;

  // Neither this client nor the library chooses one, so it is the same for both.
  std::string KeyExchange() const;

 private:
  std::uint16_t port_;
  std::shared_ptr<evp_pkey_st> key_;
  std::shared_ptr<ssl_ctx_st> tls_;
};
