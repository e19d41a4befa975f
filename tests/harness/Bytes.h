#pragma once

#include "core/Buffer.h"
#include "server/Envelope.h"

using standin::Bytes;
using standin::FromHex;
using standin::ToBytes;
using standin::Words;
using standin::operator+;

inline Bytes ToBytes(const brel::Buffer& buffer) {
  return {buffer.view().begin(), buffer.view().end()};
}
