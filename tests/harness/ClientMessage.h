#pragma once

#include <cstdint>

#include "server/Envelope.h"

// A firmware's message: the 72-byte header with that command, then the body.
inline standin::Bytes ClientMessage(std::uint32_t command, const standin::Bytes& body = {}) {
  using namespace standin;
  const auto length = static_cast<std::uint32_t>(72 + body.size());
  return Words({0x80 | length << 16}) + Bytes(24) + Words({command}) + Bytes(40) + body;
}
