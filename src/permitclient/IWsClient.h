#pragma once

#include <string>

namespace Vorda::ov {

// The Permit Server's two operations. Both block, and raise the kinds in Exceptions.h.
class IWsClient {
 public:
  virtual ~IWsClient() = default;
  // The server's answer; empty when it gave none, or a fault other than being busy.
  virtual std::string permitRequest(int type, int version, const std::string& request) const = 0;
  // 0 when the server says that it is well, otherwise 1.
  virtual int healthCheck() const = 0;
};

}  // namespace Vorda::ov
