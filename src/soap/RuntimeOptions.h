#pragma once

// How the gSOAP runtime and both bindings are compiled; stdsoap2.h includes this first.

#include <new>

#define WITH_OPENSSL

// The host's child processes must not inherit our connections.
#define WITH_SOCKET_CLOSE_ON_EXIT

// The runtime follows the null pointer when it cannot allocate the record of a fault, so running
// out of memory raises std::bad_alloc instead. The context's destructor cleans up.
#define SOAP_NOTHROW
#define SOAP_MALLOC(soap, size) ::operator new(size)
#define SOAP_FREE(soap, block) ::operator delete(const_cast<void*>(static_cast<const void*>(block)))
