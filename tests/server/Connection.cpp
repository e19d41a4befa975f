#include "server/Connection.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace standin {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
using IoSize = int;
[[maybe_unused]] const int kStarted = [] {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data);
}();
#else
using Socket = int;
using IoSize = std::size_t;
constexpr auto closesocket = close;
#endif

Socket Native(std::intptr_t socket) { return static_cast<Socket>(socket); }

std::intptr_t WithoutDelay(Socket socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return static_cast<std::intptr_t>(socket);
}

// `attach` is bind or connect.
std::intptr_t OpenOnLoopback(auto attach, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const Socket opened = socket(AF_INET, SOCK_STREAM, 0);
  if (attach(opened, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    return WithoutDelay(opened);
  }
  closesocket(opened);
  throw std::runtime_error("no socket on loopback");
}

// `query` is getsockname or getpeername.
sockaddr_in AddressOf(auto query, std::intptr_t socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  query(Native(socket), reinterpret_cast<sockaddr*>(&address), &size);
  return address;
}

std::intptr_t ListenOnLoopback(int backlog) {
  const std::intptr_t socket = OpenOnLoopback(bind, 0);
  listen(Native(socket), backlog);
  return socket;
}

}  // namespace

Connection Connection::Listen() { return Connection(ListenOnLoopback(SOMAXCONN)); }

Connection Connection::ListenForOne() { return Connection(ListenOnLoopback(0)); }

Connection Connection::To(std::uint16_t port) { return Connection(OpenOnLoopback(connect, port)); }

Connection::~Connection() {
  SSL_free(tls_);
  closesocket(Native(socket_));
}

Connection Connection::Accept() const {
  return Connection(WithoutDelay(accept(Native(socket_), nullptr, nullptr)));
}

std::uint16_t Connection::LocalPort() const {
  return ntohs(AddressOf(getsockname, socket_).sin_port);
}

std::string Connection::PeerAddress() const {
  return inet_ntoa(AddressOf(getpeername, socket_).sin_addr);
}

SSL* Connection::StartTls(SSL_CTX* context) {
  tls_ = SSL_new(context);
  SSL_set_fd(tls_, static_cast<int>(socket_));
  return tls_;
}

bool Connection::AcceptTls(SSL_CTX* context) { return SSL_accept(StartTls(context)) == 1; }

bool Connection::ConnectTls(SSL_CTX* context, const char* host) {
  return SSL_set1_host(StartTls(context), host) == 1 && SSL_connect(tls_) == 1;
}

std::string Connection::KeyExchange() const {
  return SSL_group_to_name(tls_, static_cast<int>(SSL_get_negotiated_group(tls_)));
}

bool Connection::Send(std::string_view data) {
  while (!data.empty()) {
    const std::size_t size = std::min<std::size_t>(data.size(), 65536);
    const auto sent = tls_ ? SSL_write(tls_, data.data(), static_cast<int>(size))
                           : send(Native(socket_), data.data(), static_cast<IoSize>(size), 0);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool Connection::Receive(std::string& data) {
  constexpr int kChunkSize = 4096;
  std::array<char, kChunkSize> chunk{};
  const auto size = tls_ ? SSL_read(tls_, chunk.data(), kChunkSize)
                         : recv(Native(socket_), chunk.data(), kChunkSize, 0);
  if (size > 0) data.append(chunk.data(), static_cast<std::size_t>(size));
  return size > 0;
}

std::string Connection::ReceiveMessage() {
  constexpr std::string_view kLength = "Content-Length: ";
  constexpr std::string_view kHeadEnd = "\r\n\r\n";

  std::string message;
  while (Receive(message)) {
    const std::size_t headEnd = message.find(kHeadEnd);
    const std::size_t length = message.find(kLength);
    if (headEnd == std::string::npos || length > headEnd) continue;
    const std::size_t bodySize = std::stoul(message.substr(length + kLength.size(), 10));
    if (message.size() >= headEnd + kHeadEnd.size() + bodySize) return message;
  }
  return {};
}

void IgnoreBrokenPipesInThisThread() {
#ifndef _WIN32
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
#endif
}

}  // namespace standin
