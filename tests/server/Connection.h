#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ssl_st;
struct ssl_ctx_st;

namespace standin {

// A TCP socket on loopback, with or without TLS.
class Connection {
 public:
  // On a free port.
  static Connection Listen();
  // The same, but it leaves every client after the first waiting to connect.
  static Connection ListenForOne();
  static Connection To(std::uint16_t port);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Connection Accept() const;
  std::uint16_t LocalPort() const;
  std::string PeerAddress() const;

  bool AcceptTls(ssl_ctx_st* context);
  bool ConnectTls(ssl_ctx_st* context, const char* host);
  // The name of the group that the handshake has agreed on.
  std::string KeyExchange() const;

  bool Send(std::string_view data);
  // Appends what has come. False once the peer has closed.
  bool Receive(std::string& data);
  // One HTTP message with a Content-Length. Empty when the peer closes first.
  std::string ReceiveMessage();

 private:
  explicit Connection(std::intptr_t socket) : socket_(socket) {}
  ssl_st* StartTls(ssl_ctx_st* context);

  std::intptr_t socket_;
  ssl_st* tls_ = nullptr;
};

// From now on a write of this thread to a closed connection merely fails.
void IgnoreBrokenPipesInThisThread();

}  // namespace standin
