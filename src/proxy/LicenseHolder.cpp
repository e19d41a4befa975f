#include "proxy/LicenseHolder.h"

#include <algorithm>

#include "core/Secret.h"
#include "proxy/BuildSettings.h"
#include "support/SysException.h"

void WipeBuffer(brel::Buffer& buffer) noexcept {
  brel::Buffer taken(std::move(buffer));
  Wipe(taken.data(), taken.size(), 0xFE);
}

namespace brel {
namespace {

constexpr std::uint32_t kMarkerSize = 4;

// Data protection only reads its input, though its records do not say so.
DATA_BLOB InputBlob(const void* data, std::size_t size) {
  return {static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

DATA_BLOB Entropy() { return InputBlob(kEntropyText.data(), kEntropyText.size()); }

struct PlainBlob : DATA_BLOB {
  PlainBlob() : DATA_BLOB{} {}
  ~PlainBlob() {
    const LocalPtr<BYTE> owner(pbData);
    if (owner) Wipe(pbData, cbData);
  }
  PlainBlob(const PlainBlob&) = delete;
  PlainBlob& operator=(const PlainBlob&) = delete;
};

}  // namespace

bool LicenseHolderBase::ClearText::HasPayloadMarker() const {
  return std::ranges::all_of(text_.view().first(kMarkerSize), [](auto b) { return b == 0xFF; });
}

LicenseHolderBase::ClearText::Kind LicenseHolderBase::ClearText::GetCaidPayload(
    Buffer& caidPayload) const {
  if (!caidPayload.empty()) {
    throw AssertException(
        "LicenseHolderBase::ClearText::GetCaidPayload: caidPayload_ is already initialized");
  }
  const Kind kind = isType2_ ? Kind::Type2 : HasPayloadMarker() ? Kind::Marked : Kind::Whole;
  caidPayload = Buffer(text_.view().subspan(kind == Kind::Marked ? kMarkerSize : 0));
  return kind;
}

LicenseHolder::LicenseHolder(const std::uint8_t* block, bool isType2) : isType2_(isType2) {
  DATA_BLOB plain = InputBlob(block, kBlockSize);
  DATA_BLOB entropy = Entropy();
  DATA_BLOB sealed{};
  if (!CryptProtectData(&plain, L"License", &entropy, nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE,
                        &sealed)) {
    const DWORD error = GetLastError();
    throw SysException("LicenseHolder", error) << "CryptProtectData failed. Error: " << error;
  }
  protectedData_.reset(sealed.pbData);
  protectedSize_ = sealed.cbData;
}

LicenseHolderBase::ClearText LicenseHolder::GetClearText() const {
  DATA_BLOB sealed = InputBlob(protectedData_.get(), protectedSize_);
  DATA_BLOB entropy = Entropy();
  PlainBlob plain;
  if (!CryptUnprotectData(&sealed, nullptr, &entropy, nullptr, nullptr, 0, &plain) ||
      plain.cbData < kBlockSize) {
    throw AssertException("Invalid plainText");
  }
  return {plain.pbData, isType2_};
}

}  // namespace brel
