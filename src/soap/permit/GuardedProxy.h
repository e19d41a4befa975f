#pragma once

#include <cstddef>

#include "soap/permit/PermitService.h"

namespace ovsoap {

// A proxy that a hostile server cannot turn against the host: gSOAP's own limits would let it
// overflow the stack, fill the memory, or leave dangling pointers in a fault. Good for one
// exchange, which raises SoapMemoryBudget::Exceeded when an answer asks for too much memory.
class GuardedProxy final : public PsServiceSoapProxy {
 public:
  GuardedProxy();
  GuardedProxy(const GuardedProxy&) = delete;
  GuardedProxy& operator=(const GuardedProxy&) = delete;

 private:
  static std::size_t ReceiveWithinLimit(soap* context, char* buffer, std::size_t room);

  SoapMemoryBudget memory_;
  std::size_t bytesReceived_ = 0;
  decltype(frecv) receive_ = frecv;
};

}  // namespace ovsoap
