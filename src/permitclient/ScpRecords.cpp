#include "permitclient/ScpRecords.h"

#include "core/Log.h"

namespace Vorda::ov {
namespace {

bool StartsWithWholeRecord(const brel::BufferReader& reader) {
  if (reader.Remaining() < sizeof(ScpVlr)) return false;
  const std::uint32_t length = reader.Cast<ScpVlr>()->length;
  return length >= sizeof(ScpVlr) && length <= reader.Remaining();
}

bool Fail(const auto&... message) {
  (LogItem(LogLevel::Error) << ... << message);
  return false;
}

}  // namespace

bool GetScpVlr(ScpVlrId id, const brel::Buffer& message, const ScpVlr** vlr) {
  if (message.empty()) return Fail("GetScpVlr: no data");
  if (!vlr) return Fail("GetScpVlr: vlr is NULL");

  brel::BufferReader reader(message);
  reader.Skip(sizeof(ScpResponseHeader));
  const std::uint32_t paddingStart =
      brel::BufferReader(message).Cast<ScpResponseHeader>()->messageSize;

  while (reader.Remaining() > 0) {
    // A server may under-report the size, so a whole record counts wherever it stands.
    if (reader.position >= paddingStart && !StartsWithWholeRecord(reader)) return false;

    const ScpVlr head = *reader.Cast<ScpVlr>();
    if (head.length == 0) {
      if (head.id == ScpVlrId::None) return false;
      return Fail("GetScpVlr: vlr size is 0 (vlr ID=", static_cast<std::uint32_t>(head.id), ")");
    }
    if (head.id == id) {
      *vlr = reinterpret_cast<const ScpVlr*>(reader.Read(head.length));
      return true;
    }
    reader.Skip(head.length);
  }
  return false;
}

bool GetVlrPayload(ScpVlrId id, const brel::Buffer& message, brel::Buffer& out) {
  const ScpVlr* vlr = nullptr;
  if (!GetScpVlr(id, message, &vlr)) return false;
  const std::uint32_t length = vlr->length;
  if (length <= sizeof(ScpVlr)) return Fail("GetVlrPayload: invalid payload size ", length);
  CopyVlrData(*vlr, out);
  return true;
}

void CopyVlrData(const ScpVlr& vlr, brel::Buffer& out) {
  const std::uint32_t size = vlr.length - std::uint32_t{sizeof(ScpVlr)};
  if (out.empty()) out = brel::Buffer(size);
  brel::BufferWriter(out).Write(reinterpret_cast<const std::uint8_t*>(&vlr + 1), size);
}

}  // namespace Vorda::ov
