#include "proxy/Caid.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Secret.h"

namespace {

constexpr std::size_t kLoggedDigits = 8;

}  // namespace

void FreeVexoCaid(vexoCaid* caid) noexcept {
  const std::unique_ptr<vexoCaid> owner(caid);
  if (owner) Wipe(caid, sizeof *caid);
}

PlainCaid MakeVexoCaid(const brel::Buffer& payload, std::uint16_t size, std::uint32_t type) {
  if (payload.size() != size) throw AssertException("Invalid size of caid");
  PlainCaid caid(std::make_unique<vexoCaid>(vexoCaid{type, size, {}}).release());
  brel::BufferWriter(caid->data, sizeof caid->data).Write(payload.data(), size);
  return caid;
}

void vexoCaidToScpCaid(const vexoCaid* caid, brel::Buffer& out) {
  constexpr std::array<std::uint8_t, 3> kCodeOfType{0, 2, 1};
  constexpr std::uint32_t kAlignment = 4;

  if (!out.empty())
    throw AssertException("vexoCaidToScpCaid: scCaid buffer is already initialized");
  if (!caid) throw AssertException("vexoCaidToScpCaid: vexoCaid is null");
  if (caid->type >= kCodeOfType.size()) {
    throw AssertException("vexoCaidToScpCaid: Unsupported vexoCaid type");
  }
  const std::uint32_t size = caid->size;
  const std::uint32_t padding = kAlignment - 1 - size % kAlignment;
  out.Alloc(1 + padding + size);

  brel::BufferWriter writer(out);
  writer.Write(kCodeOfType[caid->type]).Skip(padding);
  writer.Write(brel::BufferReader(caid->data, sizeof caid->data).Read(size), size);
}

std::string ByteArrayToHexEncoded(const std::uint8_t* bytes, std::int32_t length) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";

  std::string hex;
  for (std::int32_t i = 0; bytes && i < length; ++i) {
    hex += kDigits[bytes[i] / 16U];
    hex += kDigits[bytes[i] % 16U];
  }
  return hex;
}

std::string MaskForLog(const std::string& text) {
  if (text.empty()) return {};
  const std::string filled = std::string(kLoggedDigits, 'X') + text;
  return filled.substr(filled.size() - kLoggedDigits);
}

std::string CaidTailForLog(const vexoCaid& caid) {
  // The rest is never turned into text, so no string has to be wiped.
  const std::size_t size = std::min(std::size_t{caid.size}, sizeof caid.data);
  const std::size_t shown = std::min(size, kLoggedDigits / 2);
  return MaskForLog(ByteArrayToHexEncoded(caid.data + size - shown, static_cast<int>(shown)));
}
