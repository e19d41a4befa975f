#pragma once

// The binding that the build generates from PermitService.gsoap.in, in the namespace ovsoap.

#include "ovsoapPsServiceSoapProxy.h"

// The writable twin of the table that a new proxy installs.
extern struct Namespace ovsoap_namespaces[];

namespace ovsoap {

// For a context's `fheader`, which runs before the body of each answer. The runtime rewrites a
// fault code such as "soap:Server" to the table's prefix, then looks that prefix up among those
// that the message declares. Without this it would know only the faults of a server that says
// "SOAP-ENV".
inline int DeclareEnvelopePrefix(soap* context) {
  const Namespace& envelope = ovsoap_namespaces[0];
  return soap_push_namespace(context, envelope.id, envelope.ns) ? SOAP_OK : context->error;
}

}  // namespace ovsoap
