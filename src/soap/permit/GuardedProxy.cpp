#include "soap/permit/GuardedProxy.h"

namespace ovsoap {
namespace {

// No valid answer reaches 16 KiB, or comes near this depth.
constexpr std::size_t kKib = 1024;
constexpr std::size_t kMaxAnswerBytes = 128 * kKib;
constexpr std::size_t kMaxAllocatedBytes = 2048 * kKib;
constexpr unsigned kMaxXmlDepth = 64;

// Runs before the body of each answer. gSOAP rewrites a fault code such as "soap:Server" to
// the table's prefix, then looks that prefix up among those that the message declares. Without this
// it would know only the faults of a server that says "SOAP-ENV".
int DeclareEnvelopePrefix(soap* context) {
  const Namespace& envelope = ovsoap_namespaces[0];
  soap_push_namespace(context, envelope.id, envelope.ns)->level = 0;
  return SOAP_OK;
}

}  // namespace

GuardedProxy::GuardedProxy() : memory_{kMaxAllocatedBytes} {
  // gSOAP would leak its copy of the old table if it could not copy the new one.
  soap_free_temp(this);
  soap_set_namespaces(this, ovsoap_namespaces);
  fheader = DeclareEnvelopePrefix;

  user = &memory_;
  maxlevel = kMaxXmlDepth;
  recv_maxlength = kMaxAnswerBytes;
  frecv = ReceiveWithinLimit;

  // Literal messages have no id and href, and a fault's are followed even when they are unresolved.
  soap_set_imode(this, SOAP_XML_TREE);

  // Given an endpoint without a host, gSOAP would talk to the host's standard streams.
  sendfd = recvfd = -1;
}

// recv_maxlength does not count what stands between the chunks of an HTTP body.
std::size_t GuardedProxy::ReceiveWithinLimit(soap* context, char* buffer, std::size_t room) {
  auto& proxy = static_cast<GuardedProxy&>(*context);
  if (proxy.bytesReceived_ > kMaxAnswerBytes) return 0;
  const std::size_t size = proxy.receive_(context, buffer, room);
  proxy.bytesReceived_ += size;
  return size;
}

}  // namespace ovsoap
