#include <stdsoap2.h>

void* AllocateForSoapContext(const soap* context, std::size_t size) {
  if (auto* budget = context ? static_cast<SoapMemoryBudget*>(context->user) : nullptr) {
    if (size > budget->bytesLeft) throw SoapMemoryBudget::Exceeded();
    budget->bytesLeft -= size;
  }
  return ::operator new(size);
}
