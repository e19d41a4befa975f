#pragma once

// How the gSOAP runtime and both bindings are compiled; stdsoap2.h includes this first.

#include <cstddef>
#include <new>

#define WITH_OPENSSL

// The host's child processes must not inherit our connections.
#define WITH_SOCKET_CLOSE_ON_EXIT

struct soap;

// What a context may still allocate in all, when its `user` points to one.
struct SoapMemoryBudget {
  struct Exceeded : std::bad_alloc {};

  std::size_t bytesLeft;
};

void* AllocateForSoapContext(const soap* context, std::size_t size);

// gSOAP follows null pointers after some failed allocations, so a failure raises instead.
// The context is then good only for its destructor.
#define SOAP_NOTHROW
#define SOAP_MALLOC(context, size) AllocateForSoapContext(context, size)
#define SOAP_FREE(context, block) \
  ::operator delete(const_cast<void*>(static_cast<const void*>(block)))
