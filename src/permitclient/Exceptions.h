#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/Exception.h"

namespace brel {

// The server could not be reached, or could not be trusted.
class NetworkException : public ExceptionStream<NetworkException, Exception> {
 public:
  explicit NetworkException(bool hostHasAddress) : hostHasAddress_(hostHasAddress) {}

  // False only when the resolver knows the name and has no address for it.
  bool hostHasAddress() const { return hostHasAddress_; }

 private:
  bool hostHasAddress_;
};

class ServerException : public ExceptionStream<ServerException, Exception> {
 public:
  static constexpr std::uint32_t kBusy = 0;

  std::uint32_t code() const { return code_; }

 private:
  std::uint32_t code_ = kBusy;
};

// TLS could not be set up, so nothing was tried.
class ClientSSLException : public BaseException {
 public:
  using BaseException::BaseException;
};

}  // namespace brel

namespace Vorda::ov {

class OVLibException : public ExceptionStream<OVLibException, Exception> {
 public:
  static OVLibException RpvkError() { return {7, "STATUS_RPVK_ERROR"}; }
  static OVLibException CallError() { return {8, "STATE_PS_CALL_ERROR"}; }

  OVLibException(std::uint32_t code, std::string state) : code_(code), state_(std::move(state)) {}

  std::uint32_t code() const { return code_; }
  const std::string& state() const { return state_; }

 private:
  std::uint32_t code_;
  std::string state_;
};

}  // namespace Vorda::ov
